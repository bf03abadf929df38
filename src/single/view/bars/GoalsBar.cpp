/*
 * Draws the level's goals as a row of cells and animates their icons as objects arrive. The row is
 * empty until createGoals builds it from the game model's tasks; the later refreshes match tasks
 * to cells by index, so the cells must be built anew when the tasks change. updateGoalsText writes
 * the counts and swaps a finished one for its check mark, while blinkGoal and updateGoalsVisual
 * make icons jump through the shared bump. Tweens and tooltips live in managers outside the bar,
 * so clearGoals withdraws them before the cells are let go.
 */
#include "single/view/bars/GoalsBar.h"

#include "core/managers/AssetsManager.h"
#include "core/managers/LangManager.h"
#include "core/managers/LayersManager.h"
#include "core/managers/LayoutManager.h"
#include "core/managers/PopUpManager.h"
#include "core/managers/SoundsManager.h"
#include "core/utils/LogUtil.h"
#include "core/utils/ViewUtil.h"
#include "platform/tween/DisplayProperty.h"
#include "platform/tween/Tweener.h"
#include "single/Context.h"
#include "single/board/managers/GameBoardManager.h"
#include "single/board/managers/GameObjectFactory.h"
#include "single/board/runtime/GoalsBarLayout.h"
#include "single/board/types/GameConsts.h"
#include "single/model/GameModel.h"
#include "single/model/vos/TaskVO.h"
#include "single/view/bars/LongBar.h"

