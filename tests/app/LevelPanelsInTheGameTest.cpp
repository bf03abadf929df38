// The level start and end panels in the game as `main` starts a headless
// run, with the packaged art, texts and sounds: opened by their ids on the
// bus, tapped like a player taps them, and drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "HeadlessGame.h"
#include "RuntimeServices.h"
#include "core/events/ScreenEvent.h"
#include "core/managers/AssetsManager.h"
#include "core/managers/LangManager.h"
#include "core/managers/LayersManager.h"
#include "core/managers/LayoutManager.h"
#include "core/managers/PopUpManager.h"
#include "core/managers/SoundsManager.h"
#include "core/utils/AlignUtil.h"
#include "core/utils/LogUtil.h"
#include "platform/display/BitmapFont.h"
#include "platform/display/DisplayFramework.h"
#include "platform/display/EventDispatcher.h"
#include "platform/display/EventListener.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/display/TouchPhase.h"
#include "platform/render/GameWindow.h"
#include "platform/render/TextureLoader.h"
#include "platform/storage/AppStorage.h"
#include "single/Context.h"
#include "single/controller/LoadController.h"
#include "single/controller/StatsController.h"
#include "single/events/OpenAlertEvent.h"
#include "single/events/OpenPanelEvent.h"
#include "single/events/TutorialEvent.h"
#include "single/model/FriendsModel.h"
#include "single/model/GameModel.h"
#include "single/model/LevelsModel.h"
#include "single/model/LivesModel.h"
#include "single/model/UserModel.h"
#include "single/model/vos/FriendVO.h"
#include "single/model/vos/TaskVO.h"
#include "single/view/components/HighScores.h"
#include "single/view/components/HighScoresItem.h"
#include "single/view/panels/EndGoalItem.h"
#include "single/view/panels/EndGoals.h"
#include "single/view/panels/LevelEndPanel.h"
#include "single/view/panels/LevelStartPanel.h"
#include "single/view/panels/StartGoalItem.h"
#include "single/view/panels/StartGoals.h"
#include "tests/support/GameRunFixture.h"

namespace dromly {
namespace {

using platform::Value;

// Builds goals that share one type and amount and differ only in target, which runs from 1 to
// count, so goals(2) has targets 1 and 2. The default amount of 20 is what the start panel is
// expected to print and the total in "15/20" on the end panel.
Value goals(int count, int amount = 20) {
    Value tasks = Value::array();
    for (int i = 0; i < count; ++i)
        tasks.push_back({{"taskType", "colorTask"}, {"target", i + 1}, {"amount", amount}});
    return tasks;
}

// A catalogue row is positional, so the order of its entries matters. The goals sit in the fourth
// entry under "tasks", beside the moves and the score, while the second entry is the plain word
// "tasks".
Value levelRow(int number, int goalCount) {
    return Value::array({number,
                         "tasks",
                         {30, 60, 100},
                         {{"moves", 20}, {"score", 1000}, {"tasks", goals(goalCount)}},
                         Value::array({"1 2 3"})});
}

// Base of the panel tests. Each test gets its own started game with a small catalogue in which the
// level number equals the number of goals, so choosing a level chooses how many goals a panel has
// to place.
class LevelPanelsInTheGame : public testing::GameRunFixture {
protected:
    // The game must run and have its start-up data before the catalogue is loaded. The helpers are
    // wrapped because a fatal failure inside a called function only returns from that function;
    // the wrapper makes SetUp stop as well.
    void SetUp() override {
        startGame();
        ASSERT_NO_FATAL_FAILURE(untilStartUpFed());
        ASSERT_NO_FATAL_FAILURE(loadPackagedFonts());
        // Levels 1 to 5 with one to five goals.
        Value rows = Value::array();
        // Level 5 has one goal more than the four a panel shows, which the tests use to check the
        // overflow. Number 99 stays free for the case of an unknown level.
        for (int level = 1; level <= 5; ++level)
            rows.push_back(levelRow(level, level));
        Context::levelsModel().loadLevels(rows);
        fullLives();
        // One listener serves all four event types and notes each type in the order heard. It
        // captures this, so it must not be called once the test object is gone.
        for (const std::string& type : {ScreenEvent::CHANGE_SCREEN, TutorialEvent::TRIGGER_TUTORIAL,
                                        OpenAlertEvent::NO_LIVES_ALERT, OpenAlertEvent::NO_CURRENCY_ALERT})
            Context::dispatcher()->addEventListener(type, platform::EventListener([this](platform::Event& e) {
                                                        heard.push_back(e.type());
                                                        // The other event types fail this cast and leave
                                                        // screenInput alone, so it holds the data of the
                                                        // latest screen change even if an alert or tutorial
                                                        // event follows.
                                                        if (auto* screen = dynamic_cast<ScreenEvent*>(&e))
                                                            screenInput = screen->initObj();
                                                    }));
    }

