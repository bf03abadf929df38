// The in-game boosters bar as a player meets it on the strip's second page:
// the row of the four boosters with the locked ones grey, a booster taken
// with a tap and applied by the next board tap, one bought when none is
// owned, and the description shown while a button is touched.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/managers/PopUpManager.h"
#include "core/ui/Button.h"
#include "core/ui/ToolTip.h"
#include "core/utils/AlignUtil.h"
#include "platform/anim/GAFClip.h"
#include "platform/display/EventDispatcher.h"
#include "platform/display/TouchPhase.h"
#include "platform/value/Value.h"
#include "single/Context.h"
#include "single/controller/SetupMap.h"
#include "single/events/GameEvent.h"
#include "single/events/HelperEvent.h"
#include "single/events/OpenPanelEvent.h"
#include "single/model/GameModel.h"
#include "single/model/HelpersModel.h"
#include "single/model/TutorialsModel.h"
#include "single/model/UserModel.h"
#include "single/model/vos/HelperVO.h"
#include "single/view/GameApp.h"
#include "single/view/bars/HelperToolTip.h"
#include "single/view/bars/HelpersBar.h"
#include "single/view/bars/LongBar.h"
#include "single/view/panels/PurchasePanel.h"
#include "single/view/screens/GameScreen.h"
#include "single/view/screens/StartScreen.h"
#include "tests/support/GameRunFixture.h"
#include "tests/support/TempFolder.h"
#include "tests/tools/dromly-server/ReturningPlayer.h"
#include "tests/tools/dromly-server/ServerProcess.h"

namespace dromly {
namespace {

using platform::Value;

// The expected left-to-right order of the row. The first test compares child i with entry i, so
// reordering this list changes what that test demands.
const std::vector<std::string> IN_GAME = {"booster1", "booster2", "booster3", "booster4"};
// Between the unlock levels the tests rely on: at 30, booster1 and booster3 can be used, while
// booster2 waits for 37 and booster4 for 53.
constexpr int32_t LEVEL = 30;

// SetUp asks the virtual window() and playerFixture() for the stage size and the player, so a
// derived fixture swaps either one without repeating the launch. Tests then call enter() and work
// through bar(), button() and armed(), which read the live game screen and models.
class HelpersBarInTheGame : public testing::GameRunFixture {
protected:
    void SetUp() override {
        // The player is written before the game starts, so the map that comes up belongs to this
        // player. A failure here ends SetUp before anything is launched.
        ASSERT_NO_FATAL_FAILURE(writePlayer(playerFixture()));
        startGame(true, window());
        ASSERT_NO_FATAL_FAILURE(untilScreen(GameApp::MAP_SCREEN));
        frames(60);
        withoutTryAgainAlert();
        fullLives();
        // Recording starts last, so what the launch itself dispatches is not in the counts.
        // count() is asked about these events in the tests, so an event a new test wants to count
        // has to be added here.
        record({HelperEvent::ACTIVATE_HELPER, HelperEvent::HELPER_USED, OpenPanelEvent::PURCHASE_PANEL,
                GameEvent::GAME_STARTED});
    }
    virtual Options::WindowSize window() const { return {450, 800}; }
    // The folder of the player's users.json.
    virtual std::filesystem::path playerFixture() { return WON_THIRTY; }

    // Also the source that the hammer tutorial fixture copies and edits, so a change to this
    // player reaches those tests too.
    static inline const std::filesystem::path WON_THIRTY =
        std::filesystem::path(DROMLY_SOURCE_DIR) / "tests" / "app" / "fixtures" / "won_thirty";

