/*
 * Measures the bar in pitches, a pitch being one cell's width plus its gap. Cells start at
 * multiples of the pitch, and iconOnStage adds that to the offsets of strip, group and icon.
 * Without a usable cell entry the pitch is 0 and the cells share one left edge.
 */
#include "single/board/runtime/GoalsBarLayout.h"

#include "core/managers/LayoutManager.h"

namespace dromly {

namespace {

float cellPitch() {
    const platform::Value* cell = LayoutManager::ask("GoalsBar.cell");
    if (!cell || !cell->is_object())
        return 0;
    return cell->value("width", 0.0f) + cell->value("gap", 0.0f);
}

float cellGap() {
    const platform::Value* cell = LayoutManager::ask("GoalsBar.cell");
    return cell && cell->is_object() ? cell->value("gap", 0.0f) : 0;
}

}  // namespace

float GoalsBarLayout::cellX(std::size_t goal) {
    return static_cast<float>(goal) * cellPitch();
}

float GoalsBarLayout::barWidth(std::size_t goals) {
    // Without this an empty bar would get the group's offset less one gap.
    if (goals == 0)
        return 0;
    // The last cell has no gap after it: offset 10, width 50, gap 5 and three goals give 10 + 165
    // - 5 = 170.
    return LayoutManager::askPoint("GoalsBar.goalsGroup").x + static_cast<float>(goals) * cellPitch() -
           cellGap();
}

platform::Point GoalsBarLayout::iconOnStage(std::size_t goal, std::size_t goals, float stageWidth) {
    // The bars stand on the strip at their own height (the game screen
    // takes the strip's height off them).
    const platform::Point strip = LayoutManager::askPoint("GameScreen.longBar");
    const platform::Point bar = LayoutManager::askPoint("GameScreen.goalsBar");
    const platform::Point group = LayoutManager::askPoint("GoalsBar.goalsGroup");
    const platform::Rectangle icon = LayoutManager::askRectangle("GoalsBar.goalObject");
    return {strip.x + stageWidth / 2 - barWidth(goals) / 2 + group.x + cellX(goal) + icon.x,
            bar.y + group.y + icon.y};
}

}  // namespace dromly