    // The tests look for the panel right after this returns, with no time passed in between, so
    // they rely on the panel being opened during the dispatch itself.
    void openStart(int level) {
        OpenPanelEvent open(OpenPanelEvent::LEVEL_START_PANEL, {{"initObj", {{"levelNo", level}}}});
        Context::dispatcher()->dispatchEvent(open);
    }
    // The panel compares the summary with the goals in the game model, so a test calls playedGoals
    // before this.
    void openEnd(const Value& summary) {
        OpenPanelEvent open(OpenPanelEvent::LEVEL_END_PANEL, {{"initObj", summary}});
        Context::dispatcher()->dispatchEvent(open);
    }

    // Stays a default Value until a ScreenEvent is heard, so check the count of CHANGE_SCREEN
    // before reading it.
    Value screenInput;
};

// --- Level start panel --------------------------------------------------------

TEST_F(LevelPanelsInTheGame, TheStartPanelShowsTheLevelItsStarsAndGoalsAndPlayStartsTheLevel) {
    // The three lists are parallel: entry 0 of each belongs to level 1, giving it two stars and a
    // best score of 700.
    Context::userModel().loadUserData({{"levelNums", {1}}, {"levelStars", {2}}, {"highScores", {700}}});
    fullLives();
    openStart(1);
    auto panel = shown<LevelStartPanel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->txtLevel()->text(), "Level 1");
    EXPECT_EQ(Context::userModel().currentLevel(), 1);
    ASSERT_NE(Context::statsController().roundHash(), std::nullopt) << "a new round begins with the panel";
    ASSERT_EQ(panel->stars()->numChildren(), 3);
    EXPECT_FALSE(logged("missing texture")) << "every picture of the panel is packaged";
    EXPECT_EQ(count(TutorialEvent::TRIGGER_TUTORIAL), 0) << "not before the panel stands";
    // Long enough for the panel to finish coming in; the tutorial is triggered exactly once, and
    // only after that.
    seconds(0.6);
    EXPECT_EQ(count(TutorialEvent::TRIGGER_TUTORIAL), 1);
    screenshot("level_start_panel.png");

