// The lives bar of the map, the lives panel it opens and the booster
// purchase panel, as the player meets them in the game.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/events/ScreenEvent.h"
#include "core/managers/LayoutManager.h"
#include "core/managers/PopUpManager.h"
#include "core/managers/StorageManager.h"
#include "core/ui/Button.h"
#include "core/utils/AlignUtil.h"
#include "core/utils/StringUtil.h"
#include "platform/display/EventDispatcher.h"
#include "platform/display/EventListener.h"
#include "platform/native/DesktopNativeServices.h"
#include "single/Context.h"
#include "single/board/controllers/GameController.h"
#include "single/events/OpenAlertEvent.h"
#include "single/events/OpenPanelEvent.h"
#include "single/model/AdMediationModel.h"
#include "single/model/CrossPromotionModel.h"
#include "single/model/HelpersModel.h"
#include "single/model/LivesModel.h"
#include "single/model/UserModel.h"
#include "single/view/alerts/NoCurrencyAlert.h"
#include "single/view/alerts/NoLivesAlert.h"
#include "single/view/bars/AdCoinsBar.h"
#include "single/view/bars/AdLivesBar.h"
#include "single/view/bars/ButtonsBar.h"
#include "single/view/bars/CoinsBar.h"
#include "single/view/bars/LivesBar.h"
#include "single/view/panels/AddLivesPanel.h"
#include "single/view/panels/LevelStartPanel.h"
#include "single/view/panels/PurchasePanel.h"
#include "single/view/screens/MapScreen.h"
#include "tests/support/GameRunFixture.h"
#include "tests/support/ShownTexts.h"

namespace dromly {
namespace {

using platform::Value;

// Runs the game on its map and checks the lives bar, the lives panel and the booster purchase
// panel through taps, shown texts and model values. A test sets lives and coins in the models,
// opens a panel by a tap or by an event on the game's dispatcher, and then reads the panel and the
// models again. Listeners put in place by the set-up write down the panels and alerts asked for,
// while the purchase panel answers through a callback kept in an Outcome. The video tests add a
// network and a loaded sandbox video, which have to be ready before the panel opens.
const std::string OUT_OF_LIVES_GAMES =
    R"({"out_of_lives": [{"game_name": "Seal Slide", "weight": 1, "urls": []}]})";

// What the purchase panel hands back to its opener, and how often.
struct Outcome {
    int calls = 0;
    Value input;
};

class LivesPanelsInTheGame : public testing::GameRunFixture {
protected:
    // The player's record is written before the game starts, so the game finds it while loading.
    // The listeners come last, once the map stands, so nothing asked for during the start gets
    // into the list.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(writePlayer());
        startGame(true, window());
        ASSERT_NO_FATAL_FAILURE(untilScreen(GameApp::MAP_SCREEN));
        frames(60);
        if (withNetwork())
            game->device().setNetworkOverride(true);
        // The listeners sit on the same dispatcher that openPanel uses, so a panel opened by the
        // test itself is listed too. Tests that want just the result of a tap clear the list
        // first. The purchase panel is not among these types and leaves no entry.
        for (const std::string& type :
             {OpenPanelEvent::ADD_LIVES_PANEL, OpenPanelEvent::CROSS_PROMOTION_PANEL,
              OpenPanelEvent::LEVEL_START_PANEL, OpenAlertEvent::SERVER_ERROR_ALERT,
              OpenAlertEvent::NO_CURRENCY_ALERT})
            Context::dispatcher()->addEventListener(
                type,
                platform::EventListener([this](platform::Event& event) { opened.push_back(said(event)); }));
    }
    virtual Options::WindowSize window() const { return {450, 800}; }
    // From the map on, the device finds the network, as a video needs it.
    virtual bool withNetwork() const { return false; }

