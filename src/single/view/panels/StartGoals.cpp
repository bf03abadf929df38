/*
 * Builds the row of goal items in the constructor and keeps it until dispose. The level number in
 * the init object picks the level, and its first tasks become items that the layout places and one
 * common shift moves right. The items are children of the row and are also held in an array filled
 * from the front, which the lookup and the count read.
 */
#include "single/view/panels/StartGoals.h"

#include <algorithm>
#include <string>

#include "core/managers/LangManager.h"
#include "core/managers/LayoutManager.h"
#include "core/managers/PopUpManager.h"
#include "core/utils/LogUtil.h"
#include "single/Context.h"
#include "single/board/managers/GameObjectFactory.h"
#include "single/model/LevelsModel.h"
#include "single/model/vos/LevelVO.h"
#include "single/view/panels/StartGoalItem.h"

namespace dromly {

namespace {

// Gives 0 when the init object is no object or its level number is absent or not numeric.
int32_t levelOf(const platform::Value& initObj) {
    auto found = initObj.is_object() ? initObj.find("levelNo") : initObj.end();
    return found != initObj.end() && found->is_number() ? found->get<int32_t>() : 0;
}

}  // namespace

StartGoals::StartGoals(const platform::Value& initObj) {
    auto level = Context::levelsModel().getLevel(levelOf(initObj));
    if (!level || !level->tasks())
        return;
    const auto& tasks = *level->tasks();
    if (tasks.size() > static_cast<std::size_t>(MAX_GOALS))
        LogUtil::log("StartGoals", "level " + std::to_string(level->number()) + " has " +
                                       std::to_string(tasks.size()) + " goals, the row shows four");
    const int32_t count = std::min<int32_t>(static_cast<int32_t>(tasks.size()), MAX_GOALS);
    if (count == 0)
        return;
    // The count is 1 to 4 here, so the index stays in range. Two goals take entry 1, a shift of
    // 128: 64 for each of the two unused places.
    const float shift = SHIFTS[static_cast<std::size_t>(count - 1)];
    for (int32_t i = 0; i < count; ++i) {
        const TaskVO& task = tasks[static_cast<std::size_t>(i)];
        auto item = std::make_shared<StartGoalItem>(i, GameObjectFactory::getIconAssetNameById(task.target()),
                                                    std::to_string(task.amount()));
        LayoutManager::apply(item.get(), "StartGoals.startGoalItem" + std::to_string(i + 1));
        // Added to the x the item has once its layout is applied, so this must follow that call.
        item->setX(item->x() + shift);
        addChild(item);
        Context::popUpManager().assignToolTip(
            Context::langManager().getLang("tooltip_task_collect_item" + std::to_string(task.target())), item,
            {"alignCenter-alignTop"});
        _items[static_cast<std::size_t>(i)] = item;
    }
}

// Numbers start at 1. A slot past the level's goals holds an empty pointer, so the result is null
// there too.
StartGoalItem* StartGoals::startGoalItem(int32_t number) const {
    if (number < 1 || number > MAX_GOALS)
        return nullptr;
    return _items[static_cast<std::size_t>(number - 1)].get();
}

int32_t StartGoals::itemsCount() const {
    int32_t count = 0;
    for (const auto& item : _items)
        count += item ? 1 : 0;
    return count;
}

// Tooltips were registered per item, so each is cleared while its item still exists, provided the
// context does too. Emptying the slots brings the count back to 0.
void StartGoals::dispose() {
    if (disposed())
        return;
    for (auto& item : _items) {
        if (!item)
            continue;
        if (Context::hasInstance())
            Context::popUpManager().clearToolTip(item.get());
        item->dispose();
        item.reset();
    }
    removeChildren(0, -1, true);
    platform::Sprite::dispose();
}

}  // namespace dromly
