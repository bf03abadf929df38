// A cold start of the headless game: the shell, the locator and every
// service made, the start-up call failing (no server), the packaged game data
// read and decoded, the start-up assets loaded, every model fed and control
// handed over. The player is a guest known to the device, with nothing else
// stored; each run starts from a fresh storage folder.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "HeadlessGame.h"
#include "RuntimeServices.h"
#include "core/managers/AssetsManager.h"
#include "core/managers/MobileStorageManager.h"
#include "platform/storage/AppStorage.h"
#include "single/Context.h"
#include "single/controller/LoadController.h"
#include "single/controller/SetupMap.h"

namespace {

namespace fs = std::filesystem;

void seedGuest(const fs::path& folder) {
    fs::create_directories(folder);
    platform::AppStorage::DIRECTORY = folder.string();
    dromly::MobileStorageManager storage("com.tolvane.DromlySO");
    storage.setActiveUser("GUEST0001");
    storage.getUserData()["userData"] = {{"userId", "GUEST0001"}};
    storage.flushData();
}

void coldStart(benchmark::State& state) {
    dromly::AssetsManager::PACKAGE_PATH = std::string(DROMLY_BINARY_DIR) + "/data";
    dromly::SetupMap::DEPLOYMENT.apiPath.clear();
    const fs::path root = fs::temp_directory_path() / ("dromly-bench-startup-" + std::to_string(::getpid()));
    long frames = 0;
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        seedGuest(root / std::to_string(run++));
        state.ResumeTiming();
        dromly::RuntimeServices services;
        dromly::HeadlessGame game(services);
        const dromly::LoadController& chain = dromly::Context::loadController();
        while (chain.firstTimeLoading() || !chain.loadingFinished()) {
            game.advanceFrame();
            ++frames;
        }
        benchmark::DoNotOptimize(dromly::Context::config());
    }
    fs::remove_all(root);
    state.counters["frames"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
}
BENCHMARK(coldStart)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
