/*
 * Shows what a level asks for: a target score in the score and time modes, otherwise entries with
 * an icon, a count and a tick. Starting amounts are stored on construction, and counts are worked
 * out from them and the game model's remaining amounts. Goal and jelly events send a picture
 * flying to its entry, and refresh runs when it lands. Entries live in parallel vectors that share
 * one index. On mobile a resize clears and rebuilds them, while the starting amounts stay.
 */
#include "single/view/bars/TasksBar.h"

#include <algorithm>
#include <utility>

#include "core/events/ScreenEvent.h"
#include "core/managers/AssetsManager.h"
#include "core/managers/LangManager.h"
#include "core/managers/LayoutManager.h"
#include "core/managers/PopUpManager.h"
#include "core/managers/SoundsManager.h"
#include "core/utils/AlignUtil.h"
#include "platform/display/EventDispatcher.h"
#include "platform/display/Quad.h"
#include "platform/display/Scale9Image.h"
#include "platform/display/Scale9Textures.h"
#include "platform/tween/DisplayProperty.h"
#include "platform/tween/Tweener.h"
#include "single/Context.h"
#include "single/board/managers/GameObjectFactory.h"
#include "single/events/ScoreEvent.h"
#include "single/model/GameModel.h"
#include "single/model/LevelsModel.h"
#include "single/model/UserModel.h"
#include "single/model/vos/TaskVO.h"
#include "single/view/panels/PanelParts.h"