    // Gives the event's type, a space and its opening data as JSON. A lives panel opened without
    // data reads "addLivesPanel null"; an event that is no pop-up gives its type alone.
    static std::string said(platform::Event& event) {
        if (auto* popUp = dynamic_cast<OpenPopUpEvent*>(&event))
            return event.type() + " " + popUp->initObj().dump();
        return event.type();
    }
    // The fraction is the progress towards the next life: 4.5 means four whole lives and half of
    // the 30 minutes gone, so 15:00 is left. A positive second argument starts a spell of
    // unlimited lives.
    static void livesOf(double lives, int unlimitedSeconds = 0) {
        Context::livesModel().loadLives(
            {{"lives", lives}, {"lifeSlots", 5}, {"freeLives", unlimitedSeconds}});
    }
    // The model takes a change and not a balance, so the difference is passed: from 250 coins to
    // 900 it is 650, and from 2000 to 900 it is -1100. The assertion leaves just this helper,
    // which is why callers wrap it in ASSERT_NO_FATAL_FAILURE.
    static void coinsOf(int coins) {
        UserModel& user = Context::userModel();
        user.alterCoins(coins - user.coins(), true, true);
        ASSERT_EQ(user.coins(), coins);
    }
    LivesBar& bar() { return *map().livesBar(); }
    void openPanel(const std::string& id, const Value& input = nullptr,
                   OpenPopUpEvent::Callback callback = nullptr) {
        // A null input sends an empty object, so the event carries no opening data at all.
        // Anything else is wrapped under "initObj", the key the pop-up's data is read from.
        OpenPanelEvent event(id, input.is_null() ? Value::object() : Value{{"initObj", input}});
        if (callback)
            event.setCallback(std::move(callback));
        Context::dispatcher()->dispatchEvent(event);
        // Gives the panel time to come in, so a test can read or tap it as soon as this returns.
        seconds(0.8);
    }
    // The purchase panel for the booster, its outcome kept.
    std::shared_ptr<Outcome> buyFrom(const std::string& helper) {
        // The callback holds its own share of the outcome, so a call that comes long after this
        // method has returned, or after the test's copy is gone, still has somewhere to write.
        auto outcome = std::make_shared<Outcome>();
        openPanel(OpenPanelEvent::PURCHASE_PANEL, {{"helper", helper}, {"isSuccess", false}},
                  [outcome](const Value& input) {
                      ++outcome->calls;
                      outcome->input = input;
                  });
        return outcome;
    }
    // Looks for an exact match among the fields shown under the root. A field that exists but is
    // detached from that tree does not count.
    static bool showsText(const platform::DisplayObject& root, const std::string& text) {
        for (const platform::TextField* field : shownTexts(root))
            if (field->text() == text)
                return true;
        return false;
    }
    // Whole on the stage, its buttons inside its support.
    void expectWhole(const Panel& panel, const std::vector<const platform::DisplayObject*>& parts) {
        // The support and its parts are measured against the same null target, so parts with
        // different parents can be compared. The left, right and bottom edges are checked; the top
        // is not compared. A null part ends the helper at once, so callers wrap it to stop as
        // well.
        expectOnTheStage(panel);
        const platform::Rectangle support = panel.support()->getBounds(nullptr);
        for (const platform::DisplayObject* part : parts) {
            ASSERT_NE(part, nullptr);
            const platform::Rectangle box = part->getBounds(nullptr);
            EXPECT_GE(box.x, support.x);
            EXPECT_LE(box.right(), support.right());
            EXPECT_LE(box.bottom(), support.bottom());
        }
        EXPECT_FALSE(logged("missing texture")) << "no picture left out";
    }

    // The map's other bars stand where the lives bar is not, shown or not.
    void expectClearOfTheOtherBars(const platform::Rectangle& box) {
        const platform::DisplayObject* others[] = {map().adCoinsBar(), map().adLivesBar(),
                                                   map().buttonsBar()};
        for (const platform::DisplayObject* other : others)
            EXPECT_FALSE(box.intersects(other->getBounds(nullptr))) << other->getBounds(nullptr).x;
    }

