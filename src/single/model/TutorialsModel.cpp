/*
 * Runs the tutorial steps, with at most one open at a time. A trigger event opens the first
 * unviewed step that answers it, a close request records and closes it, and the closing sends a
 * trigger of its own that may open the next step. `_current` is the index of the open step and
 * `_panel` its overlay; two delayed calls rebuild the overlay after a resize or when the object it
 * is measured from moves. `_completed` holds the finished ids and is mirrored to the device on
 * mobile. loadTutorials has to run before loadCompletedTutorials, which marks steps already in the
 * list.
 */
#include "single/model/TutorialsModel.h"

#include <algorithm>
#include <set>

#include "core/events/ScreenEvent.h"
#include "core/managers/LayoutManager.h"
#include "core/managers/PopUpManager.h"
#include "core/managers/ScreensManager.h"
#include "core/managers/StorageManager.h"
#include "core/utils/AlignUtil.h"
#include "core/utils/LogUtil.h"
#include "core/utils/ObjectUtil.h"
#include "platform/clock/Clock.h"
#include "platform/display/DisplayObject.h"
#include "single/Context.h"
#include "single/board/controllers/GameController.h"
#include "single/board/registry/GameFieldView.h"
#include "single/controller/CallsMap.h"
#include "single/controller/FunnelController.h"
#include "single/events/GameEvent.h"
#include "single/events/TutorialEvent.h"
#include "single/model/AdsModel.h"
#include "single/model/GameModel.h"
#include "single/model/HelpersModel.h"
#include "single/view/GameApp.h"
#include "single/view/panels/TutorialPanel.h"
#include "single/view/screens/GameScreen.h"
#include "single/view/screens/MapScreen.h"

