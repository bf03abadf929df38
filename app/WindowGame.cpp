/*
 * Carries one game through a window, from making the window to the exit status. A successful open
 * builds the native stage and the game and links them to the window through handlers; turn is then
 * called until it returns false, and finish ends the run. Within a turn the window's events come
 * first, then the work of a new frame, then the clock and the services. Whatever wants to stop the
 * run clears _running, and _status keeps an exit code for finish.
 */
#include "WindowGame.h"

#include <SDL.h>

#include <algorithm>
#include <iostream>

#include "DromlyMobile.h"
#include "RuntimeServices.h"
#include "ShellWindowListener.h"
#include "platform/audio/Mixer.h"
#include "platform/display/DisplayFramework.h"
#include "platform/display/NativeStage.h"
#include "platform/native/DesktopNativeServices.h"
#include "platform/render/GameWindow.h"

namespace dromly {

std::unique_ptr<GameBase> WindowGame::mobileShell(platform::Clock& clock, platform::Device& device,
                                                  platform::NativeStage& nativeStage,
                                                  PlatformServices services) {
    return std::make_unique<DromlyMobile>(clock, device, nativeStage, std::move(services));
}

// The options and services are held by reference, so both must outlive this object. The window,
// the native stage and the game are made later, in open.
WindowGame::WindowGame(const Options& options, RuntimeServices& services,
                       std::unique_ptr<platform::DesktopDevice> device, MakeShell makeShell)
    : _options(options),
      _services(services),
      _device(std::move(device)),
      _makeShell(std::move(makeShell)),
      _asked(options),
      _boards(std::cerr),
      _boardTaps(options.boardTaps, std::cerr) {}

// The window is declared before the listener, the native stage and the game, so it is destroyed
// after them and must drop its pointers to them here. It is null if open was not called or failed.
WindowGame::~WindowGame() {
    _restored.disconnect();
    if (_window) {
        _window->setListener(nullptr);
        _window->setStage(nullptr);
        _window->setNativeStage(nullptr);
    }
    // The services outlive this object, so they have to let go of the native stage on every path,
    // including the refused one, where finish leaves it set.
    _services.natives().adMediation().showAdvertsOn(nullptr);
}

// Valid only after open has returned true; until then _app is null.
GameBase& WindowGame::game() {
    return *_app;
}

bool WindowGame::open() {
    platform::GameWindow::Options windowOptions;
    windowOptions.width = _options.window.width;
    windowOptions.height = _options.window.height;
#ifdef __EMSCRIPTEN__
    // The page's canvas keeps the design size and its style scales it, to the
    // window and to full screen alike. A resizable window would have the
    // runtime set the canvas to its style's size on every resize of the page,
    // entering and leaving full screen included, and the game would be drawn
    // for a size the canvas no longer has.
    windowOptions.resizable = false;
#endif
    std::string error;
    _window = platform::GameWindow::open(windowOptions, error);
    if (!_window) {
        std::cerr << "dromly: no game window: " << error << "\n";
        return false;
    }

    _services.useMixer(platform::Mixer::open(), _clock.milliseconds());
    if (_options.offline)
        _device->setNetworkOverride(false);
    // The handler only clears the flag, so the turn in progress can unwind and finish still runs.
    _device->setExitHandler([this] { _running = false; });
    // Sized in drawing pixels, the same unit the listener converts mouse presses to.
    _nativeStage = makeNativeStage(*_device, _window->drawableWidth(), _window->drawableHeight());
    _services.natives().adMediation().showAdvertsOn(_nativeStage.get());
    _window->setNativeStage(_nativeStage.get());

    _app = _makeShell(_clock, *_device, *_nativeStage, _services.platformServices());
    platform::DisplayFramework& framework = _app->framework();
    _listener = std::make_unique<ShellWindowListener>(*_device, *_nativeStage);
    _window->setListener(_listener.get());
    _window->setStage(framework.stagePtr());
    framework.setViewPort(_app->viewPort());
    framework.setDrawer([this](platform::Stage&) { _window->drawFrame(); });
    // The textures are back once the renderer has uploaded them again; the
    // root hears it after the new context's own notice.
    _restored = _window->renderer().onRestored().add(
        [this] { _clock.callLater(0, [this] { _app->framework().texturesRestored(); }); });
    // If the context cannot be made again, the error is printed and the run goes on.
    framework.setContextLossHandler([this] {
        std::string error;
        if (!_window->recreateContext(error))
            std::cerr << "dromly: " << error << "\n";
    });
    // Comes after the view port, the drawer and the loss handler are set, so anything it triggers
    // finds them in place.
    framework.contextCreated();
    reportStage(framework.stage(), _window->drawableWidth(), _window->drawableHeight());

    // A picture drawn mid-run would take the window's drawing context away.
    if (!_options.shots.empty())
        std::cerr << "dromly: screenshots on given frames are taken in headless runs only\n";
    switchTutorials(_options);
    // The counter is passed as a function so that each call reads the frame of that moment, not
    // the one at opening.
    traceTouches(framework.stage(), [this] { return _clock.frameCount(); });
    return true;
}

// Runs once for a change of the clock's count, even when the count has jumped by several. At a
// count of 5 the two logs are given 4, while both kinds of taps are given 5.
void WindowGame::frameDue() {
    _lastFrame = _clock.frameCount();
    _shown.frame(_lastFrame - 1);
    if (_options.logBoard)
        _boards.frame(_lastFrame - 1);
    _asked.frame();
    if (_asked.refused()) {
        _running = false;
        return;
    }
    _boardTaps.frame(_lastFrame, _app->framework().stage());
    // Status 2 takes precedence over the screenshot's result in finish, and returning here skips
    // the injected taps.
    if (_boardTaps.state() == BoardTaps::State::OffBoard) {
        _status = 2;
        _running = false;
        return;
    }
    injectTaps(_options, _lastFrame, _app->framework().stage());
}

bool WindowGame::turn() {
    if (!_running || !_window->processEvents())
        return _running = false;
    if (_clock.frameCount() != _lastFrame) {
        frameDue();
        if (!_running)
            return false;
    }
    // A count raised here is noticed at the top of the next turn, after that turn's window events.
    _clock.update();
    _services.poll(*_device, _clock.milliseconds());
    // Tested with >= because the count may step past the limit. With a limit of 100, the update
    // that reaches 100 ends the run, and frameDue is not called for that count.
    if (_options.frames && _clock.frameCount() >= *_options.frames)
        _running = false;
    return _running;
}

// The cast drops the fraction: 16.7 ms gives 16, and 120 ms is capped at 50. Waking a little early
// costs only a turn with no frame due.
int WindowGame::waitMs() const {
    return static_cast<int>(std::min(MAX_WAIT_MS, _clock.millisecondsToNextEvent()));
}

// Needs a successful open, since it uses the window and the game unchecked. The restore signal is
// cut first so that no new call to the game is queued during the ending.
int WindowGame::finish() {
    _restored.disconnect();
    if (_asked.refused()) {
        _window->setListener(nullptr);
        _window->setStage(nullptr);
        return AskedLevel::REFUSED_EXIT;
    }
    platform::DisplayFramework& framework = _app->framework();
    // Starts true when no screenshot was asked for, so such a run counts as a success; otherwise
    // only a written picture makes it true.
    bool shot = !_options.screenshot;
    if (_options.screenshot && framework.disposed())
        std::cerr << "dromly: no screenshot: the game ended before its last frame\n";
    else if (_options.screenshot)
        shot = writeScreenshot(framework.stagePtr(), *_options.screenshot, _nativeStage.get());
    _window->setListener(nullptr);
    _window->setStage(nullptr);
    _window->setNativeStage(nullptr);
    _services.natives().adMediation().showAdvertsOn(nullptr);
    // A status set during the run wins: taps off the board give 2 even if the screenshot failed
    // too, and a failed screenshot alone gives 1.
    return _status != 0 ? _status : shot ? 0 : 1;
}

}  // namespace dromly
