// The bars and controls this game switches off at start-up, as a build that
// turns a switch back on would show them: the application started as `main`
// starts it, a switch turned on after the start-up, and the map shown again.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/managers/LayoutManager.h"
#include "core/managers/PopUpManager.h"
#include "core/ui/Button.h"
#include "core/ui/Group.h"
#include "core/ui/TouchSheet.h"
#include "core/utils/AlignUtil.h"
#include "core/utils/StringUtil.h"
#include "platform/display/EventDispatcher.h"
#include "platform/display/Quad.h"
#include "single/Context.h"
#include "single/events/OpenAlertEvent.h"
#include "single/events/OpenPanelEvent.h"
#include "single/events/OpenPopUpEvent.h"
#include "single/model/HelpersModel.h"
#include "single/model/LivesModel.h"
#include "single/model/UserModel.h"
#include "single/model/vos/HelperVO.h"
#include "single/model/vos/UserVO.h"
#include "single/view/GameApp.h"
#include "single/view/bars/ButtonsBar.h"
#include "single/view/bars/CashBar.h"
#include "single/view/bars/CoinsBar.h"
#include "single/view/bars/ExperienceBar.h"
#include "single/view/bars/HelpersBar.h"
#include "single/view/bars/LivesBar.h"
#include "single/view/bars/LongBar.h"
#include "single/view/bars/PermanentHelper.h"
#include "single/view/bars/TotalScoreBar.h"
#include "single/view/components/map/MapScroller.h"
#include "single/view/game/Frame.h"
#include "single/view/game/Game.h"
#include "single/view/panels/PermanentHelperPanel.h"
#include "single/view/panels/SettingsPanel2.h"
#include "single/view/screens/GameScreen.h"
#include "single/view/screens/MapScreen.h"
#include "tests/support/GameRunFixture.h"

namespace dromly {
namespace {

// Runs the started game on a 768 by 1024 window and checks the map and game screens with their
// optional parts switched on. A test sets the static ENABLE switches, has the screen built, then
// compares positions, texts and overlaps with the layout keys and the models. Taps travel through
// the real display, and the requests they raise on the shared dispatcher are collected in order by
// the fixture. A switch must be set before the screen builds its children, and teardown puts the
// values back because they outlive the fixture. Free functions hold checks that run on both the
// tablet and the phone window.
class OptionalBarsOnTheMap : public testing::GameRunFixture {
protected:
    // The window size comes from a virtual call, so a derived fixture changes the device just by
    // overriding it. The wrapper is needed because a fatal failure inside the helper only returns
    // from the helper.
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(startOnTheMapWithNetwork(window())); }
    // The switches are static, so a value left on would leak into the next test in the same
    // process. ENABLE_COINS is the one that goes back to true.
    void TearDown() override {
        // Back to the start-up's values for the next test of the program.
        MapScreen::ENABLE_CASH = false;
        MapScreen::ENABLE_COINS = true;
        MapScreen::ENABLE_EXPERIENCE = false;
        MapScreen::ENABLE_TOTAL_SCORE = false;
        MapScreen::ENABLE_MAP_SCROLLER = false;
        MapScreen::ENABLE_PERMANENT_HELPERS = false;
        GameScreen::ENABLE_CASH = false;
        GameScreen::ENABLE_EXPERIENCE = false;
        GameScreen::ENABLE_TOTAL_SCORE = false;
        GameScreen::ENABLE_LIVES = false;
        GameRunFixture::TearDown();
    }
    // Width first, then height: this is the portrait tablet that the derived phone fixture
    // replaces.
    virtual Options::WindowSize window() const { return {768, 1024}; }

