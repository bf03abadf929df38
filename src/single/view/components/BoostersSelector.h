#pragma once

namespace dromly {

// The boosters chosen before a level starts.
class BoostersSelector {
public:
    // Selects again the boosters chosen last time, except during a pre-level
    // booster tutorial.
    static inline bool AUTO_SELECT_BOOSTERS = false;
};

}  // namespace dromly
