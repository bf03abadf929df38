#pragma once

#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/value/Value.h"
#include "single/model/RigLevels.h"
#include "single/model/vos/RigMatrixCellVO.h"
#include "single/model/vos/RigSegmentVO.h"

namespace dromly {

// The board's dynamic difficulty system: one configuration and one state for
// the whole run, all class-wide.
//
// The configuration comes from the game data's RIG_SYSTEM_DATA each time the
// models are fed. At every level start the system picks the attempt's mode
// ("disabled", "regular" or "easy") from the player's attempts at the level;
// from game start on it keeps an estimate of the work still needed (the
// matches needed): each goal object's and obstacle's required moves times a
// multiplier that grows with how hard its cell is to reach, read as a
// percentage of the estimate at game start against the percentage of the
// moves still left. Once the moves have run out, it judges whether the
// attempt was close: the rest would have taken at most four moves.
//
// Its draws come from the injectable random source, so a seeded run replays.
class RigSystemManager {
public:
    using TimeList = std::vector<std::optional<double>>;
    using Matrix = RigMatrix;

    static inline const std::string RIG_MODE_REGULAR = "regular";
    static inline const std::string RIG_MODE_EASY = "easy";
    static inline const std::string RIG_MODE_DISABLED = "disabled";

    // --- Configuration ------------------------------------------------------------
    // The built-in defaults hold until the game data brings RIG_SYSTEM_DATA;
    // a key missing from it then reads false, 0 or not-a-number.
    static inline bool RIG_SYSTEM_ENABLED = false;
    static inline bool DEBUG_RIG_SYSTEM = false;
    static inline int32_t AHEAD_PERCENT = 10;
    static inline int32_t RIG_KICK_START_MOVES_PERCENT = 20;
    static inline double RIG_KICK_5_COLORS = 5;
    static inline double RIG_STEP_5_COLORS = 5;
    static inline double RIG_KICK_4_COLORS = 2;
    static inline double RIG_STEP_4_COLORS = 2;
    static inline double RIG_KICK_3_COLORS = 6;
    static inline double RIG_STEP_3_COLORS = 5;
    // The characters' charge is tuned instead of the cube spawn rates.
    static inline bool RIG_ANIMAL_CHARGES_ENABLED = false;

    // Reads RIG_SYSTEM_DATA; null keeps everything. The required-moves tables
    // only grow: a later load merges into them.
    static void loadData(const platform::Value& data);
    // Reads the end-game segments of the game data's END_GAME; null keeps them.
    static void loadEndGameData(const platform::Value& endGame);
    // Replace the campaign or end-game segments; null keeps them.
    static void parseSegments(const platform::Value& list);
    static void parseSegmentsEGL(const platform::Value& list);
    static const std::vector<RigSegmentVO>& segments() { return _segments; }
    static const std::vector<RigSegmentVO>& segmentsEGL() { return _segmentsEGL; }
    // Back to the built-in configuration and a fresh state, as before the
    // first load.
    static void restoreDefaults();

    static bool isRigSystemEnabled() { return RIG_SYSTEM_ENABLED; }
    static bool isRigSystemDebugEnabled() { return DEBUG_RIG_SYSTEM; }
    // The weights of the modes for a level the player has passed; null for none.
    static const platform::Value& probabilityforPassedLevel() { return _probabilityforPassedLevel; }
    // 0 for a type without a value (or with 0 or not a number).
    static double getValueForObjectType(int32_t type);
    // The price of a goal object that is still needed but not on the board:
    // the off-board value when it is a non-zero number, else the value.
    static double getOffBoardValueForObjectType(int32_t type);
    static void setRequiredMoves(std::map<int32_t, double> values) { _requiredMoves = std::move(values); }
    // The charge per matched cube at a difficulty level; none when the table
    // has no entry for it.
    static std::optional<double> rigAnimalCharge(int32_t rigLevel);

    // --- The attempt's mode -------------------------------------------------------
    // Chooses the mode of the attempt that is starting; the board view calls
    // it when it is built, before the level-start analytics.
    static void selectRigMode();
    // None until the first level start.
    static const std::optional<std::string>& getRigMode() { return _rigMode; }
    static bool isRigModeDisabled() { return _rigMode == RIG_MODE_DISABLED; }
    static bool isRigModeEasy() { return _rigMode == RIG_MODE_EASY; }
    // The level being played is under the difficulty system (its `isRigged`).
    static bool isCurrentLevelRigged();
    // The attempt is tuned: the level is rigged and its mode is not "disabled".
    static bool isAttemptRigged();
    // Board objects show their difficulty labels: both switches on and the
    // attempt tuned.
    static bool isRigActive();
    // The figures behind the last mode chosen, for the debug rate panel.
    static const std::string& rigModeStats() { return _rigModeStats; }

    // The charge a penguin gains per cube of its colour: 1 at every game
    // start unless the difficulty system raises it.
    static double rigAnimalChargeValue() { return _rigAnimalChargeValue; }
    static void setRigAnimalChargeValue(double value) { _rigAnimalChargeValue = value; }
    // The difficulty system sets the charges: on, the attempt tuned, allowed
    // to, and raised above 1. The penguins then remember their counters
    // before each pass.
    static bool isRigAnimalChargesActive();

