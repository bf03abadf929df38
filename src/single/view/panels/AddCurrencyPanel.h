#pragma once

#include <limits>

namespace dromly {

// The coins and cash offers of the store.
class AddCurrencyPanel {
public:
    // Seconds after which a purchase started here stops waiting (the deals
    // panel reads this one too); 0 never, unset until start-up sets it.
    static inline double PAYMENT_TIMEOUT = std::numeric_limits<double>::quiet_NaN();
};

}  // namespace dromly