    // Taken before the tap to show that Play carries on the round begun by the panel instead of
    // starting another one.
    const auto hash = Context::statsController().roundHash();
    tap(*panel->playButton());
    // No time passes between the tap and this check, so a screen change that waited for the
    // closing animation would fail here.
    ASSERT_EQ(count(ScreenEvent::CHANGE_SCREEN), 1) << "at once, while the panel leaves";
    EXPECT_EQ(screenInput, (Value{{"level", 1}, {"boosters", Value::array()}}));
    EXPECT_EQ(Context::statsController().roundHash(), hash);
}

// With two stars earned, the first and the middle are full and the third is empty. Children are in
// left to right order, so index 1 is the middle one.
TEST_F(LevelPanelsInTheGame, TheStarsOfTheStartPanelAreTheOnesEarnedWithTheBigOneInTheMiddle) {
    Context::userModel().loadUserData({{"levelNums", {1}}, {"levelStars", {2}}, {"highScores", {700}}});
    openStart(1);
    auto panel = shown<LevelStartPanel>();
    ASSERT_NE(panel, nullptr);
    const auto& stars = panel->stars()->children();
    ASSERT_EQ(stars.size(), 3u);
    const float small = stars[0]->width();
    EXPECT_FLOAT_EQ(stars[0]->x(), 10);
    EXPECT_FLOAT_EQ(stars[0]->y(), 5);
    // The middle star steps by its own, larger width plus the gap of 30 and is then pulled back
    // 32, which comes to its width + 8. It is also raised 30, from 5 to -25.
    EXPECT_FLOAT_EQ(stars[1]->x(), 10 + stars[1]->width() + 30 - 32);
    EXPECT_FLOAT_EQ(stars[1]->y(), 5 - 30);
    // The third star steps by the small width twice, so the big star in the middle does not push
    // it further right.
    EXPECT_FLOAT_EQ(stars[2]->x(), 10 + 2 * (small + 30));
    EXPECT_GT(stars[1]->width(), small) << "the middle one is the big star";
    // Filled and empty stars are pictures of their own sizes; the third is empty.
    auto third = std::dynamic_pointer_cast<platform::Image>(stars[2]);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->texture(), Context::assetsManager().getTexture("emptyStar"));
    auto first = std::dynamic_pointer_cast<platform::Image>(stars[0]);
    EXPECT_EQ(first->texture(), Context::assetsManager().getTexture("fullStar"));
    auto middle = std::dynamic_pointer_cast<platform::Image>(stars[1]);
    EXPECT_EQ(middle->texture(), Context::assetsManager().getTexture("fullStarBig"));
}

// One case of the start panel's goal row: the level to open, how many goals must be visible, and
// how far item 1 moves right of its layout place. Each goal short of four adds 64, so one goal
// gives 3 * 64 = 192 and four give 0.
struct GoalRowCase {
    int level;
    int shown;
    float shift;
};

// The fixture already brings GoogleTest's Test base, so only the parameter interface is added;
// TestWithParam would bring a second Test base. The leading :: reaches GoogleTest's namespace, as
// a plain testing may name a nearer one.
class StartGoalRow : public LevelPanelsInTheGame, public ::testing::WithParamInterface<GoalRowCase> {};

TEST_P(StartGoalRow, FewerGoalsStandCentredInTheFourGoalRow) {
    const GoalRowCase& c = GetParam();
    openStart(c.level);
    auto panel = shown<LevelStartPanel>();
    ASSERT_NE(panel, nullptr);
    StartGoals& row = *panel->startGoals();
    EXPECT_EQ(row.itemsCount(), c.shown);
    ASSERT_NE(row.startGoalItem(1), nullptr);
    EXPECT_FLOAT_EQ(row.startGoalItem(1)->x(), 0 + c.shift) << "the layout puts item 1 at x 0";
    // The icon number comes from the goal's target, which is 1 for the first goal, and the text
    // below is the default amount.
    EXPECT_EQ(row.startGoalItem(1)->iconName(), "icons/icon001");
    EXPECT_EQ(row.startGoalItem(1)->txtAmount()->text(), "20");
    // Items are numbered from 1, and asking for one past the last shown gives null. For level 5
    // this is item 5, the goal that was dropped.
    EXPECT_EQ(row.startGoalItem(c.shown + 1), nullptr);
    // Exactly the cases above four goals must log the message; a row that fits must stay silent.
    EXPECT_EQ(logged("the row shows four"), c.level > 4);
}

// The last two cases expect the same row: a fifth goal is left out and does not move the other
// four.
INSTANTIATE_TEST_SUITE_P(Goals, StartGoalRow,
                         ::testing::Values(GoalRowCase{1, 1, 192}, GoalRowCase{2, 2, 128},
                                           GoalRowCase{3, 3, 64}, GoalRowCase{4, 4, 0},
                                           GoalRowCase{5, 4, 0}));

