#pragma once

#include <cstdint>

namespace dromly {

// Tuning of the board, as static settings.
class BoardConfig {
public:
    // Copied into every level of the catalogue.
    static inline int32_t ENTRY_POINTS_ROW_THRESHOLD = 9;
    // The largest layout the game screen can show: its board space, 740
    // units square, holds nine cells of 80 each way. The catalogue refuses a
    // level row whose layout is larger.
    static inline int32_t MAX_LAYOUT_ROWS = 9;
    static inline int32_t MAX_LAYOUT_COLUMNS = 9;
};

}  // namespace dromly
