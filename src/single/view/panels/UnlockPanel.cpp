/*
 * Runs the panel that opens a map lock by raising the user's value to the one the lock asks for.
 * Each refresh takes the difference between the two, turns it into slot prices and a total, and
 * closes the panel once nothing is missing. Purchases come from a single slot, which reports by
 * event, or from the unlock button, which pays the whole total. Both lead back to the same
 * refresh.
 */
#include "single/view/panels/UnlockPanel.h"

#include <algorithm>
#include <cmath>

#include "core/managers/LangManager.h"
#include "core/managers/LayoutManager.h"
#include "core/managers/SoundsManager.h"
#include "core/ui/Button.h"
#include "core/ui/Group.h"
#include "core/utils/LogUtil.h"
#include "core/utils/ObjectUtil.h"
#include "core/utils/ValueConvert.h"
#include "platform/display/Event.h"
#include "platform/display/EventDispatcher.h"
#include "single/Context.h"
#include "single/events/OpenAlertEvent.h"
#include "single/events/UserEvent.h"
#include "single/model/UserModel.h"
#include "single/view/panels/PanelParts.h"
#include "single/view/panels/UnlockItem.h"

namespace dromly {

namespace {

std::string key(const std::string& part) {
    return UnlockPanel::LAYOUT_KEY + "." + part;
}

// Rounds up, so a price covers the whole missing value: 8.4 becomes 9.
int32_t ceilOf(double value) {
    return static_cast<int32_t>(std::ceil(value));
}

// A value of CONFIG that divides: without a positive one every friend slot
// stays needed and each value point costs one unit of the currency.
double divisor(const char* name) {
    const platform::Value& value = ObjectUtil::member(Context::config(), name);
    if (value.is_number() && ValueConvert::toNumber(value) > 0)
        return ValueConvert::toNumber(value);
    LogUtil::log(UnlockPanel::LAYOUT_KEY, "CONFIG", name, "is missing or not above 0");
    return 0;
}

}  // namespace

UnlockPanel::Price UnlockPanel::priceOf(int32_t missing, double friendValue, double currencyValue) {
    Price price;
    price.friends = friendValue > 0 ? std::clamp(ceilOf(missing / friendValue), 0, REQUIRED_FRIENDS_NO)
                                    : REQUIRED_FRIENDS_NO;
    price.perFriend = price.friends > 0 ? ceilOf(double(missing) / price.friends) : 0;
    const double unit = currencyValue > 0 ? currencyValue : 1;
    price.total = ceilOf(missing / unit);
    price.slotCost = ceilOf(price.perFriend / unit);
    return price;
}

// The refresh comes last because it writes to the slots and the total text, and because it may
// close the panel at once if the user's value already reaches the lock's.
void UnlockPanel::createChildren() {
    LangManager& lang = Context::langManager();
    _lock = ValueConvert::toInt32(ObjectUtil::member(initObj, "value"));
    createCommonChildren(LAYOUT_KEY, lang.getLang("panel_unlock_title"));
    _txtSubtitle = PanelParts::text(*this, key("txtSubtitle"), lang.getLang("panel_unlock_subtitle"));
    createItems();
    _unlockButton = PanelParts::button(
        *this, "panels/unlockButton", lang.getLang("button_unlock"), key("unlockButton"),
        [this] { unlock(); }, LAYOUT_KEY);
    const bool cash = UserModel::LOCKS_CURRENCY == UserModel::CASH_CURRENCY;
    if (_unlockButton)
        if (platform::TexturePtr symbol = PanelParts::texture(cash ? "bars/cash" : "bars/coin", LAYOUT_KEY))
            Button::addIcon(*_unlockButton, std::move(symbol), "alignNone",
                            LayoutManager::askPoint(key(cash ? "cashSymbol" : "coinSymbol")));
    _txtTotalCost = PanelParts::text(*this, key("txtTotalCost"), "");
    _txtTotalCost->setTouchable(false);
    announceContentReady();
    update();
}

void UnlockPanel::createItems() {
    // The general gap also serves as the fallback for the horizontal and vertical gaps of the
    // mobile grid, which has two columns unless the layout says otherwise.
    const double gap = PanelParts::number(key("itemsGroup.gap"), 0);
    if (Context::isMobile()) {
        _itemsGroup = std::make_shared<Group>(Group::TILE_LAYOUT);
        _itemsGroup->setRequestedColumns(
            static_cast<int>(PanelParts::number(key("itemsGroup.requestedColumns"), 2)));
        _itemsGroup->setHorizontalGap(PanelParts::number(key("itemsGroup.horizontalGap"), gap));
        _itemsGroup->setVerticalGap(PanelParts::number(key("itemsGroup.verticalGap"), gap));
    } else {
        _itemsGroup = std::make_shared<Group>(Group::HORIZONTAL_LAYOUT, gap);
    }
    for (std::shared_ptr<UnlockItem>& item : _unlockItems) {
        item = std::make_shared<UnlockItem>();
        item->addEventListener(platform::Event::CHANGE, this, &UnlockPanel::onItemChange);
        _itemsGroup->addChild(item);
    }
    LayoutManager::position(_itemsGroup.get(), key("itemsGroup"));
    addChild(_itemsGroup);
}

void UnlockPanel::dispose() {
    // Undoes the listeners added when the slots were made. The slots are empty pointers until
    // then, hence the check.
    for (const std::shared_ptr<UnlockItem>& item : _unlockItems)
        if (item)
            item->removeEventListener(platform::Event::CHANGE, this, &UnlockPanel::onItemChange);
    Panel::dispose();
}

void UnlockPanel::onItemChange(platform::Event& event) {
    update(&event);
}

// Called without an event it sets up everything. Called for a slot's change it renews only the
// total: the slot just bought stays solved and the others keep the price they were showing.
void UnlockPanel::update(platform::Event* event) {
    const int32_t missing = _lock - Context::userModel().value();
    // The lock is reached, so no prices are worked out. The panel closes before the event tells
    // others that the lock is gone.
    if (missing <= 0) {
        close();
        UserEvent removed(UserEvent::USER_LOCK_REMOVED);
        Context::dispatcher()->dispatchEvent(removed);
        Context::soundsManager().playSound(UNLOCK_SOUND);
        return;
    }
    const Price price = priceOf(missing, divisor("FRIEND_VALUE"), divisor("CURRENCY_VALUE"));
    if (!event)
        for (int i = 0; i < REQUIRED_FRIENDS_NO; ++i) {
            // Solved slots fill from the left: with four slots and three friends still needed,
            // only slot 0 is shown as solved.
            _unlockItems[i]->setSolved(i < REQUIRED_FRIENDS_NO - price.friends);
            _unlockItems[i]->setCost(price.slotCost);
        }
    // Kept for the unlock button, so that it charges the amount on show.
    _total = price.total;
    _txtTotalCost->setText(std::to_string(price.total));
}

// Buys all the missing value at once. The refresh then reads the user's value again and closes the
// panel if the lock is reached. If the purchase is refused, the panel stays open and the alert
// names the currency that locks are paid in.
void UnlockPanel::unlock() {
    if (Context::userModel().buyValue(_total)) {
        update();
        return;
    }
    OpenAlertEvent noCurrency(OpenAlertEvent::NO_CURRENCY_ALERT, {{"initObj", UserModel::LOCKS_CURRENCY}});
    Context::dispatcher()->dispatchEvent(noCurrency);
}

}  // namespace dromly
