// The alerts that lead a player short of coins, cash or lives to the shop,
// opened by their ids as the game's senders open them, tapped as a player
// taps them, and drawn.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/managers/PopUpManager.h"
#include "core/ui/Button.h"
#include "core/utils/AlignUtil.h"
#include "platform/display/EventDispatcher.h"
#include "platform/display/EventListener.h"
#include "platform/display/Rectangle.h"
#include "single/Context.h"
#include "single/board/controllers/GameController.h"
#include "single/events/AdEvent.h"
#include "single/events/OpenAlertEvent.h"
#include "single/events/OpenPanelEvent.h"
#include "single/model/CrossPromotionModel.h"
#include "single/model/UserModel.h"
#include "single/view/GameApp.h"
#include "single/view/alerts/AwardCoinAlert.h"
#include "single/view/alerts/NoCurrencyAlert.h"
#include "single/view/alerts/NoLivesAlert.h"
#include "single/view/panels/AddCurrencyPanel.h"
#include "single/view/panels/LevelStartPanel.h"
#include "tests/support/DromlyBinary.h"
#include "tests/support/GameRunFixture.h"
#include "tests/support/ShownTexts.h"

namespace dromly {
namespace {

using platform::Value;

// Starts the game on the map and keeps in opened one line of text for each panel request and
// advert trigger that the listeners hear. A test opens an alert, taps one of its buttons and
// compares the whole list, so a surplus event or a wrong order fails just as an absent one does.
class ShopAlertsInTheGame : public testing::GameRunFixture {
protected:
    void SetUp() override {
        // The game has to be running before the listeners below go on its dispatcher. A failed
        // start returns from SetUp here, and gtest then skips the test body.
        ASSERT_NO_FATAL_FAILURE(startOnTheMapWithNetwork(window()));
        for (const std::string& type : {OpenPanelEvent::ADD_CURRENCY_PANEL, OpenPanelEvent::ADD_LIVES_PANEL,
                                        OpenPanelEvent::CROSS_PROMOTION_PANEL, AdEvent::TRIGGER_AD})
            Context::dispatcher()->addEventListener(
                type,
                platform::EventListener([this](platform::Event& event) { opened.push_back(said(event)); }));
    }
    // Virtual because SetUp asks for it: gtest calls SetUp once the fixture is fully built, so a
    // derived fixture's size is the one the game starts with.
    virtual Options::WindowSize window() const { return {450, 800}; }

    // The event's type with its input: what the player is led to.
    static std::string said(platform::Event& event) {
        // The casts go by the event's real class. A panel event reads as its type, a space and its
        // input as JSON, for instance addCurrencyPanel {"currency":"coins"}, and the tests expect
        // exactly that spelling.
        if (auto* panel = dynamic_cast<OpenPanelEvent*>(&event))
            return event.type() + " " + panel->initObj().dump();
        // An advert event without a trigger still gives its type and a trailing space, so it
        // cannot be mistaken for one that names a trigger.
        if (auto* advert = dynamic_cast<AdEvent*>(&event))
            return event.type() + " " + advert->trigger().value_or("");
        return event.type();
    }
    // Sends the alert's id with its input under initObj, then lets the game run for 0.6 seconds,
    // so that the caller can look for the alert straight away.
    void openAlert(const std::string& id, const Value& input) {
        OpenAlertEvent event(id, {{"initObj", input}});
        Context::dispatcher()->dispatchEvent(event);
        seconds(0.6);
    }
    // Compares whole texts, line breaks included: a field that merely contains the wanted words
    // does not count.
    static bool showsText(const platform::DisplayObject& root, const std::string& text) {
        for (const platform::TextField* field : shownTexts(root))
            if (field->text() == text)
                return true;
        return false;
    }

