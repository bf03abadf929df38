/*
 * Plays a headless run frame by frame and turns its outcome into the exit status. What goes into a
 * frame (the asked level, board taps, scripted taps) is handed over before the game advances;
 * logs, statistics and pictures are taken after it. The result is 0, 1 when a picture or GL
 * drawing failed, or 2 when the level is refused or a board tap lies off the board.
 */
#include <algorithm>
#include <iostream>
#include <optional>
#include <string>

#include "AskedLevel.h"
#include "BoardLog.h"
#include "BoardTaps.h"
#include "FrameStats.h"
#include "HeadlessGame.h"
#include "RunSupport.h"
#include "Runs.h"
#include "platform/display/DisplayFramework.h"
#include "platform/display/Stage.h"
#include "platform/render/GameWindow.h"

namespace dromly {

namespace {

bool drawThroughGl(HeadlessGame& game) {
    std::string error;
    if (platform::GameWindow::drawHeadless(game.app().framework().stagePtr(), error, &game.nativeStage()))
        return true;
    std::cerr << "dromly: cannot draw through GL: " << error << "\n";
    return false;
}

}  // namespace

int runHeadless(const Options& options, RuntimeServices& services) {
    HeadlessGame game(services, options.offline, options.window);
    switchTutorials(options);
    reportStage(game.stage(), options.window.width, options.window.height);
    if (!options.taps.empty())
        traceTouches(game.stage(), [&game] { return game.clock().frameCount(); });
    ShownLog shown;
    AskedLevel asked(options);
    BoardLog boards(std::cerr);
    std::optional<FrameStats> stats;
    if (options.stats)
        stats.emplace(*options.stats);
    BoardTaps boardTaps(options.boardTaps, std::cerr);
    // A run tapping a level's board, with no number of frames asked, ends
    // with the level.
    const bool endsWithLevel = !options.boardTaps.empty() && !options.frames;
    // A failed picture does not stop the run; it is remembered here and makes the exit status 1 at
    // the end.
    bool shotsWritten = true;
    // Frames count from 1, as the numbers after "@" on the command line do. Without --frames there
    // is no upper limit, and --frames 0 plays no frame at all.
    for (long frame = 1; game.running() && (!options.frames || frame <= *options.frames); ++frame) {
        if (stats)
            stats->beginFrame();
        asked.frame();
        if (asked.refused())
            return AskedLevel::REFUSED_EXIT;
        boardTaps.frame(frame, game.stage());
        if (boardTaps.state() == BoardTaps::State::OffBoard)
            return 2;
        // Leaving the loop instead of returning still gives the closing summary and the last
        // screenshot.
        if (endsWithLevel && boardTaps.state() == BoardTaps::State::Done)
            break;
        injectTaps(options, frame, game.stage());
        game.advanceFrame();
        shown.frame(frame);
        if (options.logBoard)
            boards.frame(frame);
        // The frame's timing stops before the pictures below are drawn, so their cost stays out of
        // it.
        if (stats)
            stats->endFrame(frame, game.renderer(), game.stage());
        // Tells whether this frame was drawn through GL for a picture, since a frame without GL
        // drawing has no draw calls to report.
        const bool pictured = std::any_of(options.shots.begin(), options.shots.end(),
                                          [frame](const Options::Shot& shot) { return shot.frame == frame; });
        // The writing stands to the left of && so that it happens even after an earlier failure;
        // the other way round, one failed picture would skip the later ones. The GL drawing below
        // keeps the same order.
        shotsWritten =
            writeShotsOfFrame(options, frame, game.app().framework().stagePtr(), &game.nativeStage()) &&
            shotsWritten;
        if (options.drawGl)
            shotsWritten = drawThroughGl(game) && shotsWritten;
        if (stats) {
            if (pictured || options.drawGl)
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
