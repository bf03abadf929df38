// The alerts over a level in play, in the game as `main` starts a headless
// run: opened by their ids over a paused level, tapped like a player taps
// them, and drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "HeadlessGame.h"
#include "RuntimeServices.h"
#include "core/managers/AssetsManager.h"
#include "core/managers/LayersManager.h"
#include "core/managers/LayoutManager.h"
#include "core/managers/PopUpManager.h"
#include "core/utils/LogUtil.h"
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
#include "single/events/GameEvent.h"
#include "single/events/OpenAlertEvent.h"
#include "single/model/GameModel.h"
#include "single/model/HelpersModel.h"
#include "single/model/LevelsModel.h"
#include "single/model/LivesModel.h"
#include "single/model/UserModel.h"
#include "single/model/vos/HelperVO.h"
#include "single/view/alerts/ExitGameAlert.h"
#include "single/view/alerts/MovesBlowAlert.h"
#include "single/view/alerts/NoCurrencyAlert.h"
#include "single/view/alerts/NoLivesAlert.h"
#include "single/view/alerts/NoPossibleMovesAlert.h"
#include "single/view/alerts/OutOfMovesAlert.h"
#include "single/view/alerts/OutOfTimeAlert.h"
#include "single/view/alerts/PausedGameAlert.h"
#include "single/view/bars/CoinsBar.h"
#include "single/view/panels/AddCurrencyPanel.h"
#include "tests/support/GameRunFixture.h"

namespace dromly {
namespace {

using platform::Value;

// Each test gets a fresh headless game with packaged fonts, one level, full lives and a recorder
// for pause, resume and end events. A test usually calls playLevel, opens an alert by its id,
// fetches it with shown, lets time pass with seconds, taps a button, and then checks heard events
// through count and level endings through endings.
class InGameAlerts : public testing::GameRunFixture {
protected:
    // A fatal assertion inside start only returns from start, so the wrapper is what stops SetUp
    // as well.
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(start(Options().window)); }
    void start(Options::WindowSize window) {
        startGame(false, window);
        ASSERT_NO_FATAL_FAILURE(untilStartUpFed());
        ASSERT_NO_FATAL_FAILURE(loadPackagedFonts());
        // The table holds only level 1, the number playLevel starts and the no-lives test passes
        // on.
        Context::levelsModel().loadLevels(Value::array({Value::array(
            {1, "tasks", {30, 60, 100}, {{"moves", 20}, {"score", 1000}}, Value::array({"1 2 3"})})}));
        fullLives();
        // Recording comes last, so events sent while the game starts up and the level table loads
        // are not counted by the tests.
        record({GameEvent::PAUSE_GAME, GameEvent::RESUME_GAME, GameEvent::END_GAME});
    }

