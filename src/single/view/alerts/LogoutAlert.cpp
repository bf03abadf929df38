/*
 * Builds the logout question and carries out its answer. Cancel goes straight to close, while the
 * exit button runs logOut, which closes, logs out and then asks for the start screen through the
 * dispatcher.
 */
#include "single/view/alerts/LogoutAlert.h"

#include "core/events/ScreenEvent.h"
#include "platform/display/EventDispatcher.h"
#include "single/Context.h"
#include "single/controller/CallsMap.h"
#include "single/view/GameApp.h"

namespace dromly {

void LogoutAlert::createChildren() {
    createFrame();
    setIcon("panels/sadPuffs");
    _title = lang("alert_logout_title");
    _message = lang("alert_logout_body");
    _cancelButton =
        addButton("panels/cancelButton", lang("button_cancel"), key("cancelButton"), [this] { close(); });
    _exitButton =
        addButton("panels/resumeButton", lang("button_logout"), key("exitButton"), [this] { logOut(); });
    SystemAlert::createChildren();
}

void LogoutAlert::logOut() {
    close();
    // The logout call comes before the screen change, so it has been made by the time the start
    // screen is asked for.
    Context::callsMap().logoutUser();
    ScreenEvent change(ScreenEvent::CHANGE_SCREEN, {{"screenName", GameApp::START_SCREEN}});
    Context::dispatcher()->dispatchEvent(change);
}

}  // namespace dromly
