#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DromlyMobile.h"
#include "core/utils/AlignUtil.h"
#include "core/utils/LogUtil.h"
#include "core/utils/ViewUtil.h"
#include "platform/clock/VirtualClock.h"
#include "platform/device/FakeDevice.h"
#include "platform/display/DisplayFramework.h"
#include "platform/display/NativeStage.h"
#include "platform/net/FakeHttpClient.h"
#include "platform/storage/AppStorage.h"
#include "single/Context.h"
#include "single/GameBase.h"
#include "single/controller/SetupMap.h"
#include "tests/support/TempFolder.h"

namespace dromly::testing {

// The web build's document class: the shell with the web environment.
class WebShell : public GameBase {
public:
    WebShell(platform::Clock& clock, platform::Device& device, platform::NativeStage& nativeStage,
             PlatformServices services = {})
        : GameBase(clock, device, nativeStage, std::move(services)) {
        init();
    }

protected:
    void init() override {
        Context::registerEnvironment(Context::WEB_ENVIRONMENT);
        GameBase::init();
    }
};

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
    void SetUp() override {
        platform::AppStorage::DIRECTORY = _storage.path().string();
        LogUtil::setConsole([this](const std::string& line) { console.push_back(line); });
        services.http = http;
    }

    void TearDown() override {
        app.reset();
        LogUtil::setConsole(nullptr);
        Context::registerEnvironment("");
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
        app = std::make_unique<WebShell>(clock, device, *nativeStage, services);
    }

    // The first GPU context: the root joins the stage and makes the locator.
    void firstContext() { app->framework().contextCreated(); }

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