namespace dromly {

namespace {

using platform::Value;

const std::string MAP_ADVANCE_STEP = "level2_1_advance";
const std::string STICKY_PANEL_STEP = "level46_2_bombclick";
// The map of the design layout is this tall; the advance step's bubbles
// follow a taller stage down by the difference.
constexpr double ADVANCE_DESIGN_HEIGHT = 1365;

// A step in this set gets a one-cell bubble for each entry of the board's bomb list as it opens.
const std::set<std::string>& bombSteps() {
    static const std::set<std::string> steps = {
        "level3_2_bombclick",  "level7_2_bombclick",  "level9_2_bombclick",
        "level13_2_bombclick", "level22_2_bombclick", "level24_2_bombclick",
        "level29_2_bombclick", "level46_2_bombclick", "level501_3_ships"};
    return steps;
}

// A booster taught by a chain of steps: free while its step shows; closing
// that step records the whole chain.
struct BoosterChain {
    // `step` is the id that switches the booster's price and `chain` lists every id recorded when
    // that step closes, later ones included: closing level17_1_booster1 also records
    // level17_2_usebooster1 and level17_3_booster1. Recording does not mark those as viewed, so
    // they can still open in the same session.
    std::string step;
    std::string booster;
    std::vector<std::string> chain;
};

const std::vector<BoosterChain>& boosterChains() {
    static const std::vector<BoosterChain> chains = {
        {"level9_0_extraMovesPrelevel",
         "movesBonus",
         {"level9_0_extraMovesPrelevel", "level9_1_play", "level9_2_movesbar"}},
        {"level17_1_booster1",
         "booster1",
         {"level17_0_booster1", "level17_1_booster1", "level17_2_usebooster1", "level17_3_booster1"}},
        {"level24_0_rcBombsPrelevel",
         "stripes",
         {"level24_0_rcBombsPrelevel", "level24_1_play", "level24_2_bombclick"}},
        {"level27_1_booster3",
         "booster3",
         {"level27_0_booster3", "level27_1_booster3", "level27_2_usebooster3", "level27_3_booster3"}},
        {"level38_1_booster2",
         "booster2",
         {"level38_0_booster2", "level38_1_booster2", "level38_2_usebooster2", "level38_3_booster2"}},
        {"level46_0_colorBombPrelevel",
         "colorBomb",
         {"level46_0_colorBombPrelevel", "level46_1_play", "level46_2_bombclick"}},
        {"level54_1_booster4",
         "booster4",
         {"level54_0_booster4", "level54_1_booster4", "level54_2_usebooster4", "level54_3_booster4"}},
        // Level 85's rig yields only to the hammer: its step hands one out.
        {"level85_2_booster1",
         "booster1",
         {"level85_1_oilrig", "level85_2_booster1", "level85_3_usebooster1"}},
    };
    return chains;
}

// Finds a chain by its key step only; level17_0_booster1 belongs to a chain but gives null here.
const BoosterChain* chainOf(const std::string& step) {
    for (const BoosterChain& chain : boosterChains())
        if (chain.step == step)
            return &chain;
    return nullptr;
}

// The funnel milestone and the advert event a step reports as it opens.
struct Milestone {
    std::string step;
    std::string funnel;
    std::string advert;
};

// An empty name means no report on that channel. The two channels are numbered apart: "tutorial21"
// is the advert event of level2_1_advance but the funnel milestone of level2_3_movesbar.
const std::vector<Milestone>& milestones() {
    static const std::vector<Milestone> table = {
        {"level1_1_match4", "tutorial11", "tutorial11"},
        {"level1_2_match2", "tutorial12", "tutorial12"},
        {"level1_3_task", "tutorial13", "tutorial13"},
        {"level2_1_advance", "", "tutorial21"},
        {"level2_2_play", "", "tutorial22"},
        {"level2_3_movesbar", "tutorial21", ""},
        {"level2_4_scorebar", "tutorial22", ""},
        {"level3_1_bomb", "tutorial31", ""},
        {"level3_2_bombclick", "tutorial32", ""},
        {"level5_1_barrels", "tutorial51", ""},
        {"level5_2_matchbarrel", "tutorial52", ""},
    };
    return table;
}

// Where an origin stands on the stage and how large it is drawn there,
// whatever holds it (the map lies in the sheet that scrolls it).
TutorialGeometry::Origin onStage(const platform::DisplayObject& object) {
    // The scale comes from mapping two local points and taking the difference: if (0, 0) lands on
    // (100, 50) and (1, 1) on (102, 52), the object is drawn at scale 2. This counts every
    // parent's scale, which the object's own would not.
    const platform::Point at = object.localToGlobal({0, 0});
    const platform::Point unit = object.localToGlobal({1, 1});
    return {at.x, at.y, unit.x - at.x, unit.y - at.y};
}

void appendAll(Value& list, const Value& more) {
    if (!list.is_array())
        list = Value::array();
    for (const Value& entry : more)
        list.push_back(entry);
}

}  // namespace

TutorialsModel::~TutorialsModel() {
    // Both delayed calls capture `this` and must not fire once the model is gone.
    _reshow.cancel();
    _originWatch.cancel();
}

void TutorialsModel::loadTutorials(const Value& entries) {
    if (!TUTORIALS_ENABLED)
        return;
    // The table can be loaded again; the flag keeps the listeners from being added a second time,
    // which could handle each event twice.
    if (!_listening) {
        platform::EventDispatcher* bus = Context::dispatcher();
        bus->addEventListener(TutorialEvent::TRIGGER_TUTORIAL, this, &TutorialsModel::onTrigger);
        bus->addEventListener(TutorialEvent::CLOSE_TUTORIAL, this, &TutorialsModel::hideTutorial);
        bus->addEventListener(ScreenEvent::RESIZE, this, &TutorialsModel::onResize);
        bus->addEventListener(GameEvent::END_GAME, this, &TutorialsModel::onLevelEnd);
        _listening = true;
    }
    // `_current` is an index into this list, so it cannot outlive the entries being cleared.
    _tutorials.clear();
    _current.reset();
    if (!entries.is_array()) {
        // A null table counts as having no tutorials and is not logged; any other non-list is.
        if (!entries.is_null())
            LogUtil::log("TutorialsModel", "the tutorials table is not a list; no tutorial shows");
        return;
    }
    for (const Value& entry : entries) {
        if (!entry.is_object() || !ObjectUtil::member(entry, "id").is_string()) {
            LogUtil::log("TutorialsModel", "a tutorial entry without an id is left out:", entry.dump());
            continue;
        }
        _tutorials.emplace_back(entry);
    }
}

void TutorialsModel::loadCompletedTutorials(const Value& completed) {
    if (!TUTORIALS_ENABLED)
        return;
    _completed = completed.is_object() ? completed : Value::object();
    // Only the key matters, not its value, and steps are only ever switched to viewed here, never
    // back.
    for (TutorialVO& tutorial : _tutorials)
        if (_completed.contains(tutorial.id))
            tutorial.viewed = true;
    writeDeviceCopy();
}

std::optional<size_t> TutorialsModel::indexOf(const std::string& id) const {
    for (size_t i = 0; i < _tutorials.size(); ++i)
        if (_tutorials[i].id == id)
            return i;
    return std::nullopt;
}

// The pointer goes into `_tutorials` and is invalid once loadTutorials runs again.
const TutorialVO* TutorialsModel::getTutorial(const std::string& id) const {
    const std::optional<size_t> index = indexOf(id);
    return index ? &_tutorials[*index] : nullptr;
}

std::vector<Value> TutorialsModel::getTutorialsByLevel(int32_t levelNo) const {
    std::vector<Value> found;
    // Level 0 marks a step tied to no level, so asking for level 0 finds nothing.
    for (const TutorialVO& tutorial : _tutorials)
        if (tutorial.level == levelNo && tutorial.level != 0)
            found.push_back(tutorial.toObject());
    return found;
}

bool TutorialsModel::hasStepToShow(int32_t levelNo) const {
    return std::ranges::any_of(_tutorials, [levelNo](const TutorialVO& tutorial) {
        return tutorial.level == levelNo && levelNo != 0 && !tutorial.viewed;
    });
}

bool TutorialsModel::isPrelevelBoosterTutorial(int32_t levelNo) {
    // The table's zeros stand for no level.
    return levelNo != 0 &&
           std::ranges::find(PRELEVEL_BOOSTER_TUTORIALS, levelNo) != PRELEVEL_BOOSTER_TUTORIALS.end();
}

bool TutorialsModel::isInLevelBoosterTutorial(int32_t levelNo) {
    return std::ranges::find(IN_LEVEL_BOOSTER_TUTORIALS, levelNo) != IN_LEVEL_BOOSTER_TUTORIALS.end();
}

// --- Triggers, showing and closing ---------------------------------------------------------------

void TutorialsModel::onTrigger(platform::Event& event) {
    auto* trigger = dynamic_cast<TutorialEvent*>(&event);
    if (!trigger || !trigger->trigger())
        return;
    // Table order is the priority: only the first match is tried. If a step is already open,
    // showTutorial ignores the request and the match stays unviewed, so a later trigger can still
    // open it.
    for (size_t i = 0; i < _tutorials.size(); ++i) {
        const TutorialVO& tutorial = _tutorials[i];
        if (!tutorial.viewed && tutorial.answers(*trigger->trigger(), trigger->triggerValue())) {
            showTutorial(i, true);
            return;
        }
    }
}

void TutorialsModel::showTutorial(size_t index, bool withSound) {
    if (_current)
        return;
    // Set before the hooks run, so that a trigger raised by one of them cannot open a second step.
    _current = index;
    TutorialVO& tutorial = _tutorials[index];
    // The hooks may change the step's bubbles, offset and panel, so they have to run before
    // toObject takes the data for the overlay.
    runStartHooks(tutorial);
    PanelOptions options;
    options.transition = PopUpManager::PANEL_FADE;
    options.initObj = tutorial.toObject();
    options.offsets = std::nullopt;
    options.centerOnScreen = false;
    options.fitToScreen = false;
    options.lockBackground = false;
    options.sounds =
        std::vector<std::string>{withSound ? TutorialPanel::OPEN_SOUND : std::string(), std::string()};
    _panel = Context::popUpManager().createPanel<TutorialPanel>(std::move(options));
    // Marked on opening rather than on closing, so the same trigger does not open it again.
    // reshowCurrent brings the step back by index and so is not stopped by this mark.
    tutorial.viewed = true;
    Context::gameModel().pauseGame(false);
    GameController::resetLockBoard();
    watchOrigin();
}

// Bubbles measured from a screen object are placed where it stands as the
// overlay is built; when it moves on (the map still gliding to the house a
// step points at), the overlay is rebuilt where it came to rest.
void TutorialsModel::watchOrigin() {
    // Only one watch runs at a time. A step without an origin, or whose origin is not on the
    // screen now, is not watched.
    _originWatch.cancel();
    _laidOutFrom.reset();
    if (!_current || !_tutorials[*_current].bubbleOrigin)
        return;
    const std::string name = *_tutorials[*_current].bubbleOrigin;
    // The name is captured by value because this lambda is also called later from the clock.
    const auto standing = [this, name]() -> std::optional<TutorialGeometry::Origin> {
        std::shared_ptr<platform::DisplayObject> object = origin(name);
        if (!object)
            return std::nullopt;
        return onStage(*object);
    };
    _laidOutFrom = standing();
    if (!_laidOutFrom)
        return;
    _originWatch = Context::clock().callLater(ORIGIN_WATCH_MS, [this, standing] {
        const std::optional<TutorialGeometry::Origin> now = standing();
        const TutorialGeometry::Origin& then = *_laidOutFrom;
        // The comparison is exact, so a move of half a unit is enough. An unchanged origin starts
        // the next watch; one that moved or disappeared has the overlay rebuilt, and showTutorial
        // then starts watching afresh.
        if (now && now->x == then.x && now->y == then.y && now->scaleX == then.scaleX &&
            now->scaleY == then.scaleY)
            watchOrigin();
        else
            reshowCurrent();
    });
}

void TutorialsModel::hideTutorial(platform::Event& event) {
    if (!_current)
        return;
    auto* request = dynamic_cast<TutorialEvent*>(&event);
    const std::optional<std::string> named = request ? request->tutorialId() : std::nullopt;
    const TutorialVO& tutorial = _tutorials[*_current];
    // Every close request counts the step done, but the server hears of it once.
    if (tutorial.persistency && !_completed.contains(tutorial.id)) {
        recordCompleted(tutorial.id, false);
        writeDeviceCopy();
    }
    // A request without an id closes whatever step is open. One that names another step leaves
    // this one open, although it has been recorded above.
    if (named && !named->empty() && *named != tutorial.id)
        return;
    closeCurrent();
}

void TutorialsModel::closeCurrent() {
    // The caller must have checked that a step is open. The index is saved because `_current` is
    // cleared before the last uses of the step.
    const size_t index = *_current;
    _originWatch.cancel();
    if (_panel) {
        _panel->close();
        _panel.reset();
    }
    Context::gameModel().resumeGame();
    if (_tutorials[index].lockBoard)
        GameController::setLockBoard(true);
    runEndHooks(_tutorials[index]);
    // Cleared before the event goes out, since showTutorial refuses to open anything while a step
    // is current.
    _current.reset();
    const std::string closedId = _tutorials[index].id;
    // onTrigger listens for this same event type, so the next step may open inside the dispatch.
    // It therefore comes last, when the old step's panel, hooks and index are finished with.
    TutorialEvent closed(TutorialEvent::TRIGGER_TUTORIAL,
                         {{"trigger", TUTORIAL_TRIGGER_TUTORIAL_CLOSED}, {"triggerValue", closedId}});
    Context::dispatcher()->dispatchEvent(closed);
}

// The overlay is rebuilt for the new stage once it has settled.
void TutorialsModel::onResize(platform::Event&) {
    reshowCurrent();
}

void TutorialsModel::reshowCurrent() {
    if (!_current)
        return;
    // The step is only suspended: the game is not resumed and no end hook runs, because the same
    // step is due back after the delay.
    _originWatch.cancel();
    const size_t index = *_current;
    if (_panel) {
        Context::popUpManager().removePanel(_panel);
        _panel.reset();
    }
    // With no current step during the delay, another resize returns early and leaves the pending
    // call as it is. Should a different step open meanwhile, showTutorial does nothing when the
    // call fires.
    _current.reset();
    _reshow.cancel();
    _reshow = Context::clock().callLater(RESHOW_DELAY_MS, [this, index] {
        // The table may have been reloaded with fewer entries during the delay.
        if (index < _tutorials.size())
            showTutorial(index, false);
    });
}

// A level that ends, however it ends, takes a step still open over it
// along: left on the map, a forced step would hold every touch for good. The
// step is not done, so its chain goes no further and records nothing.
void TutorialsModel::onLevelEnd(platform::Event&) {
    // Cancelled before the check below, because a step waiting to be shown again is not current
    // and would otherwise appear after the level has ended.
    _reshow.cancel();
    if (!_current)
        return;
    const TutorialVO& tutorial = _tutorials[*_current];
    LogUtil::log("TutorialsModel", "the level ended under the step", tutorial.id);
    _originWatch.cancel();
    if (_panel) {
        _panel->close();
        _panel.reset();
    }
    // runEndHooks is not called here, so the price that runStartHooks set to zero has to be
    // restored separately.
    if (const BoosterChain* chain = chainOf(tutorial.id))
        Context::helpersModel().restoreNormalCost(chain->booster);
    _current.reset();
}

// Does not check for repeats; callers test `_completed` first. It changes only the copy in memory,
// so callers follow up with writeDeviceCopy, which lets a whole chain share one flush.
void TutorialsModel::recordCompleted(const std::string& id, bool postpone) {
    Context::callsMap().setTutorialStep(id, postpone);
    _completed[id] = true;
}

void TutorialsModel::writeDeviceCopy() {
    if (!Context::isMobile())
        return;
    StorageManager& storage = Context::storageManager();
    // The whole set replaces the stored one, so `_completed` must already hold earlier progress
    // when this runs.
    storage.getUserData()[DEVICE_KEY] = _completed;
    storage.flushData();
}

// --- Hooks ---------------------------------------------------------------------------------------

void TutorialsModel::runStartHooks(TutorialVO& tutorial) {
    // Dragging stays off until runEndHooks turns it on again. Without a usable origin the bubbles
    // move by the height difference: on a stage 1500 high by 1500 - 1365 = 135 down, on a shorter
    // stage than the design up.
    if (tutorial.id == MAP_ADVANCE_STEP) {
        setMapDragging(false);
        // Measured from the map, the bubbles move with it already.
        if (!tutorial.bubbleOrigin || !origin(*tutorial.bubbleOrigin))
            tutorial.bubblesOffset =
                platform::Point{0, static_cast<float>(AlignUtil::STAGE_HEIGHT - ADVANCE_DESIGN_HEIGHT)};
    }
    if (bombSteps().contains(tutorial.id))
        addBombBubbles(tutorial);
    // The zero price is undone by runEndHooks when the step closes, or by onLevelEnd when the
    // level ends first.
    if (const BoosterChain* chain = chainOf(tutorial.id))
        Context::helpersModel().makeZeroCost(chain->booster);
    // A step measured from a booster's button finds it on the strip's
    // boosters page, whichever page the player left showing.
    if (GameScreen* game = Context::root().gameScreen(); game && tutorial.bubbleOrigin)
        game->showHelperButton(*tutorial.bubbleOrigin);
    for (const Milestone& milestone : milestones()) {
        if (milestone.step != tutorial.id)
            continue;
        if (!milestone.funnel.empty())
            FunnelController::funnel(milestone.funnel);
        if (!milestone.advert.empty())
            Context::adsModel().trackEvent(milestone.advert);
    }
}

void TutorialsModel::addBombBubbles(TutorialVO& tutorial) {
    // Without a field view the step opens with just the bubbles from its own entry.
    GameFieldView* board = GameController::getGameFieldView();
    if (!board)
        return;
    Value cells = Value::array();
    // Each bomb becomes a list [column, row, 1, 1], the four-number form that processBubble
    // accepts.
    for (const GameObjectPtr& bomb : board->getAllBombs(false))
        cells.push_back(Value::array({bomb->getCellX(), bomb->getCellY(), 1, 1}));
    // The same cells go into both lists, so each added bubble also has a touch area.
    appendAll(tutorial.bubbles, cells);
    appendAll(tutorial.touchBubbles, cells);
    tutorial.boardBubble = true;
    // The panel is placed by the first bomb alone; the empty test protects the cells[0] reads
    // below.
    if (tutorial.id == STICKY_PANEL_STEP && !cells.empty()) {
        Value panel = TutorialGeometry::processPanel(tutorial.panel);
        // This comes before the placement because stickPanelToCell reads the panel's width and
        // height, and a missing size would count as 0 and put the panel off centre.
        TutorialPanel::fillSupportSize(panel);
        TutorialGeometry::stickPanelToCell(panel, cells[0][0].get<int>(), cells[0][1].get<int>(),
                                           TutorialsModel::board(), stage());
        tutorial.panel = panel;
    }
}

void TutorialsModel::runEndHooks(const TutorialVO& tutorial) {
    if (tutorial.id == MAP_ADVANCE_STEP)
        setMapDragging(true);
    const BoosterChain* chain = chainOf(tutorial.id);
    if (!chain)
        return;
    Context::helpersModel().restoreNormalCost(chain->booster);
    // The server hears of each step once; all but the last call wait, so the
    // chain travels in one batch.
    std::vector<std::string> fresh;
    // Steps already recorded are skipped, among them the closing step itself when hideTutorial has
    // just recorded it.
    for (const std::string& step : chain->chain)
        if (!_completed.contains(step))
            fresh.push_back(step);
    // With three fresh steps the postpone flags are true, true, false; a single one is sent with
    // false. The last call must not be postponed, as it is the one that releases the batch.
    for (size_t i = 0; i < fresh.size(); ++i)
        recordCompleted(fresh[i], i + 1 < fresh.size());
    writeDeviceCopy();
}

void TutorialsModel::setMapDragging(bool enabled) {
    // Does nothing when the current screen is not the map or the map has no touch sheet.
    auto map = std::dynamic_pointer_cast<MapScreen>(Context::screensManager().currentScreen());
    if (map && map->mapTouchSheet())
        map->mapTouchSheet()->setEnabled(enabled);
}

// --- Geometry against the live stage -------------------------------------------------------------

TutorialGeometry::Board TutorialsModel::board() const {
    const GameModel& game = Context::gameModel();
    return {game.boardPos(), game.boardScale()};
}

TutorialGeometry::Stage TutorialsModel::stage() const {
    const bool landscape = Context::isLandscape();
    const platform::Point design = LayoutManager::getDefaultLayoutSize(landscape);
    // The actual stage size and the design size are both needed: placeBubble uses their difference
    // to keep bubbles at the far edges.
    return {static_cast<double>(AlignUtil::STAGE_WIDTH), static_cast<double>(AlignUtil::STAGE_HEIGHT),
            design.x, design.y, landscape};
}

TutorialGeometry::Origin TutorialsModel::originOf(const Value& record) const {
    const Value& name = ObjectUtil::member(record, "bubbleOrigin");
    // Without a name the default origin applies, (0, 0) at scale 1, so bubbles are measured from
    // the stage corner. A name that finds no object ends the same way but is logged.
    if (!name.is_string())
        return {};
    std::shared_ptr<platform::DisplayObject> object = origin(name.get<std::string>());
    if (!object) {
        LogUtil::log("TutorialsModel", "bubbles measured from the stage: no origin", name.get<std::string>());
        return {};
    }
    return onStage(*object);
}

Value TutorialsModel::transformBoardBubble(const Value& bubble) const {
    return TutorialGeometry::transformBoardBubble(bubble, board());
}

void TutorialsModel::offsetBubble(Value& record) const {
    // The origin and stage are read at the moment of the call, so the result fits only the present
    // layout; that is why a resize or a moved origin rebuilds the overlay.
    TutorialGeometry::offsetBubble(record, originOf(record), stage());
}

bool TutorialsModel::isLocationPermitted(double x, double y) const {
    // Also false while no overlay exists, including the delay before a rebuilt one appears, so
    // false alone does not prove that a step is open.
    return _panel && _panel->isInBubble({static_cast<float>(x), static_cast<float>(y)});
}

}  // namespace dromly
