#pragma once

namespace dromly {

// The frame drawn around the board.
class Frame {
public:
    // Edge and corner pieces around the border and the holes; off, only the tiles.
    static inline bool DRAW_MARGINS = true;
};

}  // namespace dromly
