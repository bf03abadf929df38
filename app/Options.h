#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/utils/CellList.h"
#include "platform/value/Value.h"

namespace dromly {

// What the command line asks of a run.
struct Options {
    // Pressed on `frame` and let go `holdFrames` frames later (0: on the
    // same frame, a tap).
    struct Tap {
        float x = 0;
        float y = 0;
        long frame = 0;
        long holdFrames = 0;
    };
    // The window's size in pixels, or the size a headless run's runtime
    // reports for it.
    struct WindowSize {
        int width = 0;
        int height = 0;
    };
    // A picture of the stage as drawn on a frame of the run.
    struct Shot {
        std::string path;
        long frame = 0;
    };

    bool headless = false;
    // A phone held upright, small enough for a desktop screen.
    WindowSize window{450, 800};
    std::optional<long> frames;
    // The picture after the last frame.
    std::optional<std::string> screenshot;
    // Pictures on given frames ("--screenshot FILE@FRAME"), in the order asked.
    std::vector<Shot> shots;
    std::optional<std::string> storage;
    std::optional<std::string> server;
    // The device reports no network, as a phone in flight mode would.
    bool offline = false;
    std::vector<Tap> taps;
    // Straight into this level once the start-up has fed the models, with
    // these boosters chosen, instead of the map.
    std::optional<int> level;
    // A level row (a `LEVELS` entry) played as that level in place of the
    // game data's row of its number ("--level-row FILE"): a board made for
    // a test or a tuning session, entered as `--level` enters a level.
    platform::Value levelRow;
    std::vector<std::string> boosters;
    // Seeds the random source, so that a scripted run replays exactly.
    std::optional<unsigned long long> seed;
    // A JSON file that scripts the desktop's stand-ins for the store, the
    // adverts, the consent form, the social network, Apple sign-in and the
    // store rating.
    std::optional<std::string> sandbox;
    // Cells of the asked level's board, each tapped on the next board at
    // rest ("--board-taps col,row;..."), the form the level runner prints.
    std::vector<Cell> boardTaps;
    // The board on standard error each time it settles.
    bool logBoard = false;
    // Plays without the tutorial steps, as the level runner does, so that its
    // taps replay to the same boards; board taps imply it.
    bool noTutorials = false;
    // Headless: one JSON line a frame with what the frame cost and drew.
    std::optional<std::string> stats;
    // Headless: every frame drawn through a headless GL context as well, as
    // a picture would be, so the statistics count its GL draw calls.
    bool drawGl = false;
    bool version = false;
    bool help = false;

    // False, with the reason in `error`, for anything it cannot read.
    static bool parse(int argc, char** argv, Options& options, std::string& error);
    // One tap "x,y@frame" (stage coordinates; the frame counts from 1).
    static bool parseTap(const std::string& text, Tap& tap);
    // "FILE@FRAME" into a shot on that frame; false for a plain file name
    // or a frame below 1.
    static bool parseShot(const std::string& text, Shot& shot);
    // "WIDTHxHEIGHT" in pixels, each from 100 to 4096.
    static bool parseWindow(const std::string& text, WindowSize& size);
    // A file of taps, one per line; blank lines and lines starting with '#'
    // are skipped.
    static bool readTaps(const std::string& path, std::vector<Tap>& taps, std::string& error);
    // The level row in the file, refused with the reason when it cannot be
    // a level.
    static bool readLevelRow(const std::string& path, platform::Value& row, std::string& error);
    static std::string usage();
};

}  // namespace dromly
