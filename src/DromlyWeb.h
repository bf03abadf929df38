#pragma once

#include "single/GameBase.h"

namespace dromly {

// The document class of the web build: registers the web environment before
// anything reads it. The shell's web branches do the rest: the fixed design
// stage inside the page, full screen with side bars, and the preloading
// animation until the start screen shows.
class DromlyWeb : public GameBase {
public:
    DromlyWeb(platform::Clock& clock, platform::Device& device, platform::NativeStage& nativeStage,
              PlatformServices services = {});

protected:
    void init() override;
};

}  // namespace dromly