TEST_F(LevelPanelsInTheGame, TheCloseButtonStartsNothingAndKeepsTheRound) {
    // Past level 2's tutorial, whose step leaves only Play open on this panel.
    tutorialsDoneUpTo(2);
    openStart(2);
    auto panel = shown<LevelStartPanel>();
    ASSERT_NE(panel, nullptr);
    seconds(0.6);
    const auto hash = Context::statsController().roundHash();
    ASSERT_NE(panel->closeButton(), nullptr);
    tap(*panel->closeButton());
    // The panel leaves with an animation, so it may only be expected gone after this wait.
    seconds(1);
    EXPECT_EQ(shown<LevelStartPanel>(), nullptr);
    EXPECT_EQ(count(ScreenEvent::CHANGE_SCREEN), 0);
    // Closing the start panel leaves the round open, unlike Continue on the end panel, which
    // clears the hash.
    EXPECT_EQ(Context::statsController().roundHash(), hash);
}

TEST_F(LevelPanelsInTheGame, ALevelMissingFromTheCatalogueOpensNoPanel) {
    openStart(99);
    // Gives a panel that would open late the time to appear, so the checks for none mean
    // something.
    seconds(1);
    EXPECT_EQ(shown<LevelStartPanel>(), nullptr);
    EXPECT_TRUE(logged("no level 99"));
    EXPECT_EQ(Context::popUpManager().panelsNo(), 0);
}

// No user data or token is loaded here, so the strip has no scores to rank and shows the connect
// button and its text in place of cards.
TEST_F(LevelPanelsInTheGame, ANewPlayersStripOffersTheSocialConnection) {
    openStart(1);
    auto panel = shown<LevelStartPanel>();
    ASSERT_NE(panel, nullptr);
    seconds(0.6);
    HighScores& strip = *panel->highScores();
    ASSERT_NE(strip.facebookButton(), nullptr);
    ASSERT_NE(strip.txtFacebook(), nullptr);
    EXPECT_TRUE(strip.items().empty());
    // The bounds are compared with the stage height below, so they have to be taken in the stage's
    // coordinates and not in the panel's scaled ones.
    const platform::Rectangle box = strip.getSupport()->getBounds(nullptr);
    // Docked by its height in the panel's scale, so within the few units the
    // fitting took off the panel.
    EXPECT_NEAR(box.y + box.height, AlignUtil::STAGE_HEIGHT, 4)
        << "on the bottom edge of the screen: " << box.y << " + " << box.height << " stage "
        << game->stage().stageHeight();
}

// --- Level end panel ----------------------------------------------------------

Value summary(int level, const std::string& ending, int stars, int score) {
    return {{"levelNo", level}, {"ending", ending}, {"stars", stars}, {"score", score}, {"prize", 0}};
}

// Leaves one goal in the game model whose amount is what is still to be collected, not the total.
// The total comes from the level's row: with 20 asked and 5 missing the panel shows 15/20, and 0
// missing means the goal is met.
void playedGoals(int missing) {
    GameModel::Tasks tasks;
    auto task = std::make_shared<TaskVO>();
    task->fromObject({{"taskType", "colorTask"}, {"target", 1}, {"amount", missing}});
    tasks.push_back(task);
    Context::gameModel().setTasks(tasks);
}

