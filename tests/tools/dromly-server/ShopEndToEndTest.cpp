// The coins shop as a returning player meets it: the game as `main` starts
// it, against the development server, whose start-up reply carries the
// catalogue and the rule that pops the shop on the map after a level; and
// the shop's coins spent on playing on when a level's moves or time run
// out. The pictures stay in build/screenshots/.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "ReturningPlayer.h"
#include "ServerProcess.h"
#include "core/ui/Button.h"
#include "core/utils/RandomSource.h"
#include "platform/display/EventDispatcher.h"
#include "platform/native/DesktopNativeServices.h"
#include "platform/native/SandboxScript.h"
#include "platform/native/SandboxService.h"
#include "single/Context.h"
#include "single/controller/SetupMap.h"
#include "single/events/GameEvent.h"
#include "single/events/OpenAlertEvent.h"
#include "single/events/OpenPanelEvent.h"
#include "single/events/ProductEvent.h"
#include "single/model/GameModel.h"
#include "single/model/HelpersModel.h"
#include "single/model/ProductsModel.h"
#include "single/model/UserModel.h"
#include "single/view/alerts/NoCurrencyAlert.h"
#include "single/view/alerts/OutOfMovesAlert.h"
#include "single/view/alerts/OutOfTimeAlert.h"
#include "single/view/bars/CoinsBar.h"
#include "single/view/bars/MovesLeftBar.h"
#include "single/view/bars/TimeLeftBar.h"
#include "single/view/panels/AddCurrencyPanel.h"
#include "single/view/panels/CurrencyItem.h"
#include "single/view/panels/DealsPanel.h"
#include "single/view/panels/LevelEndPanel.h"
#include "single/view/panels/PanelParts.h"
#include "single/view/screens/StartScreen.h"
#include "tests/support/GameRunFixture.h"

namespace dromly {
namespace {

using platform::Value;

constexpr int32_t LEVEL = 4;
constexpr int32_t TIME_LEVEL = 72;
constexpr int32_t EXTRA_COST = 900;
constexpr int32_t EXTRA_MOVES_SPECIAL_COST = 1500;
constexpr int32_t PACKAGE_1002_COINS = 550;

class ShopEndToEnd : public testing::GameRunFixture {
protected:
    void SetUp() override {
        // The shop after every level of a run, from the first on.
        const std::string content = (folder.path() / "content.json").string();
        std::ofstream(content)
            << R"({"autoPop": {"coinsPanel": {"showAfterGames": 1, "showFirstAfter": 1}}})";
        server.setOptions({"--content", content});
        ASSERT_TRUE(server.start());
        // The device's store as scripts/play scripts it: the server's store ids at its prices.
        std::string error;
        ASSERT_TRUE(platform::SandboxScript::applyFile(
            std::string(DROMLY_SOURCE_DIR) + "/data/sandbox/play.json", services.natives(), error))
            << error;
        SetupMap::DEPLOYMENT.apiPath = server.url();
        RandomSource::seed(SEED);
    }
    void TearDown() override {
        GameRunFixture::TearDown();
        SetupMap::DEPLOYMENT = {};
        RandomSource::seedFromSystem();
        servertest::resetCaller();
    }

    // A guest who has won levels 1 to 3 and been through these tutorial
    // steps, through the start screen.
    void toTheMap(const std::vector<std::string>& stepsDone = {}) {
        const std::string id = servertest::writeReturningPlayer(client, server, storage, folder.path());
        servertest::passStepsOnTheServer(client, server, id, stepsDone);
        startGame();
        ASSERT_NO_FATAL_FAILURE(playFromTheStartScreen());
        seconds(1);
    }
    // A new guest, whose start-up the server answers with its first coins.
    void toTheStartScreen() {
        startGame();
        ASSERT_NO_FATAL_FAILURE(untilTheStartScreen());
    }

