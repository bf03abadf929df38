#pragma once

#include "core/ui/Button.h"
#include "single/view/alerts/GameAlert.h"

namespace dromly {

// The pause notice: two puffs and a button that resumes the level.
class PausedGameAlert : public GameAlert {
public:
    PausedGameAlert() : GameAlert("PausedGameAlert") {}

    Button* resumeButton() const { return _resumeButton.get(); }

protected:
    void createChildren() override;

private:
    ButtonPtr _resumeButton;
};

}  // namespace dromly
