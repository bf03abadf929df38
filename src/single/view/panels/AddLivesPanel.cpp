/*
 * Builds a panel around one main button, picked by the player's lives and connection: buying a
 * refill, connecting to the social network or asking friends. A second button, for a rewarded
 * video, is created after it and paired with it. createChildren() pauses the game and close()
 * resumes it. The refill handler does not close the panel itself: onRefill() updates the models
 * and disables the buttons, and the closing comes when HelperEvent::ACTIVATE_HELPER reaches
 * onActivateHelper(). That listener is held from createChildren() until dispose().
 */
#include "single/view/panels/AddLivesPanel.h"

#include <utility>

#include "core/managers/LangManager.h"
#include "core/managers/LayoutManager.h"
#include "platform/display/EventDispatcher.h"
#include "single/Context.h"
#include "single/controller/CallsMap.h"
#include "single/events/HelperEvent.h"
#include "single/events/OpenAlertEvent.h"
#include "single/events/OpenPanelEvent.h"
#include "single/model/AdMediationModel.h"
#include "single/model/CrossPromotionModel.h"
#include "single/model/GameModel.h"
#include "single/model/HelpersModel.h"
#include "single/model/LivesModel.h"
#include "single/model/UserModel.h"
#include "single/model/vos/HelperVO.h"
#include "single/view/alerts/ServerErrorAlert.h"
#include "single/view/bars/RewardedAdBar.h"
#include "single/view/panels/PanelParts.h"
#include "single/view/screens/MapScreen.h"

