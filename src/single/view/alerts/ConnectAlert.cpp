/*
 * Builds the alert that invites the player to connect with Facebook, and starts the login when its
 * button is pressed. Both pictures are optional: without its texture, the symbol or the logo is
 * left out and the rest still works.
 */
#include "single/view/alerts/ConnectAlert.h"

#include "core/managers/AssetsManager.h"
#include "core/managers/LayoutManager.h"
#include "single/Context.h"
#include "single/controller/CallsMap.h"
#include "single/view/alerts/ServerErrorAlert.h"
#include "single/view/screens/MapScreen.h"

namespace dromly {

namespace {

const platform::Point LOGO_OFFSET{20, 0};
constexpr double LOGO_SCALE = 0.6;

}  // namespace

void ConnectAlert::createChildren() {
    // Added before the common children, so it lies behind them, and made untouchable so it takes
    // no touches.
    if (platform::TexturePtr glory = Context::assetsManager().getTexture("panels/winnerSymbol")) {
        auto image = std::make_shared<platform::Image>(glory);
        LayoutManager::apply(image.get(), key("winnerSymbol"));
        image->setTouchable(false);
        addChild(image);
    }
    createCommonChildren(layoutName(), {}, {{"supportTexture", FRAME_TEXTURE}});
    _titleStyle = LayoutManager::askStyle(key("titleStyle"));
    _messageStyle = LayoutManager::askStyle(key("messageStyle"));
    _title = lang("alert_connect_title");
    _message = lang("alert_connect_body");
    _facebookButton =
        addButton("facebookButton", lang("button_facebook"), key("facebookButton"), [this] { connect(); });
    if (platform::TexturePtr logo = Context::assetsManager().getTexture("f_logo"))
        Button::addIcon(*_facebookButton, logo, "alignLeft-alignMiddle", LOGO_OFFSET)->setScale(LOGO_SCALE);
    SystemAlert::createChildren();
}

void ConnectAlert::connect() {
    // The follow-up is handed to `close` and captures nothing, so it doesn't depend on the alert
    // still existing. Offline it ends with the error alert, before the map flag is set or a login
    // begins.
    close([] {
        if (!Context::isOnline()) {
            ServerErrorAlert::openOffline();
            return;
        }
        MapScreen::forceCreateChildren = true;
        Context::callsMap().loginUser();
    });
}

}  // namespace dromly