    // What was asked for, in the order it was dispatched.
    std::vector<std::string> opened;
};

class LivesPanelsOnATablet : public LivesPanelsInTheGame {
protected:
    Options::WindowSize window() const override { return {768, 1024}; }
};

// The lives bar ----------------------------------------------------------------------

TEST_F(LivesPanelsInTheGame, TheLivesBarShowsTheLivesAndTheTimeToTheNextOrTheUnlimitedTime) {
    // A life takes 30 minutes: none or three whole lives show 30:00, and 4.5 lives show 4 and
    // 15:00. The unlimited case stands before the last one, so the bar also has to find its way
    // back to the normal state.
    struct Case {
        double lives;
        int unlimited;
        std::string state;
        std::string count;
        std::string time;
    } cases[] = {
        {5, 0, LivesBar::NORMAL_STATE, "5", "FULL"},  {4.5, 0, LivesBar::NORMAL_STATE, "4", "15:00"},
        {0, 0, LivesBar::NORMAL_STATE, "0", "30:00"}, {2, 3600, LivesBar::INFINITE_LIVES_STATE, "", ""},
        {3, 0, LivesBar::NORMAL_STATE, "3", "30:00"},
    };
    ASSERT_NE(map().livesBar(), nullptr) << "the map builds the lives bar";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.lives) + " lives, " + std::to_string(c.unlimited) + " s unlimited");
        livesOf(c.lives, c.unlimited);
        frames(2);
        EXPECT_EQ(bar().state(), c.state);
        const bool normal = c.state == LivesBar::NORMAL_STATE;
        // The bar swaps its two groups by adding and removing them, so the parent tells which one
        // is up. The add button is checked in both states, since a group put back on the bar could
        // otherwise cover it.
        EXPECT_EQ(bar().normalGroup()->parent() == &bar(), normal);
        EXPECT_EQ(bar().infiniteGroup()->parent() == &bar(), !normal);
        EXPECT_EQ(bar().getChildIndex(bar().addLivesButton()), bar().numChildren() - 1)
            << "the add button on top";
        if (normal) {
            EXPECT_EQ(bar().txtLives()->text(), c.count);
            EXPECT_EQ(bar().txtTimeLeft()->text(), c.time);
        } else {
            // The count field still exists while its group is off the bar, so the test searches
            // the shown texts for it instead of asking whether the field is there.
            EXPECT_FALSE(showsText(bar(), bar().txtLives()->text())) << "no count while unlimited";
            // The unlimited time is already running down when it is read, so it is compared with
            // the model's present text and not with a fixed one.
            EXPECT_EQ(bar().txtInfiniteLivesTimeLeft()->text(),
                      Context::livesModel().timeLeftForUnlimitedLives());
            EXPECT_FALSE(bar().txtInfiniteLivesTimeLeft()->text().empty());
        }
    }
}

TEST_F(LivesPanelsInTheGame, TheTimeCountsDownWithTheLivesTicksAndIsRebuiltOnAResize) {
    livesOf(4.5);
    frames(2);
    ASSERT_EQ(bar().txtTimeLeft()->text(), "15:00");
    seconds(3);
    // The expected text is taken from the model after the wait. About three seconds have gone from
    // 15:00, but the exact second depends on where the ticks fall.
    const std::string later = StringUtil::formatTime(Context::livesModel().timeToNextLife());
    EXPECT_NE(later, "15:00");
    EXPECT_EQ(bar().txtTimeLeft()->text(), later) << "each tick of the lives model";
    // The old field is kept as an address to compare and is not read after the resize, because the
    // rebuild replaces it.
    platform::TextField* before = bar().txtTimeLeft();
    ScreenEvent resize(ScreenEvent::RESIZE);
    Context::dispatcher()->dispatchEvent(resize);
    EXPECT_NE(bar().txtTimeLeft(), before) << "a new text from the style";
    EXPECT_EQ(bar().txtTimeLeft()->parent(), bar().normalGroup());
    EXPECT_EQ(bar().txtTimeLeft()->text(), later);
}

TEST_F(LivesPanelsInTheGame, ATapOnTheBarAsksForIdentityOnlyAndOpensTheLivesPanelEvenOffline) {
    livesOf(2);
    ASSERT_FALSE(Context::isOnline()) << "the game runs offline";
    // The bar's background, its symbol and its add button must all lead to the same panel. The
    // panel is closed and given a second to go, so the next part is tapped on a free map.
    for (Button* part : {bar().livesBar(), bar().lifeSymbol(), bar().addLivesButton()}) {
        opened.clear();
        tap(*part);
        EXPECT_EQ(opened, std::vector<std::string>{"addLivesPanel null"});
        seconds(1);
        auto panel = shown<AddLivesPanel>();
        ASSERT_NE(panel, nullptr) << "the panel opens offline";
        panel->close();
        seconds(1);
    }
    // The same tap under the unidentified account brings an alert in place of the panel. The game
    // was offline in the taps before as well, so the identity alone makes the difference. The
    // player's id is put back afterwards.
    const std::string player = Context::userModel().userId();
    Context::userModel().setUserId(StorageManager::UNIDENTIFIED_ACCOUNT);
    opened.clear();
    tap(*bar().livesBar());
    EXPECT_EQ(opened, std::vector<std::string>{
                          R"(serverErrorAlert {"type":"simpleError","error":"alert_serverError_offline"})"});
    Context::userModel().setUserId(player);
}

