#pragma once

#include <memory>

#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"

namespace platform {
class Event;
}

namespace dromly {

// The score of the level so far, with a separator between every three
// digits; "-" until the level starts. The game screen does not build it.
class ScoreBar : public platform::Sprite {
public:
    ScoreBar();
    ~ScoreBar() override;

    platform::TextField* txtScore() const { return _txtScore.get(); }

    void dispose() override;

private:
    void listen(bool add);
    void onScore(platform::Event& event);

    std::shared_ptr<platform::Image> _support;
    std::shared_ptr<platform::TextField> _txtScore;
};

}  // namespace dromly
