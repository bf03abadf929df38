/*
 * Settles a review request inside the call, without `later`; when supported, it takes one scripted
 * step, and only an answer counts as a prompt.
 */
#include "platform/native/SandboxStoreRating.h"

namespace platform {

bool SandboxStoreRating::requestReview() {
    if (!_supported)
        return false;
    if (nextStep("review").kind != Step::Kind::Answer) {
        answered("review", "store rating prompt declined by the store");
        return false;
    }
    ++_prompts;
    answered("review", "store rating prompt shown");
    return true;
}

}  // namespace platform
