// Level 85's oil rig yields only to the hammer, and its steps hand one out.
// In the game started the way `main` starts a headless run: after the rig's
// own step, the next points at the hammer's button, which the strip shows on
// its boosters page inside the step's bubble, on a phone's and a tablet's
// stage, however many boosters the player has unlocked; the hammer taken
// there, the last step's bubble lies on the rig. Against the development
// server the hammer is free, its blow on the rig meets the rig's goal and
// closes the chain, and the server keeps the package and the three steps,
// with no coin spent.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/managers/PopUpManager.h"
#include "core/ui/Button.h"
#include "core/utils/AlignUtil.h"
#include "platform/net/CurlHttpClient.h"
#include "platform/value/Value.h"
#include "single/Context.h"
#include "single/board/registry/GameFieldView.h"
#include "single/controller/SetupMap.h"
#include "single/events/HelperEvent.h"
#include "single/events/OpenPanelEvent.h"
#include "single/model/GameModel.h"
#include "single/model/HelpersModel.h"
#include "single/model/TutorialsModel.h"
#include "single/model/UserModel.h"
#include "single/model/vos/HelperVO.h"
#include "single/model/vos/TaskVO.h"
#include "single/view/GameApp.h"
#include "single/view/bars/HelpersBar.h"
#include "single/view/panels/LevelStartPanel.h"
#include "single/view/panels/TutorialPanel.h"
#include "single/view/screens/GameScreen.h"
#include "tests/support/GameRunFixture.h"
#include "tests/support/ReturningPlayerRun.h"
#include "tests/support/TempFolder.h"
#include "tests/tools/dromly-server/ReturningPlayer.h"
#include "tests/tools/dromly-server/ServerProcess.h"

namespace dromly {
namespace {

using platform::Rectangle;
using platform::Value;

constexpr int32_t RIG_LEVEL = 85;
constexpr int64_t RIG = 422;
const std::pair<int32_t, int32_t> RIG_CELL{3, 6};
const std::vector<std::string> RIG_STEPS = {"level85_1_oilrig", "level85_2_booster1",
                                            "level85_3_usebooster1"};
const std::vector<std::string> IN_GAME = {"booster1", "booster2", "booster3", "booster4"};

TutorialsModel& tutorials() {
    return Context::tutorialsModel();
}

Rectangle rectangleOf(const Value& bubble) {
    return {bubble["x"].get<float>(), bubble["y"].get<float>(), bubble["width"].get<float>(),
            bubble["height"].get<float>()};
}

bool covers(const Rectangle& outer, const Rectangle& inner) {
    return outer.x <= inner.x && outer.y <= inner.y && outer.right() >= inner.right() &&
           outer.bottom() >= inner.bottom();
}

// A player who has won levels 1 to `wonUpTo` (and so unlocked `unlocked` of
// the four in-game boosters), on a stage of the window's size.
struct RigPlayer {
    int32_t wonUpTo;
    int32_t unlocked;
    Options::WindowSize window;
    std::string name;
};

class RigStepsInTheGame : public testing::GameRunFixture, public ::testing::WithParamInterface<RigPlayer> {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(writePlayer(playerFolder(GetParam().wonUpTo)));
        startGame(true, GetParam().window);
        ASSERT_NO_FATAL_FAILURE(untilScreen(GameApp::MAP_SCREEN));
        frames(60);
        withoutTryAgainAlert();
        fullLives();
        record({HelperEvent::ACTIVATE_HELPER, OpenPanelEvent::PURCHASE_PANEL});
    }
    // The player of won_all cut back to the levels won, owning no booster,
    // every step done but the rig's.
    std::filesystem::path playerFolder(int32_t wonUpTo) {
        const auto wonAll =
            std::filesystem::path(DROMLY_SOURCE_DIR) / "tests" / "app" / "fixtures" / "won_all";
        std::ifstream in(wonAll / "users.json");
        Value users = Value::parse(std::string(std::istreambuf_iterator<char>(in), {}));
        Value& player = users["users"]["GUEST0001"];
        for (const char* progress : {"levelNums", "levelStars", "highScores"}) {
            Value& list = player["userData"][progress];
            list.erase(list.begin() + wonUpTo, list.end());
        }
        for (const std::string& step : RIG_STEPS)
            player["tutorials"].erase(step);
        std::ofstream(folder.path() / "users.json") << users.dump();
        return folder.path();
    }
    bool untilStep(const std::string& id) {
        return until([&] { return tutorials().isTutorialDisplayed(id) && tutorials().tutorialPanel(); },
                     600) &&
               until([] { return tutorials().tutorialPanel()->alpha() >= 1; }, 60);
    }
    static HelpersBar& bar() { return *gameScreen().helpersBar(); }

