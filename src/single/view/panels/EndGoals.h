#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/value/Value.h"

namespace dromly {

class EndGoalItem;

// The goals result of the level end panel: every goal of the level with
// what was collected of it and its mark, on a background sized to the number
// of goals.
class EndGoals : public platform::Sprite {
public:
    static constexpr int32_t MAX_GOALS = 4;
    // The marks start dropping in this long after the build.
    static constexpr double MARKS_DELAY = 0.1;

    explicit EndGoals(const platform::Value& summary);

    platform::Image* background() const { return _background.get(); }
    const std::string& backgroundName() const { return _backgroundName; }
    // Item 1 to 4; none past the level's goals.
    EndGoalItem* endGoalItem(int32_t number) const;

    void dispose() override;

private:
    void startMarks();

    std::string _backgroundName;
    platform::ImagePtr _background;
    std::array<std::shared_ptr<EndGoalItem>, MAX_GOALS> _items;
};

}  // namespace dromly
