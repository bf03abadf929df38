#include <iostream>

#include "HeadlessGame.h"
#include "RunSupport.h"
#include "Runs.h"
#include "platform/display/DisplayFramework.h"

namespace dromly {

int runHeadless(const Options& options, RuntimeServices& services) {
    HeadlessGame game(services);
    for (long frame = 1; game.running() && (!options.frames || frame <= *options.frames); ++frame) {
        injectTaps(options, frame, game.stage());
        game.advanceFrame();
    }
    std::cerr << "dromly: " << game.clock().frameCount() << " frames, " << game.renderer().framesRendered()
              << " drawn\n";
    if (options.screenshot && !writeScreenshot(game.app().framework().stagePtr(), *options.screenshot))
        return 1;
    return 0;
}

}  // namespace dromly
