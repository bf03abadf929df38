/*
 * Runs a spin of a three-reel machine from tap to stop. onSpinTap() checks the connection and the
 * price, startSpin() locks the button and asks the server, onResult() turns the reply into a
 * symbol for each reel, and the last reel's stop leads to onReelsStopped(). A failed request or an
 * unusable reply goes to onSpinError() instead. After a spin the button stays locked and shrunk
 * until enableSpinAgain() is called from outside.
 */
#include "single/view/components/slots/Slots.h"

#include <utility>

#include "core/managers/AssetsManager.h"
#include "core/managers/LangManager.h"
#include "core/managers/LayoutManager.h"
#include "core/managers/SoundsManager.h"
#include "core/ui/Button.h"
#include "core/ui/Group.h"
#include "core/utils/LogUtil.h"
#include "core/utils/ObjectUtil.h"
#include "core/utils/ViewUtil.h"
#include "core/vos/TextStyle.h"
#include "platform/anim/GAFClip.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "platform/tween/Tweener.h"
#include "single/Context.h"
#include "single/events/OpenAlertEvent.h"
#include "single/events/SlotsEvent.h"
#include "single/model/AdMediationModel.h"
#include "single/model/DailyBonusModel.h"
#include "single/model/UserModel.h"
#include "single/view/alerts/ServerErrorAlert.h"
#include "single/view/components/slots/SlotsReel.h"
#include "single/view/panels/DailyBonusPanel.h"
#include "single/view/panels/PanelParts.h"

