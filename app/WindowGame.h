#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "AskedLevel.h"
#include "BoardLog.h"
#include "BoardTaps.h"
#include "Options.h"
#include "RunSupport.h"
#include "platform/clock/RealClock.h"
#include "platform/device/DesktopDevice.h"
#include "platform/signal/SignalConnection.h"
#include "single/GameBase.h"
#include "single/PlatformServices.h"

namespace platform {
class GameWindow;
class NativeStage;
}  // namespace platform

namespace dromly {

class RuntimeServices;
class ShellWindowListener;

// The game in a window on the real clock, one turn of the frame loop at a
// time: the desktop's loop turns it between waits for events, the browser's
// frame callback once a frame. Both loops share this one body.
class WindowGame {
public:
    // The longest a desktop loop sleeps between turns, so the network and
    // the device are polled even when no frame is due.
    static constexpr double MAX_WAIT_MS = 50;

    // Makes the document class over the runtime's pieces.
    using MakeShell = std::function<std::unique_ptr<GameBase>(platform::Clock&, platform::Device&,
                                                              platform::NativeStage&, PlatformServices)>;
    // The desktop's: the mobile document class.
    static std::unique_ptr<GameBase> mobileShell(platform::Clock& clock, platform::Device& device,
                                                 platform::NativeStage& nativeStage,
                                                 PlatformServices services);

    WindowGame(const Options& options, RuntimeServices& services,
               std::unique_ptr<platform::DesktopDevice> device, MakeShell makeShell);
    ~WindowGame();
    WindowGame(const WindowGame&) = delete;
    WindowGame& operator=(const WindowGame&) = delete;

    // Opens the window and starts the game in it; false with a line on
    // standard error when no window can be made.
    bool open();
    // One turn of the loop: the window's events, the frame when one is due,
    // the network and the device. False once the run is over.
    bool turn();
    // How long the loop may wait for an event before the next turn.
    int waitMs() const;
    // Ends the run (the screenshot asked for, the window let go); the
    // process's exit status.
    int finish();

    platform::DesktopDevice& device() { return *_device; }
    platform::NativeStage& nativeStage() { return *_nativeStage; }
    GameBase& game();

private:
    void frameDue();

    const Options& _options;
    RuntimeServices& _services;
    // Declared in the order the desktop's run made them: the window goes last.
    std::unique_ptr<platform::GameWindow> _window;
    platform::RealClock _clock;
    std::unique_ptr<platform::DesktopDevice> _device;
    MakeShell _makeShell;
    std::unique_ptr<platform::NativeStage> _nativeStage;
    std::unique_ptr<GameBase> _app;
    std::unique_ptr<ShellWindowListener> _listener;
    platform::SignalConnection _restored;
    AskedLevel _asked;
    BoardLog _boards;
    BoardTaps _boardTaps;
    ShownLog _shown;
    long _lastFrame = 0;
    bool _running = true;
    int _status = 0;
};

}  // namespace dromly
