/*
 * Turns the input object into an error alert and runs what follows its closing. createChildren
 * reads the text and decides on the button from the error's type and the platform; a tap then goes
 * through close, which tests the same two things to decide whether to quit. The input is read anew
 * by each method, so initObj has to be set before the alert builds its children.
 */
#include "single/view/alerts/ServerErrorAlert.h"

#include "core/managers/LangManager.h"
#include "core/managers/LayoutManager.h"
#include "platform/display/EventDispatcher.h"
#include "platform/display/NativeStage.h"
#include "single/Context.h"
#include "single/GameBase.h"
#include "single/events/OpenAlertEvent.h"

namespace dromly {

namespace {

// A missing key, a value that is not a string and a record that is not an object all read as an
// empty string, so a malformed input counts as not fatal.
std::string textField(const platform::Value& record, const char* key) {
    if (!record.is_object())
        return {};
    auto found = record.find(key);
    return found != record.end() && found->is_string() ? found->get<std::string>() : std::string();
}

}  // namespace

void ServerErrorAlert::openSimpleError(const std::string& error) {
    OpenAlertEvent alert(OpenAlertEvent::SERVER_ERROR_ALERT,
                         {{"initObj", {{"type", SIMPLE_ERROR}, {"error", error}}}});
    Context::dispatcher()->dispatchEvent(alert);
}

bool ServerErrorAlert::isFatal() const {
    return textField(initObj, "type") == FATAL_ERROR;
}

std::string ServerErrorAlert::message() const {
    const std::string error = textField(initObj, "error");
    LangManager::Arguments parameters;
    // The parameters keep the array's order; without an array the text is asked for with an empty
    // list.
    if (initObj.is_object() && initObj.contains("errorParams") && initObj["errorParams"].is_array())
        for (const platform::Value& parameter : initObj["errorParams"])
            parameters.push_back(parameter);
    return Context::langManager().getLang(error, parameters);
}

void ServerErrorAlert::createChildren() {
    createFrame();
    _title = lang("alert_serverError_title");
    _message = message();
    if (!isFatal() || Context::isMobile()) {
        _okButton = addButton("panels/okButton", lang("button_ok"), key("okButton"), [this] { close(); });
    } else {
        // No way out: the message takes the button's room.
        _messageStyle->y += static_cast<int32_t>(LayoutManager::askPoint(key("textsOffset")).y);
    }
    SystemAlert::createChildren();
}

void ServerErrorAlert::close(CloseCallback onClose) {
    if (_closing)
        return;
    // Set before anything else runs, so a second tap, or a callback that calls close again,
    // returns at once and the callback runs a single time.
    _closing = true;
    const bool quit = isFatal() && Context::isMobile();
    // Local copies, so that the steps after the base's close do not depend on the alert's members.
    InitCallback callback = initCallback;
    const platform::Value input = initObj;
    SystemAlert::close(std::move(onClose));
    if (callback)
        callback(input);
    if (quit) {
        platform::Event exitApp(GameBase::EXIT_APP);
        Context::nativeStage().dispatchEvent(exitApp);
    }
}

}  // namespace dromly
