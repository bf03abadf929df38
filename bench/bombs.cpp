// The blast schedule on a full 9 x 9 board of cubes, as the level runner
// plays it on the packaged game data:
// - the sweep of two colour bombs worked out at the tap (every cell given its
//   due time, one every 40 ms): target at most 50 us;
// - one scan of a schedule of 200 entries, none of them due yet: target at
//   most 5 us.
#include <benchmark/benchmark.h>

#include <string>

#include "BotShell.h"
#include "LevelRun.h"
#include "core/utils/LogUtil.h"
#include "single/board/controllers/GameController.h"
#include "single/board/managers/BombComboManager.h"
#include "single/board/managers/BombManager.h"
#include "single/board/registry/GameFieldView.h"

namespace {

using dromly::bot::BotShell;
using dromly::bot::LevelRun;
using platform::Value;

constexpr int SIZE = 9;
constexpr int LEVEL = 2;

Value gameData() {
    std::string error;
    Value data = BotShell::readGameData(std::string(DROMLY_BINARY_DIR) + "/data/mobileData.bin", error)
                     .value_or(Value::object());
    Value rows = Value::array();
    for (int r = 0; r < SIZE; ++r) {
        std::string cells;
        for (int c = 0; c < SIZE; ++c)
            cells += std::to_string(1 + (c + r) % 4) + " ";
        rows.push_back(cells);
    }
    const Value goals = Value::array({{{"taskType", "colorTask"}, {"target", 1}, {"amount", 100}}});
    data["LEVELS"] = Value::array(
        {Value::array({LEVEL,
                       "tasks",
                       {30, 60, 100},
                       {{"score", 2000}, {"moves", 30}, {"objectTypes", {1, 2, 3, 4}}, {"tasks", goals}},
                       rows})});
    return data;
}

// Every entry lapses and every due time is cleared, so that the next round
// starts from an empty schedule whose slots are kept.
void emptySchedule(dromly::BombManager& bombs) {
    for (const dromly::GameObjectPtr& object : dromly::GameFieldView::objects()) {
        if (object && object->isBeforeExplode()) {
            object->setExplodeTick(1);
            object->setIsBlockedForInteraction(true);
        }
    }
    bombs.processObjectsToExplodeVisual();
    for (const dromly::GameObjectPtr& object : dromly::GameFieldView::objects()) {
        if (object)
            object->setIsBlockedForInteraction(false);
    }
}

void twoColourBombSweepScheduled(benchmark::State& state) {
    dromly::LogUtil::setConsole([](const std::string&) {});
    BotShell shell(gameData(), 1);
    LevelRun run(shell, LEVEL);
    run.advance();
    dromly::BombManager& bombs = *dromly::GameController::getBombManager();
    dromly::BombComboManager& combos = *dromly::GameController::getBombComboManager();
    const int64_t start = dromly::GameController::tick() + 100000;
    for (auto _ : state) {
        combos.explodeColorBombMegaCombo(start);
        state.PauseTiming();
        benchmark::DoNotOptimize(bombs.scheduledCount());
        emptySchedule(bombs);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * SIZE * SIZE);
}
BENCHMARK(twoColourBombSweepScheduled)->Unit(benchmark::kMicrosecond);

void scheduleScanOf200Entries(benchmark::State& state) {
    dromly::LogUtil::setConsole([](const std::string&) {});
    BotShell shell(gameData(), 1);
    LevelRun run(shell, LEVEL);
    run.advance();
    dromly::BombManager& bombs = *dromly::GameController::getBombManager();
    const int64_t later = dromly::GameController::tick() + 100000;
    const auto& objects = dromly::GameFieldView::objects();
    for (std::size_t entry = 0; bombs.scheduledCount() < 200; ++entry) {
        if (const dromly::GameObjectPtr& object = objects[entry % objects.size()];
            object && object->isOnBoard())
            bombs.addObjectToExplodeVisual(object, later);
    }
    for (auto _ : state)
        bombs.processObjectsToExplodeVisual();
    state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(scheduleScanOf200Entries)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
