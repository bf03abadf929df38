#pragma once

#include <memory>

#include "DromlyMobile.h"
#include "Options.h"
#include "platform/clock/VirtualClock.h"
#include "platform/device/DesktopDevice.h"
#include "platform/display/NativeStage.h"
#include "platform/render/NullRenderer.h"

namespace platform {
class Stage;
}

namespace dromly {

class RuntimeServices;

// The game as a headless run plays it: the document class on the desktop
// runtime's services, a virtual clock stepped one frame (1000/60 ms) at a
// time and the null renderer drawing every frame. The null renderer's context
// is there at once, so the locator exists as soon as this is made.
class HeadlessGame {
public:
    // Offline, the device reports no network from the first frame on. The
    // runtime reports a window of the given size.
    explicit HeadlessGame(RuntimeServices& services, bool offline = false,
                          Options::WindowSize window = Options().window);
    ~HeadlessGame();
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    // Every request on the wire is answered first (the virtual clock stands
    // still meanwhile), then the clock moves on by one frame and the runtime
    // is polled.
    void advanceFrame();
    // False once the game has asked to end.
    bool running() const { return _running; }

    DromlyMobile& app() { return *_app; }
    platform::Stage& stage();
    platform::VirtualClock& clock() { return _clock; }
    platform::DesktopDevice& device() { return _device; }
    // The runtime's stage, whose size a test changes as a window would.
    platform::NativeStage& nativeStage() { return *_nativeStage; }
    const platform::NullRenderer& renderer() const { return _renderer; }

private:
    RuntimeServices& _services;
    platform::VirtualClock _clock;
    platform::DesktopDevice _device;
    bool _running = true;
    std::unique_ptr<platform::NativeStage> _nativeStage;
    platform::NullRenderer _renderer;
    // Drawn again each frame in the room of the last.
    platform::DrawFrame _frame;
    std::unique_ptr<DromlyMobile> _app;
};

}  // namespace dromly
