/*
 * Stands in for a real device by recording links instead of opening them; a launch told to fail
 * records nothing.
 */
#include "platform/device/FakeDevice.h"

namespace platform {

void FakeDevice::setReachable(bool reachable) {
    if (reachable == _reachable)
        return;
    _reachable = reachable;
    emitNetwork(reachable);
}

bool FakeDevice::launch(const std::string& url) {
    if (_openFails)
        return false;
    _openedUrls.push_back(url);
    return true;
}

}  // namespace platform
