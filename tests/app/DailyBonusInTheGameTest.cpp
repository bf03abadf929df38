// The daily bonus panel and its slot machine in the assembled application:
// the shell started as `main` starts a headless run, from a returning
// player's record, on the build's package; the daily bonus record is the
// one a start-up reply carries, and the server's calls go to a loopback
// port that answers with the award the test names. The pictures stay in
// build/screenshots/ (daily_bonus_*.png).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/managers/LangManager.h"
#include "core/managers/PopUpManager.h"
#include "core/ui/Button.h"
#include "core/utils/AlignUtil.h"
#include "platform/display/EventDispatcher.h"
#include "platform/display/EventListener.h"
#include "platform/display/TextField.h"
#include "platform/native/DesktopNativeServices.h"
#include "single/Context.h"
#include "single/controller/SetupMap.h"
#include "single/events/AdEvent.h"
#include "single/events/OpenAlertEvent.h"
#include "single/events/OpenPanelEvent.h"
#include "single/events/SlotsEvent.h"
#include "single/model/AdMediationModel.h"
#include "single/model/DailyBonusModel.h"
#include "single/model/UserModel.h"
#include "single/view/bars/ButtonsBar.h"
#include "single/view/components/GiftsNotification.h"
#include "single/view/components/slots/Slots.h"
#include "single/view/components/slots/SlotsReel.h"
#include "single/view/panels/DailyBonusPanel.h"
#include "single/view/screens/MapScreen.h"
#include "tests/src/core/service/ServiceTestSupport.h"
#include "tests/support/GameRunFixture.h"
#include "tests/support/LoopbackHttpServer.h"

namespace dromly {
namespace {

using platform::Value;

// The server's reply is looked up here by id: the answer "7" means the middle row 2, 2, 2 and 120
// coins. Ids 7 and 12 share that combination but pay differently, so the id, not the symbols,
// decides the prize. No row has the id 42, which one test uses as an unknown prize.
Value payTable() {
    return Value::array(
        {{{"id", 1}, {"combination", {0, 0, 0}}, {"award", {{"coins", 50}}}},
         {{"id", 7}, {"combination", {2, 2, 2}}, {"award", {{"coins", 120}}}},
         {{"id", 9}, {"combination", {5, 3, 8}}, {"award", {{"coins", 0}, {"cash", 5}}}},
         {{"id", 11}, {"combination", {7, 7, 7}}, {"award", {{"coins", 40}, {"helper", "booster1"}}}},
         {{"id", 12}, {"combination", {2, 2, 2}}, {"award", {{"helper", "life"}}}}});
}

// A free spin goes with a `timeOut` of 0, otherwise an hour is still to run. A `spinCost` of 0
// together with no free spin is how the tests get a panel whose spin button is hidden. The
// cooldown of 86400 seconds is the day that the map's button counts down after a free spin.
Value bonusRecord(bool freeSpin, int spinCost, const std::string& currency = "coins") {
    return {{"config", {{"payTable", payTable()}, {"spinCost", spinCost}, {"spinCostCurrency", currency}}},
            {"freeSpin", freeSpin},
            {"returnDays", 0},
            {"timeOut", freeSpin ? 0 : 3600},
            {"dailyBonusCooldown", 86400}};
}

class DailyBonusInTheGame : public testing::GameRunFixture {
protected:
    // The order matters: the address has to point at the loopback port before the game starts, and
    // the answer has to be ready before the network comes back, because the start-up call goes out
    // at once. That call gets "7" as well, and so does a spin in a test that sets no answer of its
    // own.
    void SetUp() override {
        SetupMap::DEPLOYMENT.apiPath = server.url("");
        ASSERT_NO_FATAL_FAILURE(writePlayer());
        startGame(true, window());
        ASSERT_NO_FATAL_FAILURE(untilScreen(GameApp::MAP_SCREEN));
        frames(60);
        server.answerWith(200, "7");
        online(true);
        // The network back, the start-up call is made again; its answer is
        // read before the test loads its own daily bonus record.
        ASSERT_TRUE(until([&] { return !server.received().empty(); }, 1200));
        frames(60);
        // Recording begins after the start-up traffic, so alerts raised while the game was
        // starting do not enter a test's counts.
        record({OpenAlertEvent::NO_CURRENCY_ALERT, OpenAlertEvent::SERVER_ERROR_ALERT, AdEvent::TRIGGER_AD});
        Context::dispatcher()->addEventListener(
            AdEvent::TRIGGER_AD, platform::EventListener([this](platform::Event& e) {
                // An advert event can come without a trigger; those are passed over, so `triggers`
                // holds just the names that were asked for, in order.
                if (auto* ad = dynamic_cast<AdEvent*>(&e); ad && ad->trigger())
                    triggers.push_back(*ad->trigger());
            }));
    }
    // The game goes down first, while its address still points at the loopback port. `DEPLOYMENT`
    // is static and would otherwise carry this test's port into the next one.
    void TearDown() override {
        GameRunFixture::TearDown();
        SetupMap::DEPLOYMENT = {};
    }
    // `SetUp` calls this on the finished object, so a derived fixture changes the window by
    // overriding it and repeats nothing else.
    virtual Options::WindowSize window() const { return {450, 800}; }
    void online(bool reachable) { game->device().setNetworkOverride(reachable); }