    // A level in play, paused by whoever opens the alert.
    void playLevel() {
        GameModel& model = Context::gameModel();
        model.startGame(1);
        model.setPlaying(true);
        model.pauseGame();
        // Drops what starting and pausing the level sent, so a later count begins at zero. Only
        // heard is emptied: a test that plays several levels clears endings itself.
        heard.clear();
    }
    // The alert is up as soon as the dispatch returns, which is why tests ask shown for it before
    // any time has passed.
    void open(const std::string& id) {
        OpenAlertEvent event(id);
        Context::dispatcher()->dispatchEvent(event);
    }
};

TEST_F(InGameAlerts, ExitThenReturnGoesOnWithTheLevelOnceTheAlertHasGone) {
    playLevel();
    open(OpenAlertEvent::EXIT_GAME_ALERT);
    auto alert = shown<ExitGameAlert>();
    ASSERT_NE(alert, nullptr);
    seconds(0.6);
    EXPECT_FALSE(logged("missing")) << "every picture and text of the alert is packaged";
    screenshot("exit_game_alert.png");
    tap(*alert->resumeButton());
    // Checked straight after the tap. The resume may come only once the alert has left, so the
    // same count is 1 after the further second.
    EXPECT_EQ(count(GameEvent::RESUME_GAME), 0) << "not while the alert is still leaving";
    seconds(1);
    EXPECT_EQ(shown<ExitGameAlert>(), nullptr);
    EXPECT_EQ(count(GameEvent::RESUME_GAME), 1);
    EXPECT_EQ(count(GameEvent::END_GAME), 0);
    EXPECT_TRUE(Context::gameModel().started()) << "the level stands as it was";
}

TEST_F(InGameAlerts, ExitThenLeaveEndsTheLevelAtOnceWithoutItsLife) {
    playLevel();
    // Read after playLevel, so the life the start took is already missing from this number.
    // Finding the same number at the end shows that leaving gave nothing back.
    const int32_t lives = Context::livesModel().fullLives();
    open(OpenAlertEvent::EXIT_GAME_ALERT);
    auto alert = shown<ExitGameAlert>();
    ASSERT_NE(alert, nullptr);
    seconds(0.6);
    tap(*alert->exitButton());
    // Checked before any further time passes, because leaving, unlike returning, does not wait for
    // the alert to go.
    EXPECT_EQ(endings, std::vector<std::string>{GameModel::END_EXIT}) << "at once";
    EXPECT_EQ(count(GameEvent::RESUME_GAME), 0);
    seconds(1);
    EXPECT_EQ(Context::livesModel().fullLives(), lives) << "the life taken at the start is not given back";
}

// No playLevel here, so heard is never cleared and has to stay empty through both rounds: neither
// button may send a resume or an end when no level runs.
TEST_F(InGameAlerts, WithoutALevelBothButtonsOnlyClose) {
    for (bool leave : {false, true}) {
        open(OpenAlertEvent::EXIT_GAME_ALERT);
        auto alert = shown<ExitGameAlert>();
        ASSERT_NE(alert, nullptr);
        seconds(0.6);
        tap(leave ? *alert->exitButton() : *alert->resumeButton());
        seconds(1);
        EXPECT_EQ(shown<ExitGameAlert>(), nullptr);
    }
    EXPECT_TRUE(heard.empty());
}

TEST_F(InGameAlerts, ThePauseNoticeResumesTheLevel) {
    playLevel();
    open(OpenAlertEvent::PAUSED_GAME_ALERT);
    auto alert = shown<PausedGameAlert>();
    ASSERT_NE(alert, nullptr);
    seconds(0.6);
    EXPECT_FALSE(logged("missing"));
    screenshot("paused_game_alert.png");
    tap(*alert->resumeButton());
    seconds(1);
    EXPECT_EQ(count(GameEvent::RESUME_GAME), 1);
}

TEST_F(InGameAlerts, TheBombAndShuffleOffersEndTheLevelTheirWay) {
    struct Case {
        std::string id;
        std::string ending;
    };
    // The same kind of button ends the level with a different reason in each alert: END_BLOW from
    // the moves-blow alert, END_EXIT from the one for no possible moves.
    for (const Case& c : {Case{OpenAlertEvent::MOVES_BLOW_ALERT, GameModel::END_BLOW},
                          Case{OpenAlertEvent::NO_POSSIBLE_MOVES_ALERT, GameModel::END_EXIT}}) {
        playLevel();
        // The first round's ending would otherwise still be in the list, and the comparison with a
        // single ending would fail in the second round.
        endings.clear();
        open(c.id);
        seconds(0.6);
        EXPECT_FALSE(logged("missing")) << c.id;
        screenshot(c.id + ".png");
        // The two alerts are separate types, so both are asked for and the one that is up supplies
        // the button. The plain pointer does not keep its alert alive, so it is used at once,
        // while the alert still stands.
        Button* end = nullptr;
        if (auto blow = shown<MovesBlowAlert>())
            end = blow->endGameButton();
        else if (auto shuffle = shown<NoPossibleMovesAlert>())
            end = shuffle->endGameButton();
        ASSERT_NE(end, nullptr) << c.id;
        tap(*end);
        EXPECT_EQ(endings, std::vector<std::string>{c.ending}) << c.id;
        seconds(1);
    }
}

// Time counts from the opening of the alert, not from the end of its entrance. The waits stop a
// tenth of a second to either side of a whole second: 0.6 + 3.5 = 4.1 s gives four ticks and the
// text 6, 9.9 s has not ended the level yet, and 10.1 s has.
TEST_F(InGameAlerts, OutOfMovesCountsDownFromTenAndGivesUpTenSecondsAfterItsBuild) {
    playLevel();
    open(OpenAlertEvent::OUT_OF_MOVES_ALERT);
    auto alert = shown<OutOfMovesAlert>();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->txtTimer()->text(), "10");
    seconds(0.6);
    EXPECT_FALSE(logged("missing"));
    screenshot("out_of_moves_alert.png");
    seconds(3.5);  // 4.1 s
    EXPECT_EQ(alert->txtTimer()->text(), "6");
    EXPECT_EQ(count(GameEvent::END_GAME), 0);
    seconds(5.8);  // 9.9 s
    EXPECT_EQ(count(GameEvent::END_GAME), 0);
    seconds(0.2);  // 10.1 s
    EXPECT_EQ(alert->txtTimer()->text(), "0");
    EXPECT_EQ(endings, std::vector<std::string>{GameModel::END_MOVESOUT});
    EXPECT_EQ(count(GameEvent::RESUME_GAME), 0);
    seconds(1);
    EXPECT_EQ(shown<OutOfMovesAlert>(), nullptr);
}

