#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/value/Value.h"

namespace dromly {

// One reward of a gift box: its icon on a frosted disc, the amount under it.
class RewardHolder : public platform::Sprite {
public:
    static inline const std::string LAYOUT_KEY = "RewardHolder";
    static inline const std::string SUPPORT_TEXTURE = "rewardHolderSupport";
    static inline const std::string LIVES = "lives";

    struct Entry {
        std::string iconName;
        int32_t amount = 0;
    };

    explicit RewardHolder(const Entry& entry);

    // The holders of a gift box: its coins, its seconds of unlimited lives,
    // then each booster in the list's order. Nothing for a missing box.
    static std::vector<Entry> entriesOf(const platform::Value& reward);
    // The icon of a reward by its name; empty for a name the game does not know.
    static std::string iconTexture(const std::string& iconName);
    // The amount as the holder writes it: seconds of lives in their largest
    // unit ("2h"), every other reward in decimal.
    static std::string amountText(const Entry& entry);
    // The holders side by side, `spacing` apart, the row's middle at x 0, each
    // centred on its own middle.
    static std::shared_ptr<platform::Sprite> row(const std::vector<Entry>& entries, float spacing);

    const Entry& entry() const { return _entry; }
    platform::Image* icon() const { return _icon.get(); }
    platform::TextField* txtAmount() const { return _txtAmount.get(); }

private:
    Entry _entry;
    platform::ImagePtr _support;
    platform::ImagePtr _icon;
    std::shared_ptr<platform::TextField> _txtAmount;
};

}  // namespace dromly