TEST_F(LevelPanelsInTheGame, AThreeStarWinShowsTheStarsOneAfterAnotherAndContinue) {
    playedGoals(0);
    // A score above a thousand, so that the thousands separator in "12,345" is checked too.
    openEnd(summary(1, "endSuccess", 3, 12345));
    auto panel = shown<LevelEndPanel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->txtLevel()->text(), "Level 1 complete!");
    EXPECT_EQ(panel->txtScore()->text(), "Score: 12,345");
    EXPECT_NE(panel->continueButton(), nullptr);
    EXPECT_EQ(panel->tryAgainButton(), nullptr);
    EXPECT_FALSE(logged("missing texture"));
    // Three empty stars, each with its full star over it.
    const auto& stars = panel->stars()->children();
    ASSERT_EQ(stars.size(), 6u);
    // Empty and full stars alternate among the children, so full star i is at 2 * i + 1: children
    // 1, 3 and 5.
    auto full = [&](int i) { return stars[static_cast<std::size_t>(2 * i + 1)]; };
    // The waits add up, and the comments beside them give the total since opening. The checks fit
    // stars that start at 0.3, 0.6 and 0.9 s and take 0.9 s each, settling at 1.2, 1.5 and 1.8 s.
    // A change to that timing means moving these steps.
    seconds(0.25);
    EXPECT_FLOAT_EQ(full(0)->alpha(), 0);
    seconds(0.1);  // 0.35 s
    EXPECT_GT(full(0)->alpha(), 0);
    EXPECT_FLOAT_EQ(full(1)->alpha(), 0);
    seconds(0.3);  // 0.65 s
    EXPECT_GT(full(1)->alpha(), 0);
    EXPECT_FLOAT_EQ(full(2)->alpha(), 0);
    seconds(0.3);  // 0.95 s
    EXPECT_GT(full(2)->alpha(), 0);
    seconds(0.3);  // 1.25 s
    EXPECT_FLOAT_EQ(full(0)->scaleX(), 1) << "the first settled at 1.2 s";
    // At 1.25 s the third star is still being scaled, which shows that the stars overlap in time
    // but do not move together.
    EXPECT_NE(full(2)->scaleX(), 1);
    seconds(0.6);  // 1.85 s
    EXPECT_FLOAT_EQ(full(2)->scaleX(), 1);
    EXPECT_FLOAT_EQ(full(2)->alpha(), 1);
    const platform::Rectangle strip = panel->highScores()->getSupport()->getBounds(nullptr);
    EXPECT_NEAR(strip.y + strip.height, AlignUtil::STAGE_HEIGHT, 4)
        << "the strip rests on the screen's bottom";
    screenshot("level_end_panel_won.png");

    const auto hash = Context::statsController().roundHash();
    tap(*panel->continueButton());
    // Checked before any time passes: the round ends with the tap, not when the panel has finished
    // leaving.
    EXPECT_EQ(Context::statsController().roundHash(), std::nullopt) << "the round ends with the panel";
    seconds(1);
    EXPECT_EQ(shown<LevelEndPanel>(), nullptr);
    (void)hash;
}

TEST_F(LevelPanelsInTheGame, AMissedGoalShowsWhatWasCollectedWithACrossAndItsSound) {
    // SetUp loads fonts but no sounds, and this test asks whether a sound is playing.
    ASSERT_NO_FATAL_FAILURE(loadPackagedSounds());
    playedGoals(5);
    openEnd(summary(1, "endMovesOut", 0, 800));
    auto panel = shown<LevelEndPanel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->txtLevel()->text(), "Level 1 failed");
    EXPECT_NE(panel->tryAgainButton(), nullptr);
    EXPECT_EQ(panel->continueButton(), nullptr);
    EndGoals& result = *panel->endGoals();
    EXPECT_EQ(result.backgroundName(), "endGoalsBg3");
    EndGoalItem* item = result.endGoalItem(1);
    ASSERT_NE(item, nullptr);
    // The level asks for 20 and 5 are missing, so 20 - 5 = 15 were collected.
    EXPECT_EQ(item->txtAmount()->text(), "15/20");
    EXPECT_FALSE(item->completed());
    EXPECT_EQ(item->mark()->texture(), Context::assetsManager().getTexture("panels/goalFailed"));
    // The cross starts to show between 0.35 and 0.45 s and has settled by 0.95 s. The sound must
    // still be silent at 0.85 s, so it belongs to the end of the movement and not to its start.
    seconds(0.35);
    EXPECT_FLOAT_EQ(item->mark()->alpha(), 0);
    seconds(0.1);  // 0.45 s
    EXPECT_GT(item->mark()->alpha(), 0);
    seconds(0.4);  // 0.85 s
    EXPECT_FALSE(Context::soundsManager().isPlaying("taskFailed"));
    seconds(0.1);  // 0.95 s
    EXPECT_TRUE(Context::soundsManager().isPlaying("taskFailed")) << "the cross sounds as it settles";
    EXPECT_FLOAT_EQ(item->mark()->scaleX(), 1);
    screenshot("level_end_panel_failed.png");
}

// One case of the end panel: the level, the tray picture expected for its number of goals, and the
// shift that applies to each shown goal from its own layout place.
struct EndGoalPlacesCase {
    int level;
    std::string background;
    float shiftX;
    float shiftY;
};

