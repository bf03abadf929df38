#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/display/Sprite.h"

namespace dromly {

// The row of pre-level boosters on the level start panel. The choice the
// player made is remembered for the whole run, so that the next start panel
// offers the same boosters again.
//
// So far the row offers no booster: nothing can be chosen and the level
// starts without pre-level boosters.
class BoostersSelector : public platform::Sprite {
public:
    // Selects again the boosters chosen last time, except during a pre-level
    // booster tutorial.
    static inline bool AUTO_SELECT_BOOSTERS = false;

    explicit BoostersSelector(int32_t levelNo = 0);

    int32_t levelNo() const { return _levelNo; }
    // The names of the chosen boosters that the level's mode allows.
    std::vector<std::string> selectedBoosters() const;
    // Forgets the remembered choice.
    static void clearSelectedBoosters();

private:
    static inline std::vector<std::string> _remembered;
    int32_t _levelNo = 0;
};

}  // namespace dromly
