#pragma once

#include <memory>

#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"

namespace platform {
class Event;
}  // namespace platform

namespace dromly {

// The sum of the player's best scores over every level, under its label.
// Shown only where a screen's switch asks for it.
class TotalScoreBar : public platform::Sprite {
public:
    TotalScoreBar();

    const platform::TextField& scoreText() const { return *_txtTotalScore; }

    void dispose() override;

private:
    void onUserData(platform::Event& event);
    void refresh();

    std::shared_ptr<platform::TextField> _txtTotalScore;
};

}  // namespace dromly
