/*
 * Takes objects off the board. Requests gather in a pending list; a run charges the characters
 * with the matched ones, pulls the sucked-in ones to their point and lets the rest depart at once.
 * The sucked-in ones then rejoin the list and depart in a second pass. Each departure raises a
 * static counter that its disposal lowers, so the two must stay paired. Later steps arrive through
 * timers and tweens, hence the checks of the disposed flag and of the borrowed managers, which
 * dispose() sets to null.
 */
#include "single/board/managers/DirtyManager.h"

#include <algorithm>

#include "core/managers/SoundsManager.h"
#include "core/utils/LogUtil.h"
#include "platform/display/Sprite.h"
#include "single/Context.h"
#include "single/board/controllers/GameController.h"
#include "single/board/managers/BoardCounts.h"
#include "single/board/managers/BombManager.h"
#include "single/board/managers/CharacterManager.h"
#include "single/board/managers/FinalManager.h"
#include "single/board/managers/GameBoardManager.h"
#include "single/board/managers/GoalManager.h"
#include "single/board/objects/AbstractBlock.h"
#include "single/board/objects/AbstractBomb.h"
#include "single/board/registry/GameFieldView.h"
#include "single/board/runtime/BoardRuntime.h"
#include "single/board/runtime/EffectLayers.h"
#include "single/board/types/GameConsts.h"
#include "single/board/types/GameObjectId.h"
#include "single/events/ScoreEvent.h"
#include "single/model/RigSystemManager.h"