TEST_F(InGameAlerts, OutOfMovesGivesUpByItsCloseButtonAsByTheCountdown) {
    playLevel();
    open(OpenAlertEvent::OUT_OF_MOVES_ALERT);
    auto alert = shown<OutOfMovesAlert>();
    ASSERT_NE(alert, nullptr);
    seconds(1.5);
    tap(*alert->giveUpButton());
    EXPECT_EQ(count(GameEvent::END_GAME), 1);
    // The tap came 1.5 s into the countdown, so about 8.5 s were left. Twelve more seconds would
    // bring a second END_GAME if the countdown still ran.
    seconds(12);
    EXPECT_EQ(count(GameEvent::END_GAME), 1) << "the countdown stopped with it";
}

TEST(OutOfMovesCountdown, TakesAWholeNumberOfSecondsAboveZeroOrTen) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Zero, negative numbers, NaN, text, a lacking key and a null config all fall back to 10. A
    // fraction loses its decimals, so 4.7 becomes 4.
    const std::vector<std::pair<Value, int>> cases = {{Value::object(), 10},
                                                      {{{"GET_MORE_MOVES_TIME", 0}}, 10},
                                                      {{{"GET_MORE_MOVES_TIME", -3}}, 10},
                                                      {{{"GET_MORE_MOVES_TIME", nan}}, 10},
                                                      {{{"GET_MORE_MOVES_TIME", "x"}}, 10},
                                                      {{{"GET_MORE_MOVES_TIME", 15}}, 15},
                                                      {{{"GET_MORE_MOVES_TIME", 4.7}}, 4},
                                                      {nullptr, 10}};
    for (const auto& [config, seconds] : cases)
        EXPECT_EQ(OutOfMovesAlert::countdownLength(config), seconds) << config.dump();
}

TEST_F(InGameAlerts, ThePlayerWithoutALifeIsToldWhenTheNextComes) {
    // Replaces the full lives of the fixture. Half a life is less than the whole one a level
    // costs, so the player counts as having none.
    Context::livesModel().loadLives({{"lives", 0.5}, {"lifeSlots", 5}, {"freeLives", 0}});
    // This alert takes its level number from initObj, which the open helper cannot pass, so the
    // event is built by hand.
    OpenAlertEvent event(OpenAlertEvent::NO_LIVES_ALERT, {{"initObj", {{"levelNo", 1}, {"isEgl", false}}}});
    Context::dispatcher()->dispatchEvent(event);
    auto alert = shown<NoLivesAlert>();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->levelNo(), 1);
    seconds(0.6);
    EXPECT_FALSE(logged("missing"));
    screenshot("no_lives_alert.png");
    tap(*alert->cancelButton());
    seconds(1);
    EXPECT_EQ(shown<NoLivesAlert>(), nullptr);
}

// --- Playing on when the moves run out --------------------------------------------------

class PlayOnOffers : public InGameAlerts {
protected:
    // alterCoins takes a difference, not a total: going from 5000 coins to 2000 passes -3000.
    static void coinsOf(int32_t coins) {
        UserModel& user = Context::userModel();
        user.alterCoins(coins - user.coins(), true, true);
    }
    // Returns with 0.6 s of the countdown already gone, which later waits have to add in. The
    // result is null when the alert did not open, so callers assert on it first.
    std::shared_ptr<OutOfMovesAlert> outOfMoves() {
        playLevel();
        open(OpenAlertEvent::OUT_OF_MOVES_ALERT);
        seconds(0.6);
        return shown<OutOfMovesAlert>();
    }
    // Dereferences the lookup unchecked, so it may be used only while the catalogue holds the
    // booster.
    static HelperVO& extraMoves() { return *Context::helpersModel().getHelper(OutOfMovesAlert::BOOSTER); }
};

