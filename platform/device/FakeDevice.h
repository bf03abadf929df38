#pragma once

#include <string>
#include <vector>

#include "platform/device/Device.h"

namespace platform {

// A device scripted by tests: any facts, lifecycle and network changes on
// demand, and a record of what the application asked of it.
class FakeDevice : public Device {
public:
    void setFacts(DeviceFacts facts) { _facts = std::move(facts); }
    DeviceFacts& mutableFacts() { return _facts; }
    DeviceFacts facts() const override { return _facts; }

    bool networkInfoSupported() const override { return _networkInfoSupported; }
    bool reachable() const override { return _reachable; }
    bool displayControlSupported() const override { return _displayControlSupported; }

    void setNetworkInfoSupported(bool on) { _networkInfoSupported = on; }
    void setDisplayControlSupported(bool on) { _displayControlSupported = on; }
    // Announces the change only when reachability really changes.
    void setReachable(bool reachable);
    void activate() { emitLifecycle(LifecycleEvent::Activate); }
    void deactivate() { emitLifecycle(LifecycleEvent::Deactivate); }
    void exiting() { emitLifecycle(LifecycleEvent::Exiting); }
    // Makes the next links fail to open, as with no handler installed.
    void setOpenFails(bool fails) { _openFails = fails; }

    const std::vector<std::string>& openedUrls() const { return _openedUrls; }
    int exitCount() const { return _exitCount; }

protected:
    bool launch(const std::string& url) override;
    void endProcess() override { ++_exitCount; }

private:
    DeviceFacts _facts;
    bool _networkInfoSupported = true;
    bool _displayControlSupported = true;
    bool _reachable = true;
    bool _openFails = false;
    std::vector<std::string> _openedUrls;
    int _exitCount = 0;
};

}  // namespace platform
