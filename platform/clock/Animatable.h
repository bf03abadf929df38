#pragma once

namespace platform {

// Anything that moves with time when a juggler hands it the frame's seconds
// (movie clips, skeletal armatures, particle systems).
class Animatable {
public:
    virtual ~Animatable() = default;
    virtual void advanceTime(double seconds) = 0;
};

}  // namespace platform