TEST_F(PlayOnOffers, TheFirstOfferOfALevelIsAtThePriceAndEveryLaterOneAtTheSpecialPrice) {
    coinsOf(5000);
    const struct {
        bool bought;
        std::string price;
    } cases[] = {{false, "900"}, {true, "1500"}, {true, "1500"}, {false, "900"}};
    for (const auto& c : cases) {
        // Set before the alert opens, since the price is already on it when it is first looked at.
        Context::gameModel().setMovesBought(c.bought);
        open(OpenAlertEvent::OUT_OF_MOVES_ALERT);
        auto alert = shown<OutOfMovesAlert>();
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->txtCost()->text(), c.price) << c.bought;
        EXPECT_EQ(extraMoves().cost(), std::stoi(c.price)) << "and charged";
        Context::popUpManager().closeAllPanels();
        seconds(1);
    }
}

TEST_F(PlayOnOffers, ABuyWithCoinsOrAnOwnedCopyAddsTheMovesAndResumesOnceTheAlertHasGone) {
    const struct {
        int32_t owned;
        int32_t coinsLeft;
    } cases[] = {{0, 1100}, {1, 2000}};
    for (const auto& c : cases) {
        coinsOf(2000);
        extraMoves().setAmount(c.owned);
        auto alert = outOfMoves();
        ASSERT_NE(alert, nullptr);
        // Cleared before the tap, so the true found afterwards can only come from the buy.
        Context::gameModel().setMovesBought(false);
        endings.clear();
        tap(*alert->buyMovesButton());
        EXPECT_EQ(Context::userModel().coins(), c.coinsLeft) << c.owned;
        EXPECT_EQ(extraMoves().amount(), 0);
        EXPECT_TRUE(Context::gameModel().movesBought());
        EXPECT_EQ(count(GameEvent::RESUME_GAME), 0) << "not while the alert leaves";
        seconds(1);
        EXPECT_EQ(shown<OutOfMovesAlert>(), nullptr);
        EXPECT_EQ(count(GameEvent::RESUME_GAME), 1);
        // Longer than the whole ten-second countdown, so one still running would have left an
        // ending in the list.
        seconds(11);
        EXPECT_TRUE(endings.empty()) << "the countdown went with the alert";
        // Ends the resumed level so that the next case starts from none. The ending this records
        // is cleared before the next tap.
        Context::gameModel().endGame(GameModel::END_EXIT);
        seconds(1);
    }
}

// Too few coins: the countdown waits under the no-coins alert and the shop
// and counts on from where it stopped when the player comes back without
// buying.
TEST_F(PlayOnOffers, TooFewCoinsPauseTheCountdownUntilTheNoCoinsAlertOrTheShopClosesWithoutABuy) {
    for (bool throughTheShop : {false, true}) {
        SCOPED_TRACE(throughTheShop);
        // Far below the price of 900, so the tap on the buy button leads to the no-coins alert
        // instead of a purchase.
        coinsOf(100);
        auto alert = outOfMoves();
        ASSERT_NE(alert, nullptr);
        seconds(1.5);
        const int32_t elapsed = alert->elapsed();
        // 0.6 s in outOfMoves and 1.5 s here make 2.1 s, which is two whole ticks.
        EXPECT_EQ(elapsed, 2);
        tap(*alert->buyMovesButton());
        seconds(0.6);
        auto noCoins = shown<NoCurrencyAlert>();
        ASSERT_NE(noCoins, nullptr);
        screenshot("out_of_moves_no_coins.png");
        EXPECT_FALSE(alert->buyMovesButton()->isEnabled());
        if (throughTheShop) {
            tap(*noCoins->addCurrencyButton());
            seconds(1);
            auto shop = shown<AddCurrencyPanel>();
            ASSERT_NE(shop, nullptr);
            // Only 8 s of the countdown are left, so 12 s would end the level if it went on under
            // the shop.
            seconds(12);
            EXPECT_EQ(alert->elapsed(), elapsed) << "waits for the shop";
            Context::popUpManager().closePanel(shop);
        } else {
            seconds(12);
            EXPECT_EQ(alert->elapsed(), elapsed) << "waits for the player's answer";
            tap(*noCoins->cancelButton());
        }
        seconds(1);
        EXPECT_TRUE(alert->buyMovesButton()->isEnabled());
        EXPECT_TRUE(alert->counting());
        // The second in which the covering alert or shop leaves costs no tick. The next 1.1 s
        // bring exactly one, from 2 to 3, and the timer then shows 10 - 2 - 1 = 7.
        EXPECT_EQ(alert->elapsed(), elapsed) << "counts on from where it stopped";
        seconds(1.1);
        EXPECT_EQ(alert->elapsed(), elapsed + 1);
        EXPECT_EQ(alert->txtTimer()->text(), std::to_string(alert->totalTime() - elapsed - 1));
        EXPECT_TRUE(endings.empty());
        tap(*alert->giveUpButton());
        EXPECT_EQ(endings, std::vector<std::string>{GameModel::END_MOVESOUT});
        // Giving up ended this round's level. The list must be empty again, because the next round
        // expects no ending until its own tap.
        endings.clear();
        seconds(1);
    }
}