class EndGoalPlaces : public LevelPanelsInTheGame, public ::testing::WithParamInterface<EndGoalPlacesCase> {};

// One goal moves 128 right and 16 down of its four-goal place, two goals 16
// down; three and four stand where the layout puts them.
TEST_P(EndGoalPlaces, FewerGoalsMoveFromTheirFourGoalPlacesOntoASmallerTray) {
    const EndGoalPlacesCase& c = GetParam();
    // Puts a single goal in the game model even for levels with more, so the number of items the
    // panel shows has to come from the level's row.
    playedGoals(0);
    openEnd(summary(c.level, "endSuccess", 1, 500));
    auto panel = shown<LevelEndPanel>();
    ASSERT_NE(panel, nullptr);
    EndGoals& result = *panel->endGoals();
    EXPECT_EQ(result.backgroundName(), c.background);
    // A fifth goal is not shown, so level 5 is checked as a row of four.
    const int shown = std::min(c.level, 4);
    for (int number = 1; number <= shown; ++number) {
        ASSERT_NE(result.endGoalItem(number), nullptr) << number;
        // The place is read from the layout instead of being written out here, so the layout may
        // change without breaking the test as long as the shifts stay the same.
        const platform::Point place =
            LayoutManager::askPoint("EndGoals.endGoalItem" + std::to_string(number));
        EXPECT_FLOAT_EQ(result.endGoalItem(number)->x(), place.x + c.shiftX) << number;
        EXPECT_FLOAT_EQ(result.endGoalItem(number)->y(), place.y + c.shiftY) << number;
    }
    EXPECT_EQ(result.endGoalItem(shown + 1), nullptr);
    // The look: every goal stands on its tray, the whole row inside the panel.
    const platform::Rectangle tray = result.background()->getBounds(panel.get());
    const platform::Rectangle frame = panel->support()->getBounds(panel.get());
    // The tray is held inside the panel only sideways; the goals below are held inside the tray in
    // both directions.
    EXPECT_GE(tray.x, frame.x);
    EXPECT_LE(tray.x + tray.width, frame.x + frame.width);
    for (int number = 1; number <= shown; ++number) {
        const platform::Rectangle goal = result.endGoalItem(number)->getBounds(panel.get());
        EXPECT_GE(goal.x, tray.x) << number;
        EXPECT_LE(goal.x + goal.width, tray.x + tray.width) << number;
        EXPECT_GE(goal.y, tray.y) << number;
        EXPECT_LE(goal.y + goal.height, tray.y + tray.height) << number;
    }
    seconds(1.5);
    screenshot("level_end_panel_goals_" + std::to_string(c.level) + ".png");
}

// The smaller trays go with one and two goals only. From three goals on, tray and places stay the
// same, and the fifth goal must not change them.
INSTANTIATE_TEST_SUITE_P(Goals, EndGoalPlaces,
                         ::testing::Values(EndGoalPlacesCase{1, "endGoalsBg3", 128, 16},
                                           EndGoalPlacesCase{2, "endGoalsBg2", 0, 16},
                                           EndGoalPlacesCase{3, "endGoalsBg", 0, 0},
                                           EndGoalPlacesCase{4, "endGoalsBg", 0, 0},
                                           EndGoalPlacesCase{5, "endGoalsBg", 0, 0}));

// The same button is tried twice, first with full lives and then with less than one life, so both
// outcomes start from the same kind of lost round.
TEST_F(LevelPanelsInTheGame, TryAgainOpensTheStartPanelOrWithoutALifeTheNoLivesAlert) {
    playedGoals(5);
    openEnd(summary(2, "endMovesOut", 0, 800));
    auto panel = shown<LevelEndPanel>();
    ASSERT_NE(panel, nullptr);
    seconds(0.6);
    tap(*panel->tryAgainButton());
    EXPECT_EQ(Context::statsController().roundHash().has_value(), true) << "a new round with the start panel";
    // The start panel is expected without any wait after the tap, and it must be for the level
    // just lost, not for a default one.
    auto start = shown<LevelStartPanel>();
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->levelNo(), 2);
    // Lets the animations of the first half run out, so the end panel looked up below is the new
    // one.
    seconds(1);

    // Half a life does not count as one: with no free lives either, Try again must raise the alert
    // instead of opening the start panel.
    Context::livesModel().loadLives({{"lives", 0.5}, {"lifeSlots", 5}, {"freeLives", 0}});
    openEnd(summary(2, "endMovesOut", 0, 800));
    panel = shown<LevelEndPanel>();
    ASSERT_NE(panel, nullptr);
    seconds(0.6);
    tap(*panel->tryAgainButton());
    EXPECT_EQ(count(OpenAlertEvent::NO_LIVES_ALERT), 1);
    // The tap has ended the lost round, and as no start panel opens, no new round takes its place.
    EXPECT_EQ(Context::statsController().roundHash(), std::nullopt);
}