namespace dromly {

namespace {

const platform::Point LIFE_ICON_OFFSET{-10, 0};
const platform::Point NO_CURRENCY_OFFSET{0, 10};

// Layout entries carry the panel's name as prefix, so "buyButton" becomes
// "AddLivesPanel.buyButton".
std::string key(const std::string& part) {
    return AddLivesPanel::LAYOUT_KEY + "." + part;
}

std::string lang(const std::string& textKey) {
    return Context::langManager().getLang(textKey);
}

// Both callers test the result for null before they read a cost from it.
HelpersModel::HelperPtr refill() {
    return Context::helpersModel().getHelper(HelpersModel::LIFE_REFILL);
}

}  // namespace

AddLivesPanel::AddLivesPanel() {
    commonElements["decorations"] = platform::Value::array({"puff22"});
}

void AddLivesPanel::createChildren() {
    createCommonChildren(LAYOUT_KEY, lang("panel_addLives_title"));
    const LivesModel& lives = Context::livesModel();
    _iconBg = PanelParts::image(*this, "panels/addLivesIcon", key("iconBg"), LAYOUT_KEY);
    if (_iconBg) {
        _iconBg->setScale(1);
        _iconBg->setTouchable(false);
    }
    // Shows the number of empty slots: with 5 slots and no full life it reads "+5". The branch for
    // a player with lives left hides it again.
    _txtAmount = PanelParts::text(*this, key("txtAmount"),
                                  "+" + std::to_string(lives.lifeSlots() - lives.fullLives()));
    _txtBody = PanelParts::text(*this, key("txtBody"), lang("panel_addLives_body"));
    // Exactly one of the three main buttons is created and the other two pointers stay null.
    // createVideoButton(), mainButton() and mainLayoutKey() read the choice back from those
    // pointers.
    if (lives.fullLives() == 0) {
        createRefillButton();
    } else {
        if (Context::isMobile() && !Context::isFBConnected())
            createFacebookButton();
        else
            createAskButton();
        _txtAmount->setVisible(false);
        _txtBody->setText(lang("panel_addLives_body_free"));
    }
    // Has to follow the main button, whose pointer decides whether the video is shown and what it
    // is paired with.
    createVideoButton();
    listen(true);
    announceContentReady();
    Context::gameModel().pauseGame();
}

void AddLivesPanel::createRefillButton() {
    _buyButton = PanelParts::button(
        *this, "panels/playOnButton", "", key("buyButton"), [this] { onRefill(); }, LAYOUT_KEY);
    // Without the helper the button still appears, with an empty price, and onRefill() returns
    // without doing anything.
    const HelpersModel::HelperPtr helper = refill();
    _txtCost = PanelParts::text(*this, key("txtCost"), helper ? PanelParts::digits(helper->cost()) : "");
    PanelParts::carryInto(*_buyButton, _txtCost);
    _coinSymbol = PanelParts::image(*this, "bars/coin", key("coinSymbol"), LAYOUT_KEY);
    if (_coinSymbol)
        PanelParts::carryInto(*_buyButton, _coinSymbol);
}

void AddLivesPanel::createFacebookButton() {
    _fbConnectButton = PanelParts::button(
        *this, "fbEarnButton", lang("button_facebook"), key("fbConnectButton"), [this] { onFacebook(); },
        LAYOUT_KEY);
    PanelParts::dressFacebookButton(*_fbConnectButton, key("fbCurrencySymbol"), LAYOUT_KEY);
}

void AddLivesPanel::createAskButton() {
    _askButton = PanelParts::button(
        *this, "panels/playButton", lang("button_askFriends"), key("askButton"), [this] { onAsk(); },
        LAYOUT_KEY);
}

// Offered beside a refill or a connection only, and never to a player whose
// lives are full: the video pays a life.
void AddLivesPanel::createVideoButton() {
    AdMediationModel& ads = Context::adMediationModel();
    const bool offered = ads.getItem(AdMediationModel::AD_LIVES) != nullptr;
    _rewardedAdButton = PanelParts::button(
        *this, "rewardedAdButton", offered ? RewardedAdBar::FREE : "", key("rewardedAdButton"),
        [this] { onRewardedAd(); }, LAYOUT_KEY);
    if (platform::TexturePtr life = PanelParts::texture("bars/life", LAYOUT_KEY))
        Button::addIcon(*_rewardedAdButton, life, "alignRight-alignMiddle", LIFE_ICON_OFFSET);
    // The button is created even when it is not offered, and visibility alone carries the
    // decision. It is taken once, here, so ads that become ready later do not bring the button up.
    const bool shown = (_buyButton || _fbConnectButton) && ads.isReady() && offered &&
                       !Context::livesModel().hasMaximumLives();
    _rewardedAdButton->setVisible(shown);
    if (Button* other = mainButton())
        PanelParts::pairButtons(*other, *_rewardedAdButton, *this, mainLayoutKey());
}

// Null before createChildren() and after dispose(). The order of the tests must stay the same as
// in mainLayoutKey(), or the video button would be paired using another button's layout entry.
Button* AddLivesPanel::mainButton() const {
    if (_buyButton)
        return _buyButton.get();
    return _fbConnectButton ? _fbConnectButton.get() : _askButton.get();
}

std::string AddLivesPanel::mainLayoutKey() const {
    if (_buyButton)
        return key("buyButton");
    return _fbConnectButton ? key("fbConnectButton") : key("askButton");
}

// The device takes the price out of its own balance at once; the server,
// told of the refill, charges its own copy or refuses.
void AddLivesPanel::onRefill() {
    const HelpersModel::HelperPtr helper = refill();
    if (!helper)
        return;
    // Having exactly the price is enough: at a cost of 10, 10 coins buy the refill and 9 open the
    // alert. In that case nothing is spent and this handler leaves the panel open.
    if (Context::userModel().coins() < helper->cost()) {
        OpenAlertEvent alert(OpenAlertEvent::NO_CURRENCY_ALERT,
                             {{"initObj", {{"currency", helper->currency()}}},
                              {"offset", {{"x", NO_CURRENCY_OFFSET.x}, {"y", NO_CURRENCY_OFFSET.y}}}});
        Context::dispatcher()->dispatchEvent(alert);
        return;
    }
    // The lives are filled before the helper is used, because close() reads fullLives() to decide
    // on the promotion. An activation event handled before the refill would still find zero there.
    Context::livesModel().refillLives();
    Context::helpersModel().useHelper(HelpersModel::LIFE_REFILL, true);
    // Keeps a second press from paying again should the panel still be open. The null test matters
    // because dispose() releases _buyButton.
    for (Button* button : {_closeButton.get(), _buyButton.get()})
        if (button)
            button->setIsEnabled(false);
}

void AddLivesPanel::onFacebook() {
    PanelParts::connectSocialNetwork(*this);
}

void AddLivesPanel::onAsk() {
    OpenPanelEvent ask(OpenPanelEvent::INVITE_FRIENDS_PANEL, {{"initObj", {{"askGift", true}}}});
    Context::dispatcher()->dispatchEvent(ask);
}

// The lives come when the video is credited, whatever becomes of the panel.
void AddLivesPanel::onRewardedAd() {
    Context::adMediationModel().showAdsAndGetAward(AdMediationModel::AD_LIVES);
    _rewardedAdButton->setVisible(false);
    close();
}

void AddLivesPanel::onActivateHelper(platform::Event&) {
    // Input that is not an object yields end(), so the "isEgl" lookup below runs on an object
    // only. With levelNo missing or null there is no level to lead on to, and the panel just
    // closes.
    auto level = initObj.is_object() ? initObj.find("levelNo") : initObj.end();
    if (level != initObj.end() && !level->is_null()) {
        auto egl = initObj.find("isEgl");
        // Only a real boolean counts: true picks the EGL panel, while a missing entry, a string or
        // the number 1 leaves the ordinary one.
        const bool loop = egl != initObj.end() && egl->is_boolean() && egl->get<bool>();
        OpenPanelEvent start(loop ? OpenPanelEvent::LEVEL_START_PANEL_EGL : OpenPanelEvent::LEVEL_START_PANEL,
                             {{"initObj", initObj}});
        Context::dispatcher()->dispatchEvent(start);
    }
    close();
}

void AddLivesPanel::listen(bool add) {
    platform::EventDispatcher* bus = Context::dispatcher();
    // A call that would not change the state does nothing, so disposing of a panel whose children
    // were not created removes no listener. Without a dispatcher the flag keeps its value.
    if (!bus || add == _listening)
        return;
    _listening = add;
    if (add)
        bus->addEventListener(HelperEvent::ACTIVATE_HELPER, this, &AddLivesPanel::onActivateHelper);
    else
        bus->removeEventListener(HelperEvent::ACTIVATE_HELPER, this, &AddLivesPanel::onActivateHelper);
}

// A player who leaves with no life at all is shown other games to play.
void AddLivesPanel::close(CloseCallback onClose) {
    // Several paths lead here, and only the first call passes, so resumeGame() answers the pause
    // in createChildren() no more than once.
    if (_closing)
        return;
    _closing = true;
    Context::gameModel().resumeGame();
    Panel::close(std::move(onClose));
    // From here on only models and the dispatcher are used, not the panel's own members, so
    // nothing depends on what Panel::close() did to them.
    CrossPromotionModel& promo = Context::crossPromotionModel();
    if (Context::livesModel().fullLives() == 0 &&
        promo.hasPromoGames(CrossPromotionModel::OUT_OF_LIVES_SLOT)) {
        OpenPanelEvent games(OpenPanelEvent::CROSS_PROMOTION_PANEL,
                             {{"initObj", {{"slot", CrossPromotionModel::OUT_OF_LIVES_SLOT}}}});
        Context::dispatcher()->dispatchEvent(games);
    }
}

void AddLivesPanel::dispose() {
    if (disposed())
        return;
    // The listener was registered with this panel's pointer, so it goes first, before the parts
    // its handler's panel relies on are released.
    listen(false);
    _iconBg.reset();
    _txtAmount.reset();
    _txtBody.reset();
    _buyButton.reset();
    _fbConnectButton.reset();
    _askButton.reset();
    _txtCost.reset();
    _coinSymbol.reset();
    _rewardedAdButton.reset();
    Panel::dispose();
}

}  // namespace dromly
