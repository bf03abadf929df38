// The row of pre-level boosters on the level start panel as the player meets
// it in the game `main` starts: locked, owned and unowned cells, the choice
// handed to the level and remembered for the next panel, boosters bought on
// the spot, the tutorials' free boosters and the video buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/events/ScreenEvent.h"
#include "core/managers/LangManager.h"
#include "core/managers/PopUpManager.h"
#include "core/ui/Button.h"
#include "core/utils/AlignUtil.h"
#include "platform/display/EventDispatcher.h"
#include "platform/display/EventListener.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "platform/display/TouchPhase.h"
#include "single/Context.h"
#include "single/board/registry/GameFieldView.h"
#include "single/events/OpenAlertEvent.h"
#include "single/events/OpenPanelEvent.h"
#include "single/events/TutorialEvent.h"
#include "single/model/AdMediationModel.h"
#include "single/model/GameModel.h"
#include "single/model/HelpersModel.h"
#include "single/model/TutorialsModel.h"
#include "single/model/UserModel.h"
#include "single/model/vos/HelperVO.h"
#include "single/view/alerts/OutOfMovesAlert.h"
#include "single/view/bars/CoinsBar.h"
#include "single/view/components/BoosterToolTip.h"
#include "single/view/components/BoostersSelector.h"
#include "single/view/panels/AddCurrencyPanel.h"
#include "single/view/panels/LevelStartPanel.h"
#include "single/view/panels/PanelParts.h"
#include "single/view/panels/PurchasePanel.h"
#include "single/view/panels/StartGoals.h"
#include "single/view/panels/TutorialPanel.h"
#include "tests/support/GameRunFixture.h"

namespace dromly {
namespace {

using platform::Value;

// Drives the real start panel by touches and compares the row of boosters with the models behind
// it. SetUp starts the game on the map and listens for screen changes and closed tutorials; a test
// then loads a player, opens the panel for a level and taps cells, looking the panel up again
// through row() and cell(). Play ends in a screen change whose boosters the listener keeps in
// handedOver. The chosen boosters are static state that outlives a panel, so they are cleared
// before and after each test. The player has to be loaded before the panel opens.
class BoostersSelectorInTheGame : public testing::GameRunFixture {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(startOnTheMapWithNetwork(window()));
        BoostersSelector::clearSelectedBoosters();
        // Keeps the list of the latest screen change that carried one. A change without a boosters
        // array leaves handedOver as it was, so a test that reads it after several changes may see
        // an earlier level's choice.
        Context::dispatcher()->addEventListener(
            ScreenEvent::CHANGE_SCREEN, platform::EventListener([this](platform::Event& e) {
                const Value& input = static_cast<ScreenEvent&>(e).initObj();
                // The key is looked for before it is indexed because input is const: a missing key
                // cannot be added on access as it would be in a mutable object.
                if (input.is_object() && input.contains("boosters") && input["boosters"].is_array())
                    handedOver = input["boosters"].get<std::vector<std::string>>();
            }));
        Context::dispatcher()->addEventListener(
            TutorialEvent::CLOSE_TUTORIAL, platform::EventListener([this](platform::Event& e) {
                const auto& id = static_cast<TutorialEvent&>(e).tutorialId();
                // A close event may come without an id; it is recorded as "(any)" so that it still
                // shows up when the list is compared.
                closedTutorials.push_back(id.value_or("(any)"));
            }));
    }
    void TearDown() override {
        // The choice would otherwise be waiting, already made, for the next test in the same
        // process. This and the tutorial flag are reset while the game still runs, before the base
        // class takes it down.
        BoostersSelector::clearSelectedBoosters();
        Context::tutorialsModel().setIsTutorial(false);
        GameRunFixture::TearDown();
    }
    // Called from SetUp and not from a constructor, so a derived fixture's override already takes
    // effect when the game starts.
    virtual Options::WindowSize window() const { return {450, 800}; }

