/*
 * Tunes an attempt's difficulty by comparing the share of moves left with the share of estimated
 * matches still needed. Loaded settings and the player's attempt history decide a mode in
 * selectRigMode; init then records the starting moves and the first estimate, which later updates
 * measure against. Each update prices the board through RigEstimate, raises hard cells when the
 * player leads by too much, and turns the remaining gap into a rig level. A changed level acts
 * either on the animal charge or on the cube spawn rates, not on both. The multiplier matrix and
 * the two estimates carry state between updates, so init has to come before them.
 */
#include "single/model/RigSystemManager.h"

#include <cmath>
#include <limits>
#include <utility>

#include "core/utils/ArrayUtil.h"
#include "core/utils/LogUtil.h"
#include "core/utils/MathUtil.h"
#include "core/utils/ObjectUtil.h"
#include "core/utils/ValueConvert.h"
#include "single/Context.h"
#include "single/board/controllers/GameController.h"
#include "single/board/managers/CharacterManager.h"
#include "single/board/managers/PhysicsManager.h"
#include "single/board/registry/GameFieldView.h"
#include "single/board/runtime/BoardRuntime.h"
#include "single/board/types/GameConsts.h"
#include "single/model/EndGameLoopModel.h"
#include "single/model/GameModel.h"
#include "single/model/LevelsModel.h"
#include "single/model/RigEstimate.h"
#include "single/model/UserModel.h"
#include "single/model/vos/UserVO.h"

namespace dromly {

namespace {

constexpr double NOT_A_NUMBER = std::numeric_limits<double>::quiet_NaN();
const std::string MODE_STATS = "6.Rig mode: ";

// A null member reads as NaN and not as 0, which lets the getters tell an unset number from a
// configured zero.
double realOf(const platform::Value& data, const char* key) {
    const platform::Value& found = ObjectUtil::member(data, key);
    return found.is_null() ? NOT_A_NUMBER : ValueConvert::toNumber(found);
}

std::string joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : ", ") + name;
    return text;
}

// A counted object costs its value once more; a baby penguin's worth lies
// in the cells below it, which were counted already.
double raisedValue(const AbstractGameObject& object) {
    return object.rigMark() && !GameConsts::isBabyPenguin(object.objectType()) ? object.rigValue() : 0;
}

// The object and the jelly of a cell share its multiplier; what the raise
// adds to the matches needed.
double raiseSpot(RigMatrix& matrix, const RigEstimate::Spot& spot) {
    // Taken by reference because the raise must outlast this call: the next update copies the
    // matrix back onto the objects. With a cell going from 2 to 3, a marked object worth 1.5 and
    // an unmarked jelly, the matches needed grow by 1.5.
    RigMatrixCellVO& cell = matrix[static_cast<std::size_t>(spot.column)][static_cast<std::size_t>(spot.row)];
    cell.multiplier += 1;
    spot.object->setRigMultiplier(cell.multiplier);
    double added = raisedValue(*spot.object);
    // A spot holds one layer of its cell, so the other one is fetched from the board; it is null
    // when the cell has no such layer.
    const GameObjectPtr& partner = spot.isJelly
                                       ? GameFieldView::getObjectFromMatrixCell(spot.column, spot.row)
                                       : GameFieldView::getJellyFromMatrixCell(spot.column, spot.row);
    if (partner) {
        partner->setRigMultiplier(cell.multiplier);
        added += raisedValue(*partner);
    }
    return added;
}

std::string wholeText(double number) {
    return std::to_string(static_cast<long long>(std::trunc(number)));
}

}  // namespace

// What the mode selection reads of the player's attempts at a level.
struct RigSystemManager::Attempts {
    int32_t level = 0;
    int32_t failed = 0;
    int32_t close = 0;
    // Close attempts per failed attempt, cut to two decimals; 0 without failures.
    double closeRatio = 0;
    // In seconds, as are the two attempt times: the thresholds they are compared with are hours
    // times 3600.
    double now = 0;
    double firstAttempt = 0;
    double lastAttempt = 0;
    int32_t session = 0;
    // Empty without a user record or an entry for the level, and then equal to no mode.
    std::optional<std::string> stored;
};

// --- Configuration ------------------------------------------------------------------

