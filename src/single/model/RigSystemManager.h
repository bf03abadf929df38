#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace dromly {

// The board's dynamic difficulty system: one configuration and one state for
// the whole run, all class-wide. Until the game data's configuration turns
// it on, it is off: no debug labels on the board and no values.
class RigSystemManager {
public:
    using TimeList = std::vector<std::optional<double>>;

    // The master switch and the debug display switch of the configuration.
    static inline bool RIG_SYSTEM_ENABLED = false;
    static inline bool DEBUG_RIG_SYSTEM = false;
    // Board objects build and show their difficulty debug text only then.
    static bool isRigActive();
    // The engine tells the difficulty debug view of every settled board only then.
    static bool isRigSystemEnabled() { return RIG_SYSTEM_ENABLED; }
    // 0 for a type without a value (or with 0 or not a number).
    static double getValueForObjectType(int32_t type);
    // The required-moves values by object type, from the configuration.
    static void setRequiredMoves(std::map<int32_t, double> values) { _requiredMoves = std::move(values); }

    // True when the current attempt was judged close to a win; the level end
    // counts a close attempt on it.
    static bool getWinIn4MovesFlag() { return _winIn4MovesFlag; }
    static void setWinIn4MovesFlag(bool close) { _winIn4MovesFlag = close; }

    // The server-clock time of the last attempt per level (level - 1), copied
    // from the user record when it loads from a device that keeps one.
    static const TimeList& levelLastAttempts() { return _levelLastAttempts; }
    static void setLevelLastAttempts(TimeList times) { _levelLastAttempts = std::move(times); }

    // The charge a penguin gains per cube of its colour: 1 at every level's
    // start unless the difficulty system raises it.
    static double rigAnimalChargeValue() { return _rigAnimalChargeValue; }
    static void setRigAnimalChargeValue(double value) { _rigAnimalChargeValue = value; }
    // Whether the configuration lets the difficulty system set the charges.
    static inline bool RIG_ANIMAL_CHARGES_ENABLED = false;
    // The difficulty system sets the charges: on, allowed to, and raised
    // above 1. The penguins then remember their counters before each pass.
    static bool isRigAnimalChargesActive();

    // The attempt's mode: none until the first level start.
    static inline const std::string MODE_DISABLED = "disabled";
    static const std::optional<std::string>& rigMode() { return _rigMode; }
    // Chooses the mode of the attempt that is starting; the board calls it
    // when it is built. No level is rigged while the system is off, so the
    // mode is then always "disabled".
    static void selectRigMode();
    // The text of the debug rate panel.
    static const std::string& rigModeStats() { return _rigModeStats; }
    // Starts the attempt's estimate once the board is generated; nothing to
    // estimate while the system is off.
    static void init() {}
    // Set when the player buys extra moves during the attempt.
    static bool lockRigLevel3() { return _lockRigLevel3; }
    static void setLockRigLevel3(bool lock) { _lockRigLevel3 = lock; }

private:
    static inline std::optional<std::string> _rigMode;
    static inline std::string _rigModeStats;
    static inline bool _lockRigLevel3 = false;
    static inline std::map<int32_t, double> _requiredMoves;
    static inline double _rigAnimalChargeValue = 1;
    static inline bool _winIn4MovesFlag = false;
    static inline TimeList _levelLastAttempts;
};

}  // namespace dromly