    // The panel opened as the buttons bar or the pop-ups open it, in and settled.
    std::shared_ptr<DailyBonusPanel> open(const Value& record) {
        // The record is loaded before the event, so the panel is built from it. Loading it
        // afterwards would leave the labels and buttons to an earlier record.
        Context::dailyBonusModel().loadDailyBonus(record);
        OpenPanelEvent event(OpenPanelEvent::DAILY_BONUS_PANEL);
        Context::dispatcher()->dispatchEvent(event);
        frames(60);
        auto panel = shown<DailyBonusPanel>();
        // The listener belongs to this panel's slots, but the counter is the fixture's. A test
        // that opens several panels therefore has to set `spinsEnded` back to 0, or its next wait
        // ends at once. A null panel is handed back for the caller to assert on.
        if (panel)
            panel->slots()->addEventListener(
                SlotsEvent::SPIN_ENDED, platform::EventListener([this](platform::Event&) { ++spinsEnded; }));
        return panel;
    }
    // The model takes changes, not totals, so the difference to the present balance is passed:
    // going from 500 coins to 10 alters them by -490.
    static void setBalance(int32_t coins, int32_t cash) {
        UserModel& user = Context::userModel();
        user.alterCoins(coins - user.coins(), true, true);
        user.alterCash(cash - user.cash(), true, true);
    }
    // The middle of the button's own picture: the lever it carries widens its bounds.
    void tapSpin(const Slots& slots) {
        const Button& button = *slots.spinButton();
        // The point is given in the button's own coordinates and converted to the stage's, where
        // taps are aimed.
        tapAt(button.localToGlobal({button.upSkin()->width() / 2, button.upSkin()->height() / 2}));
    }
    // With no price beside it, the label stands in the middle of the button.
    static void expectLabelCentred(const Button& button) {
        const platform::TextField& label = *button.labelField();
        // `x` is the label's left edge, so its middle is `x` plus half the width; one unit of
        // rounding is allowed.
        EXPECT_NEAR(label.x() + label.width() / 2, button.upSkin()->width() / 2, 1);
    }
    // The set drops repeats, so a size of 3 means that three different symbols are showing.
    static std::set<int> distinct(const SlotsReel& reel) {
        return {reel.shownSymbols().begin(), reel.shownSymbols().end()};
    }

