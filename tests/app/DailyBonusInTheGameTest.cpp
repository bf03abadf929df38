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
#include "single/Context.h"
#include "single/controller/SetupMap.h"
#include "single/events/AdEvent.h"
#include "single/events/OpenAlertEvent.h"
#include "single/events/OpenPanelEvent.h"
#include "single/events/SlotsEvent.h"
#include "single/model/DailyBonusModel.h"
#include "single/model/UserModel.h"
#include "single/view/components/slots/Slots.h"
#include "single/view/components/slots/SlotsReel.h"
#include "single/view/panels/DailyBonusPanel.h"
#include "tests/support/GameRunFixture.h"
#include "tests/support/LoopbackHttpServer.h"

namespace dromly {
namespace {

using platform::Value;

Value payTable() {
    return Value::array({{{"id", 1}, {"combination", {0, 0, 0}}, {"award", {{"coins", 50}}}},
                         {{"id", 7}, {"combination", {2, 2, 2}}, {"award", {{"coins", 120}}}},
                         {{"id", 9}, {"combination", {5, 3, 8}}, {"award", {{"coins", 0}, {"cash", 5}}}}});
}

Value bonusRecord(bool freeSpin, int spinCost, const std::string& currency = "coins") {
    return {{"config", {{"payTable", payTable()}, {"spinCost", spinCost}, {"spinCostCurrency", currency}}},
            {"freeSpin", freeSpin},
            {"returnDays", 0},
            {"timeOut", freeSpin ? 0 : 3600},
            {"dailyBonusCooldown", 86400}};
}

class DailyBonusInTheGame : public testing::GameRunFixture {
protected:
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
        record({OpenAlertEvent::NO_CURRENCY_ALERT, OpenAlertEvent::SERVER_ERROR_ALERT, AdEvent::TRIGGER_AD});
        Context::dispatcher()->addEventListener(
            AdEvent::TRIGGER_AD, platform::EventListener([this](platform::Event& e) {
                if (auto* ad = dynamic_cast<AdEvent*>(&e); ad && ad->trigger())
                    triggers.push_back(*ad->trigger());
            }));
    }
    void TearDown() override {
        GameRunFixture::TearDown();
        SetupMap::DEPLOYMENT = {};
    }
    virtual Options::WindowSize window() const { return {450, 800}; }
    void online(bool reachable) { game->device().setNetworkOverride(reachable); }

    // The panel opened as the buttons bar or the pop-ups open it, in and settled.
    std::shared_ptr<DailyBonusPanel> open(const Value& record) {
        Context::dailyBonusModel().loadDailyBonus(record);
        OpenPanelEvent event(OpenPanelEvent::DAILY_BONUS_PANEL);
        Context::dispatcher()->dispatchEvent(event);
        frames(60);
        auto panel = shown<DailyBonusPanel>();
        if (panel)
            panel->slots()->addEventListener(
                SlotsEvent::SPIN_ENDED, platform::EventListener([this](platform::Event&) { ++spinsEnded; }));
        return panel;
    }
    static void setBalance(int32_t coins, int32_t cash) {
        UserModel& user = Context::userModel();
        user.alterCoins(coins - user.coins(), true, true);
        user.alterCash(cash - user.cash(), true, true);
    }
    // The middle of the button's own picture: the lever it carries widens its bounds.
    void tapSpin(const Slots& slots) {
        const Button& button = *slots.spinButton();
        tapAt(button.localToGlobal({button.upSkin()->width() / 2, button.upSkin()->height() / 2}));
    }
    static std::set<int> distinct(const SlotsReel& reel) {
        return {reel.shownSymbols().begin(), reel.shownSymbols().end()};
    }

