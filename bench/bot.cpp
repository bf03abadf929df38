// The board as the level runner plays it, on the packaged game data:
// - a 30-move plain-cube level played headless by the bot, a fresh game
//   started for every run: target at most 20 ms median;
// - the group search of a tap on a full 9 x 9 board: target at most 1 us;
// - one engine frame on a 9 x 9 board while objects fall: target at most
//   0.2 ms.
#include <benchmark/benchmark.h>

#include <optional>
#include <string>

#include "BotShell.h"
#include "LevelBot.h"
#include "LevelRun.h"
#include "TapChooser.h"
#include "core/utils/LogUtil.h"
#include "single/view/game/controllers/GameController.h"
#include "single/view/game/manager/PhysicsManager.h"
#include "single/view/game/views/GameFieldView.h"

namespace {

using dromly::bot::BotShell;
using dromly::bot::LevelRun;
using platform::Value;

constexpr int SIZE = 9;
constexpr int LEVEL = 2;

// A 9 x 9 board of cubes of four colours in a fixed pattern: groups of one
// to a few cubes, as on a board in play. `random` fills it with random cubes.
Value level(bool random, int moves, int reds) {
    Value rows = Value::array();
    for (int r = 0; r < SIZE; ++r) {
        std::string cells;
        for (int c = 0; c < SIZE; ++c)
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

void levelPlayedByTheBot(benchmark::State& state) {
    quiet();
    const Value data = gameData(level(true, 30, 40));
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
}
BENCHMARK(levelPlayedByTheBot)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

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

}  // namespace

BENCHMARK_MAIN();
