#include <algorithm>
#include <iostream>
#include <optional>

#include "AskedLevel.h"
#include "BoardLog.h"
#include "FrameStats.h"
#include "HeadlessGame.h"
#include "RunSupport.h"
#include "Runs.h"
#include "platform/display/DisplayFramework.h"
#include "platform/display/EventListener.h"
#include "platform/display/Stage.h"
#include "platform/display/TouchEvent.h"
#include "platform/render/GameWindow.h"

namespace dromly {

namespace {

// A scripted run says where each touch began and ended, and on which frame,
// as the game's stage received it.
void traceTouches(HeadlessGame& game) {
    game.stage().addEventListener(
        platform::TouchEvent::TOUCH, platform::EventListener([&game](platform::Event& event) {
            auto* touch = dynamic_cast<platform::TouchEvent*>(&event);
            if (!touch || event.currentTarget() != &game.stage())
                return;
            for (const platform::Touch& t : touch->touches()) {
                if (t.phase() != platform::TouchPhase::Began && t.phase() != platform::TouchPhase::Ended)
                    continue;
                std::cerr << "dromly: touch "
                          << (t.phase() == platform::TouchPhase::Began ? "began" : "ended") << " at "
                          << t.globalX() << "," << t.globalY() << " on frame " << game.clock().frameCount()
                          << "\n";
            }
        }));
}

}  // namespace

int runHeadless(const Options& options, RuntimeServices& services) {
    HeadlessGame game(services, options.offline, options.window);
    std::cerr << "dromly: stage " << game.stage().stageWidth() << "x" << game.stage().stageHeight()
              << " in a " << options.window.width << "x" << options.window.height << " window\n";
    if (!options.taps.empty())
        traceTouches(game);
    AskedLevel asked(options);
    BoardLog boards(std::cerr);
    std::optional<FrameStats> stats;
    if (options.stats)
        stats.emplace(*options.stats);
    bool shotsWritten = true;
    for (long frame = 1; game.running() && (!options.frames || frame <= *options.frames); ++frame) {
        if (stats)
            stats->beginFrame();
        asked.frame();
        if (asked.refused())
            return AskedLevel::REFUSED_EXIT;
        injectTaps(options, frame, game.stage());
        game.advanceFrame();
        if (options.logBoard)
            boards.frame(frame);
        if (stats)
            stats->endFrame(frame, game.renderer(), game.stage());
        const bool pictured = std::any_of(options.shots.begin(), options.shots.end(),
                                          [frame](const Options::Shot& shot) { return shot.frame == frame; });
        shotsWritten =
            writeShotsOfFrame(options, frame, game.app().framework().stagePtr(), &game.nativeStage()) &&
            shotsWritten;
        if (stats) {
            if (pictured)
                stats->drewThroughGl(platform::GameWindow::screenshotDrawCalls());
            stats->flush();
        }
    }
    std::cerr << "dromly: " << game.clock().frameCount() << " frames, " << game.renderer().framesRendered()
              << " drawn\n";
    if (options.screenshot &&
        !writeScreenshot(game.app().framework().stagePtr(), *options.screenshot, &game.nativeStage()))
        return 1;
    return shotsWritten ? 0 : 1;
}

}  // namespace dromly