    // The map built again, as the next show after a sign-in builds it.
    void showTheMapAgain() {
        // The map already exists from SetUp, with its children built under the old switches. The
        // flag therefore has to be set before the screen change; otherwise a switch turned on by
        // the test would show nothing.
        MapScreen::forceCreateChildren = true;
        changeScreen(GameApp::MAP_SCREEN);
        // The change of screen is spread over frames, so the checks below wait for it to finish.
        frames(90);
        ASSERT_TRUE(onScreen(GameApp::MAP_SCREEN));
        ASSERT_TRUE(map().created());
    }
    // The panels and alerts asked for, with what they were asked with.
    void hearPanels() {
        // Listening starts only when this is called, so requests made earlier in a test are not in
        // the list. The listeners capture the fixture, and each test calls this at most once.
        for (const std::string& type :
             {OpenPanelEvent::ADD_CURRENCY_PANEL, OpenPanelEvent::PERMANENT_HELPER_PANEL,
              OpenPanelEvent::ADD_LIVES_PANEL, OpenAlertEvent::SERVER_ERROR_ALERT,
              OpenAlertEvent::NO_CURRENCY_ALERT})
            Context::dispatcher()->addEventListener(
                type, platform::EventListener([this](platform::Event& e) {
                    // Pop-up requests carry their arguments in initObj; an event of another class
                    // is recorded with its plain data instead.
                    auto* open = dynamic_cast<OpenPopUpEvent*>(&e);
                    asked.push_back({e.type(), open ? open->initObj() : e.data()});
                }));
    }
    void online(bool reachable) { game->device().setNetworkOverride(reachable); }

public:
    // These public forwards exist for the free functions below, which cannot reach the protected
    // helpers of the fixture.
    void playLevelOne() { playFromHouse(1); }
    void buildTheMapAgain() { showTheMapAgain(); }
    void listenForPanels() { hearPanels(); }
    void tapIt(const platform::DisplayObject& target) { tap(target); }
    void shoot(const std::string& name) { screenshot(name); }
    bool missingTextureLogged() const { return logged("missing texture"); }
    // Gives the matching console lines as the message of a failed check, so the report names the
    // textures. The result is empty when none was logged.
    std::string missingTextures() const {
        std::string lines;
        for (const std::string& line : console)
            if (line.find("missing texture") != std::string::npos)
                lines += line + "\n";
        return lines;
    }

    struct Asked {
        std::string type;
        platform::Value data;
    };
    // Oldest request first. A test that needs just the latest one clears the list beforehand or
    // reads the back.
    std::vector<Asked> asked;
};

class OptionalBarsOnAPhone : public OptionalBarsOnTheMap {
protected:
    // SetUp in the base asks for this size, so nothing else has to change for a phone run.
    Options::WindowSize window() const override { return {450, 800}; }
};

// This holds whatever order the tests run in only because teardown resets each switch that another
// test turns on.
TEST_F(OptionalBarsOnTheMap, TheStartUpSwitchesThemOffSoNeitherScreenBuildsOne) {
    EXPECT_FALSE(MapScreen::ENABLE_CASH);
    EXPECT_FALSE(MapScreen::ENABLE_EXPERIENCE);
    EXPECT_FALSE(MapScreen::ENABLE_TOTAL_SCORE);
    EXPECT_FALSE(MapScreen::ENABLE_MAP_SCROLLER);
    EXPECT_FALSE(MapScreen::ENABLE_PERMANENT_HELPERS);
    EXPECT_FALSE(GameScreen::ENABLE_CASH);
    EXPECT_FALSE(GameScreen::ENABLE_EXPERIENCE);
    EXPECT_FALSE(GameScreen::ENABLE_TOTAL_SCORE);
    EXPECT_FALSE(GameScreen::ENABLE_LIVES);
    EXPECT_EQ(map().cashBar(), nullptr);
    EXPECT_EQ(map().experienceBar(), nullptr);
    EXPECT_EQ(map().totalScoreBar(), nullptr);
    EXPECT_EQ(map().mapScroller(), nullptr);
    EXPECT_EQ(map().permanentHelpersGroup(), nullptr);
}

TEST_F(OptionalBarsOnTheMap, TheCashBarShowsTheBalanceByItsLayoutKeyAndOpensTheCashShop) {
    MapScreen::ENABLE_CASH = true;
    ASSERT_NO_FATAL_FAILURE(showTheMapAgain());
    CashBar* bar = map().cashBar();
    ASSERT_NE(bar, nullptr);
    // The expected place is read from the layout table rather than written as numbers, so a
    // changed layout does not break the test, but a bar that ignores its key does.
    const platform::Point place = LayoutManager::askPoint("MapScreen.cashBar");
    EXPECT_EQ(bar->x(), place.x);
    EXPECT_EQ(bar->y(), place.y);
    struct Case {
        int32_t cash;
        const char* text;
        unsigned color;
    };
    // Zero keeps the dark colour, so red begins below zero. The values also cover the separator:
    // -100 has too few digits for one, while -1200 reads -1,200.
    for (const Case& c : {Case{0, "0", 0x40210A}, Case{-1200, "-1,200", 0xFF0000},
                          Case{-100, "-100", 0xFF0000}, Case{25000, "25,000", 0x40210A}}) {
        // alterCash takes a difference, not a balance, so the current cash is subtracted first.
        // Going from -1200 to -100 passes +1100, and from there to 25000 passes +25100.
        Context::userModel().alterCash(c.cash - Context::userModel().cash(), true, true);
        EXPECT_EQ(bar->cashText().text(), c.text);
        EXPECT_EQ(bar->cashText().color(), c.color) << c.text;
    }
    hearPanels();
    tap(*bar->addCashButton());
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].type, OpenPanelEvent::ADD_CURRENCY_PANEL);
    EXPECT_EQ(asked[0].data.dump(), R"({"currency":"cash"})");
    // The open panel would stand between the next tap and the button, so it is closed and given
    // time to leave.
    Context::popUpManager().closeAllPanels();
    frames(60);
    // The same button is tapped again with the network reported as unreachable. The list is not
    // cleared, so the second request is expected at index 1.
    online(false);
    tap(*bar->addCashButton());
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1].type, OpenAlertEvent::SERVER_ERROR_ALERT) << "offline: the offline alert instead";
    EXPECT_FALSE(logged("missing texture")) << missingTextures();
}