    // The level entered as its start panel enters it, until the board
    // takes taps; then the strip slid to its boosters page.
    void enter(int32_t level = LEVEL) {
        // The booster list is empty, so the level is entered with none chosen beforehand and
        // whatever gets armed later comes from the bar.
        changeScreen(GameApp::GAME_SCREEN, {{"level", level}, {"boosters", Value::array()}});
        // A fatal assertion leaves only the function it stands in. Callers therefore wrap enter()
        // in ASSERT_NO_FATAL_FAILURE, or the test would run on without a ready board.
        ASSERT_TRUE(until([] { return levelTakesTaps(); }, 1200)) << "the level takes taps";
        tap(*gameScreen().getLongBar()->buttonShowHelpers());
        // Taps are aimed at a button's current centre, so the strip has to be at rest first. The
        // extra 0.3 is a margin over the slide itself.
        seconds(LongBar::SLIDE_TIME + 0.3);
    }
    // Dereferenced without a check, so it may be called only while a game screen with its bar
    // exists, which means after enter() or an equivalent screen change.
    static HelpersBar& bar() { return *gameScreen().helpersBar(); }
    // For boosters that must be in the row: the failed expectation names the helper, then the
    // pointer is dereferenced regardless. A test that expects a button to be absent asks
    // bar().button() directly and compares with null.
    static Button& button(const std::string& helper) {
        Button* found = bar().button(helper);
        EXPECT_NE(found, nullptr) << helper;
        return *found;
    }
    // Read from the model and not from the bar, so a test can check the game's state and the
    // glitter separately. Empty means no booster is armed.
    static std::optional<std::string> armed() { return Context::gameModel().activeHelper(); }
    // The glitter is shown on this booster's button.
    static bool glitterOn(const std::string& helper) {
        // One clip serves the whole row, so its parent tells which button it marks. The clip may
        // be null, and it may exist while hidden and detached, so the pointer, the visibility and
        // the parent are tested in that order.
        const platform::GAFClip* glitter = bar().glitter();
        return glitter && glitter->visible() && glitter->parent() == button(helper).container().get();
    }
    static std::string unlockTip(const std::string& helper) {
        // An empty result covers three cases: no tip is registered for the button, the tip is of
        // another type, or its text is not a plain string. The tests use it to mean that no unlock
        // text is offered.
        auto tip = std::dynamic_pointer_cast<ToolTip>(Context::popUpManager().getToolTip(&button(helper)));
        if (!tip || !std::holds_alternative<std::string>(tip->text()))
            return "";
        return std::get<std::string>(tip->text());
    }
    // One phase of a tap at the button's centre. Began alone leaves the finger down, so the
    // description can be inspected; Ended at the same place then completes the tap and has its
    // usual effect.
    void touchButton(const std::string& helper, platform::TouchPhase phase) {
        const platform::Point at = centreOf(button(helper));
        touch(phase, at.x, at.y);
    }
    // A cell of the board with a cube on it, away from the edges.
    static platform::Point someCell() { return cellPoint(3, 3); }
};

// The same player and steps on a wider, less elongated stage; only the window size differs.
class HelpersBarOnATablet : public HelpersBarInTheGame {
protected:
    Options::WindowSize window() const override { return {768, 1024}; }
};

TEST_F(HelpersBarInTheGame, TheRowShowsTheFourBoostersInOrderWithTheLockedOnesGrey) {
    ASSERT_NO_FATAL_FAILURE(enter());
    // Fatal, because the loop below reads children 0 to 3 by index.
    ASSERT_EQ(bar().helpersGroup()->numChildren(), 4);
    // Starts below zero so that a first button at x = 0 still passes the strict comparison. After
    // that each button has to lie to the right of the one before.
    float lastX = -1;
    for (int i = 0; i < 4; ++i) {
        auto* shown = dynamic_cast<Button*>(bar().helpersGroup()->getChildAt(i));
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->data(), IN_GAME[i]) << "catalogue order";
        EXPECT_GT(shown->x(), lastX) << "one row";
        EXPECT_FLOAT_EQ(shown->y(), 0);
        lastX = shown->x();
        expectOnTheStage(*shown);
    }
    // The expected look of one button: frame is the badge's frame, 1 with an amount and 0 without,
    // and number says whether the amount label shows.
    struct Case {
        std::string helper;
        bool enabled;
        std::string tip;
        int frame;
        bool number;
    };
    // The cases cover three states. booster1 is unlocked and owned, so it shows a number; booster3
    // is unlocked with none owned, so it has frame 0 and no number; booster2 and booster4 are
    // locked and name their levels, 37 and 53, both above 30.
    for (const Case& c : {Case{"booster1", true, "", 1, true}, Case{"booster3", true, "", 0, false},
                          Case{"booster2", false, "Unlocks at level 37.", 0, false},
                          Case{"booster4", false, "Unlocks at level 53.", 0, false}}) {
        EXPECT_EQ(button(c.helper).isEnabled(), c.enabled) << c.helper;
        EXPECT_EQ(unlockTip(c.helper), c.tip) << c.helper;
        EXPECT_EQ(bar().badge(c.helper)->currentFrame(), c.frame) << c.helper;
        EXPECT_EQ(bar().amountLabel(c.helper)->visible(), c.number) << c.helper;
    }
    EXPECT_EQ(bar().amountLabel("booster1")->text(), "3");
    EXPECT_FLOAT_EQ(button("booster2").container()->alpha(), 0.5f) << "a locked booster is half clear";
    // Touching and tapping a locked booster does nothing.
    tap(button("booster4"));
    EXPECT_EQ(bar().toolTip(), nullptr);
    EXPECT_EQ(count(OpenPanelEvent::PURCHASE_PANEL), 0);
    EXPECT_FALSE(armed());
    EXPECT_FALSE(logged("missing")) << ::testing::PrintToString(console);
}

TEST_F(HelpersBarInTheGame, ATapTakesAnOwnedBoosterAndTheNextBoardTapAppliesIt) {
    ASSERT_NO_FATAL_FAILURE(enter());
    // Read before the booster is armed, so the comparison at the end covers both taking it and
    // applying it.
    const int32_t moves = Context::gameModel().movesLeft();
    tap(button("booster1"));
    EXPECT_EQ(armed(), "booster1");
    EXPECT_EQ(count(HelperEvent::ACTIVATE_HELPER), 1);
    // The amount falls when the booster is taken, not when it strikes: 3 owned becomes 2 here,
    // before the board has been touched.
    EXPECT_EQ(Context::helpersModel().getAmount("booster1"), 2);
    EXPECT_EQ(bar().amountLabel("booster1")->text(), "2");
    EXPECT_EQ(bar().badge("booster1")->currentFrame(), 1);
    EXPECT_TRUE(glitterOn("booster1"));
    EXPECT_TRUE(bar().glitter()->isPlaying());
    screenshot("helpers_bar_armed_phone.png");
    // A second booster while one is armed is refused, even one to buy.
    tap(button("booster3"));
    // Gives a purchase panel time to open, so a count of zero means the tap was refused and not
    // merely that the panel is late. booster3 is the telling choice, since with none owned it
    // would otherwise ask to buy.
    seconds(0.5);
    EXPECT_EQ(count(OpenPanelEvent::PURCHASE_PANEL), 0);
    EXPECT_EQ(armed(), "booster1");
    EXPECT_TRUE(glitterOn("booster1")) << "the glitter stays on the first";
    // The hammer strikes where the board is tapped.
    tap(*gameScreen().getLongBar()->buttonShowGoals());
    seconds(LongBar::SLIDE_TIME + 0.3);
    tapAt(someCell());
    ASSERT_TRUE(until([this] { return count(HelperEvent::HELPER_USED) == 1; }, 120)) << "the hammer acts";
    EXPECT_FALSE(armed());
    // Once used, the glitter must be both hidden and taken off its button; glitterOn() would
    // report false for either one alone.
    EXPECT_FALSE(bar().glitter()->visible());
    EXPECT_EQ(bar().glitter()->parent(), nullptr);
    // The board is still busy just after the strike. The moves are compared once it takes taps
    // again, so a move charged while it settles would be noticed.
    ASSERT_TRUE(until([] { return boardTakesTaps(); }, 600));
    EXPECT_EQ(Context::gameModel().movesLeft(), moves) << "a booster costs no move";
}

TEST_F(HelpersBarInTheGame, AfterAWinTheBarTakesNoTap) {
    ASSERT_NO_FATAL_FAILURE(enter());
    // The win is sent straight to the dispatcher without playing the level out, which tests the
    // bar's own reaction to the event. booster1 is owned and unlocked, so nothing but the win can
    // account for the refusal.
    GameEvent win(GameEvent::GAME_WIN);
    Context::dispatcher()->dispatchEvent(win);
    tap(button("booster1"));
    EXPECT_FALSE(armed());
    EXPECT_EQ(Context::helpersModel().getAmount("booster1"), 3);
}

TEST_F(HelpersBarInTheGame, WithTheLabelsSwitchedOnEveryButtonNamesItsBooster) {
    // A static switch that must be set before the level builds its bar. It goes back to false
    // straight after entering so that later tests build their rows without labels; the row already
    // built keeps its own.
    HelpersBar::ENABLE_HELPER_LABELS = true;
    ASSERT_NO_FATAL_FAILURE(enter());
    HelpersBar::ENABLE_HELPER_LABELS = false;
    for (const auto& [helper, name] :
         std::vector<std::pair<std::string, std::string>>{{"booster1", "Hammer"},
                                                          {"booster2", "Snowblower"},
                                                          {"booster3", "Firework"},
                                                          {"booster4", "Snow cannon"}}) {
        ASSERT_NE(button(helper).labelField(), nullptr) << helper;
        EXPECT_EQ(button(helper).labelField()->text(), name);
        // Only the centre of the label must lie within the button, so a long name such as Snow
        // cannon may reach past the edges without failing.
        EXPECT_TRUE(button(helper).getBounds(nullptr).containsPoint(centreOf(*button(helper).labelField())))
            << "on its button";
    }
    screenshot("helpers_bar_labels_phone.png");
}

TEST_F(HelpersBarInTheGame, AfterTheGoalsAreCompleteATapIsRefused) {
    ASSERT_NO_FATAL_FAILURE(enter());
    // Set directly on the model while the level is still running, so this refusal is separate from
    // the one after the win event. The model is reached through Context, so the flag is put back
    // at the end.
    Context::gameModel().setGoalsComplete(true);
    tap(button("booster1"));
    EXPECT_FALSE(armed());
    EXPECT_EQ(Context::helpersModel().getAmount("booster1"), 3);
    Context::gameModel().setGoalsComplete(false);
}

TEST_F(HelpersBarInTheGame, WithNoneOwnedTheBoosterIsBoughtInThePurchasePanelAndArmed) {
    ASSERT_NO_FATAL_FAILURE(enter());
    // The reference for both halves of the test: it must be unchanged after the panel is closed
    // and lower by exactly one price after the purchase.
    const int32_t coins = Context::userModel().coins();
    // Closed without buying, nothing is taken.
    tap(button("booster3"));
    seconds(0.8);
    auto panel = shown<PurchasePanel>();
    ASSERT_NE(panel, nullptr) << "none owned opens the purchase panel";
    EXPECT_EQ(panel->helper(), "booster3");
    tap(*panel->closeButton());
    seconds(0.8);
    EXPECT_FALSE(armed());
    EXPECT_EQ(Context::userModel().coins(), coins);
    EXPECT_EQ(bar().badge("booster3")->currentFrame(), 0);
    // Bought, it is armed at once: a package of three, one of them taken.
    tap(button("booster3"));
    seconds(0.8);
    panel = shown<PurchasePanel>();
    ASSERT_NE(panel, nullptr);
    tap(*panel->buyButton());
    seconds(0.8);
    // Buying closes the panel by itself, without a tap on its close button.
    EXPECT_EQ(shown<PurchasePanel>(), nullptr);
    EXPECT_EQ(armed(), "booster3");
    // The full price of one package is 1050. The amount goes from 0 to 3 with the package and to 2
    // as one is armed, so no second tap on the booster is needed.
    EXPECT_EQ(Context::userModel().coins(), coins - 1050);
    EXPECT_EQ(Context::helpersModel().getAmount("booster3"), 2);
    EXPECT_EQ(bar().amountLabel("booster3")->text(), "2");
    EXPECT_EQ(bar().badge("booster3")->currentFrame(), 1);
    EXPECT_TRUE(glitterOn("booster3"));
}

// The player of won_thirty, the hammer's steps of level 17 not yet done.
class HelpersBarBeforeTheHammerTutorial : public HelpersBarInTheGame {
protected:
    // Copies the shared player into a temporary folder with four tutorial steps removed, leaving
    // the fixture in the source tree untouched. SetUp calls it before the launch.
    std::filesystem::path playerFixture() override {
        std::ifstream in(WON_THIRTY / "users.json");
        Value users = Value::parse(std::string(std::istreambuf_iterator<char>(in), {}));
        // A reference into the parsed document, so the erasures below change the users value that
        // is written out afterwards.
        Value& done = users["users"]["GUEST0001"]["tutorials"];
        for (const char* step :
             {"level17_0_booster1", "level17_1_booster1", "level17_2_usebooster1", "level17_3_booster1"})
            done.erase(step);
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the folder is handed to the caller.
        std::ofstream(folder.path() / "users.json") << users.dump();
        return folder.path();
    }
    TempFolder folder;
};

TEST_F(HelpersBarBeforeTheHammerTutorial, DuringTheBoosterTutorialAFreeBoosterIsAddedAndTakenAtOnce) {
    // Level 17's second step makes the hammer free and points at its button.
    TutorialsModel& tutorials = Context::tutorialsModel();
    // enter() is not used here, because the tutorial brings the boosters page forward itself and a
    // tap on the strip's button would interfere with its steps.
    changeScreen(GameApp::GAME_SCREEN, {{"level", 17}, {"boosters", Value::array()}});
    ASSERT_TRUE(until([&] { return tutorials.isTutorialDisplayed("level17_0_booster1"); }, 1200));
    seconds(0.5);
    // A tap near the top edge, in the middle of the stage, moves the first step on to the second.
    // It lands away from the booster buttons, so nothing is taken by it.
    tapAt({AlignUtil::STAGE_WIDTH / 2.f, 20});
    ASSERT_TRUE(until([&] { return tutorials.isTutorialDisplayed("level17_1_booster1"); }, 120));
    seconds(LongBar::SLIDE_TIME + 0.3);
    // The zero price is what makes the next tap add a package instead of opening the purchase
    // panel. It lasts for this step, and the end of the test checks that it is above zero again.
    EXPECT_EQ(Context::helpersModel().getHelper("booster1")->cost(), 0);
    tap(button("booster1"));
    EXPECT_EQ(armed(), "booster1");
    EXPECT_EQ(Context::helpersModel().getAmount("booster1"), 3 + 3 - 1) << "a free package, one taken";
    EXPECT_EQ(count(OpenPanelEvent::PURCHASE_PANEL), 0);
    EXPECT_TRUE(tutorials.isTutorialDisplayed("level17_2_usebooster1"))
        << "the step taken goes on to the next";
    EXPECT_GT(Context::helpersModel().getHelper("booster1")->cost(), 0) << "and the price comes back";
}

TEST_F(HelpersBarInTheGame, DuringTheBoosterTutorialAPricedBoosterOpensThePurchasePanelThoughOwned) {
    ASSERT_NO_FATAL_FAILURE(enter(17));
    // The flag is raised by hand, without the step that makes the hammer free, so the price stays.
    // With 3 owned a tap would normally arm one; here it opens the panel and the 3 remain.
    Context::tutorialsModel().setIsTutorial(true);
    tap(button("booster1"));
    seconds(0.8);
    EXPECT_EQ(count(OpenPanelEvent::PURCHASE_PANEL), 1);
    EXPECT_FALSE(armed());
    EXPECT_EQ(Context::helpersModel().getAmount("booster1"), 3);
    Context::tutorialsModel().setIsTutorial(false);
}

TEST_F(HelpersBarInTheGame, TouchingAnUnlockedBoosterDescribesItUnderTheButton) {
    ASSERT_NO_FATAL_FAILURE(enter());
    touchButton("booster3", platform::TouchPhase::Began);
    HelperToolTip* tip = bar().toolTip();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->parent(), &bar());
    EXPECT_EQ(tip->helper(), "booster3");
    EXPECT_EQ(tip->txtTitle()->text(), "Firework");
    EXPECT_EQ(tip->txtBody()->text(), "Clear the column you tap and the column to its right.");
    // y grows downwards, so a top edge greater than the button's bottom edge means the description
    // is below it.
    EXPECT_GT(tip->getBounds(nullptr).y, button("booster3").getBounds(nullptr).bottom())
        << "under the button";
    expectOnTheStage(*tip);
    screenshot("helpers_bar_tooltip_phone.png");
    touchButton("booster3", platform::TouchPhase::Ended);
    // Read through the pointer taken earlier, so the bar has to keep the description alive after
    // removing it from the display.
    EXPECT_EQ(tip->parent(), nullptr) << "the finger lifted";
    EXPECT_FALSE(armed()) << "none owned: the tap asks to buy";
    EXPECT_EQ(count(OpenPanelEvent::PURCHASE_PANEL), 1);
}

