#pragma once

#include "core/ui/Button.h"
#include "platform/display/Image.h"
#include "single/view/alerts/GameAlert.h"

namespace dromly {

// Asks before the running level is left: leaving costs the life taken when
// it started (the heart with its minus shows it). Return goes on with the
// level as it stood; exit ends it with "endExit".
class ExitGameAlert : public GameAlert {
public:
    ExitGameAlert() : GameAlert("ExitGameAlert") {}

    Button* resumeButton() const { return _resumeButton.get(); }
    Button* exitButton() const { return _exitButton.get(); }
    void dispose() override;

protected:
    void createChildren() override;

private:
    platform::ImagePtr _heart;
    ButtonPtr _resumeButton;
    ButtonPtr _exitButton;
};

}  // namespace dromly