void RigSystemManager::loadData(const platform::Value& data) {
    if (data.is_null())
        return;
    readSwitches(data);
    // An absent list keeps the segments already held, while one that is present replaces them
    // whole.
    const platform::Value& segments = ObjectUtil::member(data, "RIG_SYSTEM_SEGMENTS");
    if (!segments.is_null())
        parseSegments(segments);
    std::vector<std::string> missing;
    if (ObjectUtil::member(data, "REQUIRED_MOVES").is_array())
        readRequiredMoves(ObjectUtil::member(data, "REQUIRED_MOVES"));
    else
        missing.emplace_back("REQUIRED_MOVES");
    readAnimalCharges(ObjectUtil::member(data, "RIG_ANIMAL_CHARGES"));
    if (!ObjectUtil::member(data, "RIG_ANIMAL_CHARGES").is_array())
        missing.emplace_back("RIG_ANIMAL_CHARGES");
    _probabilityforPassedLevel = ObjectUtil::member(data, "RIG_PROBABILITY_FOR_PASSED_LEVEL");
    if (!missing.empty())
        LogUtil::log("ERROR", "RigSystemManager",
                     "loadData: RIG_SYSTEM_DATA has no list " + joined(missing) + "; read as empty");
}

void RigSystemManager::readSwitches(const platform::Value& data) {
    RIG_SYSTEM_ENABLED = ValueConvert::truthy(ObjectUtil::member(data, "RIG_SYSTEM_ENABLED"));
    DEBUG_RIG_SYSTEM = ValueConvert::truthy(ObjectUtil::member(data, "DEBUG_RIG_SYSTEM"));
    AHEAD_PERCENT = ValueConvert::toInt32(ObjectUtil::member(data, "AHEAD_PERCENT"));
    RIG_KICK_START_MOVES_PERCENT =
        ValueConvert::toInt32(ObjectUtil::member(data, "RIG_KICK_START_MOVES_PERCENT"));
    // A kick or step that is absent becomes NaN, not its default from restoreDefaults. Any
    // comparison with NaN fails, so "regular" then gets level 0 from RigLevels::regular.
    RIG_KICK_5_COLORS = realOf(data, "RIG_KICK_5_COLORS");
    RIG_STEP_5_COLORS = realOf(data, "RIG_STEP_5_COLORS");
    RIG_KICK_4_COLORS = realOf(data, "RIG_KICK_4_COLORS");
    RIG_STEP_4_COLORS = realOf(data, "RIG_STEP_4_COLORS");
    RIG_KICK_3_COLORS = realOf(data, "RIG_KICK_3_COLORS");
    RIG_STEP_3_COLORS = realOf(data, "RIG_STEP_3_COLORS");
    RIG_ANIMAL_CHARGES_ENABLED = ValueConvert::truthy(ObjectUtil::member(data, "RIG_ANIMAL_CHARGES_ENABLED"));
}

// An id named by several entries keeps the values of the last.
void RigSystemManager::readRequiredMoves(const platform::Value& entries) {
    for (const platform::Value& entry : entries) {
        const double value = realOf(entry, "value");
        const double offBoard = realOf(entry, "offBoardValue");
        for (const platform::Value& id : ObjectUtil::member(entry, "ids")) {
            const int32_t type = ValueConvert::toInt32(id);
            // Both numbers may be NaN here; getValueForObjectType reads that as 0 and
            // getOffBoardValueForObjectType falls back to the on-board value.
            _requiredMoves[type] = value;
            _offBoardValues[type] = offBoard;
        }
    }
}

void RigSystemManager::readAnimalCharges(const platform::Value& entries) {
    // Cleared before the type check, so a missing list leaves no old charges behind and
    // setChargeOfLevel falls back to 1.
    _animalCharges.clear();
    if (!entries.is_array())
        return;
    for (const platform::Value& entry : entries)
        _animalCharges[ValueConvert::toInt32(ObjectUtil::member(entry, "rigLevel"))] = realOf(entry, "value");
}

void RigSystemManager::loadEndGameData(const platform::Value& endGame) {
    if (endGame.is_null())
        return;
    const platform::Value& segments = ObjectUtil::member(endGame, "RIG_SYSTEM_SEGMENTS_EGL");
    if (!segments.is_null())
        parseSegmentsEGL(segments);
}

void RigSystemManager::parseSegments(const platform::Value& list) {
    if (!list.is_null())
        _segments = readSegments(list, "RIG_SYSTEM_SEGMENTS");
}

