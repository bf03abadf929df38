#include <iostream>

#include "DromlyMobile.h"
#include "RunSupport.h"
#include "Runs.h"
#include "RuntimeServices.h"
#include "platform/audio/NullMixer.h"
#include "platform/clock/RealClock.h"
#include "platform/clock/VirtualClock.h"
#include "platform/device/DesktopDevice.h"
#include "platform/display/DisplayFramework.h"
#include "platform/display/NativeStage.h"
#include "platform/display/Painter.h"
#include "platform/render/NullRenderer.h"

namespace dromly {

int runHeadless(const Options& options, RuntimeServices& services) {
    platform::VirtualClock clock(platform::RealClock::systemWallMilliseconds());
    // Silence on the virtual clock: playbacks last as long as they would
    // with a device, counted in the run's own frames.
    services.useMixer(std::make_shared<platform::NullMixer>(), clock.milliseconds());
    platform::DesktopDevice device;
    bool running = true;
    device.setExitHandler([&running] { running = false; });
    auto nativeStage = makeNativeStage(device, WINDOW_WIDTH, WINDOW_HEIGHT);

    DromlyMobile app(clock, device, *nativeStage);
    platform::NullRenderer renderer;
    app.framework().setDrawer(
        [&renderer](platform::Stage& stage) { renderer.render(platform::Painter::drawFrame(stage)); });
    // Nothing to wait for: the null renderer's context is there at once.
    app.framework().contextCreated();

    for (long frame = 1; running && (!options.frames || frame <= *options.frames); ++frame) {
        injectTaps(options, frame, app.framework().stage());
        clock.advanceFrames(1);
        services.poll(device, clock.milliseconds());
    }
    std::cerr << "dromly: " << clock.frameCount() << " frames, " << renderer.framesRendered() << " drawn\n";
    if (options.screenshot && !writeScreenshot(app.framework().stagePtr(), *options.screenshot))
        return 1;
    return 0;
}

}  // namespace dromly