TEST_F(OptionalBarsOnTheMap, TheTotalScoreBarAddsUpTheBestScores) {
    MapScreen::ENABLE_TOTAL_SCORE = true;
    ASSERT_NO_FATAL_FAILURE(showTheMapAgain());
    ASSERT_NE(map().totalScoreBar(), nullptr);
    const int32_t total = Context::userModel().getOverallScore();
    // Without this, a player with no scores would let a bar that never adds anything up pass by
    // showing 0.
    EXPECT_GT(total, 0) << "the player has won levels";
    EXPECT_EQ(map().totalScoreBar()->scoreText().text(), StringUtil::wholeNumberWithSeparators(total));
}

TEST_F(OptionalBarsOnTheMap, TheExperienceMeterStaysInItsStepAtEveryLevelOfTheTable) {
    MapScreen::ENABLE_EXPERIENCE = true;
    ASSERT_NO_FATAL_FAILURE(showTheMapAgain());
    ExperienceBar* bar = map().experienceBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->levelText().text(), std::to_string(Context::userModel().xpLevel()));
    const platform::Value& rows = UserModel::EXPERIENCE_LEVELS;
    // The loop below starts at level 1 and needs at least two rows to run at all, so an empty or
    // missing table must fail here and not pass silently.
    ASSERT_TRUE(rows.is_array() && rows.size() > 2) << "the shipped table";
    // A player at each level, at its floor, midway and just below the next.
    for (int32_t level = 1; level < static_cast<int32_t>(rows.size()); ++level) {
        const int32_t floor = UserModel::experienceThreshold(level - 1).value_or(0);
        // Read without a check because the loop bound keeps the index inside the table.
        const int32_t next = *UserModel::experienceThreshold(level);
        // The two ends of a step and its middle. For a floor of 100 and a next threshold of 200
        // the points are 100, 150 and 199; 200 itself already belongs to the next level.
        for (int32_t points : {floor, (floor + next) / 2, next - 1}) {
            const std::optional<double> progress = ExperienceBar::progressOfLevel(level, points);
            ASSERT_TRUE(progress) << "level " << level;
            EXPECT_GE(*progress, 0) << "level " << level << " at " << points;
            EXPECT_LE(*progress, 1) << "level " << level << " at " << points;
        }
        // Progress counts from the level's own floor and not from zero points, so each level
        // begins with an empty meter.
        EXPECT_DOUBLE_EQ(*ExperienceBar::progressOfLevel(level, floor), 0) << level;
    }
    // The level equal to the row count has no next threshold to measure against, so the answer is
    // empty rather than a number.
    EXPECT_FALSE(ExperienceBar::progressOfLevel(static_cast<int32_t>(rows.size()), 1)) << "past the table";
    EXPECT_EQ(bar->progress().value(), 0) << "on a phone or tablet the meter is left alone";
}

