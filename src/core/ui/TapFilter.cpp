#include "core/ui/TapFilter.h"

#include <cmath>

#include "platform/display/DisplayObject.h"
#include "platform/display/TouchEvent.h"

namespace dromly {

bool TapFilter::isTap(const platform::TouchEvent& event, const platform::DisplayObject& object) {
    if (!_start) {
        if (auto began = event.getTouch(object, platform::TouchPhase::Began)) {
            _touchId = began->id();
            _start = platform::Point(began->globalX(), began->globalY());
        }
        return false;
    }
    auto ended = event.getTouch(object, platform::TouchPhase::Ended, _touchId);
    if (!ended)
        return false;
    // Both ends seen through the object as it stands now.
    const platform::Point from = object.globalToLocal(*_start);
    const platform::Point to = object.globalToLocal({ended->globalX(), ended->globalY()});
    _start.reset();
    // A movement of exactly the threshold plus one, seen through a scaled
    // object, must not come out a hair shorter.
    constexpr double ROUNDING_SLACK = 1e-3;
    return std::floor(platform::Point::distance(from, to) + ROUNDING_SLACK) <= _threshold;
}

}  // namespace dromly