TEST_F(HelpersBarInTheGame, ABoosterUnlockedOnlyByItsSliceIsEnabledButNotDescribed) {
    // Level 37 lies in the slice of the next level, 31.
    ASSERT_NO_FATAL_FAILURE(enter(37));
    // An enabled button with no unlock text and no description when touched: this booster is in a
    // state between locked and fully unlocked, so the button's state alone does not decide whether
    // it is described.
    EXPECT_TRUE(button("booster2").isEnabled());
    EXPECT_EQ(unlockTip("booster2"), "");
    touchButton("booster2", platform::TouchPhase::Began);
    EXPECT_EQ(bar().toolTip(), nullptr);
    touchButton("booster2", platform::TouchPhase::Ended);
    EXPECT_FALSE(button("booster4").isEnabled()) << "level 53 lies beyond";
}

TEST_F(HelpersBarInTheGame, ALevelWhoseModeExcludesABoosterShowsFewerButtons) {
    ASSERT_NO_FATAL_FAILURE(enter());
    HelpersModel& helpers = Context::helpersModel();
    Value rows = Value::array();
    // The catalogue is taken apart and loaded again with one booster changed. toObject() gives
    // named fields while loadHelpers() takes rows by position, so the order of the field names
    // below is part of the format.
    for (const auto& helper : helpers.helpers()) {
        Value record = helper->toObject();
        // Restricts booster3 to a mode that this level does not have, so it drops out of the row
        // although its unlock level and price are unchanged.
        if (helper->name() == "booster3")
            record["modes"] = Value::array({"time"});
        Value row = Value::array();
        for (const char* field :
             {"name", "type", "cost", "currency", "allowAsGift", "minLevel", "params", "modes", "inPackage"})
            row.push_back(record[field]);
        rows.push_back(row);
    }
    helpers.loadHelpers(rows);
    // The row is rebuilt explicitly after the catalogue has been replaced, and the checks that
    // follow look at this new row.
    bar().updateHelpers();
    ASSERT_EQ(bar().helpersGroup()->numChildren(), 3);
    EXPECT_EQ(bar().button("booster3"), nullptr);
    // A refresh goes over a catalogue that still holds booster3 while the row has no button for
    // it, so the bar must skip it without failing or adding it back.
    HelperEvent change(HelperEvent::HELPERS_DATA_CHANGE);
    Context::dispatcher()->dispatchEvent(change);
    EXPECT_EQ(bar().helpersGroup()->numChildren(), 3) << "a refresh leaves the missing one alone";
    // The row is now booster1, booster2, booster4, so index 2, where booster3 stood, holds
    // booster4 with no gap.
    EXPECT_EQ(bar().helpersGroup()->getChildAt(2), bar().button("booster4")) << "the next one moves up";
}

