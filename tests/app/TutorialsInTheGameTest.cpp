// A tutorial step over a level in the game started the way `main` starts a
// headless run: its overlay darkens the board but for its bubbles, lets a tap
// through a touch bubble play on the board, absorbs one outside it, and
// closes as soon as the tapped move scores; a click step closes on the first
// touch anywhere.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "HeadlessGame.h"
#include "core/managers/PopUpManager.h"
#include "core/ui/Button.h"
#include "core/utils/AlignUtil.h"
#include "core/utils/RandomSource.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/Stage.h"
#include "platform/net/CurlHttpClient.h"
#include "single/Context.h"
#include "single/board/controllers/GameController.h"
#include "single/board/registry/GameFieldView.h"
#include "single/controller/SetupMap.h"
#include "single/events/GameEvent.h"
#include "single/events/HelperEvent.h"
#include "single/events/OpenPanelEvent.h"
#include "single/events/TutorialEvent.h"
#include "single/model/GameModel.h"
#include "single/model/HelpersModel.h"
#include "single/model/TutorialsModel.h"
#include "single/model/UserModel.h"
#include "single/model/vos/HelperVO.h"
#include "single/view/GameApp.h"
#include "single/view/bars/HelpersBar.h"
#include "single/view/panels/LevelStartPanel.h"
#include "single/view/panels/TutorialPanel.h"
#include "single/view/panels/TutorialScreen.h"
#include "single/view/screens/GameScreen.h"
#include "tests/support/GameRunFixture.h"
#include "tests/support/ReturningPlayerRun.h"
#include "tests/support/TempFolder.h"
#include "tests/tools/dromly-server/ReturningPlayer.h"
#include "tests/tools/dromly-server/ServerProcess.h"

namespace dromly {
namespace {

using platform::Value;

class TutorialsInTheGameTest : public testing::GameRunFixture {
protected:
    void SetUp() override {
        RandomSource::seed(7);
        ASSERT_NO_FATAL_FAILURE(startAsANewcomer(window()));
        record({GameEvent::GAME_STARTED});
    }
    void TearDown() override {
        GameRunFixture::TearDown();
        RandomSource::seedFromSystem();
    }
    virtual Options::WindowSize window() const { return Options().window; }

