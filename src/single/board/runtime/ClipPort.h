#pragma once

#include <memory>
#include <string>

#include "platform/display/DisplayObject.h"
#include "platform/signal/Lifetime.h"
#include "platform/signal/Signal.h"

namespace platform {
class TextField;
}

namespace dromly {

// How a board object plays an animation clip: the same calls whether the
// clip is drawn (GafClipPort) or the board has no view (HeadlessClip), so the
// rules that wait on the end of a sequence run the same either way.
//
// Frames count from 1: a frame of 0 or below is the first, one past the end
// the last. `onComplete` fires when the range being played (the sequence, or
// else the whole clip) has had its last frame: on every round of a looping
// GAF clip, once for a clip that does not loop, and never for a looping
// headless one.
class ClipPort {
public:
    ClipPort() = default;
    ClipPort(const ClipPort&) = delete;
    ClipPort& operator=(const ClipPort&) = delete;
    virtual ~ClipPort() = default;

    // The timeline the clip was made from.
    virtual const std::string& name() const = 0;
    // The picture, to be placed by the owner's view; none for a headless clip.
    virtual platform::DisplayObjectPtr display() const = 0;
    // The size the clip is laid out by (its timeline's size at rest, however
    // its frames move); 0 for a headless clip.
    virtual float width() const = 0;
    virtual float height() const = 0;
    // A text box of the clip by its child's name (a counter); none when the
    // clip has no such box, and always none for a headless clip.
    virtual std::shared_ptr<platform::TextField> textField(const std::string& child) const = 0;

    virtual bool visible() const = 0;
    virtual void setVisible(bool visible) = 0;
    virtual void gotoAndStop(int frame) = 0;
    // Plays forwards from the frame, over the whole clip.
    virtual void gotoAndPlay(int frame) = 0;
    // A label the clip lacks is logged once: stopping at it changes nothing,
    // playing from it completes as a headless clip would.
    virtual void gotoAndStop(const std::string& label) = 0;
    virtual void gotoAndPlay(const std::string& label) = 0;
    virtual void play() = 0;
    virtual void stop() = 0;
    virtual bool isPlaying() const = 0;
    virtual bool loop() const = 0;
    virtual void setLoop(bool loop) = 0;
    virtual void setFrameRate(double framesPerSecond) = 0;
    // The range becomes the whole clip again.
    virtual void clearSequence() = 0;
    virtual const std::string& currentSequence() const = 0;
    // From the sequence's first frame, or from its last one in reverse. A
    // sequence the clip lacks is logged once and completes as a headless
    // clip would.
    virtual void playSequence(const std::string& sequence, bool reverse = false) = 0;

    platform::Signal<>& onComplete() { return _onComplete; }

    // Stops for good: no further completion, and the picture is released.
    virtual void dispose();
    bool disposed() const { return _lifetime.ended(); }
    // Delayed calls tied to the clip (its completions, an idle timer) lapse
    // with it.
    platform::LifetimeRef lifetime() const { return _lifetime.ref(); }

protected:
    void complete() { _onComplete.dispatch(); }

private:
    platform::Signal<> _onComplete;
    platform::Lifetime _lifetime;
};

using ClipPortPtr = std::shared_ptr<ClipPort>;

}  // namespace dromly
