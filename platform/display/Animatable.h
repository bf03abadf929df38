#pragma once

namespace platform {

// Anything that moves on with time: the stage's juggler advances it every frame.
class Animatable {
public:
    virtual ~Animatable() = default;
    virtual void advanceTime(double seconds) = 0;
};

}  // namespace platform
