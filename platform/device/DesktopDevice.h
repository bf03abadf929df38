#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/device/Device.h"

union SDL_Event;

namespace platform {

// The desktop as a device: real facts, lifecycle from the window (minimised
// is the background), reachability from the network interfaces, links opened
// by the desktop's opener.
class DesktopDevice : public Device {
public:
    static inline double NETWORK_CHECK_INTERVAL_MS = 2000;
    static inline std::string OPEN_COMMAND = "xdg-open";

    using ReachabilityProbe = std::function<bool()>;

    explicit DesktopDevice(ReachabilityProbe probe = interfacesReachable);

    DeviceFacts facts() const override;
    bool reachable() const override;
    void update(double nowMs) override;

    // Translates the window's events into lifecycle notices.
    void handleSdlEvent(const SDL_Event& event);
    // Forces the network off (or on) whatever the interfaces say; nullopt
    // follows them again. For playing offline on a connected machine.
    void setNetworkOverride(std::optional<bool> reachable);
    // What `exit` runs; by default the process ends at once.
    void setExitHandler(std::function<void()> handler) { _exitHandler = std::move(handler); }

    // The argument list the opener is started with; the link is one argument
    // and never passes through a shell.
    static std::vector<std::string> openCommand(const std::string& url);
    // True when some interface other than loopback is up with an address.
    static bool interfacesReachable();

protected:
    void applyKeepAwake(bool on) override;
    bool launch(const std::string& url) override;
    void endProcess() override;

private:
    void setActive(bool active);
    void recheckNetwork();

    ReachabilityProbe _probe;
    std::optional<bool> _override;
    // Read on first demand, so that a device made before the network is
    // asked about costs nothing.
    mutable bool _probed = false;
    mutable bool _reachable = false;
    double _lastCheckMs = 0;
    bool _checkedOnce = false;
    bool _active = true;
    bool _exiting = false;
    std::function<void()> _exitHandler;
    mutable std::optional<DeviceFacts> _facts;
};

}  // namespace platform