void RigSystemManager::parseSegmentsEGL(const platform::Value& list) {
    if (!list.is_null())
        _segmentsEGL = readSegments(list, "RIG_SYSTEM_SEGMENTS_EGL");
}

// A segment without its rules tunes nothing: its missing lists read empty.
std::vector<RigSegmentVO> RigSystemManager::readSegments(const platform::Value& list, const char* name) {
    std::vector<RigSegmentVO> segments;
    if (!list.is_array()) {
        LogUtil::log("ERROR", "RigSystemManager", std::string(name) + " is not a list; no segments");
        return segments;
    }
    for (const platform::Value& entry : list) {
        // Added before it is checked, so an incomplete segment is still kept and the number in the
        // log counts from 1.
        segments.push_back(GenericVO::make<RigSegmentVO>(entry));
        const std::vector<std::string> missing = segments.back().missingParts();
        if (!missing.empty())
            LogUtil::log("ERROR", "RigSystemManager",
                         std::string(name) + " segment " + std::to_string(segments.size()) + " has no " +
                             joined(missing) + "; read as empty");
    }
    return segments;
}

// Brings settings and attempt state back to their starting values. Until selectRigMode runs again
// the mode is unset, which isAttemptRigged treats as not rigged, and until init runs the matrix is
// empty.
void RigSystemManager::restoreDefaults() {
    RIG_SYSTEM_ENABLED = false;
    DEBUG_RIG_SYSTEM = false;
    AHEAD_PERCENT = 10;
    RIG_KICK_START_MOVES_PERCENT = 20;
    RIG_KICK_5_COLORS = 5;
    RIG_STEP_5_COLORS = 5;
    RIG_KICK_4_COLORS = 2;
    RIG_STEP_4_COLORS = 2;
    RIG_KICK_3_COLORS = 6;
    RIG_STEP_3_COLORS = 5;
    RIG_ANIMAL_CHARGES_ENABLED = false;
    _requiredMoves.clear();
    _offBoardValues.clear();
    _animalCharges.clear();
    _probabilityforPassedLevel = nullptr;
    _segments.clear();
    _segmentsEGL.clear();
    _rigMode.reset();
    _rigModeStats.clear();
    _rigAnimalChargeValue = 1;
    _levelLastAttempts.clear();
    _matrix.clear();
    _startingMoves = 0;
    // -1 means that no estimate was taken yet; the next updateRigSystem replaces it with its own
    // result.
    _originalMatchesNeeded = -1;
    _currentMatchesNeeded = 0;
    _rigLevel = 0;
    _rigLevelPercent = 0;
    _hasStartingMultipliers = false;
    _isFirstUpdate = true;
    _winIn4MovesFlag = false;
    _winIn4MovesMatchesNeeded = 0;
    _iceCreamAverageMultiplier = 1;
    _lockRigLevel3 = false;
}

double RigSystemManager::getValueForObjectType(int32_t type) {
    auto found = _requiredMoves.find(type);
    if (found == _requiredMoves.end() || std::isnan(found->second))
        return 0;
    return found->second;
}

double RigSystemManager::getOffBoardValueForObjectType(int32_t type) {
    auto found = _offBoardValues.find(type);
    // A configured 0 counts as unset as well, so an object missing from the board costs 0 only
    // when its on-board value is 0 too.
    if (found != _offBoardValues.end() && !std::isnan(found->second) && found->second != 0)
        return found->second;
    return getValueForObjectType(type);
}

std::optional<double> RigSystemManager::rigAnimalCharge(int32_t rigLevel) {
    auto found = _animalCharges.find(rigLevel);
    if (found == _animalCharges.end())
        return std::nullopt;
    // May be NaN when the entry had no value, so the caller has to test for that as well as for an
    // empty result.
    return found->second;
}

// --- The attempt's mode -------------------------------------------------------------

bool RigSystemManager::isCurrentLevelRigged() {
    return Context::hasInstance() && Context::levelsModel().isCurrentLevelRigged();
}

bool RigSystemManager::isAttemptRigged() {
    return isCurrentLevelRigged() && _rigMode && *_rigMode != RIG_MODE_DISABLED;
}

bool RigSystemManager::isRigActive() {
    // Also needs the debug switch, which isRigAnimalChargesActive does not ask for.
    return RIG_SYSTEM_ENABLED && DEBUG_RIG_SYSTEM && isAttemptRigged();
}