// A wand in the bar follows whether the attempt may still use it.
TEST_F(HelpersBarInTheGame, AWandInTheBarIsEnabledOnlyWhileTheAttemptMayUseIt) {
    ASSERT_NO_FATAL_FAILURE(enter());
    HelpersModel& helpers = Context::helpersModel();
    Value rows = Value::array();
    for (const auto& helper : helpers.helpers()) {
        const Value record = helper->toObject();
        Value row = Value::array();
        for (const char* field :
             {"name", "type", "cost", "currency", "allowAsGift", "minLevel", "params", "modes", "inPackage"})
            row.push_back(record[field]);
        rows.push_back(row);
    }
    // Follows the same nine positions as the copied rows: price 500 in coins, not a gift, level 1,
    // empty params, no modes, 3 to a package. With level 1 and no mode restriction, the wand's
    // button depends on the attempt's flag alone.
    rows.push_back(Value::array({HelpersModel::WAND, HelpersModel::IN_GAME_TYPE, 500, "coins", false, 1,
                                 Value::object(), nullptr, 3}));
    helpers.loadHelpers(rows);
    ASSERT_NE(helpers.getHelper(HelpersModel::WAND), nullptr) << "the catalogue sells a wand";
    // Set before the rebuild, so the new button must read the flag as it is made. The later
    // changes come without a rebuild and so test that the bar follows the model's announcements.
    Context::gameModel().setCanUseWand(false);
    bar().updateHelpers();
    ASSERT_NE(bar().button(HelpersModel::WAND), nullptr);
    EXPECT_FALSE(bar().button(HelpersModel::WAND)->isEnabled()) << "after a rebuild";
    Context::gameModel().setCanUseWand(true);
    EXPECT_TRUE(bar().button(HelpersModel::WAND)->isEnabled()) << "on the announcement";
    Context::gameModel().setCanUseWand(false);
    EXPECT_FALSE(bar().button(HelpersModel::WAND)->isEnabled());
    Context::gameModel().setCanUseWand(true);
}

