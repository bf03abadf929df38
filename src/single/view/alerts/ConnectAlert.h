#pragma once

#include "single/view/alerts/SystemAlert.h"

namespace dromly {

// Asks the player to connect to the social network: the glory behind the
// alert frame, a close button and the network's button, which closes the
// alert and starts the sign-in (or, offline, says so). The game has no
// sender for it; the router does not listen for its id.
class ConnectAlert : public SystemAlert {
public:
    static inline const std::string FRAME_TEXTURE = "panels/alertBack";

    ConnectAlert() : SystemAlert("ConnectAlert") {}

    Button* facebookButton() const { return _facebookButton.get(); }

protected:
    void createChildren() override;

private:
    void connect();

    std::shared_ptr<Button> _facebookButton;
};

}  // namespace dromly
