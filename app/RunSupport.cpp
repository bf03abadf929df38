#include "RunSupport.h"

#include <iostream>

#include "core/events/ScreenEvent.h"
#include "platform/device/Device.h"
#include "platform/display/EventDispatcher.h"
#include "platform/display/NativeStage.h"
#include "platform/display/Stage.h"
#include "platform/display/TouchPhase.h"
#include "platform/render/GameWindow.h"
#include "single/Context.h"
#include "single/controller/LoadController.h"
#include "single/view/GameApp.h"

namespace dromly {

namespace {

constexpr int TAP_TOUCH_ID = 0;

}  // namespace

std::unique_ptr<platform::NativeStage> makeNativeStage(platform::Device& device, int width, int height) {
    auto nativeStage = std::make_unique<platform::NativeStage>(width, height);
    platform::DeviceFacts facts = device.facts();
    if (facts.screenWidthPixels > 0 && facts.screenHeightPixels > 0)
        nativeStage->setFullScreenSize(facts.screenWidthPixels, facts.screenHeightPixels);
    return nativeStage;
}

bool enterAskedLevel(const Options& options, bool entered) {
    if (entered || !options.level || !Context::hasInstance())
        return entered;
    const LoadController& chain = Context::loadController();
    if (chain.firstTimeLoading() || !chain.loadingFinished())
        return false;
    platform::Value boosters = platform::Value::array();
    for (const std::string& name : options.boosters)
        boosters.push_back(name);
    ScreenEvent change(ScreenEvent::CHANGE_SCREEN,
                       {{"screenName", GameApp::GAME_SCREEN},
                        {"initObj", {{"level", *options.level}, {"boosters", boosters}}}});
    Context::dispatcher()->dispatchEvent(change);
    return true;
}

void injectTaps(const Options& options, long frame, platform::Stage& stage) {
    for (const auto& tap : options.taps) {
        if (tap.frame != frame)
            continue;
        stage.touchProcessor().enqueue(TAP_TOUCH_ID, platform::TouchPhase::Began, tap.x, tap.y);
        stage.touchProcessor().enqueue(TAP_TOUCH_ID, platform::TouchPhase::Ended, tap.x, tap.y);
    }
}

bool writeScreenshot(const std::shared_ptr<platform::Stage>& stage, const std::string& path) {
    std::string error;
    if (platform::GameWindow::screenshot(stage, path, error))
        return true;
    std::cerr << "dromly: no screenshot: " << error << "\n";
    return false;
}

}  // namespace dromly
