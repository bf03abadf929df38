#pragma once

#include <memory>
#include <string>

#include "core/ui/Button.h"
#include "single/view/alerts/SystemAlert.h"

namespace dromly {

// The frame of the alerts shown over a level in play, which the opener has
// paused: they resume the level as they finish closing, or end it with an
// ending right after they start to close.
class GameAlert : public SystemAlert {
protected:
    using SystemAlert::SystemAlert;

    // Closes, and the level runs again once the alert has gone.
    void closeAndResume();
    // Closes and ends the level at once.
    void closeAndEnd(const std::string& ending);
    // A booster's price on its offer button: the currency symbol and the
    // price text, placed by their keys and then carried inside the button
    // so that they move and dim with it.
    void addPrice(Button& button, const std::string& booster, bool cashSymbol);
};

}  // namespace dromly