bool RigSystemManager::isRigAnimalChargesActive() {
    return RIG_SYSTEM_ENABLED && isAttemptRigged() && RIG_ANIMAL_CHARGES_ENABLED && _rigAnimalChargeValue > 1;
}

// Decides the mode of the coming attempt in stages: an unrigged level is disabled, a level already
// starred outside a set draws by weights, and the rest follow the segment covering them. There the
// stored mode, "easy" or "regular", picks which rules apply, and a chance from those rules gives
// the mode actually played.
void RigSystemManager::selectRigMode() {
    // Set first so that every early return below leaves a defined mode and not the one of the
    // previous attempt.
    _rigMode = RIG_MODE_DISABLED;
    if (!Context::hasInstance())
        return;
    const EndGameLoopModel& loop = Context::endGameLoopModel();
    const UserModel& user = Context::userModel();
    const bool inSet = loop.isSetStarted();
    const int32_t level = inSet ? loop.currentLevel() : user.currentLevel();
    if (!isCurrentLevelRigged()) {
        _rigModeStats = MODE_STATS + RIG_MODE_DISABLED;
        return;
    }
    if (!inSet && user.getLevelStars(level) >= 1) {
        finishSelection(passedLevelMode());
        return;
    }
    const RigSegmentVO* segment = segmentFor(level, inSet);
    if (!segment)
        return;
    const Attempts attempts = readAttempts(level, inSet);
    // "easy" sticks: once stored for a level it is taken over unchecked, and only a stored
    // "regular" or no entry is judged again.
    const std::string stored =
        attempts.stored == RIG_MODE_EASY ? RIG_MODE_EASY : storedMode(*segment, attempts);
    const std::shared_ptr<UserVO>& record = user.user();
    // Saves the stored mode, not the drawn one. An attempt may be played as "regular" by chance
    // while the level stays "easy" in the record.
    if (record)
        UserVO::setLevelEntry(record->levelRigMode(), level, stored);
    _rigMode = drawMode(*segment, attempts, stored);
    _rigModeStats = statsText(attempts, *_rigMode, stored);
    // Must come after readAttempts, which needs the previous time; written earlier, the time since
    // the last attempt would read 0. Once "easy" is stored the time stands still, as storedMode is
    // no longer asked.
    if (record && stored != RIG_MODE_EASY)
        UserVO::setLevelEntry(record->levelLastAttempts(), level, attempts.now);
}

void RigSystemManager::finishSelection(const std::string& mode) {
    _rigMode = mode;
    _rigModeStats = MODE_STATS + mode;
}

// A level the player has passed is tuned by the weights of the modes; with
// none, even chances of "regular" and "disabled".
std::string RigSystemManager::passedLevelMode() {
    platform::Value pool = platform::Value::array();
    for (const std::string& mode : {RIG_MODE_DISABLED, RIG_MODE_REGULAR, RIG_MODE_EASY}) {
        const double weight = realOf(_probabilityforPassedLevel, mode.c_str());
        // Each mode enters the pool once per whole percent, so weights 0.2, 0.5 and 0.3 give 20,
        // 50 and 30 entries. The odds are shares of the pool, so the weights need not add up to 1.
        // A missing weight is NaN, which ends the loop at once and adds nothing.
        const double copies = std::trunc(100 * weight);
        for (double i = 0; i < copies; ++i)
            pool.push_back(mode);
    }
    if (pool.empty())
        return MathUtil::flipCoin(0.5) ? RIG_MODE_REGULAR : RIG_MODE_DISABLED;
    return ArrayUtil::getRandomElement(pool).get<std::string>();
}

// Returns the first segment covering the level, so list order settles overlaps. The pointer leads
// into the member list and is valid only until that list is loaded again or cleared.
const RigSegmentVO* RigSystemManager::segmentFor(int32_t level, bool inSet) {
    const std::vector<RigSegmentVO>& list = inSet ? _segmentsEGL : _segments;
    if (list.empty())
        LogUtil::log("RigSystemManager", std::string("selectRigMode: no ") +
                                             (inSet ? "end-game" : "campaign") + " segments loaded; level " +
                                             std::to_string(level) + " stays " + RIG_MODE_DISABLED);
    for (const RigSegmentVO& segment : list) {
        if (segment.covers(level))
            return &segment;
    }
    return nullptr;
}

