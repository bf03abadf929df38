/*
 * Runs one attempt at a level, from taking a life to releasing the events that lead back to the
 * map. `startGame` resets the counters and marks the attempt as started; from then on score words
 * heard on the dispatcher add points, and the setters track moves or time according to the mode.
 * `endGame` works out stars, prize and summary, saves the result, closes the attempt and hands its
 * final events to the level-end animation. Those events wait until the clip completes, or go out
 * at once when there is no clip. The user model's current level is shared state that many of these
 * steps read, so the order of calls matters.
 */
#include "single/model/GameModel.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "core/events/ScreenEvent.h"
#include "core/managers/AssetsManager.h"
#include "core/managers/LangManager.h"
#include "core/managers/LayersManager.h"
#include "core/managers/PopUpManager.h"
#include "core/managers/SoundsManager.h"
#include "core/utils/AlignUtil.h"
#include "core/utils/LogUtil.h"
#include "platform/anim/GAFClip.h"
#include "platform/display/EventDispatcher.h"
#include "single/Context.h"
#include "single/controller/AutoPopController.h"
#include "single/controller/CallsMap.h"
#include "single/controller/FunnelController.h"
#include "single/controller/SetupMap.h"
#include "single/controller/StatsController.h"
#include "single/events/GameEvent.h"
#include "single/events/ScoreEvent.h"
#include "single/events/TutorialEvent.h"
#include "single/model/AdsModel.h"
#include "single/model/EndGameLoopModel.h"
#include "single/model/FriendsModel.h"
#include "single/model/HelpersModel.h"
#include "single/model/LevelsModel.h"
#include "single/model/LivesModel.h"
#include "single/model/RigSystemManager.h"
#include "single/model/UserModel.h"
#include "single/model/vos/FriendVO.h"
#include "single/model/vos/LevelVO.h"
#include "single/model/vos/TaskVO.h"
#include "single/model/vos/UserVO.h"

