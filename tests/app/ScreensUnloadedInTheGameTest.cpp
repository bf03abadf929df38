// The screens under the "loadAndUnload" policy, in the game as `main` starts
// a headless run: a screen left is taken down to nothing and built anew at
// its next show. The game itself runs "lazyLoading", which keeps a screen as
// it is; the policy is switched here once the start-up has set it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/events/ScreenEvent.h"
#include "core/managers/ScreensManager.h"
#include "core/ui/Screen.h"
#include "platform/display/Event.h"
#include "platform/display/EventDispatcher.h"
#include "platform/value/Value.h"
#include "single/Context.h"
#include "single/view/GameApp.h"
#include "tests/support/GameRunFixture.h"

namespace dromly {
namespace {

using platform::Value;

class ScreensUnloaded : public testing::GameRunFixture {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(writePlayer());
        ASSERT_NO_FATAL_FAILURE(startOnTheMap());
    }
    void TearDown() override {
        ScreensManager::LOADING_POLICY = ScreensManager::LAZY_LOADING;
        GameRunFixture::TearDown();
    }

    std::shared_ptr<Screen> screen(const std::string& name) {
        return Context::screensManager().getScreen(name);
    }

    void change(const std::string& name, const Value& input = nullptr) {
        ScreenEvent event(ScreenEvent::CHANGE_SCREEN, {{"screenName", name}, {"initObj", input}});
        Context::dispatcher()->dispatchEvent(event);
        ASSERT_NO_FATAL_FAILURE(untilScreen(name, 600));
        frames(30);
    }

    // Shown, then left for the map: what the screen holds afterwards.
    void visitAndLeave(const std::string& name, const Value& input = nullptr) {
        ASSERT_NO_FATAL_FAILURE(change(name, input));
        ASSERT_TRUE(screen(name)->created()) << name << " is built at its show";
        ASSERT_GT(screen(name)->numChildren(), 0) << name;
        ASSERT_NO_FATAL_FAILURE(change(GameApp::MAP_SCREEN));
    }
};

TEST_F(ScreensUnloaded, AScreenLeftIsTakenDownAndBuiltAgainAtItsNextShow) {
    ScreensManager::LOADING_POLICY = ScreensManager::LOAD_AND_UNLOAD;
    struct Visit {
        std::string name;
        Value input;
    };
    for (const Visit& visit : {Visit{GameApp::STORY_SCREEN, nullptr},
                               Visit{GameApp::GAME_SCREEN, {{"level", 1}, {"boosters", Value::array()}}},
                               Visit{GameApp::START_SCREEN, nullptr}}) {
        SCOPED_TRACE(visit.name);
        ASSERT_NO_FATAL_FAILURE(visitAndLeave(visit.name, visit.input));
        EXPECT_FALSE(screen(visit.name)->created()) << "unbuilt once hidden";
        EXPECT_EQ(screen(visit.name)->numChildren(), 0) << "its children disposed";
        EXPECT_FALSE(screen(visit.name)->disposed()) << "the registered screen itself stays usable";
        // A language change finds nothing to rewrite on a screen taken down.
        platform::Event localeChange("localeChange");
        Context::dispatcher()->dispatchEvent(localeChange);
        EXPECT_EQ(screen(visit.name)->numChildren(), 0);
        ASSERT_NO_FATAL_FAILURE(change(visit.name, visit.input));
        EXPECT_TRUE(screen(visit.name)->created()) << "built anew";
        EXPECT_GT(screen(visit.name)->numChildren(), 0);
        ASSERT_NO_FATAL_FAILURE(change(GameApp::MAP_SCREEN));
    }
    EXPECT_FALSE(logged("missing texture"));
}

TEST_F(ScreensUnloaded, TheGamesOwnPolicyKeepsAScreenLeft) {
    ASSERT_EQ(ScreensManager::LOADING_POLICY, ScreensManager::LAZY_LOADING);
    ASSERT_NO_FATAL_FAILURE(visitAndLeave(GameApp::STORY_SCREEN));
    EXPECT_TRUE(screen(GameApp::STORY_SCREEN)->created());
    EXPECT_GT(screen(GameApp::STORY_SCREEN)->numChildren(), 0);
}

}  // namespace
}  // namespace dromly