    // Filled by the listeners while an event is being dispatched, so it can be read right after a
    // tap. Tests that go through several cases clear it before each one.
    std::vector<std::string> opened;
};

class ShopAlertsOnATablet : public ShopAlertsInTheGame {
protected:
    Options::WindowSize window() const override { return {768, 1024}; }
};

// Each case runs the full road: open the alert, read its texts, tap its button, find the shop. The
// input may be a bare word or a record with a currency field.
TEST_F(ShopAlertsInTheGame, TheNoCurrencyAlertReadsTheWordOrTheRecordAndOpensThatShop) {
    struct Case {
        Value input;
        std::string title;
        std::string body;
        std::string button;
        std::string shop;
    };
    const std::string coinsBody = "You need more coins for this.\nGet some in the shop!";
    const std::string cashBody = "You need more cash for this.\nGet some in the shop!";
    // Two spellings for each currency, then two inputs that name none: null, and a record whose
    // currency is the number 7. Both must end at the coins shop and not at an empty or failed
    // panel.
    const Case cases[] = {
        {"coins", "Not enough coins", coinsBody, "Get coins", "coins"},
        {{{"currency", "coins"}}, "Not enough coins", coinsBody, "Get coins", "coins"},
        {"cash", "Not enough cash", cashBody, "Get cash", "cash"},
        {{{"currency", "cash"}}, "Not enough cash", cashBody, "Get cash", "cash"},
        // Nothing named: the coins texts, and the shop they speak of.
        {nullptr, "Not enough coins", coinsBody, "Get coins", "coins"},
        {{{"currency", 7}}, "Not enough coins", coinsBody, "Get coins", "coins"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input.dump());
        // Drops what the previous case recorded, as the comparison below is with a list of exactly
        // one entry.
        opened.clear();
        openAlert(OpenAlertEvent::NO_CURRENCY_ALERT, c.input);
        auto alert = shown<NoCurrencyAlert>();
        ASSERT_NE(alert, nullptr);
        EXPECT_TRUE(showsText(*alert, c.title));
        EXPECT_TRUE(showsText(*alert, c.body));
        EXPECT_EQ(alert->addCurrencyButton()->label(), c.button);
        EXPECT_EQ(alert->cancelButton()->label(), "Cancel");
        tap(*alert->addCurrencyButton());
        // Checked before any more time passes: the request goes out with the tap itself, once, and
        // with the currency spelled out even where the input named none.
        EXPECT_EQ(opened, std::vector<std::string>{"addCurrencyPanel {\"currency\":\"" + c.shop + "\"}"});
        seconds(1);
        EXPECT_EQ(shown<NoCurrencyAlert>(), nullptr);
        auto shop = shown<AddCurrencyPanel>();
        ASSERT_NE(shop, nullptr) << "the shop stands in the alert's place";
        EXPECT_EQ(shop->currency(), c.shop);
        // The shop opened by this case would otherwise still be there when the next case opens its
        // alert.
        Context::popUpManager().closeAllPanels();
        seconds(1);
    }
}

// A balance below nothing (coins spent on a device before the server
// refused them) stops Play on the start panel: the alert leads to the shop.
TEST_F(ShopAlertsInTheGame, PlayWithCoinsBelowNothingOpensTheAlertWhoseButtonOpensTheCoinsShop) {
    // Lives are filled first so that a lack of them cannot be what stops Play.
    fullLives();
    UserModel& user = Context::userModel();
    // Takes away the whole balance and 20 more, whatever the player starts with: from 250 coins
    // the change is -270, which leaves -20.
    user.alterCoins(-user.coins() - 20, true, true);
    ASSERT_EQ(user.coins(), -20);
    tapAt(houseCentre(4));
    auto start = shown<LevelStartPanel>();
    ASSERT_NE(start, nullptr);
    seconds(0.8);
    tapOn(*start->playButton());
    seconds(0.6);
    auto alert = shown<NoCurrencyAlert>();
    ASSERT_NE(alert, nullptr) << "Play is refused";
    EXPECT_TRUE(showsText(*alert, "Not enough coins"));
    screenshot("no_coins_alert_over_start_panel.png");
    tapOn(*alert->addCurrencyButton());
    seconds(1);
    auto shop = shown<AddCurrencyPanel>();
    ASSERT_NE(shop, nullptr) << "the coins shop opens";
    EXPECT_EQ(shop->currency(), "coins");
    // The shop alone would not prove the refusal; this shows that the tap on Play did not also
    // start the level behind the panels.
    EXPECT_FALSE(Context::gameModel().started()) << "no level started";
}

// The same road in the binary, from taps: the alert over the start panel,
// then its button opens the coins shop, which offline tells the player that
// nothing can be bought without the network.
TEST_F(ShopAlertsInTheGame, TheBinaryPlaysTheRoadFromPlayToTheShopFromTaps) {
    // Runs the game twice from a record with -20 coins: first inside the test, to learn where the
    // house and the two buttons lie, then as a separate process that gets those points as a file
    // of taps.
    const std::filesystem::path fixture = folder.path() / "short_of_coins";
    std::filesystem::create_directories(fixture);
    std::ifstream in(WON_THREE / "users.json");
    Value users = Value::parse(in);
    // A reference into the parsed record, so the assignment below changes users itself and the new
    // balance is in the text written out.
    Value& coins = users["users"]["GUEST0001"]["userData"]["coins"];
    // Stops here, showing the start of the record, if the balance is not found at this path as a
    // number.
    ASSERT_TRUE(coins.is_number()) << users.dump().substr(0, 200);
    coins = -20;
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before writePlayer gets its folder.
    std::ofstream(fixture / "users.json") << users.dump();
    // The game started by SetUp has to stop before its storage is removed and filled again with
    // the changed player.
    stopGame();
    std::filesystem::remove_all(storage);
    ASSERT_NO_FATAL_FAILURE(writePlayer(fixture));
    // Where the player's fingers go, found in the game as the binary runs it.
    startGame(true);
    ASSERT_NO_FATAL_FAILURE(untilScreen(GameApp::MAP_SCREEN));
    frames(60);
    const platform::Point house = houseCentre(4);
    tapAt(house);
    seconds(0.8);
    auto start = shown<LevelStartPanel>();
    ASSERT_NE(start, nullptr);
    const platform::Point play = centreOf(*start->playButton());
    tapAt(play);
    seconds(0.8);
    auto alert = shown<NoCurrencyAlert>();
    ASSERT_NE(alert, nullptr);
    // Like house and play, a plain point copied out of the game, so it stays usable after
    // stopGame.
    const platform::Point addCoins = centreOf(*alert->addCurrencyButton());
    stopGame();

    const std::filesystem::path taps = folder.path() / "taps.txt";
    // One tap a line, as x,y@frame. The taps are 60 frames apart, which gives the start panel and
    // then the alert time to come in before the next tap lands.
    std::ofstream(taps) << "# the house, Play, then the alert's button\n"
                        << house.x << "," << house.y << "@400\n"
                        << play.x << "," << play.y << "@460\n"
                        << addCoins.x << "," << addCoins.y << "@520\n";
    const std::filesystem::path picture = BUILD / "screenshots" / "no_coins_alert_binary.png";
    std::filesystem::create_directories(picture.parent_path());
    // The picture is taken at frame 510, between Play at 460 and the alert's button at 520, so it
    // shows the alert. The run ends at 600, leaving 80 frames for the shop to open.
    const testing::BinaryRun run =
        runBinary("--headless --offline --storage '" + storage.string() + "' --taps '" + taps.string() +
                  "' --frames 600 --screenshot '" + picture.string() + "@510'");
    ASSERT_EQ(run.code, 0) << run.err;
    const std::string& log = run.err;
    // Gives the place of the first mention in the log, or npos when there is none.
    const auto shownAt = [&](const std::string& panels) { return log.find(panels); };
    EXPECT_NE(shownAt("panels LevelStartPanel,NoCurrencyAlert"), std::string::npos) << log;
    EXPECT_NE(shownAt("AddCurrencyPanel"), std::string::npos) << "the button opens the shop\n" << log;
    // Holds only together with the two checks above: npos is the largest position, so a shop that
    // was never logged would also count as later than the alert.
    EXPECT_LT(shownAt("NoCurrencyAlert"), shownAt("AddCurrencyPanel")) << log;
    EXPECT_EQ(log.find("missing"), std::string::npos) << log;
}

// The counterpart of the button that leads to the shop: neither a panel nor an advert trigger may
// follow, not even within the second in which the alert closes.
TEST_F(ShopAlertsInTheGame, CancelLeavesTheNoCurrencyAlertAndOpensNothing) {
    openAlert(OpenAlertEvent::NO_CURRENCY_ALERT, "coins");
    auto alert = shown<NoCurrencyAlert>();
    ASSERT_NE(alert, nullptr);
    tap(*alert->cancelButton());
    seconds(1);
    EXPECT_EQ(shown<NoCurrencyAlert>(), nullptr);
    EXPECT_TRUE(opened.empty());
}

TEST_F(ShopAlertsInTheGame, OverALevelTheNoCurrencyAlertPausesItAndEitherButtonResumesIt) {
    fullLives();
    ASSERT_NO_FATAL_FAILURE(playFromHouse(4));
    // Both passes run in the same level, so the second also shows that the game can be paused
    // again after the first has resumed it.
    for (bool toTheShop : {false, true}) {
        SCOPED_TRACE(toTheShop ? "add coins" : "cancel");
        openAlert(OpenAlertEvent::NO_CURRENCY_ALERT, Value{{"currency", "coins"}});
        auto alert = shown<NoCurrencyAlert>();
        ASSERT_NE(alert, nullptr);
        EXPECT_TRUE(GameController::isPaused());
        tap(toTheShop ? *alert->addCurrencyButton() : *alert->cancelButton(), 1);
        // Looked at only for Cancel, where the level must run on without waiting for the alert to
        // be gone. On the way to the shop the pause is checked a second later, when the shop holds
        // it.
        if (!toTheShop) {
            EXPECT_FALSE(GameController::isPaused()) << "resumed as the close starts";
        }
        seconds(1);
        if (toTheShop) {
            EXPECT_TRUE(GameController::isPaused()) << "the shop holds the level in turn";
            auto shop = shown<AddCurrencyPanel>();
            ASSERT_NE(shop, nullptr);
            tap(*shop->closeButton());
            seconds(1);
        }
        // Reached by both passes: after Cancel directly, and after the shop once its own close
        // button has been tapped.
        EXPECT_FALSE(GameController::isPaused());
    }
}

TEST_F(ShopAlertsInTheGame, TheNoLivesAlertLeadsToTheLivesPanelWithItsOwnInput) {
    // The lives panel must receive this record unchanged. The expected line is built from the same
    // value, so the order in which its fields are written does not matter.
    const Value input = {{"levelNo", 4}, {"isEgl", false}};
    openAlert(OpenAlertEvent::NO_LIVES_ALERT, input);
    auto alert = shown<NoLivesAlert>();
    ASSERT_NE(alert, nullptr);
    EXPECT_TRUE(showsText(*alert, "Out of lives"));
    EXPECT_EQ(alert->addLivesButton()->label(), "Get lives");
    ASSERT_NE(alert->iconImage(), nullptr);
    // Compared with the very texture the assets manager gives for that name, so another picture in
    // its place would fail.
    EXPECT_EQ(alert->iconImage()->texture(), Context::assetsManager().getTexture("panels/shockedPuff"));
    tap(*alert->addLivesButton());
    EXPECT_EQ(opened, std::vector<std::string>{"addLivesPanel " + input.dump()});
    seconds(1);
    EXPECT_EQ(shown<NoLivesAlert>(), nullptr);
}

TEST_F(ShopAlertsInTheGame,
       CancellingTheNoLivesAlertShowsOtherGamesOnlyWhenThereAreAndAlwaysTellsTheAdverts) {
    struct Case {
        const char* document;
        std::vector<std::string> opened;
    };
    const std::string promo = R"(crossPromotionPanel {"slot":"out_of_lives"})";
    const std::string refused = "triggerAd RejectLivesBuying";
    // The first document has games, but under more_games, so only the refusal is told. The second
    // has them under out_of_lives, and then the panel request must come before the refusal.
    const Case cases[] = {
        {R"({"more_games": [{"game_name": "Seal Slide", "weight": 1, "urls": []}]})", {refused}},
        {R"({"out_of_lives": [{"game_name": "Seal Slide", "weight": 1, "urls": []}]})", {promo, refused}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.document);
        Context::crossPromotionModel().parseCrossPromoData(c.document);
        opened.clear();
        openAlert(OpenAlertEvent::NO_LIVES_ALERT, Value{{"levelNo", 4}, {"isEgl", false}});
        auto alert = shown<NoLivesAlert>();
        ASSERT_NE(alert, nullptr);
        tap(*alert->cancelButton());
        EXPECT_EQ(opened, c.opened);
        seconds(1);
        EXPECT_EQ(shown<NoLivesAlert>(), nullptr);
        // In the second case the panel with other games is now open and has to go before the test
        // ends; in the first there is none to close.
        Context::popUpManager().closeAllPanels();
        seconds(1);
    }
}

TEST_F(ShopAlertsInTheGame, TheAwardCoinAlertTellsTheAmountAndOkClosesIt) {
    // The amount given here must turn up inside the sentence: 25 becomes "You got 25 coins.
    // Enjoy!".
    openAlert(OpenAlertEvent::AWARD_COIN_ALERT, Value{{"amount", 25}});
    auto alert = shown<AwardCoinAlert>();
    ASSERT_NE(alert, nullptr);
    EXPECT_TRUE(showsText(*alert, "Free coins!"));
    EXPECT_TRUE(showsText(*alert, "You got 25 coins. Enjoy!"));
    screenshot("award_coin_alert.png");
    EXPECT_FALSE(logged("missing texture"));
    tap(*alert->okButton());
    seconds(1);
    EXPECT_EQ(shown<AwardCoinAlert>(), nullptr);
}

// Every alert whole on the stage, its texts and buttons inside its support.
TEST_F(ShopAlertsOnATablet, TheAlertsStandWholeOnBothShapes) {
    for (const std::string size : {"tablet", "phone"}) {
        // The first pass uses the game SetUp started at 768 by 1024. The second needs another
        // window, so that game is stopped and dropped before a new one starts at 450 by 800.
        if (size == "phone") {
            stopGame();
            game.reset();
            startGame(true, {450, 800});
            ASSERT_NO_FATAL_FAILURE(untilScreen(GameApp::MAP_SCREEN));
            frames(60);
        }
        const std::pair<std::string, Value> alerts[] = {
            {OpenAlertEvent::NO_CURRENCY_ALERT, "coins"},
            {OpenAlertEvent::NO_CURRENCY_ALERT, "cash"},
            {OpenAlertEvent::NO_LIVES_ALERT, Value{{"levelNo", 4}, {"isEgl", false}}},
            {OpenAlertEvent::AWARD_COIN_ALERT, Value{{"amount", 25}}},
        };
        for (const auto& [id, input] : alerts) {
            openAlert(id, input);
            const auto& layer = Context::layersManager().getLayer(LayersManager::PANELS_LAYER)->children();
            ASSERT_FALSE(layer.empty());
            // The last child of the layer is drawn on top, which makes it the alert just opened.
            // Its bounds are compared with the stage's edges, so they are taken in the stage's
            // terms and include its children.
            const platform::Rectangle box = layer.back()->getBounds(nullptr);
            EXPECT_GE(box.y, 0) << id;
            EXPECT_LE(box.bottom(), AlignUtil::STAGE_HEIGHT) << id;
            EXPECT_GE(box.x, 0) << id;
            EXPECT_LE(box.right(), AlignUtil::STAGE_WIDTH) << id;
            // The currency alert comes twice, so its word goes into the name to keep the pictures
            // apart: the inputs coins and cash give _coins_tablet.png and _cash_tablet.png after
            // the same id.
            screenshot(id + "_" + (input.is_string() ? input.get<std::string>() : "shown") + "_" + size +
                       ".png");
            // Clears the layer, so that its last child in the next round is the next alert.
            Context::popUpManager().closeAllPanels();
            seconds(1);
        }
        EXPECT_FALSE(logged("missing texture"));
    }
}

}  // namespace
}  // namespace dromly
