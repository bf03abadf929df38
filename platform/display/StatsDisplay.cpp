/*
 * Counts frames and time on each enter-frame event, and rewrites the text once REFRESH_SECONDS
 * have gathered, so the walk over the whole tree is not made on each frame.
 */
#include "platform/display/StatsDisplay.h"

#include <cmath>
#include <string>

#include "platform/display/EnterFrameEvent.h"
#include "platform/display/Stage.h"

namespace platform {

StatsDisplay::StatsDisplay()
    : _back(std::make_shared<Quad>(WIDTH, HEIGHT, 0x000000)),
      _text(std::make_shared<TextField>(WIDTH, HEIGHT, "FPS: -", "Verdana", 12, 0xffffff)) {
    _back->setAlpha(0.75f);
    addChild(_back);
    addChild(_text);
    setTouchable(false);
    addEventListener(Event::ENTER_FRAME, this, &StatsDisplay::onEnterFrame);
}

void StatsDisplay::onEnterFrame(EnterFrameEvent& event) {
    _elapsed += event.passedTime();
    ++_frames;
    if (_elapsed < REFRESH_SECONDS)
        return;
    // Divides by the time really gathered, not by the nominal interval: 30 frames in 0.6 seconds
    // give 50.
    _fps = _frames / _elapsed;
    _elapsed = 0;
    _frames = 0;
    const Stage* onStage = stage();
    const int objects = onStage ? countObjects(*onStage) : 0;
    _text->setText("FPS: " + std::to_string(static_cast<int>(std::lround(_fps))) +
                   "\nOBJ: " + std::to_string(objects));
}

int StatsDisplay::countObjects(const DisplayObject& object) {
    // Starts at one for the object itself, so the total includes the stage and this display with
    // its two children.
    int count = 1;
    if (const auto* container = dynamic_cast<const DisplayObjectContainer*>(&object))
        for (const auto& child : container->children())
            count += countObjects(*child);
    return count;
}

}  // namespace platform
