#pragma once

#include <memory>

#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"

namespace platform {

class EnterFrameEvent;

// The display's statistics while it is on the stage: frames per second and
// the number of display objects on the stage, refreshed twice a second.
class StatsDisplay : public Sprite {
public:
    static constexpr float WIDTH = 110;
    static constexpr float HEIGHT = 34;
    static constexpr double REFRESH_SECONDS = 0.5;

    StatsDisplay();

    const std::string& text() const { return _text->text(); }
    double fps() const { return _fps; }

private:
    void onEnterFrame(EnterFrameEvent& event);
    static int countObjects(const DisplayObject& object);

    std::shared_ptr<Quad> _back;
    std::shared_ptr<TextField> _text;
    double _elapsed = 0;
    int _frames = 0;
    double _fps = 0;
};

}  // namespace platform
