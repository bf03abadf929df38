#pragma once

#include <optional>
#include <string>
#include <vector>

namespace dromly {

// What the command line asks of a run.
struct Options {
    struct Tap {
        float x = 0;
        float y = 0;
        long frame = 0;
    };

    bool headless = false;
    std::optional<long> frames;
    std::optional<std::string> screenshot;
    std::optional<std::string> storage;
    std::optional<std::string> server;
    // The device reports no network, as a phone in flight mode would.
    bool offline = false;
    std::vector<Tap> taps;
    // Straight into this level once the start-up has fed the models, with
    // these boosters chosen, instead of the map.
    std::optional<int> level;
    std::vector<std::string> boosters;
    // Seeds the random source, so that a scripted run replays exactly.
    std::optional<unsigned long long> seed;
    bool version = false;
    bool help = false;

    // False, with the reason in `error`, for anything it cannot read.
    static bool parse(int argc, char** argv, Options& options, std::string& error);
    // One tap "x,y@frame" (stage coordinates; the frame counts from 1).
    static bool parseTap(const std::string& text, Tap& tap);
    // A file of taps, one per line; blank lines and lines starting with '#'
    // are skipped.
    static bool readTaps(const std::string& path, std::vector<Tap>& taps, std::string& error);
    static std::string usage();
};

}  // namespace dromly