RigSystemManager::Attempts RigSystemManager::readAttempts(int32_t level, bool inSet) {
    Attempts attempts;
    attempts.level = level;
    const std::shared_ptr<UserVO>& record = Context::userModel().user();
    if (!record)
        return attempts;
    attempts.failed = UserVO::levelEntry(record->levelFails(), level).value_or(0);
    attempts.close = UserVO::levelEntry(record->closeAttempts(), level).value_or(0);
    attempts.now = record->currentTime();
    // Without a recorded first attempt the time since it is 0, so a rule asking for elapsed hours
    // does not hold yet.
    attempts.firstAttempt = UserVO::levelEntry(record->levelFirstAttempts(), level).value_or(attempts.now);
    const double last = UserVO::levelEntry(record->levelLastAttempts(), level).value_or(0);
    // A last attempt of 0 counts as not recorded and falls back to the first attempt.
    attempts.lastAttempt = last != 0 ? last : attempts.firstAttempt;
    attempts.session = UserVO::levelEntry(record->levelSessionAttempts(), level).value_or(0);
    attempts.stored = UserVO::levelEntry(record->levelRigMode(), level);
    if (inSet) {
        // A set's position has no history of its own in time.
        attempts.firstAttempt = attempts.now;
        // Both elapsed times become 0 in a set, so "easy" can be reached there only through the
        // plain failure count, unless the segment's hours are 0 or less.
        attempts.lastAttempt = attempts.now;
    }
    // Two decimals, cut: 2 close attempts in 3 read 0.66.
    attempts.closeRatio =
        attempts.failed == 0 ? 0 : std::trunc(100.0 * attempts.close / attempts.failed) / 100;
    return attempts;
}

// Three ways lead to "easy": enough close attempts after a rest, enough failures when both the
// first and the last attempt lie far enough back, or enough failures with no rest at all. With 24
// hours configured, a rest means at least 86400 seconds since the last attempt.
std::string RigSystemManager::storedMode(const RigSegmentVO& segment, const Attempts& attempts) {
    const RigEasyModeVO& easy = segment.easyMode();
    const double sinceLast = attempts.now - attempts.lastAttempt;
    const double sinceFirst = attempts.now - attempts.firstAttempt;
    const bool restedSinceLast = sinceLast >= easy.hoursAfterLastAttempt() * 3600;
    if (restedSinceLast && attempts.close >= easy.closeAttempts())
        return RIG_MODE_EASY;
    if (sinceFirst >= easy.hoursAfterFirstAttempt() * 3600 && restedSinceLast &&
        attempts.failed >= easy.failedAttempts2())
        return RIG_MODE_EASY;
    if (attempts.failed >= easy.failedAttempts())
        return RIG_MODE_EASY;
    return RIG_MODE_REGULAR;
}

std::string RigSystemManager::drawMode(const RigSegmentVO& segment, const Attempts& attempts,
                                       const std::string& stored) {
    if (stored == RIG_MODE_EASY) {
        for (const RigAttemptVO& rule : segment.easyMode().attempts()) {
            // The 1 added counts the attempt about to start, so a first attempt in a session is
            // matched as 1. The first rule that holds decides alone, even if its chance fails;
            // later rules are not tried.
            if (RigAttemptVO::holds(rule.range(), attempts.session + 1))
                return MathUtil::flipCoin(rule.easyModeChance()) ? RIG_MODE_EASY : RIG_MODE_REGULAR;
        }
        return RIG_MODE_DISABLED;
    }
    for (const RigAttemptVO& rule : segment.attempts()) {
        // Here all failures count instead of the session's attempts, and the close ratio must fit
        // as well. A failed chance gives "disabled", where the easy rules above give "regular".
        if (RigAttemptVO::holds(rule.range(), attempts.failed + 1) &&
            RigAttemptVO::holds(rule.closeChance(), attempts.closeRatio))
            return MathUtil::flipCoin(rule.rigChance()) ? RIG_MODE_REGULAR : RIG_MODE_DISABLED;
    }
    return RIG_MODE_DISABLED;
}

std::string RigSystemManager::statsText(const Attempts& attempts, const std::string& mode,
                                        const std::string& stored) {
    return "1.Failed Attmpts: " + std::to_string(attempts.failed) +
           "\n2.Close Attmpts: " + std::to_string(attempts.close) +
           "\n3.Time since First Attmpt: " + wholeText((attempts.now - attempts.firstAttempt) / 60) +
           "min\n4.Time since Last Attmpt: " + wholeText((attempts.now - attempts.lastAttempt) / 60) +
           "min\n5.Session Attmpts: " + std::to_string(attempts.session + 1) + "\n" + MODE_STATS + mode +
           " [" + stored + "]";
}

