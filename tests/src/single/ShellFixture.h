#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "DromlyMobile.h"
#include "DromlyWeb.h"
#include "core/managers/AssetsManager.h"
#include "core/managers/LayoutManager.h"
#include "core/managers/SoundsManager.h"
#include "core/service/ServiceCaller.h"
#include "core/utils/AlignUtil.h"
#include "core/utils/LogUtil.h"
#include "core/utils/RandomSource.h"
#include "core/utils/ViewUtil.h"
#include "platform/clock/VirtualClock.h"
#include "platform/device/FakeDevice.h"
#include "platform/display/DisplayFramework.h"
#include "platform/display/NativeStage.h"
#include "platform/net/FakeHttpClient.h"
#include "platform/storage/AppStorage.h"
#include "single/Context.h"
#include "single/GameBase.h"
#include "single/controller/CallsMap.h"
#include "single/controller/FunnelController.h"
#include "single/controller/LoadController.h"
#include "single/controller/SetupMap.h"
#include "single/model/FriendsModel.h"
#include "single/model/HelpersModel.h"
#include "single/model/LevelsModel.h"
#include "single/model/RigSystemManager.h"
#include "single/view/components/map/Map3.h"
#include "tests/support/TempFolder.h"

namespace dromly::testing {

inline platform::DeviceFacts iosFacts() {
    platform::DeviceFacts facts;
    facts.osDescription = "iPhone OS 14.4 iPhone12,1";
    facts.manufacturer = "Apple";
    facts.model = "iPhone12,1";
    facts.dotsPerInch = 326;
    return facts;
}

inline platform::DeviceFacts androidFacts() {
    platform::DeviceFacts facts;
    facts.osDescription = "Linux 4.14.190 Android 11";
    facts.manufacturer = "Android";
    facts.model = "Pixel 5";
    facts.dotsPerInch = 432;
    return facts;
}

// A shell on a scripted device, a virtual clock and a native stage of any
// size, with its storage in a fresh folder and its console captured. The
// runtime's services are fakes: a scripted HTTP client (`http`) and whatever
// a test puts into `services` before it starts the shell.
class ShellFixture : public ::testing::Test {
protected:
    // Every test starts from the same random draws, whichever tests ran
    // before it and whatever they seeded.
    static constexpr uint64_t RANDOM_SEED = 20261226;

    void SetUp() override {
        RandomSource::seed(RANDOM_SEED);
        platform::AppStorage::DIRECTORY = _storage.path().string();
        LogUtil::setConsole([this](const std::string& line) { console.push_back(line); });
        services.http = http;
    }

    void TearDown() override {
        app.reset();
        LogUtil::setConsole(nullptr);
        RandomSource::setDraw({});
        RandomSource::setDraw({}, RandomSource::Stream::Pictures);
        Context::registerEnvironment("");
        resetStartUpValues();
        SetupMap::basicSetup();
        AlignUtil::setStageSize(768, 1024);
        AlignUtil::ROUND_COORDINATES = false;
        platform::AppStorage::DIRECTORY.clear();
    }

    void startMobile(const platform::DeviceFacts& facts, int width, int height) {
        device.setFacts(facts);
        nativeStage = std::make_unique<platform::NativeStage>(width, height);
        nativeStage->setFullScreenSize(width, height);
        app = std::make_unique<DromlyMobile>(clock, device, *nativeStage, services);
    }

    void startWeb(int width, int height, int fullWidth, int fullHeight) {
        nativeStage = std::make_unique<platform::NativeStage>(width, height);
        nativeStage->setFullScreenSize(fullWidth, fullHeight);
        app = std::make_unique<DromlyWeb>(clock, device, *nativeStage, services);
    }

    // The first GPU context: the root joins the stage and makes the locator,
    // which starts the loading chain.
    void firstContext() { app->framework().contextCreated(); }

    // Runs the loading chain to its end as a device whose server does not
    // answer sees it: the start-up call fails and the game starts from the
    // device. The requests of the start-up are forgotten afterwards.
    void startUpWithoutServer() {
        const auto noServer =
            platform::FakeHttpClient::Answer::error(platform::HttpError::Kind::CouldNotConnect);
        for (int frame = 0; frame < 600 && !Context::loadController().loadingFinished(); ++frame) {
            while (http->answerNext(noServer)) {
            }
            http->poll();
            clock.advanceFrames(1);
        }
        ASSERT_TRUE(Context::loadController().loadingFinished());
        http->clearRequests();
    }

    // What the loading chain and the feeding write into static switches and
    // tables goes back to the state before any start-up.
    static void resetStartUpValues() {
        AssetsManager::BASE_PATH = ".";
        AssetsManager::REMOTE_BASE_PATH = ".";
        AssetsManager::GRAPHICS_REV = 0;
        AssetsManager::DATA_REV = 0;
        AssetsManager::EXPERIMENT_DATA_REV = 0;
        SoundsManager::SOUNDS_REV = 0;
        SetupMap::FIRST_RUN = false;
        SetupMap::FIRST_RUN_SESSION = false;
        SetupMap::IS_BUYER = false;
        SetupMap::EXPERIMENT_ID.reset();
        SetupMap::REMOTE_BASE_PATH.reset();
        SetupMap::MIN_REQUIRED_VERSION.reset();
        SetupMap::RECOMMENDED_VERSION.reset();
        SetupMap::NOTIFICATION = nullptr;
        SetupMap::SHOW_NEW_PLAYER_SALE = false;
        SetupMap::MAX_MAP_SLICE_ATLAS_NO = 5;
        LogUtil::REMOTE_LOGGING_ENDPOINT.reset();
        LogUtil::REMOTE_ERRORS_FILTER.reset();
        LogUtil::setIsFirstRun(false);
        FunnelController::FUNNEL_ENDPOINT.reset();
        LayoutManager::LAYOUT_DATA = platform::Value::object();
        Map3::LEVELPH2ZONEMAP = nullptr;
        Map3::BOSSPLACEHOLDERS = nullptr;
        LevelsModel::movesSplitPercent = 0;
        LevelsModel::movesSplitMax = 0;
        FriendsModel::SELECT_ALL_FRIENDS_MODE = 0;
        HelpersModel::ENABLE_LIFE_GIFT = false;
        ServiceCaller::API_PATH.clear();
        RigSystemManager::restoreDefaults();
    }

    platform::Stage& stage() { return app->framework().stage(); }
    platform::DisplayObject* root() { return app->framework().root(); }

    platform::VirtualClock clock;
    platform::FakeDevice device;
    std::shared_ptr<platform::FakeHttpClient> http = std::make_shared<platform::FakeHttpClient>();
    PlatformServices services;
    std::unique_ptr<platform::NativeStage> nativeStage;
    std::unique_ptr<GameBase> app;
    std::vector<std::string> console;

private:
    TempFolder _storage;
};

}  // namespace dromly::testing