    void enter(int32_t level) {
        changeScreen(GameApp::GAME_SCREEN, {{"level", level}, {"boosters", Value::array()}});
        ASSERT_TRUE(until([&] { return count(GameEvent::GAME_STARTED) == 1; }, 600));
    }
    // A group of at least two cubes: the cell of its first member.
    static std::optional<std::pair<int32_t, int32_t>> groupCell() {
        std::optional<std::pair<int32_t, int32_t>> found;
        searchBoard([&](const GameObjectPtr& object, const auto& group) {
            if (group.size() >= 2 && !found)
                found = std::make_pair(object->getCellX(), object->getCellY());
            return !found;
        });
        return found;
    }
    static TutorialsModel& tutorials() { return Context::tutorialsModel(); }
    // The colour of the picture at a stage point.
    static testing::Rgb atStage(const testing::Picture& picture, platform::Point point) {
        const float scale = static_cast<float>(picture.width()) / static_cast<float>(AlignUtil::STAGE_WIDTH);
        return picture.at(point.x * scale, point.y * scale);
    }
};

TEST_F(TutorialsInTheGameTest, AForcedStepLetsATapThroughItsBubbleOnlyAndClosesWhenTheMoveScores) {
    tutorials().loadTutorials(Value::array());
    ASSERT_NO_FATAL_FAILURE(enter(5));
    ASSERT_TRUE(until([] { return !GameController::isPaused() && groupCell(); }, 900));
    const auto cell = *groupCell();
    const testing::Picture before = screenshot("tutorial_forced_step_before.png");
    // The step's bubble lies on a cell of a group; the board's next rest
    // opens it.
    tutorials().loadTutorials(Value::parse(
        R"([{"id": "level5_1_barrels", "type": "forcedClick", "trigger": ["stableBoard", 5], "boardBubble": true,
             "bubbles": [[)" +
        std::to_string(cell.first) + ", " + std::to_string(cell.second) + R"(, 1, 1]]}])"));
    TutorialEvent rest(TutorialEvent::TRIGGER_TUTORIAL, {{"trigger", "stableBoard"}, {"triggerValue", 5}});
    Context::dispatcher()->dispatchEvent(rest);
    ASSERT_TRUE(until([] { return tutorials().isTutorialDisplayed("level5_1_barrels"); }, 300));
    auto overlay = shown<TutorialPanel>();
    ASSERT_TRUE(overlay);
    frames(30);
    const testing::Picture shot = screenshot("tutorial_forced_step.png");
    // The stage beyond the bubble is darkened by the overlay's 0.7; the
    // cube under the bubble shows as bright as before.
    const platform::Point aside{20, AlignUtil::STAGE_HEIGHT * 0.6f};
    EXPECT_LT(atStage(shot, aside).sum(), atStage(before, aside).sum() * 0.45);
    EXPECT_GT(atStage(shot, cellPoint(cell)).sum(), atStage(before, cellPoint(cell)).sum() * 0.85);
    EXPECT_FALSE(logged("missing texture")) << ::testing::PrintToString(console);
    EXPECT_FALSE(logged("missing clip"));

    const int32_t moves = Context::gameModel().movesLeft();
    // A tap on a cell outside the bubble is absorbed by the overlay.
    const auto other = cell.first > 0 ? std::make_pair(cell.first - 1, cell.second)
                                      : std::make_pair(cell.first + 1, cell.second);
    tapAt(cellPoint(other));
    frames(30);
    EXPECT_EQ(Context::gameModel().movesLeft(), moves);
    EXPECT_TRUE(tutorials().isTutorialDisplayed());
    // Inside it the tap plays, and the move's score closes the step.
    tapAt(cellPoint(cell));
    EXPECT_TRUE(until([] { return !tutorials().isTutorial(); }, 120));
    EXPECT_EQ(Context::gameModel().movesLeft(), moves - 1);
}

TEST_F(TutorialsInTheGameTest, AClickStepClosesOnTheFirstTouchAnywhereAndTheNextOfItsChainOpens) {
    tutorials().loadTutorials(Value::parse(
        R"([{"id": "level5_1_barrels", "type": "simpleClick", "trigger": ["gameStarted", 5], "skipButton": true},
            {"id": "level5_2_matchbarrel", "type": "simpleClick",
             "trigger": ["tutorialClosed", "level5_1_barrels"], "invisibleBubble": true}])"));
    ASSERT_NO_FATAL_FAILURE(enter(5));
    ASSERT_TRUE(until([] { return tutorials().isTutorialDisplayed("level5_1_barrels"); }, 600));
    frames(30);
    auto overlay = shown<TutorialPanel>();
    ASSERT_TRUE(overlay);
    ASSERT_TRUE(overlay->skipButton());
    ASSERT_TRUE(overlay->textPanel());
    expectOnTheStage(*overlay->textPanel());
    screenshot("tutorial_click_step.png");
    tapAt({20, 20});
    EXPECT_TRUE(tutorials().isTutorialDisplayed("level5_2_matchbarrel"));
    frames(30);
    tapAt({AlignUtil::STAGE_WIDTH / 2.f, AlignUtil::STAGE_HEIGHT - 5.f});
    EXPECT_FALSE(tutorials().isTutorial());
    EXPECT_TRUE(until([] { return !shown<TutorialPanel>(); }, 60)) << "the overlay fades out and is gone";
}

// An armed in-game booster opens its help over the board on a phone: the
// board stays open to the taps, the text rests at the foot of the stage, and
// the help goes once the booster has been used.
TEST_F(TutorialsInTheGameTest, AnArmedBoosterShowsItsHelpUntilItHasBeenUsed) {
    // A player past level 5's own steps.
    tutorialsDoneUpTo(5);
    ASSERT_NO_FATAL_FAILURE(enter(5));
    ASSERT_TRUE(until([] { return !GameController::isPaused() && groupCell(); }, 900));
    const auto cell = *groupCell();
    HelperEvent arm(HelperEvent::ACTIVATE_HELPER, {{"helper", "booster1"}});
    Context::dispatcher()->dispatchEvent(arm);
    frames(30);
    auto help = shown<TutorialPanel>();
    ASSERT_TRUE(help);
    ASSERT_TRUE(help->textPanel());
    const platform::Rectangle text = help->textPanel()->getBounds(nullptr);
    // The waving penguin moves the panel's edges a little.
    EXPECT_NEAR(text.bottom(), AlignUtil::STAGE_HEIGHT, 15) << "at the foot of the stage";
    EXPECT_NEAR(text.x + text.width / 2, AlignUtil::STAGE_WIDTH / 2.f, 15) << "in the middle";
    EXPECT_TRUE(help->isInBubble(cellPoint(cell))) << "every open cell stays open";
    screenshot("tutorial_booster_help.png");
    tapAt(cellPoint(cell));
    EXPECT_TRUE(until([] { return !shown<TutorialPanel>(); }, 240)) << "the help goes with the hammer's blow";
}

// A returning player of the development server who has won levels 1 to 16
// and owns no hammer meets level 17's tutorial from the map: it hands out a
// free hammer on its button, the hammer's blow on the board closes the
// chain, and the server keeps the package and the four steps, with no coin
// spent.
class HammerTutorialAgainstTheServer : public testing::BoosterTutorialRun {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(startReturningPlayer(5, 16));
        fullLives();
        record({HelperEvent::HELPER_USED, OpenPanelEvent::PURCHASE_PANEL});
    }
};

TEST_F(HammerTutorialAgainstTheServer, LevelSeventeensStepsHandOutAFreeHammerWhoseBlowClosesTheChain) {
    HelpersModel& helpers = Context::helpersModel();
    ASSERT_EQ(helpers.getAmount("booster1"), 0);
    const int32_t normalPrice = helpers.getHelper("booster1")->cost();
    ASSERT_GT(normalPrice, 0);
    const int32_t coins = Context::userModel().coins();
    ASSERT_NO_FATAL_FAILURE(playUpToStep(17, "level17_0_booster1"));
    tapAt({AlignUtil::STAGE_WIDTH / 2.f, 20});

    // The hammer's own step: its button lies in the bubble and costs nothing.
    ASSERT_TRUE(untilStep("level17_1_booster1"));
    ASSERT_NO_FATAL_FAILURE(takeTheTaughtBooster("booster1", "tutorial_level17_hammer.png"));

    // Its blow on the board closes the next step; the last is a word to tap away.
    ASSERT_TRUE(untilStep("level17_2_usebooster1"));
    EXPECT_EQ(helpers.getHelper("booster1")->cost(), normalPrice)
        << "the price is back with the chain closed";
    ASSERT_TRUE(playThroughTutorials());
    EXPECT_EQ(count(HelperEvent::HELPER_USED), 1) << "the hammer struck";
    EXPECT_EQ(helpers.getAmount("booster1"), helpers.getHelper("booster1")->inPackage() - 1);
    EXPECT_EQ(Context::userModel().coins(), coins) << "not a coin spent";

    // The server keeps the package, one blow taken, and the four steps done.
    const platform::Value reply = serverRecordWithStep("level17_3_booster1");
    for (const char* step :
         {"level17_0_booster1", "level17_1_booster1", "level17_2_usebooster1", "level17_3_booster1"})
        EXPECT_TRUE(reply["tutorials"].value(step, false)) << step << " " << reply["tutorials"].dump();
    EXPECT_EQ(servertest::ownedOn(reply, "booster1"), helpers.getHelper("booster1")->inPackage() - 1);
    EXPECT_EQ(reply["userData"].value("coins", 0), coins) << "nothing charged";
}

}  // namespace
}  // namespace dromly
