#pragma once

#include <memory>
#include <string>

#include "core/ui/Button.h"
#include "platform/display/TextField.h"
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
    // so that they move and dim with it. Answers the price text.
    std::shared_ptr<platform::TextField> addPrice(Button& button, const std::string& booster,
                                                  bool cashSymbol);
    // What the player holds, in the booster's currency, written once as the
    // alert opens on the strip "<Class>.currencyBar". Answers the balance text.
    std::shared_ptr<platform::TextField> addBalance(bool cash);
};

}  // namespace dromly
