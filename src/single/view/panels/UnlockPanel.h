#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "core/ui/Panel.h"
#include "platform/display/TextField.h"

namespace platform {
class Event;
}  // namespace platform

namespace dromly {

class Button;
class Group;
class UnlockItem;

// A lock on the map lifted with friends or with the locks' currency: four
// friend slots, those the player still needs open with their price, and a
// button that buys what is missing at once. A lock already reached closes
// the panel and tells the map.
class UnlockPanel : public Panel {
public:
    static inline const std::string LAYOUT_KEY = "UnlockPanel";
    static constexpr int32_t REQUIRED_FRIENDS_NO = 4;
    static inline const std::string UNLOCK_SOUND = "mapAreaUnlock";

    // What a lock still missing `missing` value asks for.
    struct Price {
        int32_t friends = 0;
        int32_t perFriend = 0;
        int32_t total = 0;
        int32_t slotCost = 0;
    };
    static Price priceOf(int32_t missing, double friendValue, double currencyValue);

    // From the slots' "change" (the total only) or without an event (the
    // slots laid out again too).
    void update(platform::Event* event = nullptr);

    UnlockItem& item(int index) const { return *_unlockItems[index]; }
    Button* unlockButton() const { return _unlockButton.get(); }
    const platform::TextField& totalCostText() const { return *_txtTotalCost; }

    void dispose() override;

protected:
    void createChildren() override;

private:
    void createItems();
    void onItemChange(platform::Event& event);
    void unlock();

    int32_t _lock = 0;
    int32_t _total = 0;
    std::shared_ptr<platform::TextField> _txtSubtitle;
    std::shared_ptr<Group> _itemsGroup;
    std::array<std::shared_ptr<UnlockItem>, REQUIRED_FRIENDS_NO> _unlockItems;
    std::shared_ptr<Button> _unlockButton;
    std::shared_ptr<platform::TextField> _txtTotalCost;
};

}  // namespace dromly