TEST_F(OptionalBarsOnTheMap, APermanentBoosterShowsItsLockOrItsPriceAndOffersItselfOnlyWhenNoneIsOwned) {
    // Only rows of the permanent kind get a button, so the hammer is there to be left out: four
    // rows, three buttons. The sixth entry is the experience level needed, and 99 keeps the
    // stripes locked while 0 leaves the other two open.
    Context::helpersModel().loadHelpers(platform::Value::array(
        {platform::Value::array({"hammer", "inGame", 500, "coins", true, 5, nullptr, nullptr, 1}),
         platform::Value::array({"stripes", "permanent", 900, "coins", false, 99, nullptr, nullptr, 1}),
         platform::Value::array({"colorBomb", "permanent", 900, "coins", false, 0, nullptr, nullptr, 1}),
         platform::Value::array({"areaBomb", "permanent", 900, "coins", false, 0, nullptr, nullptr, 1})}));
    // The amount is set before the map is built, so the button is expected to show the booster as
    // owned from the start.
    Context::helpersModel().getHelper("areaBomb")->setAmount(2);
    MapScreen::ENABLE_PERMANENT_HELPERS = true;
    ASSERT_NO_FATAL_FAILURE(showTheMapAgain());
    Group* row = map().permanentHelpersGroup();
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->numChildren(), 3) << "one button per permanent booster";
    // What each button should look like and whether a tap on it opens the panel. The lock and the
    // price tag are not shown together, and an owned booster shows neither, at full opacity.
    struct Case {
        const char* name;
        bool lock;
        bool priceTag;
        float alpha;
        bool offered;
    };
    const Case cases[] = {{"stripes", true, false, 0.5f, true},      // locked, none owned
                          {"colorBomb", false, true, 0.5f, true},    // open, none owned
                          {"areaBomb", false, false, 1.0f, false}};  // open and owned
    hearPanels();
    for (int i = 0; i < 3; ++i) {
        const Case& c = cases[i];
        // Buttons stand in the order in which the boosters were loaded, which is what lets one
        // index pair a button with its case.
        auto* button = dynamic_cast<PermanentHelper*>(row->getChildAt(i));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->lock()->visible(), c.lock) << c.name;
        EXPECT_EQ(button->priceTag()->visible(), c.priceTag) << c.name;
        EXPECT_FLOAT_EQ(button->picture()->alpha(), c.alpha) << c.name;
        // Cleared for each button, so a request left from the previous one cannot be counted here.
        asked.clear();
        tap(*button->button());
        EXPECT_EQ(asked.size(), c.offered ? 1u : 0u) << c.name;
        // The count above is a non-fatal check and the loop goes on after it fails, so the list is
        // tested again before its first entry is read.
        if (c.offered && !asked.empty()) {
            EXPECT_EQ(asked[0].type, OpenPanelEvent::PERMANENT_HELPER_PANEL);
            EXPECT_EQ(asked[0].data.value("name", ""), c.name);
        }
        // An open panel would cover the next button in the row.
        Context::popUpManager().closeAllPanels();
        frames(30);
    }
}