    // The server-clock time of the last attempt per level (level - 1), copied
    // from the user record when it loads from a device that keeps one.
    static const TimeList& levelLastAttempts() { return _levelLastAttempts; }
    static void setLevelLastAttempts(TimeList times) { _levelLastAttempts = std::move(times); }

    // --- The estimate ---------------------------------------------------------------
    // Game start, once the board is generated: the cells' multipliers and
    // the first estimate, which the attempt is measured against.
    static void init();
    // One update of the estimate; the check update (made once the moves have
    // run out) works on the starting multipliers and judges the attempt close
    // or not.
    static void updateRigSystem(bool isCheckWinIn4Moves = false);
    // What the statistics panel does on "rigStatsUpdate": while the system is
    // on, one update (a check update when no move is left) and the objects'
    // debug labels refreshed.
    static void updateOnRigStats();
    // A record of multiplier 1 for every cell of the board.
    static void createEmptyMultiplierMatrix();
    // By column, then row; empty before the first game start.
    static const Matrix& multiplierMatrix() { return _matrix; }

    static int32_t getMovesLeftCount();
    // The moves left as a percentage of the starting moves; 100 when the
    // level started without moves (one played against the clock).
    static double getMovesLeftPercent();
    static double getOriginalMatchesNeededCount() { return _originalMatchesNeeded; }
    static double getCurrentMatchesNeededCount() { return _currentMatchesNeeded; }
    // The estimate as a percentage of the starting one; 100 when that is 0.
    static double getCurrentMatchesNeededPercent();
    static int32_t getRigLevel() { return _rigLevel; }
    static double getRigLevelPercent() { return _rigLevelPercent; }
    static std::string getRigActiveStr();
    // The player's lead over the estimate in whole percentage points, less
    // the lead allowed (AHEAD_PERCENT): above 0 the estimate is raised.
    static int32_t aheadXpercent();
    static bool getIsPlayerAhead();
    static double iceCreamAverageMultiplier() { return _iceCreamAverageMultiplier; }

    // True when the current attempt was judged close to a win; the level end
    // counts a close attempt on it.
    static bool getWinIn4MovesFlag() { return _winIn4MovesFlag; }
    static void setWinIn4MovesFlag(bool close) { _winIn4MovesFlag = close; }
    static double getWinIn4MovesMatchesNeededCount() { return _winIn4MovesMatchesNeeded; }

    // Set when the player buys extra moves during the attempt.
    static bool lockRigLevel3() { return _lockRigLevel3; }
    static void setLockRigLevel3(bool lock) { _lockRigLevel3 = lock; }

private:
    struct Attempts;

    static void readSwitches(const platform::Value& data);
    static void readRequiredMoves(const platform::Value& entries);
    static void readAnimalCharges(const platform::Value& entries);
    static std::vector<RigSegmentVO> readSegments(const platform::Value& list, const char* name);

    static void finishSelection(const std::string& mode);
    static std::string passedLevelMode();
    static const RigSegmentVO* segmentFor(int32_t level, bool inSet);
    static Attempts readAttempts(int32_t level, bool inSet);
    static std::string storedMode(const RigSegmentVO& segment, const Attempts& attempts);
    static std::string drawMode(const RigSegmentVO& segment, const Attempts& attempts,
                                const std::string& stored);
    static std::string statsText(const Attempts& attempts, const std::string& mode,
                                 const std::string& stored);

    static void chooseKickAndStep();
    static void setCellMultipliers();
    static void useStartingMultipliers();
    static void restoreRaisedMultipliers();
    static void judgeCloseAttempt();
    static void raiseMultipliers();
    static void updateRigLevel();
    static std::optional<RigLevelRates> nextRigLevel(double movesPercent, double workPercent);
    static void applyCharge();
    static void setChargeOfLevel(int32_t rigLevel);
    static void applySpawnRates(const RigLevelRates& level);

    static inline std::map<int32_t, double> _requiredMoves;
    static inline std::map<int32_t, double> _offBoardValues;
    static inline std::map<int32_t, double> _animalCharges;
    static inline platform::Value _probabilityforPassedLevel;
    static inline std::vector<RigSegmentVO> _segments;
    static inline std::vector<RigSegmentVO> _segmentsEGL;

    static inline std::optional<std::string> _rigMode;
    static inline std::string _rigModeStats;
    static inline double _rigAnimalChargeValue = 1;
    static inline TimeList _levelLastAttempts;

    static inline Matrix _matrix;
    static inline int32_t _startingMoves = 0;
    static inline double _originalMatchesNeeded = -1;
    static inline double _currentMatchesNeeded = 0;
    static inline double _kick = std::numeric_limits<double>::quiet_NaN();
    static inline double _step = std::numeric_limits<double>::quiet_NaN();
    static inline int32_t _rigLevel = 0;
    static inline double _rigLevelPercent = 0;
    static inline bool _hasStartingMultipliers = false;
    static inline bool _isFirstUpdate = true;
    static inline bool _winIn4MovesFlag = false;
    static inline double _winIn4MovesMatchesNeeded = 0;
    static inline double _iceCreamAverageMultiplier = 1;
    static inline bool _lockRigLevel3 = false;
};

}  // namespace dromly