    void openShop() {
        ASSERT_TRUE(until([] { return Context::productsModel().productsLoaded(); }, 300))
            << "the store's prices arrive";
        OpenPanelEvent event(OpenPanelEvent::ADD_CURRENCY_PANEL, {{"initObj", {{"currency", "coins"}}}});
        Context::dispatcher()->dispatchEvent(event);
        seconds(1);
        ASSERT_NE(shown<AddCurrencyPanel>(), nullptr);
        record({ProductEvent::PAYMENT_SUCCESS, ProductEvent::PAYMENT_FAILED});
    }
    // A finger on the buy button of the package, down and up within a frame,
    // then frames until the store's outcome is heard.
    void buy(AddCurrencyPanel& shop, const std::string& id) {
        for (const auto& row : shop.items())
            if (row->product()->id() == id) {
                const platform::Point at = centreOf(*row->buyButton());
                game->stage().touchProcessor().enqueue(0, platform::TouchPhase::Began, at.x, at.y);
                game->stage().touchProcessor().enqueue(0, platform::TouchPhase::Ended, at.x, at.y);
            }
        ASSERT_TRUE(until([this] { return !heard.empty(); }, 600)) << "the store answers";
    }
    // The balance the server keeps for the player, as a new start-up reply tells it.
    int serverCoins() {
        return servertest::callApi(client, server, "single/initGame",
                                   {{"ver", "v10.0.680"}, {"platform", "Android"}},
                                   Context::userModel().userId())["userData"]["coins"]
            .get<int>();
    }
    // The copies of a booster the server keeps for the player.
    int serverHelpers(const std::string& name) {
        const Value reply = servertest::callApi(client, server, "single/initGame",
                                                {{"ver", "v10.0.680"}, {"platform", "Android"}},
                                                Context::userModel().userId());
        for (const Value& helper : reply["helpers"])
            if (helper["name"] == name)
                return helper["amount"].get<int>();
        return 0;
    }
    // The coins of the player's record as the device wrote it.
    int recordedCoins() {
        const std::string command = "'" + (BUILD / "tools" / "dromly-data").string() + "' decode '" +
                                    (storage / STORAGE_NAME).string() + "' > '" +
                                    (folder.path() / "record.json").string() + "'";
        EXPECT_EQ(testing::shell(command), 0) << command;
        std::ifstream file(folder.path() / "record.json");
        const Value record = Value::parse(file, nullptr, false);
        const Value& user = record["users"][Context::userModel().userId()]["userData"];
        return user.contains("coins") ? user["coins"].get<int>() : -1;
    }

    // Too few coins at the offer: its no-coins alert leads to the shop,
    // where package 1002 is bought.
    void buyCoinsFromTheOffer(Button& offer) {
        tapOn(offer);
        seconds(0.6);
        auto noCoins = shown<NoCurrencyAlert>();
        ASSERT_NE(noCoins, nullptr) << "too few coins";
        tapOn(*noCoins->addCurrencyButton());
        seconds(1);
        auto shop = shown<AddCurrencyPanel>();
        ASSERT_NE(shop, nullptr);
        record({ProductEvent::PAYMENT_SUCCESS, ProductEvent::PAYMENT_FAILED});
        ASSERT_NO_FATAL_FAILURE(buy(*shop, "1002"));
        ASSERT_EQ(heard, std::vector<std::string>{ProductEvent::PAYMENT_SUCCESS});
    }
    static std::string timeShown() { return gameScreen().timeLeftBar()->txtTimeLeft()->text(); }