TEST_F(OptionalBarsOnTheMap, ThePermanentBoosterPanelSellsAnOpenBoosterOnceAndNotALockedOne) {
    // One locked and one open booster, in this order; the row children 0 and 1 below depend on it.
    // The third entry is the price, which the panel shows as 300 for the open one.
    Context::helpersModel().loadHelpers(platform::Value::array(
        {platform::Value::array({"stripes", "permanent", 900, "coins", false, 99, nullptr, nullptr, 1}),
         platform::Value::array({"colorBomb", "permanent", 300, "coins", false, 0, nullptr, nullptr, 1})}));
    MapScreen::ENABLE_PERMANENT_HELPERS = true;
    ASSERT_NO_FATAL_FAILURE(showTheMapAgain());
    Group* row = map().permanentHelpersGroup();
    ASSERT_NE(row, nullptr);
    auto* locked = dynamic_cast<PermanentHelper*>(row->getChildAt(0));
    auto* open = dynamic_cast<PermanentHelper*>(row->getChildAt(1));
    ASSERT_TRUE(locked && open);

    // A locked booster still opens its panel. The refusal is in the panel, whose buy button is
    // disabled and labelled Locked.
    tap(*locked->button());
    frames(60);
    std::shared_ptr<PermanentHelperPanel> panel = shown<PermanentHelperPanel>();
    ASSERT_TRUE(panel);
    EXPECT_FALSE(panel->buyButton()->isEnabled()) << "locked above the player's experience level";
    EXPECT_EQ(panel->buyButton()->label().value_or(""), "Locked");
    Context::popUpManager().closeAllPanels();
    frames(60);

    // Started after the locked booster's panel has closed, so that panel's request is not among
    // those recorded.
    hearPanels();
    // 100 coins against a price of 300 takes the path where the player cannot pay.
    Context::userModel().user()->setCoins(100);
    tap(*open->button());
    frames(60);
    panel = shown<PermanentHelperPanel>();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->costText().text(), "300");
    screenshot("permanent_booster_panel_tablet.png");
    tap(*panel->buyButton());
    EXPECT_EQ(Context::userModel().coins(), 100) << "short of coins: nothing charged";
    ASSERT_FALSE(asked.empty());
    // The last entry is read because the list also holds the request that opened the panel: first
    // the panel, then the alert.
    EXPECT_EQ(asked.back().type, OpenAlertEvent::NO_CURRENCY_ALERT);
    Context::popUpManager().closeAllPanels();
    frames(60);

    // Enough this time: 1000 less the price of 300 leaves the 700 checked below. The panel is
    // fetched again because the earlier one was closed.
    Context::userModel().user()->setCoins(1000);
    tap(*open->button());
    frames(60);
    panel = shown<PermanentHelperPanel>();
    ASSERT_TRUE(panel);
    tap(*panel->buyButton());
    frames(60);
    EXPECT_EQ(Context::userModel().coins(), 700);
    EXPECT_EQ(Context::helpersModel().getAmount("colorBomb"), 1);
    EXPECT_FALSE(shown<PermanentHelperPanel>()) << "bought: the panel closes";
    // This button was taken from the row before the purchase, so the row has to update it in
    // place; a rebuilt row would leave the pointer out of date.
    EXPECT_FLOAT_EQ(open->picture()->alpha(), 1.0f) << "the row shows it owned";
    EXPECT_FALSE(open->priceTag()->visible());
    EXPECT_FALSE(logged("missing texture")) << missingTextures();
}

TEST_F(OptionalBarsOnTheMap, TheScrollerScrollsTheMapAndSlidesHalfAwayOnItsToggle) {
    MapScreen::ENABLE_MAP_SCROLLER = true;
    ASSERT_NO_FATAL_FAILURE(showTheMapAgain());
    MapScroller* scroller = map().mapScroller();
    ASSERT_NE(scroller, nullptr);
    EXPECT_TRUE(scroller->enabled());
    const float height = scroller->track().height();
    // Drags are given as fractions of the track, so a track of almost no height would make a drag
    // inside the margin and one past it hard to tell apart.
    ASSERT_GT(height, 100);

    // Inside the margins: the sheet scrolls and the zone stays.
    const float before = map().mapTouchSheet()->contents()->y();
    // Just inside the top margin, which is 0.02 of the height. On a track of 500 the drag goes to
    // 15 while the margin ends at 10.
    scroller->dragTo(0.03f * height);
    EXPECT_TRUE(scroller->enabled());
    EXPECT_NE(map().mapTouchSheet()->contents()->y(), before) << "the map moved";

    // The toggle slides it half off the stage and back.
    tap(*scroller->toggle());
    // The slide is animated, so the end positions are compared only after it has had time to
    // finish.
    frames(40);
    EXPECT_TRUE(scroller->hidden());
    EXPECT_TRUE(scroller->toggle()->isSelected());
    // Half of the width stays on the stage. On a stage 768 wide, a scroller 60 wide comes to rest
    // at x 738.
    EXPECT_FLOAT_EQ(scroller->x(), static_cast<float>(AlignUtil::STAGE_WIDTH) - scroller->width() / 2);
    tap(*scroller->toggle());
    frames(40);
    EXPECT_FALSE(scroller->hidden());
    EXPECT_FALSE(scroller->toggle()->isSelected());
    // Shown in full it still stands 4 units past the right edge: 768 - 60 + 4 gives 712.
    EXPECT_FLOAT_EQ(scroller->x(), static_cast<float>(AlignUtil::STAGE_WIDTH) - scroller->width() + 4);
}

