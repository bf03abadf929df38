/*
 * Base for tests that need a started game with its real pictures and layout. SetUp() starts the
 * game, swaps in the shipped layout and loads three atlases, stepping the clock until the load
 * reports back; TearDown() restores the static values it changed. The helpers then feed the
 * models, send events over the dispatcher and advance the clock, because nothing moves between
 * frames. A derived fixture has to call both methods, SetUp() first and TearDown() last.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/managers/AssetsManager.h"
#include "core/managers/LayoutManager.h"
#include "core/managers/SoundsManager.h"
#include "platform/audio/NullMixer.h"
#include "platform/display/EventDispatcher.h"
#include "single/Context.h"
#include "single/events/GameEvent.h"
#include "single/model/GameModel.h"
#include "single/model/LevelsModel.h"
#include "single/model/UserModel.h"
#include "single/model/vos/TaskVO.h"
#include "tests/src/single/ShellFixture.h"

namespace dromly::testing {

// The application started as on a tablet, with the packaged game pictures
// and the shipped layout: the bars of a level built on it as the game
// screen builds them.
class BarsFixture : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        AssetsManager::PACKAGE_PATH = std::string(DROMLY_BINARY_DIR) + "/data";
        startMobile(androidFacts(), 768, 1024);
        firstContext();
        std::ifstream layout(std::string(DROMLY_SOURCE_DIR) + "/data/gamedata/LAYOUT.json");
        // The layout is static and outlives the fixture, so the old one is kept for TearDown() to
        // put back.
        _layoutBefore = LayoutManager::LAYOUT_DATA;
        LayoutManager::LAYOUT_DATA = platform::Value::parse(layout);
        bool loaded = false;
        Context::assetsManager().loadAssets(
            {"/atlases/game.png", "/atlases/game.xml", "/atlases/board.png", "/atlases/board.xml",
             "/atlases/common.png", "/atlases/common.xml"},
            [&] { loaded = true; });
        // The load completes through its callback while frames run. The limit of 240 frames, four
        // seconds, turns a load that never ends into a failure instead of a hang.
        for (int i = 0; i < 240 && !loaded; ++i)
            frames(1);
        // A fatal failure in SetUp() makes GoogleTest skip the test body.
        ASSERT_TRUE(loaded);
        console.clear();
    }

    void TearDown() override {
        LayoutManager::LAYOUT_DATA = _layoutBefore;
        AssetsManager::PACKAGE_PATH = ".";
        ShellFixture::TearDown();
    }

    // Sounds registered silent, so that their playing shows.
    void registerSound(const std::string& id) {
        auto* mixer = dynamic_cast<platform::NullMixer*>(&Context::soundsManager().mixer());
        ASSERT_TRUE(mixer);
        ASSERT_TRUE(Context::soundsManager().loadSound(id, mixer->makeSound(60000)));
    }
    // Whether it plays now; stopping it makes the next play show.
    static bool playing(const std::string& id) { return Context::soundsManager().isPlaying(id); }
    static void silence(const std::string& id) { Context::soundsManager().stopSound(id); }

    static std::shared_ptr<TaskVO> task(int32_t target, int32_t amount) {
        auto goal = GenericVO::makeShared<TaskVO>({{"target", target}, {"amount", amount}});
        // Achieved starts at the full amount, not at zero.
        goal->setAchieved(amount);
        return goal;
    }

    // Level 7 with those star thresholds (its score is 100) and goals.
    static void levelSeven(const std::vector<int32_t>& thresholds,
                           const platform::Value& goals = platform::Value::array()) {
        platform::Value settings = {
            {"score", 100}, {"moves", 20}, {"objectTypes", {1, 2, 3}}, {"tasks", goals}};
        // A level is a list read by position, with its number first, so the entries must keep this
        // order.
        Context::levelsModel().loadLevels(platform::Value::array(
            {platform::Value::array({7, "tasks", thresholds, settings, {"1 2 3", "3 2 1"}, "0,0", 1})}));
        // Comes after the load, so that the current level is one the model already holds.
        Context::userModel().setCurrentLevel(7);
    }

    void send(const std::string& type, const platform::Value& data = nullptr) {
        GameEvent event(type, data);
        Context::dispatcher()->dispatchEvent(event);
    }

    void frames(int count) { clock.advanceFrames(count); }
    void seconds(double s) {
        // Rounds to whole frames at 60 a second, so 0.55 seconds is 33 frames, and advances them
        // singly.
        for (int i = 0; i < int(s * 60 + 0.5); ++i)
            clock.advanceFrames(1);
    }

    bool logged(const std::string& part) const {
        return std::any_of(console.begin(), console.end(),
                           [&](const std::string& line) { return line.find(part) != std::string::npos; });
    }

private:
    platform::Value _layoutBefore;
};

}  // namespace dromly::testing