    TempFolder folder;
};

TEST_P(RigStepsInTheGame, TheHammersStepFindsItsButtonOnTheStageInsideItsBubble) {
    const RigPlayer& player = GetParam();
    changeScreen(GameApp::GAME_SCREEN, {{"level", RIG_LEVEL}, {"boosters", Value::array()}});
    ASSERT_TRUE(untilStep("level85_1_oilrig")) << ::testing::PrintToString(console);
    ASSERT_EQ(GameFieldView::getObjectFromCell(RIG_CELL.first, RIG_CELL.second)->objectType(), RIG);
    tapAt({AlignUtil::STAGE_WIDTH / 2.f, 20});

    ASSERT_TRUE(untilStep("level85_2_booster1"));
    frames(30);
    int32_t enabled = 0;
    for (const std::string& helper : IN_GAME)
        enabled += bar().button(helper) && bar().button(helper)->isEnabled() ? 1 : 0;
    EXPECT_EQ(enabled, player.unlocked) << "boosters unlocked";
    Button* hammer = bar().button("booster1");
    ASSERT_NE(hammer, nullptr);
    EXPECT_TRUE(hammer->isEnabled());
    expectOnTheStage(*hammer);
    const Value& bubbles = tutorials().tutorialPanel()->preparedRecord()["bubbles"];
    ASSERT_TRUE(bubbles.is_array() && bubbles.size() == 1) << bubbles.dump();
    const Rectangle button = hammer->getBounds(nullptr), bubble = rectangleOf(bubbles[0]);
    EXPECT_TRUE(covers(bubble, button))
        << "the bubble (" << bubble.x << ", " << bubble.y << ", " << bubble.width << ", " << bubble.height
        << ") holds the hammer (" << button.x << ", " << button.y << ", " << button.width << ", "
        << button.height << ")";
    EXPECT_LT(bubble.width, button.width * 1.5f) << "and no more than it";
    screenshot("rig_step_hammer_" + player.name + ".png");

    tapOn(*hammer);
    EXPECT_EQ(count(OpenPanelEvent::PURCHASE_PANEL), 0) << "the package is free";
    EXPECT_EQ(Context::gameModel().activeHelper(), std::optional<std::string>("booster1"));
    ASSERT_TRUE(untilStep("level85_3_usebooster1"));
    EXPECT_TRUE(tutorials().tutorialPanel()->isInBubble(cellPoint(RIG_CELL)))
        << "the last step shows the rig";
}

INSTANTIATE_TEST_SUITE_P(UnlockedBoostersAndStages, RigStepsInTheGame,
                         ::testing::Values(RigPlayer{84, 4, {450, 800}, "four_phone"},
                                           RigPlayer{84, 4, {720, 1280}, "four_big_phone"},
                                           RigPlayer{84, 4, {768, 1024}, "four_tablet"},
                                           RigPlayer{38, 3, {450, 800}, "three_phone"},
                                           RigPlayer{30, 2, {768, 1024}, "two_tablet"},
                                           RigPlayer{20, 1, {450, 800}, "one_phone"}),
                         [](const auto& info) { return info.param.name; });

// A returning player of the development server who has won levels 1 to 84
// and owns no hammer meets level 85's steps from the map.
class RigTutorialAgainstTheServer : public testing::BoosterTutorialRun {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(startReturningPlayer(5, RIG_LEVEL - 1));
        fullLives();
        record({HelperEvent::HELPER_USED, OpenPanelEvent::PURCHASE_PANEL});
    }
    static std::shared_ptr<TaskVO> rigGoal() {
        for (const std::shared_ptr<TaskVO>& task : Context::gameModel().tasks())
            if (task->target() == RIG)
                return task;
        return nullptr;
    }
};

TEST_F(RigTutorialAgainstTheServer, LevelEightyFivesStepsHandOutAFreeHammerWhoseBlowOnTheRigClosesTheChain) {
    HelpersModel& helpers = Context::helpersModel();
    ASSERT_EQ(helpers.getAmount("booster1"), 0);
    const int32_t normalPrice = helpers.getHelper("booster1")->cost();
    ASSERT_GT(normalPrice, 0);
    const int32_t coins = Context::userModel().coins();
    ASSERT_NO_FATAL_FAILURE(playUpToStep(RIG_LEVEL, "level85_1_oilrig"));
    tapAt({AlignUtil::STAGE_WIDTH / 2.f, 20});

    ASSERT_TRUE(untilStep("level85_2_booster1"));
    ASSERT_NO_FATAL_FAILURE(takeTheTaughtBooster("booster1"));

    ASSERT_TRUE(untilStep("level85_3_usebooster1"));
    EXPECT_EQ(helpers.getHelper("booster1")->cost(), normalPrice)
        << "the price is back with the chain closed";
    ASSERT_NE(rigGoal(), nullptr);
    EXPECT_EQ(rigGoal()->achieved(), 1);
    screenshot("tutorial_level85_rig.png");
    tapAt(cellPoint(RIG_CELL));
    ASSERT_TRUE(until([this] { return count(HelperEvent::HELPER_USED) == 1; }, 240)) << "the hammer strikes";
    EXPECT_TRUE(until([] { return !tutorials().isTutorial(); }, 240)) << "its blow closes the last step";
    EXPECT_TRUE(until([] { return rigGoal()->achieved() == 0; }, 240)) << "the rig's goal is met";
    EXPECT_EQ(helpers.getAmount("booster1"), helpers.getHelper("booster1")->inPackage() - 1);
    EXPECT_EQ(Context::userModel().coins(), coins) << "not a coin spent";

    const platform::Value reply = serverRecordWithStep("level85_3_usebooster1");
    for (const std::string& step : RIG_STEPS)
        EXPECT_TRUE(reply["tutorials"].value(step, false)) << step << " " << reply["tutorials"].dump();
    EXPECT_EQ(servertest::ownedOn(reply, "booster1"), helpers.getHelper("booster1")->inPackage() - 1);
    EXPECT_EQ(reply["userData"].value("coins", 0), coins) << "nothing charged";
}

}  // namespace
}  // namespace dromly