namespace dromly {

namespace {

std::string key(const std::string& part) {
    return Slots::LAYOUT_KEY + "." + part;
}

int32_t balanceOf(const std::string& currency) {
    const UserModel& user = Context::userModel();
    return currency == "cash" ? user.cash() : user.coins();
}

}  // namespace

Slots::Slots() {
    // Children are drawn in the order they are added: the support goes behind the reels, the top
    // and the bar in front of them.
    _support = image(SUPPORT_TEXTURE, "support");
    createReels();
    _slotsTop = image(TOP_TEXTURE, "slotsTop");
    _slotsBar = image(BAR_TEXTURE, "slotsBar");
    createLever();
    createSpinButton();
    createRewardedAdButton();
    enableSpinAgain();
    showAdsButton(true);
    addEventListener(platform::Event::ADDED_TO_STAGE, this, &Slots::onAddedToStage);
    _listeningForStage = true;
}

Slots::~Slots() = default;

std::shared_ptr<platform::Image> Slots::image(const std::string& texture, const std::string& part) {
    auto picture = PanelParts::image(*this, texture, key(part), LAYOUT_KEY);
    if (picture)
        picture->setTouchable(false);
    return picture;
}

void Slots::createReels() {
    _reelsGroup = std::make_shared<Group>(Group::HORIZONTAL_LAYOUT, REELS_GAP);
    _reelsGroup->setStandardWidth(SlotsReel::SYMBOL_WIDTH);
    for (int i = 0; i < REELS_NO; ++i) {
        _reels[i] = std::make_shared<SlotsReel>(i);
        _reelsGroup->addChild(_reels[i]);
    }
    LayoutManager::apply(_reelsGroup.get(), key("reelsGroup"));
    _reelsGroup->setTouchable(false);
    addChild(_reelsGroup);
}

// The machine works without its lever when the bundle lacks the clip.
void Slots::createLever() {
    AssetsManager& assets = Context::assetsManager();
    if (!assets.hasGAFAnimation(LEVER, LEVER_BUNDLE))
        return;
    _slotsLever = assets.createGAFAnimation(LEVER, LEVER_BUNDLE);
    if (!_slotsLever)
        return;
    _slotsLever->setLoop(false);
    _slotsLever->gotoAndStop(1);
    _slotsLever->setTouchable(false);
    LayoutManager::apply(_slotsLever.get(), key("slotsLever"));
    addChild(_slotsLever);
}

// The currency and the price ride inside the button, so they shrink with it;
// they are laid out in the machine's space, shifted by the button's corner.
void Slots::createSpinButton() {
    _spinButton = PanelParts::button(
        *this, SPIN_BUTTON_TEXTURE, "", key("spinButton"), [this] { onSpinTap(); }, LAYOUT_KEY);
    _paidLabelStyle = _spinButton->upLabelStyle();
    if (_paidLabelStyle) {
        // A copy, so that moving and widening the free label leaves the paid style as it was laid
        // out.
        _freeLabelStyle = std::make_shared<TextStyle>(*_paidLabelStyle);
        // A width of 0 takes the button's own width.
        _freeLabelStyle->x = 0;
        _freeLabelStyle->width = 0;
    }
    const bool cash = UserModel::LOCKS_CURRENCY == "cash";
    if (platform::TexturePtr symbol = PanelParts::texture(cash ? "bars/cash" : "bars/coin", LAYOUT_KEY)) {
        _currencySymbol = std::make_shared<platform::Image>(symbol);
        LayoutManager::apply(_currencySymbol.get(), key(cash ? "cashSymbol" : "coinSymbol"));
        _currencySymbol->setTouchable(false);
        _spinButton->addChild(_currencySymbol);
    }
    _txtSpinCost = ViewUtil::createTextFieldFromStyle(LayoutManager::askStyle(key("txtSpinCost")));
    _txtSpinCost->setTouchable(false);
    _spinButton->addChild(_txtSpinCost);
    for (platform::DisplayObject* inside : {static_cast<platform::DisplayObject*>(_currencySymbol.get()),
                                            static_cast<platform::DisplayObject*>(_txtSpinCost.get())})
        if (inside) {
            // A price laid out at x 340 with the button at x 300 goes to x 40 inside it. The
            // symbol is null when its texture is missing.
            inside->setX(inside->x() - _spinButton->x());
            inside->setY(inside->y() - _spinButton->y());
        }
}

void Slots::createRewardedAdButton() {
    _rewardedAdButton = PanelParts::button(
        *this, REWARDED_AD_TEXTURE, Context::langManager().getLang("button_free"), key("rewardedAdButton"),
        [this] { onVideoTap(); }, LAYOUT_KEY);
    _rewardedAdButton->setVisible(false);
}

// Runs once: the lever moves into the button when the machine first reaches the stage, and the
// first startSpin() takes it out for good.
void Slots::onAddedToStage(platform::Event&) {
    removeEventListener(platform::Event::ADDED_TO_STAGE, this, &Slots::onAddedToStage);
    _listeningForStage = false;
    if (_slotsLever && _spinButton)
        reparentLever(*_spinButton);
}

void Slots::reparentLever(platform::DisplayObjectContainer& parent) {
    if (!_slotsLever || !_slotsLever->parent())
        return;
    // The global place is read before addChild(), after which parent() is the new parent. With an
    // unscaled button at (300, 500), a lever at (420, 380) on the machine gets (120, -120) inside
    // it. Only the position is converted, not the scale.
    const platform::Point onScreen =
        _slotsLever->parent()->localToGlobal({_slotsLever->x(), _slotsLever->y()});
    const platform::Point there = parent.globalToLocal(onScreen);
    parent.addChild(_slotsLever);
    _slotsLever->setX(there.x);
    _slotsLever->setY(there.y);
}

// --- Offering a spin ---------------------------------------------------------------------------

void Slots::enableSpinAgain() {
    if (!_spinButton)
        return;
    // Undoes startSpin(): a shrink still running would go on changing the scale set below.
    Context::tweener().killTweensOf(_spinButton.get());
    _spinButton->setVisible(true);
    _spinButton->setScaleX(1);
    _spinButton->setScaleY(1);
    _spinButton->setIsEnabled(true);
    const bool free = Context::dailyBonusModel().freeSpin();
    _spinButton->setUpLabelStyle(free ? _freeLabelStyle : _paidLabelStyle);
    _spinButton->setLabel(Context::langManager().getLang(free ? "button_freeSpin" : "button_paidSpin"));
    if (_currencySymbol)
        _currencySymbol->setVisible(!free);
    _txtSpinCost->setVisible(!free);
    _txtSpinCost->setText(std::to_string(DailyBonusModel::spinCost()));
    if (!free && DailyBonusModel::spinCost() == 0)
        _spinButton->setVisible(false);
    // Has to come last, since showAdsButton() reads the spin button's visibility set above.
    showAdsButton(!free);
}

void Slots::showAdsButton(bool value) {
    if (!_rewardedAdButton)
        return;
    AdMediationModel& ads = Context::adMediationModel();
    // The two buttons are alternatives: a visible spin button rules the video out, whatever
    // `value` says.
    const bool offered = value && !_spinButton->visible() && ads.isReady() && ads.getItem(AD_PLACEMENT);
    _rewardedAdButton->setVisible(offered);
}

// --- A spin ------------------------------------------------------------------------------------

// The price is tested against the balance it is taken from.
void Slots::onSpinTap() {
    if (!Context::isOnline()) {
        ServerErrorAlert::openOffline();
        return;
    }
    DailyBonusModel& model = Context::dailyBonusModel();
    const std::string currency = DailyBonusModel::spinCostCurrency();
    // A free spin skips the balance. Otherwise a balance equal to the price is enough: at a price
    // of 5, a balance of 5 spins and 4 opens the alert for that currency.
    if (model.freeSpin() || balanceOf(currency) >= DailyBonusModel::spinCost()) {
        startSpin();
        return;
    }
    OpenAlertEvent noCurrency(OpenAlertEvent::NO_CURRENCY_ALERT, {{"initObj", currency}});
    Context::dispatcher()->dispatchEvent(noCurrency);
}

void Slots::startSpin() {
    // Locked before the request, so that a second tap cannot send another while the first is
    // pending.
    _spinButton->setIsEnabled(false);
    ViewUtil::shrink(_spinButton.get(), SHRINK_TIME, false);
    // The reply may come after the machine is gone. The captured token is tested first, because
    // disposed() itself needs a living object.
    Context::dailyBonusModel().spinSlots(
        [this, alive = lifetime()](const platform::Value& reply) {
            if (alive.alive() && !disposed())
                onResult(reply);
        },
        [this, alive = lifetime()] {
            if (alive.alive() && !disposed())
                onSpinError();
        });
    // Sent without waiting for the reply, so a spin that fails has a spinStarted but no spinEnded.
    SlotsEvent started(SlotsEvent::SPIN_STARTED);
    dispatchEvent(started);
    if (_slotsLever) {
        _slotsLever->setLoop(false);
        _slotsLever->gotoAndPlay(1);
        // Back on the machine, the lever stays whole while the button shrinks.
        reparentLever(*this);
    }
}

void Slots::onResult(const platform::Value& reply) {
    const platform::Value* row = DailyBonusModel::payTableRow(DailyBonusModel::awardIdOf(reply));
    // Either branch yields a temporary, which the const reference keeps alive to the end of the
    // method. Without a row it is an empty value, which the test below turns into an error.
    const platform::Value& combination = row ? ObjectUtil::member(*row, "combination") : platform::Value();
    if (!combination.is_array() || combination.size() < REELS_NO) {
        onSpinError();
        return;
    }
    for (int i = 0; i < REELS_NO; ++i) {
        const platform::Value& symbol = combination[i];
        // A symbol that is not a number becomes 0: [4, 4, "x"] spins the reels to 4, 4 and 0.
        // Entries beyond the third are ignored.
        const int value = symbol.is_number() ? symbol.get<int>() : 0;
        // Only the last reel reports its stop, and that alone ends the spin; the other reels are
        // not waited for.
        if (i == REELS_NO - 1)
            _reels[i]->spin(value, [this] { onReelsStopped(); });
        else
            _reels[i]->spin(value);
    }
}

void Slots::onReelsStopped() {
    Context::soundsManager().stopSound(SlotsReel::SPIN_SOUND);
    SlotsEvent ended(SlotsEvent::SPIN_ENDED);
    dispatchEvent(ended);
}

// The panel that holds the machine closes with the error.
void Slots::onSpinError() {
    ServerErrorAlert::openSimpleError(ERROR_TEXT);
    // Only a direct parent is closed. The spin button is not unlocked here, so under any other
    // parent it stays locked until enableSpinAgain().
    if (auto* panel = dynamic_cast<DailyBonusPanel*>(parent()))
        panel->close();
}

// --- A spin for a video ------------------------------------------------------------------------

void Slots::onVideoTap() {
    // Hidden at once, so that one offer cannot start two videos.
    _rewardedAdButton->setVisible(false);
    Context::adMediationModel().showAdsAndGetAward(
        AD_PLACEMENT,
        [this, alive = lifetime()] {
            // Only the visibility is restored, as enableSpinAgain() left the button enabled and at
            // full size. It was hidden for a price of 0, and while that price holds, an empty
            // balance passes the test in onSpinTap().
            if (alive.alive() && !disposed() && _spinButton)
                _spinButton->setVisible(true);
        },
        [] {});
}

void Slots::dispose() {
    if (disposed())
        return;
    if (_listeningForStage)
        removeEventListener(platform::Event::ADDED_TO_STAGE, this, &Slots::onAddedToStage);
    _listeningForStage = false;
    platform::Sprite::dispose();
}

}  // namespace dromly
