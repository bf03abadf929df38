// Reading the level catalogue: every row of LEVELS becomes a level record
// with its layout cells, once per feeding of the game data.
#include <benchmark/benchmark.h>

#include <string>

#include "single/model/LevelsModel.h"

namespace {

// Levels are numbered from 1 to count and differ in nothing else, so the time per level should not
// depend on which rows are read.
platform::Value levelsTable(int count) {
    platform::Value table = platform::Value::array();
    for (int n = 1; n <= count; ++n) {
        platform::Value rows = platform::Value::array();
        // Nine equal rows of nine cells parted by spaces, mixing plain digits with a prefixed, a
        // three-digit and a dash cell, so that the cell parser meets several forms.
        for (int r = 0; r < 9; ++r)
            rows.push_back("1 2 3 j4 5 6 9 431 -");
        table.push_back(
            platform::Value::array({n,
                                    "tasks",
                                    {30, 60, 100},
                                    {{"score", 5000},
                                     {"moves", 25},
                                     {"objectTypes", {1, 2, 3, 4}},
                                     {"tasks", {{{"taskType", "colorTask"}, {"target", 1}, {"amount", 30}}}}},
                                    rows,
                                    "120,340",
                                    1}));
    }
    return table;
}

void loadLevels(benchmark::State& state) {
    // The table is built once outside the loop, which leaves only the loading timed. The model is
    // kept too, so each later pass loads over the levels of the one before.
    const platform::Value table = levelsTable(static_cast<int>(state.range(0)));
    dromly::LevelsModel model;
    for (auto _ : state) {
        model.loadLevels(table);
        benchmark::DoNotOptimize(model.levels().data());
    }
    // An item is one level: with an argument of 200, each iteration counts 200.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(loadLevels)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
