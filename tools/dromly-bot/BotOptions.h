#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/utils/CellList.h"

namespace dromly::bot {

// How the runner chooses its taps.
enum class Strategy { Largest, Goals, Random };

// A cell of the board: column, row.
using Tap = Cell;

// The player's past attempts at the level played; a new player has none.
struct PastAttempts {
    int32_t fails = 0;
    int32_t close = 0;
};

// The command line of `dromly-bot`, read whole before anything runs.
//
//   dromly-bot play [--data FILE] --levels A-B --seed S [--runs N] [--strategy largest|goals|random]
//                   [--boosters a,b] [--in-game-boosters] [--rig FILE.json] [--fails N] [--close N]
//   dromly-bot replay [--data FILE] --level FILE.json --seed S --taps "col,row;NAME:col,row;..."
//                     [--boosters a,b] [--print] [--rig FILE.json] [--fails N] [--close N]
//   dromly-bot loop [--data FILE] --seed S [--set N] --positions P
struct BotOptions {
    enum class Command { Play, Replay, Loop };

    // The most positions `loop` deals: each replays every position before it.
    static constexpr int32_t MAX_POSITIONS = 1000;

    Command command = Command::Play;
    // The game data file; empty: the one the build packages beside the runner.
    std::string dataFile;
    int32_t firstLevel = 0;
    int32_t lastLevel = 0;
    uint64_t seed = 0;
    int32_t runs = 1;
    Strategy strategy = Strategy::Goals;
    std::string levelFile;
    std::vector<Tap> taps;
    // The boosters chosen on the start panel, thrown onto the board as the
    // level starts.
    std::vector<std::string> boosters;
    // The runner takes a hammer from its stock to a goal object that nothing
    // but the hammer removes, as a player must to win such a level.
    bool useInGameBoosters = false;
    bool print = false;
    // The difficulty configuration used in place of the packaged one; empty
    // keeps the packaged one.
    std::string rigFile;
    PastAttempts attempts;

    // The loop's stored seed (signed), its set number and the positions dealt.
    int32_t loopSeed = 0;
    int32_t set = 1;
    int32_t positions = 0;

    // The boosters a tap can arm, and those the start can throw.
    static const std::vector<std::string>& inGameBoosters();
    static const std::vector<std::string>& preLevelBoosters();

    // The options, or the one line that says what is wrong with them.
    using Result = std::pair<std::optional<BotOptions>, std::string>;
    static Result parse(const std::vector<std::string>& args);
    static std::string usage();
    // The usage with what the runner prints and its exit statuses.
    static std::string help();
    static bool asksForHelp(const std::vector<std::string>& args);
    static const char* strategyName(Strategy strategy);
};

}  // namespace dromly::bot
