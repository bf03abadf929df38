// The search of an idle hint on a full 9 x 9 board: with no group anywhere
// every cell is searched (the worst case, which must stay well under a
// frame: 50 us median), and with a group the search stops at the first one.
// Beside it the reshuffle's per-frame question whether any move is left.
#include <benchmark/benchmark.h>

#include <string>

#include "single/board/managers/HintManager.h"
#include "single/board/managers/ReshuffleManager.h"
#include "single/board/registry/GameFieldView.h"
#include "single/model/LevelsModel.h"

namespace {

constexpr int SIZE = 9;

// Five colours laid so that no two touching cubes share one; with a group,
// the middle row's cubes all turn red.
platform::Value levelsTable(bool withGroup) {
    platform::Value rows = platform::Value::array();
    for (int r = 0; r < SIZE; ++r) {
        std::string row;
        for (int c = 0; c < SIZE; ++c) {
            const int color = withGroup && r == SIZE / 2 ? 1 : (c + 2 * r) % 5 + 1;
            row += std::to_string(color) + " ";
        }
        rows.push_back(row);
    }
    return platform::Value::array(
        {platform::Value::array({1, "tasks", {30, 60, 100}, {{"objectTypes", {1, 2, 3, 4, 5}}}, rows})});
}

class Board {
public:
    explicit Board(bool withGroup) : _hints(&_registry), _reshuffle(&_registry) {
        _levels.loadLevels(levelsTable(withGroup));
        _registry.generateLevel(*_levels.getLevel(1));
        _hints.init();
    }
    dromly::HintManager& hints() { return _hints; }
    dromly::ReshuffleManager& reshuffle() { return _reshuffle; }

private:
    dromly::LevelsModel _levels;
    dromly::GameFieldView _registry;
    dromly::HintManager _hints;
    dromly::ReshuffleManager _reshuffle;
};

void hintSearchWithNoGroupAnywhere(benchmark::State& state) {
    Board board(false);
    for (auto _ : state)
        benchmark::DoNotOptimize(board.hints().processMatchFinder());
}
BENCHMARK(hintSearchWithNoGroupAnywhere)->Repetitions(5)->ReportAggregatesOnly(true);

void hintSearchWithAGroup(benchmark::State& state) {
    Board board(true);
    for (auto _ : state)
        benchmark::DoNotOptimize(board.hints().processMatchFinder());
}
BENCHMARK(hintSearchWithAGroup)->Repetitions(5)->ReportAggregatesOnly(true);

void anyMoveLeftWithNoGroupAnywhere(benchmark::State& state) {
    Board board(false);
    for (auto _ : state)
        benchmark::DoNotOptimize(board.reshuffle().hasMatches());
}
BENCHMARK(anyMoveLeftWithNoGroupAnywhere);

}  // namespace

BENCHMARK_MAIN();
