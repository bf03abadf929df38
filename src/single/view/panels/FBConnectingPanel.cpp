/*
 * Shows a waiting panel while the player logs in to the social network, and ends in one of two
 * ways. A loaded user closes it; a failed login, a device without the network or a timeout turns
 * it into an error message with an OK button. All three failures meet in showFailure, which acts
 * only once. The login events come over the shared dispatcher, and listening lasts from
 * construction until dispose or the destructor.
 */
#include "single/view/panels/FBConnectingPanel.h"

#include "core/managers/AssetsManager.h"
#include "core/managers/LangManager.h"
#include "core/managers/LayoutManager.h"
#include "core/utils/LogUtil.h"
#include "platform/clock/Timer.h"
#include "platform/display/EventDispatcher.h"
#include "platform/native/SocialNetwork.h"
#include "single/Context.h"
#include "single/controller/CallsMap.h"
#include "single/events/UserEvent.h"
#include "single/view/panels/PanelParts.h"

namespace dromly {

namespace {

std::string key(const std::string& part) {
    return FBConnectingPanel::LAYOUT_KEY + "." + part;
}

}  // namespace

FBConnectingPanel::FBConnectingPanel() {
    // Listening starts here and not in createChildren, so an answer that comes before the children
    // are built still reaches the handlers.
    listen(true);
}

FBConnectingPanel::~FBConnectingPanel() {
    // This covers a panel destroyed without dispose. After dispose the flag in listen makes it do
    // nothing.
    listen(false);
}

void FBConnectingPanel::createChildren() {
    LangManager& lang = Context::langManager();
    _support = PanelParts::slicedImage(*this, SUPPORT_TEXTURE, key("support"), LAYOUT_KEY);
    _txtTitle = PanelParts::text(*this, key("txtTitle"), lang.getLang("panel_connecting_title"));
    _txtBody = PanelParts::text(*this, key("txtBody"), lang.getLang("panel_connecting_body"));
    _failImage = PanelParts::image(*this, FAIL_TEXTURE, key("fbConnectingFailImage"), LAYOUT_KEY);
    _puffs = PanelParts::image(*this, PUFFS_TEXTURE, key("puffs"), LAYOUT_KEY);
    // The failure parts are built now and kept hidden, so showFailure only has to switch their
    // visibility.
    for (auto* hidden : {_failImage.get(), _puffs.get()})
        if (hidden)
            hidden->setVisible(false);
    createIndicator();
    _okButton = PanelParts::button(
        *this, OK_TEXTURE, lang.getLang("button_ok"), key("okButton"), [this] { close(); }, LAYOUT_KEY);
    _okButton->setVisible(false);
    // Without the network no answer will come; with it, one may never come.
    platform::SocialNetwork* social = Context::callsMap().socialNetwork();
    // This check stays below the building of the children because showFailure may run at once and
    // needs them to exist. Only a supported network gets the timeout.
    if (!social || !social->supported()) {
        LogUtil::log(LAYOUT_KEY, "no social network on this device");
        showFailure();
    } else {
        _timeout = PanelParts::timeout(
            LOGIN_TIMEOUT,
            [this] {
                LogUtil::log(LAYOUT_KEY, "no answer from the social network");
                showFailure();
            },
            lifetime());
    }
    announceContentReady();
}

void FBConnectingPanel::createIndicator() {
    AssetsManager& assets = Context::assetsManager();
    // The clip is optional: if it is missing, that is logged and the panel works without a moving
    // indicator.
    if (!assets.hasGAFAnimation(INDICATOR_CLIP, INDICATOR_BUNDLE)) {
        LogUtil::log(LAYOUT_KEY, "missing clip", INDICATOR_CLIP);
        return;
    }
    _indicator = assets.createGAFAnimation(INDICATOR_CLIP, INDICATOR_BUNDLE);
    if (!_indicator)
        return;
    _indicator->setX(PanelParts::number(key("indicator.x"), 0));
    _indicator->setY(PanelParts::number(key("indicator.y"), 0));
    _indicator->setTouchable(false);
    _indicator->setLoop(true);
    _indicator->gotoAndPlay(1);
    addChild(_indicator);
}

void FBConnectingPanel::onLoginSuccessful(platform::Event&) {
    close();
}

void FBConnectingPanel::onLoginFailed(platform::Event&) {
    showFailure();
}

void FBConnectingPanel::showFailure() {
    // A login failure and the timeout can both arrive; the first one changes the panel and later
    // ones are ignored.
    if (_failed || disposed())
        return;
    _failed = true;
    // After a login failure the timer is still running, so it is stopped here.
    if (_timeout)
        _timeout->stop();
    if (_txtTitle)
        _txtTitle->setText(Context::langManager().getLang("panel_connecting_error_title"));
    if (_txtBody)
        _txtBody->setText("");
    if (_indicator) {
        _indicator->gotoAndStop(1);
        _indicator->setVisible(false);
    }
    // The casts give the list one element type, since images and the button have different pointer
    // types.
    for (auto* shown : {static_cast<platform::DisplayObject*>(_puffs.get()),
                        static_cast<platform::DisplayObject*>(_failImage.get()),
                        static_cast<platform::DisplayObject*>(_okButton.get())})
        if (shown)
            shown->setVisible(true);
}

void FBConnectingPanel::listen(bool add) {
    platform::EventDispatcher* bus = Context::hasInstance() ? Context::dispatcher() : nullptr;
    // The flag changes only when there is a dispatcher to act on, and repeated calls with the same
    // value do nothing.
    if (!bus || add == _listening)
        return;
    _listening = add;
    if (add) {
        bus->addEventListener(UserEvent::USER_LOADED, this, &FBConnectingPanel::onLoginSuccessful);
        bus->addEventListener(UserEvent::USER_LOGIN_FAILED, this, &FBConnectingPanel::onLoginFailed);
    } else {
        bus->removeEventListener(UserEvent::USER_LOADED, this, &FBConnectingPanel::onLoginSuccessful);
        bus->removeEventListener(UserEvent::USER_LOGIN_FAILED, this, &FBConnectingPanel::onLoginFailed);
    }
}

void FBConnectingPanel::dispose() {
    // The indicator is stopped, detached and disposed here, before the base class takes down the
    // rest. The null checks let this part run again without effect.
    if (_indicator) {
        _indicator->stop();
        _indicator->removeFromParent();
        _indicator->dispose();
        _indicator.reset();
    }
    if (_timeout)
        _timeout->stop();
    _timeout.reset();
    listen(false);
    _txtBody.reset();
    _failImage.reset();
    _puffs.reset();
    _okButton.reset();
    Panel::dispose();
}

}  // namespace dromly