// --- The estimate -------------------------------------------------------------------

void RigSystemManager::init() {
    _isFirstUpdate = true;
    _hasStartingMultipliers = false;
    _originalMatchesNeeded = -1;
    // This count stands for 100 percent in every later comparison, so it is read before any update
    // runs.
    _startingMoves = Context::gameModel().movesLeft();
    _winIn4MovesFlag = false;
    _winIn4MovesMatchesNeeded = 0;
    _lockRigLevel3 = false;
    _rigAnimalChargeValue = 1;
    // Comes before the update below, since updateRigLevel builds its thresholds from the kick and
    // step chosen here.
    chooseKickAndStep();
    _rigLevel = 0;
    _rigLevelPercent = 0;
    createEmptyMultiplierMatrix();
    _iceCreamAverageMultiplier = RigEstimate::setCellMultipliers(_matrix);
    // This first update fixes the original estimate, so moves and work both stand at 100 percent
    // and the gap is 0. "regular" normally still waits for its kick-start, while "easy" on three
    // to five colours already takes level 11. The mode must therefore be selected before init for
    // the level to follow it.
    updateRigSystem(false);
}

void RigSystemManager::chooseKickAndStep() {
    PhysicsManager* physics = GameController::getPhysicsManager();
    const std::size_t colors =
        physics && physics->regularCubeRates().is_array() ? physics->regularCubeRates().size() : 0;
    // No rate list, an empty one and five or more colours all use the five-colour numbers.
    if (colors >= 1 && colors <= 3) {
        _kick = RIG_KICK_3_COLORS;
        _step = RIG_STEP_3_COLORS;
    } else if (colors == 4) {
        _kick = RIG_KICK_4_COLORS;
        _step = RIG_STEP_4_COLORS;
    } else {
        _kick = RIG_KICK_5_COLORS;
        _step = RIG_STEP_5_COLORS;
    }
}

void RigSystemManager::createEmptyMultiplierMatrix() {
    // A negative size cast to size_t would become enormous, hence the floor of 0.
    const auto columns = static_cast<std::size_t>(std::max(0, GameFieldView::gameFieldColumns()));
    const auto rows = static_cast<std::size_t>(std::max(0, GameFieldView::gameFieldRows()));
    _matrix.assign(columns, std::vector<RigMatrixCellVO>(rows));
}

// Takes a fresh estimate and answers it. With isCheckWinIn4Moves the board is priced with the
// starting multipliers, the close judgement is made, and the raised multipliers are put back
// afterwards.
void RigSystemManager::updateRigSystem(bool isCheckWinIn4Moves) {
    _winIn4MovesFlag = false;
    _winIn4MovesMatchesNeeded = 0;
    // raisedValue charges marked objects only, so marks left from the previous estimate would add
    // costs this one does not contain.
    GameFieldView::clearRigMarks();
    if (isCheckWinIn4Moves)
        useStartingMultipliers();
    // The order matters: multipliers and values go onto the objects first, baby penguins are
    // valued after the general pass, and matchesNeeded then adds up what these steps wrote.
    RigEstimate::setObjectMultipliers(_matrix, _iceCreamAverageMultiplier);
    RigEstimate::setObjectValues();
    RigEstimate::setBabyPenguinValues();
    _currentMatchesNeeded = RigEstimate::matchesNeeded(_iceCreamAverageMultiplier);
    // Taken before raiseMultipliers, so raises enlarge the current estimate but not the base it is
    // measured against.
    if (_originalMatchesNeeded == -1)
        _originalMatchesNeeded = _currentMatchesNeeded;
    raiseMultipliers();
    // Runs after the raise, so the level answers to the lead that remains and not to the one found
    // at first.
    updateRigLevel();
    if (isCheckWinIn4Moves) {
        judgeCloseAttempt();
        restoreRaisedMultipliers();
    }
}

void RigSystemManager::updateOnRigStats() {
    if (!RIG_SYSTEM_ENABLED)
        return;
    // With no moves left the update also judges whether the attempt was close.
    updateRigSystem(Context::gameModel().movesLeft() <= 0);
    GameFieldView::updateRigObjects();
}

