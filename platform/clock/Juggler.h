#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/clock/Animatable.h"
#include "platform/clock/Clock.h"
#include "platform/signal/SignalConnection.h"

namespace platform {

// The animation clock: hands every frame's seconds to the animatables added
// to it, in the order they were added. Objects added during a frame start
// moving on the next one; objects removed during a frame get no more time.
// A juggler is itself animatable, so jugglers nest.
class Juggler : public Animatable {
public:
    Juggler() = default;
    // Advances on every frame of the clock, for as long as both live.
    explicit Juggler(Clock& clock);
    Juggler(const Juggler&) = delete;
    Juggler& operator=(const Juggler&) = delete;
    ~Juggler() override;

    void add(std::shared_ptr<Animatable> object);
    void remove(const Animatable* object);
    bool contains(const Animatable* object) const;
    void purge();
    std::size_t numObjects() const;

    void advanceTime(double seconds) override;
    // Seconds handed out since the juggler began.
    double elapsedTime() const { return _elapsedTime; }

private:
    void compact();

    std::vector<std::shared_ptr<Animatable>> _objects;
    SignalConnection _frame;
    double _elapsedTime = 0;
    int _advancing = 0;
};

}  // namespace platform
