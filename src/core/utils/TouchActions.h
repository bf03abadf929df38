#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "platform/value/Value.h"

namespace dromly {

// The touch callbacks `ViewUtil::addTouchAction` attaches to a display
// object. A callback gets its argument list when one is given (an empty list
// included), else no arguments.
struct TouchActions {
    using Arguments = std::vector<platform::Value>;
    using Action = std::function<void(const Arguments&)>;

    Action onPress;
    Action onRelease;
    Action onMove;
    Action onRollOver;
    Action onRollOut;
    std::optional<Arguments> onPressParams;
    std::optional<Arguments> onReleaseParams;
    std::optional<Arguments> onMoveParams;
    std::optional<Arguments> onRollOverParams;
    std::optional<Arguments> onRollOutParams;
};

}  // namespace dromly
