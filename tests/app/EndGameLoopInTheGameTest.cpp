// The end-game loop as a player who has passed every released level meets
// it in the game as `main` starts a headless run: the loop's button on the
// map, its start and end panels with the thermometer, the gift box's reward
// panel and the offline notices, with the packaged art, texts and sounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/managers/PopUpManager.h"
#include "core/utils/StringUtil.h"
#include "platform/anim/GAFClip.h"
#include "platform/display/EventListener.h"
#include "single/Context.h"
#include "single/events/OpenAlertEvent.h"
#include "single/events/OpenPanelEvent.h"
#include "single/model/EndGameLoopModel.h"
#include "single/model/LivesModel.h"
#include "single/model/UserModel.h"
#include "single/model/vos/UserVO.h"
#include "single/view/alerts/OfflineAlertEGL.h"
#include "single/view/alerts/OfflineAlertEndEGL.h"
#include "single/view/bars/EglButtonBar.h"
#include "single/view/components/HighScores.h"
#include "single/view/components/egl/GAFUtils.h"
#include "single/view/components/egl/RewardHolder.h"
#include "single/view/components/egl/ThermometerEGL.h"
#include "single/view/components/egl/TooltipEGL.h"
#include "single/view/panels/LevelEndPanelEgl.h"
#include "single/view/panels/LevelStartPanelEgl.h"
#include "single/view/panels/RewardPanelEgl.h"
#include "tests/support/GameRunFixture.h"

