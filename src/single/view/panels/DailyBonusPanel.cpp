/*
 * Runs the daily bonus from the spin to the credited prize and the way out. createChildren builds
 * the slots and both leave buttons, disabled; from then on the slots' events drive the panel. A
 * started spin locks the buttons, and an ended one unlocks them, credits the prize, fills the tray
 * and refreshes the map. Closing happens once: it first stops listening to the slots, then runs
 * the base close and sends the advert event.
 */
#include "single/view/panels/DailyBonusPanel.h"

#include <utility>

#include "core/managers/LangManager.h"
#include "core/managers/LayoutManager.h"
#include "core/managers/ScreensManager.h"
#include "core/managers/SoundsManager.h"
#include "core/ui/Button.h"
#include "platform/display/EventDispatcher.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "single/Context.h"
#include "single/events/AdEvent.h"
#include "single/events/SlotsEvent.h"
#include "single/model/DailyBonusModel.h"
#include "single/view/components/slots/Slots.h"
#include "single/view/panels/PanelParts.h"
#include "single/view/screens/MapScreen.h"

namespace dromly {

namespace {

// Turns a part's name into its full layout key, so "slots" becomes "DailyBonusPanel.slots".
std::string key(const std::string& part) {
    return DailyBonusPanel::LAYOUT_KEY + "." + part;
}

}  // namespace

void DailyBonusPanel::createChildren() {
    LangManager& lang = Context::langManager();
    createCommonChildren(LAYOUT_KEY, lang.getLang("panel_dailyBonus_title"));
    _slots = std::make_shared<Slots>();
    LayoutManager::apply(_slots.get(), key("slots"));
    addChild(_slots);
    // This must come after _slots is set, because listenToSlots returns without doing anything
    // while there are no slots.
    listenToSlots(true);
    _totalBonusHolder = PanelParts::image(*this, HOLDER_TEXTURE, key("totalBonusHolder"), LAYOUT_KEY);
    if (_totalBonusHolder)
        _totalBonusHolder->setTouchable(false);
    _lblTotalBonus = PanelParts::text(*this, key("lblTotalBonus"), "");
    _txtTotalBonus = PanelParts::text(*this, key("txtTotalBonus"), "");
    _txtPreBonus = PanelParts::text(*this, key("txtPreBonus"), lang.getLang("panel_dailyBonus_preBonus"));
    // Both buttons are created and both close the panel; the connection state at this moment
    // decides which one is seen. It is not read again, so a later change does not swap them.
    _shareButton = leaveButton("button_collect", "shareButton");
    _shareButton->setVisible(Context::isFBConnected());
    _continueButton = leaveButton("button_continue", "continueButton");
    _continueButton->setVisible(!Context::isFBConnected());
    announceContentReady();
}

// Offered only once a spin has completed.
std::shared_ptr<Button> DailyBonusPanel::leaveButton(const std::string& label, const std::string& part) {
    auto button = PanelParts::button(
        *this, BUTTON_TEXTURE, Context::langManager().getLang(label), key(part), [this] { close(); },
        LAYOUT_KEY);
    // completeBonus enables it later through enableLeaving.
    button->setIsEnabled(false);
    return button;
}

void DailyBonusPanel::listenToSlots(bool add) {
    // The flag keeps the listeners from being added or removed twice, so close and dispose can
    // both call this with false. It needs _slots alive, which is why dispose calls it before
    // releasing them.
    if (add == _listening || !_slots)
        return;
    _listening = add;
    if (add) {
        _slots->addEventListener(SlotsEvent::SPIN_STARTED, this, &DailyBonusPanel::onSpinStarted);
        _slots->addEventListener(SlotsEvent::SPIN_ENDED, this, &DailyBonusPanel::onSpinEnded);
    } else {
        _slots->removeEventListener(SlotsEvent::SPIN_STARTED, this, &DailyBonusPanel::onSpinStarted);
        _slots->removeEventListener(SlotsEvent::SPIN_ENDED, this, &DailyBonusPanel::onSpinEnded);
    }
}

void DailyBonusPanel::enableLeaving(bool enabled) {
    for (Button* button : {_closeButton.get(), _shareButton.get(), _continueButton.get()})
        if (button)
            button->setIsEnabled(enabled);
}

void DailyBonusPanel::onSpinStarted(platform::Event&) {
    enableLeaving(false);
}

// The map's buttons bar drops its free-spin badge and shows the new countdown.
void DailyBonusPanel::onSpinEnded(platform::Event&) {
    // The prize is credited first, so the map updates its buttons after the award. On any other
    // screen the cast gives null and the refresh is skipped.
    completeBonus();
    if (auto map = std::dynamic_pointer_cast<MapScreen>(Context::screensManager().currentScreen()))
        map->updateButtons();
}

void DailyBonusPanel::completeBonus() {
    enableLeaving(true);
    _slots->enableSpinAgain();
    const platform::Value* row = DailyBonusModel::payTableRow(Context::dailyBonusModel().spinAwardId());
    _txtPreBonus->setText("");
    Context::soundsManager().playSound(WIN_SOUND);
    _lblTotalBonus->setText(Context::langManager().getLang("panel_dailyBonus_won"));
    // An award id without a pay table row credits nothing: the total is left blank and the public
    // prize fields keep their earlier values.
    if (!row) {
        _txtTotalBonus->setText("");
        return;
    }
    // creditPrize runs once for each completed spin. The fields below copy its result so that it
    // can be read after this method ends.
    const DailyBonusPrize prize = DailyBonusModel::creditPrize(*row);
    _txtTotalBonus->setText(prize.text);
    prizeAmount = prize.amount;
    prizeCategory = prize.category;
    prizeName = prize.name;
}

void DailyBonusPanel::close(CloseCallback onClose) {
    if (_closing)
        return;
    // The flag is set before the base close, so a call that comes in while the panel is closing
    // returns at once and the advert is asked for only once. With the listeners gone, a spin that
    // ends later credits nothing here.
    _closing = true;
    listenToSlots(false);
    Panel::close(std::move(onClose));
    if (Context::hasInstance()) {
        AdEvent trigger(AdEvent::TRIGGER_AD, {{"trigger", AD_TRIGGER}});
        Context::dispatcher()->dispatchEvent(trigger);
    }
}

void DailyBonusPanel::dispose() {
    if (disposed())
        return;
    listenToSlots(false);
    _slots.reset();
    _totalBonusHolder.reset();
    _lblTotalBonus.reset();
    _txtTotalBonus.reset();
    _txtPreBonus.reset();
    _shareButton.reset();
    _continueButton.reset();
    Panel::dispose();
}

}  // namespace dromly