namespace dromly {

namespace {

const std::string COUNT_LABEL = "txtGoalCount";
const std::string CHECK_MARK = "checkMarkIcon";
const std::string TASK_SOUND = "taskComplete";
// The start of a language key that the goal's target number completes: target 7 asks for
// "tooltip_task_collect_item7".
const std::string TASK_TOOLTIP = "tooltip_task_collect_item";
const platform::Point TOOLTIP_OFFSET{0, 100};
constexpr double COLLECT_TIME = 1;
constexpr double COLLECT_SCALE = 1.25;

}  // namespace

// The strip is held weakly, so this bar does not keep it alive; goalIconPosition locks it when it
// needs the strip's offset.
GoalsBar::GoalsBar(std::weak_ptr<LongBar> strip) : _strip(std::move(strip)) {
    _goalsGroup = std::make_shared<platform::Sprite>();
    _goalsGroup->setX(LayoutManager::askPoint("GoalsBar.goalsGroup").x);
    _goalsGroup->setY(LayoutManager::askPoint("GoalsBar.goalsGroup").y);
    addChild(_goalsGroup);
}

void GoalsBar::clearGoals() {
    PopUpManager& popUps = Context::popUpManager();
    for (const auto& cell : _cells) {
        // The tooltip was assigned to this very cell, so it is cleared while the cell still
        // exists.
        popUps.clearToolTip(cell.get());
        cell->removeFromParent(true);
    }
    // Entries are null for goals without a picture. A jump still running must stop before its icon
    // is released.
    for (const auto& icon : _icons)
        if (icon)
            Context::tweener().killTweensOf(icon.get());
    // The four lists are indexed by the same goal number, so they are emptied together.
    _cells.clear();
    _icons.clear();
    _iconTypes.clear();
    _iconHomes.clear();
}

void GoalsBar::createGoals() {
    clearGoals();
    const GameModel::Tasks& tasks = Context::gameModel().tasks();
    for (std::size_t i = 0; i < tasks.size(); ++i)
        addGoal(i, tasks[i]->target(), tasks[i]->amount());
}

// Adds exactly one entry to each of the four lists, whatever textures are missing, so that one
// index serves them all.
void GoalsBar::addGoal(std::size_t index, int32_t target, int32_t amount) {
    AssetsManager& assets = Context::assetsManager();
    auto cell = std::make_shared<platform::Sprite>();
    if (platform::TexturePtr slot = assets.getTexture("bars/helperGoal"))
        cell->addChild(std::make_shared<platform::Image>(slot));
    // The layout's pitch, which a board without this bar reckons with too.
    cell->setX(GoalsBarLayout::cellX(index));
    _goalsGroup->addChild(cell);

    // The icon is the goal's picture sized to its place; an unknown target
    // keeps an empty place (and says so once in the log through the assets).
    const platform::Rectangle place = LayoutManager::askRectangle("GoalsBar.goalObject");
    std::shared_ptr<platform::Image> icon;
    if (platform::TexturePtr picture = assets.getTexture(GameObjectFactory::getIconAssetNameById(target))) {
        icon = std::make_shared<platform::Image>(picture);
        icon->setName("goalObject");
        icon->setX(place.x);
        icon->setY(place.y);
        // A place without a size in the layout leaves the picture at its own size.
        if (place.width > 0 && place.height > 0) {
            icon->setWidth(place.width);
            icon->setHeight(place.height);
        }
        icon->setTouchable(false);
        cell->addChild(icon);
    }
    // A null icon is stored too; skipping it would shift the icons of the goals after it.
    _icons.push_back(icon);
    _iconTypes.push_back(target);
    _iconHomes.emplace_back(place.x, place.y);
    Context::popUpManager().assignToolTip(
        Context::langManager().getLang(TASK_TOOLTIP + std::to_string(target)), cell,
        ToolTipPlacement{.offset = TOOLTIP_OFFSET});

    auto count = ViewUtil::createTextFieldFromStyle(LayoutManager::askStyle("GoalsBar.txtGoalAmount"));
    count->setName(COUNT_LABEL);
    count->setText(std::to_string(amount));
    LayoutManager::position(count.get(), "GoalsBar.txtGoalAmount");
    count->setTouchable(false);
    cell->addChild(count);

    if (platform::TexturePtr tick = assets.getTexture("bars/checkmark")) {
        auto mark = std::make_shared<platform::Image>(tick);
        mark->setName(CHECK_MARK);
        LayoutManager::apply(mark.get(), "GoalsBar.checkmark");
        mark->setVisible(false);
        mark->setTouchable(false);
        cell->addChild(mark);
    }
    _cells.push_back(std::move(cell));
}

// The label is found by its name in the cell. A goal past the last cell throws from at(), so
// callers check the range first.
platform::TextField* GoalsBar::countLabel(std::size_t goal) const {
    return dynamic_cast<platform::TextField*>(_cells.at(goal)->getChildByName(COUNT_LABEL));
}

platform::Image* GoalsBar::checkMark(std::size_t goal) const {
    return dynamic_cast<platform::Image*>(_cells.at(goal)->getChildByName(CHECK_MARK));
}

void GoalsBar::updateGoalsText() {
    const GameModel::Tasks& tasks = Context::gameModel().tasks();
    for (std::size_t i = 0; i < tasks.size() && i < _cells.size(); ++i) {
        platform::TextField* count = countLabel(i);
        const int32_t achieved = tasks[i]->achieved();
        // The number shown is what the task's achieved() returns, which counts down: zero or less
        // means the goal is done.
        if (count)
            count->setText(std::to_string(achieved));
        if (achieved > 0)
            continue;
        if (count)
            count->setVisible(false);
        platform::Image* mark = checkMark(i);
        // The mark's visibility remembers that the goal was already announced. The refresh that
        // first finds 0 shows the mark and plays the sound; later refreshes find it visible and
        // stay silent.
        if (mark && !mark->visible()) {
            mark->setVisible(true);
            Context::soundsManager().playSound(TASK_SOUND);
        }
    }
}

platform::Point GoalsBar::goalIconPosition(std::size_t goal) const {
    if (goal >= _cells.size())
        return {};
    // The resting place is used instead of the icon's present x and y, so a jump in progress does
    // not move the target of flying objects.
    const platform::Point home = _iconHomes[goal];
    // Each parent's offset is added by hand: an icon at 10 in a cell at 120, in a group at 30, on
    // a bar at 0 and a strip at 5, lies at 165 before toBoard converts it.
    float x = home.x + _cells[goal]->x() + _goalsGroup->x() + this->x();
    float y = home.y + _cells[goal]->y() + _goalsGroup->y() + this->y();
    if (auto strip = _strip.lock()) {
        x += strip->x();
        y += strip->y();
    }
    return GameConsts::toBoard({x, y});
}

// Throws the icon up and to the left at scale 1 and tweens it back to its resting place and to the
// scale it had on entry. With a shift of 5, an icon resting at (20, 12) starts from (15, 7). The
// icon is not checked here, so callers must rule out a null one.
void GoalsBar::bump(std::size_t goal) {
    platform::Image* icon = _icons[goal].get();
    const platform::Point home = _iconHomes[goal];
    const float scaleX = icon->scaleX();
    const float scaleY = icon->scaleY();
    icon->setX(home.x - BUMP_SHIFT);
    icon->setY(home.y - BUMP_SHIFT);
    icon->setScale(1);
    Context::tweener().to(
        *icon, BUMP_TIME,
        {platform::DisplayProperty::x(*icon, home.x), platform::DisplayProperty::y(*icon, home.y),
         platform::DisplayProperty::scaleX(*icon, scaleX), platform::DisplayProperty::scaleY(*icon, scaleY)});
}

// An icon that is still moving is passed over, effect included, so objects arriving in quick
// succession do not restart the jump.
void GoalsBar::blinkGoal(std::size_t goal) {
    if (goal >= _icons.size() || !_icons[goal] || Context::tweener().isTweening(_icons[goal].get()))
        return;
    bump(goal);
    const platform::Point point = goalIconPosition(goal);
    GameBoardManager::playCollectEffectAnimation(
        point.x + _icons[goal]->width() / 2, point.y + _icons[goal]->height() / 2,
        Context::layersManager().getLayer(LayersManager::GAME_OVERLAY_LAYER), COLLECT_TIME, COLLECT_SCALE,
        COLLECT_SCALE);
}

void GoalsBar::updateGoalsVisual() {
    const GameModel::Tasks& tasks = Context::gameModel().tasks();
    for (std::size_t i = 0; i < tasks.size() && i < _icons.size(); ++i) {
        platform::TextField* count = countLabel(i);
        // Only baby penguin goals jump here; the icons of other goals jump through blinkGoal.
        if (!_icons[i] || !count || !GameConsts::isBabyPenguin(_iconTypes[i]))
            continue;
        // The label still holds the last number written, so a difference from the model means
        // something has arrived: "3" against 2 jumps. This must run before updateGoalsText, which
        // makes the two equal.
        if (count->text() == std::to_string(tasks[i]->achieved()))
            continue;
        Context::tweener().killTweensOf(_icons[i].get());
        bump(i);
    }
}

void GoalsBar::dispose() {
    if (disposed())
        return;
    // Goes first, while the cells and icons that the tweener and the tooltips refer to are still
    // there.
    clearGoals();
    platform::Sprite::dispose();
}

}  // namespace dromly
