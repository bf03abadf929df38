// The board as the level runner plays it, on the packaged game data:
// - a 30-move plain-cube level played headless by the bot, a fresh game
//   started for every run: target at most a third of the 35 to 40 ms it
//   took before the board kept its cells' occupants (about 12 ms);
// - the group search of a tap on a full 9 x 9 board: target at most 1 us;
// - one engine frame on a 9 x 9 board while objects fall: target under 8 us;
// - growth: the bot's cost per move (`per_move`) on a 15 x 15 board at most
//   twice that on a 9 x 9 board (`botCostPerMoveBySide/15` against `/9`);
// - a frame of a board at rest: no allocation (`allocations` a frame; the
//   first hint's lists grow once, a fixed count whatever the frames run).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <optional>
#include <string>

#include "BotShell.h"
#include "LevelBot.h"
#include "LevelRun.h"
#include "TapChooser.h"
#include "core/utils/LogUtil.h"
#include "single/board/controllers/GameController.h"
#include "single/board/managers/PhysicsManager.h"
#include "single/board/registry/GameFieldView.h"
#include "single/model/BoardConfig.h"
#include "support/Allocations.h"

namespace {

using dromly::bot::BotShell;
using dromly::bot::LevelRun;
using platform::Value;

constexpr int SIZE = 9;
constexpr int LEVEL = 2;

// A board of cubes of four colours in a fixed pattern, 9 x 9 unless asked:
// groups of one to a few cubes, as on a board in play. `random` fills it with
// random cubes.
Value level(bool random, int moves, int reds, int side = SIZE) {
    Value rows = Value::array();
    for (int r = 0; r < side; ++r) {
        std::string cells;
        for (int c = 0; c < side; ++c)
            cells += (random ? "6" : std::to_string(1 + (c * 7 + r * 3 + (c * r) % 5) % 4)) + " ";
        rows.push_back(cells);
    }
    const Value goals = Value::array({{{"taskType", "colorTask"}, {"target", 1}, {"amount", reds}}});
    return Value::array({LEVEL,
                         "tasks",
                         {30, 60, 100},
                         {{"score", 2000}, {"moves", moves}, {"objectTypes", {1, 2, 3, 4}}, {"tasks", goals}},
                         rows});
}

Value gameData(const Value& levelRow) {
    static const Value packaged = [] {
        std::string error;
        return BotShell::readGameData(std::string(DROMLY_BINARY_DIR) + "/data/mobileData.bin", error)
            .value_or(Value::object());
    }();
    Value data = packaged;
    data["LEVELS"] = Value::array({levelRow});
    return data;
}

void quiet() {
    dromly::LogUtil::setConsole([](const std::string&) {});
}

// A fresh game for every run, each on the next seed, fed from game data read
// once as `dromly-bot play` reads it; the moves made, in all.
int64_t playRuns(benchmark::State& state, const BotShell::Feed& data) {
    uint64_t seed = 1;
    int64_t moves = 0;
    for (auto _ : state) {
        const dromly::bot::RunResult result =
            dromly::bot::LevelBot::playLevel(data, LEVEL, seed++, dromly::bot::Strategy::Goals);
        moves += result.moves;
        benchmark::DoNotOptimize(result.score);
    }
    state.counters["moves"] =
        benchmark::Counter(static_cast<double>(moves), benchmark::Counter::kAvgIterations);
    return moves;
}

void levelPlayedByTheBot(benchmark::State& state) {
    quiet();
    playRuns(state, BotShell::Feed(gameData(level(true, 30, 40))));
}
BENCHMARK(levelPlayedByTheBot)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The same level of random cubes on a square board of the side asked for;
// time per move, the board's growth in cells set against the cost of a move.
// The engine plays any size; the catalogue's bound is the game screen's, so
// it is raised to the side for these runs alone.
void botCostPerMoveBySide(benchmark::State& state) {
    quiet();
    const int side = static_cast<int>(state.range(0));
    const int32_t rows = dromly::BoardConfig::MAX_LAYOUT_ROWS,
                  columns = dromly::BoardConfig::MAX_LAYOUT_COLUMNS;
    dromly::BoardConfig::MAX_LAYOUT_ROWS = std::max(rows, side);
    dromly::BoardConfig::MAX_LAYOUT_COLUMNS = std::max(columns, side);
    const int64_t moves = playRuns(state, BotShell::Feed(gameData(level(true, 30, 1000000, side))));
    dromly::BoardConfig::MAX_LAYOUT_ROWS = rows;
    dromly::BoardConfig::MAX_LAYOUT_COLUMNS = columns;
    if (moves == 0)
        state.SkipWithError("no move was played");
    state.counters["per_move"] = benchmark::Counter(
        static_cast<double>(moves), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(botCostPerMoveBySide)->Arg(9)->Arg(15)->Unit(benchmark::kMillisecond);

void groupSearchOnAFullBoard(benchmark::State& state) {
    quiet();
    BotShell shell(gameData(level(false, 30, 40)), 1);
    LevelRun run(shell, LEVEL);
    dromly::GameFieldView& board = *dromly::GameController::getGameFieldView();
    const platform::Point tapped(4, 4);
    const int32_t color = dromly::GameFieldView::getObjectFromCell(4, 4)->objectColor();
    for (auto _ : state)
        benchmark::DoNotOptimize(board.getMatchObjectsByColor(tapped, color));
}
BENCHMARK(groupSearchOnAFullBoard);

// Frames after a tap: the group leaves and the cubes above it fall; a new
// tap (not timed) starts the next fall once the board has settled.
void engineFrameWhileObjectsFall(benchmark::State& state) {
    quiet();
    // Enough moves for every frame the benchmark asks for.
    BotShell shell(gameData(level(true, 100000, 1000000)), 3);
    LevelRun run(shell, LEVEL);
    dromly::bot::TapChooser chooser(dromly::bot::Strategy::Largest);
    int64_t falling = 0;
    for (auto _ : state) {
        if (dromly::PhysicsManager::isBoardStablePhysically()) {
            state.PauseTiming();
            if (run.advance() != LevelRun::Stop::Decision) {
                state.SkipWithError("the level ended");
                break;
            }
            if (std::optional<dromly::bot::Tap> tap = chooser.choose())
                run.tap(*tap);
            state.ResumeTiming();
        }
        shell.advanceFrame();
        ++falling;
    }
    state.counters["frames"] = static_cast<double>(falling);
}
BENCHMARK(engineFrameWhileObjectsFall)->Unit(benchmark::kMicrosecond);

// The frames while the player looks at a settled board, the hint's sparkle
// coming after its eight seconds included.
void boardFrameAtRest(benchmark::State& state) {
    quiet();
    BotShell shell(gameData(level(true, 100000, 1000000)), 3);
    LevelRun run(shell, LEVEL);
    if (run.advance() != LevelRun::Stop::Decision) {
        state.SkipWithError("the board did not settle");
        return;
    }
    const int64_t before = dromly::bench::allocationsSoFar();
    int64_t frames = 0;
    for (auto _ : state) {
        shell.advanceFrame();
        ++frames;
    }
    state.counters["allocations"] = static_cast<double>(dromly::bench::allocationsSoFar() - before) /
                                    static_cast<double>(std::max<int64_t>(frames, 1));
}
BENCHMARK(boardFrameAtRest)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
