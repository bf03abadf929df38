#pragma once

#include <cstdint>
#include <vector>

namespace dromly {

// The difficulty system's record of one board cell for an attempt: how hard
// the cell is to reach (its multiplier from its blocked sides at game start,
// and the multiplier as it has been raised since).
struct RigMatrixCellVO {
    double originalMultiplier = 1;
    // The current multiplier, parked while a check update works on the
    // starting one.
    double rememberedMultiplier = 0;
    double multiplier = 1;
    // The blocked sides at game start, 0 to 4.
    int32_t edges = 0;
};

// The records of a board by column, then row.
using RigMatrix = std::vector<std::vector<RigMatrixCellVO>>;

}  // namespace dromly
