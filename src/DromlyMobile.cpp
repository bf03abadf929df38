/*
 * Starts the game in its mobile form. The constructor runs `init`, which registers the environment
 * before the shared start-up and opens the debug window after it; `showPreloading` puts the splash
 * picture on the native stage.
 */
#include "DromlyMobile.h"

#include "core/utils/OnScreenLogger.h"
#include "platform/display/DisplayFramework.h"
#include "platform/display/NativeStage.h"
#include "single/Context.h"

namespace dromly {

DromlyMobile::DromlyMobile(platform::Clock& clock, platform::Device& device,
                           platform::NativeStage& nativeStage, PlatformServices services)
    : GameBase(clock, device, nativeStage, std::move(services)) {
    init();
}

DromlyMobile::~DromlyMobile() {
    // The logger holds a pointer to this object's clock and must not keep it past this point.
    OnScreenLogger::setClock(nullptr);
}

void DromlyMobile::init() {
    Context::registerEnvironment(Context::MOBILE_ENVIRONMENT);
    GameBase::init();
    OnScreenLogger::setClock(&clock());
    // Comes after GameBase::init because it uses the framework's stage.
    OnScreenLogger::createDebugWindow(framework().stage());
}

platform::NativeOverlayPtr DromlyMobile::SplashScreen() {
    return std::make_shared<platform::NativeOverlay>("SplashScreen", SPLASH_WIDTH, SPLASH_HEIGHT);
}

void DromlyMobile::showPreloading() {
    if (!_preloadingNeeded)
        return;
    if (!_preloading) {
        _preloading = SplashScreen();
        _preloading->setSmoothing(true);
    }
    nativeStage().addChild(_preloading);
    // Fill the height; should that leave the sides bare, fill the width.
    float scale = _viewPort.height / _preloading->naturalHeight();
    // For a 1024 x 768 view, filling the height gives 0.75 and a width of 576, so the scale
    // becomes 1024 / 768 = 1.33.
    if (_preloading->naturalWidth() * scale < _viewPort.width)
        scale = _viewPort.width / _preloading->naturalWidth();
    _preloading->setScaleX(scale);
    _preloading->setScaleY(scale);
    _preloading->setX((_viewPort.width - _preloading->width()) / 2);
    _preloading->setY(0);
}

}  // namespace dromly