namespace dromly {
namespace {

using platform::Value;

// Built from the source folder the build passes in, so the fixture is found whatever the working
// directory is.
const std::filesystem::path WON_ALL =
    std::filesystem::path(DROMLY_SOURCE_DIR) / "tests" / "app" / "fixtures" / "won_all";
const std::string SUCCESS = "endSuccess";

// The loop record of the first set at a position, as the device keeps it.
Value loopAt(int position) {
    // One entry for each position already won: loopAt(3) gives {1, 1, 0, 0} and {2, 1, 0, 0},
    // while loopAt(1) leaves the array empty.
    Value history = Value::array();
    for (int won = 1; won < position; ++won)
        history.push_back(Value::array({won, 1, 0, 0}));
    // An `expire` of -1 means no deadline. The countdown test replaces it with a moment on the
    // game clock.
    return {{"seed", 1234561}, {"current_level", position}, {"complete_sets", 0},
            {"active", true},  {"history", history},        {"expire", -1}};
}

// The result a finished level hands to the end panel. Only the level number and the ending vary;
// the ending decides between a win ("endSuccess") and a loss ("endFailed"), as score and stars are
// the same for both.
Value summary(int32_t levelNo, const std::string& ending) {
    return {{"levelNo", levelNo},   {"xpPoints", 0},     {"score", 5000},    {"bestScore", 5000},
            {"overallScore", 0},    {"stars", 2},        {"prize", 0},       {"ending", ending},
            {"isHighScore", false}, {"tasksDone", true}, {"scoreDone", true}};
}

// Puts the game into a known loop state without playing a board. `startAt` lays down the player
// and the loop record, the `open...` helpers then fake a finished level, and the tests look at the
// panels, the loop model and the counted events. The game stays offline until a test calls
// `online()`.
class EndGameLoopInTheGame : public testing::GameRunFixture {
protected:
    // Offline, on the map of a player who has won every released level, the
    // loop's set standing at `position`.
    void startAt(int position, Options::WindowSize window = Options().window) {
        // The player's files have to be in place before the game starts, because the launch reads
        // them.
        ASSERT_NO_FATAL_FAILURE(writePlayer(WON_ALL));
        startGame(true, window);
        ASSERT_NO_FATAL_FAILURE(untilScreen(GameApp::MAP_SCREEN));
        // The record goes in once the map is up, so that the launch cannot replace it. The map is
        // then entered a second time with `forceCreateChildren` set, so its button is built from
        // this record.
        loop().loadData(loopAt(position));
        fullLives();
        MapScreen::forceCreateChildren = true;
        changeScreen(GameApp::MAP_SCREEN);
        frames(60);
        // Recording begins after the map has settled, so `count()` tells only what the test itself
        // caused. The tests count just these five types; a test that counts another one has to add
        // it here.
        record({OpenPanelEvent::LEVEL_START_PANEL_EGL, OpenPanelEvent::REWARD_PANEL_EGL,
                OpenAlertEvent::NO_LIVES_ALERT, OpenAlertEvent::OFFLINE_ALERT_START_EGL,
                GameEvent::END_GAME_LOOP});
    }
    void TearDown() override {
        // The flag is static and outlives the test, so it is put back before the next test starts
        // a game of its own.
        MapScreen::forceCreateChildren = false;
        GameRunFixture::TearDown();
    }
    static EndGameLoopModel& loop() { return Context::endGameLoopModel(); }
    EglButtonBar* bar() { return map().eglButtonBar(); }
    // The loop's level of the current position started and ended so, its
    // summary handed to the end panel (or to the offline end notice).
    template <class Event>
    void endThePosition(const std::string& ending, const std::string& opened, int after) {
        // The level has to be generated and running before the summary is built, since
        // `currentLevelNo()` is read for it in the next statement. No board is played: the event
        // alone carries the result.
        loop().generateLevel();
        loop().run();
        // Panel and alert events are built from the same two arguments, a type and an `initObj`,
        // which lets one template serve both the end panel and the offline notice.
        Event open(opened, {{"initObj", summary(loop().currentLevelNo(), ending)}});
        Context::dispatcher()->dispatchEvent(open);
        frames(after);
    }
    void openEnd(const std::string& ending) {
        // Just two frames, so the caller still finds the panel at its beginning: the mercury on
        // the old frame and the buttons disabled.
        endThePosition<OpenPanelEvent>(ending, OpenPanelEvent::LEVEL_END_PANEL_EGL, 2);
    }
    void openOfflineEnd() {
        endThePosition<OpenAlertEvent>(SUCCESS, OpenAlertEvent::OFFLINE_ALERT_END_EGL, 30);
    }
    void online() { game->device().setNetworkOverride(true); }
    void expectNoMissingArt() const {
        // Missing art shows up as a console line containing "missing"; the line itself is printed
        // on failure to name the picture or text.
        for (const std::string& line : console)
            EXPECT_EQ(line.find("missing"), std::string::npos) << line;
    }
};

// --- The map button -----------------------------------------------------------

TEST_F(EndGameLoopInTheGame, APlayerWhoPassedEveryLevelSeesTheLoopsButtonWithThePosition) {
    ASSERT_NO_FATAL_FAILURE(startAt(3));
    ASSERT_TRUE(loop().isAvailable());
    ASSERT_NE(bar(), nullptr);
    EXPECT_TRUE(bar()->visible());
    // The label is the position in the set, not the number of the level dealt for it.
    EXPECT_EQ(bar()->eglButton()->label(), "3");
    EXPECT_TRUE(bar()->txtTimer()->text().empty()) << "no deadline, no countdown";
    expectOnTheStage(*bar());
    expectNoMissingArt();
}

// A set begun before the newest levels were released has a deadline, and
// the button counts it down second by second on the game clock.
TEST_F(EndGameLoopInTheGame, TheButtonCountsDownToTheDeadlineOfASetBegunBeforeTheNewestLevels) {
    // This test does not use `startAt`: the player must not have passed every level, so that the
    // active set alone keeps the button on the map.
    ASSERT_NO_FATAL_FAILURE(writePlayer(WON_FIVE));
    startGame(true);
    ASSERT_NO_FATAL_FAILURE(untilScreen(GameApp::MAP_SCREEN));
    ASSERT_FALSE(loop().allLevelsPassed());
    ASSERT_NE(Context::userModel().user(), nullptr);
    // `expire` is an absolute time on the user's clock, so the current time is taken from that
    // clock, cut to whole seconds.
    const int32_t now = static_cast<int32_t>(std::floor(Context::userModel().user()->currentTime()));
    Value record = loopAt(3);
    // 3725 seconds are 1 hour, 2 minutes and 5 seconds, so the text must begin with "1:02:". The
    // seconds are left out of that check because one may pass while the map is being built.
    record["expire"] = now + 3725;
    loop().loadData(record);
    MapScreen::forceCreateChildren = true;
    changeScreen(GameApp::MAP_SCREEN);
    frames(2);
    ASSERT_NE(bar(), nullptr) << "an active set keeps the button";
    // Read once and used as the base for what follows, so the later checks are exact even if a
    // second went by during the set-up.
    const int32_t left = loop().expireTimeOut();
    EXPECT_NEAR(left, 3725, 1);
    EXPECT_EQ(bar()->txtTimer()->text(), StringUtil::formatTime(left));
    EXPECT_EQ(bar()->txtTimer()->text().substr(0, 5), "1:02:") << bar()->txtTimer()->text();
    seconds(2);
    EXPECT_EQ(loop().expireTimeOut(), left - 2) << "two ticks of the game clock";
    EXPECT_EQ(bar()->txtTimer()->text(), StringUtil::formatTime(left - 2));
    expectOnTheStage(*bar());
}

// In the sets that show it, the arrow waits for the button's tutorial to be
// tapped away, then bobs over the button while online; offline it stays
// hidden.
TEST_F(EndGameLoopInTheGame, TheArrowBobsOverTheButtonOnceItsTutorialIsTappedAwayAndOnlyOnline) {
    ASSERT_NO_FATAL_FAILURE(startAt(3));
    // A precondition: if the data hid the arrow in this set, the checks for a hidden arrow would
    // pass for the wrong reason.
    ASSERT_TRUE(loop().showEndGameArrow()) << "the shipped data shows it in the first sets";
    EXPECT_FALSE(bar()->arrowShown()) << "offline";
    online();
    // The bar built offline has no arrow, so the map is entered again after the network is back.
    // `bar()` is asked anew each time, as the new map may hold another bar.
    MapScreen::forceCreateChildren = true;
    changeScreen(GameApp::MAP_SCREEN);
    frames(60);
    ASSERT_NE(bar(), nullptr);
    EXPECT_TRUE(bar()->tutorial()) << "the first set teaches the button";
    EXPECT_FALSE(bar()->arrowShown()) << "no arrow over the tutorial";
    // The first tap only dismisses the tutorial, and the arrow takes its place.
    bar()->onTap();
    EXPECT_FALSE(bar()->tutorial());
    ASSERT_TRUE(bar()->arrowShown());
    const float rest = bar()->arrow()->y();
    // Stage y grows downwards, so the highest point is the smallest y. Sampling every frame for a
    // second catches the top of the bob wherever it falls.
    float highest = rest;
    for (int frame = 0; frame < 60; ++frame) {
        frames(1);
        highest = std::min(highest, bar()->arrow()->y());
    }
    EXPECT_NEAR(rest - highest, EglButtonBar::ARROW_BOB, 1) << "it rises by its bob and comes back";
    expectOnTheStage(*bar()->arrow());
}

// One state of network and lives and the single event a tap on the button must lead to. `opened`
// holds the event's type as plain text, the same string as the matching constant.
struct TapCase {
    const char* name;
    bool online;
    int lives;
    const char* opened;
};

class MapButtonTap : public EndGameLoopInTheGame, public ::testing::WithParamInterface<TapCase> {};

TEST_P(MapButtonTap, OpensTheStartPanelTheNoLivesAlertOrTheOfflineNotice) {
    const TapCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(startAt(1));
    // Nothing to do in the other case: `startAt` has left the game offline.
    if (c.online)
        online();
    // Replaces the full lives given by `startAt`. Free lives are kept at zero, so that only
    // `lives` decides whether the player may enter.
    Context::livesModel().loadLives({{"lives", c.lives}, {"lifeSlots", 5}, {"freeLives", 0}});
    Value asked;
    // Keeps the opening data of the expected event for the checks below. If the event never comes,
    // `asked` stays a null value and the comparisons fail.
    Context::dispatcher()->addEventListener(c.opened, platform::EventListener([&](platform::Event& e) {
                                                asked = dynamic_cast<OpenPopUpEvent&>(e).initObj();
                                            }));
    tapOn(*bar()->eglButton());
    EXPECT_EQ(count(c.opened), 1) << c.name;
    // The three outcomes exclude one another, so the two that were not expected must not have been
    // asked for at all.
    for (const char* other :
         {OpenPanelEvent::LEVEL_START_PANEL_EGL.c_str(), OpenAlertEvent::NO_LIVES_ALERT.c_str(),
          OpenAlertEvent::OFFLINE_ALERT_START_EGL.c_str()})
        if (std::string(other) != c.opened) {
            EXPECT_EQ(count(other), 0) << c.name << ": " << other;
        }
    if (std::string(c.opened) == OpenAlertEvent::NO_LIVES_ALERT) {
        // `isEgl` tells the alert that the lives were wanted for the loop. The level number is the
        // position, here 1.
        EXPECT_EQ(asked, Value({{"levelNo", 1}, {"isEgl", true}}));
    }
    if (std::string(c.opened) == OpenPanelEvent::LEVEL_START_PANEL_EGL) {
        // The panel is given the position as well and finds the dealt level through the loop, as
        // the start panel test shows at position 7.
        EXPECT_EQ(asked, Value({{"levelNo", 1}}));
        EXPECT_NE(shown<LevelStartPanelEgl>(), nullptr);
    }
    if (std::string(c.opened) == OpenAlertEvent::OFFLINE_ALERT_START_EGL) {
        auto notice = shown<OfflineAlertStartEGL>();
        ASSERT_NE(notice, nullptr);
        seconds(1);
        tapOn(*notice->okButton());
        seconds(1);
        EXPECT_EQ(shown<OfflineAlertStartEGL>(), nullptr) << "OK closes the notice";
    }
}

// The offline case has all five lives, so only the network can be what stops the player. The
// online cases sit on both sides of the limit, with no life and with one.
INSTANTIATE_TEST_SUITE_P(Taps, MapButtonTap,
                         ::testing::Values(TapCase{"offline", false, 5, "offlineAlertStartEGL"},
                                           TapCase{"no whole life", true, 0, "noLivesAlert"},
                                           TapCase{"a life", true, 1, "levelStarPanelEgl"}),
                         [](const auto& info) {
                             // gtest accepts only letters, digits and underscores in these names,
                             // and each must be unique: offline5, online0 and online1.
                             return std::string(info.param.online ? "online" : "offline") +
                                    std::to_string(info.param.lives);
                         });

// --- The start panel ------------------------------------------------------------

TEST_F(EndGameLoopInTheGame, TheStartPanelTitlesThePositionOverItsThermometerAndAlwaysDealsTheSameLevel) {
    ASSERT_NO_FATAL_FAILURE(startAt(7));
    online();
    tapOn(*bar()->eglButton());
    auto panel = shown<LevelStartPanelEgl>();
    ASSERT_NE(panel, nullptr);
    // Kept to compare with the panel's second opening further down.
    const int32_t dealt = panel->levelNo();
    EXPECT_EQ(dealt, loop().currentLevelNo());
    EXPECT_NE(dealt, 7) << "the pool's level, not the position";
    EXPECT_EQ(panel->txtLevel()->text(), "Step 7/15");
    EXPECT_TRUE(loop().isSetStarted());
    EXPECT_FALSE(panel->highScores()->visible());
    EXPECT_FALSE(panel->picture()->visible());
    ASSERT_NE(panel->loopPicture(), nullptr);
    EXPECT_EQ(GAFUtils::shownFrame(*panel->loopPicture()), 1);
    ThermometerEGL* thermometer = panel->thermometer();
    ASSERT_NE(thermometer, nullptr);
    // Frame 18 is the table's entry for position 7. The first gift box belongs to position 5,
    // which is already won here, so only boxes 2 and 3 are left.
    EXPECT_EQ(GAFUtils::shownFrame(*thermometer->clip()), 18);
    EXPECT_EQ(thermometer->state(), 2);
    EXPECT_FALSE(thermometer->giftBoxShown(1));
    EXPECT_TRUE(thermometer->giftBoxShown(2));
    EXPECT_TRUE(thermometer->giftBoxShown(3));
    seconds(1);
    EXPECT_EQ(thermometer->mammoth()->currentSequence(), "state2") << "the mammoth idles from state 2 on";
    // Opening the panel marked the set as started. Closing it without playing has to take that
    // back, yet the next opening must deal the same level, or a player could reopen the panel
    // until an easy one came.
    tapOn(*panel->closeButton());
    seconds(1);
    EXPECT_FALSE(loop().isSetStarted()) << "closed without playing";
    tapOn(*bar()->eglButton());
    ASSERT_NE(shown<LevelStartPanelEgl>(), nullptr);
    EXPECT_EQ(shown<LevelStartPanelEgl>()->levelNo(), dealt) << "the same level however often it opens";
}

// --- The thermometer ------------------------------------------------------------

TEST_F(EndGameLoopInTheGame, TheMercuryStandsAtItsFrameForEveryPosition) {
    ASSERT_NO_FATAL_FAILURE(startAt(1));
    // Entry i belongs to position i + 1: position 5 stands at 8 and position 7 at 18. The
    // sixteenth entry, 91, is where the mercury ends once all fifteen positions are won.
    const std::vector<int> expected = {0, 2, 4, 6, 8, 11, 18, 25, 32, 39, 47, 55, 64, 72, 81, 91};
    for (int position = 1; position <= 16; ++position)
        EXPECT_EQ(ThermometerEGL::getFrameByLevelNo(position), expected[position - 1]) << position;
}

// The arguments of one `playLevelCompleteAnimation` call and what must be seen right after it and
// later. After a win `levelNo` is the position reached, not the one played: "won 5" passes 6,
// starts at frame 8 and rises to 11.
struct ThermometerCase {
    const char* name;
    int levelNo;
    bool gift, success, preLevel;
    int state, box;
    std::vector<int> boxesShown;
    int frameAtOnce, frameAfter;
    // Either the label of a sequence the mammoth must be at the start of, or "frame N" for a fixed
    // frame.
    const char* mammothAtOnce;
    bool rewardPanel;
};

class ThermometerExamples : public EndGameLoopInTheGame,
                            public ::testing::WithParamInterface<ThermometerCase> {};

TEST_P(ThermometerExamples, ShowStatesBoxesMercuryAndMammoth) {
    const ThermometerCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(startAt(1));
    // The thermometer is tested without a panel around it. It goes onto the stage so that the
    // frames run by the test move its animation.
    auto thermometer = std::make_shared<ThermometerEGL>();
    game->stage().addChild(thermometer);
    thermometer->playLevelCompleteAnimation(c.levelNo, c.gift, c.success, c.preLevel);
    EXPECT_EQ(thermometer->state(), c.state) << c.name;
    EXPECT_EQ(thermometer->giftBoxNo(), c.box) << c.name;
    for (int k = 1; k <= 3; ++k) {
        const bool expected = std::find(c.boxesShown.begin(), c.boxesShown.end(), k) != c.boxesShown.end();
        EXPECT_EQ(thermometer->giftBoxShown(k), expected) << c.name << " box " << k;
    }
    EXPECT_EQ(GAFUtils::shownFrame(*thermometer->clip()), c.frameAtOnce) << c.name;
    const std::string mammoth = c.mammothAtOnce;
    // "frame 58" is split after its six leading characters, leaving 58 as the number to compare
    // with. Other texts are looked up as labels.
    if (mammoth.rfind("frame ", 0) == 0) {
        EXPECT_EQ(GAFUtils::shownFrame(*thermometer->mammoth()), std::stoi(mammoth.substr(6))) << c.name;
    } else {
        EXPECT_EQ(thermometer->mammoth()->currentFrame(),
                  thermometer->mammoth()->timeline().labels().at(mammoth))
            << c.name;
    }
    // With a gift the mercury is checked after 2.2 seconds, otherwise after 1.2.
    seconds(c.gift ? 2.2 : 1.2);
    EXPECT_EQ(GAFUtils::shownFrame(*thermometer->clip()), c.frameAfter) << c.name;
    // Long enough for the box's whole animation, at the end of which the reward panel is asked
    // for. The cases without a gift wait just as long, to show that nothing comes.
    seconds(8);
    EXPECT_EQ(count(OpenPanelEvent::REWARD_PANEL_EGL), c.rewardPanel ? 1 : 0) << c.name;
    if (c.rewardPanel) {
        EXPECT_FALSE(thermometer->giftBoxShown(c.box)) << "the box leaves for the reward panel";
    }
    // No panel owns this thermometer, so the test has to dispose of it itself.
    thermometer->dispose();
}

// In the won cases the mammoth starts from the state before the new one: "won 5" reports state 2
// while the mammoth is at "state1", and "won 15" reports state 4 with "state3". The lost case
// keeps the mercury at 18 from beginning to end.
INSTANTIATE_TEST_SUITE_P(
    Examples, ThermometerExamples,
    ::testing::Values(
        ThermometerCase{"start position 7", 7, false, false, true, 2, 2, {2, 3}, 18, 18, "state2", false},
        ThermometerCase{"won 5", 6, true, true, false, 2, 1, {1, 2, 3}, 8, 11, "state1", true},
        ThermometerCase{"won 15", 16, true, true, false, 4, 3, {3}, 81, 91, "state3", true},
        ThermometerCase{"lost 7", 7, false, false, false, 2, 2, {2, 3}, 18, 18, "frame 58", false}),
    [](const auto& info) {
        std::string name = info.param.name;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

// --- The end panel and the reward panel --------------------------------------------

TEST_F(EndGameLoopInTheGame, AWonGiftPositionRaisesTheMercuryMeltsTheMammothAndItsBoxIsClaimedOnce) {
    ASSERT_NO_FATAL_FAILURE(startAt(5, {768, 1024}));
    online();
    // Read before the end panel opens, because the result, and with it the win's coins, is applied
    // at that moment.
    const int64_t coins = Context::userModel().coins();
    openEnd(SUCCESS);
    auto end = shown<LevelEndPanelEgl>();
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->txtLevel()->text(), "Step 5/15 done!");
    EXPECT_TRUE(end->giftWon());
    EXPECT_EQ(loop().currentLevel(), 6) << "the result is applied as the panel opens";
    EXPECT_FALSE(end->continueButton()->isEnabled()) << "the buttons wait";
    ThermometerEGL* thermometer = end->thermometer();
    // The loop already stands at 6, but the mercury begins at position 5's frame, 8, so that the
    // player sees it rise to 11.
    EXPECT_EQ(GAFUtils::shownFrame(*thermometer->clip()), 8);
    seconds(2.2);
    EXPECT_EQ(GAFUtils::shownFrame(*thermometer->clip()), 11) << "the mercury rose";
    EXPECT_EQ(thermometer->mammoth()->currentSequence(), "1to2") << "the ice melts";
    seconds(1);
    EXPECT_TRUE(end->continueButton()->isEnabled()) << "after the gift box's delay";
    ASSERT_TRUE(until([] { return shown<RewardPanelEgl>() != nullptr; }, 300)) << "the reward panel opens";
    auto reward = shown<RewardPanelEgl>();
    EXPECT_EQ(reward->giftBoxNo(), 1);
    seconds(3);
    EXPECT_EQ(reward->rewardsRow()->numChildren(), 2) << "coins and a hammer";
    screenshot("egl_reward_panel_tablet.png");
    expectOnTheStage(*reward->claimButton());
    // The claim tapped a frame before the panel would claim by itself.
    seconds(loop().autoCloseTime() - 1.0 / 60 - 0.5);
    tapOn(*reward->claimButton());
    // Waits past the moment the panel would claim by itself, so a second claim by its timer would
    // show up in the count and in the coins.
    seconds(loop().autoCloseTime() + 1);
    EXPECT_EQ(count(GameEvent::END_GAME_LOOP), 1);
    // The box of position 5 holds 50 coins. Paying it twice would leave the player 50 above this
    // sum.
    EXPECT_EQ(Context::userModel().coins(), coins + loop().winCoinReward() + 50)
        << "the win and the box, once";
    // Closing the end panel is a second way for the box to be handed out, as the next test shows,
    // so it is tried here after the claim.
    tapOn(*end->continueButton());
    seconds(1);
    EXPECT_EQ(count(GameEvent::END_GAME_LOOP), 1) << "closing the end panel hands out nothing more";
    expectNoMissingArt();
}

TEST_F(EndGameLoopInTheGame, ClosingTheEndPanelBeforeTheRewardPanelOpensStillHandsTheBoxOutOnce) {
    ASSERT_NO_FATAL_FAILURE(startAt(5));
    online();
    const int64_t coins = Context::userModel().coins();
    openEnd(SUCCESS);
    auto end = shown<LevelEndPanelEgl>();
    ASSERT_NE(end, nullptr);
    // Closed from code, since two frames after opening the panel's buttons are still disabled.
    end->close();
    // Leaves time for the reward panel to appear if the closed panel's animation were still
    // running.
    seconds(10);
    EXPECT_EQ(count(GameEvent::END_GAME_LOOP), 1);
    EXPECT_EQ(count(OpenPanelEvent::REWARD_PANEL_EGL), 0) << "a closed end panel opens no reward panel";
    EXPECT_EQ(Context::userModel().coins(), coins + loop().winCoinReward() + 50);
}

TEST_F(EndGameLoopInTheGame, ALostPositionShowsTheFailedTitleAndTryAgainReopensTheStartPanel) {
    ASSERT_NO_FATAL_FAILURE(startAt(7));
    online();
    openEnd("endFailed");
    auto end = shown<LevelEndPanelEgl>();
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->txtLevel()->text(), "Step 7/15 failed");
    EXPECT_EQ(GAFUtils::shownFrame(*end->loopPicture()), 3);
    EXPECT_FALSE(end->giftWon());
    // A loss keeps the position and only adds an attempt.
    EXPECT_EQ(loop().currentLevel(), 7);
    EXPECT_EQ(loop().getAttemptsNo(), 1);
    EXPECT_FALSE(end->tryAgainButton()->isEnabled());
    // Without a gift the buttons come back sooner: 1.5 seconds are enough here, where the won gift
    // position is given 3.2.
    seconds(1.5);
    EXPECT_EQ(GAFUtils::shownFrame(*end->thermometer()->mammoth()), 58) << "the mammoth's eyes are shut";
    ASSERT_TRUE(end->tryAgainButton()->isEnabled()) << "after the plain delay";
    tapOn(*end->tryAgainButton());
    seconds(1);
    EXPECT_EQ(count(OpenPanelEvent::LEVEL_START_PANEL_EGL), 1);
    ASSERT_NE(shown<LevelStartPanelEgl>(), nullptr);
}

// --- Rewards ------------------------------------------------------------------------

TEST_F(EndGameLoopInTheGame, AGiftBoxOfCoinsLivesAndTwoBoostersGivesFourHolders) {
    ASSERT_NO_FATAL_FAILURE(startAt(1));
    // Lives are given as a time in seconds, 7200 being two hours, shown as "2h". The amount 2.0
    // must be shown as "2", without a decimal part.
    const Value reward = {
        {"coins", 150},
        {"lives", 7200},
        {"helpers", {{{"helper", "colorBomb"}, {"amount", 1}}, {{"helper", "booster4"}, {"amount", 2.0}}}}};
    // Coins and lives make one entry each and every helper one more, in that order: 1 + 1 + 2 = 4.
    const auto entries = RewardHolder::entriesOf(reward);
    ASSERT_EQ(entries.size(), 4u);
    std::vector<std::string> texts;
    for (const auto& entry : entries)
        texts.push_back(entry.iconName + " " + RewardHolder::amountText(entry));
    EXPECT_EQ(texts, (std::vector<std::string>{"coins 150", "lives 2h", "colorBomb 1", "booster4 2"}));
    TooltipEGL tooltip(reward);
    ASSERT_EQ(tooltip.rewardsRow()->numChildren(), 4);
    // The row is centred on its own origin, so the first and the last of four holders lie equally
    // far to either side.
    EXPECT_FLOAT_EQ(tooltip.rewardsRow()->getChildAt(0)->x(), -180);
    EXPECT_FLOAT_EQ(tooltip.rewardsRow()->getChildAt(3)->x(), 180);
    EXPECT_FALSE(tooltip.touchable());
    EXPECT_TRUE(tooltip.text == nullptr || tooltip.text->text().empty());
    EXPECT_EQ(TooltipEGL(Value()).rewardsRow()->numChildren(), 0) << "no reward, an empty tooltip";
    expectNoMissingArt();
}

// --- The offline end notice ----------------------------------------------------------

TEST_F(EndGameLoopInTheGame, ClosingTheOfflineEndNoticeAppliesTheResultAndClearsTheLoopsFlag) {
    ASSERT_NO_FATAL_FAILURE(startAt(5));
    const int64_t coins = Context::userModel().coins();
    openOfflineEnd();
    auto alert = shown<OfflineAlertEndEGL>();
    ASSERT_NE(alert, nullptr);
    // The game is still offline, so this tap must neither close the notice nor apply the result.
    tapOn(*alert->okButton());
    seconds(1);
    EXPECT_NE(shown<OfflineAlertEndEGL>(), nullptr) << "try again waits for the network";
    EXPECT_FLOAT_EQ(alert->offlineIcon()->alpha(), 1) << "the blink ends opaque";
    tapOn(*alert->closeButton());
    seconds(1);
    EXPECT_EQ(shown<OfflineAlertEndEGL>(), nullptr);
    EXPECT_FALSE(loop().isSetStarted()) << "the next campaign level is the campaign's again";
    EXPECT_EQ(loop().currentLevel(), 6);
    // No end panel and so no reward panel follows here, which is why the box is paid on closing.
    EXPECT_EQ(count(GameEvent::END_GAME_LOOP), 1) << "the box was won: handed out at once";
    EXPECT_EQ(Context::userModel().coins(), coins + loop().winCoinReward() + 50);
}

TEST_F(EndGameLoopInTheGame, TryAgainOnTheOfflineEndNoticeOpensTheEndPanelOnceOnline) {
    ASSERT_NO_FATAL_FAILURE(startAt(3));
    openOfflineEnd();
    online();
    tapOn(*shown<OfflineAlertEndEGL>()->okButton());
    seconds(1);
    auto end = shown<LevelEndPanelEgl>();
    ASSERT_NE(end, nullptr);
    // The panel shows the position that was played, while the loop has already moved on to the
    // next.
    EXPECT_EQ(end->playedPosition(), 3);
    EXPECT_EQ(loop().currentLevel(), 4);
}

// --- Pictures -----------------------------------------------------------------------

class LoopPictures : public EndGameLoopInTheGame,
                     public ::testing::WithParamInterface<Options::WindowSize> {};

TEST_P(LoopPictures, TheMapButtonTheStartPanelAndTheEndPanelAreDrawnWhole) {
    const Options::WindowSize window = GetParam();
    const std::string size = std::to_string(window.width) + "x" + std::to_string(window.height);
    ASSERT_NO_FATAL_FAILURE(startAt(6, window));
    online();
    // The map was built offline and is not entered again here, so its buttons are told to follow
    // the change of network.
    map().updateButtons();
    seconds(1);
    screenshot("egl_map_" + size + ".png");
    tapOn(*bar()->eglButton());
    auto start = shown<LevelStartPanelEgl>();
    ASSERT_NE(start, nullptr);
    seconds(1.5);
    expectOnTheStage(*start);
    screenshot("egl_start_panel_" + size + ".png");
    start->close();
    seconds(1);
    openEnd(SUCCESS);
    seconds(2.5);
    ASSERT_NE(shown<LevelEndPanelEgl>(), nullptr);
    expectOnTheStage(*shown<LevelEndPanelEgl>());
    screenshot("egl_end_panel_" + size + ".png");
    OpenAlertEvent notice(OpenAlertEvent::OFFLINE_ALERT_START_EGL);
    // The end panel has to go first, so that the notice is pictured alone.
    Context::popUpManager().closeAllPanels();
    seconds(1);
    Context::dispatcher()->dispatchEvent(notice);
    seconds(1);
    ASSERT_NE(shown<OfflineAlertStartEGL>(), nullptr);
    expectOnTheStage(*shown<OfflineAlertStartEGL>());
    screenshot("egl_offline_notice_" + size + ".png");
    expectNoMissingArt();
}

INSTANTIATE_TEST_SUITE_P(Windows, LoopPictures,
                         ::testing::Values(Options::WindowSize{450, 800}, Options::WindowSize{768, 1024}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace dromly
