/*
 * Answers each milestone with false and leaves its name unread.
 */
#include "single/controller/FunnelController.h"

namespace dromly {

bool FunnelController::funnel(const std::string&) {
    return false;
}

}  // namespace dromly
