/*
 * Gives a goal's icon in board pixels by taking its place on the design-size stage from
 * GoalsBarLayout and subtracting the top left corner of a board centred on that stage.
 */
#include "single/board/runtime/HeadlessGoalsBar.h"

#include "core/managers/LayoutManager.h"
#include "single/Context.h"
#include "single/board/registry/GameFieldView.h"
#include "single/board/runtime/GoalsBarLayout.h"
#include "single/board/types/GameConsts.h"
#include "single/model/GameModel.h"

namespace dromly {

platform::Point HeadlessGoalsBar::goalIconPosition(std::size_t goal) const {
    const platform::Point stage = LayoutManager::getDefaultLayoutSize();
    const std::size_t goals = Context::gameModel().tasks().size();
    const platform::Point icon = GoalsBarLayout::iconOnStage(goal, goals, stage.x);
    // The game screen centres the board on the stage, as it centres the bar.
    const float cell = static_cast<float>(GameConsts::BLOCK_SIZE);
    // On a stage 800 wide, 9 columns of 40 start at 400 - 180 = 220, so an icon at 300 is at 80.
    const float left = stage.x / 2 - static_cast<float>(GameFieldView::gameFieldColumns()) * cell / 2;
    const float top = stage.y / 2 - static_cast<float>(GameFieldView::gameFieldRows()) * cell / 2;
    return {icon.x - left, icon.y - top};
}

}  // namespace dromly
