#pragma once

#include <string>

namespace dromly {

// The board and the level's counters as text, as the level runner prints
// them and a scripted run of the game logs them, one token per cell:
//
//   board build                       (or: board tap <n> <col>,<row>)
//   1:1 j2:2 0:0                      rows top first, "type:colour"; a leading
//   9:0 1:1m 501:1#3                  "j" for jelly, a trailing "m" for the
//   score 150 movesLeft 19 goals 1:7/7   jewel mark, "0:0" for an empty cell
//
// then the score, the moves left and each goal as target:achieved/amount.
// A token reads [j]type:colour[#N][m]: "#N" gives the moves left of a
// time-bomb cube, or the lives left of an object that counts hits against
// lives and has one or more left (stones, cages, crates, bosses...), so
// "501:1#3 409:0#2 j1:1" is a time bomb with three moves to go, a cage with
// two lives and a red cube on jelly.
class BoardText {
public:
    static std::string heading(int tapNumber = 0, int column = 0, int row = 0,
                               const std::string& booster = {});
    static std::string grid();
    static std::string counters();
    // The heading, the grid and the counters, each line ending in a newline.
    static std::string print(const std::string& heading);
};

}  // namespace dromly
