#pragma once

#include "single/view/alerts/SystemAlert.h"

namespace dromly {

// Asks before the player logs out of the social network: Cancel only closes;
// Log out closes, logs out and goes back to the start screen, where the
// sign-in choices come up again.
class LogoutAlert : public SystemAlert {
public:
    LogoutAlert() : SystemAlert("LogoutAlert") {}

    Button* cancelButton() const { return _cancelButton.get(); }
    Button* exitButton() const { return _exitButton.get(); }

protected:
    void createChildren() override;

private:
    void logOut();

    std::shared_ptr<Button> _cancelButton;
    std::shared_ptr<Button> _exitButton;
};

}  // namespace dromly
