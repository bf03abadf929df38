#pragma once

#include <string>

#include "single/view/alerts/SystemAlert.h"

namespace dromly {

// An update of the application, forced or recommended, or a notice the
// server sent with its start-up reply. The update button opens the store page
// of the device's platform; a forced update never closes. A notice's texts
// are language keys (or plain texts) and its button opens its link, if any,
// then closes. Links leave the game only as web addresses.
class UpdateAppAlert : public SystemAlert {
public:
    static inline const std::string FORCED_UPDATE_TYPE = "forcedUpdate";
    static inline const std::string RECOMMENDED_UPDATE_TYPE = "recommendedUpdate";
    static inline const std::string NOTIFICATION_TYPE = "notification";

    UpdateAppAlert() : SystemAlert("UpdateAppAlert") {}

    std::string type() const;
    // The configured store page of the device's platform; empty when none.
    static std::string storeUrl();

    Button* updateButton() const { return _updateButton.get(); }
    Button* laterButton() const { return _laterButton.get(); }

protected:
    void createChildren() override;

private:
    void createForced();
    void createRecommended();
    void createNotification();
    static void openLink(const std::string& address);

    std::shared_ptr<Button> _updateButton;
    std::shared_ptr<Button> _laterButton;
};

}  // namespace dromly
