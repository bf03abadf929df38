#pragma once

#include <limits>

namespace dromly {

// The special sale's offer.
class SalePanel {
public:
    // Seconds after which a purchase started here stops waiting; 0 never,
    // unset until start-up sets it.
    static inline double PAYMENT_TIMEOUT = std::numeric_limits<double>::quiet_NaN();
};

}  // namespace dromly
