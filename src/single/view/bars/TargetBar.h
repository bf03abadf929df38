#pragma once

#include <memory>

#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"

namespace platform {
class Event;
}

namespace dromly {

// The target score of the level. On a phone, in the levels whose goals are
// things to collect, the label carries the score itself and the value stays
// empty. Built by the game screen only when its switch is on.
class TargetBar : public platform::Sprite {
public:
    TargetBar();
    ~TargetBar() override;

    platform::TextField* lblTarget() const { return _lblTarget.get(); }
    platform::TextField* txtTarget() const { return _txtTarget.get(); }

    void dispose() override;

private:
    void listen(bool add);
    void onStartGame(platform::Event& event);

    std::shared_ptr<platform::Image> _support;
    std::shared_ptr<platform::TextField> _lblTarget;
    std::shared_ptr<platform::TextField> _txtTarget;
};

}  // namespace dromly