TEST_F(LivesPanelsInTheGame, TheLivesBarStandsClearOnThePhonesMap) {
    livesOf(5);
    seconds(1);
    screenshot("lives_bar_phone.png");
    const platform::Rectangle box = bar().getBounds(nullptr);
    EXPECT_GE(box.x, 0);
    EXPECT_GE(box.y, 0);
    expectClearOfTheOtherBars(box);
    EXPECT_TRUE(showsText(bar(), "FULL"));
    EXPECT_FALSE(logged("missing texture"));
}

TEST_F(LivesPanelsOnATablet, TheLivesBarStandsClearOnTheTabletsMap) {
    // The unlimited state is drawn first and the counted state second, so both groups of the bar
    // are pictured at this size. The box is measured in the counted state.
    livesOf(2, 5400);
    seconds(1);
    screenshot("lives_bar_unlimited_tablet.png");
    livesOf(3.5);
    seconds(1);
    screenshot("lives_bar_tablet.png");
    const platform::Rectangle box = bar().getBounds(nullptr);
    expectClearOfTheOtherBars(box);
    EXPECT_FALSE(logged("missing texture"));
}

// The lives panel --------------------------------------------------------------------

TEST_F(LivesPanelsInTheGame, WithNoLifeTheRefillIsSoldAndFillsTheLives) {
    livesOf(0);
    // The balance is exactly the price of the refill, the smallest that can pay for it, and ends
    // at 0.
    ASSERT_NO_FATAL_FAILURE(coinsOf(900));
    openPanel(OpenPanelEvent::ADD_LIVES_PANEL);
    auto panel = shown<AddLivesPanel>();
    ASSERT_NE(panel, nullptr);
    screenshot("lives_panel_refill_phone.png");
    // The amount is what the refill adds: five slots less no lives.
    EXPECT_EQ(panel->txtAmount()->text(), "+5");
    EXPECT_TRUE(panel->txtAmount()->visible());
    ASSERT_NE(panel->buyButton(), nullptr);
    EXPECT_EQ(panel->txtCost()->text(), "900");
    EXPECT_EQ(panel->txtCost()->parent(), panel->buyButton()->container().get()) << "the price in the button";
    EXPECT_EQ(panel->fbConnectButton(), nullptr);
    EXPECT_FALSE(panel->rewardedAdButton()->visible()) << "no video is ready";
    ASSERT_NO_FATAL_FAILURE(expectWhole(*panel, {panel->buyButton(), panel->iconBg(), panel->txtBody()}));
    tap(*panel->buyButton());
    // Lives and coins are read right after the tap, before the panel has had time to leave, so the
    // sale is not put off until the close.
    EXPECT_EQ(Context::livesModel().fullLives(), 5);
    EXPECT_EQ(Context::userModel().coins(), 0);
    seconds(1);
    EXPECT_EQ(shown<AddLivesPanel>(), nullptr) << "the refill closes the panel";
    EXPECT_EQ(opened, std::vector<std::string>{"addLivesPanel null"}) << "nothing else opens from the map";
}

TEST_F(LivesPanelsInTheGame, ARefillForALevelOpensItsStartPanel) {
    livesOf(0);
    ASSERT_NO_FATAL_FAILURE(coinsOf(1000));
    // The level's data has to survive three steps: the alert gets it, the lives panel opened from
    // the alert carries it, and the start panel receives it unchanged after the refill. Level 12
    // is followed all the way through.
    OpenAlertEvent alert(OpenAlertEvent::NO_LIVES_ALERT, {{"initObj", {{"levelNo", 12}, {"isEgl", false}}}});
    Context::dispatcher()->dispatchEvent(alert);
    seconds(0.8);
    ASSERT_NE(shown<NoLivesAlert>(), nullptr);
    tap(*shown<NoLivesAlert>()->addLivesButton());
    seconds(1);
    auto panel = shown<AddLivesPanel>();
    ASSERT_NE(panel, nullptr);
    // The alert's button has already put the lives panel in the list. Clearing it leaves just what
    // the purchase opens.
    opened.clear();
    tap(*panel->buyButton());
    EXPECT_EQ(opened, std::vector<std::string>{R"(levelStarPanel {"levelNo":12,"isEgl":false})"});
    seconds(1);
    auto start = shown<LevelStartPanel>();
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->levelNo(), 12);
    EXPECT_EQ(shown<AddLivesPanel>(), nullptr);
    // 1000 coins less the 900 of the refill.
    EXPECT_EQ(Context::userModel().coins(), 100);
}

