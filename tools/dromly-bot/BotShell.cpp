/*
 * Builds the headless game for one run and takes it down again, and finds and reads the game data
 * file. Both constructors go through start, which points the process-wide storage at the shell's
 * own folder, creates the app and seeds the random source, and then load the data into the models.
 * The destructor undoes the storage settings, so a later shell in the same process begins afresh.
 */
#include "BotShell.h"

#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "DromlyMobile.h"
#include "SilentNetwork.h"
#include "core/utils/RandomSource.h"
#include "platform/display/DisplayFramework.h"
#include "platform/display/Painter.h"
#include "platform/storage/AppStorage.h"
#include "single/Context.h"
#include "single/board/runtime/BoardRuntime.h"
#include "single/controller/LoadController.h"
#include "single/controller/SetupMap.h"
#include "single/model/TutorialsModel.h"

namespace dromly::bot {

namespace {

// A phone of the size the game is laid out for.
constexpr int STAGE_WIDTH = 768;
constexpr int STAGE_HEIGHT = 1024;

platform::DeviceFacts phone() {
    platform::DeviceFacts facts;
    facts.osDescription = "Linux 4.14.190 Android 11";
    facts.manufacturer = "Android";
    facts.model = "Pixel 5";
    facts.dotsPerInch = 432;
    return facts;
}

}  // namespace

// The game writes the player's record at every start and end of a level:
// the runner keeps those files in memory (see start). The folder, in memory
// where the system offers one, holds the few the game keeps apart.
BotShell::Storage::Storage() {
    std::error_code failed;
    const std::filesystem::path memory = "/dev/shm";
    const std::filesystem::path parent =
        std::filesystem::is_directory(memory, failed) && ::access(memory.c_str(), W_OK) == 0
            ? memory
            : std::filesystem::temp_directory_path();
    std::string pattern = (parent / "dromly-bot-XXXXXX").string();
    // mkdtemp writes the real name over the six X's, which is why it gets the string's own buffer.
    // If it fails, _path stays empty and the destructor has nothing to remove.
    if (mkdtemp(pattern.data()))
        _path = pattern;
}

BotShell::Storage::~Storage() {
    std::error_code ignored;
    if (!_path.empty())
        std::filesystem::remove_all(_path, ignored);
}

BotShell::Feed::Feed(const platform::Value& gameData)
    : tables(gameData),
      levels(LevelsModel::readLevels(gameData.is_object() ? gameData.value("LEVELS", platform::Value())
                                                          : platform::Value())) {
    // The initializer has already read the rows into levels, so they need not be carried along and
    // read again for each run.
    if (tables.is_object())
        tables.erase("LEVELS");
}

BotShell::BotShell(const platform::Value& gameData, uint64_t seed)
    : _network(std::make_shared<SilentNetwork>()) {
    start(seed);
    SetupMap::loadData(gameData, LoadController::LOCAL_CACHE);
}

BotShell::BotShell(const Feed& feed, uint64_t seed) : _network(std::make_shared<SilentNetwork>()) {
    start(seed);
    SetupMap::loadData(feed.tables, LoadController::LOCAL_CACHE);
    // The feed's tables hold no LEVELS, so the levels have to be handed to the model separately.
    Context::levelsModel().setLevels(feed.levels);
}

void BotShell::start(uint64_t seed) {
    platform::AppStorage::DIRECTORY = _storage.path().string();
    platform::AppStorage::IN_MEMORY = true;
    platform::AppStorage::forgetMemory();
    _device.setFacts(phone());
    _nativeStage = std::make_unique<platform::NativeStage>(STAGE_WIDTH, STAGE_HEIGHT);
    _nativeStage->setFullScreenSize(STAGE_WIDTH, STAGE_HEIGHT);
    PlatformServices services;
    services.http = _network;
    _app = std::make_unique<DromlyMobile>(_clock, _device, *_nativeStage, services);
    _app->framework().setDrawer([this](platform::Stage& stage) {
        platform::Painter::drawFrame(stage, _frame);
        _renderer.render(_frame);
    });
    _app->framework().contextCreated();
    // The start-up settings draw the board; the runner plays it without.
    BoardRuntime::HAS_VIEW = false;
    TutorialsModel::TUTORIALS_ENABLED = false;
    // Seeding comes after the app has started, so random numbers drawn during start-up do not
    // shift the sequence the run plays with.
    RandomSource::seed(seed);
}

BotShell::~BotShell() {
    // The app was given references to the clock, device and stage, and it goes first, while those
    // and the storage settings are still in place.
    _app.reset();
    platform::AppStorage::forgetMemory();
    platform::AppStorage::IN_MEMORY = false;
    platform::AppStorage::DIRECTORY.clear();
}

void BotShell::advanceFrame() {
    _clock.advanceFrames(1);
    ++_frames;
}

std::optional<std::string> BotShell::readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream bytes;
    // An empty file yields an empty string, not nullopt; nullopt is kept for a file that cannot be
    // opened.
    bytes << in.rdbuf();
    return bytes.str();
}

std::optional<platform::Value> BotShell::readGameData(const std::string& path, std::string& error) {
    const std::optional<std::string> bytes = readFile(path);
    if (!bytes) {
        error = "cannot open " + path;
        return std::nullopt;
    }
    // The length test comes first because size() - 5 would wrap round on a shorter path. The match
    // is case-sensitive: "a.json" is read as text, "a.JSON" as binary.
    const bool binary = path.size() < 5 || path.substr(path.size() - 5) != ".json";
    std::optional<platform::Value> data = LoadController::decodeGameData(*bytes, binary, error);
    if (!data)
        error = path + ": " + error;
    return data;
}

std::string BotShell::defaultDataFile() {
    std::error_code failed;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", failed);
    // Without the link the path is relative to the working directory. Otherwise
    // /x/build/tools/dromly-bot gives /x/build/data/mobileData.bin.
    if (failed)
        return "build/data/mobileData.bin";
    // The runner is build/tools/dromly-bot; the data is build/data.
    return (self.parent_path().parent_path() / "data" / "mobileData.bin").string();
}

}  // namespace dromly::bot