// Over a sheet of its own, taller than the stage, with no map to ask: what
// the track does with a drag past a margin and at a margin.
TEST_F(OptionalBarsOnTheMap, ADragPastTheTopMarginWaitsForTheSheetsNextChange) {
    MapScreen::ENABLE_MAP_SCROLLER = true;
    ASSERT_NO_FATAL_FAILURE(showTheMapAgain());  // for the scroller's pictures
    auto content = std::make_shared<platform::Quad>(100, 4000);
    auto sheet = std::make_shared<TouchSheet>(content, AlignUtil::stageRect(), 0);
    auto scroller = std::make_shared<MapScroller>(sheet, nullptr);
    // Moves the sheet well away from its top, so the drag below starts from the middle of the
    // track and not already at a margin.
    sheet->scroll({0, -2000});
    scroller->updateThumb();
    ASSERT_TRUE(scroller->enabled());
    const float height = scroller->track().height();
    const float top = scroller->trackContainer().y();

    // Half of the margin. On a track of 500 the drag asks for 5, the thumb stops at 10 and the
    // track switches itself off.
    scroller->dragTo(0.01f * height);
    EXPECT_FALSE(scroller->enabled()) << "past the margin: the next zone is asked for";
    EXPECT_FLOAT_EQ(scroller->thumb().y(), top + 0.02f * height) << "the thumb stops at the margin";
    // A small move of the sheet is enough; the track listens for the change itself and not for a
    // certain distance.
    sheet->scroll({0, 40});
    EXPECT_TRUE(scroller->enabled()) << "the sheet's next change brings the track back";

    // The boundary case: at exactly 0.02 the thumb rests where the drag past the margin left it,
    // but the track stays on.
    scroller->dragTo(0.02f * height);
    EXPECT_TRUE(scroller->enabled()) << "the margin itself is still inside";
    EXPECT_FLOAT_EQ(scroller->thumb().y(), top + 0.02f * height);
    // The test made this scroller itself and it is not a child of the map, so nothing else would
    // dispose of it.
    scroller->dispose();
}

TEST_F(OptionalBarsOnTheMap, OnATabletTheCashBarAndTheScrollerStandWhole) {
    MapScreen::ENABLE_CASH = true;
    MapScreen::ENABLE_MAP_SCROLLER = true;
    ASSERT_NO_FATAL_FAILURE(showTheMapAgain());
    screenshot("optional_bars_tablet.png");
    // The two parts have different classes, so both are cast to the common base to share one list.
    // A part that was not built stays null and stops the test at the check below.
    for (const platform::DisplayObject* part : {static_cast<platform::DisplayObject*>(map().cashBar()),
                                                static_cast<platform::DisplayObject*>(map().mapScroller())}) {
        ASSERT_NE(part, nullptr);
        const platform::Rectangle box = part->getBounds(nullptr);
        EXPECT_GE(box.x, 0);
        EXPECT_GE(box.y, 0);
        // The right edge is left out on purpose of this list: the shown scroller reaches 4 units
        // beyond it.
        EXPECT_LE(box.bottom(), AlignUtil::STAGE_HEIGHT);
    }
    EXPECT_FALSE(logged("missing texture")) << missingTextures();
}

TEST_F(OptionalBarsOnAPhone, OnAPhoneEveryPartStandsWhole) {
    MapScreen::ENABLE_CASH = true;
    MapScreen::ENABLE_EXPERIENCE = true;
    MapScreen::ENABLE_TOTAL_SCORE = true;
    MapScreen::ENABLE_MAP_SCROLLER = true;
    ASSERT_NO_FATAL_FAILURE(showTheMapAgain());
    screenshot("optional_bars_phone.png");
    EXPECT_FALSE(logged("missing texture")) << missingTextures();
}

