#pragma once

#include <functional>
#include <string>

#include "platform/device/DeviceFacts.h"

namespace platform {

enum class LifecycleEvent { Activate, Deactivate, Exiting };

// The device and its runtime as the application shell sees them: facts,
// lifecycle and network notices, display control, links and exit. Notices
// arrive on the frame loop's thread, from `update` or from the window events
// the desktop hands in; at most one handler per notice, held by the shell.
class Device {
public:
    using LifecycleHandler = std::function<void(LifecycleEvent)>;
    using NetworkHandler = std::function<void(bool reachable)>;

    virtual ~Device() = default;

    virtual DeviceFacts facts() const = 0;

    void setLifecycleHandler(LifecycleHandler handler) { _onLifecycle = std::move(handler); }

    virtual bool networkInfoSupported() const { return true; }
    virtual bool reachable() const = 0;
    // Runs on every change of reachability, with the new value.
    void setNetworkHandler(NetworkHandler handler) { _onNetwork = std::move(handler); }

    // No screen sleep while set.
    void setKeepAwake(bool on);
    bool keepAwake() const { return _keepAwake; }
    // Full-screen display without status bar, never laid out into a cut-out.
    virtual bool displayControlSupported() const { return true; }
    void setImmersive(bool on);
    bool immersive() const { return _immersive; }
    // Keep running while in the background (deactivated).
    void setBackgroundExecution(bool on);
    bool backgroundExecution() const { return _backgroundExecution; }

    // Opens a web or mail link in the system's handler. Only http, https and
    // mailto links are opened; false for anything else.
    bool openUrl(const std::string& url);
    // A mail link with the subject (and body) escaped for the address bar.
    static std::string mailtoUrl(const std::string& address, const std::string& subject,
                                 const std::string& body = "");
    static bool openableUrl(const std::string& url);

    // Ends the application.
    void exit();
    bool exitRequested() const { return _exitRequested; }

    // Called once a frame with the application clock.
    virtual void update(double nowMs) { (void)nowMs; }

protected:
    void emitLifecycle(LifecycleEvent event) {
        if (_onLifecycle)
            _onLifecycle(event);
    }
    void emitNetwork(bool reachable) {
        if (_onNetwork)
            _onNetwork(reachable);
    }

    virtual void applyKeepAwake(bool on) { (void)on; }
    virtual void applyImmersive(bool on) { (void)on; }
    virtual void applyBackgroundExecution(bool on) { (void)on; }
    virtual bool launch(const std::string& url) = 0;
    virtual void endProcess() = 0;

private:
    LifecycleHandler _onLifecycle;
    NetworkHandler _onNetwork;
    bool _keepAwake = false;
    bool _immersive = false;
    bool _backgroundExecution = false;
    bool _exitRequested = false;
};

}  // namespace platform