// The close judgement measures against the cells as they were at game start.
void RigSystemManager::useStartingMultipliers() {
    // Running the swap twice would overwrite the remembered multipliers with the starting ones and
    // lose the raises.
    if (_hasStartingMultipliers)
        return;
    for (auto& column : _matrix) {
        for (RigMatrixCellVO& cell : column) {
            cell.rememberedMultiplier = cell.multiplier;
            cell.multiplier = cell.originalMultiplier;
        }
    }
    _hasStartingMultipliers = true;
}

// Valid only after useStartingMultipliers has filled the remembered values. Raises made during the
// check are dropped from the matrix here.
void RigSystemManager::restoreRaisedMultipliers() {
    for (auto& column : _matrix) {
        for (RigMatrixCellVO& cell : column)
            cell.multiplier = cell.rememberedMultiplier;
    }
    _hasStartingMultipliers = false;
}

// Close: at the pace of work per move the level asked for at game start,
// what is left would have taken at most four more moves. A level without
// moves or without anything to estimate has no pace to judge by.
void RigSystemManager::judgeCloseAttempt() {
    _winIn4MovesMatchesNeeded = _currentMatchesNeeded;
    if (_originalMatchesNeeded <= 0 || _startingMoves <= 0)
        return;
    // With 20 starting moves and 40 matches at the start the limit is 4 / 20 = 0.2, so up to 8
    // matches left count as close.
    _winIn4MovesFlag = _winIn4MovesMatchesNeeded / _originalMatchesNeeded <= 4.0 / _startingMoves;
}

// --- The response: multipliers and the rig level -------------------------------------

int32_t RigSystemManager::aheadXpercent() {
    // Positive when the lead exceeds the allowance: 50 percent of moves against 30 percent of
    // work, with 10 allowed, gives 10. Each share is rounded before the subtraction.
    return static_cast<int32_t>(MathUtil::roundHalfUp(getMovesLeftPercent()) -
                                MathUtil::roundHalfUp(getCurrentMatchesNeededPercent())) -
           AHEAD_PERCENT;
}

// A player further ahead than allowed makes the hard spots dearer, the
// dearest first, until the lead is used up: the estimate then asks more of
// the rest of the attempt.
void RigSystemManager::raiseMultipliers() {
    // The exchange clears the flag even when nothing is raised, so only the first update after
    // init is exempt.
    if (std::exchange(_isFirstUpdate, false) || aheadXpercent() <= 0)
        return;
    const std::vector<RigEstimate::Spot> spots = RigEstimate::hardSpots(_matrix);
    constexpr int PASSES = 5;
    // Bounds the work: unmarked objects add nothing to the estimate, so without a limit the lead
    // might never shrink.
    for (int pass = 0; pass < PASSES; ++pass) {
        for (auto spot = spots.rbegin(); spot != spots.rend(); ++spot) {
            // Checked again before each raise because the one before may have used up the lead.
            // From 12 of 40 matches, 50 percent of moves and 10 allowed, four raises worth 1 each
            // reach 16, or 40 percent, and stop the walk.
            if (aheadXpercent() <= 0)
                return;
            _currentMatchesNeeded += raiseSpot(_matrix, *spot);
        }
    }
}

void RigSystemManager::updateRigLevel() {
    const double movesPercent = MathUtil::roundHalfUp(getMovesLeftPercent());
    const double workPercent = MathUtil::roundHalfUp(getCurrentMatchesNeededPercent());
    // Positive when the player leads. It is stored even if the level stays, since the easy charge
    // and getRigActiveStr read it.
    _rigLevelPercent = movesPercent - workPercent;
    const std::optional<RigLevelRates> next = nextRigLevel(movesPercent, workPercent);
    // An unchanged level returns here, so the spawn rates are not shuffled and divided anew on
    // every update.
    if (!next || next->level == _rigLevel)
        return;
    _rigLevel = next->level;
    if (!isAttemptRigged())
        return;
    if (RIG_ANIMAL_CHARGES_ENABLED)
        applyCharge();
    else
        applySpawnRates(*next);
}

