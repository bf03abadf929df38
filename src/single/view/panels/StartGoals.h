#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "platform/display/Sprite.h"
#include "platform/value/Value.h"

namespace dromly {

class StartGoalItem;

// The goals row of the level start panel: one item per goal of the level,
// shifted so that fewer than four goals stand centred in the four-goal row.
class StartGoals : public platform::Sprite {
public:
    static constexpr int32_t MAX_GOALS = 4;
    // How far right the row moves for one, two, three and four goals.
    static constexpr std::array<float, MAX_GOALS> SHIFTS{192, 128, 64, 0};

    explicit StartGoals(const platform::Value& initObj);

    // Item 1 to 4; none past the level's goals.
    StartGoalItem* startGoalItem(int32_t number) const;
    int32_t itemsCount() const;

    void dispose() override;

private:
    std::array<std::shared_ptr<StartGoalItem>, MAX_GOALS> _items;
};

}  // namespace dromly
