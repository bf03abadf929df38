#pragma once

#include <string>
#include <vector>

namespace dromly {

// The texts of the difficulty system's debug panels, as they read after the
// latest update: the statistics panel's five lines (matches needed, moves
// left, player ahead, rig active, win in 4 moves) and the rate panel's spawn
// rate of each cube colour, red to purple. Every rounding goes to the
// nearest whole number, halves upwards.
class RigSystemTexts {
public:
    static std::vector<std::string> statistics();
    // "R=", "Y=", "G=", "B=", "P=" and the colour's rate; "0" for a colour
    // the level does not use.
    static std::vector<std::string> rates();
};

}  // namespace dromly
