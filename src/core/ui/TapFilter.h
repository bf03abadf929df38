#pragma once

#include <optional>

#include "platform/display/Point.h"

namespace platform {
class DisplayObject;
class TouchEvent;
}  // namespace platform

namespace dromly {

// Tells a tap on an object from a drag of the list it lies in: a touch that
// began on the object counts as a tap when it ends no further than the
// threshold from where it began, measured in the object's own units and cut
// to whole units. The movement is the finger's: a list scrolling under the
// finger carries the object with it, which must not make a drag look short.
class TapFilter {
public:
    explicit TapFilter(int threshold) : _threshold(threshold) {}

    int threshold() const { return _threshold; }
    // Follows the touches on the object; true once, as a tap ends.
    bool isTap(const platform::TouchEvent& event, const platform::DisplayObject& object);
    // Forgets a touch under way.
    void reset() { _start.reset(); }

private:
    int _threshold;
    int _touchId = -1;
    std::optional<platform::Point> _start;
};

}  // namespace dromly
