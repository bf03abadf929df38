/*
 * Starts the game in its browser form: the constructor runs `init`, which registers the web
 * environment before the shared GameBase start-up.
 */
#include "DromlyWeb.h"

#include "single/Context.h"

namespace dromly {

DromlyWeb::DromlyWeb(platform::Clock& clock, platform::Device& device, platform::NativeStage& nativeStage,
                     PlatformServices services)
    : GameBase(clock, device, nativeStage, std::move(services)) {
    init();
}

void DromlyWeb::init() {
    Context::registerEnvironment(Context::WEB_ENVIRONMENT);
    GameBase::init();
}

}  // namespace dromly
