/*
 * Records a declared capability together with those it extends, so that a later question needs one
 * bit test.
 */
#include "single/board/objects/Capabilities.h"

namespace dromly {

Capability Capabilities::extended(Capability capability) {
    // These links must never form a circle, or add would loop for ever.
    switch (capability) {
        case Capability::ITaskItem:
            return Capability::IMatchNearObject;
        case Capability::IImmunity:
        case Capability::IVulnerability:
        case Capability::ITaskItemBossThrowObjects:
        case Capability::IReshuffleObject:
            return Capability::ITaskItem;
        case Capability::IComplexBodyObject2x1:
        case Capability::IComplexBodyObject2x2:
            return Capability::IComplexBodyObject;
        default:
            return capability;
    }
}

void Capabilities::add(Capability capability) {
    // Follows the chain up to an interface that extends none.
    for (;;) {
        // IImmunity sets its own bit, then those of ITaskItem and IMatchNearObject; the last
        // extends only itself, which ends the loop.
        _bits |= bit(capability);
        Capability next = extended(capability);
        if (next == capability)
            return;
        capability = next;
    }
}

void Capabilities::add(std::initializer_list<Capability> capabilities) {
    for (Capability capability : capabilities)
        add(capability);
}

}  // namespace dromly
