#include <cstdlib>
#include <iostream>
#include <memory>

#include "DromlyMobile.h"
#include "Options.h"
#include "RenderDemo.h"
#include "core/service/ServiceCaller.h"
#include "core/utils/RandomSource.h"
#include "core/utils/ViewUtil.h"
#include "platform/clock/RealClock.h"
#include "platform/clock/VirtualClock.h"
#include "platform/device/DesktopDevice.h"
#include "platform/display/DisplayFramework.h"
#include "platform/display/NativeStage.h"
#include "platform/display/Painter.h"
#include "platform/display/TouchPhase.h"
#include "platform/net/CurlHttpClient.h"
#include "platform/render/GameWindow.h"
#include "platform/render/NullRenderer.h"
#include "platform/storage/AppStorage.h"
#include "single/controller/SetupMap.h"

namespace {

// A phone held upright, small enough for a desktop screen.
constexpr int WINDOW_WIDTH = 450;
constexpr int WINDOW_HEIGHT = 800;
constexpr int TAP_TOUCH_ID = 0;

void takeDeployment(const dromly::Options& options) {
    auto setting = [](const char* name, std::string& into) {
        if (const char* value = std::getenv(name))
            into = value;
    };
    dromly::SetupMap::Deployment& deployment = dromly::SetupMap::DEPLOYMENT;
    setting("DROMLY_API_PATH", deployment.apiPath);
    setting("DROMLY_KEY", deployment.key);
    setting("DROMLY_CIPHER_KEY", deployment.cipherKey);
    setting("DROMLY_CONTACT_US_MAIL", deployment.contactUsMail);
    setting("DROMLY_INTEGRATION_SERVER", deployment.integrationServer);
    if (options.server)
        deployment.apiPath = *options.server;
}

void injectTaps(const dromly::Options& options, long frame, platform::Stage& stage) {
    for (const auto& tap : options.taps) {
        if (tap.frame != frame)
            continue;
        stage.touchProcessor().enqueue(TAP_TOUCH_ID, platform::TouchPhase::Began, tap.x, tap.y);
        stage.touchProcessor().enqueue(TAP_TOUCH_ID, platform::TouchPhase::Ended, tap.x, tap.y);
    }
}

// The same game with no window: the null renderer and a virtual clock
// stepped one frame (1000/60 ms) at a time.
int runHeadless(const dromly::Options& options, platform::HttpClient& http) {
    platform::VirtualClock clock(platform::RealClock::systemWallMilliseconds());
    platform::DesktopDevice device;
    bool running = true;
    device.setExitHandler([&running] { running = false; });
    dromly::ViewUtil::setDeviceFactsSource([&device] { return device.facts(); });

    platform::NativeStage nativeStage(WINDOW_WIDTH, WINDOW_HEIGHT);
    platform::DeviceFacts facts = device.facts();
    nativeStage.setFullScreenSize(facts.screenWidthPixels, facts.screenHeightPixels);

    dromly::DromlyMobile app(clock, device, nativeStage);
    platform::NullRenderer renderer;
    app.framework().setDrawer(
        [&renderer](platform::Stage& stage) { renderer.render(platform::Painter::drawFrame(stage)); });
    app.framework().contextCreated();

    for (long frame = 1; running && (!options.frames || frame <= *options.frames); ++frame) {
        injectTaps(options, frame, app.framework().stage());
        clock.advanceFrames(1);
        http.poll();
        device.update(clock.milliseconds());
    }
    std::cerr << "dromly: " << clock.frameCount() << " frames, " << renderer.framesRendered() << " drawn\n";
    if (options.screenshot) {
        std::string error;
        if (!platform::GameWindow::screenshot(app.framework().stagePtr(), *options.screenshot, error)) {
            std::cerr << "dromly: no screenshot: " << error << "\n";
            return 1;
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "--render-demo")
        return runRenderDemo(argc > 2 ? argv[2] : "");
    dromly::Options options;
    std::string error;
    if (!dromly::Options::parse(argc, argv, options, error)) {
        std::cerr << "dromly: " << error << "\n" << dromly::Options::usage();
        return 2;
    }
    if (options.help) {
        std::cout << dromly::Options::usage();
        return 0;
    }
    if (options.version) {
        std::cout << dromly::SetupMap::VERSION << std::endl;
        return 0;
    }
    if (options.storage)
        platform::AppStorage::DIRECTORY = *options.storage;
    takeDeployment(options);
    dromly::RandomSource::seedFromSystem();
    auto http = std::make_shared<platform::CurlHttpClient>();
    dromly::ServiceCaller::setHttpClient(http);

    if (!options.headless)
        std::cerr << "dromly: this build has no game window yet; running headless\n";
    int code = runHeadless(options, *http);
    dromly::ServiceCaller::setHttpClient(nullptr);
    return code;
}
