// A level asked for on the command line, on a first launch without a server:
// the level is played, and the start-up's try-again alert waits until the
// player has left the game screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "AskedLevel.h"
#include "HeadlessGame.h"
#include "RuntimeServices.h"
#include "core/events/ScreenEvent.h"
#include "core/managers/AssetsManager.h"
#include "core/managers/PopUpManager.h"
#include "core/managers/ScreensManager.h"
#include "core/utils/LogUtil.h"
#include "platform/display/EventDispatcher.h"
#include "platform/storage/AppStorage.h"
#include "single/Context.h"
#include "single/board/controllers/GameController.h"
#include "single/controller/LoadController.h"
#include "single/model/LivesModel.h"
#include "single/view/GameApp.h"
#include "single/view/alerts/ServerErrorAlert.h"
#include "tests/support/GameRunFixture.h"

namespace dromly {
namespace {

class AskedLevelTest : public testing::GameRunFixture {
protected:
    void SetUp() override {
        options.level = 3;
        startGame();
        asked = std::make_unique<AskedLevel>(options);
    }
    void TearDown() override {
        asked.reset();
        GameRunFixture::TearDown();
    }
    // Frames as the headless run steps them.
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            asked->frame();
            game->advanceFrame();
        }
    }
    long loggedCount(const std::string& part) const {
        return std::count_if(console.begin(), console.end(),
                             [&](const std::string& line) { return line.find(part) != std::string::npos; });
    }
    static std::shared_ptr<ServerErrorAlert> tryAgainAlert() {
        return Context::popUpManager().getPanel<ServerErrorAlert>();
    }
    static bool onTheGameScreen() { return onScreen(GameApp::GAME_SCREEN); }

    Options options;
    std::unique_ptr<AskedLevel> asked;
};

TEST_F(AskedLevelTest, AFirstLaunchWithoutAServerPlaysTheLevelAndAsksToTryAgainOnceTheLevelIsLeft) {
    for (int i = 0; i < 900 && !(asked->entered() && onTheGameScreen()); ++i)
        frames(1);
    ASSERT_TRUE(asked->entered());
    ASSERT_TRUE(onTheGameScreen());
    ASSERT_EQ(loggedCount("serverErrorAlert,simpleError"), 1) << "the start-up asked to try again";
    EXPECT_TRUE(asked->holdsServerError());
    // The whole start of the level, its goal alert included, with no
    // try-again alert over the board; then the board takes taps.
    for (int i = 0; i < 600 && GameController::isPaused(); ++i) {
        frames(1);
        ASSERT_EQ(tryAgainAlert(), nullptr) << "frame " << i;
    }
    EXPECT_FALSE(GameController::isPaused()) << "the player can tap";
    frames(120);
    EXPECT_EQ(tryAgainAlert(), nullptr);
    EXPECT_EQ(loggedCount("start-up call failed"), 1) << "no second start-up during the level";

    // Off the board: the map comes, and the alert with it.
    changeScreen(GameApp::MAP_SCREEN);
    for (int i = 0; i < 600 && !tryAgainAlert(); ++i)
        frames(1);
    const std::shared_ptr<ServerErrorAlert> alert = tryAgainAlert();
    ASSERT_NE(alert, nullptr) << "the try-again alert over the map";
    EXPECT_FALSE(onTheGameScreen());
    EXPECT_FALSE(asked->holdsServerError());
    EXPECT_EQ(alert->initObj["type"], "simpleError");
    // Its button tries the start-up again, as at any first launch.
    alert->close();
    frames(120);
    EXPECT_EQ(loggedCount("start-up call failed"), 2) << "the start-up tried again";
}

}  // namespace
}  // namespace dromly