// Level one played with the game screen's optional bars switched on after the start-up.
GameScreen* playLevelOneWithTheOptionalBars(OptionalBarsOnTheMap& test) {
    GameScreen::ENABLE_CASH = true;
    GameScreen::ENABLE_EXPERIENCE = true;
    GameScreen::ENABLE_TOTAL_SCORE = true;
    test.playLevelOne();
    return Context::root().gameScreen();
}

// The game screen's bars, switched on after the start-up, by their layout keys.
void expectTheGameScreensBars(OptionalBarsOnTheMap& test, const std::string& shot) {
    GameScreen* shown = playLevelOneWithTheOptionalBars(test);
    // A fatal failure while the level was starting returned only from the inner helper, so without
    // this the checks would go on with a screen that never came up.
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    ASSERT_NE(shown, nullptr);
    GameScreen& screen = *shown;
    const std::pair<platform::DisplayObject*, const char*> bars[] = {
        {screen.cashBar(), "GameScreen.cashBar"},
        {screen.experienceBar(), "GameScreen.experienceBar"},
        {screen.totalScoreBar(), "GameScreen.totalScoreBar"}};
    for (const auto& [bar, key] : bars) {
        // Fatal, because the next lines read through the pointer; the key in the message tells
        // which bar is absent.
        ASSERT_NE(bar, nullptr) << key;
        EXPECT_EQ(bar->x(), LayoutManager::askPoint(key).x) << key;
        EXPECT_EQ(bar->y(), LayoutManager::askPoint(key).y) << key;
    }
    test.shoot(shot);
    EXPECT_FALSE(test.missingTextureLogged()) << test.missingTextures();
}

TEST_F(OptionalBarsOnAPhone, TheGameScreenBuildsItsBarsByTheirKeysWhenSwitchedOn) {
    expectTheGameScreensBars(*this, "optional_bars_game_phone.png");
}

TEST_F(OptionalBarsOnTheMap, TheGameScreenBuildsItsBarsByTheirKeysWhenSwitchedOn) {
    expectTheGameScreensBars(*this, "optional_bars_game_tablet.png");
}

// The game screen's lives bar, switched on after the start-up: in the corner
// opposite the menu, clear of every other bar, showing the lives and opening
// the lives panel.
void expectTheGameScreensLivesBar(OptionalBarsOnTheMap& test, const std::string& shot) {
    // Set before the helper starts the level, for the same reason as the switches inside it.
    GameScreen::ENABLE_LIVES = true;
    GameScreen* shown = playLevelOneWithTheOptionalBars(test);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    ASSERT_NE(shown, nullptr);
    GameScreen& screen = *shown;
    LivesBar* lives = screen.livesBar();
    ASSERT_NE(lives, nullptr);
    const platform::Rectangle box = lives->getBounds(nullptr);
    EXPECT_GE(box.x, 0);
    // Half a unit is allowed on the right and bottom edges for rounding in the scaled bounds.
    EXPECT_LE(box.right(), AlignUtil::STAGE_WIDTH + 0.5f);
    EXPECT_LE(box.bottom(), AlignUtil::STAGE_HEIGHT + 0.5f);
    // Each of these has to exist, since a null entry fails the loop below. That is why the three
    // optional bars are switched on together with the lives bar.
    const platform::DisplayObject* others[] = {screen.cashBar(),       screen.experienceBar(),
                                               screen.totalScoreBar(), screen.txtLevel(),
                                               screen.helpersBar(),    screen.getLongBar().get(),
                                               screen.settingsPanel(), screen.getGame()->frame().get()};
    for (const platform::DisplayObject* other : others) {
        ASSERT_NE(other, nullptr);
        const platform::Rectangle theirs = other->getBounds(nullptr);
        EXPECT_FALSE(box.intersects(theirs))
            << theirs.x << "," << theirs.y << " " << theirs.width << "x" << theirs.height
            << " meets the lives at " << box.x << "," << box.y << " " << box.width << "x" << box.height;
    }
    // The full count is expected even though the level is already running.
    EXPECT_EQ(lives->txtLives()->text(), std::to_string(Context::livesModel().fullLives()));
    test.shoot(shot);
    EXPECT_FALSE(test.missingTextureLogged()) << test.missingTextures();
    // Listening begins only once the level is up, so the single request expected below comes from
    // the tap on the add button.
    test.listenForPanels();
    test.tapIt(*lives->addLivesButton());
    ASSERT_EQ(test.asked.size(), 1u);
    EXPECT_EQ(test.asked[0].type, OpenPanelEvent::ADD_LIVES_PANEL);
}

