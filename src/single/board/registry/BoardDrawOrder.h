#pragma once

#include <cstdint>

namespace dromly {

class BoardCells;

// The order the board's pictures are drawn in: upper rows over lower ones;
// in a row, bottom-z objects behind the others and top-z ones in front.
// Nothing to order on a board without a view.
class BoardDrawOrder {
public:
    static void update(const BoardCells& cells);

private:
    static void bringRowToFront(const BoardCells& cells, int32_t row, int pass);
};

}  // namespace dromly
