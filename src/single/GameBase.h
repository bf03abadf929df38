#pragma once

#include <exception>
#include <memory>
#include <string>

#include "platform/clock/ScheduledCall.h"
#include "platform/device/Device.h"
#include "platform/display/NativeOverlay.h"
#include "platform/display/Rectangle.h"
#include "platform/signal/Lifetime.h"
#include "platform/value/Value.h"
#include "single/PlatformServices.h"

namespace platform {
class Clock;
class DisplayFramework;
class Event;
class NativeStage;
class Tweener;
}  // namespace platform

namespace dromly {

// The outermost layer of the application, over the runtime's native stage:
// it sets the stage up, starts the display framework (whose root creates the
// locator), keeps the logical stage matched to the screen, covers the screen
// with a splash until the start screen shows, and answers the application
// going to the background and back, network changes, a lost GPU context,
// uncaught errors and requests to end.
//
// The most derived class runs `init` from its constructor.
class GameBase {
public:
    // Sent on the native stage: the start screen has shown; a fatal error
    // asks the process to end.
    static inline const std::string START_APP = "startApp";
    static inline const std::string EXIT_APP = "exitApp";

    virtual ~GameBase();
    GameBase(const GameBase&) = delete;
    GameBase& operator=(const GameBase&) = delete;

    platform::Clock& clock() { return _clock; }
    platform::Device& device() { return _device; }
    platform::NativeStage& nativeStage() { return _nativeStage; }
    platform::Tweener& tweener() { return *_tweener; }
    // What the runtime offers besides clock, device and stage.
    const PlatformServices& services() const { return _services; }
    // The display framework; none before `init`.
    platform::DisplayFramework& framework() { return *_renderer; }
    bool hasFramework() const { return _renderer != nullptr; }
    // Frames are drawn: the application is in the foreground. Alerts that
    // arrive while it is away are skipped (nobody would see them).
    bool renderingRuns() const;

    const platform::Rectangle& viewPort() const { return _viewPort; }
    bool preloadingNeeded() const { return _preloadingNeeded; }
    const platform::NativeOverlayPtr& preloading() const { return _preloading; }
    const platform::NativeOverlayPtr& leftBar() const { return _leftBar; }
    const platform::NativeOverlayPtr& rightBar() const { return _rightBar; }
    bool exitPending() const { return _exitTimeout.pending(); }

    // What escaped a frame or an event listener.
    void errorsHandler(std::exception_ptr error);
    void errorsHandler(const std::string& what);
    // The report the last uncaught error produced (null when none was made).
    const platform::Value& lastErrorReport() const { return _lastErrorReport; }

    // Ends the process.
    void exit();

protected:
    // The device also answers every device-facts question while the shell lives.
    GameBase(platform::Clock& clock, platform::Device& device, platform::NativeStage& nativeStage,
             PlatformServices services = {});

    virtual void init();
    virtual void onResize();
    virtual void showPreloading();
    virtual void hidePreloading();

    platform::NativeOverlayPtr _preloading;
    bool _preloadingNeeded = false;
    platform::Rectangle _viewPort;

private:
    void resizeMobile();
    void resizeWeb();
    void applyStage(int stageWidth, int stageHeight, const platform::Rectangle& viewPort);
    void hideRootFor(double ms);
    void dispatchResize();
    void showSideBars(int width, int height);
    void hideSideBars();

    void subscribeMobile();
    void onLifecycle(platform::LifecycleEvent event);
    void onActivate();
    void onDeactivate();
    void onExit();
    void onNetworkChanged(bool reachable);
    // What a game started offline takes from the start-up reply once the
    // network is back.
    void onInitEndpoint(const platform::Value& reply);
    void loadSocialData();
    void onRendererReady(platform::Event& event);
    void onContextLoss(platform::Event& event);
    void onStart(platform::Event& event);
    void onExitApp(platform::Event& event);
    void onNativeResize(platform::Event& event);
    void report(const platform::Value& report);

    platform::Clock& _clock;
    platform::Device& _device;
    platform::NativeStage& _nativeStage;
    PlatformServices _services;
    std::unique_ptr<platform::Tweener> _tweener;
    std::unique_ptr<platform::DisplayFramework> _renderer;
    platform::NativeOverlayPtr _leftBar;
    platform::NativeOverlayPtr _rightBar;
    platform::ScheduledCall _exitTimeout;
    platform::Value _lastErrorReport;
    platform::Lifetime _lifetime;
};

}  // namespace dromly