    // The player has won every level up to this one, holds the coins and,
    // of each pre-level booster, the amount given (0 for the others).
    static void player(int32_t wonUpTo, int32_t coins,
                       const std::vector<std::pair<std::string, int>>& owned) {
        // The three arrays run in parallel, one entry for each level from 1 to wonUpTo, and must
        // stay the same length. With wonUpTo 0 all three are empty.
        Value levels = Value::array(), stars = Value::array(), scores = Value::array();
        for (int32_t level = 1; level <= wonUpTo; ++level) {
            levels.push_back(level);
            stars.push_back(1);
            scores.push_back(1000);
        }
        Context::userModel().loadUserData(
            {{"coins", coins}, {"levelNums", levels}, {"levelStars", stars}, {"highScores", scores}});
        Value stock = Value::array();
        for (const auto& helper : Context::helpersModel().preLevelHelpers()) {
            int amount = 0;
            // A name that does not match leaves the amount alone, so the loop needs no break. With
            // movesBonus 2 and stripes 1 given, movesBonus keeps its 2 when the loop goes on to
            // stripes, and colorBomb ends at 0. Should a name be given twice, the last amount
            // counts.
            for (const auto& [name, given] : owned)
                amount = name == helper->name() ? given : amount;
            stock.push_back({{"name", helper->name()}, {"amount", amount}});
        }
        Context::helpersModel().loadUserHelpers(stock);
        fullLives();
    }
    // Opens the panel the way the game does, by an event, and allows 0.8 seconds for it to appear.
    // The result is null when no such panel is shown, which is why the tests assert on it before
    // they touch row() or cell().
    std::shared_ptr<LevelStartPanel> openStart(int32_t level) {
        OpenPanelEvent open(OpenPanelEvent::LEVEL_START_PANEL, {{"initObj", {{"levelNo", level}}}});
        Context::dispatcher()->dispatchEvent(open);
        seconds(0.8);
        return shown<LevelStartPanel>();
    }
    // Needs an open start panel. It is looked up on each call, so it follows whichever panel is
    // open now; a reference kept from an earlier panel must not be used after that one closes.
    BoostersSelector& row() { return *shown<LevelStartPanel>()->boosters(); }
    // The name must be one the row holds. The check is an EXPECT because an ASSERT returns without
    // a value and so cannot stand in a function that returns something.
    Button& cell(const std::string& name) {
        Button* button = row().booster(name);
        EXPECT_NE(button, nullptr) << name;
        return *button;
    }
    // Lists the cells in the row's own order, so comparing the result checks the order as well as
    // the content.
    static std::vector<std::string> names(const BoostersSelector& selector) {
        std::vector<std::string> found;
        for (const auto& button : selector.boosters())
            found.push_back(button->data().get<std::string>());
        return found;
    }
    // The skin the cell shows now.
    static platform::Texture* shownSkin(const Button& button) {
        // A support that is not an image gives null, which then fails the comparison with a named
        // skin instead of crashing the test.
        auto* image = dynamic_cast<platform::Image*>(button.support().get());
        return image ? image->texture().get() : nullptr;
    }
    // Skins are compared by address, not by pixels. That works only while asking for the same name
    // yields the same texture object the button uses.
    static platform::Texture* skinNamed(const std::string& name) {
        return PanelParts::texture(name, "test").get();
    }
    // Play on the start panel, and the boosters the level was handed.
    std::vector<std::string> playAndHandOver() {
        // The list is filled by the listener from SetUp during the change of screen, so it can be
        // read only once the level has started.
        tapOn(*shown<LevelStartPanel>()->playButton());
        EXPECT_TRUE(until([] { return Context::gameModel().started(); }, 900)) << "Play starts the level";
        return handedOver;
    }
    // Counts the objects of one type over the whole field; cells without an object are skipped.
    static int bombsOnTheBoard(int32_t type) {
        int found = 0;
        for (int32_t row = 0; row < GameFieldView::gameFieldRows(); ++row)
            for (int32_t column = 0; column < GameFieldView::gameFieldColumns(); ++column)
                if (auto object = GameFieldView::getObjectFromCell(column, row))
                    found += object->objectType() == type ? 1 : 0;
        return found;
    }

