#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "HeadlessGame.h"
#include "RuntimeServices.h"
#include "ServerProcess.h"
#include "core/managers/AssetsManager.h"
#include "core/utils/LogUtil.h"
#include "platform/storage/AppStorage.h"
#include "single/Context.h"
#include "single/controller/LoadController.h"
#include "single/controller/SetupMap.h"

namespace servertest {

// The game as `main` starts a headless run, on the build's package, against
// the real server as a process of its own, its storage in a folder of the
// test and its console kept. Each launch is a new run of the program on a
// new runtime; a test that ends the game without its runtime's goodbye has
// killed it.
class GameOnServer {
protected:
    void useServer(const std::filesystem::path& storage, const std::string& serverUrl) {
        platform::AppStorage::DIRECTORY = storage.string();
        _package = dromly::AssetsManager::PACKAGE_PATH;
        dromly::AssetsManager::PACKAGE_PATH = (std::filesystem::path(DROMLY_BINARY_DIR) / "data").string();
        dromly::SetupMap::DEPLOYMENT.apiPath = serverUrl;
        dromly::LogUtil::setConsole([this](const std::string& line) { console.push_back(line); });
    }
    void leaveServer() {
        endGame();
        dromly::LogUtil::setConsole(nullptr);
        dromly::SetupMap::DEPLOYMENT = {};
        dromly::AssetsManager::PACKAGE_PATH = _package;
        platform::AppStorage::DIRECTORY.clear();
        resetCaller();
    }

    // A launch of the game, run until its first load is done.
    void launch() {
        endGame();
        services = std::make_unique<dromly::RuntimeServices>();
        game = std::make_unique<dromly::HeadlessGame>(*services);
        settle();
    }
    // The game started again on the same runtime, as a phone starts it
    // again: its store keeps the transactions of the launch before.
    void relaunch() {
        game.reset();
        game = std::make_unique<dromly::HeadlessGame>(*services);
        settle();
    }
    void endGame() {
        game.reset();
        services.reset();
    }

    // Frames until no load runs (at most 20 s of the game's time).
    void settle() {
        const dromly::LoadController& chain = dromly::Context::loadController();
        for (int frame = 0; frame < 1200 && (chain.firstTimeLoading() || !chain.loadingFinished()); ++frame)
            game->advanceFrame();
        ASSERT_TRUE(chain.loadingFinished());
        for (int frame = 0; frame < 10; ++frame)
            game->advanceFrame();
    }
    // Frames until `done`, at most `limit` of them: whether it came.
    template <class Condition>
    bool until(Condition done, int limit) {
        for (int frame = 0; frame < limit && !done(); ++frame)
            game->advanceFrame();
        return done();
    }

    std::unique_ptr<dromly::RuntimeServices> services;
    std::unique_ptr<dromly::HeadlessGame> game;
    std::vector<std::string> console;

private:
    std::string _package;
};

}  // namespace servertest
