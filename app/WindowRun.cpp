#include <SDL.h>

#include <algorithm>
#include <iostream>

#include "AskedLevel.h"
#include "BoardLog.h"
#include "BoardTaps.h"
#include "DromlyMobile.h"
#include "RunSupport.h"
#include "Runs.h"
#include "RuntimeServices.h"
#include "ShellWindowListener.h"
#include "platform/audio/Mixer.h"
#include "platform/clock/RealClock.h"
#include "platform/device/DesktopDevice.h"
#include "platform/display/DisplayFramework.h"
#include "platform/display/NativeStage.h"
#include "platform/native/DesktopNativeServices.h"
#include "platform/render/GameWindow.h"

namespace dromly {

namespace {

// The longest the loop sleeps, so the network and the device are polled
// even when no frame is due.
constexpr double MAX_WAIT_MS = 50;

}  // namespace

int runWindow(const Options& options, RuntimeServices& services) {
    platform::GameWindow::Options windowOptions;
    windowOptions.width = options.window.width;
    windowOptions.height = options.window.height;
    std::string error;
    auto window = platform::GameWindow::open(windowOptions, error);
    if (!window) {
        std::cerr << "dromly: no game window: " << error << "\n";
        return 1;
    }

    platform::RealClock clock;
    services.useMixer(platform::Mixer::open(), clock.milliseconds());
    platform::DesktopDevice device;
    if (options.offline)
        device.setNetworkOverride(false);
    bool running = true;
    device.setExitHandler([&running] { running = false; });
    auto nativeStage = makeNativeStage(device, window->drawableWidth(), window->drawableHeight());
    services.natives().adMediation().showAdvertsOn(nativeStage.get());
    window->setNativeStage(nativeStage.get());

    DromlyMobile app(clock, device, *nativeStage, services.platformServices());
    platform::DisplayFramework& framework = app.framework();
    ShellWindowListener listener(device, *nativeStage);
    window->setListener(&listener);
    window->setStage(framework.stagePtr());
    framework.setViewPort(app.viewPort());
    framework.setDrawer([&window](platform::Stage&) { window->drawFrame(); });
    // The textures are back once the renderer has uploaded them again; the
    // root hears it after the new context's own notice.
    auto restored = window->renderer().onRestored().add(
        [&clock, &framework] { clock.callLater(0, [&framework] { framework.texturesRestored(); }); });
    framework.setContextLossHandler([&window] {
        std::string error;
        if (!window->recreateContext(error))
            std::cerr << "dromly: " << error << "\n";
    });
    framework.contextCreated();
    reportStage(framework.stage(), window->drawableWidth(), window->drawableHeight());

    // A picture drawn mid-run would take the window's drawing context away.
    if (!options.shots.empty())
        std::cerr << "dromly: screenshots on given frames are taken in headless runs only\n";
    long lastFrame = 0;
    AskedLevel asked(options);
    BoardLog boards(std::cerr);
    switchTutorials(options);
    BoardTaps boardTaps(options.boardTaps, std::cerr);
    ShownLog shown;
    traceTouches(framework.stage(), [&clock] { return clock.frameCount(); });
    int status = 0;
    while (running && window->processEvents()) {
        if (clock.frameCount() != lastFrame) {
            lastFrame = clock.frameCount();
            shown.frame(lastFrame - 1);
            if (options.logBoard)
                boards.frame(lastFrame - 1);
            asked.frame();
            if (asked.refused())
                break;
            boardTaps.frame(lastFrame, framework.stage());
            if (boardTaps.state() == BoardTaps::State::OffBoard) {
                status = 2;
                break;
            }
            injectTaps(options, lastFrame, framework.stage());
        }
        clock.update();
        services.poll(device, clock.milliseconds());
        if (options.frames && clock.frameCount() >= *options.frames)
            break;
        SDL_WaitEventTimeout(nullptr,
                             static_cast<int>(std::min(MAX_WAIT_MS, clock.millisecondsToNextEvent())));
    }
    restored.disconnect();
    if (asked.refused()) {
        window->setListener(nullptr);
        window->setStage(nullptr);
        return AskedLevel::REFUSED_EXIT;
    }
    bool shot = !options.screenshot;
    if (options.screenshot && framework.disposed())
        std::cerr << "dromly: no screenshot: the game ended before its last frame\n";
    else if (options.screenshot)
        shot = writeScreenshot(framework.stagePtr(), *options.screenshot, nativeStage.get());
    window->setListener(nullptr);
    window->setStage(nullptr);
    window->setNativeStage(nullptr);
    services.natives().adMediation().showAdvertsOn(nullptr);
    return status != 0 ? status : shot ? 0 : 1;
}

}  // namespace dromly
