#pragma once

#include <array>
#include <memory>

#include "platform/display/Sprite.h"
#include "platform/value/Value.h"

namespace dromly {

class PrelevelGoalItem;

// The goals of a level in a centred row of up to four cells, for the level
// goal alert.
class PrelevelGoals : public platform::Sprite {
public:
    static constexpr std::size_t SLOTS = 4;
    // The row's shift to the right per empty slot, which centres it.
    static constexpr float SHIFT_PER_EMPTY_SLOT = 57;

    // Reads `levelNo` of the alert's input.
    explicit PrelevelGoals(const platform::Value& initObj);

    PrelevelGoalItem* item(std::size_t slot) const { return _items.at(slot).get(); }
    static float shiftFor(std::size_t goals);

private:
    std::array<std::shared_ptr<PrelevelGoalItem>, SLOTS> _items;
};

}  // namespace dromly
