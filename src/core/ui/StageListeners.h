#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/display/EventListener.h"

namespace platform {
class EventDispatcher;
class Stage;
}  // namespace platform

namespace dromly {

// Listeners a display object keeps on the stage it stands on (the window's
// wheel, typed text and keys reach the display tree there): put on that
// stage and taken off again as a whole. The stage is held weakly and each
// listener lapses with its owner, so neither keeps the other alive.
class StageListeners {
public:
    void add(std::string type, platform::EventListener listener);
    // Off the former stage, then onto this one (none: off only).
    void attachTo(platform::Stage* stage);
    void detach() { attachTo(nullptr); }

private:
    std::vector<std::pair<std::string, platform::EventListener>> _listeners;
    std::weak_ptr<platform::EventDispatcher> _stage;
};

}  // namespace dromly