TEST_F(PlayOnOffers, BothOffersStandWholeOnAPhoneAndATablet) {
    const struct {
        Options::WindowSize window;
        std::string name;
    } sizes[] = {{{450, 800}, "450x800"}, {{768, 1024}, "768x1024"}};
    for (const auto& size : sizes) {
        // SetUp has already started a game at the default window size, so it is stopped first.
        // Running start again also reloads the level table, lives and recording for the new game.
        stopGame();
        ASSERT_NO_FATAL_FAILURE(start(size.window));
        for (const std::string& id :
             {OpenAlertEvent::OUT_OF_MOVES_ALERT, OpenAlertEvent::OUT_OF_TIME_ALERT}) {
            SCOPED_TRACE(id + " " + size.name);
            playLevel();
            open(id);
            seconds(0.6);
            // Held as the common Panel type, because the loop opens either alert and the stage
            // check needs nothing more specific.
            std::shared_ptr<Panel> alert = shown<OutOfMovesAlert>();
            if (!alert)
                alert = shown<OutOfTimeAlert>();
            ASSERT_NE(alert, nullptr);
            expectOnTheStage(*alert);
            EXPECT_FALSE(logged("missing"));
            screenshot(id + "_" + size.name + ".png");
            Context::popUpManager().closeAllPanels();
            Context::gameModel().endGame(GameModel::END_EXIT);
            seconds(1);
        }
    }
}

TEST_F(PlayOnOffers, WithoutAVideoTheBuyButtonStandsAloneAtItsPlace) {
    auto alert = outOfMoves();
    ASSERT_NE(alert, nullptr);
    EXPECT_FALSE(alert->rewardedAdButton()->visible());
    // The button's x must equal the point the layout gives it, so hiding the video button must not
    // shift it.
    EXPECT_FLOAT_EQ(alert->buyMovesButton()->x(),
                    LayoutManager::askPoint("OutOfMovesAlert.buyMovesButton").x);
    EXPECT_NE(alert->coinsBar(), nullptr);
    // Passes when the bar is disabled or its add button is hidden; it fails only when both would
    // let a tap through.
    EXPECT_FALSE(alert->coinsBar()->coinsBar()->isEnabled() && alert->coinsBar()->addCoinsButton()->visible())
        << "the coins bar leads nowhere here";
}

TEST_F(PlayOnOffers, WithoutExtraMovesInTheCatalogueTheAlertOnlyGivesUp) {
    // Rebuilds the catalogue from the loaded helpers, leaving out the extra moves. The rows are
    // positional, so the order of the fields matters, and the assertion after the load confirms
    // that the booster is really gone.
    Value rows = Value::array();
    for (const auto& helper : Context::helpersModel().helpers())
        if (helper->name() != OutOfMovesAlert::BOOSTER)
            rows.push_back(Value::array({helper->name(), helper->type(), helper->cost(), helper->currency(),
                                         false, helper->minLevel(), helper->params(), Value::array(), 1}));
    Context::helpersModel().loadHelpers(rows);
    ASSERT_EQ(Context::helpersModel().getHelper(OutOfMovesAlert::BOOSTER), nullptr);
    auto alert = outOfMoves();
    ASSERT_NE(alert, nullptr);
    // The button is null here rather than hidden, so code that reaches for it has to check first.
    EXPECT_EQ(alert->buyMovesButton(), nullptr);
    EXPECT_FALSE(alert->rewardedAdButton()->visible());
    EXPECT_TRUE(logged("the catalogue has no,extraMoves")) << ::testing::PrintToString(console);
    // With the 0.6 s spent in outOfMoves this makes 10.6 s, enough for the countdown to run out by
    // itself.
    seconds(10);
    EXPECT_EQ(endings, std::vector<std::string>{GameModel::END_MOVESOUT});
}

}  // namespace
}  // namespace dromly