TEST_F(LivesPanelsInTheGame, TooFewCoinsForTheRefillAskForCoinsAndKeepThePanel) {
    livesOf(0);
    ASSERT_NO_FATAL_FAILURE(coinsOf(100));
    openPanel(OpenPanelEvent::ADD_LIVES_PANEL);
    auto panel = shown<AddLivesPanel>();
    ASSERT_NE(panel, nullptr);
    opened.clear();
    // With 100 coins against a price of 900 the purchase stops at the alert. The later checks make
    // sure that it took no coins and gave no lives on the way.
    tap(*panel->buyButton());
    EXPECT_EQ(opened, std::vector<std::string>{R"(noCurrencyAlert {"currency":"coins"})"});
    seconds(1);
    EXPECT_NE(shown<NoCurrencyAlert>(), nullptr);
    EXPECT_NE(shown<AddLivesPanel>(), nullptr) << "the panel stays";
    EXPECT_EQ(Context::livesModel().fullLives(), 0);
    EXPECT_EQ(Context::userModel().coins(), 100);
}

TEST_F(LivesPanelsInTheGame, ClosingWithNoLifeShowsOtherGamesWhenTheSlotHasSome) {
    // Two conditions must meet. The first case has no life but its game is in another slot, the
    // second has the right slot but lives left, and the third has both.
    struct Case {
        double lives;
        std::string document;
        bool promo;
    } cases[] = {
        {0, R"({"more_games": [{"game_name": "Seal Slide", "weight": 1, "urls": []}]})", false},
        {2, OUT_OF_LIVES_GAMES, false},
        {0, OUT_OF_LIVES_GAMES, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.lives) + " lives " + c.document);
        livesOf(c.lives);
        Context::crossPromotionModel().parseCrossPromoData(c.document);
        openPanel(OpenPanelEvent::ADD_LIVES_PANEL);
        auto panel = shown<AddLivesPanel>();
        ASSERT_NE(panel, nullptr);
        opened.clear();
        tap(*panel->closeButton());
        const std::vector<std::string> expected =
            c.promo ? std::vector<std::string>{R"(crossPromotionPanel {"slot":"out_of_lives"})"}
                    : std::vector<std::string>{};
        EXPECT_EQ(opened, expected);
        seconds(1);
        EXPECT_EQ(shown<AddLivesPanel>(), nullptr);
        // The last case leaves the cross promotion panel open, so the panels are cleared before a
        // case ends.
        Context::popUpManager().closeAllPanels();
        seconds(1);
    }
}

TEST_F(LivesPanelsOnATablet, WithLivesLeftTheSocialNetworkIsOfferedForFreeLives) {
    // Two lives are enough to turn the panel from selling a refill to offering the connection: the
    // buy button is not built and the amount is hidden.
    livesOf(2);
    openPanel(OpenPanelEvent::ADD_LIVES_PANEL);
    auto panel = shown<AddLivesPanel>();
    ASSERT_NE(panel, nullptr);
    screenshot("lives_panel_free_tablet.png");
    ASSERT_TRUE(Context::isMobile());
    ASSERT_NE(panel->fbConnectButton(), nullptr) << "a player who is not connected";
    EXPECT_EQ(panel->buyButton(), nullptr);
    EXPECT_FALSE(panel->txtAmount()->visible());
    EXPECT_EQ(panel->txtBody()->text(), "Get free lives from your friends!");
    ASSERT_NO_FATAL_FAILURE(
        expectWhole(*panel, {panel->fbConnectButton(), panel->iconBg(), panel->txtBody()}));
    opened.clear();
    tap(*panel->fbConnectButton());
    EXPECT_EQ(opened,
              std::vector<std::string>{
                  R"(serverErrorAlert {"type":"simpleError","error":"alert_serverError_offline"})"})
        << "offline, the connection cannot start";
    seconds(1);
    EXPECT_NE(shown<AddLivesPanel>(), nullptr);
}