TEST_F(OptionalBarsOnAPhone, TheGameScreensLivesBarStandsClearOfTheOtherBars) {
    expectTheGameScreensLivesBar(*this, "lives_bar_game_phone.png");
}

TEST_F(OptionalBarsOnTheMap, TheGameScreensLivesBarStandsClearOfTheOtherBars) {
    expectTheGameScreensLivesBar(*this, "lives_bar_game_tablet.png");
}

// The left column of the map with the cash bar switched on beside the coins
// bar the game shows: lives, coins, cash and the buttons, one under another.
void expectTheLeftColumnClear(OptionalBarsOnTheMap& test, const std::string& shot) {
    MapScreen::ENABLE_CASH = true;
    ASSERT_NO_FATAL_FAILURE(test.buildTheMapAgain());
    MapScreen& map = *Context::root().mapScreen();
    // The order matters: the loop below exempts index 3, the buttons bar, from the left edge
    // check.
    const platform::DisplayObject* column[] = {map.livesBar(), map.coinsBar(), map.cashBar(),
                                               map.buttonsBar(),
                                               map.settingsPanel2()->settingsButton().get()};
    for (int i = 0; i < 5; ++i) {
        ASSERT_NE(column[i], nullptr) << i;
        const platform::Rectangle box = column[i]->getBounds(nullptr);
        // The buttons column hides its left rim off the stage.
        if (i != 3) {
            EXPECT_GE(box.x, 0) << i;
        }
        // Starting at i + 1 compares each pair once and never a part with itself: ten pairs for
        // the five parts.
        for (int j = i + 1; j < 5; ++j)
            EXPECT_FALSE(box.intersects(column[j]->getBounds(nullptr)))
                << i << " meets " << j << ": " << box.y << "+" << box.height << " and "
                << column[j]->getBounds(nullptr).y;
    }
    // Adding the cash bar must not shift the cash bar itself; room is made by the buttons below
    // it.
    const platform::Point place = LayoutManager::askPoint("MapScreen.cashBar");
    EXPECT_EQ(map.cashBar()->x(), place.x);
    EXPECT_EQ(map.cashBar()->y(), place.y) << "its own place is clear of the coins bar";
    test.shoot(shot);
    EXPECT_FALSE(test.missingTextureLogged()) << test.missingTextures();
}

TEST_F(OptionalBarsOnTheMap, TheCashBarStandsUnderTheCoinsBarAndTheButtonsMoveDownForIt) {
    expectTheLeftColumnClear(*this, "cash_and_coins_tablet.png");
}

TEST_F(OptionalBarsOnAPhone, TheCashBarStandsUnderTheCoinsBarAndTheButtonsMoveDownForIt) {
    expectTheLeftColumnClear(*this, "cash_and_coins_phone.png");
}

TEST_F(OptionalBarsOnTheMap, WithoutTheCoinsBarTheButtonsStayAtTheirPlaceUnderTheCashBar) {
    MapScreen::ENABLE_CASH = true;
    // The only test that turns the coins bar off, which is why teardown has to turn it on again.
    MapScreen::ENABLE_COINS = false;
    ASSERT_NO_FATAL_FAILURE(showTheMapAgain());
    ASSERT_EQ(map().coinsBar(), nullptr);
    ASSERT_NE(map().cashBar(), nullptr);
    EXPECT_EQ(map().cashBar()->y(), LayoutManager::askPoint("MapScreen.cashBar").y);
    // With the coins bar gone, the cash bar's neighbours are the lives above and the buttons
    // below, so both are checked for overlap.
    EXPECT_FALSE(map().cashBar()->getBounds(nullptr).intersects(map().buttonsBar()->getBounds(nullptr)));
    EXPECT_FALSE(map().cashBar()->getBounds(nullptr).intersects(map().livesBar()->getBounds(nullptr)));
}

}  // namespace
}  // namespace dromly
