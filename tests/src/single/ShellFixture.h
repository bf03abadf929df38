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
#include "platform/storage/AppStorage.h"
#include "single/Context.h"
#include "single/GameBase.h"
#include "single/controller/SetupMap.h"
#include "tests/support/TempFolder.h"

namespace dromly::testing {

// The web build's document class: the shell with the web environment.
class WebShell : public GameBase {
public:
    WebShell(platform::Clock& clock, platform::Device& device, platform::NativeStage& nativeStage)
        : GameBase(clock, device, nativeStage) {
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
// size, with its storage in a fresh folder and its console captured.
class ShellFixture : public ::testing::Test {
protected:
    void SetUp() override {
        platform::AppStorage::DIRECTORY = _storage.path().string();
        LogUtil::setConsole([this](const std::string& line) { console.push_back(line); });
    }

    void TearDown() override {
        app.reset();
        LogUtil::setConsole(nullptr);
        ViewUtil::setDeviceFactsSource(nullptr);
        Context::registerEnvironment("");
        SetupMap::basicSetup();
        AlignUtil::setStageSize(768, 1024);
        AlignUtil::ROUND_COORDINATES = false;
        platform::AppStorage::DIRECTORY.clear();
    }

    void startMobile(const platform::DeviceFacts& facts, int width, int height) {
        ViewUtil::setDeviceFacts(facts);
        device.setFacts(facts);
        nativeStage = std::make_unique<platform::NativeStage>(width, height);
        nativeStage->setFullScreenSize(width, height);
        app = std::make_unique<DromlyMobile>(clock, device, *nativeStage);
    }

    void startWeb(int width, int height, int fullWidth, int fullHeight) {
        nativeStage = std::make_unique<platform::NativeStage>(width, height);
        nativeStage->setFullScreenSize(fullWidth, fullHeight);
        app = std::make_unique<WebShell>(clock, device, *nativeStage);
    }

    // The first GPU context: the root joins the stage and makes the locator.
    void firstContext() { app->framework().contextCreated(); }

    platform::Stage& stage() { return app->framework().stage(); }
    platform::DisplayObject* root() { return app->framework().root(); }

    platform::VirtualClock clock;
    platform::FakeDevice device;
    std::unique_ptr<platform::NativeStage> nativeStage;
    std::unique_ptr<GameBase> app;
    std::vector<std::string> console;

private:
    TempFolder _storage;
};

}  // namespace dromly::testing