namespace dromly {

namespace {

const std::string WHO = "TasksBar";
const std::string COLLECT_SOUND = "collect";
const std::string COLLECTABLE_SOUND = "collectElixir";
const std::string TASK_COMPLETE_SOUND = "taskComplete";
constexpr double JELLY_ALPHA = 0.5;
constexpr double TASK_ALPHA = 0.65;
constexpr double COLLECTABLE_ALPHA = 1;
// The framework's curve for a flight.
constexpr double FLIGHT_CURVATURE = 0.3;

// Used both to register an icon and to look it up from an event, so the two sides must keep the
// same form: type "a" with target 7 gives "a_7".
std::string taskKey(const std::string& type, int32_t target) {
    return type + "_" + std::to_string(target);
}

// A goal's own picture where the art has one, else its icon on the goals bar.
std::string taskIcon(int32_t target) {
    const std::string own = "tasks/" + std::to_string(target);
    return Context::assetsManager().hasTexture(own) ? own : GameObjectFactory::getIconAssetNameById(target);
}

// A value that is not an object gives the origin, and a missing coordinate counts as 0.
platform::Point pointOf(const platform::Value& pos) {
    if (!pos.is_object())
        return {};
    return {pos.value("x", 0.0f), pos.value("y", 0.0f)};
}

}  // namespace

TasksBar::TasksBar() {
    const GameModel& model = Context::gameModel();
    _mode = model.mode();
    // The totals are taken before play lowers the model's numbers. They are not read again on a
    // rebuild, or finished work would drop out of the count.
    _initialJelly = model.jellyLeft();
    _initialBosses = model.bossesLeft();
    _originalCollectables = model.collectables();
    for (const auto& task : model.tasks())
        _startAmounts.push_back(task->amount());
    build();
    listen(true);
    refresh();
}

TasksBar::~TasksBar() {
    listen(false);
}

// The orientation is read at each call, so a rebuild after the screen has turned picks up the
// other set of layout keys.
std::string TasksBar::key(const std::string& name) const {
    return (Context::isLandscape() ? "TasksBar." : "TasksBar_Portrait.") + name;
}

void TasksBar::build() {
    // The support also marks a bar that is built: the event handlers and landing callbacks do
    // nothing while it is null, which is the case after clear.
    if (platform::TexturePtr back = PanelParts::texture("bars/tasksBar", WHO)) {
        _support = std::make_shared<platform::Scale9Image>(std::make_shared<platform::Scale9Textures>(
            back, LayoutManager::askRectangle(key("support3.grid"))));
        _support->setTouchable(false);
        addChild(_support);
    }
    _tasksGroup = std::make_shared<platform::Sprite>();
    LayoutManager::position(_tasksGroup.get(), key("tasksGroup"));
    addChild(_tasksGroup);
    if (_mode == GameModel::SCORE_MODE || _mode == GameModel::TIME_MODE)
        addTarget();
    else
        addEntries();
    // Comes after the entries, because their number chooses the layout.
    placeSupport();
}

void TasksBar::addTarget() {
    LevelsModel& levels = Context::levelsModel();
    const int32_t level = Context::userModel().currentLevel();
    _lblTarget = PanelParts::text(*this, key("lblTarget"), Context::langManager().getLang("target_label"));
    _txtTarget =
        PanelParts::text(*this, key("txtTarget"), std::to_string(levels.getLevelThreshold(1, level)));
    if (!Context::isMobile() && _support)
        Context::popUpManager().assignToolTip(
            Context::langManager().getLang(_mode == GameModel::TIME_MODE ? "tooltip_task_time"
                                                                         : "tooltip_task_score"),
            _support);
}

void TasksBar::addEntries() {
    const GameModel::Tasks& tasks = Context::gameModel().tasks();
    if (_mode == GameModel::TASKS_MODE) {
        for (std::size_t i = 0; i < tasks.size(); ++i) {
            const TaskVO& task = *tasks[i];
            // Color goals get no entry, so entry and goal numbers can differ. With a color goal
            // first and two others after it, _taskIndexes holds 1 and 2, and entry 0 reads goal 1.
            if (task.taskType() == TaskVO::COLOR_TASK)
                continue;
            _taskIndexes.push_back(i);
            const std::string target = std::to_string(task.target());
            addEntry(taskIcon(task.target()), "tooltip_task_" + target,
                     taskKey(task.taskType(), task.target()));
        }
    } else if (_mode == GameModel::JELLY_MODE) {
        addEntry("tasks/jelly", "tooltip_task_jelly", "");
    } else if (_mode == GameModel::BOSS_MODE) {
        addEntry("tasks/boss", "tooltip_task_boss", "");
    }
}

// The icon fitted into the group's cell, the count under it, the box with its
// tick; the points of the layout count from the group.
void TasksBar::addEntry(const std::string& icon, const std::string& tooltip, const std::string& taskKey) {
    // The cell's size limits the icon, and its corner is the origin from which the other parts are
    // placed.
    const platform::Rectangle cell = LayoutManager::askRectangle(key("tasksGroup"));
    const platform::Point group(cell.x, cell.y);
    auto entry = std::make_shared<platform::Sprite>();
    platform::ImagePtr picture;
    if (platform::TexturePtr texture = PanelParts::texture(icon, WHO)) {
        picture = std::make_shared<platform::Image>(texture);
        PanelParts::fitInto(*picture, platform::Rectangle(0, 0, cell.width, cell.height), false);
        entry->addChild(picture);
    }
    auto count = PanelParts::text(*entry, key("txtAmount"), "");
    // The count is placed here from its layout point, so the loop below has to skip it or the
    // group's corner would be subtracted twice.
    const platform::Point countAt = LayoutManager::askPoint(key("txtAmount"));
    count->setX(countAt.x - group.x);
    count->setY(countAt.y - group.y);
    PanelParts::image(*entry, "panels/uncheckedBox", key("slot"), WHO);
    platform::ImagePtr tick = PanelParts::image(*entry, "panels/checkedBox", key("check"), WHO);
    float tickScale = 1;
    if (tick) {
        // Its pivot at its centre, so that it pops in from there.
        tickScale = tick->scaleX();
        tick->setScale(1);
        tick->alignPivot();
        tick->setScale(tickScale);
        tick->setVisible(false);
    }
    // Moves the box and the tick from the bar's coordinates to the entry's: with the group at 10,
    // 20 a box at 50, 60 goes to 40, 40. The icon already starts at the cell's corner.
    for (int i = 0; i < entry->numChildren(); ++i) {
        platform::DisplayObject& child = *entry->getChildAt(i);
        if (&child == picture.get() || &child == count.get())
            continue;
        child.setX(child.x() - group.x);
        child.setY(child.y() - group.y);
    }
    // The whole entry answers a touch, not only its pictures.
    const platform::Rectangle size = entry->getBounds(entry.get());
    auto touchArea = std::make_shared<platform::Quad>(std::max(1.0f, size.x + size.width),
                                                      std::max(1.0f, size.y + size.height));
    touchArea->setAlpha(0);
    // Goes in at the bottom, and only after the loop above, which would otherwise have shifted it
    // too.
    entry->addChildAt(touchArea, 0);
    if (!Context::isMobile() && Context::langManager().hasKey(tooltip))
        Context::popUpManager().assignToolTip(Context::langManager().getLang(tooltip), entry);
    // Stacked down the bar in landscape, along it in portrait.
    const std::size_t index = _tasksTexts.size();
    const platform::Value* record = LayoutManager::ask(key("tasksGroup"));
    const platform::Value* gapField = record ? LayoutManager::field(*record, "gap") : nullptr;
    const float gap = gapField ? LayoutManager::number(*gapField) : 0;
    if (Context::isLandscape())
        entry->setY(static_cast<float>(index) * (touchArea->height() + gap));
    else
        entry->setX(static_cast<float>(index) * (touchArea->width() + gap));
    _tasksGroup->addChild(entry);
    // The four vectors grow together, even when the picture or the tick is null. Skipping a null
    // would shift the index of every later entry.
    _tasksIcons.push_back(picture);
    _tasksTexts.push_back(count);
    _tasksChecks.push_back(tick);
    _checkScales.push_back(tickScale);
    // The jelly and boss entries pass an empty key and stay out of the map, since no goal update
    // is meant for them.
    if (picture && !taskKey.empty())
        _tasksMap[taskKey] = picture;
}

void TasksBar::placeSupport() {
    // Three entries use the "support3" layout. Without entries the support keeps the place it was
    // built with.
    if (_support && !_tasksTexts.empty())
        LayoutManager::apply(_support.get(), key("support" + std::to_string(_tasksTexts.size())));
}

// Also takes off pictures still in flight, as they are children of the bar. The mode and the
// starting amounts are kept for a rebuild.
void TasksBar::clear() {
    removeChildren();
    _support.reset();
    _tasksGroup.reset();
    _tasksIcons.clear();
    _tasksTexts.clear();
    _tasksChecks.clear();
    _checkScales.clear();
    _tasksMap.clear();
    _taskIndexes.clear();
    _lblTarget.reset();
    _txtTarget.reset();
}

void TasksBar::listen(bool add) {
    // The flag makes repeated calls harmless: listeners are not added twice, and the destructor
    // has nothing to remove after dispose.
    if (!Context::hasInstance() || add == _listening)
        return;
    _listening = add;
    platform::EventDispatcher& bus = *Context::dispatcher();
    if (add) {
        bus.addEventListener(ScoreEvent::TASKS_UPDATE, this, &TasksBar::onTasksUpdate);
        bus.addEventListener(ScoreEvent::SCORE_REMOVE_COLLECTABLE, this, &TasksBar::onRemoveCollectable);
        bus.addEventListener(ScoreEvent::SCORE_REMOVE_JELLY, this, &TasksBar::onRemoveJelly);
        bus.addEventListener(ScoreEvent::SCORE_KILL_BOSS, this, &TasksBar::onKillBoss);
        bus.addEventListener(ScreenEvent::RESIZE, this, &TasksBar::onResize);
    } else {
        bus.removeEventListener(ScoreEvent::TASKS_UPDATE, this, &TasksBar::onTasksUpdate);
        bus.removeEventListener(ScoreEvent::SCORE_REMOVE_COLLECTABLE, this, &TasksBar::onRemoveCollectable);
        bus.removeEventListener(ScoreEvent::SCORE_REMOVE_JELLY, this, &TasksBar::onRemoveJelly);
        bus.removeEventListener(ScoreEvent::SCORE_KILL_BOSS, this, &TasksBar::onKillBoss);
        bus.removeEventListener(ScreenEvent::RESIZE, this, &TasksBar::onResize);
    }
}

platform::TextField* TasksBar::countText(std::size_t entry) const {
    return entry < _tasksTexts.size() ? _tasksTexts[entry].get() : nullptr;
}

platform::Image* TasksBar::check(std::size_t entry) const {
    return entry < _tasksChecks.size() ? _tasksChecks[entry].get() : nullptr;
}

// --- What flies to the bar -----------------------------------------------------------------

void TasksBar::onTasksUpdate(platform::Event& event) {
    auto* score = dynamic_cast<ScoreEvent*>(&event);
    if (!_support || _tasksMap.empty() || !score || !score->taskUpdate().is_object())
        return;
    const platform::Value& update = score->taskUpdate();
    const auto found =
        _tasksMap.find(taskKey(update.value("type", std::string()), update.value("target", 0)));
    if (found == _tasksMap.end())
        return;
    // The map gives the picture, while fly needs the entry's number, so the same pointer is looked
    // up in the icon list.
    const auto icon = std::find(_tasksIcons.begin(), _tasksIcons.end(), found->second);
    auto copy = std::make_shared<platform::Image>(found->second->texture());
    fly(copy, pointOf(update.value("pos", platform::Value())),
        static_cast<std::size_t>(icon - _tasksIcons.begin()), TASK_ALPHA, TASK_FLIGHT_SECONDS,
        TASK_FLIGHT_CURVATURE);
}

void TasksBar::onRemoveJelly(platform::Event& event) {
    auto* score = dynamic_cast<ScoreEvent*>(&event);
    // The jelly mode has a single entry, hence the fixed entry 0 below. The count changes when the
    // piece lands.
    if (!_support || !score || _tasksIcons.empty() || _mode != GameModel::JELLY_MODE)
        return;
    if (platform::TexturePtr texture = PanelParts::texture("gems/jelly", WHO))
        fly(std::make_shared<platform::Image>(texture), pointOf(score->pos()), 0, JELLY_ALPHA, 0,
            FLIGHT_CURVATURE);
}

void TasksBar::onRemoveCollectable(platform::Event& event) {
    auto* score = dynamic_cast<ScoreEvent*>(&event);
    if (!_support || !score || _mode != GameModel::COLLECT_MODE)
        return;
    const auto kind = static_cast<std::size_t>(std::max(0, score->collectable()));
    if (kind >= _tasksIcons.size())
        return;
    if (platform::TexturePtr texture =
            PanelParts::texture("gems/collectable" + std::to_string(kind + 1), WHO))
        fly(std::make_shared<platform::Image>(texture), pointOf(score->pos()), kind, COLLECTABLE_ALPHA, 0,
            FLIGHT_CURVATURE, [] { Context::soundsManager().playSound(COLLECTABLE_SOUND); });
}

void TasksBar::onKillBoss(platform::Event&) {
    // Nothing flies for a boss, so the count is refreshed at once.
    if (_support)
        refresh();
}

void TasksBar::fly(const platform::ImagePtr& picture, const platform::Point& from, std::size_t entry,
                   double alpha, double duration, double curvature, std::function<void()> landed) {
    const platform::ImagePtr& icon = entry < _tasksIcons.size() ? _tasksIcons[entry] : nullptr;
    if (!icon)
        return;
    // Event positions are global, while the picture becomes a child of the bar. Half its size is
    // taken off so that it starts centred on the point.
    const platform::Point start = globalToLocal(from);
    picture->setAlpha(static_cast<float>(alpha));
    picture->setTouchable(false);
    picture->setX(start.x - picture->width() / 2);
    picture->setY(start.y - picture->height() / 2);
    addChild(picture);
    // The flight ends with the picture's corner on the icon's corner, and the scale makes the
    // widths match: an icon 40 wide and a picture 80 wide give 0.5. A picture without width keeps
    // scale 1, which avoids a division by zero.
    const platform::Point target = globalToLocal(icon->localToGlobal(platform::Point(0, 0)));
    const double scale = picture->width() > 0 ? icon->width() / picture->width() : 1;
    Context::soundsManager().playSound(COLLECT_SOUND);
    const platform::LifetimeRef alive = lifetime();
    AlignUtil::flyPath(
        picture.get(), target, scale,
        [this, alive, picture, landed = std::move(landed)] {
            // The callback holds the picture itself, so it can be taken off the display even when
            // the bar is gone. The lifetime check has to come before any member is touched.
            picture->removeFromParent();
            if (!alive.alive() || !_support)
                return;
            if (landed)
                landed();
            refresh();
        },
        duration, 0, {}, false, curvature);
}

// --- The counts -------------------------------------------------------------------------------

TasksBar::Count TasksBar::countOf(std::size_t entry) const {
    const GameModel& model = Context::gameModel();
    if (_mode == GameModel::JELLY_MODE)
        return {_initialJelly - model.jellyLeft(), _initialJelly, model.jellyLeft() <= 0};
    if (_mode == GameModel::BOSS_MODE)
        return {_initialBosses - model.bossesLeft(), _initialBosses, model.bossesLeft() <= 0};
    if (_mode == GameModel::COLLECT_MODE) {
        const std::vector<int32_t>& left = model.collectables();
        const int32_t initial = entry < _originalCollectables.size() ? _originalCollectables[entry] : 0;
        const int32_t now = entry < left.size() ? left[entry] : 0;
        return {initial - now, initial, now <= 0};
    }
    // The model counts a goal's `achieved` down to 0 as its objects arrive:
    // what is done is the amount the goal started with less what is still
    // to come.
    const GameModel::Tasks& tasks = model.tasks();
    if (entry >= _taskIndexes.size() || _taskIndexes[entry] >= tasks.size())
        return {};
    // Turns the entry's number into the goal's before the model and the starting amounts are read.
    // A start of 10 with `achieved` at 4 shows 6 of 10, and an `achieved` above the start shows 0
    // instead of a negative number.
    const std::size_t goal = _taskIndexes[entry];
    const int32_t achieved = tasks[goal]->achieved();
    const int32_t amount = goal < _startAmounts.size() ? _startAmounts[goal] : 0;
    return {std::max(0, amount - achieved), amount, achieved <= 0};
}

void TasksBar::refresh() {
    for (std::size_t i = 0; i < _tasksTexts.size(); ++i)
        showCount(i, countOf(i));
    // A goal counts its objects done when they reach the goals bar, which
    // may be after they reached this bar: look again until none is on its
    // way.
    if (_arrivalCheckPending || !goalObjectsOnTheirWay())
        return;
    _arrivalCheckPending = true;
    Context::tweener().delayedCall(
        ARRIVAL_CHECK_SECONDS,
        [this] {
            // Cleared before refresh, which would otherwise return early and end the repeated
            // checks while objects are still on their way.
            _arrivalCheckPending = false;
            if (_support)
                refresh();
        },
        nullptr, lifetime());
}

// A goal's `achieved` lags behind its current amount: 5 against 3 means two objects have yet to
// arrive. Only goals with an entry are looked at.
bool TasksBar::goalObjectsOnTheirWay() const {
    const GameModel::Tasks& tasks = Context::gameModel().tasks();
    return std::any_of(_taskIndexes.begin(), _taskIndexes.end(), [&tasks](std::size_t index) {
        return index < tasks.size() && tasks[index]->achieved() > tasks[index]->amount();
    });
}

void TasksBar::showCount(std::size_t entry, const Count& count) {
    _tasksTexts[entry]->setText(std::to_string(count.done) + "/" + std::to_string(count.total));
    _tasksTexts[entry]->setVisible(true);
    platform::Image* tick = check(entry);
    if (!tick)
        return;
    // An entry that is no longer complete loses its tick, and the pop and sound can then come
    // again.
    if (!count.complete) {
        tick->setVisible(false);
        return;
    }
    // The tick's visibility records that the completion was already shown. Without this return
    // each refresh would restart the pop and the sound.
    if (tick->visible())
        return;
    // The layout's own scale, stored when the entry was built, is where the pop has to end.
    const float scale = _checkScales[entry];
    tick->setVisible(true);
    // A bar built again for a turned screen shows what was ticked as it was.
    if (_rebuilding) {
        tick->setScale(scale);
        return;
    }
    // Pops in once, the first time the entry is complete.
    tick->setScale(0);
    platform::TweenVars vars;
    vars.ease = platform::Easing::backOut;
    vars.owner = lifetime();
    Context::tweener().to(
        *tick, TICK_POP_SECONDS,
        {platform::DisplayProperty::scaleX(*tick, scale), platform::DisplayProperty::scaleY(*tick, scale)},
        vars);
    Context::soundsManager().playSound(TASK_COMPLETE_SOUND);
}

// The layout is rebuilt from nothing, because keys, stacking direction and support all depend on
// the orientation. The flag is up only during the refresh, so later completions are animated
// again.
void TasksBar::onResize(platform::Event&) {
    if (!_support || !Context::isMobile())
        return;
    listen(false);
    clear();
    build();
    listen(true);
    _rebuilding = true;
    refresh();
    _rebuilding = false;
}

void TasksBar::dispose() {
    if (disposed())
        return;
    // Listeners go first, then clear drops the support, so a flight or a delayed check that ends
    // later finds it null and stops.
    listen(false);
    clear();
    platform::Sprite::dispose();
}

}  // namespace dromly
