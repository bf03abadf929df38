#pragma once

#include <string>

#include "single/view/components/BoosterToolTip.h"

namespace dromly {

// The booster tooltip over a gift of the gifts panel: the same texts and
// placement, on the gifts panel's own bubble.
class GiftsToolTip : public BoosterToolTip {
public:
    static inline const std::string GIFTS_SUPPORT_TEXTURE = "panels/giftsToolTip";

    GiftsToolTip();

private:
    void dressSupport();
};

}  // namespace dromly