    // One booster chosen, one locked, one with its plus sign, all between
    // the goals and Play, inside the panel's frame on the stage.
    void expectTheRowInsideThePanel(const std::string& shot) {
        // These numbers give one cell of each kind. With 40 levels won, the area bomb (unlocked at
        // 33) is open but not owned, so it has its plus sign, while the colour bomb (45) is still
        // locked. The moves bonus is owned and gets chosen.
        player(40, 500, {{"movesBonus", 2}, {"stripes", 1}});
        auto panel = openStart(41);
        ASSERT_NE(panel, nullptr);
        tap(cell("movesBonus"));
        ASSERT_TRUE(cell("movesBonus").isSelected());
        ASSERT_FALSE(cell("colorBomb").isEnabled());
        ASSERT_TRUE(row().addButton("areaBomb")->visible());
        screenshot(shot);
        // Every box here is measured with the same null target, so the cells, the frame and the
        // stage size can be compared directly.
        const platform::Rectangle frame = panel->support()->getBounds(nullptr);
        for (const auto& button : row().boosters()) {
            const platform::Rectangle box = button->getBounds(nullptr);
            EXPECT_GE(box.x, frame.x);
            EXPECT_LE(box.right(), frame.right());
            EXPECT_LE(box.bottom(), panel->playButton()->getBounds(nullptr).y) << "above Play";
            // The cells may reach up to 4 units into the goals' box before this fails.
            EXPECT_GE(box.y, panel->startGoals()->getBounds(nullptr).bottom() - 4) << "under the goals";
        }
        EXPECT_GE(frame.x, 0);
        EXPECT_GE(frame.y, 0);
        EXPECT_LE(frame.right(), AlignUtil::STAGE_WIDTH);
        EXPECT_LE(frame.bottom(), AlignUtil::STAGE_HEIGHT);
        EXPECT_FALSE(logged("missing texture"));
    }

    // A video placement for each of the three video buttons, each paying
    // its booster, and the sandbox's first video loaded.
    void offerVideos() {
        // Builds one placement whose award is a list holding a single object; the extra pair of
        // braces makes that list. The placement's name serves as the award's name too, with an
        // amount of 1.
        auto placement = [](const std::string& name) {
            return Value{{"name", name},  {"cooldown", 0},  {"duration", 600},
                         {"minLevel", 2}, {"adshow", true}, {"awards", {{{"name", name}, {"amount", 1}}}}};
        };
        AdMediationModel& ads = Context::adMediationModel();
        Value placements = Value::array();
        for (const std::string& name : BoostersSelector::AD_PLACEMENTS)
            placements.push_back(placement(name));
        const Value reply = {{"userData", {{"ads_profile", {{"placements", placements}}}}},
                             {"ads", {{"switch", true}}}};
        // The placements are loaded before init, and the wait comes last because the video becomes
        // ready only some frames later. Opening the panel before that would test the buttons
        // without a video.
        ads.load(reply);
        ads.init();
        ASSERT_TRUE(until([&] { return ads.isReady(); }, 600)) << "the sandbox's video loads";
    }

