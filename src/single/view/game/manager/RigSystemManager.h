#pragma once

#include <cstdint>
#include <map>
#include <optional>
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

private:
    static inline std::map<int32_t, double> _requiredMoves;
    static inline double _rigAnimalChargeValue = 1;
    static inline bool _winIn4MovesFlag = false;
    static inline TimeList _levelLastAttempts;
};

}  // namespace dromly