namespace dromly {

using platform::Value;

namespace {

const std::string MOVES_LEFT_AT_ENDING = "movesLeftAtEnding";
const std::string MOVES_ADDED = "movesAdded";
const std::string MAP_SCREEN = "mapScreen";

bool isTracked(int32_t level) {
    const auto& levels = GameModel::TRACKED_LEVELS;
    return std::find(levels.begin(), levels.end(), level) != levels.end();
}

// Scores never wrap around, however many points a level heaps up.
int32_t addClamped(int32_t a, int32_t b) {
    // Adding in 64 bits cannot overflow here, so the clamp sees the true sum: 2147483647 plus 10
    // stays 2147483647.
    const int64_t sum = static_cast<int64_t>(a) + b;
    return static_cast<int32_t>(
        std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

int32_t wholeSeconds(double seconds) {
    // NaN and infinities become 0, and the clamp comes before the cast because casting an
    // out-of-range double is undefined. 12.9 gives 12 and -3 gives 0.
    if (!std::isfinite(seconds))
        return 0;
    return static_cast<int32_t>(
        std::clamp(std::trunc(seconds), 0.0, double(std::numeric_limits<int32_t>::max())));
}

void dispatch(platform::Event& event) {
    if (auto* bus = Context::dispatcher())
        bus->dispatchEvent(event);
}

void dispatchGameEvent(const std::string& type, const Value& data = nullptr) {
    GameEvent event(type, data);
    dispatch(event);
}

}  // namespace

const std::vector<std::string>& GameModel::scoreWords() {
    // Built on the first call and shared afterwards, so the returned reference stays valid.
    static const std::vector<std::string> WORDS = {ScoreEvent::SCORE_MATCH_2,
                                                   ScoreEvent::SCORE_MATCH_3,
                                                   ScoreEvent::SCORE_MATCH_4,
                                                   ScoreEvent::SCORE_MATCH_5,
                                                   ScoreEvent::SCORE_MATCH_6,
                                                   ScoreEvent::SCORE_MATCH_7,
                                                   ScoreEvent::SCORE_MATCH_8,
                                                   ScoreEvent::SCORE_MATCH_9,
                                                   ScoreEvent::SCORE_MATCH_10,
                                                   ScoreEvent::SCORE_MATCH_11,
                                                   ScoreEvent::SCORE_COMMON_MATCH,
                                                   ScoreEvent::CREATE_BOMB_RED,
                                                   ScoreEvent::CREATE_BOMB_YELLOW,
                                                   ScoreEvent::CREATE_BOMB_GREEN,
                                                   ScoreEvent::CREATE_BOMB_BLUE,
                                                   ScoreEvent::CREATE_BOMB_PURPLE,
                                                   ScoreEvent::EXPLODE_BOMB_RED,
                                                   ScoreEvent::EXPLODE_BOMB_YELLOW,
                                                   ScoreEvent::EXPLODE_BOMB_GREEN,
                                                   ScoreEvent::EXPLODE_BOMB_BLUE,
                                                   ScoreEvent::EXPLODE_BOMB_PURPLE,
                                                   ScoreEvent::EXPLODE_BOMB_COMBO,
                                                   ScoreEvent::EXTRA_MOVE_BOMB,
                                                   ScoreEvent::USED_BOOSTER1,
                                                   ScoreEvent::USED_BOOSTER2,
                                                   ScoreEvent::USED_BOOSTER3,
                                                   ScoreEvent::USED_BOOSTER4,
                                                   ScoreEvent::CUBE,
                                                   ScoreEvent::BASKET,
                                                   ScoreEvent::STONE,
                                                   ScoreEvent::ANCHOR,
                                                   ScoreEvent::ICE,
                                                   ScoreEvent::OIL,
                                                   ScoreEvent::FISH_IN_OIL,
                                                   ScoreEvent::CHAMELEON,
                                                   ScoreEvent::BOSS,
                                                   ScoreEvent::FISH,
                                                   ScoreEvent::BABY_PENGUIN,
                                                   ScoreEvent::JELLY,
                                                   ScoreEvent::IGLOO,
                                                   ScoreEvent::IGLOO2,
                                                   ScoreEvent::ICE_CREAM,
                                                   ScoreEvent::HALF_SNOWMAN,
                                                   ScoreEvent::SNOWMAN,
                                                   ScoreEvent::MYSTERY_CRATE,
                                                   ScoreEvent::TIME_BOMB,
                                                   ScoreEvent::BEAR_MINION,
                                                   ScoreEvent::BIRD_IN_CAGE,
                                                   ScoreEvent::CONE,
                                                   ScoreEvent::SHIP,
                                                   ScoreEvent::OIL_RIG};
    return WORDS;
}

GameModel::GameModel() {
    // The words are heard for the whole run; the listeners lapse with the model.
    if (auto* bus = Context::dispatcher()) {
        // One handler serves the whole list and tells the words apart by the event's type.
        for (const std::string& word : scoreWords())
            bus->addEventListener(word, this, &GameModel::onScoreWord);
    }
}

GameModel::~GameModel() {
    // Ended first, so that listeners bound to this lifetime, such as the clip's completion
    // handler, cannot reach a model that is being destroyed.
    _lifetime.end();
    if (_levelEndClip)
        _levelEndClip->dispose();
}

// --- Starting ------------------------------------------------------------------------------------

void GameModel::startGame(int32_t level, const Value& boosters) {
    // A start during a running attempt is ignored, so it neither costs a second life nor resets
    // the score.
    if (_started)
        return;
    // Looked up before anything changes: an unknown level costs no life and leaves the user model
    // untouched.
    std::shared_ptr<const LevelVO> record = Context::levelsModel().getLevel(level);
    if (!record) {
        LogUtil::log("GameModel", "startGame", "no such level in the catalogue", level);
        return;
    }
    UserModel& user = Context::userModel();
    user.setJustWonLevel(-1);
    // Must precede `resetAttempt`, whose target score is computed for the user model's current
    // level.
    user.setCurrentLevel(level);
    Context::livesModel().removeLife();
    noteFirstAttempt(level);
    StatsController& stats = Context::statsController();
    stats.setStatsData(MOVES_LEFT_AT_ENDING, 0);
    // Zeroed before `startMoves`, which adds the moves granted for earlier failures to this
    // figure.
    stats.setStatsData(MOVES_ADDED, 0);
    Context::helpersModel().restoreAllCosts();
    // Must run before `startMoves`, which depends on the mode set here and would otherwise have
    // its additional moves wiped.
    resetAttempt(level);
    startMoves(level, *record);
    copyTasks(*record);
    // Set before the event goes out, so a listener that pauses the game at once is not turned
    // away.
    _started = true;
    dispatchGameEvent(GameEvent::START_GAME, {{"level", level}, {"boosters", boosters}});
    reportLevelStart(level, boosters);
}

void GameModel::noteFirstAttempt(int32_t level) {
    const std::shared_ptr<UserVO>& record = Context::userModel().user();
    // An existing entry stays, so the time kept is that of the first attempt and not of the
    // latest.
    if (!record || UserVO::levelEntry(record->levelFirstAttempts(), level))
        return;
    // Carried by the record's next write.
    UserVO::setLevelEntry(record->levelFirstAttempts(), level, record->currentTime());
}

void GameModel::resetAttempt(int32_t level) {
    _mode = Context::levelsModel().getMode(level);
    _score = 0;
    _targetScore = computeTargetScore();
    _activeHelper.reset();
    setCanUseWand(true);
    ++_gameSessionsCounter;
    _additionalMoves = 0;
    _jellyLeft = 0;
    _bossesLeft = 0;
    _collectables.clear();
    _goalsAchieved = false;
    Context::helpersModel().setIsAnyHelperUsed(false);
    CallsMap::hasBoughtHelper = false;
}

void GameModel::setCanUseWand(bool can) {
    if (can == _canUseWand)
        return;
    // The value is stored before the event, so listeners that ask the model read the new state.
    // Setting the same value again sends nothing.
    _canUseWand = can;
    dispatchGameEvent(GameEvent::WAND_AVAILABILITY_CHANGE);
}

// Direct writes: the bars read the start values themselves, so no
// "movesLeftChange" goes out here.
void GameModel::startMoves(int32_t level, const LevelVO& record) {
    // Exactly one of the two counters is in use per mode and the other is held at 0. The
    // catalogue's time may be fractional and is cut to whole seconds.
    if (_mode == TIME_MODE) {
        _timeLeft = wholeSeconds(record.time());
        _movesLeft = 0;
        return;
    }
    _timeLeft = 0;
    _additionalMoves = getMovesForLoser(level);
    StatsController& stats = Context::statsController();
    stats.setStatsData(MOVES_ADDED, stats.getStatsData(MOVES_ADDED, 0).get<int32_t>() + _additionalMoves);
    // A level of 25 moves with 3 granted starts at 28; a negative sum starts at 0.
    _movesLeft = std::max(0, addClamped(record.moves(), _additionalMoves));
}

void GameModel::copyTasks(const LevelVO& record) {
    _tasks.clear();
    if (!record.tasks())
        return;
    for (const TaskVO& task : *record.tasks()) {
        // The catalogue's record is shared and const, so the attempt works on its own copies and
        // progress does not leak into the next start.
        auto copy = std::make_shared<TaskVO>(task);
        copy->setAchieved(task.amount());
        _tasks.push_back(std::move(copy));
    }
}

void GameModel::reportLevelStart(int32_t level, const Value& boosters) {
    (void)boosters;
    StatsController& stats = Context::statsController();
    stats.setRoundHashIfNotSet();
    stats.levelStartStat();
    if (level == 1)
        FunnelController::funnel("levelStarted1");
    else if (level > 1 && level < SetupMap::MAX_FUNNEL_LEVEL)
        FunnelController::funnel("startLevel" + std::to_string(level));
    AdsModel& ads = Context::adsModel();
    // A tracked level gets an event of its own name in addition to the general attempt event
    // below.
    if (isTracked(level))
        ads.trackEvent("startLevel" + std::to_string(level));
    ads.trackEvent("attemptLevel", level);
}

// Grants extra moves on a level the player keeps failing, by matching the stored number of fails
// against the level's list of thresholds. Any missing record or list means no extra moves.
int32_t GameModel::getMovesForLoser(int32_t level) const {
    const std::shared_ptr<UserVO>& user = Context::userModel().user();
    std::shared_ptr<const LevelVO> record = Context::levelsModel().getLevel(level);
    if (!user || !record)
        return 0;
    // Only a level ended before and never won has a best score of exactly 0.
    if (UserVO::levelEntry(user->highScores(), level) != 0)
        return 0;
    const std::vector<int32_t>& failed = record->failedAttempts();
    const std::vector<int32_t>& added = record->addMoves();
    std::optional<int32_t> fails = UserVO::levelEntry(user->levelFails(), level);
    if (failed.empty() || added.empty() || !fails)
        return 0;
    // Searches from the last threshold down, so the thresholds must be in ascending order. With
    // thresholds 3, 5, 8, grants 1, 2, 3 and 6 fails, 8 is too high and 5 fits, giving 2 moves.
    // Testing before decrementing keeps the unsigned index from wrapping below 0.
    for (std::size_t i = failed.size(); i-- > 0;) {
        if (failed[i] <= *fails)
            return added[std::min(i, added.size() - 1)];
    }
    return 0;
}

// --- Moves and time ------------------------------------------------------------------------------

void GameModel::setMovesLeft(int32_t moves) {
    if (_mode == TIME_MODE)
        return;
    const int32_t old = _movesLeft;
    _movesLeft = std::max(0, moves);
    dispatchGameEvent(GameEvent::MOVES_LEFT_CHANGE, {{"toMovesLeftCount", _movesLeft}});
    // Only a rise counts as added moves: going from 0 to 5 adds 5 to the statistic and lifts the
    // out-of-moves state, while spending a move does neither.
    if (_movesLeft > old) {
        _isOutOfMoves = false;
        StatsController& stats = Context::statsController();
        stats.setStatsData(MOVES_ADDED,
                           stats.getStatsData(MOVES_ADDED, 0).get<int32_t>() + (_movesLeft - old));
    }
}

void GameModel::setIsMoveDone(bool done) {
    _isMoveDone = done;
    // A move made with a booster is free, so the booster flags must still be set when this is
    // called.
    if (done && !isBoosterUsed())
        setMovesLeft(_movesLeft - 1);
}

void GameModel::setTimeLeft(int32_t seconds) {
    if (_mode != TIME_MODE)
        return;
    _timeLeft = std::max(0, seconds);
    // Running out of time pauses without locking the board. It does not end the attempt; that
    // takes a call to `endGame`.
    if (_timeLeft == 0)
        pauseGame(false);
}

bool GameModel::isBoosterUsed() const {
    return _isBoosterHummerInGameUsed || _isBoosterRowBombInGameUsed || _isBoosterColumnBombInGameUsed ||
           _isBoosterColorBombInGameUsed;
}

// --- Pause and resume ----------------------------------------------------------------------------

void GameModel::pauseGame(bool lockBoard) {
    if (!_started)
        return;
    // No paused state is kept here: the event alone tells listeners to stop, so repeated calls
    // send repeated events.
    dispatchGameEvent(GameEvent::PAUSE_GAME,
                      {{"level", Context::userModel().currentLevel()}, {"lockBoard", lockBoard ? 1 : 0}});
}

void GameModel::resumeGame() {
    if (!_started)
        return;
    dispatchGameEvent(GameEvent::RESUME_GAME, {{"level", Context::userModel().currentLevel()}});
}

bool GameModel::isAllLevelsPassed() const {
    return Context::userModel().maxCompletedLevel() >= Context::levelsModel().maxBatchedLevel();
}

// --- Score words ---------------------------------------------------------------------------------

void GameModel::onScoreWord(platform::Event& event) {
    // Words heard outside play must not change a score that is already settled or not yet begun.
    if (!_started || !_playing)
        return;
    // The board sends ScoreEvents; a plain event of a score word reads the same.
    auto* heard = dynamic_cast<ScoreEvent*>(&event);
    // Holds the converted event for the rest of the method, because `heard` may point into it.
    std::optional<ScoreEvent> fromData;
    if (!heard)
        heard = &fromData.emplace(event.type(), event.data());
    // The table decides whether a word scores at all; an entry of 0 or none ignores even points
    // carried by the event.
    int32_t points = scoringEntry(heard->type());
    if (points != 0) {
        // Points carried by the event replace the table's: with 10 in the table, an event with 250
        // scores 250 and one with 0 scores 10.
        if (heard->score() > 0)
            points = heard->score();
        _score = addClamped(_score, points);
        // Carries the points just added, not the new total, together with the place and colour
        // they came from.
        ScoreEvent update(ScoreEvent::SCORE_UPDATE, {{"score", points},
                                                     {"pos", heard->pos()},
                                                     {"color", heard->color()},
                                                     {"collectable", heard->collectable()}});
        dispatch(update);
    }
    // Sent for words without points too, since it stands outside the scoring branch.
    TutorialEvent close(TutorialEvent::CLOSE_TUTORIAL);
    dispatch(close);
}

int32_t GameModel::scoringEntry(const std::string& word) {
    // A word without an entry is worth nothing and is not logged, unlike an entry of the wrong
    // kind.
    if (!SCORING.is_object() || !SCORING.contains(word))
        return 0;
    const Value& entry = SCORING[word];
    if (entry.is_number_integer())
        return entry.get<int32_t>();
    // Fractions are cut towards zero, so 12.7 is worth 12.
    if (entry.is_number() && std::isfinite(entry.get<double>()))
        return static_cast<int32_t>(std::trunc(entry.get<double>()));
    // `insert` reports true only for a word not yet in the set, so a bad entry is logged once and
    // not on each match.
    if (_reportedScoring.insert(word).second)
        LogUtil::log("GameModel", "SCORING", word, "is not a number of points:", entry.dump());
    return 0;
}

// --- Stars, prize and target ---------------------------------------------------------------------

int32_t GameModel::computeStars(const std::string& ending) const {
    if (ending != END_SUCCESS)
        return 0;
    if (SetupMap::AUTO_WIN_EVERY_LEVEL)
        return 3;
    const int32_t level = Context::userModel().currentLevel();
    const LevelsModel& levels = Context::levelsModel();
    // Tries the highest star first and stops at the first threshold reached. With thresholds 1000,
    // 2000 and 3000, a score of 2500 misses the third and earns 2 stars. A success below the first
    // threshold earns none.
    for (int32_t stars = 3; stars >= 1; --stars) {
        if (_score >= levels.getLevelThreshold(stars, level))
            return stars;
    }
    return 0;
}

int32_t GameModel::starsPrize(int32_t newStars) {
    if (newStars <= 0)
        return 0;
    const Value& config = Context::config();
    const Value* prizes =
        config.is_object() && config.contains("STARS_PRIZE") ? &config["STARS_PRIZE"] : nullptr;
    // The list is indexed by the number of new stars, and its entries are not summed: with 10, 20,
    // 30, two new stars pay 20.
    const auto index = static_cast<std::size_t>(newStars) - 1;
    if (!prizes || !prizes->is_array() || index >= prizes->size() || !(*prizes)[index].is_number()) {
        LogUtil::log("GameModel", "CONFIG", "STARS_PRIZE has no prize for", newStars, "new stars");
        return 0;
    }
    return static_cast<int32_t>((*prizes)[index].get<double>());
}

int32_t GameModel::computeTargetScore() const {
    const UserModel& user = Context::userModel();
    const LevelsModel& levels = Context::levelsModel();
    const int32_t level = user.currentLevel();
    const bool inSet = Context::endGameLoopModel().isSetStarted();
    // During a loop set the stored stars are passed over and 2 is assumed, so the target is the
    // three-star threshold.
    const int32_t storedStars = inSet ? 2 : user.getLevelStars(level);
    const int32_t best = user.getBestScore(level);
    // With all stars earned there is no next threshold, so the target becomes the best friend's
    // score if it beats the player's own, else the player's own best.
    if (storedStars >= 3) {
        FriendsModel& friends = Context::friendsModel();
        if (auto opponent = friends.getLevelOpponent(level)) {
            const int32_t opponentBest = friends.getBestScore(opponent->userId(), level);
            if (opponentBest > best)
                return opponentBest;
        }
        return best;
    }
    // Aims at the next star: a level with 1 star stored asks for the two-star threshold.
    return levels.getLevelThreshold(storedStars + 1, level);
}

// --- Ending --------------------------------------------------------------------------------------

void GameModel::endGame(const std::string& ending) {
    if (!_started)
        return;
    UserModel& user = Context::userModel();
    LevelsModel& levels = Context::levelsModel();
    // Kept in a local because the user model's current level may be changed before `reportWin`
    // needs it.
    const int32_t level = user.currentLevel();
    const bool success = ending == END_SUCCESS;
    // Must be asked before the result is saved, while the stored stars still show whether the
    // level had been won.
    if (success && user.getLevelStars(level) == 0)
        user.setJustWonLevel(level);
    const int32_t stars = computeStars(ending);
    const int32_t prize = starsPrize(user.getStarsWon(level, stars));
    LogUtil::log("GameModel", "endGame", ending, "level", level, "score", _score, "stars", stars);
    const int32_t threshold1 = levels.getLevelThreshold(1, level);
    const bool tasksDone = isTasksDone(threshold1);
    const bool scoreDone = _score >= threshold1;
    // Compared with the best score from before this ending is saved; equalling it is no high
    // score.
    const bool isHighScore = _score > user.getBestScore(level);

    StatsController& stats = Context::statsController();
    if (!success)
        stats.levelFailedStat(ending, RigSystemManager::getWinIn4MovesFlag());
    // A failure is saved with score 0, the very value `getMovesForLoser` looks for. Leaving the
    // level saves nothing.
    if (ending != END_EXIT)
        user.saveUserScore(success ? _score : 0, stars);
    // Must come before `_started` is cleared, or `pauseGame` would return without sending its
    // event.
    pauseGame();
    _started = false;
    _playing = false;
    // Made after the save, so the best and overall scores are read from the updated user model,
    // and before the loop branch below moves the current level.
    Value summary = makeSummary(ending, stars, prize, tasksDone, scoreDone, isHighScore);
    if (success) {
        // A win adds a life, against the one `startGame` removed.
        Context::livesModel().addLife(false);
        stats.levelCompleteStat(_score, stars);
    }
    stats.sendStatsEvents();
    Context::soundsManager().stopSound(GAME_MUSIC);
    Context::popUpManager().closeAllPanels();
    AutoPopController::registerGameEndData(summary);
    if (Context::endGameLoopModel().isSetStarted())
        user.setCurrentLevel(levels.maxBatchedLevel());

    // Held back so that the map does not replace the level before the animation is over; the end
    // event precedes the screen change.
    QueuedEvents events;
    events.push_back(std::make_shared<GameEvent>(
        GameEvent::END_GAME, Value{{"endType", ending}, {"score", _score}, {"stars", stars}}));
    events.push_back(
        std::make_shared<ScreenEvent>(ScreenEvent::CHANGE_SCREEN, Value{{"screenName", MAP_SCREEN}}));
    playLevelEnd(ending, std::move(events));
    if (success)
        reportWin(level, isHighScore);
}

// Feeds the summary only: the ending passed to `endGame` decides success, whatever this returns.
bool GameModel::isTasksDone(int32_t threshold1) const {
    // Even with automatic wins, a score of 0 falls through to the ordinary rules.
    if (SetupMap::AUTO_WIN_EVERY_LEVEL && _score != 0)
        return true;
    // Reaching the threshold is not enough: the moves, or in time mode the seconds, must also be
    // used up.
    if (_mode == SCORE_MODE)
        return _movesLeft == 0 && _score >= threshold1;
    if (_mode == TIME_MODE)
        return _timeLeft == 0 && _score >= threshold1;
    // The board keeps the counters of these goals, so they count as done here.
    if (_mode == COLLECT_MODE || _mode == JELLY_MODE || _mode == BOSS_MODE)
        return true;
    if (_mode == TASKS_MODE)
        return std::none_of(_tasks.begin(), _tasks.end(),
                            [](const auto& task) { return task->amount() > task->achieved(); });
    return false;
}

Value GameModel::makeSummary(const std::string& ending, int32_t stars, int32_t prize, bool tasksDone,
                             bool scoreDone, bool isHighScore) const {
    const UserModel& user = Context::userModel();
    const int32_t level = user.currentLevel();
    // Experience is a tenth of the score in whole numbers, so 1239 gives 123. The high-score flag
    // is passed in because the best score read here may already include this attempt.
    return {{"levelNo", level},
            {"xpPoints", _score / 10},
            {"score", _score},
            {"bestScore", user.getBestScore(level)},
            {"overallScore", user.getOverallScore()},
            {"stars", stars},
            {"prize", prize},
            {"ending", ending},
            {"isHighScore", isHighScore},
            {"tasksDone", tasksDone},
            {"scoreDone", scoreDone}};
}

void GameModel::reportWin(int32_t level, bool isHighScore) {
    if (isHighScore)
        Context::callsMap().shareHighscore(Context::userModel().userId(), _score);
    if (level >= 1 && level <= SetupMap::MAX_FUNNEL_LEVEL)
        FunnelController::funnel(Context::langManager().setKeywords("level%0Won", level));
    if (isTracked(level))
        Context::adsModel().trackEvent("wonLevel" + std::to_string(level));
}

// --- Level-end animation -------------------------------------------------------------------------

void GameModel::playLevelEnd(const std::string& ending, QueuedEvents events) {
    if (ending == END_EXIT) {
        // Leaving plays no clip, and the ads event that `finishLevelEnd` sends does not follow.
        dispatchAll(events);
        return;
    }
    // An animation still playing from an earlier ending is finished first, so
    // its events are never lost.
    if (_levelEndClip)
        finishLevelEnd();
    const bool success = ending == END_SUCCESS;
    auto clip = Context::assetsManager().createGAFAnimation(success ? LEVEL_COMPLETE_CLIP : LEVEL_FAILED_CLIP,
                                                            LEVEL_ENDINGS_BUNDLE);
    // A clip that cannot be made must not strand the player, so the events go out at once.
    if (!clip) {
        dispatchAll(events);
        return;
    }
    // Clip and events are stored before playback starts, because `finishLevelEnd` takes both from
    // the members.
    _levelEndClip = clip;
    _levelEndEvents = std::move(events);
    clip->setLoop(false);
    clip->gotoAndPlay(0);
    // The handler captures a plain pointer used just for comparison. A shared pointer would let
    // the clip keep itself alive through its own listener, and the comparison ignores a completion
    // from a clip that is no longer current.
    const platform::GAFClip* playing = clip.get();
    auto onComplete = [this, playing](platform::Event&) {
        if (_levelEndClip.get() == playing)
            finishLevelEnd();
    };
    clip->addEventListener(platform::Event::COMPLETE, platform::EventListener(onComplete, lifetime()));
    Context::popUpManager().addBackgroundScreen();
    Context::layersManager().addChild(clip, LayersManager::TOP_LAYER);
    if (Context::isMobile()) {
        centreLevelEndClip();
        // Listened for only while the clip is up; `finishLevelEnd` takes the listener off again.
        if (auto* bus = Context::dispatcher())
            bus->addEventListener(ScreenEvent::RESIZE, this, &GameModel::onResize);
    }
    Context::soundsManager().playSound(success ? LEVEL_COMPLETE_SOUND : LEVEL_FAILED_SOUND);
}

void GameModel::centreLevelEndClip() {
    if (!_levelEndClip)
        return;
    // Half the scaled clip is subtracted from the middle of the stage: for a stage 1000 wide and a
    // clip 400 wide at scale 0.5, x is 500 - 100 = 400.
    _levelEndClip->setX(static_cast<float>(AlignUtil::STAGE_WIDTH / 2.0 -
                                           LEVEL_END_CLIP_WIDTH * _levelEndClip->scaleX() / 2));
    _levelEndClip->setY(static_cast<float>(AlignUtil::STAGE_HEIGHT / 2.0 -
                                           LEVEL_END_CLIP_HEIGHT * _levelEndClip->scaleY() / 2));
}

void GameModel::onResize(platform::Event&) {
    centreLevelEndClip();
}

void GameModel::finishLevelEnd() {
    // Both members are emptied before any event goes out, so a listener that starts another ending
    // finds no old clip. The local pointer also keeps the clip alive to the end of this method,
    // which may be running inside the clip's own completion event.
    std::shared_ptr<platform::GAFClip> clip = std::move(_levelEndClip);
    QueuedEvents events = std::move(_levelEndEvents);
    _levelEndClip.reset();
    _levelEndEvents.clear();
    // A call with no clip pending ends here, so events and clean-up are not repeated.
    if (!clip)
        return;
    clip->removeFromParent(true);
    Context::popUpManager().removeBackgroundScreen();
    if (auto* bus = Context::dispatcher())
        bus->removeEventListener(ScreenEvent::RESIZE, this, &GameModel::onResize);
    dispatchAll(events);
    // Follows the queued events, so the change to the map has been requested by the time ads are
    // announced.
    dispatchGameEvent(GameEvent::ADS);
}

void GameModel::dispatchAll(const QueuedEvents& events) {
    for (const auto& event : events)
        dispatch(*event);
}

}  // namespace dromly
