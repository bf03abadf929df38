#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/clock/VirtualClock.h"
#include "platform/device/FakeDevice.h"
#include "platform/display/NativeStage.h"
#include "platform/net/HttpClient.h"
#include "platform/render/NullRenderer.h"
#include "platform/value/Value.h"
#include "single/model/LevelsModel.h"

namespace dromly {
class DromlyMobile;
}

namespace dromly::bot {

// The game started headless for one run, as a phone starts it without a
// network: the mobile document class on a scripted device, a virtual clock
// stepped one frame (1000/60 ms) at a time, the null renderer drawing every
// frame, storage in a folder of its own that goes with the run, the random
// source seeded, tutorials off and board objects without pictures. The
// start-up call never gets an answer, so the loading chain waits; the models
// are fed from the game data through the game's offline feeding
// ("localCache", the player's records as a fresh device holds them).
//
// One shell exists at a time (the locator is one per process).
class BotShell {
public:
    // The game data the runs of a process are fed from: its tables, and its
    // level rows read once. Each run's model gets copies of the levels, so a
    // run starts from the catalogue as the data gives it.
    struct Feed {
        explicit Feed(const platform::Value& gameData);
        // The game data without its LEVELS.
        platform::Value tables;
        LevelsModel::Levels levels;
    };

    BotShell(const platform::Value& gameData, uint64_t seed);
    BotShell(const Feed& feed, uint64_t seed);
    ~BotShell();
    BotShell(const BotShell&) = delete;
    BotShell& operator=(const BotShell&) = delete;

    // One frame of the stage: the clock moves on 1000/60 ms.
    void advanceFrame();
    platform::VirtualClock& clock() { return _clock; }
    int64_t frames() const { return _frames; }

    // The whole file; none when it cannot be read.
    static std::optional<std::string> readFile(const std::string& path);
    // The game data file as the game reads it (zlib and AMF3, or JSON text);
    // none, with the reason, when it cannot be read.
    static std::optional<platform::Value> readGameData(const std::string& path, std::string& error);
    // The game data the build packages beside the runner.
    static std::string defaultDataFile();

private:
    void start(uint64_t seed);

    class Storage {
    public:
        Storage();
        ~Storage();
        const std::filesystem::path& path() const { return _path; }

    private:
        std::filesystem::path _path;
    };

    Storage _storage;
    platform::VirtualClock _clock;
    platform::FakeDevice _device;
    std::shared_ptr<platform::HttpClient> _network;
    std::unique_ptr<platform::NativeStage> _nativeStage;
    platform::NullRenderer _renderer;
    // Drawn again each frame in the room of the last.
    platform::DrawFrame _frame;
    std::unique_ptr<DromlyMobile> _app;
    int64_t _frames = 0;
};

}  // namespace dromly::bot
