/*
 * Shows a sale button with a countdown and hides itself when the sale ends. Visibility follows the
 * profile model's deal flag, on construction and at each sale update, while the cooldown ticks
 * rewrite the time and can only hide the bar. A tap leads to the deals panel, or to the offline
 * alert without a connection.
 */
#include "single/view/bars/SpecialSaleBar.h"

#include <string>

#include "core/managers/LangManager.h"
#include "core/managers/PopUpManager.h"
#include "core/ui/Button.h"
#include "core/utils/StringUtil.h"
#include "platform/display/EventDispatcher.h"
#include "single/Context.h"
#include "single/events/OpenPanelEvent.h"
#include "single/events/ProductEvent.h"
#include "single/events/ProfileEvent.h"
#include "single/model/ProfileModel.h"
#include "single/view/alerts/ServerErrorAlert.h"
#include "single/view/panels/PanelParts.h"

namespace dromly {

namespace {

const std::string LAYOUT_KEY = "SpecialSaleBar";

}  // namespace

SpecialSaleBar::SpecialSaleBar() {
    LangManager& lang = Context::langManager();
    _button = PanelParts::button(
        *this, "specialSaleButton", lang.getLang("button_specialSale"), LAYOUT_KEY + ".specialSaleButton",
        [this] { onTap(); }, LAYOUT_KEY);
    // The countdown stays empty until the first tick of the sale.
    _txtTimer = PanelParts::text(*this, LAYOUT_KEY + ".txtTimer", "");
    // Touches pass through the countdown, so it cannot block the button where they overlap.
    _txtTimer->setTouchable(false);
    if (_button)
        Context::popUpManager().assignToolTip(
            lang.getLang("tooltip_specialSale"), _button,
            {.align = "alignLeft-alignBottom", .offset = platform::Point{0, 10}});
    // A deal may already be running when the bar is built, and no update event would announce it
    // again.
    setVisible(Context::profileModel().isDeal());
    auto* bus = Context::dispatcher();
    bus->addEventListener(ProductEvent::SPECIAL_SALE_UPDATED, this, &SpecialSaleBar::onSaleUpdated);
    bus->addEventListener(ProfileEvent::SALE_COOLDOWN_TICK, this, &SpecialSaleBar::onSaleTick);
}

// The listeners are removed only here, so dispose has to run before the bar is let go.
void SpecialSaleBar::dispose() {
    if (auto* bus = Context::dispatcher()) {
        bus->removeEventListener(ProductEvent::SPECIAL_SALE_UPDATED, this, &SpecialSaleBar::onSaleUpdated);
        bus->removeEventListener(ProfileEvent::SALE_COOLDOWN_TICK, this, &SpecialSaleBar::onSaleTick);
    }
    platform::Sprite::dispose();
}

const std::string& SpecialSaleBar::timerText() const {
    return _txtTimer->text();
}

void SpecialSaleBar::onSaleUpdated(platform::Event&) {
    setVisible(Context::profileModel().isDeal());
}

void SpecialSaleBar::onSaleTick(platform::Event&) {
    const int32_t cooldown = Context::profileModel().getSaleCooldown();
    _txtTimer->setText(StringUtil::formatTime(cooldown));
    // Hides the bar at 0 without waiting for a sale update. A later tick with time left does not
    // bring it back: that takes onSaleUpdated.
    if (cooldown == 0)
        setVisible(false);
}

void SpecialSaleBar::onTap() {
    if (!Context::isOnline()) {
        ServerErrorAlert::openOffline();
        return;
    }
    OpenPanelEvent open(OpenPanelEvent::DEALS_PANEL);
    Context::dispatcher()->dispatchEvent(open);
}

}  // namespace dromly
