/*
 * Fills the row once, in the constructor, from the tasks of the level named in the input. Each
 * task becomes a PrelevelGoalItem that is placed by the layout and then moved right by one common
 * shift. An unknown level, or one without tasks, leaves the row empty, so item() gives null for a
 * slot that was not filled.
 */
#include "single/view/components/PrelevelGoals.h"

#include "core/managers/LayoutManager.h"
#include "core/utils/LogUtil.h"
#include "single/Context.h"
#include "single/board/managers/GameObjectFactory.h"
#include "single/model/LevelsModel.h"
#include "single/model/vos/LevelVO.h"
#include "single/model/vos/TaskVO.h"
#include "single/view/components/PrelevelGoalItem.h"

namespace dromly {

// One goal moves by 3 * 57 = 171, two by 114, three by 57. A full row, and a row with no goals,
// stays at 0.
float PrelevelGoals::shiftFor(std::size_t goals) {
    return goals >= 1 && goals < SLOTS ? float(SLOTS - goals) * SHIFT_PER_EMPTY_SLOT : 0;
}

PrelevelGoals::PrelevelGoals(const platform::Value& initObj) {
    setTouchable(false);
    const int32_t level = initObj.is_object() ? initObj.value("levelNo", 0) : 0;
    std::shared_ptr<const LevelVO> record = Context::levelsModel().getLevel(level);
    if (!record || !record->tasks())
        return;
    const std::vector<TaskVO>& tasks = *record->tasks();
    // The alert has four places; a level with more goals shows its first four.
    if (tasks.size() > SLOTS)
        LogUtil::log("PrelevelGoals", "level " + std::to_string(level) + " has " +
                                          std::to_string(tasks.size()) +
                                          " goals, the alert shows the first " + std::to_string(SLOTS));
    const float shift = shiftFor(std::min(tasks.size(), SLOTS));
    for (std::size_t i = 0; i < tasks.size() && i < SLOTS; ++i) {
        auto item = std::make_shared<PrelevelGoalItem>(
            i, GameObjectFactory::getIconAssetNameById(tasks[i].target()), std::to_string(tasks[i].amount()));
        // Layout keys count the cells from 1. The shift is added to the x that the layout has just
        // set, so it must come after this call.
        LayoutManager::position(item.get(), "PrelevelGoals.prelevelGoalItem" + std::to_string(i + 1));
        item->setX(item->x() + shift);
        addChild(item);
        _items[i] = std::move(item);
    }
}

}  // namespace dromly