// --- Friends' strip -------------------------------------------------------------

Value friendOn(const std::string& id, const std::string& name, int level1Score) {
    Value nums = Value::array();
    Value scores = Value::array();
    if (level1Score > 0) {
        nums.push_back(1);
        scores.push_back(level1Score);
    }
    return {{"userId", id},
            {"username", name},
            {"levelNums", nums},
            {"highScores", scores},
            {"levelStars", nums}};
}

class FriendsStrip : public LevelPanelsInTheGame {
protected:
    // A player signed in to the social network, with a best score of 700 on
    // level 1.
    void signedIn(const Value& friends, const Value& invitable) {
        // The id matches the one in the user data below, so the player's own card can be told from
        // the friends' cards.
        Context::userModel().setUserId("me");
        Context::userModel().setToken("token");
        Context::userModel().loadUserData({{"userId", "me"},
                                           {"username", "Me Myself"},
                                           {"levelNums", {1}},
                                           {"highScores", {700}},
                                           {"levelStars", {1}}});
        Context::friendsModel().loadGameFriends(friends);
        Context::friendsModel().loadInvitableFriends(invitable);
        // Without the connection the strip would not show friends at all, so this is checked
        // before any card is looked at.
        ASSERT_TRUE(Context::isFBConnected());
    }
    // Opens level 1's start panel itself and gives each card as "id#rank" in display order. It
    // returns a value, so it cannot use ASSERT; without a panel the list is empty and the caller's
    // comparison fails.
    std::vector<std::string> shownIds() {
        openStart(1);
        auto panel = shown<LevelStartPanel>();
        std::vector<std::string> ids;
        if (!panel)
            return ids;
        for (const auto& item : panel->highScores()->items())
            ids.push_back(item->friendVO()->userId() + "#" + std::to_string(item->rank()));
        return ids;
    }
};

TEST_F(FriendsStrip, RanksTheFriendsWithThePlayerAmongThemThenAnInvitee) {
    signedIn(Value::array(
                 {friendOn("a", "Anna Maria", 900), friendOn("b", "Bob", 700), friendOn("c", "Cid", 500)}),
             Value::array({friendOn("x", "Xena Warrior", 0)}));
    // Bob and the player both have 700, and on a tie the friend comes first. The invitee has no
    // score but still takes the next rank, 5, after the four scored players.
    EXPECT_EQ(shownIds(), (std::vector<std::string>{"a#1", "b#2", "me#3", "c#4", "x#5"}));
    auto panel = shown<LevelStartPanel>();
    ASSERT_NE(panel, nullptr);
    const auto& items = panel->highScores()->items();
    // The first name stays whole and the second is cut to its initial, with no full stop.
    EXPECT_EQ(items[0]->txtName()->text(), "Anna M");
    EXPECT_EQ(items[0]->txtScore()->text(), "900");
    EXPECT_EQ(items[2]->support()->texture(),
              Context::assetsManager().getTexture("panels/highScoreItemActive"))
        << "the player's own card stands out";
    EXPECT_EQ(items[4]->txtScore()->text(), "Invite");
    for (const auto& item : items) {
        // A card may lack either button, so a missing one is accepted too; only an existing one
        // has to be hidden.
        if (item->sendLifeButton()) {
            EXPECT_FALSE(item->sendLifeButton()->visible()) << "life gifts are off in this game";
        }
        if (item->maxLivesButton()) {
            EXPECT_FALSE(item->maxLivesButton()->visible());
        }
    }
    seconds(0.6);
    EXPECT_FALSE(logged("missing texture"));
    screenshot("level_start_panel_friends.png");
}

