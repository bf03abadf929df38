#pragma once

#include "single/view/alerts/OfflineAlertEGL.h"

namespace dromly {

// Shown instead of the loop's end panel when a loop level ends offline. Try
// again opens the end panel once the network is back; until then the offline
// picture blinks. Closing it applies the result as the end panel would, so
// the loop's flag never outlives the level.
class OfflineAlertEndEGL : public OfflineAlertEGL {
public:
    static constexpr double BLINK_TIME = 0.2;
    static constexpr int BLINK_REPEATS = 3;

    OfflineAlertEndEGL()
        : OfflineAlertEGL("OfflineAlertEndEGL", "alert_offline_end_egl_title", "alert_offline_end_egl_body",
                          "button_tryAgain") {}

    // The level's result has been handed to the loop.
    bool resultApplied() const { return _resultApplied; }

protected:
    void createChildren() override;
    void onClose() override;
    void onOk() override;

private:
    void blink();

    bool _resultApplied = false;
};

}  // namespace dromly