TEST_F(LivesPanelsInTheGame, OverALevelTheLivesPanelHoldsItPausedUntilItCloses) {
    // Starting a level takes a life, so the player is given full lives first.
    fullLives();
    ASSERT_NO_FATAL_FAILURE(playFromHouse(4));
    openPanel(OpenPanelEvent::ADD_LIVES_PANEL);
    auto panel = shown<AddLivesPanel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(GameController::isPaused());
    // The pause is read before the panel has had its second to disappear, which ties the resume to
    // the start of the close and not to its end.
    tap(*panel->closeButton(), 1);
    EXPECT_FALSE(GameController::isPaused()) << "resumed as the close starts";
    seconds(1);
    EXPECT_EQ(shown<AddLivesPanel>(), nullptr);
}

TEST_F(LivesPanelsOnATablet, TheRefillPanelStandsWholeOnATablet) {
    livesOf(0);
    openPanel(OpenPanelEvent::ADD_LIVES_PANEL);
    auto panel = shown<AddLivesPanel>();
    ASSERT_NE(panel, nullptr);
    screenshot("lives_panel_refill_tablet.png");
    ASSERT_NO_FATAL_FAILURE(expectWhole(*panel, {panel->buyButton(), panel->iconBg(), panel->txtBody()}));
}

// The purchase panel -----------------------------------------------------------------

TEST_F(LivesPanelsInTheGame, ABoosterBoughtIsHandedBackAsASuccess) {
    ASSERT_NO_FATAL_FAILURE(coinsOf(2000));
    // The player may already own some of this booster, so the stock is noted first and the
    // purchase is checked as three more than before.
    const int owned = Context::helpersModel().getAmount("stripes");
    auto outcome = buyFrom("stripes");
    auto panel = shown<PurchasePanel>();
    ASSERT_NE(panel, nullptr);
    screenshot("purchase_panel_phone.png");
    ASSERT_NE(panel->picture(), nullptr) << "the booster's large picture";
    EXPECT_EQ(panel->txtQuantity()->text(), "x3");
    EXPECT_EQ(panel->txtCost()->text(), "750");
    EXPECT_EQ(panel->coinsBar()->txtCoins()->text(), "2,000");
    EXPECT_FALSE(panel->coinsBar()->addCoinsButton()->visible()) << "a balance only";
    ASSERT_NO_FATAL_FAILURE(expectWhole(*panel, {panel->buyButton(), panel->picture(), panel->coinsBar()}));
    tap(*panel->buyButton());
    // The result arrives with the tap, while the panel is still closing. The count is read again
    // after the close, because closing an unbought panel also calls back and a sale must not be
    // reported twice.
    EXPECT_EQ(outcome->calls, 1);
    EXPECT_EQ(outcome->input["isSuccess"], true);
    // The "isAds" key marks an award that came from a video, so a purchase with coins must leave
    // it out.
    EXPECT_FALSE(outcome->input.contains("isAds"));
    // 2000 coins less the price of 750.
    EXPECT_EQ(Context::userModel().coins(), 1250);
    EXPECT_EQ(Context::helpersModel().getAmount("stripes"), owned + 3);
    seconds(1);
    EXPECT_EQ(shown<PurchasePanel>(), nullptr);
    EXPECT_EQ(outcome->calls, 1) << "called back once";
}

TEST_F(LivesPanelsInTheGame, TooFewCoinsKeepThePurchasePanelAndClosingHandsBackNoSuccess) {
    ASSERT_NO_FATAL_FAILURE(coinsOf(100));
    // This booster has no video placement of its own, so coins are the one way to get it from this
    // panel.
    auto outcome = buyFrom("booster2");
    auto panel = shown<PurchasePanel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->rewardedAdButton()->visible()) << "no video for the bar's boosters";
    EXPECT_EQ(PurchasePanel::placementOf("booster2"), "");
    EXPECT_EQ(PurchasePanel::placementOf("stripes"), "stripes");
    tap(*panel->buyButton());
    seconds(1);
    ASSERT_NE(shown<NoCurrencyAlert>(), nullptr) << "the model asks for coins";
    EXPECT_NE(shown<PurchasePanel>(), nullptr) << "the panel waits behind the alert";
    EXPECT_EQ(outcome->calls, 0);
    // The alert lies over the purchase panel and is closed first, so the next tap can reach the
    // panel's close button.
    Context::popUpManager().closePanel(shown<NoCurrencyAlert>());
    seconds(1);
    tap(*panel->closeButton());
    // The close is what reports here: the failed purchase left the count at 0. The answer is the
    // opening data handed back, with the booster's name still in it and "isSuccess" still false.
    EXPECT_EQ(outcome->calls, 1);
    EXPECT_EQ(outcome->input["isSuccess"], false);
    EXPECT_FALSE(outcome->input.contains("isAds"));
    EXPECT_EQ(outcome->input["helper"], "booster2");
    EXPECT_EQ(Context::userModel().coins(), 100);
}