// None while "regular" waits for the kick-start: the level then stays.
std::optional<RigLevelRates> RigSystemManager::nextRigLevel(double movesPercent, double workPercent) {
    if (_rigMode == RIG_MODE_REGULAR) {
        // Tested before the kick-start, so a locked level applies at once, whatever share of the
        // moves is left.
        if (_lockRigLevel3)
            return RigLevels::locked();
        // With a kick-start of 20 percent and 30 starting moves, nothing changes until 24 moves
        // are left.
        if (movesPercent > 100 - RIG_KICK_START_MOVES_PERCENT)
            return std::nullopt;
        // The sign turns here: RigLevels::regular wants points behind, while the easy branch takes
        // the lead.
        return RigLevels::regular(workPercent - movesPercent, _kick, _step);
    }
    if (_rigMode == RIG_MODE_EASY)
        return RigLevels::easy(_rigLevelPercent, Context::levelsModel().currentLevelColorCount());
    return RigLevelRates{};
}

void RigSystemManager::applyCharge() {
    // Easy levels run from 10 to 13, but their charge is looked up under 2, 4 or 6 according to
    // the lead. Level 0 goes on below and gets a charge of 1.
    if (_rigMode == RIG_MODE_EASY && _rigLevel != 0) {
        setChargeOfLevel(RigLevels::easyChargeLevel(_rigLevelPercent));
        return;
    }
    setChargeOfLevel(_rigLevel);
}

// Back to a charge of 1 the counters are rounded, so that a fraction left by
// a raised charge does not cost the player a cube.
void RigSystemManager::setChargeOfLevel(int32_t rigLevel) {
    std::optional<double> charge = rigLevel == 0 ? std::optional<double>(1) : rigAnimalCharge(rigLevel);
    if (!charge || std::isnan(*charge)) {
        // The level is part of the key, so a missing charge is reported separately for each rig
        // level.
        if (BoardRuntime::firstReport("rig charge " + std::to_string(rigLevel)))
            LogUtil::log("ERROR", "RigSystemManager",
                         "RIG_ANIMAL_CHARGES has no charge for rig level " + std::to_string(rigLevel) +
                             "; the charge stays 1");
        charge = 1;
    }
    _rigAnimalChargeValue = *charge;
    if (*charge != 1)
        return;
    if (CharacterManager* characters = GameController::getCharacterManager())
        characters->roundCounters();
}

void RigSystemManager::applySpawnRates(const RigLevelRates& level) {
    PhysicsManager* physics = GameController::getPhysicsManager();
    if (!physics)
        return;
    if (level.level == 0) {
        physics->initRegularCubeRates();
        return;
    }
    // The rate list is rewritten in place, so the refill has to follow for the cubes to be drawn
    // from the new rates.
    RigLevels::divide(physics->regularCubeRates(), level);
    physics->fillRegularCubesByRates();
}

int32_t RigSystemManager::getMovesLeftCount() {
    return Context::gameModel().movesLeft();
}

double RigSystemManager::getMovesLeftPercent() {
    // Without starting moves there is nothing to divide by, and 100 reads as an untouched attempt.
    // The result can pass 100: 36 moves left of 30 give 120.
    if (_startingMoves <= 0)
        return 100;
    return getMovesLeftCount() * 100.0 / _startingMoves;
}

double RigSystemManager::getCurrentMatchesNeededPercent() {
    // An estimate of 0 or less gives 100 in place of a division by zero. Raises and new obstacles
    // can lift the share above 100, as 44 of 40 matches give 110.
    if (_originalMatchesNeeded <= 0)
        return 100;
    return _currentMatchesNeeded * 100 / _originalMatchesNeeded;
}

bool RigSystemManager::getIsPlayerAhead() {
    // Compares the unrounded shares and ignores AHEAD_PERCENT, so it can be true while
    // aheadXpercent is still negative.
    return getCurrentMatchesNeededPercent() < getMovesLeftPercent();
}

std::string RigSystemManager::getRigActiveStr() {
    if (!isCurrentLevelRigged())
        return "false";
    // Shows the threshold of the level's row: kick 5 and step 5 at level 3 give "true [15]". A
    // locked level shows it too, whether or not the player is that far behind.
    if (_rigMode == RIG_MODE_REGULAR && _rigLevel >= 1 && _rigLevel <= 6)
        return "true [" + ValueConvert::numberText(_kick + (_rigLevel - 1) * _step) + "]";
    if (_rigMode == RIG_MODE_EASY && _rigLevel >= 10 && _rigLevel <= 13) {
        if (_rigLevelPercent >= 5)
            return "true (5% to 100%)";
        // Exactly -5 belongs to the middle band, matching the limits in RigLevels::easy.
        return _rigLevelPercent < -5 ? "true (-100% to -5%)" : "true (-5% to 5%)";
    }
    return "false";
}

}  // namespace dromly