TEST_F(HelpersBarInTheGame, ALevelStartWithATakenBoosterNeverAppliedMovesTheGlitterToTheNewRow) {
    ASSERT_NO_FATAL_FAILURE(enter());
    tap(button("booster1"));
    ASSERT_TRUE(glitterOn("booster1"));
    // Rebuilding replaces the buttons while the glitter sits on one of them, so the clip has to be
    // detached first to remain usable for the new row.
    bar().updateHelpers();
    EXPECT_FALSE(bar().glitter()->visible());
    EXPECT_EQ(bar().glitter()->parent(), nullptr);
    // The rebuild does not disarm the booster in the model. It is cleared by hand, because the
    // next tap would otherwise be refused as a second booster while one is armed.
    Context::gameModel().setActiveHelper(std::nullopt);
    tap(button("booster1"));
    EXPECT_TRUE(glitterOn("booster1")) << "the same glitter serves the new row";
}

TEST_F(HelpersBarOnATablet, TheBarStandsWholeOnItsPageWithABoosterArmed) {
    ASSERT_NO_FATAL_FAILURE(enter());
    tap(button("booster1"));
    ASSERT_TRUE(glitterOn("booster1"));
    for (const std::string& helper : IN_GAME)
        expectOnTheStage(button(helper));
    screenshot("helpers_bar_armed_tablet.png");
    // Touching describes a booster even while it is the armed one, and the finger stays down so
    // the description can be measured and pictured.
    touchButton("booster1", platform::TouchPhase::Began);
    ASSERT_NE(bar().toolTip(), nullptr);
    expectOnTheStage(*bar().toolTip());
    screenshot("helpers_bar_tooltip_tablet.png");
}