namespace dromly {

namespace {

using Id = GameObjectId;
constexpr double HALF_CELL = GameConsts::BLOCK_SIZE_2;

// These styles go through the suck-in phase first; depart() asks again to recognise an object that
// has come back from it.
bool isSuckIn(int32_t style) {
    return style == DirtyManager::DIRTY_TWEEN_SUCK_IN || style == DirtyManager::DIRTY_TWEEN_SUCK_IN_BOUNCE ||
           style == DirtyManager::DIRTY_TWEEN_SUCK_IN_OUT;
}

// The jewel is a mark on the object, not its type, so objects of other types can carry one.
bool hasJewel(const AbstractGameObject& object) {
    return object.markObjectType() == Id::OBJECT_MARK_CRAB;
}

void playSound(const std::string& id) {
    // Without a context there is no sound manager to ask, so the sound is dropped.
    if (Context::hasInstance())
        Context::soundsManager().playSound(id);
}

void send(ScoreEvent& event) {
    if (auto* bus = Context::dispatcher())
        bus->dispatchEvent(event);
}

void setVisible(AbstractGameObject& object, bool visible) {
    if (platform::Sprite* node = object.displayObject())
        node->setVisible(visible);
}

// Where the picture stands: the record's position moved by its container.
platform::Point pictureOffset(const AbstractGameObject& object) {
    platform::Sprite* box = object.container();
    return box ? platform::Point(box->x(), box->y()) : platform::Point();
}

// The shift applies to both axes alike: half a cell forward gives the centre that debris starts
// from, half a cell back the point a soul leaves from.
platform::Point offsetPosition(const AbstractGameObject& object, double by) {
    const platform::Point offset = pictureOffset(object);
    return platform::Point(static_cast<float>(object.x() + offset.x + by),
                           static_cast<float>(object.y() + offset.y + by));
}

double suckInTime(int32_t style) {
    switch (style) {
        case DirtyManager::DIRTY_TWEEN_SUCK_IN_BOUNCE:
            return DirtyManager::SUCK_IN_BOUNCE_TWEEN_TIME;
        case DirtyManager::DIRTY_TWEEN_SUCK_IN_OUT:
            return DirtyManager::SUCK_IN_OUT_TWEEN_TIME;
        // Any style other than the bounce and the in-out takes the plain time, matching the
        // default branch in startSuckIns().
        default:
            return DirtyManager::SUCK_IN_TWEEN_TIME;
    }
}

}  // namespace

DirtyManager::DirtyManager(GameFieldView* gameFieldView, GoalManager* goalManager,
                           CharacterManager* characterManager)
    : _gameFieldView(gameFieldView), _goalManager(goalManager), _characterManager(characterManager) {
    // The counters are static and outlive a manager, so removals cut off by the end of the
    // previous level would keep the new board busy without this reset.
    setCounter(0);
    _counterPhase1 = 0;
    _counterPhase2 = 0;
}

void DirtyManager::setCounter(int counter) {
    _counter = counter;
    LogUtil::log("DirtyManager", "counter", counter);
}

// The phase counter comes by reference, so a step raises the shared total and its own phase
// together. Others may hold the total through setCounter(), so it can exceed the sum of the two
// phases.
void DirtyManager::raiseCounters(int& phase) {
    setCounter(_counter + 1);
    ++phase;
}

void DirtyManager::lowerCounters(int& phase) {
    setCounter(_counter - 1);
    --phase;
}

void DirtyManager::addDirtyObjects(const std::vector<GameObjectPtr>& objects) {
    _pending.insert(_pending.end(), objects.begin(), objects.end());
}

double DirtyManager::calcTimeForDirtyCollectTween(const AbstractGameObject& object) {
    // Row 0 gives 0.3 + 0.4 = 0.7 s and row 5 gives 0.7 + 5 * 0.07 = 1.05 s.
    return COLLECT_TWEEN_TIME_GROW + COLLECT_TWEEN_TIME_COLLECT_FLY_MINIMUM +
           COLLECT_TWEEN_TIME_COLLECT_WAIT_DELAY * object.getCellY();
}

// --- Single removals ---------------------------------------------------------------------

void DirtyManager::moveToOverlay(AbstractGameObject& object) {
    platform::Sprite* node = object.displayObject();
    if (node && EffectLayers::gameOverlayLayer)
        EffectLayers::gameOverlayLayer->addChild(node->sharedFromThis());
}

void DirtyManager::utilizeObject(const GameObjectPtr& object, double seconds) {
    if (!object)
        return;
    object->setIsChecked(true);
    DirtyManager* manager = GameController::getDirtyManager();
    // A disposed manager counts as none: its run would return at once and leave the object behind,
    // so the object is disposed directly, with no counter, goal or score involved.
    if (!manager || manager->_disposed) {
        object->dispose();
        return;
    }
    // The run takes everything pending, so objects queued earlier leave along with this one. With
    // the default time of 0, an object that asks for the run's time does not fly, because depart()
    // wants a time above 0.
    manager->addDirtyObjects({object});
    manager->processDirtyObjects(seconds, object->cellPosition());
}

void DirtyManager::utilizeJelly(int32_t column, int32_t row) {
    if (GameObjectPtr jelly = GameFieldView::getJellyFromCell(column, row))
        utilizeObject(jelly);
}

void DirtyManager::utilizeJellyOfObject(const AbstractGameObject& object) {
    utilizeJelly(object.getCellX(), object.getCellY());
    playSound(SOUND_JELLY);
}

// --- A run ---------------------------------------------------------------------------------

void DirtyManager::processDirtyObjects(double seconds, std::optional<platform::Point> targetCell) {
    if (_disposed)
        return;
    processDirtyObjectsPhase1({seconds, targetCell});
}

void DirtyManager::processDirtyObjectsPhase1(const Run& run) {
    // Charging needs the full list: the suck-ins are taken out of it next, and the departures
    // empty it.
    chargeCharacters(run);
    Objects suckIns = takeSuckIns();
    if (!suckIns.empty())
        startSuckIns(suckIns, run);
    // The other objects depart now, without waiting for the suck-ins. When there are any,
    // onSuckInTweenComplete() starts this pass a second time with the same run, and the complete
    // signal goes out once per pass.
    processDirtyObjectsPhase2(run);
}

// The tapped cube is the first of its group and so charged last: the bomb
// of a full counter can appear only once its cell is free.
void DirtyManager::chargeCharacters(const Run& run) {
    if (!_characterManager)
        return;
    // The size covers the whole list, including entries the loop below skips.
    _characterManager->setCheckObjectColorCounter(static_cast<int32_t>(_pending.size()));
    // Remembered before the loop changes them, so the kept values are those from before this run's
    // charge.
    if (RigSystemManager::isRigAnimalChargesActive())
        _characterManager->rememberCounters();
    // Walking a copy keeps the iterators valid even if a call made from the loop changes the
    // pending list.
    const Objects pending = _pending;
    for (auto entry = pending.rbegin(); entry != pending.rend(); ++entry) {
        AbstractGameObject* object = entry->get();
        if (!object || object->isExploded() || !object->isMatched() ||
            !_characterManager->isCharacterByColorVisible(object->objectColor()))
            continue;
        _characterManager->updateObjectColorCounter(*object);
        // The order matters: the cube is counted, its cell is freed, and only then are the
        // counters checked, since that check may fill the cell.
        if (run.targetCell && object->cellPosition() == *run.targetCell)
            object->setIsOnBoard(false);
        _characterManager->checkObjectColorCounters(run.targetCell, object->objectColor());
    }
}

// Every pending object is blocked and told it is leaving; the ones that are
// sucked in first move to their own list, last pending first.
DirtyManager::Objects DirtyManager::takeSuckIns() {
    Objects suckIns;
    // The loop erases from the pending list, so it walks a copy.
    const Objects pending = _pending;
    for (auto entry = pending.rbegin(); entry != pending.rend(); ++entry) {
        const GameObjectPtr& object = *entry;
        if (!object || object->isDisposed())
            continue;
        // Called before the style is read, so a style set during this call is the one that decides
        // below.
        object->prepareForDirty();
        object->setIsBlockedForInteraction(true);
        if (object->isDirty() || !isSuckIn(object->dirtyTween()))
            continue;
        suckIns.push_back(object);
        // A reverse iterator's base() lies one place past its element. With three entries and a
        // hit on the last, base() is the end, and the base() of the next reverse step is the third
        // entry, the one to erase.
        auto listed = std::find(_pending.rbegin(), _pending.rend(), object);
        if (listed != _pending.rend())
            _pending.erase(std::next(listed).base());
    }
    return suckIns;
}

// The last suck-in's timer carries the whole list into the departures.
void DirtyManager::startSuckIns(const Objects& suckIns, const Run& run) {
    for (std::size_t i = 0; i < suckIns.size(); ++i) {
        AbstractGameObject& object = *suckIns[i];
        object.setIsBlockedForInteraction(true);
        object.setIsFixed(true);
        // Being positive, this time wins over the run's in the second pass. fly() finds 0.1 under
        // its 0.3 limit and flies for 0.4 s; without a goal the shrink takes 0.1 / 4 = 0.025 s. A
        // blasted object gets the time of its row instead.
        object.setTimeForDirty(SUCKED_IN_TIME_FOR_DIRTY);
        object.setInAction(true);
        raiseCounters(_counterPhase1);
        moveToOverlay(object);
        const bool last = i + 1 == suckIns.size();
        // The callback keeps its own copies of the list and the run, because it comes after the
        // callers holding them have returned. Each object lowers the counter it raised, and the
        // last in the list hands over.
        std::function<void()> done = [this, last, suckIns, run] {
            lowerCounters(_counterPhase1);
            if (last)
                onSuckInTweenComplete(suckIns, run);
        };
        const int32_t x = object.dirtyPointX();
        const int32_t y = object.dirtyPointY();
        const double time = suckInTime(object.dirtyTween());
        const double endDelay = object.dirtyTweenEndDelay();
        switch (object.dirtyTween()) {
            case DIRTY_TWEEN_SUCK_IN_BOUNCE:
                object.suckInTweenBounce(x, y, std::move(done), {}, time, endDelay);
                break;
            case DIRTY_TWEEN_SUCK_IN_OUT:
                object.suckInOutTween(x, y, std::move(done), {}, time, endDelay);
                break;
            default:
                object.suckInTween(x, y, std::move(done), {}, time, endDelay);
                break;
        }
    }
}

void DirtyManager::onSuckInTweenComplete(const Objects& suckIns, const Run& run) {
    if (_disposed)
        return;
    // The caller has already lowered its own count, so 0 is expected here. Another value means
    // that other suck-ins are under way; it is logged and the pass goes on.
    if (_counterPhase1 != 0)
        LogUtil::log("ERROR COUNTER PHASE1!", _counterPhase1);
    // takeSuckIns() removed them from the list, so they must be put back for the pass to find
    // them.
    addDirtyObjects(suckIns);
    processDirtyObjectsPhase2(run);
}

// Last pending first. The index counts every entry taken, skipped ones too:
// it staggers the disposals after the arrivals.
void DirtyManager::processDirtyObjectsPhase2(const Run& run) {
    int index = 0;
    // The list is read afresh at each step: entries added during a departure are taken in the same
    // pass, and a dispose() in the middle ends the loop.
    while (!_pending.empty() && !_disposed) {
        // Popped before it departs, so a run started from within the departure cannot take the
        // same entry again.
        GameObjectPtr object = std::move(_pending.back());
        _pending.pop_back();
        ++index;
        // A duplicate entry stops here, since its first departure has marked the object dirty;
        // otherwise the busy counter would be raised twice for it.
        if (!object || object->isDirty() || object->isDisposed())
            continue;
        depart(object, index, run);
    }
    if (_disposed)
        return;
    if (_goalManager)
        _goalManager->checkGoalsComplete();
    _signalComplete.dispatch();
}

void DirtyManager::depart(const GameObjectPtr& object, int index, const Run& run) {
    takeOutOfPlay(*object);
    createReplacement(*object);
    if (platform::Sprite* node = object->displayObject())
        node->setFilter(nullptr);
    sendSoul(*object);
    // Must run before the style and the delay are read below. It switches the style to the
    // obstacle one, so a jewel that was sucked in is not hidden by the suck-in check, and it adds
    // the breaking time to the delay.
    if (hasJewel(*object))
        breakJewel(object);
    const std::optional<platform::Point> goal =
        _goalManager ? _goalManager->getGoalPosition(*object) : std::nullopt;
    if (!object->finalAnimationName().empty())
        object->playFinalAnimation();
    // An unset time is -1, and a blasted object loses whatever time it had; at row 4 either gets
    // 0.7 + 0.28 = 0.98 s. Another negative value falls through to the run's time, and 0 stays 0,
    // which rules out a flight.
    if (object->isExploded() || object->timeForDirty() == -1)
        object->setTimeForDirty(calcTimeForDirtyCollectTween(*object));
    const double seconds = object->timeForDirty() >= 0 ? object->timeForDirty() : run.seconds;
    // The picture has already been drawn into its point, so it is hidden, and the new style sends
    // the object through the match tween in fly().
    if (isSuckIn(object->dirtyTween())) {
        setVisible(*object, false);
        object->setDirtyTween(DIRTY_TWEEN_COLLECT_MATCHES);
    }
    const bool flies = goal && seconds > 0;
    if (flies)
        fly(object, *goal, seconds, index);
    else
        finishWithoutFlight(object, seconds);
    // A blasted object is already disposed here; the pointer held by the pass keeps it alive for
    // the debris, the score and the count.
    if (!flies)
        throwDebris(*object, seconds);
    sendScore(*object);
    BoardCounts::objectLeft(*object);
}

// Its slot stays taken until it is disposed, but no query for objects on the
// board sees it from now on; a body leaves with all its cells.
void DirtyManager::takeOutOfPlay(AbstractGameObject& object) {
    object.setIsDirty(true);
    // disposeDirtyObject() lowers this again, where both the flights and the shrinks end.
    raiseCounters(_counterPhase2);
    object.setIsStable(false);
    object.setIsOnBoard(false);
    if (object.is(Capability::IComplexBodyObject)) {
        for (const GameObjectPtr& part : object.bodyParts()) {
            if (part)
                part->setIsOnBoard(false);
        }
    }
}

// A bomb made in the cell goes off by itself on the next board at rest.
void DirtyManager::createReplacement(const AbstractGameObject& object) {
    // A type of 0 means that nothing is left behind.
    const int32_t type = object.dirtyCreateObjectId();
    if (type == 0 || !_gameFieldView)
        return;
    // It takes the cell at once: the removed object has left it already.
    GameObjectPtr made = _gameFieldView->createObject(type, object.getCellX(), object.getCellY(), true);
    AbstractBomb* bomb = made ? made->asBomb() : nullptr;
    BombManager* bombs = GameController::getBombManager();
    if (!bomb || !bombs)
        return;
    bomb->setIsActivated(true);
    made->setIsBlockedForInteraction(true);
    const double delay = object.dirtyCreateObjectExplodeDelay();
    if (delay == 0) {
        bombs->explodeBombOnStableBoard(made);
        return;
    }
    // The bomb manager is asked for again when the delay ends, since it may be gone by then; the
    // callback keeps the bomb itself.
    BoardRuntime::delayedCall(delay, [made] {
        if (BombManager* later = GameController::getBombManager())
            later->explodeBombOnStableBoard(made);
    });
}

// A cube taken by its own group's colour charges its penguin visibly.
void DirtyManager::sendSoul(AbstractGameObject& object) {
    const int32_t color = object.objectColor();
    CharacterManager* characters = GameController::getCharacterManager();
    AbstractBlock* cube = object.asBlock();
    if (!characters || !characters->isCharacterByColorVisible(color) || object.isExploded() ||
        FinalManager::isFinalIteration() || !GameConsts::isRegularColor(color) || !cube || !cube->sendSoul())
        return;
    GameBoardManager::moveSoulAndDispose(color, offsetPosition(object, -HALF_CELL));
}

// The crate of a jewel cube breaks first: the cube stays in its cell,
// blocked, until the breaking is over, and then flies as an obstacle would.
void DirtyManager::breakJewel(const GameObjectPtr& object) {
    if (ClipPort* image = object->image())
        image->setVisible(false);
    if (platform::MovieClip* icon = object->imageIcon())
        icon->setVisible(false);
    if (ClipPort* mark = object->markAnimation()) {
        mark->setVisible(true);
        mark->setLoop(false);
        mark->gotoAndPlay(JEWEL_BREAKING_LABEL);
    }
    // The flight waits for this same delay: an object that had 0.2 s starts to fly after 0.65 s,
    // just when the callback below frees its cell.
    object->setDelayForDirty(object->delayForDirty() + CRAB_CRATE_BREAKING_DELAY);
    object->setDirtyTween(DIRTY_TWEEN_COLLECT_OBSTACLES);
    moveToOverlay(*object);
    playSound(SOUND_CRABS);
    // Reverses what takeOutOfPlay() has just set. The object stays dirty, so no other pass takes
    // it meanwhile.
    object->setIsOnBoard(true);
    object->setIsBlockedForInteraction(true);
    BoardRuntime::delayedCall(object->delayForDirty(), [object] {
        object->setIsOnBoard(false);
        object->setIsBlockedForInteraction(false);
    });
}

// The goal counts at once; the object is disposed a little after it arrives.
void DirtyManager::fly(const GameObjectPtr& object, const platform::Point& goal, double seconds, int index) {
    moveToOverlay(*object);
    // A time of exactly 0.3 s still counts as short and becomes 0.4 s, while 0.35 s is kept as it
    // is.
    const double flight = seconds > SHORT_FLIGHT_LIMIT ? seconds : SHORT_FLIGHT_TIME;
    auto arrived = [this, object, index] { onMoveDirtyObjectToPointComplete(object, true, index); };
    const auto x = static_cast<int32_t>(goal.x);
    const auto y = static_cast<int32_t>(goal.y);
    if (object->dirtyTween() == DIRTY_TWEEN_COLLECT_OBSTACLES)
        GameBoardManager::runCollectObstaclesTween(object, x, y, object->cellPosition(), std::move(arrived),
                                                   {}, flight, object->delayForDirty());
    else
        GameBoardManager::runCollectMatchTween(object, x, y, object->cellPosition(), std::move(arrived), {},
                                               flight, object->delayForDirty());
    // The false marks the departure; disposeDirtyObject() makes the same call with true on
    // arrival.
    GoalManager::processGameObject(*object, false);
    const int32_t type = hasJewel(*object) ? Id::OBJECT_MARK_CRAB : object->objectType();
    if (type == Id::OBJECT_MARK_CRAB)
        playSound(SOUND_COLLECT_CRAB);
    else if (type == Id::OBJECT_TOY_FISH)
        playSound(SOUND_COLLECT_FISH);
    else
        playSound(SOUND_COLLECT_ANY);
}

// A blasted object goes at once; any other shrinks into its cell's centre in
// a quarter of its time, then goes.
void DirtyManager::finishWithoutFlight(const GameObjectPtr& object, double seconds) {
    if (object->isExploded()) {
        // No tween is involved, so the busy counter is lowered before this call returns.
        disposeDirtyObject(object, false);
        return;
    }
    const double delay = object->forceZeroDelayForDirtyIfNoGoal() ? 0 : object->delayForDirty();
    const auto x = static_cast<int32_t>(object->x() + HALF_CELL);
    const auto y = static_cast<int32_t>(object->y() + HALF_CELL);
    // An object with the time of row 2, 0.84 s, shrinks for 0.21 s. The index is 0 because only
    // objects that flew are staggered.
    GameBoardManager::runShrinkTween(
        object, x, y, [this, object] { onMoveDirtyObjectToPointComplete(object, false, 0); }, {}, seconds / 4,
        delay);
}

// Every object of a cube colour that flies nowhere raises dust; a cube also
// breaks into its pieces.
void DirtyManager::throwDebris(AbstractGameObject& object, double seconds) {
    const int32_t color = object.objectColor();
    if (!GameConsts::isRegularColor(color))
        return;
    const platform::Point centre = offsetPosition(object, HALF_CELL);
    if (AbstractBlock* cube = object.asBlock()) {
        for (int32_t i = 0; i < cube->bigDebrisCount(); ++i)
            GameBoardManager::throwDebris(color, centre, true);
        for (int32_t i = 0; i < cube->smallDebrisCount(); ++i)
            GameBoardManager::throwDebris(color, centre, false);
    }
    GameBoardManager::dustParticles(color, centre, EffectLayers::gameDebrisLayer.get(), seconds);
}

void DirtyManager::sendScore(const AbstractGameObject& object) {
    // The record's own position goes out, without the container's shift that the debris adds.
    const platform::Value pos = {{"x", object.x()}, {"y", object.y()}};
    if (!object.scoreEventName().empty()) {
        ScoreEvent word(object.scoreEventName(),
                        {{"score", object.scoreCount()}, {"pos", pos}, {"color", object.objectColor()}});
        send(word);
    }
    // A jewel is reported by an event of its own, in addition to the object's score word.
    if (hasJewel(object)) {
        ScoreEvent fish(ScoreEvent::FISH, {{"pos", pos}, {"color", object.objectColor()}});
        send(fish);
    }
}

// --- Arrival and disposal ----------------------------------------------------------------

void DirtyManager::onMoveDirtyObjectToPointComplete(const GameObjectPtr& object, bool flew, int index) {
    if (_disposed)
        return;
    if (!flew) {
        disposeDirtyObject(object, false);
        return;
    }
    if (object->blinkOnGoalsBar() && _goalManager)
        _goalManager->blinkGoalForObject(*object);
    setVisible(*object, false);
    // The index starts at 1, so the first object taken waits 0.05 s and the third 0.15 s, with the
    // busy counter still raised. The flag is tested again because the level may end during the
    // wait.
    BoardRuntime::delayedCall(index * DISPOSE_STAGGER, [this, object] {
        if (!_disposed)
            disposeDirtyObject(object, true);
    });
}

void DirtyManager::disposeDirtyObject(const GameObjectPtr& object, bool flew) {
    // Lowered first, so everything called below already sees this removal as over in the counter.
    lowerCounters(_counterPhase2);
    if (flew)
        GoalManager::processGameObject(*object, true);
    if (_goalManager)
        _goalManager->updateGoalsBarText();
    // The master hears of its part before the field disposes of it.
    if (GameObjectPtr master = object->masterObject())
        master->onMasterObjectChildMoveDirtyComplete();
    if (_gameFieldView)
        _gameFieldView->disposeObject(object);
    // Checked last, with the arrival counted and the object handed to the field for disposal.
    if (_goalManager)
        _goalManager->checkGoalsAchieved();
}

void DirtyManager::dispose() {
    // Callbacks and the pass loop test this flag and stop. The static counters keep their values
    // until the next constructor resets them.
    _disposed = true;
    _signalComplete.removeAll();
    _pending.clear();
    _gameFieldView = nullptr;
    _goalManager = nullptr;
    _characterManager = nullptr;
}

}  // namespace dromly
