#pragma once

#include <cstdint>
#include <map>
#include <utility>

namespace dromly {

// The board's dynamic difficulty system: one configuration and one state for
// the whole run, all class-wide. Until the game data's configuration turns
// it on, it is off: no debug labels on the board and no values.
class RigSystemManager {
public:
    // The master switch and the debug display switch of the configuration.
    static inline bool RIG_SYSTEM_ENABLED = false;
    static inline bool DEBUG_RIG_SYSTEM = false;
    // Board objects build and show their difficulty debug text only then.
    static bool isRigActive();
    // 0 for a type without a value (or with 0 or not a number).
    static double getValueForObjectType(int32_t type);
    // The required-moves values by object type, from the configuration.
    static void setRequiredMoves(std::map<int32_t, double> values) { _requiredMoves = std::move(values); }

private:
    static inline std::map<int32_t, double> _requiredMoves;
};

}  // namespace dromly