    LoopbackHttpServer server;
    std::vector<std::string> triggers;
    int spinsEnded = 0;
};

class DailyBonusOnATablet : public DailyBonusInTheGame {
protected:
    Options::WindowSize window() const override { return {768, 1024}; }
};

TEST_F(DailyBonusInTheGame, AFreeSpinStopsTheReelsOnTheAwardLeftToRightAndShowsThePrize) {
    auto panel = open(bonusRecord(true, 30));
    ASSERT_NE(panel, nullptr) << ::testing::PrintToString(console);
    Slots& slots = *panel->slots();
    EXPECT_EQ(*slots.spinButton()->label(), "Free spin");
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
    ASSERT_TRUE(until([&] { return slots.reels()[0]->spinning(); }, 600)) << "the answer starts the reels";
    // The stops come 2.5, 2.8 and 3.1 seconds after the answer.
    const double stops[] = {2.5, 2.8, 3.1};
    double now = 0;
    double stoppedAt[3] = {-1, -1, -1};
    int endedAt = -1;
    while (now < 4 && endedAt < 0) {
        frames(1);
        now += 1.0 / 60;
        for (int i = 0; i < 3; ++i)
            if (stoppedAt[i] < 0 && !slots.reels()[i]->spinning())
                stoppedAt[i] = now;
        if (spinsEnded > 0)
            endedAt = static_cast<int>(now * 60 + 0.5);
    }
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(stoppedAt[i], stops[i], 3.0 / 60) << "reel " << i;
    EXPECT_EQ(endedAt, static_cast<int>(stoppedAt[2] * 60 + 0.5)) << "the end comes with the third stop";
    for (const auto& reel : slots.reels()) {
        EXPECT_EQ(reel->shownSymbols()[SlotsReel::MIDDLE_ROW], 2);
        EXPECT_EQ(distinct(*reel).size(), 3u) << "two other, different symbols around it";
    }
    seconds(1);
    EXPECT_EQ(panel->lblTotalBonus()->text(), "You won:");
    EXPECT_EQ(panel->txtPreBonus()->text(), "");
    EXPECT_TRUE(panel->continueButton()->isEnabled());
    EXPECT_TRUE(panel->closeButton()->isEnabled());
    EXPECT_EQ(*slots.spinButton()->label(), "Spin") << "the next spin is paid";
    EXPECT_EQ(slots.txtSpinCost()->text(), "30");
    screenshot("daily_bonus_won_phone.png");

    tapOn(*panel->continueButton());
    frames(60);
    EXPECT_EQ(shown<DailyBonusPanel>(), nullptr);
    EXPECT_EQ(triggers, std::vector<std::string>{"DailyBonusCollect"});
}

TEST_F(DailyBonusOnATablet, OnATabletThePanelStandsWhole) {
    auto panel = open(bonusRecord(true, 30));
    ASSERT_NE(panel, nullptr);
    expectOnTheStage(*panel);
    screenshot("daily_bonus_tablet.png");
}

// The price is tested against the balance it is taken from.
TEST_F(DailyBonusInTheGame, ThePaidSpinIsOfferedAndTestedAgainstTheCurrencyItCosts) {
    struct Case {
        const char* name;
        int spinCost;
        const char* currency;
        int coins, cash;
        bool spinShown, spins;
        const char* alert;
    };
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
            frames(2);
            EXPECT_EQ(started, c.spins ? 1 : 0);
            EXPECT_EQ(count(OpenAlertEvent::NO_CURRENCY_ALERT), std::string(c.alert).empty() ? 0 : 1);
            if (c.spins) {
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
    online(false);
    frames(5);
    tapSpin(*panel->slots());
    frames(30);
    EXPECT_EQ(count(OpenAlertEvent::SERVER_ERROR_ALERT), 1);
    EXPECT_TRUE(panel->slots()->spinButton()->isEnabled()) << "no spin went out";
    EXPECT_TRUE(Context::dailyBonusModel().freeSpin());
    Context::popUpManager().closeAllPanels();
    frames(30);
    online(true);
    panel = open(bonusRecord(true, 30));
    ASSERT_NE(panel, nullptr);
    tapOn(*panel->closeButton());
    frames(60);
    EXPECT_EQ(shown<DailyBonusPanel>(), nullptr);
    EXPECT_EQ(std::count(triggers.begin(), triggers.end(), "DailyBonusCollect"), 1)
        << "closed before any spin, the advert is still asked for";
}

TEST_F(DailyBonusInTheGame, AnAnswerNamingNoPrizeTellsTheErrorAndClosesThePanel) {
    server.answerWith(200, "42");
    auto panel = open(bonusRecord(true, 30));
    ASSERT_NE(panel, nullptr);
    tapSpin(*panel->slots());
    ASSERT_TRUE(until([&] { return count(OpenAlertEvent::SERVER_ERROR_ALERT) == 1; }, 300));
    frames(60);
    EXPECT_EQ(shown<DailyBonusPanel>(), nullptr);
    EXPECT_EQ(spinsEnded, 0) << "the reels never start";
}

}  // namespace
}  // namespace dromly