    // The start-up reply's placements: `adFreeSpin` pays a free spin when
    // `offered`; the sandbox's first video loaded unless none fills.
    void offerVideos(bool offered, bool fills) {
        AdMediationModel& ads = Context::adMediationModel();
        // Set before `init`, so that the first request for a video already meets the wanted
        // outcome.
        services.natives().adMediation().setNoFill(!fills);
        // The coins placement is there in both cases, so without the offer the list lacks one
        // placement but is not empty.
        Value placements = Value::array({placement(AdMediationModel::AD_COINS, "coins")});
        if (offered)
            placements.push_back(placement(Slots::AD_PLACEMENT, "freeSpin"));
        ads.load(
            {{"userData", {{"ads_profile", {{"placements", placements}}}}}, {"ads", {{"switch", true}}}});
        ads.init();
        // A loaded video can be waited for, but a video that does not come gives no signal, so two
        // seconds are simply let pass. A failed assertion here leaves just this helper, which is
        // why callers wrap it in `ASSERT_NO_FATAL_FAILURE`.
        if (fills)
            ASSERT_TRUE(until([&] { return ads.isReady(); }, 600)) << "the sandbox's video loads";
        else
            seconds(2);
    }
    static Value placement(const std::string& name, const std::string& award) {
        return {{"name", name},  {"cooldown", 0},  {"duration", 600},
                {"minLevel", 0}, {"adshow", true}, {"awards", {{{"name", award}, {"amount", 1}}}}};
    }
    // The `paid` of every spin asked for so far.
    std::vector<bool> spinsAsked() {
        // The server keeps the start-up calls as well, so requests are picked by their target. The
        // list covers the whole test, not one panel.
        std::vector<bool> paid;
        for (const auto& request : server.received())
            if (request.target.find("awardDailyBonus") != std::string::npos) {
                // The body is a form whose `data` field holds the call's parameters as JSON.
                auto data = platform::JsonText::parse(formField(request.body, "data"));
                // A readable request without `paid` counts as paid, so leaving the field out
                // cannot pass for a free spin.
                paid.push_back(data && data.value().value("paid", true));
            }
        return paid;
    }