TEST_F(LivesPanelsOnATablet, ThePurchasePanelStandsWholeOnATablet) {
    ASSERT_NO_FATAL_FAILURE(coinsOf(1500));
    openPanel(OpenPanelEvent::PURCHASE_PANEL, {{"helper", "booster4"}, {"isSuccess", false}});
    auto panel = shown<PurchasePanel>();
    ASSERT_NE(panel, nullptr);
    screenshot("purchase_panel_tablet.png");
    ASSERT_NO_FATAL_FAILURE(expectWhole(*panel, {panel->buyButton(), panel->picture(), panel->coinsBar()}));
}

// The videos ---------------------------------------------------------------------

class LivesPanelsWithVideos : public LivesPanelsInTheGame {
protected:
    bool withNetwork() const override { return true; }
    // The placements of the start-up reply, and the sandbox's first video
    // loaded.
    void offer(const std::vector<std::string>& names) {
        // The placements share one set of rules, with no cooldown between videos and an award of
        // one life, and differ just in name. The tests look at which panel offers a video and what
        // it reports, not at the size of the award.
        Value placements = Value::array();
        for (const std::string& name : names)
            placements.push_back({{"name", name},
                                  {"cooldown", 0},
                                  {"duration", 600},
                                  {"minLevel", 2},
                                  {"adshow", true},
                                  {"awards", {{{"name", "life"}, {"amount", 1}}}}});
        AdMediationModel& ads = Context::adMediationModel();
        // The placements are loaded before the start-up of the ads, and the method returns once a
        // video is ready. A panel opened earlier could find none and keep its button hidden.
        ads.load(
            {{"userData", {{"ads_profile", {{"placements", placements}}}}}, {"ads", {{"switch", true}}}});
        ads.init();
        ASSERT_TRUE(until([&] { return ads.isReady(); }, 600)) << "the sandbox's video loads";
    }
    // The two buttons side by side in the middle of the support.
    static void expectPaired(const Panel& panel, const Button& other, const Button& video) {
        // The buttons stand five units to either side of the middle. On a support 400 wide with
        // two buttons of 110, the first starts at 200 - 110 - 5 = 85 and ends at 195, and the
        // video starts at 205. Widths are rounded down before they are added, as the expected
        // place depends on it.
        const float half = panel.support()->width() / 2;
        const float both = std::floor(other.width()) + std::floor(video.width());
        EXPECT_FLOAT_EQ(other.x(), half - both / 2 - 5);
        EXPECT_FLOAT_EQ(video.x(), half + 5);
    }
};

TEST_F(LivesPanelsWithVideos, AReadyVideoStandsBesideTheRefillAndClosesThePanelWhenTapped) {
    // The video is made ready first and the lives are emptied after it, so the panel opens with
    // both the refill and the video to offer.
    ASSERT_NO_FATAL_FAILURE(offer({AdMediationModel::AD_LIVES}));
    livesOf(0);
    openPanel(OpenPanelEvent::ADD_LIVES_PANEL);
    auto panel = shown<AddLivesPanel>();
    ASSERT_NE(panel, nullptr);
    screenshot("lives_panel_video_phone.png");
    ASSERT_TRUE(panel->rewardedAdButton()->visible());
    EXPECT_EQ(panel->rewardedAdButton()->label(), "FREE");
    expectPaired(*panel, *panel->buyButton(), *panel->rewardedAdButton());
    ASSERT_NO_FATAL_FAILURE(expectWhole(*panel, {panel->buyButton(), panel->rewardedAdButton()}));
    tap(*panel->rewardedAdButton());
    // The button goes with the tap itself, so a second tap cannot ask for another video while the
    // panel is closing.
    EXPECT_FALSE(panel->rewardedAdButton()->visible());
    seconds(1);
    EXPECT_EQ(shown<AddLivesPanel>(), nullptr) << "closed at once; the lives come with the video";
}

