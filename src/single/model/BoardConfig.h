#pragma once

#include <cstdint>

namespace dromly {

// Tuning of the board, as static settings.
class BoardConfig {
public:
    // Copied into every level of the catalogue.
    static inline int32_t ENTRY_POINTS_ROW_THRESHOLD = 9;
};

}  // namespace dromly
