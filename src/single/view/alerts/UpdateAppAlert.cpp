/*
 * Builds one of three layouts from the input's type and sends the player to a link on a tap.
 * createChildren makes the shared frame, hands over to one of the create methods for the texts and
 * buttons, and lets the base finish. Store links and notice links both pass through openLink,
 * which is the one place that checks an address before it goes to the calls map.
 */
#include "single/view/alerts/UpdateAppAlert.h"

#include "core/utils/LogUtil.h"
#include "core/utils/ViewUtil.h"
#include "single/Context.h"
#include "single/controller/CallsMap.h"

namespace dromly {

namespace {

std::string textOf(const platform::Value& record, const char* key) {
    if (!record.is_object())
        return {};
    auto found = record.find(key);
    return found != record.end() && found->is_string() ? found->get<std::string>() : std::string();
}

bool isWebAddress(const std::string& address) {
    return address.rfind("https://", 0) == 0 || address.rfind("http://", 0) == 0;
}

}  // namespace

std::string UpdateAppAlert::type() const {
    return textOf(initObj, "type");
}

// A platform name outside these three selects no key and gives an empty address, as does a key
// absent from the configuration.
std::string UpdateAppAlert::storeUrl() {
    const std::string platformName = ViewUtil::getPlatform();
    const char* key = platformName == "iOS"       ? "APPLE_STORE_URL"
                      : platformName == "Android" ? "GOOGLE_STORE_URL"
                      : platformName == "Amazon"  ? "AMAZON_STORE_URL"
                                                  : nullptr;
    return key ? textOf(Context::config(), key) : std::string();
}

// An empty address means there is no link and is dropped silently; one with another scheme is
// dropped with a log line.
void UpdateAppAlert::openLink(const std::string& address) {
    if (address.empty())
        return;
    if (!isWebAddress(address))
        return LogUtil::log("UpdateAppAlert", "not a web address", address);
    Context::callsMap().gotoURL(address);
}

void UpdateAppAlert::createChildren() {
    createFrame();
    const std::string kind = type();
    // Anything but the two update types, a missing type included, is laid out as a notice.
    if (kind == FORCED_UPDATE_TYPE)
        createForced();
    else if (kind == RECOMMENDED_UPDATE_TYPE)
        createRecommended();
    else
        createNotification();
    SystemAlert::createChildren();
}

// Its only button opens the store again on every tap; nothing closes it.
void UpdateAppAlert::createForced() {
    _title = lang("alert_updateApp_forced_title");
    _message = lang("alert_updateApp_forced_body");
    _updateButton = addButton("panels/resumeButton", lang("button_update"), key("updateButton"),
                              [] { openLink(storeUrl()); });
}

void UpdateAppAlert::createRecommended() {
    _title = lang("alert_updateApp_soft_title");
    _message = lang("alert_updateApp_soft_body");
    // Either button closes this alert, so the update can be put off; the tap opens the store page
    // first and then closes.
    _updateButton = addButton("panels/resumeButton", lang("button_update"), key("softUpdateButton"), [this] {
        openLink(storeUrl());
        close();
    });
    _laterButton =
        addButton("panels/cancelButton", lang("button_skipUpdate"), key("laterButton"), [this] { close(); });
}

void UpdateAppAlert::createNotification() {
    // When the input has no notification, the textOf calls below return empty strings, and the
    // button merely closes the alert.
    const platform::Value notification =
        initObj.is_object() && initObj.contains("notification") ? initObj["notification"] : platform::Value();
    _title = lang(textOf(notification, "title"));
    _message = lang(textOf(notification, "message"));
    // Copied into the button's action, because the tap comes after this method has returned.
    const std::string url = textOf(notification, "url");
    _updateButton = addButton("panels/resumeButton", lang(textOf(notification, "button")),
                              key("updateButton"), [this, url] {
                                  openLink(url);
                                  close();
                              });
}

}  // namespace dromly