TEST_F(LivesPanelsWithVideos, NoVideoIsOfferedAtFullLives) {
    ASSERT_NO_FATAL_FAILURE(offer({AdMediationModel::AD_LIVES}));
    // The video is loaded and its placement is on offer, so the full lives are what keeps the
    // button away. With no partner beside it, the connect button must stand at the layout's point
    // and not at the shifted place of a pair.
    livesOf(5);
    openPanel(OpenPanelEvent::ADD_LIVES_PANEL);
    auto panel = shown<AddLivesPanel>();
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->fbConnectButton(), nullptr);
    EXPECT_FALSE(panel->rewardedAdButton()->visible());
    EXPECT_FLOAT_EQ(panel->fbConnectButton()->x(), LayoutManager::askPoint("AddLivesPanel.fbConnectButton").x)
        << "alone, the button keeps its own place";
}

TEST_F(LivesPanelsWithVideos, APurchasePanelOffersAVideoForTheBoostersOfTheirOwnPlacementOnly) {
    // Both names get a placement, so a missing button for booster2 comes from the panel's own
    // choice and not from a lack of offers.
    ASSERT_NO_FATAL_FAILURE(offer({"stripes", "booster2"}));
    struct Case {
        std::string helper;
        bool video;
    } cases[] = {{"stripes", true}, {"booster2", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.helper);
        openPanel(OpenPanelEvent::PURCHASE_PANEL, {{"helper", c.helper}, {"isSuccess", false}});
        auto panel = shown<PurchasePanel>();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->rewardedAdButton()->visible(), c.video);
        if (c.video) {
            screenshot("purchase_panel_video_phone.png");
            // The label is compared with its case: "Free" here, "FREE" in the lives panel.
            EXPECT_EQ(panel->rewardedAdButton()->label(), "Free");
            expectPaired(*panel, *panel->buyButton(), *panel->rewardedAdButton());
            ASSERT_NO_FATAL_FAILURE(expectWhole(*panel, {panel->buyButton(), panel->rewardedAdButton()}));
        }
        // Closed and given time to go, so the next case finds its own panel and not this one.
        panel->close();
        seconds(1);
    }
}

// A video watched to its end hands the booster's placement award back as the
// panel's outcome, once; a video closed halfway leaves the panel open with
// nothing handed back.
TEST_F(LivesPanelsWithVideos, AVideoWatchedToItsEndIsHandedBackOnceAndOneClosedHalfwayGivesNothing) {
    struct Case {
        const char* name;
        bool cancelled;
    };
    for (const Case& c : {Case{"watched to the end", false}, Case{"closed halfway", true}}) {
        SCOPED_TRACE(c.name);
        // Offered again in each case, because the case before has already played its video.
        ASSERT_NO_FATAL_FAILURE(offer({"stripes"}));
        auto outcome = buyFrom("stripes");
        auto panel = shown<PurchasePanel>();
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(panel->rewardedAdButton()->visible());
        // The sandbox is told to cancel before the tap, so the step is waiting when the video is
        // asked for. Without a script the video runs to its end, as the first case needs.
        if (c.cancelled)
            services.natives().adMediation().script("showRewarded", platform::SandboxService::Step::cancel());
        tap(*panel->rewardedAdButton());
        EXPECT_FALSE(panel->rewardedAdButton()->visible()) << "the tap hides it";
        EXPECT_TRUE(Context::adMediationModel().adsShowing) << "the video plays";
        // Waits on the model's flag, which is set while the video plays, so the checks below see
        // the state after the video has ended in either way.
        ASSERT_TRUE(until([&] { return !Context::adMediationModel().adsShowing; }, 60 * 30))
            << "the video ends";
        seconds(1);
        if (c.cancelled) {
            // The same panel object must still be up, which rules out one that was closed and
            // opened again.
            EXPECT_EQ(shown<PurchasePanel>(), panel) << "the panel waits for another choice";
            EXPECT_EQ(outcome->calls, 0);
            // The cancelled video has reported nothing, so this close gives the first and only
            // answer: no success and no trace of a video.
            panel->close();
            seconds(1);
            EXPECT_EQ(outcome->calls, 1);
            EXPECT_EQ(outcome->input["isSuccess"], false);
            EXPECT_FALSE(outcome->input.contains("isAds"));
        } else {
            EXPECT_EQ(shown<PurchasePanel>(), nullptr) << "closed by the award";
            EXPECT_EQ(outcome->calls, 1);
            // A watched video reports through "isAds" together with the booster's name, so the
            // opener can tell it from a purchase paid with coins.
            EXPECT_EQ(outcome->input["isAds"], true);
            EXPECT_EQ(outcome->input["helper"], "stripes");
        }
    }
}

}  // namespace
}  // namespace dromly
