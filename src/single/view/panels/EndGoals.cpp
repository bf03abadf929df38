/*
 * Turns the summary of an ended level into a tray of up to four goal items. The level gives the
 * goals and their full amounts, the game model gives what is still missing from each, and the two
 * lists are matched by position. Once the items are placed, a delayed call starts all their marks,
 * and each item staggers its own by its index. If the level or its goals cannot be found, the view
 * stays empty.
 */
#include "single/view/panels/EndGoals.h"

#include <algorithm>
#include <vector>

#include "core/managers/LayoutManager.h"
#include "core/utils/LogUtil.h"
#include "platform/tween/Tweener.h"
#include "single/Context.h"
#include "single/board/managers/GameObjectFactory.h"
#include "single/model/GameModel.h"
#include "single/model/LevelsModel.h"
#include "single/model/vos/LevelVO.h"
#include "single/model/vos/TaskVO.h"
#include "single/view/panels/EndGoalItem.h"
#include "single/view/panels/PanelParts.h"

namespace dromly {

namespace {

struct Arrangement {
    const char* background;
    float shiftX;
    float shiftY;
};

// Fewer goals sit on a smaller tray, moved from their four-goal places; the
// places and trays themselves are the layout's.
Arrangement arrangementFor(int32_t goals) {
    // A single goal moves 128 in x and 16 in y, so a layout place of (40, 50) becomes (168, 66).
    // Three goals use the same tray and places as four.
    if (goals == 1)
        return {"endGoalsBg3", 128, 16};
    if (goals == 2)
        return {"endGoalsBg2", 0, 16};
    return {"endGoalsBg", 0, 0};
}

int32_t intOf(const platform::Value& record, const char* name) {
    // A record that is not an object, a missing name and a value that is not a number all give 0.
    // Fractions are cut off, so 3.7 gives 3.
    auto found = record.is_object() ? record.find(name) : record.end();
    return found != record.end() && found->is_number() ? static_cast<int32_t>(found->get<double>()) : 0;
}

}  // namespace

EndGoals::EndGoals(const platform::Value& summary) {
    auto level = Context::levelsModel().getLevel(intOf(summary, "levelNo"));
    if (!level || !level->tasks())
        return;
    const auto& totals = *level->tasks();
    if (totals.size() > static_cast<std::size_t>(MAX_GOALS))
        LogUtil::log("EndGoals", "level " + std::to_string(level->number()) + " has " +
                                     std::to_string(totals.size()) + " goals, the result shows four");
    // A level with six goals shows its first four; the rest only reach the log.
    const int32_t count = std::min<int32_t>(static_cast<int32_t>(totals.size()), MAX_GOALS);
    if (count == 0)
        return;
    const Arrangement arrangement = arrangementFor(count);
    _backgroundName = arrangement.background;
    _background =
        PanelParts::image(*this, "panels/" + _backgroundName, "EndGoals." + _backgroundName, "EndGoals");
    const GameModel::Tasks& played = Context::gameModel().tasks();
    auto found = summary.is_object() ? summary.find("ending") : summary.end();
    const bool won =
        found != summary.end() && found->is_string() && found->get<std::string>() == "endSuccess";
    for (int32_t i = 0; i < count; ++i) {
        const TaskVO& goal = totals[static_cast<std::size_t>(i)];
        const auto* task =
            static_cast<std::size_t>(i) < played.size() ? played[static_cast<std::size_t>(i)].get() : nullptr;
        // Without the attempt's own records (a game started again since)
        // the ending tells whether the goals were met.
        const int32_t missing = task ? std::max(0, task->amount()) : (won ? 0 : goal.amount());
        const int32_t target = task ? task->target() : goal.target();
        // The task's amount counts what is left. With a goal of 20 and 5 left the text is "15/20"
        // and the goal has failed; a count below zero was raised to 0, so it gives "20/20" and a
        // check. With no record and a lost game it is "0/20".
        auto item = std::make_shared<EndGoalItem>(
            i, GameObjectFactory::getIconAssetNameById(target), missing <= 0,
            std::to_string(goal.amount() - missing) + "/" + std::to_string(goal.amount()));
        // Layout places count from 1, so item 0 takes "EndGoals.endGoalItem1". The shift is added
        // to that place and so must follow apply.
        LayoutManager::apply(item.get(), "EndGoals.endGoalItem" + std::to_string(i + 1));
        item->setX(item->x() + arrangement.shiftX);
        item->setY(item->y() + arrangement.shiftY);
        addChild(item);
        _items[static_cast<std::size_t>(i)] = item;
    }
    // The call is registered under this object, which lets dispose cancel it with
    // killTweensOf(this).
    Context::tweener().delayedCall(
        MARKS_DELAY, [this] { startMarks(); }, this, lifetime());
}

void EndGoals::startMarks() {
    // Places past the number of goals are null and are skipped.
    for (const auto& item : _items)
        if (item)
            item->doMarkAnimation();
}

EndGoalItem* EndGoals::endGoalItem(int32_t number) const {
    if (number < 1 || number > MAX_GOALS)
        return nullptr;
    return _items[static_cast<std::size_t>(number - 1)].get();
}

void EndGoals::dispose() {
    if (disposed())
        return;
    // The pending start of the marks is cancelled first, so it cannot reach items that are being
    // taken apart.
    if (Context::hasInstance())
        Context::tweener().killTweensOf(this);
    for (auto& item : _items)
        if (item) {
            // Disposing the item also kills the tween of its mark. Its own disposed check makes a
            // further dispose call harmless.
            item->dispose();
            item.reset();
        }
    removeChildren(0, -1, true);
    platform::Sprite::dispose();
}

}  // namespace dromly
