#pragma once

#include "single/GameBase.h"

namespace dromly {

// The document class of the mobile build: registers the mobile environment
// before anything reads it and covers the screen with the splash picture
// until the start screen shows.
class DromlyMobile : public GameBase {
public:
    // The natural size of the packaged splash picture.
    static inline const float SPLASH_WIDTH = 768;
    static inline const float SPLASH_HEIGHT = 1024;

    DromlyMobile(platform::Clock& clock, platform::Device& device, platform::NativeStage& nativeStage,
                 PlatformServices services = {});
    ~DromlyMobile() override;

protected:
    void init() override;
    void showPreloading() override;

private:
    static platform::NativeOverlayPtr SplashScreen();
};

}  // namespace dromly