// A returning player of the development server who has won levels 1 to 30
// and owns no booster: the hammer is bought in the purchase panel with the
// coins the server holds, armed and used, and the server pays out the
// package and the coins once.
class HelpersBarAgainstTheServer : public HelpersBarInTheGame {
protected:
    static constexpr int START_COINS = 3000;
    void SetUp() override {
        // The server gets its starting values from this file, so it is written and closed before
        // the process starts. The database lies in the same temporary folder, so the balance does
        // not carry over from another run.
        const auto content = folder.path() / "content.json";
        std::ofstream(content) << Value{{"newPlayer",
                                         {{"coins", START_COINS},
                                          {"cash", 0},
                                          {"lives", 5},
                                          {"lifeSlots", 5},
                                          {"locale", "en"},
                                          {"username", "Guest"},
                                          {"photoPath", "anonymous"}}}}
                                      .dump();
        server = std::make_unique<servertest::ServerProcess>(
            (folder.path() / "server.db").string(),
            std::vector<std::string>{"--data", servertest::GAME_DATA, "--content", content.string()});
        ASSERT_TRUE(server->start());
        userId = servertest::writeReturningPlayer(client, *server, storage, folder.path(), 5, 30);
        // The address is global, so the old one is kept for TearDown. It is replaced before the
        // game starts so that the game's calls go to the local server.
        _api = SetupMap::DEPLOYMENT.apiPath;
        SetupMap::DEPLOYMENT.apiPath = server->url();
        startGame(false, window());
        // The guest's button of the start screen signs the player in.
        ASSERT_TRUE(until([] { return guestButton() != nullptr; }, 900)) << ::testing::PrintToString(console);
        tap(*guestButton());
        ASSERT_NO_FATAL_FAILURE(untilScreen(GameApp::MAP_SCREEN, 1500));
        frames(60);
        // Panels opened on reaching the map would lie over the screen and catch taps, so they are
        // closed before the test begins.
        Context::popUpManager().closeAllPanels();
        frames(60);
        fullLives();
        record({HelperEvent::ACTIVATE_HELPER, HelperEvent::HELPER_USED, OpenPanelEvent::PURCHASE_PANEL});
    }
    void TearDown() override {
        // The game is torn down first, while the address still points at the local server, and
        // only then is the global address put back.
        HelpersBarInTheGame::TearDown();
        SetupMap::DEPLOYMENT.apiPath = _api;
        servertest::resetCaller();
    }
    // Written to be polled: it gives null until the start screen exists, its button is visible and
    // that screen is the current one, so a button that is returned can be tapped.
    static Button* guestButton() {
        const StartScreen* screen = Context::root().startScreen();
        Button* button = screen ? screen->startGameButton() : nullptr;
        return button && button->visible() && onScreen(GameApp::START_SCREEN) ? button : nullptr;
    }
    // What the server holds for the player now.
    platform::Value serverRecord() { return servertest::heldOnTheServer(client, *server, userId); }