TEST_F(FriendsStrip, ShowsOnlyTheFirstFiveOfSevenScoredFriends) {
    Value friends = Value::array();
    // Scores fall from 2000 by 100 to 1400, so the order of the ids is the order of the ranks. The
    // five shown end at 1600; the player with 700 and the invitee no longer fit.
    for (int i = 0; i < 7; ++i)
        friends.push_back(
            friendOn(std::string(1, static_cast<char>('a' + i)), "F" + std::to_string(i), 2000 - 100 * i));
    signedIn(friends, Value::array({friendOn("x", "Xena", 0)}));
    EXPECT_EQ(shownIds(), (std::vector<std::string>{"a#1", "b#2", "c#3", "d#4", "e#5"}));
}

TEST_F(FriendsStrip, ShowsEachFriendsShortNameInItsOwnLettersOrTheFacesFallback) {
    const std::vector<std::pair<std::string, std::string>> names = {{"Anna élodie", "Anna É"},
                                                                    {"Νίκος παπαδόπουλος", "Νίκος Π"},
                                                                    {"Ömer çelik", "Ömer Ç"},
                                                                    {"ayşe işık", "ayşe İ"},
                                                                    {"Дмитрий жуков", "Дмитрий Ж"}};
    Value friends = Value::array();
    // Falling scores keep the cards in the order of the names, so items[i] belongs to names[i].
    // The five friends fill the strip and push the player out; a sixth name would not be shown and
    // would break the size check.
    for (size_t i = 0; i < names.size(); ++i)
        friends.push_back(friendOn(std::string(1, static_cast<char>('a' + i)), names[i].first,
                                   static_cast<int>(2000 - 100 * i)));
    signedIn(friends, Value::array());
    // The game shows Turkish, so a dotted i capitalises as İ.
    Context::langManager().setLocale("tr");
    openStart(1);
    auto panel = shown<LevelStartPanel>();
    ASSERT_NE(panel, nullptr);
    const auto& items = panel->highScores()->items();
    ASSERT_EQ(items.size(), names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        platform::TextField& name = *items[i]->txtName();
        EXPECT_EQ(name.text(), names[i].second);
        // The face is looked up by the font name the field really uses, so a field that fell back
        // to something other than a bitmap font gives null here.
        auto face =
            std::dynamic_pointer_cast<platform::BitmapFont>(platform::TextField::getFont(name.fontName()));
        ASSERT_NE(face, nullptr) << "names are drawn by a packaged face";
        // Every letter draws a picture: its own glyph, or the face's "?" for
        // a script the face lacks (Cyrillic), never nothing or a broken byte.
        size_t letters = 0;
        for (unsigned codePoint : platform::BitmapFont::codePoints(name.text())) {
            // U+FFFD stands for bytes that could not be decoded. It would turn up if the initial
            // were cut by bytes, since a letter such as É takes two in UTF-8.
            EXPECT_NE(codePoint, 0xfffdu) << name.text();
            const bool cyrillic = codePoint >= 0x400 && codePoint < 0x500;
            // Holds both ways: each character outside the Cyrillic block, the space included, must
            // have a glyph, and none inside it may have one.
            EXPECT_EQ(face->glyph(codePoint) != nullptr, !cyrillic) << name.text() << " " << codePoint;
            // Adds 1 for each character but the space, which draws no picture.
            letters += codePoint != ' ';
        }
        EXPECT_NE(face->glyph('?'), nullptr);
        // "Дмитрий Ж" has eight letters and no glyph of its own for them, so the count only
        // matches if each one is drawn as the fallback.
        EXPECT_EQ(face->render(name.layout(), name.format()).size(), letters) << name.text();
    }
    seconds(0.6);
    screenshot("level_start_panel_friend_names.png");
}

}  // namespace
}  // namespace dromly
