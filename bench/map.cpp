// The level map of a full zone: 200 houses on their ground, built again as a
// zone switch builds it, and one frame of it drawn. The game is the headless
// run after its start-up (the packaged map art loaded); the catalogue holds
// 200 levels in rows of two and three houses, half of them won. The shipped
// zone is measured too: the packaged levels on their route and grounds, every
// one of them won, and as players on their way through it see it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "HeadlessGame.h"
#include "RuntimeServices.h"
#include "core/managers/AssetsManager.h"
#include "core/managers/LayersManager.h"
#include "core/ui/TouchSheet.h"
#include "core/utils/AlignUtil.h"
#include "platform/display/Painter.h"
#include "platform/storage/AppStorage.h"
#include "single/Context.h"
#include "single/controller/LoadController.h"
#include "single/controller/SetupMap.h"
#include "single/model/LevelsModel.h"
#include "single/model/UserModel.h"
#include "single/view/components/map/Map3.h"

namespace {

namespace fs = std::filesystem;
using platform::Value;

Value zoneOfLevels(int count) {
    Value rows = Value::array();
    int row = 0, inRow = 0;
    for (int number = 1; number <= count; ++number) {
        const bool wide = row % 2 == 1;
        const int columns = wide ? 3 : 2;
        Value settings = {{"score", 1000},
                          {"moves", 20},
                          {"mapPos", wide ? inRow * 2 : 1 + inRow * 2},
                          {"mapSlice", 1 + row % 6},
                          {"mapNextRow", inRow == columns - 1},
                          {"emptyRowNext", false}};
        rows.push_back(Value::array({number, "tasks", {30, 60, 100}, settings, {"1 2 3"}, "0,0", 1}));
        if (++inRow == columns) {
            inRow = 0;
            ++row;
        }
    }
    return rows;
}

// The game started and fed, and the map in its sheet on the screens layer.
class MapScene {
public:
    enum class Zone { Rows, Shipped };

    // `won` levels won from level 1; by default half of the rows' zone, or
    // the whole shipped one.
    explicit MapScene(Zone zone = Zone::Rows, int won = 0) {
        dromly::AssetsManager::PACKAGE_PATH = std::string(DROMLY_BINARY_DIR) + "/data";
        dromly::SetupMap::DEPLOYMENT.apiPath.clear();
        _folder = fs::temp_directory_path() / ("dromly-bench-map-" + std::to_string(::getpid()));
        fs::create_directories(_folder);
        platform::AppStorage::DIRECTORY = _folder.string();
        _game = std::make_unique<dromly::HeadlessGame>(_services);
        const dromly::LoadController& chain = dromly::Context::loadController();
        while (chain.firstTimeLoading() || !chain.loadingFinished())
            _game->advanceFrame();
        if (zone == Zone::Rows)
            dromly::Context::levelsModel().loadLevels(zoneOfLevels(200));
        if (won == 0)
            won = zone == Zone::Rows ? 100 : dromly::Context::levelsModel().maxBatchedLevel();
        Value stars = Value::array(), numbers = Value::array();
        for (int n = 1; n <= won; ++n) {
            stars.push_back(2);
            numbers.push_back(n);
        }
        dromly::Context::userModel().loadUserData(
            {{"userId", "p1"}, {"levelNums", numbers}, {"levelStars", stars}});
        map = std::make_shared<dromly::Map3>();
        _sheet = std::make_shared<dromly::TouchSheet>(map, dromly::AlignUtil::stageRect(), 0);
        _sheet->setLockZoom(true);
        map->setMapSheet(_sheet);
        dromly::Context::layersManager().addChild(_sheet, dromly::LayersManager::SCREENS_LAYER);
        map->updateMap(false, true);
        _game->advanceFrame();
    }
    ~MapScene() {
        map->dispose();
        _game.reset();
        fs::remove_all(_folder);
    }
    platform::Stage& stage() { return _game->stage(); }

    std::shared_ptr<dromly::Map3> map;

private:
    fs::path _folder;
    dromly::RuntimeServices _services;
    std::unique_ptr<dromly::HeadlessGame> _game;
    dromly::TouchSheetPtr _sheet;
};

// Goal: under 100 ms per zone.
void buildZoneOf200Houses(benchmark::State& state) {
    MapScene scene;
    for (auto _ : state) {
        scene.map->updateMap(true);
        benchmark::DoNotOptimize(scene.map->mapLevels().size());
    }
    state.counters["houses"] = static_cast<double>(scene.map->mapLevels().size());
}
BENCHMARK(buildZoneOf200Houses)->Unit(benchmark::kMillisecond);

// Goal: at most 10 batches a frame.
void drawFrameOf(MapScene::Zone zone, benchmark::State& state) {
    MapScene scene(zone);
    std::size_t batches = 0;
    for (auto _ : state) {
        platform::DrawFrame frame = platform::Painter::drawFrame(scene.stage());
        batches = frame.batches.size();
        benchmark::DoNotOptimize(frame.batches.data());
    }
    state.counters["batches"] = static_cast<double>(batches);
    state.counters["houses"] = static_cast<double>(scene.map->mapLevels().size());
}

void drawMapFrame(benchmark::State& state) {
    drawFrameOf(MapScene::Zone::Rows, state);
}
BENCHMARK(drawMapFrame)->Unit(benchmark::kMicrosecond);

void drawShippedZoneFrame(benchmark::State& state) {
    drawFrameOf(MapScene::Zone::Shipped, state);
}
BENCHMARK(drawShippedZoneFrame)->Unit(benchmark::kMicrosecond);

// A player's map of the shipped zone after 3 to 45 levels won: the open row,
// its rigs and the barricade climb the map. Counts the most batches a frame.
void drawPlayersMapFrames(benchmark::State& state) {
    std::size_t most = 0;
    for (auto _ : state) {
        for (int won = 3; won <= 45; won += 6) {
            MapScene scene(MapScene::Zone::Shipped, won);
            most = std::max(most, platform::Painter::drawFrame(scene.stage()).batches.size());
        }
    }
    state.counters["mostBatches"] = static_cast<double>(most);
}
BENCHMARK(drawPlayersMapFrames)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