    std::vector<std::string> closedTutorials;
    std::vector<std::string> handedOver;
};

// Changes only the window size. Tests written for the base fixture are not repeated here; a check
// wanted on a tablet needs its own TEST_F.
class BoostersSelectorOnATablet : public BoostersSelectorInTheGame {
protected:
    Options::WindowSize window() const override { return {768, 1024}; }
};

TEST_F(BoostersSelectorInTheGame, ABoosterAboveTheWonLevelsIsGreyExceptOnItsOwnUnlockLevel) {
    // Won up to 32: the area bomb unlocks at 33, the colour bomb at 45.
    player(32, 500, {{"stripes", 2}});
    struct Case {
        int32_t level;
        const char* booster;
        bool enabled, plus, tooltip;
    };
    // With 32 levels won, the area bomb is open on level 33, its own unlock level, yet grey again
    // on 45, because 33 has still not been won. The colour bomb is the reverse: grey on 33, open
    // on 45. Neither has a plus sign or a tooltip, even when open. The moves bonus, unlocked with
    // none owned, shows the plus; stripes, with two owned, does not.
    for (const Case& c :
         {Case{33, "movesBonus", true, true, true}, Case{33, "stripes", true, false, true},
          Case{33, "areaBomb", true, false, false}, Case{33, "colorBomb", false, false, false},
          Case{45, "colorBomb", true, false, false}, Case{45, "areaBomb", false, false, false}}) {
        SCOPED_TRACE(std::to_string(c.level) + " " + c.booster);
        ASSERT_NE(openStart(c.level), nullptr);
        EXPECT_EQ(names(row()), (std::vector<std::string>{"movesBonus", "stripes", "colorBomb", "areaBomb"}))
            << "the moves level's row in the catalogue's order";
        Button& button = cell(c.booster);
        EXPECT_EQ(button.isEnabled(), c.enabled);
        EXPECT_EQ(row().addButton(c.booster)->visible(), c.plus);
        EXPECT_EQ(row().icon(c.booster)->filter() != nullptr, !c.enabled) << "a locked icon is grey";
        if (!c.enabled) {
            EXPECT_EQ(shownSkin(button), skinNamed(BoostersSelector::LOCKED_SKIN));
            EXPECT_EQ(button.alpha(), 1) << "not dimmed";
            EXPECT_EQ(button.container()->alpha(), 1) << "not dimmed";
        }
        const platform::Point middle = centreOf(button);
        // The touch is held without an end, since the tooltip is expected only while the finger is
        // down.
        touch(platform::TouchPhase::Began, middle.x, middle.y);
        BoosterToolTip* tip = row().toolTip();
        // A tooltip object can exist without being on the stage, so being shown means having a
        // parent. The same test after the finger lifts also accepts a tooltip that was never made.
        const bool shown = tip && tip->parent() != nullptr;
        EXPECT_EQ(shown, c.tooltip);
        if (shown) {
            EXPECT_EQ(tip->txtTitle()->text(),
                      Context::langManager().getLang(std::string("helper_") + c.booster));
            EXPECT_GT(tip->txtBody()->text().size(), 10u);
            EXPECT_LT(tip->getBounds(nullptr).bottom(), button.getBounds(nullptr).y + 10)
                << "its pointer stands on the booster's top";
        }
        touch(platform::TouchPhase::Ended, middle.x, middle.y);
        EXPECT_TRUE(!tip || tip->parent() == nullptr) << "the finger lifted";
        // The panel is closed and given 40 frames to go, so that the next case finds its own panel
        // and not this one.
        Context::popUpManager().closeAllPanels();
        frames(40);
    }
    EXPECT_FALSE(logged("missing texture"));
}

TEST_F(BoostersSelectorInTheGame, AChosenOwnedBoosterTakesNothingAndTheChoiceReachesTheLevelInItsOrder) {
    player(49, 500, {{"movesBonus", 2}, {"stripes", 2}, {"colorBomb", 3}});
    ASSERT_NE(openStart(50), nullptr);
    Button& third = cell("colorBomb");
    EXPECT_EQ(shownSkin(third), skinNamed(BoostersSelector::BOUGHT_SKIN));
    EXPECT_TRUE(row().amount("colorBomb")->visible());
    EXPECT_EQ(row().amount("colorBomb")->text(), "3");
    EXPECT_FALSE(row().addButton("colorBomb")->visible());
    tap(third);
    EXPECT_TRUE(third.isSelected());
    EXPECT_EQ(shownSkin(third), skinNamed(BoostersSelector::SELECTED_SKIN));
    EXPECT_FALSE(row().amount("colorBomb")->visible());
    EXPECT_EQ(Context::helpersModel().getAmount("colorBomb"), 3) << "nothing taken yet";
    EXPECT_EQ(shown<PurchasePanel>(), nullptr);

    // Two taps choose the booster and drop it again, so it must be missing from the list below
    // although it was touched before the moves bonus.
    tap(cell("stripes"));
    tap(cell("stripes"));
    EXPECT_FALSE(cell("stripes").isSelected());
    EXPECT_TRUE(row().amount("stripes")->visible()) << "deselected, the amount shows again";
    tap(cell("movesBonus"));
    // The list keeps the order of the taps, not that of the row: the colour bomb comes first
    // although the moves bonus stands first in the catalogue. The level must then receive the same
    // order.
    EXPECT_EQ(row().selectedBoosters(), (std::vector<std::string>{"colorBomb", "movesBonus"}));
    EXPECT_EQ(playAndHandOver(), (std::vector<std::string>{"colorBomb", "movesBonus"}));
}

TEST_F(BoostersSelectorInTheGame, ChosenStripesLandAsARowAndAColumnBombOnTheBoard) {
    player(30, 500, {{"stripes", 1}});
    ASSERT_NE(openStart(30), nullptr);
    tap(cell("stripes"));
    // Counted before Play, so the test looks at the increase. One stripes booster adds one bomb of
    // each type, yet takes only a single piece from the stock, here from 1 to 0.
    const int rows = bombsOnTheBoard(100), columns = bombsOnTheBoard(101);
    playAndHandOver();
    ASSERT_TRUE(until([] { return levelTakesTaps(); }, 1200)) << "the board takes taps";
    EXPECT_EQ(bombsOnTheBoard(100), rows + 1);
    EXPECT_EQ(bombsOnTheBoard(101), columns + 1);
    EXPECT_EQ(Context::helpersModel().getAmount("stripes"), 0) << "taken from the stock as it landed";
}

// Both boosters are chosen and remembered, and the level uses one of each: stripes go from 1 to 0,
// the moves bonus from 4 to 3. The next panel for the same level may restore only the choice that
// the stock still covers.
TEST_F(BoostersSelectorInTheGame, ABoosterUsedUpInALevelIsNotChosenAgainByTheNextPanel) {
    player(30, 500, {{"stripes", 1}, {"movesBonus", 4}});
    ASSERT_NE(openStart(30), nullptr);
    tap(cell("stripes"));
    tap(cell("movesBonus"));
    playAndHandOver();
    ASSERT_TRUE(until([] { return levelTakesTaps(); }, 1500));
    changeScreen(GameApp::MAP_SCREEN);
    ASSERT_NO_FATAL_FAILURE(untilScreen(GameApp::MAP_SCREEN));
    Context::popUpManager().closeAllPanels();
    frames(60);
    fullLives();
    ASSERT_NE(openStart(30), nullptr);
    EXPECT_FALSE(cell("stripes").isSelected()) << "none left";
    EXPECT_TRUE(cell("movesBonus").isSelected()) << "three left";
    EXPECT_EQ(row().selectedBoosters(), std::vector<std::string>{"movesBonus"});
}

TEST_F(BoostersSelectorInTheGame, AnUnownedBoosterOpensThePurchasePanelAndClosingItUnboughtDeselects) {
    player(30, 5000, {});
    ASSERT_NE(openStart(30), nullptr);
    EXPECT_TRUE(row().addButton("stripes")->visible()) << "none owned, unlocked";
    tap(cell("stripes"));
    seconds(0.8);
    auto purchase = shown<PurchasePanel>();
    ASSERT_NE(purchase, nullptr) << "a priced booster is sold on the spot";
    EXPECT_EQ(purchase->helper(), "stripes");
    tapOn(*purchase->closeButton());
    seconds(0.8);
    EXPECT_FALSE(cell("stripes").isSelected());
    EXPECT_TRUE(row().selectedBoosters().empty());

    // The second attempt starts from a deselected cell, so the tap chooses it and opens a new
    // purchase panel. That panel is looked up again because the earlier one has been closed.
    tap(cell("stripes"));
    seconds(0.8);
    purchase = shown<PurchasePanel>();
    ASSERT_NE(purchase, nullptr);
    // Read just before buying, so that the later comparison sees only what this purchase took.
    const int32_t coins = Context::userModel().coins();
    tapOn(*purchase->buyButton());
    seconds(0.8);
    EXPECT_EQ(shown<PurchasePanel>(), nullptr);
    EXPECT_TRUE(cell("stripes").isSelected()) << "bought, it stays chosen";
    EXPECT_GT(Context::helpersModel().getAmount("stripes"), 0);
    EXPECT_EQ(row().amount("stripes")->text(), std::to_string(Context::helpersModel().getAmount("stripes")));
    EXPECT_FALSE(row().amount("stripes")->visible()) << "chosen, the amount stays hidden";
    EXPECT_LT(Context::userModel().coins(), coins);
    EXPECT_EQ(playAndHandOver(), std::vector<std::string>{"stripes"});
}

TEST_F(BoostersSelectorInTheGame, OnATutorialLevelTheTaughtBoosterIsFreeAndItsTutorialCloses) {
    struct Case {
        int32_t level;
        const char* booster;
        const char* tutorial;
        const char* next;
    };
    TutorialsModel& tutorials = Context::tutorialsModel();
    for (const Case& c : {Case{9, "movesBonus", "level9_0_extraMovesPrelevel", "level9_1_play"},
                          Case{24, "stripes", "level24_0_rcBombsPrelevel", "level24_1_play"},
                          Case{46, "colorBomb", "level46_0_colorBombPrelevel", "level46_1_play"}}) {
        SCOPED_TRACE(c.level);
        // The player has no coins and no stock, so a cell that ends up selected can only have come
        // from the free offer. Winning up to the level before makes this the first visit: 45
        // levels won for level 46.
        player(c.level - 1, 0, {});
        // The start panel opens the level's own step, which makes its
        // booster free while it shows and points at it.
        ASSERT_NE(openStart(c.level), nullptr);
        ASSERT_TRUE(until([&] { return tutorials.isTutorialDisplayed(c.tutorial); }, 120));
        seconds(0.4);
        EXPECT_EQ(Context::helpersModel().getHelper(c.booster)->cost(), 0);
        EXPECT_TRUE(tutorials.tutorialPanel()->isInBubble(centreOf(cell(c.booster))))
            << "the bubble on the cell";
        // Closings recorded by earlier cases, or while this panel opened, are dropped, so the list
        // compared below holds just what the tap closed.
        closedTutorials.clear();
        tap(cell(c.booster));
        EXPECT_EQ(shown<PurchasePanel>(), nullptr) << "free, no purchase panel";
        EXPECT_TRUE(cell(c.booster).isSelected());
        // The stock started at 0, so the amount after the tap is exactly one pack.
        EXPECT_EQ(Context::helpersModel().getAmount(c.booster),
                  Context::helpersModel().getHelper(c.booster)->inPackage());
        EXPECT_EQ(closedTutorials, std::vector<std::string>{c.tutorial});
        EXPECT_TRUE(tutorials.isTutorialDisplayed(c.next)) << "the chain goes on to Play";
        EXPECT_GT(Context::helpersModel().getHelper(c.booster)->cost(), 0) << "the price is back";
        // The player skips the step on Play and leaves the panel.
        seconds(0.4);
        ASSERT_NE(tutorials.tutorialPanel()->skipButton(), nullptr);
        tap(*tutorials.tutorialPanel()->skipButton());
        EXPECT_FALSE(tutorials.isTutorial());
        Context::popUpManager().closeAllPanels();
        frames(40);
    }
}

TEST_F(BoostersSelectorInTheGame, OnTheTutorialLevelsTheRememberedChoiceIsEmptiedAlsoOnReplays) {
    player(50, 500, {{"movesBonus", 5}, {"stripes", 5}});
    // All three levels lie below the 50 already won, so each visit is a replay. Each round chooses
    // stripes on 30, sees them remembered on 31, visits the tutorial level, and returns to 31 to
    // show that the choice was really emptied and not just hidden on that one panel.
    for (int32_t level : {24, 9, 46}) {
        SCOPED_TRACE(level);
        ASSERT_NE(openStart(30), nullptr);
        // A tap toggles the cell, so it is made only when stripes are not chosen yet; otherwise it
        // would undo the choice.
        if (!cell("stripes").isSelected())
            tap(cell("stripes"));
        Context::popUpManager().closeAllPanels();
        frames(40);
        ASSERT_NE(openStart(31), nullptr);
        EXPECT_TRUE(cell("stripes").isSelected()) << "remembered on an ordinary level";
        Context::popUpManager().closeAllPanels();
        frames(40);
        ASSERT_NE(openStart(level), nullptr);
        EXPECT_FALSE(cell("stripes").isSelected());
        EXPECT_TRUE(row().selectedBoosters().empty());
        Context::popUpManager().closeAllPanels();
        frames(40);
        ASSERT_NE(openStart(31), nullptr);
        EXPECT_FALSE(cell("stripes").isSelected()) << "the tutorial level forgot the choice";
        Context::popUpManager().closeAllPanels();
        frames(40);
    }
}

TEST_F(BoostersSelectorInTheGame, AfterAVideoTapTheFirstTwoButtonsStayDisabledAndTheThirdGoes) {
    player(50, 500, {});
    ASSERT_NO_FATAL_FAILURE(offerVideos());
    ASSERT_NE(openStart(51), nullptr);
    // The video buttons are numbered from 1, not from 0.
    for (int number = 1; number <= 3; ++number) {
        SCOPED_TRACE(number);
        ASSERT_TRUE(row().rewardedAdButton(number)->visible());
        EXPECT_EQ(row().rewardedAdButton(number)->label(), Context::langManager().getLang("button_free"));
    }
    tapOn(*row().rewardedAdButton(2));
    frames(5);
    // Tapping the second button disables the first as well, though it was not touched, and both
    // stay in view; only the third disappears.
    for (int number = 1; number <= 2; ++number) {
        EXPECT_TRUE(row().rewardedAdButton(number)->visible()) << number;
        EXPECT_FALSE(row().rewardedAdButton(number)->isEnabled()) << number;
    }
    EXPECT_FALSE(row().rewardedAdButton(3)->visible());
    EXPECT_FALSE(cell("stripes").isSelected()) << "watching selects nothing";
}

TEST_F(BoostersSelectorInTheGame, ARowShorterThanThreeHidesTheVideoButtonsWithoutABooster) {
    player(50, 500, {});
    ASSERT_NO_FATAL_FAILURE(offerVideos());
    // Only the moves bonus is left for the level's mode.
    for (const auto& helper : Context::helpersModel().preLevelHelpers())
        if (helper->name() != "movesBonus")
            helper->fromObject({{"modes", Value::array({"nothing"})}});
    // The other boosters' modes were changed before the panel opens, so the row is built with one
    // cell. Buttons 2 and 3 then have no booster beside them and hide, although a video placement
    // exists for each.
    ASSERT_NE(openStart(51), nullptr);
    ASSERT_EQ(names(row()), std::vector<std::string>{"movesBonus"});
    EXPECT_TRUE(row().rewardedAdButton(1)->visible());
    EXPECT_FALSE(row().rewardedAdButton(2)->visible());
    EXPECT_FALSE(row().rewardedAdButton(3)->visible());
}

TEST_F(BoostersSelectorInTheGame, TheRowStandsWholeInsideThePanelOnAPhone) {
    expectTheRowInsideThePanel("level_start_panel_boosters.png");
}

TEST_F(BoostersSelectorOnATablet, TheRowStandsWholeInsideThePanel) {
    expectTheRowInsideThePanel("level_start_panel_boosters_tablet.png");
}

TEST_F(BoostersSelectorInTheGame, TheOutOfMovesAlertShowsTheBalanceReadOnly) {
    player(3, 1234567, {});
    OpenAlertEvent open(OpenAlertEvent::OUT_OF_MOVES_ALERT);
    Context::dispatcher()->dispatchEvent(open);
    seconds(0.8);
    auto alert = shown<OutOfMovesAlert>();
    ASSERT_NE(alert, nullptr);
    CoinsBar& bar = *alert->coinsBar();
    // The balance has seven digits so that the text must contain two thousands separators.
    EXPECT_EQ(bar.txtCoins()->text(), "1,234,567");
    EXPECT_FALSE(bar.addCoinsButton()->visible());
    screenshot("out_of_moves_alert_coins.png");
    // Tapping the balance itself covers the case where the plus button is hidden but the bar would
    // still react.
    tap(*bar.coinsBar(), 40);
    EXPECT_EQ(shown<AddCurrencyPanel>(), nullptr) << "read-only: no shop";
    EXPECT_EQ(bar.coinsBar()->container()->alpha(), 1) << "not dimmed";
}

}  // namespace
}  // namespace dromly