    // Being a member, the server exists before `SetUp` asks for its address and is still there
    // when `TearDown` shuts the game down.
    LoopbackHttpServer server;
    std::vector<std::string> triggers;
    // Spins finished on panels opened through `open`, added up until a test resets it.
    int spinsEnded = 0;
};

class DailyBonusOnATablet : public DailyBonusInTheGame {
protected:
    Options::WindowSize window() const override { return {768, 1024}; }
};

// Follows one free spin from the tap to the map: the answer "7" must put symbol 2 in the middle
// row of three reels, and the prize, the buttons, the advert and the map's countdown must follow
// from it.
TEST_F(DailyBonusInTheGame, AFreeSpinStopsTheReelsOnTheAwardLeftToRightAndShowsThePrize) {
    auto panel = open(bonusRecord(true, 30));
    ASSERT_NE(panel, nullptr) << ::testing::PrintToString(console);
    Slots& slots = *panel->slots();
    EXPECT_EQ(*slots.spinButton()->label(), "Free spin");
    expectLabelCentred(*slots.spinButton());
    EXPECT_FALSE(panel->continueButton()->isEnabled()) << "no spin has completed yet";
    EXPECT_FALSE(panel->shareButton()->visible()) << "not connected to the social network";
    EXPECT_TRUE(panel->closeButton()->isEnabled());
    EXPECT_NE(slots.slotsLever(), nullptr);
    for (const auto& reel : slots.reels())
        EXPECT_EQ(distinct(*reel).size(), 3u);
    expectOnTheStage(*panel);
    screenshot("daily_bonus_phone.png");

    tapSpin(slots);
    EXPECT_FALSE(panel->closeButton()->isEnabled()) << "nothing closes the panel while the reels run";
    EXPECT_FALSE(panel->continueButton()->isEnabled());
    // The clock below starts here and not at the tap, because the time the answer takes to arrive
    // is not part of the stops' schedule.
    ASSERT_TRUE(until([&] { return slots.reels()[0]->spinning(); }, 600)) << "the answer starts the reels";
    // The stops come 2.5, 2.8 and 3.1 seconds after the answer.
    const double stops[] = {2.5, 2.8, 3.1};
    double now = 0;
    // -1 stands for a reel that has not stopped; if it never does, the value stays and the
    // comparison below fails.
    double stoppedAt[3] = {-1, -1, -1};
    int endedAt = -1;
    // Time advances one frame per turn, so a stop is known to the frame. The four seconds leave
    // room after the last stop at 3.1, and bound the loop if the end is never announced.
    while (now < 4 && endedAt < 0) {
        frames(1);
        now += 1.0 / 60;
        for (int i = 0; i < 3; ++i)
            if (stoppedAt[i] < 0 && !slots.reels()[i]->spinning())
                stoppedAt[i] = now;
        // Times are turned into whole frame numbers, 3.1 seconds being frame 186, so that the end
        // and the third stop can be compared exactly despite the rounding of the added-up
        // fractions.
        if (spinsEnded > 0)
            endedAt = static_cast<int>(now * 60 + 0.5);
    }
    // Three frames are 0.05 seconds, far less than the 0.3 between two stops, so passing this also
    // proves the order from left to right.
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(stoppedAt[i], stops[i], 3.0 / 60) << "reel " << i;
    EXPECT_EQ(endedAt, static_cast<int>(stoppedAt[2] * 60 + 0.5)) << "the end comes with the third stop";
    for (const auto& reel : slots.reels()) {
        EXPECT_EQ(reel->shownSymbols()[SlotsReel::MIDDLE_ROW], 2);
        EXPECT_EQ(distinct(*reel).size(), 3u) << "two other, different symbols around it";
    }
    // The prize is read a second after the end of the spin, when the panel has had time to show
    // it.
    seconds(1);
    EXPECT_EQ(panel->lblTotalBonus()->text(), "You won:");
    EXPECT_EQ(panel->txtPreBonus()->text(), "");
    EXPECT_TRUE(panel->continueButton()->isEnabled());
    EXPECT_TRUE(panel->closeButton()->isEnabled());
    EXPECT_EQ(*slots.spinButton()->label(), "Spin") << "the next spin is paid";
    EXPECT_EQ(slots.txtSpinCost()->text(), "30");
    const platform::TextField& label = *slots.spinButton()->labelField();
    EXPECT_LT(label.x() + label.width() / 2, slots.currencySymbol()->x())
        << "the label stands left of the price";
    screenshot("daily_bonus_won_phone.png");

    tapOn(*panel->continueButton());
    frames(60);
    EXPECT_EQ(shown<DailyBonusPanel>(), nullptr);
    // The whole list is compared, so a second request for the advert would fail here too.
    EXPECT_EQ(triggers, std::vector<std::string>{"DailyBonusCollect"});

    // The end of the spin refreshed the map's column: the free spin's badge
    // is gone and the button counts down to the next one.
    ButtonsBar& bar = *map().buttonsBar();
    EXPECT_FALSE(bar.dailyBonusNotification()->bubble()->visible());
    EXPECT_TRUE(bar.countdownRunning());
    // A day less the few seconds since the spin gives 23:59 and some seconds. Those last digits
    // depend on the frames run, so just the first six characters are compared.
    EXPECT_EQ(bar.dailyBonusButton()->label().value_or("").substr(0, 6), "23:59:");
}

TEST_F(DailyBonusOnATablet, OnATabletThePanelStandsWhole) {
    auto panel = open(bonusRecord(true, 30));
    ASSERT_NE(panel, nullptr);
    expectOnTheStage(*panel);
    screenshot("daily_bonus_tablet.png");
}

// The price is tested against the balance it is taken from.
TEST_F(DailyBonusInTheGame, ThePaidSpinIsOfferedAndTestedAgainstTheCurrencyItCosts) {
    // `alert` names the currency that runs short; an empty text means that no alert may come.
    // `spinShown` is about the button, `spins` about what a tap on it does.
    struct Case {
        const char* name;
        int spinCost;
        const char* currency;
        int coins, cash;
        bool spinShown, spins;
        const char* alert;
    };
    // The balances are crossed on purpose: in "cash enough" a cost of 3 is met by 5 cash while
    // there are 0 coins, and in "no cash" 500 coins do not help. Testing the wrong currency would
    // turn both results round.
    const Case cases[] = {
        {"free of charge but no free spin", 0, "coins", 500, 0, false, false, ""},
        {"coins enough, no cash", 30, "coins", 500, 0, true, true, ""},
        {"too few coins", 30, "coins", 10, 0, true, false, "coins"},
        {"cash enough", 3, "cash", 0, 5, true, true, ""},
        {"no cash", 3, "cash", 500, 0, true, false, "cash"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setBalance(c.coins, c.cash);
        // Alerts heard for the previous case would otherwise be counted in this one.
        heard.clear();
        auto panel = open(bonusRecord(false, c.spinCost, c.currency));
        ASSERT_NE(panel, nullptr);
        Slots& slots = *panel->slots();
        EXPECT_EQ(slots.spinButton()->visible(), c.spinShown);
        if (c.spinShown) {
            int started = 0;
            slots.addEventListener(SlotsEvent::SPIN_STARTED,
                                   platform::EventListener([&started](platform::Event&) { ++started; }));
            tapSpin(slots);
            // Two frames are enough for the start event or the alert, both of which are expected
            // without waiting for the reels.
            frames(2);
            EXPECT_EQ(started, c.spins ? 1 : 0);
            EXPECT_EQ(count(OpenAlertEvent::NO_CURRENCY_ALERT), std::string(c.alert).empty() ? 0 : 1);
            if (c.spins) {
                // A spin under way is let finish before the panel closes, so that its answer and
                // its end do not fall into the next case.
                ASSERT_TRUE(until([&] { return spinsEnded > 0; }, 400)) << "the reels run and stop";
            }
        }
        Context::popUpManager().closeAllPanels();
        frames(60);
        spinsEnded = 0;
    }
}

TEST_F(DailyBonusInTheGame, OfflineATapOnlyTellsThePlayerAndAnyCloseAsksForTheAdvert) {
    auto panel = open(bonusRecord(true, 30));
    ASSERT_NE(panel, nullptr);
    // The network goes after the panel has opened, so the tap itself has to notice that there is
    // none.
    online(false);
    frames(5);
    tapSpin(*panel->slots());
    frames(30);
    EXPECT_EQ(count(OpenAlertEvent::SERVER_ERROR_ALERT), 1);
    EXPECT_TRUE(panel->slots()->spinButton()->isEnabled()) << "no spin went out";
    // The free spin is not used up by a tap that sent nothing, so the player still has it once
    // back online.
    EXPECT_TRUE(Context::dailyBonusModel().freeSpin());
    Context::popUpManager().closeAllPanels();
    frames(30);
    online(true);
    panel = open(bonusRecord(true, 30));
    ASSERT_NE(panel, nullptr);
    tapOn(*panel->closeButton());
    frames(60);
    EXPECT_EQ(shown<DailyBonusPanel>(), nullptr);
    // The count spans both panels of the test: the one is from the close button, and closing the
    // first panel through the manager while offline added none.
    EXPECT_EQ(std::count(triggers.begin(), triggers.end(), "DailyBonusCollect"), 1)
        << "closed before any spin, the advert is still asked for";
}

TEST_F(DailyBonusInTheGame, AnAnswerNamingNoPrizeTellsTheErrorAndClosesThePanel) {
    // The request itself succeeds with status 200; it is the id, missing from the pay table, that
    // makes it an error.
    server.answerWith(200, "42");
    auto panel = open(bonusRecord(true, 30));
    ASSERT_NE(panel, nullptr);
    tapSpin(*panel->slots());
    ASSERT_TRUE(until([&] { return count(OpenAlertEvent::SERVER_ERROR_ALERT) == 1; }, 300));
    frames(60);
    EXPECT_EQ(shown<DailyBonusPanel>(), nullptr);
    EXPECT_EQ(spinsEnded, 0) << "the reels never start";
}

// A prize of a booster, or of a life, is told by its name.
TEST_F(DailyBonusInTheGame, APrizeOfABoosterOrALifeIsToldInWords) {
    // Prize 11 pays 40 coins as well as the booster, yet the booster's name is what the panel
    // tells. Prize 12 has the same symbols as the coin prize 7, so its text must come from the id.
    const struct {
        const char* answer;
        const char* told;
    } cases[] = {{"11", "Hammer"}, {"12", "Extra life"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        server.answerWith(200, c.answer);
        // The previous prize's spin is still counted and would end the wait below before the reels
        // had run.
        spinsEnded = 0;
        auto panel = open(bonusRecord(true, 30));
        ASSERT_NE(panel, nullptr);
        tapSpin(*panel->slots());
        ASSERT_TRUE(until([&] { return spinsEnded > 0; }, 400)) << "the reels run and stop";
        EXPECT_EQ(panel->lblTotalBonus()->text(), "You won:");
        EXPECT_EQ(panel->txtTotalBonus()->text(), c.told);
        screenshot(std::string("daily_bonus_won_") + c.answer + "_phone.png");
        Context::popUpManager().closeAllPanels();
        frames(60);
    }
}

// With no free spin and no paid spin offered, a watched video wins the spin;
// a video closed halfway wins nothing, and without the placement the button
// never shows.
TEST_F(DailyBonusInTheGame, TheVideoButtonWinsASpinOnlyForAVideoWatchedToTheEnd) {
    struct Case {
        const char* name;
        bool offered, cancelled;
        bool videoShown, spinWon;
    };
    // The first two cases differ just in how the video ends, the last in the offer, so each result
    // can be put down to one cause.
    const Case cases[] = {
        {"watched to the end", true, false, true, true},
        {"closed halfway", true, true, true, false},
        {"no such placement", false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(offerVideos(c.offered, true));
        // No free spin and a cost of 0 hide the spin button, leaving the video as the one way to a
        // spin.
        auto panel = open(bonusRecord(false, 0));
        ASSERT_NE(panel, nullptr);
        Slots& slots = *panel->slots();
        EXPECT_FALSE(slots.spinButton()->visible()) << "no paid spin is offered";
        EXPECT_EQ(slots.rewardedAdButton()->visible(), c.videoShown);
        if (c.videoShown) {
            EXPECT_EQ(*slots.rewardedAdButton()->label(), "Free");
            if (!c.cancelled)
                screenshot("daily_bonus_video_offered_phone.png");
            // The outcome has to be scripted before the tap, as the sandbox uses it for the next
            // video shown. Unscripted, the video plays to its end.
            if (c.cancelled)
                services.natives().adMediation().script("showRewarded",
                                                        platform::SandboxService::Step::cancel());
            tapOn(*slots.rewardedAdButton());
            EXPECT_FALSE(slots.rewardedAdButton()->visible()) << "the tap hides it";
            EXPECT_TRUE(Context::adMediationModel().adsShowing) << "the video plays";
            // Up to 30 seconds of game time, at 60 frames a second, for the video to finish or be
            // closed.
            ASSERT_TRUE(until([&] { return !Context::adMediationModel().adsShowing; }, 60 * 30));
            frames(2);
            EXPECT_EQ(Context::dailyBonusModel().freeSpin(), c.spinWon);
            EXPECT_EQ(slots.spinButton()->visible(), c.spinWon);
            EXPECT_FALSE(slots.rewardedAdButton()->visible());
        }
        if (c.spinWon) {
            // The button keeps its label and price; the flag makes the spin free.
            EXPECT_EQ(*slots.spinButton()->label(), "Spin");
            EXPECT_EQ(slots.txtSpinCost()->text(), "0");
            screenshot("daily_bonus_video_won_phone.png");
            tapSpin(slots);
            ASSERT_TRUE(until([&] { return spinsEnded > 0; }, 400)) << "the reels run and stop";
            // One entry is expected, since the first case is the one that spins: the request went
            // out once, with `paid` false.
            EXPECT_EQ(spinsAsked(), std::vector<bool>{false}) << "sent as a free spin";
            EXPECT_FALSE(Context::dailyBonusModel().freeSpin());
        }
        Context::popUpManager().closeAllPanels();
        frames(60);
        spinsEnded = 0;
    }
}

TEST_F(DailyBonusInTheGame, WithoutAVideoReadyTheVideoButtonStaysHidden) {
    // The placement is offered and no video fills it, so the hidden button below is due to the
    // missing video alone.
    ASSERT_NO_FATAL_FAILURE(offerVideos(true, false));
    auto panel = open(bonusRecord(false, 0));
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->slots()->spinButton()->visible());
    EXPECT_FALSE(panel->slots()->rewardedAdButton()->visible());
    EXPECT_TRUE(panel->closeButton()->isEnabled()) << "the player can still leave";
}

}  // namespace
}  // namespace dromly