    static constexpr std::uint64_t SEED = 37;
    servertest::ServerProcess server{(folder.path() / "server.db").string()};
    platform::CurlHttpClient client;
};

TEST_F(ShopEndToEnd, AfterALevelTheServersRuleOpensTheShopWithTheServersPackagesOnTheMap) {
    ASSERT_NO_FATAL_FAILURE(toTheMap());
    ASSERT_EQ(Context::productsModel().coinsProducts().size(), 6u) << "the server's catalogue";
    EXPECT_EQ(shown<AddCurrencyPanel>(), nullptr) << "not at launch";
    ASSERT_NO_FATAL_FAILURE(playFromHouse(LEVEL));
    ASSERT_NO_FATAL_FAILURE(loseTheLevel());
    EXPECT_EQ(shown<AddCurrencyPanel>(), nullptr) << "one panel at a time";
    tapOn(*shown<LevelEndPanel>()->closeButton());
    ASSERT_TRUE(until([] { return shown<AddCurrencyPanel>() != nullptr; }, 600)) << "the shop pops";
    seconds(1);
    auto shop = shown<AddCurrencyPanel>();
    EXPECT_TRUE(onScreen(GameApp::MAP_SCREEN));
    EXPECT_EQ(shop->currency(), "coins");
    EXPECT_EQ(shop->sale(), std::optional<std::string>("general")) << "the server's catalogue names the sale";
    std::vector<std::string> ids;
    for (const auto& row : shop->items())
        ids.push_back(row->product()->id());
    EXPECT_EQ(ids, (std::vector<std::string>{"1001", "1002", "1003", "1004", "1005", "1006"}));
    EXPECT_EQ(*shop->items()[1]->buyButton()->label(), "$4.99");
    screenshot("shop_after_a_level.png");
    EXPECT_FALSE(logged("missing")) << ::testing::PrintToString(console);
}

TEST_F(ShopEndToEnd, APlayerWith500CoinsBuysPackage1002AndTheShopClosesOnTheFrameAfterTheCredit) {
    ASSERT_NO_FATAL_FAILURE(toTheStartScreen());
    ASSERT_EQ(Context::userModel().coins(), 500);
    ASSERT_NO_FATAL_FAILURE(openShop());
    auto shop = shown<AddCurrencyPanel>();
    ASSERT_NO_FATAL_FAILURE(buy(*shop, "1002"));
    EXPECT_EQ(heard, std::vector<std::string>{ProductEvent::PAYMENT_SUCCESS});
    EXPECT_EQ(Context::userModel().coins(), 1050);
    frames(1);
    EXPECT_EQ(Context::popUpManager().getPanel<AddCurrencyPanel>(), nullptr)
        << "the shop closes on the next frame";
    EXPECT_NE(Context::popUpManager().getPanel<DealsPanel>(), nullptr) << "the package's deal is offered";
    seconds(1);
    EXPECT_EQ(shown<AddCurrencyPanel>(), nullptr);
    EXPECT_EQ(recordedCoins(), 1050);
    EXPECT_EQ(serverCoins(), 1050);
}

TEST_F(ShopEndToEnd, APurchaseTheStoreCancelsCostsNothingAndGivesTheShopsButtonsBack) {
    services.natives().billing().script("purchase", platform::SandboxService::Step::cancel());
    ASSERT_NO_FATAL_FAILURE(toTheStartScreen());
    ASSERT_EQ(Context::userModel().coins(), 500);
    ASSERT_NO_FATAL_FAILURE(openShop());
    auto shop = shown<AddCurrencyPanel>();
    ASSERT_NO_FATAL_FAILURE(buy(*shop, "1002"));
    EXPECT_EQ(heard, std::vector<std::string>{ProductEvent::PAYMENT_FAILED});
    seconds(1);
    EXPECT_EQ(shown<AddCurrencyPanel>(), shop) << "still open";
    EXPECT_TRUE(shop->closeButton()->isEnabled());
    for (const auto& row : shop->items())
        EXPECT_TRUE(row->buyEnabled()) << row->product()->id();
    EXPECT_EQ(Context::userModel().coins(), 500);
    EXPECT_EQ(recordedCoins(), 500);
    EXPECT_EQ(serverCoins(), 500);
    screenshot("shop_after_a_cancelled_purchase.png");
}

// The road of a player short of coins when the moves run out: the offer,
// the no-coins alert, the shop's package, and the moves bought with the
// new coins at once; the level goes on, and the next offer in it is at the
// special price.
TEST_F(ShopEndToEnd, OutOfMovesTheShopsCoinsBuyTheExtraMovesAndTheLevelGoesOn) {
    ASSERT_NO_FATAL_FAILURE(toTheMap());
    record({GameEvent::END_GAME});
    fullLives();
    const int32_t coins = Context::userModel().coins();
    ASSERT_LT(coins, EXTRA_COST) << "a player short of coins";
    ASSERT_NO_FATAL_FAILURE(playFromHouse(LEVEL));
    ASSERT_NO_FATAL_FAILURE(runOutOfMoves());
    seconds(0.8);
    auto alert = shown<OutOfMovesAlert>();
    ASSERT_NE(alert->buyMovesButton(), nullptr);
    EXPECT_EQ(alert->txtCost()->text(), std::to_string(EXTRA_COST)) << "the first offer at the normal price";
    EXPECT_EQ(alert->coinsBar()->txtCoins()->text(), PanelParts::digits(coins));
    // The server's placements offer a video: the two buttons share the middle.
    ASSERT_TRUE(alert->rewardedAdButton()->visible());
    EXPECT_FLOAT_EQ(alert->buyMovesButton()->x(), 300 - std::floor((240 + 260) / 2.0f) - 5);
    EXPECT_FLOAT_EQ(alert->rewardedAdButton()->x(), 305);
    screenshot("out_of_moves_offer.png");
    ASSERT_NO_FATAL_FAILURE(buyCoinsFromTheOffer(*alert->buyMovesButton()));
    EXPECT_LT(alert->elapsed(), alert->totalTime()) << "the countdown waited for the purchase";
    EXPECT_EQ(Context::userModel().coins(), coins + PACKAGE_1002_COINS - EXTRA_COST)
        << "the extra moves bought with the new coins";
    EXPECT_EQ(Context::gameModel().movesLeft(), 5);
    EXPECT_TRUE(Context::gameModel().movesBought());
    ASSERT_TRUE(until([] { return Context::popUpManager().getPanel<OutOfMovesAlert>() == nullptr; }, 120));
    Context::popUpManager().closeAllPanels();
    ASSERT_TRUE(until([] { return boardTakesTaps(); }, 600)) << "the level goes on";
    seconds(1);
    EXPECT_EQ(gameScreen().movesLeftBar()->txtMovesLeft()->text(), "5");
    EXPECT_TRUE(Context::gameModel().started());

    ASSERT_NO_FATAL_FAILURE(runOutOfMoves());
    seconds(0.8);
    alert = shown<OutOfMovesAlert>();
    EXPECT_EQ(alert->txtCost()->text(), std::to_string(EXTRA_MOVES_SPECIAL_COST))
        << "the next at the special price";
    screenshot("out_of_moves_special_offer.png");
    tapOn(*alert->giveUpButton());
    ASSERT_NO_FATAL_FAILURE(untilBackOnTheMap());
    EXPECT_EQ(endings, std::vector<std::string>{GameModel::END_MOVESOUT});
    EXPECT_EQ(recordedCoins(), coins + PACKAGE_1002_COINS - EXTRA_COST);
    EXPECT_EQ(serverCoins(), coins + PACKAGE_1002_COINS - EXTRA_COST);
    EXPECT_FALSE(logged("missing")) << ::testing::PrintToString(console);
}

// Out of moves with too few coins, the player watches the video to its end:
// the placement's booster gives the moves for nothing and the level goes on;
// the next offer in the level is at the special price, the first of the
// next level at the normal one again.
TEST_F(ShopEndToEnd, AVideoWatchedToItsEndGivesTheMovesAndOnlyTheRestOfTheLevelPaysTheSpecialPrice) {
    ASSERT_NO_FATAL_FAILURE(toTheMap());
    record({GameEvent::END_GAME});
    fullLives();
    const int32_t coins = Context::userModel().coins();
    ASSERT_LT(coins, EXTRA_COST) << "the video is the only way on";
    ASSERT_NO_FATAL_FAILURE(playFromHouse(LEVEL));
    ASSERT_NO_FATAL_FAILURE(runOutOfMoves());
    seconds(0.8);
    auto alert = shown<OutOfMovesAlert>();
    EXPECT_EQ(alert->txtCost()->text(), std::to_string(EXTRA_COST));
    ASSERT_TRUE(alert->rewardedAdButton()->visible()) << "the server's placement offers a video";
    tapOn(*alert->rewardedAdButton());
    seconds(2);
    ASSERT_EQ(shown<OutOfMovesAlert>(), alert) << "the alert waits while the video plays";
    EXPECT_FALSE(alert->rewardedAdButton()->visible());
    const int elapsed = alert->elapsed();
    seconds(5);
    EXPECT_EQ(alert->elapsed(), elapsed) << "the countdown waits for the video";
    ASSERT_TRUE(until([] { return Context::gameModel().movesLeft() > 0; }, 20 * 60)) << "watched to its end";
    EXPECT_EQ(Context::gameModel().movesLeft(), 5);
    EXPECT_TRUE(Context::gameModel().movesBought());
    EXPECT_EQ(Context::userModel().coins(), coins) << "the video's moves cost nothing";
    EXPECT_EQ(Context::helpersModel().getAmount("extraMoves"), 0) << "the placement's booster went on them";
    ASSERT_TRUE(until([] { return Context::popUpManager().getPanel<OutOfMovesAlert>() == nullptr; }, 120));
    ASSERT_TRUE(until([] { return boardTakesTaps(); }, 600)) << "the level goes on";
    EXPECT_TRUE(Context::gameModel().started());

    ASSERT_NO_FATAL_FAILURE(runOutOfMoves());
    seconds(0.8);
    alert = shown<OutOfMovesAlert>();
    EXPECT_EQ(alert->txtCost()->text(), std::to_string(EXTRA_MOVES_SPECIAL_COST))
        << "after the video the special price";
    EXPECT_FALSE(alert->rewardedAdButton()->visible()) << "the placement is cooling down";
    screenshot("out_of_moves_after_video.png");
    tapOn(*alert->giveUpButton());
    ASSERT_NO_FATAL_FAILURE(untilBackOnTheMap());
    EXPECT_EQ(endings, std::vector<std::string>{GameModel::END_MOVESOUT});

    // The level once more, as its start panel starts it: its first offer is
    // back at the normal price.
    ASSERT_TRUE(until([] { return shown<LevelEndPanel>() != nullptr; }, 600)) << "the end panel";
    seconds(1);
    Context::popUpManager().closeAllPanels();
    ASSERT_TRUE(until([] { return shown<AddCurrencyPanel>() != nullptr; }, 600)) << "the shop the rule pops";
    seconds(1);
    Context::popUpManager().closeAllPanels();
    seconds(1);
    fullLives();
    changeScreen(GameApp::GAME_SCREEN, {{"level", LEVEL}, {"boosters", Value::array()}});
    ASSERT_NO_FATAL_FAILURE(untilScreen(GameApp::GAME_SCREEN));
    ASSERT_TRUE(until([] { return levelTakesTaps(); }, 900)) << "the level starts again";
    ASSERT_FALSE(Context::gameModel().movesBought());
    ASSERT_NO_FATAL_FAILURE(runOutOfMoves());
    seconds(0.8);
    EXPECT_EQ(shown<OutOfMovesAlert>()->txtCost()->text(), std::to_string(EXTRA_COST))
        << "the next level's first offer at the normal price";
    EXPECT_EQ(serverCoins(), coins) << "the server charged nothing for the video's moves";
    EXPECT_EQ(serverHelpers("extraMoves"), 0) << "it paid the placement's booster once, and it was used";
    EXPECT_FALSE(logged("missing")) << ::testing::PrintToString(console);
}

// The minute of the time level runs out with its score short: the alert
// offers the extra seconds once; bought with the shop's coins they count
// on the bar, and at their end the player ends the level.
TEST_F(ShopEndToEnd, OutOfTimeTheExtraSecondsAreBoughtAndCountOnUntilThePlayerEnds) {
    // The time level's clock explained before, it runs from the level's start.
    ASSERT_NO_FATAL_FAILURE(toTheMap({"level72_1_time"}));
    record({GameEvent::END_GAME});
    fullLives();
    const int32_t coins = Context::userModel().coins();
    ASSERT_LT(coins, EXTRA_COST);
    int alerts = 0;
    Context::dispatcher()->addEventListener(
        OpenAlertEvent::OUT_OF_TIME_ALERT,
        platform::EventListener([&alerts](platform::Event&) { ++alerts; }));
    changeScreen(GameApp::GAME_SCREEN, {{"level", TIME_LEVEL}, {"boosters", Value::array()}});
    ASSERT_NO_FATAL_FAILURE(untilScreen(GameApp::GAME_SCREEN));
    ASSERT_TRUE(until([] { return boardTakesTaps() && Context::popUpManager().panelsNo() == 0; }, 900));
    ASSERT_TRUE(until([] { return shown<OutOfTimeAlert>() != nullptr; }, 62 * 60)) << "the minute runs out";
    seconds(0.8);
    EXPECT_EQ(alerts, 1);
    EXPECT_EQ(timeShown(), "00:00");
    EXPECT_EQ(Context::gameModel().timeLeft(), 0);
    EXPECT_TRUE(endings.empty()) << "the level waits for the player";
    auto alert = shown<OutOfTimeAlert>();
    ASSERT_NE(alert->buyTimeButton(), nullptr);
    EXPECT_EQ(alert->txtCost()->text(), std::to_string(EXTRA_COST));
    EXPECT_EQ(alert->txtBalance()->text(), std::to_string(coins));
    screenshot("out_of_time_alert.png");
    ASSERT_NO_FATAL_FAILURE(buyCoinsFromTheOffer(*alert->buyTimeButton()));
    frames(1);
    Context::popUpManager().closePanel(Context::popUpManager().getPanel<DealsPanel>());
    seconds(1);
    ASSERT_EQ(shown<OutOfTimeAlert>(), alert) << "the alert waits for the player's tap";
    EXPECT_TRUE(alert->buyTimeButton()->isEnabled()) << "back half a second after the refusal";
    tapOn(*alert->buyTimeButton());
    EXPECT_EQ(Context::userModel().coins(), coins + PACKAGE_1002_COINS - EXTRA_COST);
    seconds(1);
    EXPECT_EQ(shown<OutOfTimeAlert>(), nullptr);
    const std::string resumed = timeShown();
    EXPECT_TRUE(resumed == "00:14" || resumed == "00:15") << resumed;
    seconds(3);
    EXPECT_EQ(timeShown(), resumed == "00:15" ? "00:12" : "00:11") << "the extra seconds count on";
    ASSERT_TRUE(until([] { return shown<OutOfTimeAlert>() != nullptr; }, 16 * 60)) << "and run out again";
    EXPECT_EQ(alerts, 2);
    seconds(0.8);
    tapOn(*shown<OutOfTimeAlert>()->endGameButton());
    ASSERT_NO_FATAL_FAILURE(untilBackOnTheMap());
    EXPECT_EQ(endings, std::vector<std::string>{GameModel::END_TIMEOUT});
    EXPECT_EQ(serverCoins(), coins + PACKAGE_1002_COINS - EXTRA_COST);
    EXPECT_FALSE(logged("missing")) << ::testing::PrintToString(console);
}

}  // namespace
}  // namespace dromly
