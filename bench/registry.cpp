// The board registry's hot paths: every cell looked up (the snapshots after a
// physics step, the reshuffle check), and the same-colour flood fill of a
// tap, on a full 9 x 9 board.
#include <benchmark/benchmark.h>

#include <string>

#include "single/board/registry/GameFieldView.h"
#include "single/model/LevelsModel.h"

namespace {

constexpr int SIZE = 9;

// Two colours in stripes of two columns, jelly under every third cell and a
// ring of holes, so that lookups meet shared cells and groups are long.
platform::Value levelsTable() {
    platform::Value rows = platform::Value::array();
    for (int r = 0; r < SIZE; ++r) {
        std::string row;
        for (int c = 0; c < SIZE; ++c) {
            const bool ring = r == 0 || c == 0 || r == SIZE - 1 || c == SIZE - 1;
            row += (c + r) % 3 == 0 ? "j" : "";
            row += ring ? "9" : ((c / 2) % 2 == 0 ? "1" : "2");
            row += " ";
        }
        rows.push_back(row);
    }
    return platform::Value::array(
        {platform::Value::array({1, "tasks", {30, 60, 100}, {{"objectTypes", {1, 2}}}, rows})});
}

class Board {
public:
    Board() {
        _levels.loadLevels(levelsTable());
        _registry.generateLevel(*_levels.getLevel(1));
    }
    dromly::GameFieldView& registry() { return _registry; }

private:
    dromly::LevelsModel _levels;
    dromly::GameFieldView _registry;
};

void everyCellLookedUp(benchmark::State& state) {
    Board board;
    for (auto _ : state) {
        for (int c = 0; c < SIZE; ++c) {
            for (int r = 0; r < SIZE; ++r) {
                benchmark::DoNotOptimize(dromly::GameFieldView::getObjectFromCell(c, r));
                benchmark::DoNotOptimize(dromly::GameFieldView::getJellyFromCell(c, r));
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * SIZE * SIZE);
}
BENCHMARK(everyCellLookedUp);

void snapshotsRefreshed(benchmark::State& state) {
    Board board;
    for (auto _ : state)
        dromly::GameFieldView::updateMatrixes();
}
BENCHMARK(snapshotsRefreshed);

void groupOfATap(benchmark::State& state) {
    Board board;
    const platform::Point tapped(1, 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(board.registry().getMatchObjectsByColor(tapped, 1));
}
BENCHMARK(groupOfATap);

}  // namespace

BENCHMARK_MAIN();
