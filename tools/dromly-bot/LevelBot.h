#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "BotOptions.h"
#include "BotShell.h"
#include "LevelRun.h"
#include "platform/value/Value.h"

namespace dromly::bot {

// What one run ended with.
struct RunResult {
    int32_t level = 0;
    uint64_t seed = 0;
    // "win", "lose", "stuck"; "crash" when the run threw.
    std::string result;
    int32_t moves = 0;
    int32_t movesLeft = 0;
    // The moves left when the last goal was reached (what a designer reads:
    // the moves left at the end have become bonus bombs); none when it never was.
    std::optional<int32_t> movesLeftAtGoals;
    int32_t score = 0;
    int32_t stars = 0;
    // How the level ended ("endSuccess", "endMovesOut", "endTimeOut", ...);
    // empty while it is played.
    std::string ending;
    // The seconds left on the clock of a level against the clock; none in
    // other levels.
    std::optional<int32_t> timeLeft;
    int64_t frames = 0;
    double ms = 0;
    // In the level's order.
    std::vector<GoalCount> goals;
    // Why it was stuck or crashed.
    std::string reason;
    // Every tap the board took, in order: what `replay --taps` plays again.
    std::vector<Tap> taps;

    // {"level","seed","result","ending","moves","movesLeft","movesLeftAtGoals","timeLeft","score","stars",
    // "frames","ms","goals","taps"}, ending null while the level is played,
    // movesLeftAtGoals null while a goal is open, timeLeft null but in a
    // level against the clock, the
    // goals as [{"target","amount","left"}, ...], the taps as "col,row;col,row;...".
    std::string jsonLine() const;
};

// `dromly-bot`: plays levels headless with the game's own classes.
//
// - play: each level of the range from its start, like a player tapping: at
//   every settled board the strategy picks a group of two or more or a bomb.
//   One JSON line per run; run k of --runs plays with seed S + k.
// - replay: one level row (a `LEVELS` entry) played with the given taps, each
//   at a settled board; with --print the board after the build and after
//   every tap.
//
// - loop: the end-game loop's level of each position of a set, as the
//   game's loop model deals them for a stored seed.
//
// Exit statuses: 0 done; 1 bad input, a stuck or crashed run; 2 a bad
// command line.
class LevelBot {
public:
    static constexpr int OK = 0;
    static constexpr int FAILED = 1;
    static constexpr int BAD_USAGE = 2;
    // A run that keeps tapping beyond this many taps counts as stuck.
    static constexpr int MAX_TAPS = 5000;

    static int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

    // One run of `play`, on game data read once for all the runs of the
    // process; or on game data read for this run alone.
    static RunResult playLevel(const BotShell::Feed& feed, int32_t level, uint64_t seed, Strategy strategy,
                               const PastAttempts& attempts = {},
                               const std::vector<std::string>& boosters = {}, bool inGameBoosters = false);
    static RunResult playLevel(const platform::Value& gameData, int32_t level, uint64_t seed,
                               Strategy strategy, const std::vector<std::string>& boosters = {});
    // The difficulty figures of the board as the runner prints them:
    // "rig MATCHES NEEDED: ... | R=.. | Y=.. | G=.. | B=.. | P=..".
    static std::string rigLine(const LevelRun& run);

private:
    static int play(const BotOptions& options, const platform::Value& gameData, std::ostream& out,
                    std::ostream& err);
    static int replay(const BotOptions& options, const platform::Value& gameData, std::ostream& out,
                      std::ostream& err);
    static int loop(const BotOptions& options, const platform::Value& gameData, std::ostream& out,
                    std::ostream& err);
};

}  // namespace dromly::bot
