/*
 * Moves a set of listeners between stages as a unit. `add` only records a listener; attachTo
 * registers those recorded so far, so add them before attaching.
 */
#include "core/ui/StageListeners.h"

#include "platform/display/Stage.h"

namespace dromly {

void StageListeners::add(std::string type, platform::EventListener listener) {
    _listeners.emplace_back(std::move(type), std::move(listener));
}

void StageListeners::attachTo(platform::Stage* stage) {
    // A stage that no longer exists fails to lock and needs no removal.
    if (auto former = _stage.lock())
        for (const auto& [type, listener] : _listeners)
            former->removeEventListener(type, listener);
    _stage.reset();
    if (!stage)
        return;
    _stage = stage->weak_from_this();
    for (const auto& [type, listener] : _listeners)
        stage->addEventListener(type, listener);
}

}  // namespace dromly
