#include "single/view/alerts/OutOfMovesAlert.h"

#include <cmath>
#include <string>

#include "core/events/PanelEvent.h"
#include "core/managers/LayoutManager.h"
#include "core/utils/LogUtil.h"
#include "platform/display/EventDispatcher.h"
#include "platform/tween/Tweener.h"
#include "single/Context.h"
#include "single/events/ProductEvent.h"
#include "single/model/AdMediationModel.h"
#include "single/model/GameModel.h"
#include "single/model/HelpersModel.h"
#include "single/model/vos/HelperVO.h"
#include "single/view/alerts/NoCurrencyAlert.h"
#include "single/view/bars/CoinsBar.h"
#include "single/view/panels/AddCurrencyPanel.h"
#include "single/view/panels/PanelParts.h"

namespace dromly {

namespace {

constexpr float TIMER_TEXT_SHIFT = 5;

// A disabled buy button turns grey instead of fading, so that it still
// reads as the offer it was.
platform::Value greyWhenDisabled() {
    platform::Value effects = Button::DEFAULT_EFFECT;
    effects["disabled"] = {{"saturation", -1}};
    return effects;
}

}  // namespace

OutOfMovesAlert::~OutOfMovesAlert() {
    listen(false);
}

int32_t OutOfMovesAlert::countdownLength(const platform::Value& config) {
    auto found = config.is_object() ? config.find("GET_MORE_MOVES_TIME") : config.end();
    if (found == config.end() || !found->is_number())
        return DEFAULT_TIME;
    const double seconds = found->get<double>();
    if (!std::isfinite(seconds) || seconds < 1)
        return DEFAULT_TIME;
    return static_cast<int32_t>(seconds);
}

void OutOfMovesAlert::createChildren() {
    selectPrice();
    createFrame();
    setIcon("panels/sadPuffs");
    _title = lang("alert_outOfMoves_title");
    _message = lang("alert_outOfMoves_body");
    PanelParts::image(*this, "panels/outOfMovesTimer", key("timer"), layoutName());
    _txtTimer = PanelParts::text(*this, key("txtTimer"), " ");
    LayoutManager::position(_txtTimer.get(), key("txtTimer"));
    _txtTimer->setX(_txtTimer->x() - TIMER_TEXT_SHIFT);
    _txtTimer->setY(_txtTimer->y() - TIMER_TEXT_SHIFT);
    createBuyButton();
    _giveUpButton = Button::createButton(PanelParts::texture("panels/closeButton", layoutName()),
                                         [this](const Button::Arguments&) { giveUp(); });
    LayoutManager::apply(_giveUpButton.get(), key("closeButton"));
    addChild(_giveUpButton);
    createVideoButton();
    createCoinsBar();
    _totalTime = countdownLength(Context::config());
    _txtTimer->setText(std::to_string(_totalTime));
    SystemAlert::createChildren();
    // The one picture of another atlas comes last, over everything of the
    // common atlas and the texts written in its face, so that the alert
    // adds few draw calls to the level under it.
    PanelParts::image(*this, "panels/extraMovesSign", key("extraMoves"), layoutName());
    showAdsButton(true);
    // As it begins to slide in.
    scheduleTick();
}

// The first offer of a level is at the normal price, every later one at
// the special price.
void OutOfMovesAlert::selectPrice() {
    HelpersModel& helpers = Context::helpersModel();
    if (Context::gameModel().movesBought())
        helpers.makeSpecialCost(BOOSTER);
    else
        helpers.restoreNormalCost(BOOSTER);
}

// Without the booster in the catalogue there is nothing to sell: the alert
// only lets the player give up.
void OutOfMovesAlert::createBuyButton() {
    HelpersModel::HelperPtr helper = Context::helpersModel().getHelper(BOOSTER);
    if (!helper) {
        LogUtil::log("OutOfMovesAlert", "the catalogue has no", BOOSTER, "to offer");
        return;
    }
    const std::string buttonKey = key("buyMovesButton");
    _buyMovesButton = Button::createButton(
        PanelParts::texture("panels/playOnButton", layoutName()),
        [this](const Button::Arguments&) { onBuyMoves(); }, "",
        std::make_shared<TextStyle>(LayoutManager::askStyle(buttonKey + ".label")), greyWhenDisabled());
    LayoutManager::apply(_buyMovesButton.get(), buttonKey);
    addChild(_buyMovesButton);
    _txtCost = addPrice(*_buyMovesButton, BOOSTER, helper->currency() == "cash");
}

void OutOfMovesAlert::createVideoButton() {
    _rewardedAdButton = addButton("rewardedAdButton", lang("button_free"), key("rewardedAdButton"),
                                  [this] { onRewardedAd(); });
    _rewardedAdButton->setVisible(false);
}

// The balance the purchase draws on, live, but no way into the shop from
// here: the buy button leads there when the coins fall short.
void OutOfMovesAlert::createCoinsBar() {
    _coinsBar = std::make_shared<CoinsBar>();
    _coinsBar->readonlyAddCoinsButton();
    _coinsBar->shiftLayoutAndText();
    LayoutManager::position(_coinsBar.get(), key("coinsBar"));
    addChild(_coinsBar);
}

// A video is offered only with something to buy, and only when the
// placement may be offered now and a video is ready; the buy button then
// shares the middle with it.
void OutOfMovesAlert::showAdsButton(bool show) {
    AdMediationModel& ads = Context::adMediationModel();
    const bool offered =
        show && _buyMovesButton && ads.getItem(AdMediationModel::AD_EXTRA_MOVES) && ads.isReady();
    _rewardedAdButton->setVisible(offered);
    if (_buyMovesButton)
        PanelParts::pairButtons(*_buyMovesButton, *_rewardedAdButton, *this, key("buyMovesButton"));
}

// --- The countdown ---------------------------------------------------------------------

void OutOfMovesAlert::scheduleTick() {
    _nextTick = Context::tweener().delayedCall(
        1, [this] { tick(); }, this, lifetime());
}

void OutOfMovesAlert::tick() {
    _nextTick.reset();
    ++_elapsed;
    _txtTimer->setText(std::to_string(_totalTime - _elapsed));
    if (_elapsed < _totalTime) {
        scheduleTick();
        return;
    }
    // Out of the player's reach as the alert leaves, without the grey look:
    // its filter would draw the leaving alert over the level's end banner
    // in several more calls.
    if (_buyMovesButton)
        _buyMovesButton->setTouchable(false);
    giveUp();
}

// The seconds already gone stay gone: resuming counts on from them.
void OutOfMovesAlert::pauseCountdown() {
    if (_nextTick)
        _nextTick->kill();
    _nextTick.reset();
}

void OutOfMovesAlert::resumeCountdown() {
    if (!_nextTick && !_givenUp && !disposed() && _elapsed < _totalTime)
        scheduleTick();
}

void OutOfMovesAlert::giveUp() {
    if (_givenUp)
        return;
    _givenUp = true;
    listen(false);
    pauseCountdown();
    closeAndEnd(GameModel::END_MOVESOUT);
}

// --- Buying ----------------------------------------------------------------------------

void OutOfMovesAlert::onBuyMoves() {
    if (_givenUp)
        return;
    _buyMovesButton->setIsEnabled(false);
    _shopOpened = false;
    listen(true);
    pauseCountdown();
    // Too few coins: the model opens the no-coins alert, and this one waits
    // behind it for the player's answer.
    if (Context::helpersModel().useHelper(BOOSTER)) {
        listen(false);
        resumeWithMoves();
    }
}

// After coins were bought in the shop, or a video was watched to its end.
void OutOfMovesAlert::continueGame() {
    if (_givenUp)
        return;
    if (!Context::helpersModel().useHelper(BOOSTER))
        return;
    listen(false);
    if (_buyMovesButton)
        _buyMovesButton->setIsEnabled(false);
    resumeWithMoves();
}

// The moves are on the bar already ("activateHelper"); the level runs again
// once the alert has gone, and the countdown never comes back.
void OutOfMovesAlert::resumeWithMoves() {
    _givenUp = true;
    pauseCountdown();
    Context::gameModel().setMovesBought(true);
    closeAndResume();
}

void OutOfMovesAlert::onRewardedAd() {
    pauseCountdown();
    const platform::LifetimeRef alive = lifetime();
    Context::adMediationModel().showAdsAndGetAward(
        AdMediationModel::AD_EXTRA_MOVES,
        [this, alive] {
            if (alive.alive())
                continueGame();
        },
        [this, alive] {
            if (alive.alive())
                resumeCountdown();
        });
    showAdsButton(false);
}

void OutOfMovesAlert::listen(bool on) {
    if (on == _listening || !Context::hasInstance())
        return;
    _listening = on;
    platform::EventDispatcher& bus = *Context::dispatcher();
    if (on) {
        bus.addEventListener(ProductEvent::PAYMENT_SUCCESS, this, &OutOfMovesAlert::onPaymentSuccess);
        bus.addEventListener(PanelEvent::PANEL_OPENED, this, &OutOfMovesAlert::onPanelOpened);
        bus.addEventListener(PanelEvent::PANEL_CLOSED, this, &OutOfMovesAlert::onPanelClosed);
    } else {
        bus.removeEventListener(ProductEvent::PAYMENT_SUCCESS, this, &OutOfMovesAlert::onPaymentSuccess);
        bus.removeEventListener(PanelEvent::PANEL_OPENED, this, &OutOfMovesAlert::onPanelOpened);
        bus.removeEventListener(PanelEvent::PANEL_CLOSED, this, &OutOfMovesAlert::onPanelClosed);
    }
}

// The shop has credited the coins by now: it heard the payment first.
void OutOfMovesAlert::onPaymentSuccess(platform::Event&) {
    continueGame();
}

void OutOfMovesAlert::onPanelOpened(platform::Event& event) {
    auto* opened = dynamic_cast<PanelEvent*>(&event);
    if (opened && std::dynamic_pointer_cast<AddCurrencyPanel>(opened->panel()))
        _shopOpened = true;
}

// Back from the no-coins alert without the shop, or from the shop without a
// purchase: the offer stands again and the countdown counts on.
void OutOfMovesAlert::onPanelClosed(platform::Event& event) {
    auto* closed = dynamic_cast<PanelEvent*>(&event);
    if (!closed || _givenUp)
        return;
    const bool noCoinsAlert = std::dynamic_pointer_cast<NoCurrencyAlert>(closed->panel()) != nullptr;
    const bool shop = std::dynamic_pointer_cast<AddCurrencyPanel>(closed->panel()) != nullptr;
    if (_shopOpened) {
        if (_buyMovesButton)
            _buyMovesButton->setIsEnabled(true);
        if (!shop)
            return;
    } else {
        if (!noCoinsAlert)
            return;
        if (_buyMovesButton)
            _buyMovesButton->setIsEnabled(true);
    }
    listen(false);
    resumeCountdown();
}

void OutOfMovesAlert::dispose() {
    listen(false);
    pauseCountdown();
    for (ButtonPtr* button : {&_giveUpButton, &_buyMovesButton, &_rewardedAdButton}) {
        if (*button)
            (*button)->dispose();
        button->reset();
    }
    if (_coinsBar)
        _coinsBar->dispose();
    _coinsBar.reset();
    SystemAlert::dispose();
}

}  // namespace dromly
