#include "HeadlessGame.h"

#include "RunSupport.h"
#include "RuntimeServices.h"
#include "platform/audio/NullMixer.h"
#include "platform/clock/RealClock.h"
#include "platform/display/DisplayFramework.h"
#include "platform/display/Painter.h"
#include "platform/display/Stage.h"
#include "platform/native/DesktopNativeServices.h"
#include "platform/render/TextureLoader.h"

namespace dromly {

HeadlessGame::HeadlessGame(RuntimeServices& services, bool offline, Options::WindowSize window)
    : _services(services), _clock(platform::RealClock::systemWallMilliseconds()) {
    // The null renderer never uploads a picture: only a screenshot needs pixels.
    platform::TextureLoader::DEFER_DECODING = true;
    // Silence on the virtual clock: playbacks last as long as they would
    // with a device, counted in the run's own frames.
    _services.useMixer(std::make_shared<platform::NullMixer>(), _clock.milliseconds());
    _device.setExitHandler([this] { _running = false; });
    if (offline)
        _device.setNetworkOverride(false);
    _nativeStage = makeNativeStage(_device, window.width, window.height);
    _services.natives().adMediation().showAdvertsOn(_nativeStage.get());
    _app = std::make_unique<DromlyMobile>(_clock, _device, *_nativeStage, _services.platformServices());
    _app->framework().setDrawer([this](platform::Stage& stage) {
        platform::Painter::drawFrame(stage, _frame, _nativeStage.get());
        _renderer.render(_frame);
    });
    _app->framework().contextCreated();
}

HeadlessGame::~HeadlessGame() {
    _services.natives().adMediation().showAdvertsOn(nullptr);
}

void HeadlessGame::advanceFrame() {
    _services.awaitNetwork();
    _clock.advanceFrames(1);
    _services.poll(_device, _clock.milliseconds());
}

platform::Stage& HeadlessGame::stage() {
    return _app->framework().stage();
}

}  // namespace dromly