    std::unique_ptr<servertest::ServerProcess> server;
    platform::CurlHttpClient client;
    std::string userId;

private:
    std::string _api;
};

TEST_F(HelpersBarAgainstTheServer, AHammerBoughtWithNoneOwnedIsArmedUsedAndPaidOnceOnTheServer) {
    ASSERT_EQ(Context::helpersModel().getAmount("booster1"), 0);
    ASSERT_NO_FATAL_FAILURE(enter());
    const int32_t coins = Context::userModel().coins();
    // At least, not exactly: the real balance is read here, and the later checks work from that
    // difference.
    ASSERT_GE(coins, START_COINS) << "the server's balance";
    EXPECT_EQ(bar().badge("booster1")->currentFrame(), 0) << "the buy badge";
    tap(button("booster1"));
    seconds(0.8);
    auto panel = shown<PurchasePanel>();
    ASSERT_NE(panel, nullptr) << "none owned opens the purchase panel";
    tap(*panel->buyButton());
    seconds(0.8);
    EXPECT_EQ(armed(), "booster1");
    EXPECT_TRUE(glitterOn("booster1"));
    tap(*gameScreen().getLongBar()->buttonShowGoals());
    seconds(LongBar::SLIDE_TIME + 0.3);
    tapAt(someCell());
    ASSERT_TRUE(until([this] { return count(HelperEvent::HELPER_USED) == 1; }, 120)) << "the hammer acts";
    // 0 owned, plus a package of 3, less the one used, leaves 2. The game shows this at once,
    // before the server is asked.
    EXPECT_EQ(Context::helpersModel().getAmount("booster1"), 2);
    EXPECT_EQ(Context::userModel().coins(), coins - 900);
    // The queued calls reach the server on their own time.
    Value reply;
    // Up to 40 waits of half a second, 20 seconds in total, ending early once both the amount and
    // the coins agree. The checks after the loop judge the last reply, so a timeout reports the
    // values the server really held.
    for (int wait = 0; wait < 40; ++wait) {
        seconds(0.5);
        reply = serverRecord();
        if (servertest::ownedOn(reply, "booster1") == 2 && reply["userData"].value("coins", 0) == coins - 900)
            break;
    }
    EXPECT_EQ(servertest::ownedOn(reply, "booster1"), 2) << "a package of three, one used";
    EXPECT_EQ(reply["userData"].value("coins", 0), coins - 900) << "paid once";
}

// The anchor stays 30 from the box's left edge while the stage leaves room
// for the box; short of room it moves right by what is missing, but never
// closer than 27 to the support's right edge.
TEST(HelperToolTipPointer, MovesRightWhenTheRoomIsShortButStaysOnTheSupport) {
    struct Case {
        float room;
        float x;
    };
    // With a width of 320 and the anchor at 30, the box needs 290 of room. 290 leaves x at 30; 289
    // is 1 short and gives 31; 200 is 90 short and gives 120. A room of 10 is 280 short and would
    // give 310, but the limit of 320 - 27 holds it at 293.
    for (const Case& c : {Case{400, 30}, Case{290, 30}, Case{289, 31}, Case{200, 120}, Case{10, 293}}) {
        EXPECT_FLOAT_EQ(HelperToolTip::pointerX(320, 320, c.room), c.x) << c.room;
    }
}

}  // namespace
}  // namespace dromly
