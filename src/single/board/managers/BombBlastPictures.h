#pragma once

#include <cstdint>
#include <vector>

#include "platform/display/Point.h"
#include "single/board/objects/AbstractGameObject.h"

namespace dromly {

// The blast pictures of the single bombs at a cell, and the combined
// pictures of the combinations, which reuse them. Pictures only: what goes
// and when is the patterns' work.
class BombBlastPictures {
public:
    using Objects = std::vector<GameObjectPtr>;

    static void explodeRowVisual(int32_t x, int32_t y);
    static void explodeColumnVisual(int32_t x, int32_t y);
    static void explodeAreaVisual(int32_t x, int32_t y, double scaleX = 1, double scaleY = 1);
    static void explodeCrossVisual(int32_t x, int32_t y, bool snowflake = false);
    // Rays on every object of the colour waiting for its blast (of any
    // colour for 0), each 1.2 s before it goes.
    static void explodeColorBombVisual(int32_t x, int32_t y, int32_t objectColor);

    // The picture of a combination at its effect time.
    static void processComboEffectVisual(int32_t combinationNo, const platform::Point& cell, int32_t color,
                                         const Objects& cubesToBombs);
    static void doColorBombBeamsComboVisual(const platform::Point& cell, int32_t color,
                                            const Objects& cubesToBombs);
    static void explodeColorBombMegaComboVisual(const platform::Point& cell, int32_t color);

private:
    static void playLineComboVisual(bool column, int32_t x, int32_t y);
};

}  // namespace dromly
