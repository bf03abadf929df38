/*
 * Counts the tasks that one more object would finish and flags the pre-win when none is left over.
 */
#include "single/view/game/manager/GoalManager.h"

#include <algorithm>

#include "single/Context.h"
#include "single/model/GameModel.h"
#include "single/model/vos/TaskVO.h"

namespace dromly {

void GoalManager::checkPreWin(int32_t type) {
    GameModel& model = Context::gameModel();
    if (model.isPreWin())
        return;
    const auto& tasks = model.tasks();
    const auto done = std::count_if(tasks.begin(), tasks.end(), [type](const std::shared_ptr<TaskVO>& task) {
        // With 1 left, a matching task gives 1 - 1 = 0 and is done; one with another target stays
        // at 1.
        return task->amount() - (task->target() == type ? 1 : 0) <= 0;
    });
    model.setIsPreWin(done == static_cast<std::ptrdiff_t>(tasks.size()));
}

}  // namespace dromly
