/*
 * Drives a real server process over HTTP and checks what it stores for its players, mostly by
 * sending calls and then reading a fresh start-up reply. ServerRulesTest starts the server and
 * signs up a guest; `api` and `form` build requests, `send` waits for the answer, and `batch`
 * wraps queued calls whose outcome texts are compared. ServerOptionsTest reuses these helpers but
 * leaves the start to its tests, because content files, seeds and keys must be set before the
 * process runs. The database file outlives a restart within a test, and `guest` is the player that
 * batches go to by default.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "DrawSource.h"
#include "ServerProcess.h"
#include "platform/codec/Digest.h"
#include "platform/codec/JsonText.h"
#include "platform/native/SandboxReceipt.h"
#include "platform/net/CurlHttpClient.h"
#include "platform/net/HttpRequest.h"
#include "tests/support/DromlyBinary.h"
#include "tests/support/TempFolder.h"

namespace {

using platform::Value;

// A table of the game data the server is given.
Value shippedTable(const std::string& name) {
    // Read from the source tree, so that expected prices and awards follow the shipped data
    // instead of being copied into the tests. The empty braces stand for the end-of-stream
    // iterator, which makes the string take the whole file.
    std::ifstream in(std::string(DROMLY_SOURCE_DIR) + "/data/gamedata/" + name + ".json");
    return Value::parse(std::string(std::istreambuf_iterator<char>(in), {}));
}

// The defaults are what `send` hands back when no answer came in time: status 0 matches neither a
// success nor one of the refusals the tests expect.
struct Reply {
    int status = 0;
    Value body;
};

// What the server keeps of the calls it is sent, seen through its replies.
class ServerRulesTest : public ::testing::Test {
protected:
    // Signing up with an empty id makes the server create a guest and name it. The id is kept in
    // `guest`, because the later calls have to name the player they are for.
    void SetUp() override {
        ASSERT_TRUE(server.start());
        guest = signUp("");
    }

    // Sends one call the way the game does: the parameters go as JSON text in the form field
    // `data`, and the player is named in the USERID header. Signature and message id are sent
    // empty. An empty user id is how `signUp` asks for a new guest.
    Reply api(const std::string& endpoint, const Value& params, const std::string& userId) {
        platform::HttpRequest request;
        request.url = server.url("/" + endpoint);
        request.headers = {{"USERID", userId}, {"SIGNATURE", ""}, {"MESSAGEID", ""}};
        request.setForm(
            std::vector<std::pair<std::string, std::string>>{{"data", platform::JsonText::write(params)}});
        return send(std::move(request));
    }
    // Posts plain form fields without the player headers of `api`. Endpoints reached this way
    // learn the player from a field such as `src_user_id` or `userId`, and the proof from `token`
    // or `hash`.
    Reply form(const std::string& path, const std::vector<std::pair<std::string, std::string>>& fields) {
        platform::HttpRequest request;
        request.url = server.url(path);
        request.setForm(fields);
        return send(std::move(request));
    }
    // Turns the client's callbacks into a plain return value: either callback fills `reply`, and
    // the client is run until one has. The wait is bounded by the 300 turns of `runUntil`, after
    // which the empty Reply is returned.
    Reply send(platform::HttpRequest request) {
        std::optional<Reply> reply;
        client.send(
            std::move(request),
            [&](const platform::HttpResponse& r) {
                // A body that is not JSON is kept as a string value, so that a failed comparison
                // can still show what the server said.
                auto parsed = platform::JsonText::parse(r.body);
                reply = Reply{r.status, parsed ? parsed.value() : Value(r.body)};
            },
            [&](const platform::HttpError& e) {
                // The body of an error is not parsed here and stays text; `errorCode` further down
                // therefore parses a string body itself before it looks for the code.
                reply = Reply{e.status, Value(e.body)};
            });
        servertest::runUntil(client, [&] { return reply.has_value(); });
        return reply.value_or(Reply{});
    }
    // Returns the id the server settled on, or an empty string for a status other than 200. Tests
    // of refused sign-ups compare with that empty string, so a refusal must not end in an
    // assertion here.
    std::string signUp(const std::string& userId, const Value& token = nullptr) {
        Reply reply =
            api("single/initGame", {{"token", token}, {"ver", "v10.0.680"}, {"platform", "Android"}}, userId);
        return reply.status == 200 ? reply.body["userData"]["userId"].get<std::string>() : "";
    }
    // The player starts a session with a token, as a signed-in device does;
    // the token, which proves the player's gift posts.
    std::string session(const std::string& userId) {
        // The token is derived from the id, so asking twice for the same player gives the same
        // one: player 10001 gets "session-10001". The start-up call has to come before the token
        // is used, since that is how the server learns it.
        const std::string token = "session-" + userId;
        api("single/initGame", {{"token", token}, {"ver", "v10.0.680"}, {"platform", "Android"}}, userId);
        return token;
    }
    // Another start-up of an existing player, without a token. Its reply is the tests' view of the
    // stored records, so they take it again after a change instead of trusting an older copy.
    Value init(const std::string& userId) {
        return api("single/initGame", {{"token", nullptr}, {"ver", "v10.0.680"}, {"platform", "Android"}},
                   userId)
            .body;
    }
    // Wraps the calls in the list that `processCalls` takes. The body normally holds `results`,
    // one outcome per call in the order sent, but a lone `setEndGameExpire` is answered with a
    // bare number. An empty `userId` stands for the guest.
    Value batch(const std::vector<std::pair<std::string, Value>>& calls, const std::string& userId = "") {
        Value list = Value::array();
        for (const auto& [endpoint, params] : calls)
            list.push_back({{"endpoint", endpoint},
                            {"params", params},
                            {"isEncrypted", false},
                            {"pendingAnswer", false}});
        return api("processCalls", list, userId.empty() ? guest : userId).body;
    }

    // The guest has won levels 1 to `last`, the way the device reports them.
    void winLevels(int last) {
        // Counts from level 1 again on each use, so winLevels(2) after winLevels(1) reports level
        // 1 a second time. The scores also earn experience, which may bring a level-up award;
        // tests that compare coins read the balance after this call, not before.
        std::vector<std::pair<std::string, Value>> calls;
        for (int level = 1; level <= last; ++level)
            calls.push_back({"single/saveUserData",
                             {{"levelNo", level}, {"score", 1000}, {"stars", 1}, {"fails", 0}, {"fuuu", 0}}});
        batch(calls);
    }

    // The members are built in this order because the server's database path needs the folder.
    // They go in reverse, so the server process has been stopped by the time its folder is
    // destroyed.
    TempFolder folder;
    servertest::ServerProcess server{(folder.path() / "server.db").string()};
    platform::CurlHttpClient client;
    std::string guest;
};

TEST_F(ServerRulesTest, LevelResultsKeepTheBestScoreAndStarsInTheCompactLists) {
    // Level 5 is reported twice, with level 2 in between, to show that a repeated level updates
    // its own entry and does not add a third one.
    batch(
        {{"single/saveUserData", {{"levelNo", 5}, {"score", 900}, {"stars", 2}, {"fails", 0}, {"fuuu", 1}}},
         {"single/saveUserData", {{"levelNo", 2}, {"score", 300}, {"stars", 1}, {"fails", 4}, {"fuuu", 0}}},
         {"single/saveUserData", {{"levelNo", 5}, {"score", 400}, {"stars", 1}, {"fails", 0}, {"fuuu", 1}}}});
    Value user = init(guest)["userData"];
    // The lists run in parallel, in the order the levels were first reported: index 0 is level 5
    // and index 1 is level 2. Reading across index 0 gives level 5, score 900, 2 stars, no fails;
    // the later 400 with 1 star changed neither score nor stars.
    EXPECT_EQ(user["levelNums"], Value::parse("[5,2]"));
    EXPECT_EQ(user["highScores"], Value::parse("[900,300]")) << "a worse score keeps the best";
    EXPECT_EQ(user["levelStars"], Value::parse("[2,1]"));
    EXPECT_EQ(user["levelFails"], Value::parse("[0,4]"));
    EXPECT_EQ(user["fuuuFactor"], Value::parse("[1,0]"));
}

// The server reads the experience table the way the game does: row k is
// experience level k + 1, and a level-up pays the row of the level reached.
TEST_F(ServerRulesTest, ExperienceLevelsAndTheirAwardsFollowTheGamesReadingOfTheTable) {
    // In a row of this table, column 0 holds the points the level needs, column 1 its cash and
    // column 2 its coins. The check on the first row makes sure that level 1 needs nothing and
    // pays nothing, which the sums below count on.
    Value rows = shippedTable("EXPERIENCE_LEVELS");
    ASSERT_EQ(rows[0], Value::parse("[0,0,0]"));
    int level2 = rows[1][0].get<int>();
    int level3 = rows[2][0].get<int>();
    // One life is spent first, so that the refill checked at the end has something to fill; with
    // all slots full that check would hold even without a level-up.
    batch({{"single/removeLife", Value::object()}});
    Value before = init(guest)["userData"];
    int coins = before["coins"].get<int>();
    int cash = before["cash"].get<int>();

    // Short of row 1: still level 1.
    batch({{"single/saveUserData",
            {{"levelNo", 1}, {"score", (level2 - 1) * 10}, {"stars", 0}, {"fails", 1}, {"fuuu", 0}}}});
    EXPECT_EQ(init(guest)["userData"]["xpLevel"], 1);

    // A result is worth a tenth of its score in points. The first one left level2 - 1 points, and
    // this one adds level3 - level2 + 1, which comes to exactly level3. If the thresholds were 100
    // and 250, that would be 99 + 151 = 250. Two levels are passed in one step, yet only the row
    // of level 3 pays.
    batch(
        {{"single/saveUserData",
          {{"levelNo", 1}, {"score", (level3 - level2 + 1) * 10}, {"stars", 0}, {"fails", 2}, {"fuuu", 0}}}});
    Value reply = init(guest);
    EXPECT_EQ(reply["userData"]["points"], level3);
    EXPECT_EQ(reply["userData"]["xpLevel"], 3);
    EXPECT_EQ(reply["userData"]["coins"], coins + rows[2][2].get<int>()) << "one award: the row of level 3";
    EXPECT_EQ(reply["userData"]["cash"], cash + rows[2][1].get<int>());
    EXPECT_EQ(reply["lives"]["lives"], reply["lives"]["lifeSlots"]) << "a level-up refills the lives";
}

// A purchase as the sandbox store signs it, in the Google Play form: the
// JSON text and its signature.
Value signedPurchase(const std::string& orderId, const std::string& storeId,
                     const std::string& key = platform::SandboxReceipt::SIGNING_KEY, int purchaseState = 0) {
    // The text is written out once and used both as the receipt and as what is signed. Signing one
    // dump and sending another would tie the signature to a text the server does not see.
    const std::string json =
        Value{{"orderId", orderId}, {"productId", storeId}, {"purchaseState", purchaseState}}.dump();
    return {
        {"orderId", orderId}, {"receipt", json}, {"signature", platform::SandboxReceipt::sign(json, key)}};
}

// The store's product id that the server accepts for package "1002", worth 550 coins in the tests
// below.
const std::string COINS_2 = "com.tolvane.dromly.coins2";

TEST_F(ServerRulesTest, QueuedCallsChangeTheRecordsTheNextStartUpHandsBack) {
    int coins = init(guest)["userData"]["coins"].get<int>();
    // The calls run in order and a refused one does not stop those after it. The free movesBonus
    // package is asked for before `setTutorialStep`, because a completed step no longer has a free
    // package to give.
    Value results = batch({{"removeCoins", {{"amount", 30}}},
                           {"removeCoins", {{"amount", -100}}},
                           {"addHelper", {{"helper", "movesBonus"}}},
                           {"single/buyHelpers",
                            {{"helper", "movesBonus"}, {"inPackage", 3}, {"cost", 0}, {"purchaseId", "p1"}}},
                           {"removeHelper", {{"helper", "movesBonus"}}},
                           {"removeHelper", {{"helper", "bomb"}}},
                           {"setTutorialStep", {{"tutorialStep", "level9_0_extraMovesPrelevel"}}},
                           {"changeLocale", {{"locale", "de"}}},
                           {"rateGame", {{"platform", "Android"}}},
                           {"rateGame", {{"platform", "Android"}}},
                           {"single/removeLife", nullptr},
                           {"single/removeLife", nullptr}})["results"];
    std::vector<std::string> outcomes;
    for (const Value& result : results)
        outcomes.push_back(result["outcome"].get<std::string>());
    EXPECT_EQ(outcomes,
              (std::vector<std::string>{
                  "applied", "refused: a negative spending credits nothing",
                  "refused: a booster is paid by its purchase or its gift, not on the device's word",
                  "applied", "applied", "refused: no unit of bomb left", "applied", "applied", "applied",
                  "refused: rated before on this platform", "applied", "applied"}));
    // What the outcome texts claim is compared with the records themselves. Of the two spendings
    // only the 30 counts, of the two ratings only the first pays, and the package of 3 less the
    // one unit used leaves 2.
    Value reply = init(guest);
    int rateBonus = shippedTable("CONFIG")["RATE_PANEL_BONUS"].get<int>();
    EXPECT_EQ(reply["userData"]["coins"], coins - 30 + rateBonus)
        << "a negative spending credits nothing, and rating pays once";
    EXPECT_EQ(reply["helpers"], Value::parse(R"([{"name":"movesBonus","amount":2,"cooldown":0}])"))
        << "the teaching step's free package, one unit used";
    EXPECT_EQ(reply["tutorials"], Value::parse(R"({"level9_0_extraMovesPrelevel":true})"));
    EXPECT_EQ(reply["userData"]["locale"], "de");
    EXPECT_EQ(reply["userData"]["ratings"], Value::parse(R"({"Android":true})"));
    // Two of the five lives were removed. The count is read as a double, and the tolerance leaves
    // room for a small fraction.
    EXPECT_NEAR(reply["lives"]["lives"].get<double>(), 3, 0.01);

    // The coins package is bought first so that there are coins for the refill, which the game
    // data prices at 900. `update` merges the order id, the receipt and the signature into the
    // call's own fields.
    Value purchase = {{"packageId", "1002"}, {"currency", "USD"}, {"platform", "Android"}};
    purchase.update(signedPurchase("GPA.71", COINS_2));
    ASSERT_EQ(api("verifyPayment", purchase, guest).body["transactionStatus"], 800);
    batch({{"single/buyLives", nullptr}});
    EXPECT_EQ(api("single/getLives", Value::object(), guest).body["lives"], 5) << "a refill paid for";
}

// The end-game loop's results: a won position is paid once, only as the
// stored current position, and only with the gift box the served END_GAME
// puts there; anything else is refused and pays nothing.
TEST_F(ServerRulesTest, AWonLoopPositionPaysItsServedGiftBoxOnce) {
    // The first box of the served list belongs to position 5. The positions before it have no box
    // and are reported with null awards, but they still pay `winCoins`.
    const Value gifts = shippedTable("END_GAME")["info"][0]["rewards"];
    const int winCoins = shippedTable("END_GAME")["info"][0]["winCoinReward"].get<int>();
    ASSERT_GT(winCoins, 0);
    // Reduces a batch to its outcome texts. The check for `results` comes first and prints the
    // whole reply, since a refused batch would otherwise show only as an empty list.
    auto outcomes = [this](const std::vector<std::pair<std::string, Value>>& calls) {
        std::vector<std::string> list;
        const Value reply = batch(calls);
        EXPECT_TRUE(reply.contains("results")) << reply.dump();
        for (const Value& result : reply["results"])
            list.push_back(result["outcome"].get<std::string>());
        return list;
    };
    // A win as the device reports it. The set counts as complete from position 15, the
    // `level_count` the set is started with below, so the five positions won here all send false.
    auto won = [](int position, const Value& awards) {
        return std::pair<std::string, Value>{
            "single/completeEndGame",
            {{"end_game_level", position}, {"awards_data", awards}, {"set_complete", position >= 15}}};
    };
    const Value forged = {{"coins", 100000}};
    // A win reported before `startEndGame` has no stored position to be compared with, so it is
    // refused for that reason and not for its position.
    EXPECT_EQ(outcomes({won(1, nullptr)}),
              (std::vector<std::string>{"refused: no end-game set was started"}));
    batch({{"single/startEndGame", {{"seed", 1234561}, {"level_count", 15}}}});
    // Taken after the set was started and before the first win, so that the difference to `after`
    // holds only what the wins paid.
    const Value before = init(guest);
    // The first win moves the current position from 1 to 2. The repeat then names a position
    // already passed, the forged box is refused without moving on, and position 5 lies too far
    // ahead even with its true box.
    EXPECT_EQ(outcomes({won(1, nullptr), won(1, nullptr), won(2, forged), won(5, gifts[0])}),
              (std::vector<std::string>{"applied", "refused: not the current position",
                                        "refused: awards_data is not the gift box of position 2",
                                        "refused: not the current position"}));
    // Position 2 is lost once and then won, which the history has to show. At position 5 the
    // forged box comes before the true one: the refusal leaves the position open, so the true box
    // is still paid, and sending it again finds position 6 current.
    EXPECT_EQ(outcomes({{"single/failEndGame", {{"end_game_level", 2}, {"is_close", true}}},
                        won(2, nullptr),
                        won(3, nullptr),
                        won(4, nullptr),
                        won(5, forged),
                        won(5, gifts[0]),
                        won(5, gifts[0])}),
              (std::vector<std::string>{"applied", "applied", "applied", "applied",
                                        "refused: awards_data is not the gift box of position 5", "applied",
                                        "refused: not the current position"}));
    const Value after = init(guest);
    EXPECT_EQ(after["userData"]["coins"],
              before["userData"]["coins"].get<int>() + gifts[0]["coins"].get<int>() + 5 * winCoins)
        << "the gift box pays once, the forged one never, and each of the five won positions its coins";
    EXPECT_EQ(after["endGame"]["current_level"], 6);
    // One entry per position won, with the position in front. Position 2 is the one that was
    // failed with `is_close` set, and it alone ends in 1,1; a refused call leaves no entry.
    EXPECT_EQ(after["endGame"]["history"],
              Value::parse("[[1,1,0,0],[2,1,1,1],[3,1,0,0],[4,1,0,0],[5,1,0,0]]"));
    // The gift box and the player's records name a booster by different keys, `helper` and `name`.
    // The amount must equal that of the box exactly, so a box paid twice would not pass.
    const Value helper = gifts[0]["helpers"][0];
    bool credited = false;
    for (const Value& entry : after["helpers"])
        credited = credited || (entry["name"] == helper["helper"] && entry["amount"] == helper["amount"]);
    EXPECT_TRUE(credited) << after["helpers"].dump();
    // The deadline's answer is the bare number of server seconds.
    const Value deadline = batch({{"single/setEndGameExpire", {{"levels_remaining", 10}}}});
    EXPECT_TRUE(deadline.is_number_integer()) << deadline.dump();
}

TEST_F(ServerRulesTest, TheDailySpinIsFreeOnceThenPaidAndCreditsItsAward) {
    Value before = init(guest);
    EXPECT_EQ(before["dailyBonus"]["freeSpin"], true);
    // The answer to a spin is a bare number, the id of a pay table row, and not an object. The
    // device is told which row came up, while the server books the award on its own.
    Reply free = api("single/awardDailyBonus", {{"paid", false}, {"token", nullptr}}, guest);
    ASSERT_EQ(free.status, 200);
    ASSERT_TRUE(free.body.is_number());
    Value after = init(guest);
    EXPECT_EQ(after["dailyBonus"]["freeSpin"], false);
    // The wait is given in seconds, and more than 86000 of the 86400 in a day must be left right
    // after the free spin.
    EXPECT_GT(after["dailyBonus"]["timeOut"].get<double>(), 86000);

    // With the free spin gone, a second one has to be paid for. `after` was read between the two
    // spins, so it is the balance that the price of 20 is taken from.
    Reply paid = api("single/awardDailyBonus", {{"paid", true}, {"token", nullptr}}, guest);
    ASSERT_EQ(paid.status, 200);
    Value table = after["dailyBonus"]["config"]["payTable"];
    Value award;
    // The row is looked up by the id the server answered, because the draw is not known beforehand
    // here. An id that is in no row leaves `award` null, and the next assertion stops there.
    for (const Value& row : table)
        if (row["id"] == paid.body)
            award = row["award"];
    ASSERT_TRUE(award.is_object()) << "the answer is an id of the pay table";
    EXPECT_EQ(init(guest)["userData"]["coins"],
              after["userData"]["coins"].get<int>() - 20 + award["coins"].get<int>())
        << "the spin cost is taken and the award paid";
}

TEST_F(ServerRulesTest, AReceiptIsVerifiedOnceAndCreditsItsProduct) {
    int coins = init(guest)["userData"]["coins"].get<int>();
    Value purchase = {{"packageId", "1002"},
                      {"currency", "USD"},
                      {"platform", "Android"},
                      {"isGuest", true},
                      {"sandbox", true}};
    purchase.update(signedPurchase("GPA.1", COINS_2));
    // A space at the end leaves the JSON with the same meaning, but it is no longer the text that
    // was signed. The signature has to cover the bytes as sent, not the parsed content.
    Value forged = signedPurchase("GPA.4", COINS_2);
    forged["receipt"] = forged["receipt"].get<std::string>() + " ";
    // The App Store form has no separate signature: the field is empty and the proof lies in the
    // receipt itself. The empty signature is accepted with this form only; the Android case in the
    // next test is refused.
    Value appStore = {
        {"orderId", "SBX.5"},
        {"signature", ""},
        {"platform", "iOS"},
        {"receipt", platform::SandboxReceipt::makeReceipt(
                        Value{{"orderId", "SBX.5"}, {"productId", COINS_2}, {"purchaseState", 0}}.dump())}};
    struct Case {
        std::string what;
        Value change;
        int status;
    };
    // Each case lays its changes over the same base purchase, and the cases share one server, so
    // their order counts: the second sends the first one's order again. The statuses are 800
    // accepted, 801 no receipt, 802 order already used, 803 unknown package and 804 a receipt that
    // does not prove the purchase.
    for (const Case& c :
         {Case{"accepted", Value::object(), 800}, Case{"the same order again", Value::object(), 802},
          Case{"no receipt", {{"orderId", "GPA.2"}, {"receipt", ""}}, 801},
          Case{"unknown product", {{"orderId", "GPA.3"}, {"packageId", "gold_bars"}}, 803},
          Case{"a changed receipt", forged, 804},
          Case{"a receipt of another order", {{"orderId", "GPA.6"}}, 804},
          Case{"a receipt of another product", signedPurchase("GPA.7", "com.tolvane.dromly.coins1"), 804},
          Case{"a receipt signed with another key", signedPurchase("GPA.8", COINS_2, "forger"), 804},
          Case{"a pending purchase",
               signedPurchase("GPA.9", COINS_2, platform::SandboxReceipt::SIGNING_KEY, 2), 804},
          Case{"an App Store receipt", appStore, 800}}) {
        SCOPED_TRACE(c.what);
        Value params = purchase;
        params.update(c.change);
        Value reply = api("verifyPayment", params, guest).body;
        EXPECT_EQ(reply["transactionStatus"], c.status);
        // The reply names the order it speaks of, for refused purchases as well as accepted ones,
        // so an answer can be matched with its order.
        EXPECT_EQ(reply["orderId"], params["orderId"]);
    }
    Value reply = init(guest);
    // Two of the ten cases were accepted, the first order and the App Store one, at 550 coins
    // apiece.
    EXPECT_EQ(reply["userData"]["coins"], coins + 2 * 550) << "credited once for each good order";
    EXPECT_EQ(reply["isBuyer"], true);
}

// Each receipt for the 550 coins of package "1002", followed by the balance
// the server stores: only the first good one pays, whoever sends it again.
TEST_F(ServerRulesTest, ReceiptsForAPackageAndTheBalanceEachLeaves) {
    const std::string other = signUp("");
    const int start = init(guest)["userData"]["coins"].get<int>();
    Value valid = signedPurchase("GPA.100", COINS_2);
    // The signature of this one is good, made with the right key over its own text. It must fail
    // only because the product it names is not that of package "1002".
    Value resigned = signedPurchase("GPA.101", "com.tolvane.dromly.coins3");
    resigned["orderId"] = "GPA.101";
    Value badSignature = signedPurchase("GPA.102", COINS_2);
    badSignature["signature"] = std::string(64, '0');
    Value noSignature = signedPurchase("GPA.103", COINS_2);
    noSignature["signature"] = "";
    struct Case {
        std::string what;
        Value receipt;
        std::string packageId;
        const std::string* player;
        int status;
        int credited;
    };
    // The cases build on each other: the first uses up order GPA.100, so the next two are refused
    // as repeats, once from the same player and once from another. An order belongs to the whole
    // server, not to one player's records.
    for (const Case& c : {Case{"valid", valid, "1002", &guest, 800, 550},
                          Case{"the same again", valid, "1002", &guest, 802, 0},
                          Case{"the same by another player", valid, "1002", &other, 802, 0},
                          Case{"a re-signed copy naming another product", resigned, "1002", &guest, 804, 0},
                          Case{"a bad signature", badSignature, "1002", &guest, 804, 0},
                          Case{"an empty signature on Android", noSignature, "1002", &guest, 804, 0},
                          Case{"a valid receipt claimed for package 1003", signedPurchase("GPA.104", COINS_2),
                               "1003", &guest, 804, 0}}) {
        SCOPED_TRACE(c.what);
        // The balance measured is the guest's, also in the case the other player sends. That the
        // other player gained nothing from it is shown by `isBuyer` after the loop.
        const int before = init(guest)["userData"]["coins"].get<int>();
        Value params = {{"packageId", c.packageId}, {"platform", "Android"}, {"sandbox", true}};
        params.update(c.receipt);
        EXPECT_EQ(api("verifyPayment", params, *c.player).body["transactionStatus"], c.status);
        EXPECT_EQ(init(guest)["userData"]["coins"].get<int>() - before, c.credited);
    }
    EXPECT_EQ(init(guest)["userData"]["coins"], start + 550);
    EXPECT_EQ(init(other)["isBuyer"], false) << "the other player's replay made no buyer";
}

TEST_F(ServerRulesTest, AGuestMergedIntoASocialAccountKeepsItsProgressUnderTheNewId) {
    // The score of 700 gives the guest a record that can be recognised under the new id. The coins
    // are read after it, so that whatever the win paid is part of the sum expected from the merge.
    batch(
        {{"single/saveUserData", {{"levelNo", 1}, {"score", 700}, {"stars", 3}, {"fails", 0}, {"fuuu", 0}}}});
    const int coins = init(guest)["userData"]["coins"].get<int>();
    const Value bonus = init(guest)["config"]["MERGE_GUEST_BONUS"];
    ASSERT_TRUE(bonus.is_number()) << "the welcome panel names the bonus";
    // The social account makes the call and names the guest to take over, not the other way round.
    // Its id is new to the server, and the token lets the merge create it.
    Value merged =
        api("single/mergeGuestToFb", {{"guestId", guest}, {"token", "tok"}, {"platform", "Android"}}, "10001")
            .body;
    EXPECT_EQ(merged["userId"], "10001");
    Value reply = init("10001");
    EXPECT_EQ(reply["userData"]["userId"], "10001");
    EXPECT_EQ(reply["userData"]["coins"], coins + bonus.get<int>()) << "the guest's coins and the bonus";
    EXPECT_EQ(
        api("single/mergeGuestToFb", {{"guestId", guest}, {"token", "tok"}, {"platform", "Android"}}, "10001")
            .status,
        403)
        << "a merge sent again pays nothing";
    // Read again after the second merge: the 403 alone would not show that the bonus was left
    // unpaid.
    EXPECT_EQ(init("10001")["userData"]["coins"], coins + bonus.get<int>());
    EXPECT_EQ(reply["userData"]["highScores"], Value::parse("[700]"));
    // From here on `guest` names a player that no longer exists. Calls that fall back on it, such
    // as `batch` without a user id, would be refused.
    EXPECT_EQ(api("single/getLives", Value::object(), guest).status, 403) << "the guest id is gone";

    // A new social account comes with its token; an unknown guest does not.
    EXPECT_EQ(signUp("10002", "tok2"), "10002");
    EXPECT_EQ(signUp("GUESTffff"), "");
    EXPECT_EQ(signUp("10003"), "") << "no token, no new account";
}

TEST_F(ServerRulesTest, AGiftSentToAPlayerWaitsInItsStartUpReplyUntilDeleted) {
    std::string friendId = signUp("");
    // The receivers and the payload are JSON texts inside form fields, so the friend's id has to
    // be quoted within its list. `session` runs while the fields are built, which makes the token
    // known before the post goes out.
    Reply sent = form("/sendGift", {{"src_user_id", guest},
                                    {"dst_users", "[\"" + friendId + "\"]"},
                                    {"payload", R"({"gift": "life", "qty": 1})"},
                                    {"token", session(guest)}});
    EXPECT_EQ(sent.body["sent"], 1);
    Value gifts = init(friendId)["fbData"]["gifts"];
    ASSERT_EQ(gifts.size(), 1u);
    EXPECT_EQ(gifts[0]["from"]["id"], guest);
    // The quantity is sent as the number 1 and comes back as the text "1", so comparing with the
    // payload as sent would fail.
    EXPECT_EQ(gifts[0]["data"], Value::parse(R"({"gift":"life","qty":"1"})"));
    // The friend who received the gift deletes it, hence the user id given to `batch`; for the
    // guest who sent it the same request would not be an open gift.
    batch({{"deleteMessages", {{"requests", Value::array({gifts[0]["id"]})}}}}, friendId);
    EXPECT_TRUE(init(friendId)["fbData"]["gifts"].empty());
    EXPECT_EQ(form("/sendGift", {{"src_user_id", "nobody"}, {"dst_users", "[]"}, {"payload", "{}"}}).status,
              403);
}

// A gift written straight into the server's table; its request id.
std::string storedGift(const std::string& database, const std::string& from, const std::string& to,
                       const std::string& gift) {
    // Goes past `/sendGift`, which would refuse a booster, and writes to the database file while
    // the server runs. The id of the new row is the request id the server later finds the gift by.
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(database.c_str(), &db), SQLITE_OK);
    const std::string insert = "INSERT INTO gifts (from_user, to_user, gift, quantity, sent_at) VALUES ('" +
                               from + "', '" + to + "', '" + gift + "', 1, 0)";
    EXPECT_EQ(sqlite3_exec(db, insert.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    const std::string id = std::to_string(sqlite3_last_insert_rowid(db));
    sqlite3_close(db);
    return id;
}

// An accepted gift pays once, from the server's record of what was sent:
// the device's own bookings before its "deleteMessages" are kept and never
// paid, and a request that is closed, another player's or never sent pays
// nothing.
TEST_F(ServerRulesTest, AnAcceptedGiftPaysOnceFromTheServersRecord) {
    const std::string sender = signUp("");
    const std::string other = signUp("");
    // A friend's life a second time comes from someone else: one sender
    // waits a day before the next.
    const std::string second = signUp("");
    // Sends a gift and returns its request id. The post does not give the id, so it is read from
    // the end of the receiver's list, where the newest gift is expected. An empty `from` stands
    // for the first sender.
    auto send = [&](const std::string& to, const std::string& gift, const std::string& from = "") {
        const std::string by = from.empty() ? sender : from;
        form("/sendGift", {{"src_user_id", by},
                           {"dst_users", "[\"" + to + "\"]"},
                           {"payload", R"({"gift":")" + gift + R"(","qty":1})"},
                           {"token", session(by)}});
        return init(to)["fbData"]["gifts"].back()["id"].get<std::string>();
    };
    using Calls = std::vector<std::pair<std::string, Value>>;
    // Builds the batch a device sends on accepting a gift: its own bookings first,
    // `deleteMessages` last. A life has two bookings, `addLife` and `addHelper`, so three outcomes
    // come back; another gift has one booking and gives two.
    auto accept = [](const Value& requests, const std::string& gift = "life") {
        Calls calls = {{"addHelper", {{"helper", gift}}}, {"deleteMessages", {{"requests", requests}}}};
        if (gift == "life")
            calls.insert(calls.begin(), {"single/addLife", nullptr});
        return calls;
    };
    const std::string mine = send(guest, "life");
    const std::string theirs = send(other, "life");
    // A gift the catalogue does not let friends send, kept from before the
    // server refused to take one.
    const std::string booster = storedGift(server.database(), sender, guest, "booster1");
    const std::string twice = send(guest, "life", second);
    // Two lives are taken so that a life paid shows in the count: 5 - 2 = 3, and the one accepted
    // gift brings it to 4.
    batch({{"single/removeLife", nullptr}, {"single/removeLife", nullptr}});
    const std::string booked = "kept: booked by the gift's acceptance";
    auto notOpen = [](const std::string& id) {
        return "refused: request " + id + " is not an open gift to this player";
    };
    // The cases run in this order against the same records. Only the first pays, from 3 to 4
    // lives, and the others must leave the count at 4. The bookings are reported as kept in the
    // refused life batches too; whether anything is paid hangs on the last outcome.
    struct Case {
        std::string what;
        Calls calls;
        std::vector<std::string> outcomes;
        double lives;
    } cases[] = {
        {"the accept at 3 of 5 lives", accept(Value::array({mine})), {booked, booked, "applied"}, 4},
        {"the same batch sent again", accept(Value::array({mine})), {booked, booked, notOpen(mine)}, 4},
        {"another player's request", accept(Value::array({theirs})), {booked, booked, notOpen(theirs)}, 4},
        {"a request never sent", accept(Value::array({"9999"})), {booked, booked, notOpen("9999")}, 4},
        {"one request named twice",
         accept(Value::array({twice, twice})),
         {booked, booked, notOpen(twice)},
         4},
        {"a booster that is no gift",
         accept(Value::array({booster}), "booster1"),
         {booked, "refused: booster1 is not given as a gift"},
         4},
        {"a life on the device's word",
         {{"addHelper", {{"helper", "life"}}}},
         {"refused: a booster is paid by its purchase or its gift, not on the device's word"},
         4},
    };
    // The outcome text, the lives and the boosters are checked after each batch, so that a payment
    // made in spite of a refusal is noticed in the case that caused it.
    for (const Case& c : cases) {
        std::vector<std::string> outcomes;
        const Value sent = batch(c.calls);
        for (const Value& result : sent["results"])
            outcomes.push_back(result["outcome"].get<std::string>());
        EXPECT_EQ(outcomes, c.outcomes) << c.what << ": " << sent.dump();
        Value reply = init(guest);
        EXPECT_NEAR(reply["lives"]["lives"].get<double>(), c.lives, 0.01) << c.what;
        EXPECT_EQ(reply["helpers"], Value::array()) << c.what << ": no booster credited";
    }
    EXPECT_EQ(init(other)["fbData"]["gifts"].size(), 1u) << "another player's gift still waits for them";
    // The two left are the booster and the request that was named twice: refusing a batch does not
    // close the requests in it. The first life is gone from the list because its acceptance was
    // applied.
    EXPECT_EQ(init(guest)["fbData"]["gifts"].size(), 2u) << "the refused requests stay open";
}

TEST_F(ServerRulesTest, ErrorReportsAndAnalyticsAreStoredWithoutTheirTokens) {
    Value config = init(guest)["config"];
    // The addresses in the start-up reply carry the port the server got when it started, so they
    // are compared with `url` and not with a fixed text.
    EXPECT_EQ(config["loggingEndpoint"], server.url("/log"));
    EXPECT_EQ(config["awsRelayEndpoint"], server.url("/analytics"));
    EXPECT_EQ(form("/log", {{"log", "boom"}, {"userId", guest}, {"ver", "v10.0.680"}}).status, 200);
    std::string token = "analytics-token";
    // The proof is the MD5 of the token followed by the user id, so a hash made for one player
    // does not fit another. The call with the hash "0" below is refused with 403.
    std::string hash = platform::Digest::md5Hex(token + guest);
    EXPECT_EQ(
        form("/analytics", {{"userId", guest}, {"token", token}, {"hash", hash}, {"data", "[]"}}).status,
        200);
    EXPECT_EQ(form("/analytics", {{"userId", guest}, {"token", token}, {"hash", "0"}, {"data", "[]"}}).status,
              403);
    // Read from the database file, since no reply shows these reports. Three posts were sent but
    // two rows are expected: the one with the wrong hash left nothing behind.
    auto stored = servertest::rows(server.database(), "SELECT kind, fields FROM reports ORDER BY id");
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0][0], "errorLog");
    EXPECT_EQ(stored[1][0], "analytics");
    EXPECT_EQ(stored[1][1].find(token), std::string::npos) << "the token is not kept";
}

TEST_F(ServerRulesTest, TheAnalyticsInitHandsOutCredentialsForAnHourToAHolderOfTheToken) {
    Value config = init(guest)["config"];
    EXPECT_EQ(config["awsInitEndpoint"], server.url("/analyticsInit"));
    std::string token = "analytics-token";
    auto granted =
        form("/analyticsInit",
             {{"userId", guest}, {"token", token}, {"hash", platform::Digest::md5Hex(token + guest)}});
    ASSERT_EQ(granted.status, 200);
    for (const char* key : {"AccessKeyId", "SecretAccessKey", "SessionToken"})
        EXPECT_FALSE(granted.body[key].get<std::string>().empty()) << key;
    // The expiry is a point in time and not a span, so it is compared with the server's own clock:
    // 3600 seconds from now, give or take 5 for the calls in between.
    double now = init(guest)["currentTime"].get<double>();
    EXPECT_NEAR(granted.body["Expiration"].get<double>(), now + 3600, 5);
    // The same request, field for field, has to bring another secret; credentials made from the
    // token and the id alone would come out equal.
    auto again =
        form("/analyticsInit",
             {{"userId", guest}, {"token", token}, {"hash", platform::Digest::md5Hex(token + guest)}});
    EXPECT_NE(again.body["SecretAccessKey"], granted.body["SecretAccessKey"])
        << "fresh credentials each time";
    EXPECT_EQ(form("/analyticsInit", {{"userId", guest}, {"token", token}, {"hash", "0"}}).status, 403);
    EXPECT_TRUE(servertest::rows(server.database(), "SELECT id FROM reports").empty()) << "nothing is kept";
}

// The device pays a watched video on its own copy; the server pays the
// placement from its content too, once per duration, so the next start-up
// reply keeps the award and a replayed call pays nothing.
TEST_F(ServerRulesTest, APlacementPaysOncePerItsDurationAndTheReplyCountsItsCooldown) {
    Value before = init(guest);
    // This reference points into `before`, so that reply has to stay unchanged while the
    // placements are read.
    const Value& placements = before["userData"]["ads_profile"]["placements"];
    ASSERT_TRUE(placements.is_array());
    std::vector<std::string> names;
    for (const Value& placement : placements) {
        names.push_back(placement["name"].get<std::string>());
        EXPECT_EQ(placement["cooldown"], 0) << placement["name"] << " is ready for a new player";
        for (const char* key : {"duration", "awards", "minLevel"})
            EXPECT_TRUE(placement.contains(key)) << placement["name"] << " has no " << key;
    }
    // The order is checked as well as the names, because the checks below take adCoins as
    // placement 0 by its index.
    EXPECT_EQ(names, (std::vector<std::string>{"adCoins", "adLives", "adFreeSpin", "adExtraMoves",
                                               "movesBonus", "stripes", "colorBomb", "interstitial"}));
    EXPECT_EQ(before["ads"]["switch"], true);
    const Value coinsPlacement = placements[0];
    EXPECT_EQ(coinsPlacement["duration"], 600);
    EXPECT_EQ(coinsPlacement["awards"], Value::parse(R"([{"name": "coins", "amount": 50}])"));

    const Value call = {{"platform", "Android"}, {"ver", "v10.0.680"}, {"name", "adCoins"}};
    // adCoins is offered from level 2 on. Without these wins the call would be refused as not
    // offered yet, and the cooldown would not be reached.
    winLevels(2);
    const int coins = init(guest)["userData"]["coins"].get<int>();
    Value first = batch({{"setPlacement", call}});
    EXPECT_EQ(first["results"][0]["outcome"], "applied");
    // The second claim comes at once, far within the 600 seconds. The unknown name goes in the
    // same batch, which shows that the refusal before it does not end the batch.
    Value second = batch({{"setPlacement", call}, {"setPlacement", {{"name", "noSuchPlacement"}}}});
    EXPECT_EQ(second["results"][0]["outcome"], "refused: placement cooling down");
    EXPECT_EQ(second["results"][1]["outcome"], "refused: unknown placement");

    Value after = init(guest);
    EXPECT_EQ(after["userData"]["coins"], coins + 50) << "paid once";
    const Value& cooled = after["userData"]["ads_profile"]["placements"][0];
    // The cooldown counts down from the duration of 600, and up to five seconds may have passed
    // between the claim and this reply.
    EXPECT_GE(cooled["cooldown"].get<int>(), 595);
    EXPECT_LE(cooled["cooldown"].get<int>(), 600);
    EXPECT_FALSE(after["userData"]["ads_profile"].contains("paidAt")) << "the server's own note stays there";
}

TEST_F(ServerRulesTest, PlacementsPayLivesBoostersAndTheFreeSpin) {
    // The free spin is used up first; otherwise adFreeSpin would have nothing to give back and the
    // last check would hold without it. `before` is read after the spin, so that its prize is not
    // counted as the placement's.
    api("single/awardDailyBonus", {{"paid", false}, {"token", nullptr}}, guest);
    Value before = init(guest);
    ASSERT_EQ(init(guest)["dailyBonus"]["freeSpin"], false) << "the free spin is used";
    winLevels(4);
    batch({{"setPlacement", {{"name", "adLives"}}},
           {"setPlacement", {{"name", "stripes"}}},
           {"setPlacement", {{"name", "adFreeSpin"}}}});
    Value after = init(guest);
    // The lives were not reduced before, so the one from the video goes on top of full slots. A
    // placement's award is not cut at the slots, unlike the life that `addLife` adds.
    EXPECT_EQ(after["lives"]["lives"], before["lives"]["lives"].get<double>() + 1) << "past the slots";
    bool stripes = false;
    for (const Value& helper : after["helpers"])
        stripes = stripes || (helper["name"] == "stripes" && helper["amount"] == 1);
    EXPECT_TRUE(stripes);
    EXPECT_EQ(after["dailyBonus"]["freeSpin"], true);
}

// The map's free-life video: the placement's life and the one the bar adds
// are paid both, the bar's only up to the slots.
TEST_F(ServerRulesTest, AFreeLifeVideoFromTheMapPaysItsAwardAndOneMoreLifeUpToTheSlots) {
    winLevels(2);
    // Three of five lives are taken, which leaves 2. The video's award makes it 3 and the
    // `addLife` after it 4, still below the slots, so neither payment is hidden by the limit.
    batch({{"single/removeLife", nullptr}, {"single/removeLife", nullptr}, {"single/removeLife", nullptr}});
    ASSERT_EQ(init(guest)["lives"]["lives"].get<int>(), 2);
    const Value results = batch({{"setPlacement", {{"name", "adLives"}}}, {"single/addLife", nullptr}});
    EXPECT_EQ(results["results"][0]["outcome"], "applied");
    EXPECT_EQ(results["results"][1]["outcome"], "applied");
    EXPECT_EQ(init(guest)["lives"]["lives"].get<int>(), 4);
    // A paid adLives allows one `addLife`, and the batch above has used it. Two slots are not yet
    // full, one life short of five, so the refusal comes from the missing claim and not from a
    // full bar.
    const Value more = batch({{"single/addLife", nullptr}, {"single/addLife", nullptr}});
    EXPECT_EQ(more["results"][0]["outcome"], "refused: no life is due");
    EXPECT_EQ(init(guest)["lives"]["lives"].get<int>(), 4) << "the video's one life is paid once";
}

// A claim for a placement the player is not offered yet (below its
// `minLevel`) pays nothing, whatever the device says; the same claim pays
// once the level is won.
TEST_F(ServerRulesTest, APlacementNotOfferedToThePlayerYetPaysNothing) {
    winLevels(1);
    const int coins = init(guest)["userData"]["coins"].get<int>();
    const Value early = batch({{"setPlacement", {{"name", "adCoins"}}}});
    EXPECT_EQ(early["results"][0]["outcome"], "refused: placement not offered yet")
        << "adCoins asks for level 2";
    EXPECT_EQ(init(guest)["userData"]["coins"], coins);
    // The same claim goes through straight after the win, although adCoins has a cooldown of 600
    // seconds: the refused claim did not start it. The balance is read again because the wins may
    // have paid coins themselves.
    winLevels(2);
    const int won = init(guest)["userData"]["coins"].get<int>();
    const Value paid = batch({{"setPlacement", {{"name", "adCoins"}}}});
    EXPECT_EQ(paid["results"][0]["outcome"], "applied");
    EXPECT_EQ(init(guest)["userData"]["coins"], won + 50);
}

TEST_F(ServerRulesTest, TheCrossPromotionDocumentAndItsPicturesAreServedWhereTheReplySays) {
    const std::string endpoint = init(guest)["config"]["crossPromoEndpoint"].get<std::string>();
    ASSERT_EQ(endpoint, server.url("/crossPromotion.json"));
    platform::HttpRequest request;
    request.url = endpoint;
    // Requests in this fixture are otherwise form posts; the document and its pictures are fetched
    // with GET, straight through `send`, with no player named.
    request.method = "GET";
    Reply document = send(std::move(request));
    ASSERT_EQ(document.status, 200);
    for (const char* slot : {"more_games", "out_of_lives"}) {
        ASSERT_TRUE(document.body[slot].is_array()) << slot;
        EXPECT_GE(document.body[slot].size(), 2u) << slot;
        for (const Value& game : document.body[slot]) {
            const std::string picture = game["urls"][0][0]["url"].get<std::string>();
            // `rfind` with position 0 tests for a prefix. The picture must lie on this very
            // server, and fetching it afterwards shows that the address leads to something.
            EXPECT_EQ(picture.rfind(server.url("/assets/graphics/"), 0), 0u) << picture;
            platform::HttpRequest get;
            get.url = picture;
            get.method = "GET";
            EXPECT_EQ(send(std::move(get)).status, 200) << picture;
        }
    }
}

}  // namespace

namespace {

// The same server started again with options of its own.
class ServerOptionsTest : public ServerRulesTest {
protected:
    // Left empty on purpose: the base would start the server without options, but they are passed
    // on the command line and count only for a process started later.
    void SetUp() override {}
    // Starts the server and signs up a new guest, so a test that restarts it on the same database
    // gets a player with nothing used up. The assertions end only this function, which is why
    // callers wrap it in ASSERT_NO_FATAL_FAILURE.
    void startWith(std::vector<std::string> options) {
        server.setOptions(std::move(options));
        ASSERT_TRUE(server.start());
        guest = signUp("");
        ASSERT_FALSE(guest.empty());
    }
    // The stream is a temporary that is closed at the end of its statement, so the file is
    // complete before the returned path reaches the server.
    std::string write(const std::string& name, const std::string& text) {
        const std::string path = (folder.path() / name).string();
        std::ofstream(path) << text;
        return path;
    }
    // The content file lies next to the server binary, under the binary's name with
    // "-content.json" added.
    static Value shippedContent() {
        return Value::parse(servertest::readFile(servertest::SERVER + "-content.json"));
    }
};

}  // namespace

// A refill costs what the game data's HELPERS ask for it, unless the player
// owns one (here from the daily spin); a player who cannot pay keeps the
// lives and the coins they had.
TEST_F(ServerOptionsTest, ARefillOfTheLivesIsPaidForOrRefused) {
    // With a single row in the pay table every spin gives a refill, which is how a case below
    // comes to own one without a seed.
    Value bonus = shippedContent()["dailyBonus"];
    bonus["config"]["payTable"] = Value::parse(
        R"([{"id": 1, "combination": [0, 0, 0], "award": {"coins": 0, "cash": 0, "helper": "lifeRefill"}}])");
    // A content file replaces whole keys, so `newPlayer` is taken over complete from the shipped
    // content and only its coins are changed; a file with the coins alone would drop the rest of
    // it.
    Value content = {{"dailyBonus", bonus}, {"newPlayer", shippedContent()["newPlayer"]}};
    content["newPlayer"]["coins"] = 5000;
    ASSERT_NO_FATAL_FAILURE(startWith({"--content", write("refills.json", content.dump())}));
    // Column 0 of a HELPERS row is the name and column 2 the price. A missing row gives 0, which
    // the assertion below turns into a failure; the cases rely on the price being 900.
    const int price = [] {
        for (const Value& row : shippedTable("HELPERS"))
            if (row[0] == "lifeRefill")
                return row[2].get<int>();
        return 0;
    }();
    ASSERT_EQ(price, 900);
    // Brings the balance to a given number by spending the difference, so it works only downwards:
    // from 5000 to 900 it removes 4100, while a negative amount would be refused. The start of
    // 5000 lies above all the cases for that reason.
    auto coinsTo = [&](int coins) {
        batch({{"removeCoins", {{"amount", init(guest)["userData"]["coins"].get<int>() - coins}}}});
        ASSERT_EQ(init(guest)["userData"]["coins"], coins);
    };
    auto outcome = [&](const std::vector<std::pair<std::string, Value>>& calls) {
        return batch(calls)["results"].back()["outcome"].get<std::string>();
    };
    struct Case {
        int coins;
        int ownedRefills;
        std::string outcome;
        int livesAfter;
        int coinsAfter;
    } cases[] = {
        {900, 0, "applied", 5, 0},
        {100, 0, "refused: not enough coins", 3, 100},
        {899, 0, "refused: not enough coins", 3, 899},
        {100, 1, "applied", 5, 100},
    };
    for (const Case& c : cases) {
        // A new player for each case, with full lives, the starting coins and a free spin waiting,
        // so that no case depends on the one before it.
        guest = signUp("");
        ASSERT_NO_FATAL_FAILURE(coinsTo(c.coins));
        for (int i = 0; i < c.ownedRefills; ++i)
            ASSERT_EQ(api("single/awardDailyBonus", {{"paid", false}, {"token", nullptr}}, guest).status,
                      200);
        // Two lives are removed first, which leaves 3. A refill that is paid or owned brings them
        // to 5, a refused one leaves 3. With 900 coins the balance ends at 0, with 899 it stays,
        // and with an owned refill the 100 coins are not touched.
        EXPECT_EQ(outcome({{"single/removeLife", nullptr},
                           {"single/removeLife", nullptr},
                           {"single/buyLives", nullptr}}),
                  c.outcome)
            << c.coins << " coins, " << c.ownedRefills << " refills";
        Value reply = init(guest);
        EXPECT_NEAR(reply["lives"]["lives"].get<double>(), c.livesAfter, 0.01) << c.coins << " coins";
        EXPECT_EQ(reply["userData"]["coins"], c.coinsAfter) << c.coins << " coins";
        int refillsLeft = 0;
        for (const Value& helper : reply["helpers"])
            refillsLeft += helper["name"] == "lifeRefill" ? helper["amount"].get<int>() : 0;
        EXPECT_EQ(refillsLeft, 0) << "an owned refill is used up";
    }
}

// A booster bought with coins is one purchase the server prices from the
// game data's HELPERS: what the device claims beyond the booster, the units
// and the price it paid changes nothing, and a purchase id pays once.
TEST_F(ServerOptionsTest, ABoosterPackageIsPricedByTheServerAndPaidOnce) {
    Value content = {{"newPlayer", shippedContent()["newPlayer"]}};
    content["newPlayer"]["coins"] = 2000;
    ASSERT_NO_FATAL_FAILURE(startWith({"--content", write("rich.json", content.dump())}));
    // An empty id leaves `purchaseId` out of the call altogether, for the case in which a purchase
    // comes without one.
    auto buy = [](const std::string& helper, int units, int cost, const std::string& id) {
        Value params = {{"helper", helper}, {"inPackage", units}, {"cost", cost}};
        if (!id.empty())
            params["purchaseId"] = id;
        return std::pair<std::string, Value>{"single/buyHelpers", params};
    };
    // A booster the player does not own is missing from the list, which counts as 0 units.
    auto unitsOf = [](const Value& reply, const std::string& helper) {
        for (const Value& entry : reply["helpers"])
            if (entry["name"] == helper)
                return entry["amount"].get<int>();
        return 0;
    };
    // The cases run one after another for the same player, so `coins` and `units` are totals after
    // the call and not changes: 2000 - 750 = 1250 holds until the last case, where 1250 - 600 =
    // 650. A claimed cost of 0 asks for the free package of a teaching step, which lifts stripes
    // from 3 to 6.
    struct Case {
        std::string what;
        std::pair<std::string, Value> call;
        std::string outcome;
        int coins;
        std::string helper;
        int units;
    } cases[] = {
        {"a package", buy("stripes", 3, 750, "a"), "applied", 1250, "stripes", 3},
        {"its batch sent again", buy("stripes", 3, 750, "a"), "refused: purchase a was paid before", 1250,
         "stripes", 3},
        {"more units claimed", buy("stripes", 30, 750, "b"), "refused: a package of stripes holds 3", 1250,
         "stripes", 3},
        {"a lower price claimed", buy("stripes", 3, 1, "c"), "refused: the price of stripes is 750", 1250,
         "stripes", 3},
        {"the teaching step's free package", buy("stripes", 3, 0, "d"), "applied", 1250, "stripes", 6},
        {"a second free package", buy("stripes", 3, 0, "e"), "refused: no free package of stripes is due",
         1250, "stripes", 6},
        {"a booster no step teaches, free", buy("areaBomb", 3, 0, "f"),
         "refused: no free package of areaBomb is due", 1250, "areaBomb", 0},
        {"too few coins", buy("booster4", 3, 1500, "g"), "refused: not enough coins", 1250, "booster4", 0},
        {"no purchase id", buy("booster1", 3, 900, ""), "refused: no purchase id", 1250, "booster1", 0},
        {"a booster of no catalogue", buy("hammer", 3, 100, "h"), "refused: no booster hammer", 1250,
         "hammer", 0},
        {"a booster sold otherwise", buy("lifeRefill", 1, 900, "i"),
         "refused: lifeRefill is not sold in packages", 1250, "lifeRefill", 0},
        {"the last coins", buy("movesBonus", 3, 600, "j"), "applied", 650, "movesBonus", 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(batch({c.call})["results"][0]["outcome"], c.outcome) << c.what;
        const Value reply = init(guest);
        EXPECT_EQ(reply["userData"]["coins"], c.coins) << c.what;
        EXPECT_EQ(unitsOf(reply, c.helper), c.units) << c.what;
    }
    // The step is completed without its free package having been taken. The right to it ends with
    // the step, so the claim that follows is refused although colorBomb was not given before.
    batch({{"setTutorialStep", {{"tutorialStep", "level46_0_colorBombPrelevel"}}}});
    EXPECT_EQ(batch({buy("colorBomb", 3, 0, "k")})["results"][0]["outcome"],
              "refused: no free package of colorBomb is due")
        << "the step was completed";
}

// The hammer is taught twice, on level 17 and again on the rig of level 85:
// each step gives one free package while it is still to be completed, the
// later step only once the earlier is done.
TEST_F(ServerOptionsTest, EachStepThatTeachesABoosterGivesOneFreePackage) {
    ASSERT_NO_FATAL_FAILURE(startWith({}));
    // The purchase id differs from call to call; with a repeated one the server would refuse the
    // purchase as paid before, and the rule about the steps would not be tested.
    auto freeHammer = [](const std::string& id) {
        return std::pair<std::string, Value>{
            "single/buyHelpers", {{"helper", "booster1"}, {"inPackage", 3}, {"cost", 0}, {"purchaseId", id}}};
    };
    auto completed = [](const std::string& step) {
        return std::pair<std::string, Value>{"setTutorialStep", {{"tutorialStep", step}}};
    };
    const std::string refused = "refused: no free package of booster1 is due";
    // The cases carry on from each other. The step of level 17 gives 3 units, and completing it
    // opens that of level 85, which brings them to 6. After that neither a further claim nor
    // completing the second step gives more.
    struct Case {
        std::string what;
        std::vector<std::pair<std::string, Value>> calls;
        std::string outcome;
        int units;
    } cases[] = {
        {"level 17's step", {freeHammer("a")}, "applied", 3},
        {"a second package of level 17's step", {freeHammer("b")}, refused, 3},
        {"level 85's step after level 17's",
         {completed("level17_1_booster1"), freeHammer("c")},
         "applied",
         6},
        {"a second package of level 85's step", {freeHammer("d")}, refused, 6},
        {"both steps completed", {completed("level85_2_booster1"), freeHammer("e")}, refused, 6},
    };
    for (const Case& c : cases) {
        const Value results = batch(c.calls)["results"];
        // Only the last outcome counts: in the cases with two calls the first merely completes a
        // step.
        EXPECT_EQ(results[results.size() - 1]["outcome"], c.outcome) << c.what;
        int units = 0;
        const Value reply = init(guest);
        for (const Value& helper : reply["helpers"])
            units += helper["name"] == "booster1" ? helper["amount"].get<int>() : 0;
        EXPECT_EQ(units, c.units) << c.what;
    }
}

TEST_F(ServerOptionsTest, AContentFileReplacesWholeKeysAndLeavesTheOthers) {
    const Value bonus = Value::parse(R"({"cooldown": 3600, "config": {
        "spinCost": 5, "spinCostCurrency": "coins", "returnDays": [], "returnDaysCurrency": "coins",
        "friendBonus": 0, "friendBonusCurrency": "coins", "maxFriendsBonus": 0,
        "payTable": [{"id": 7, "combination": [1, 2, 3], "award": {"coins": 3, "cash": 0, "helper": ""}}]}})");
    ASSERT_NO_FATAL_FAILURE(
        startWith({"--content", write("bonus.json", Value{{"dailyBonus", bonus}}.dump())}));
    const Value reply = init(guest);
    // The reply has to repeat the file's settings exactly, while the cooldown comes back under
    // another name, `dailyBonusCooldown`.
    EXPECT_EQ(reply["dailyBonus"]["config"], bonus["config"]);
    EXPECT_EQ(reply["dailyBonus"]["dailyBonusCooldown"], 3600);
    const Value shipped = shippedContent();
    EXPECT_EQ(reply["products"], shipped["products"]) << "every other key keeps the shipped content";
    EXPECT_EQ(reply["userData"]["coins"], shipped["newPlayer"]["coins"]);
    // The pay table has one row, so the draw can only give id 7. This shows that the file is used
    // for the spin itself and not just copied into the reply.
    EXPECT_EQ(api("single/awardDailyBonus", {{"paid", false}, {"token", nullptr}}, guest).body, 7);
}

TEST_F(ServerOptionsTest, WithTheAdvertSwitchOffNoPlacementPays) {
    const Value ads = {{"switch", false},
                       {"showAds", false},
                       {"reportPurchases", false},
                       {"networks", Value::array()},
                       {"triggers", Value::array()}};
    ASSERT_NO_FATAL_FAILURE(startWith({"--content", write("ads.json", Value{{"ads", ads}}.dump())}));
    // Three levels won are more than adCoins asks for, so the refusal can only come from the
    // switch.
    winLevels(3);
    const int coins = init(guest)["userData"]["coins"].get<int>();
    const Value reply = batch({{"setPlacement", {{"name", "adCoins"}}}});
    EXPECT_EQ(reply["results"][0]["outcome"], "refused: adverts are off");
    EXPECT_EQ(init(guest)["userData"]["coins"], coins);
}

TEST_F(ServerOptionsTest, AMissingOrMalformedContentFileEndsTheServerBeforeItListens) {
    struct Case {
        std::string file;
        std::string reason;
    };
    const std::string missing = (folder.path() / "missing.json").string();
    // The wrong files are a missing one, broken JSON, JSON that is no object, an unknown key, a
    // key of the wrong kind and a repeated id. In the last, the number 7 and the text "7" count as
    // the same id.
    for (const Case& c :
         {Case{missing, "cannot read the content file " + missing},
          Case{write("broken.json", R"({"dailyBonus": )"), "broken.json is not one JSON object"},
          Case{write("list.json", "[1,2]"), "list.json is not one JSON object"},
          Case{write("unknown.json", R"({"dailyBonuses": {}})"), "unknown key \"dailyBonuses\""},
          Case{write("kind.json", R"({"dailyBonus": [1]})"),
               "\"dailyBonus\" must be of the shipped kind (object), not array"},
          Case{write("twice.json",
                     R"({"dailyBonus": {"cooldown": 60, "config": {"payTable": [)"
                     R"({"id": 7, "award": {"coins": 1}}, {"id": "7", "award": {"coins": 9}}]}}})"),
               "the daily bonus pay table has the id \"7\" twice"}}) {
        // Run directly instead of through ServerProcess, because the exit code and the error text
        // are needed here; ServerProcess reports a failed start only as false and by default sends
        // standard error to /dev/null.
        const auto run = dromly::testing::runProgram(
            servertest::SERVER, "--port 0 --db '" + server.database() + "' --content '" + c.file + "'",
            folder.path());
        EXPECT_EQ(run.code, 2) << c.file;
        EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
        EXPECT_EQ(run.out.find("listening"), std::string::npos) << run.out;
    }
}

// Seeded, the spins are the server's draw source's: the awards of a replay
// are known in advance, one draw per spin in the order served.
TEST_F(ServerOptionsTest, ASeededServerSpinsTheDrawsOfItsSeedInTheOrderServed) {
    ASSERT_NO_FATAL_FAILURE(startWith({"--seed", "1234561"}));
    const Value table = shippedContent()["dailyBonus"]["config"]["payTable"];
    std::vector<double> weights;
    for (const Value& row : table)
        weights.push_back(row["weight"].get<double>());
    const std::string other = signUp("");
    // A second draw source with the same seed steps along with the server's. The two stay together
    // only while the server takes exactly one weighted draw per spin, over the same weights in the
    // same row order.
    dromly::server::DrawSource draws(1234561);
    for (int spin = 0; spin < 4; ++spin) {
        // The players take turns: spins 0 and 1 are their free ones, 2 and 3 are paid. Both share
        // one sequence of draws, so the order in which spins are served decides the prize, not the
        // player.
        const std::string& player = spin % 2 == 0 ? guest : other;
        const Value awarded =
            api("single/awardDailyBonus", {{"paid", spin >= 2}, {"token", nullptr}}, player).body;
        EXPECT_EQ(awarded, table[draws.weighted(weights)]["id"]) << "spin " << spin;
    }
    // The state after exactly four draws from this seed. It fixes the generator itself, which the
    // comparison above cannot do: both sides would change together.
    EXPECT_EQ(draws.state(), 1214439681u);
}

// A pay table with odds: row 15 weighs 0 and is never drawn.
Value weightedBonus(double cooldown = 86400, int spinCost = 30) {
    // Row 13 has no weight and counts as 1, so the total is 3 + 2 + 1 + 1 + 0 = 7. Row 12 has its
    // id as text, to show that a spin still answers with a number. It also lists 50 coins beside
    // its booster, and those coins must not be paid.
    Value bonus = Value::parse(R"({"config": {
        "spinCostCurrency": "coins", "returnDays": [], "returnDaysCurrency": "coins",
        "friendBonus": 0, "friendBonusCurrency": "coins", "maxFriendsBonus": 0,
        "payTable": [
          {"id": 11, "combination": [0, 0, 0], "award": {"coins": 50, "cash": 0, "helper": ""}, "weight": 3},
          {"id": "12", "combination": [1, 1, 1], "award": {"coins": 50, "cash": 0, "helper": "stripes"}, "weight": 2},
          {"id": 13, "combination": [2, 2, 2], "award": {"coins": 0, "cash": 5, "helper": ""}},
          {"id": 14, "combination": [3, 3, 3], "award": {"coins": 0, "cash": 0, "helper": "life"}, "weight": 1},
          {"id": 15, "combination": [4, 4, 4], "award": {"coins": 1000, "cash": 0, "helper": ""}, "weight": 0}]}})");
    // Price and cooldown are missing from the text above and are set here, so that callers can
    // vary them.
    bonus["cooldown"] = cooldown;
    bonus["config"]["spinCost"] = spinCost;
    return bonus;
}

// The code of a refused request's error body.
std::string errorCode(const Reply& reply) {
    // A string body is parsed without exceptions, so broken JSON simply fails the object check.
    // When no code is found the whole body comes back in angle brackets, which matches no code and
    // shows in the failure message.
    const Value body =
        reply.body.is_string() ? Value::parse(reply.body.get<std::string>(), nullptr, false) : reply.body;
    return body.is_object() && body.contains("error") && body["error"].is_string()
               ? body["error"].get<std::string>()
               : "<" + reply.body.dump() + ">";
}

// What a player holds that a prize can change.
struct Holdings {
    int coins = 0;
    int cash = 0;
    double lives = 0;
    int stripes = 0;
    // Compares all four fields at once, the lives exactly and without a tolerance.
    bool operator==(const Holdings&) const = default;
};

Holdings holdingsOf(const Value& reply) {
    Holdings held{reply["userData"]["coins"].get<int>(), reply["userData"]["cash"].get<int>(),
                  reply["lives"]["lives"].get<double>(), 0};
    // With no stripes in the list the count stays at the 0 set above, so a player who owns none
    // can be compared with one who does.
    for (const Value& helper : reply["helpers"])
        if (helper["name"] == "stripes")
            held.stripes = helper["amount"].get<int>();
    return held;
}

// Each spin of a seeded server is one draw of the seed's sequence, a refused
// spin none: the same seed gives the same awards on every run.
TEST_F(ServerOptionsTest, ASeedGivesTheSameAwardsOnEveryRunAndARefusedSpinTakesNoDraw) {
    struct Case {
        std::uint32_t seed;
        std::vector<Value> ids;  // free, free again (refused), then four paid spins
    };
    const std::string content = write("weighted.json", Value{{"dailyBonus", weightedBonus()}}.dump());
    // Kept as a Value, so that a refusal can stand in the same list as the drawn ids.
    const Value refused = "spinRefused";
    // The ids follow the minimal standard generator (std::minstd_rand0 from
    // the seed): each value over 2^31 - 1, times the total weight 7, falls
    // into the running totals 3, 5, 6, 7.
    for (const Case& c :
         {Case{1, {11, refused, 11, 13, 12, 12}}, Case{1234561, {12, refused, 11, 14, 12, 12}},
          Case{2147483646, {14, refused, 14, 11, 12, 12}}}) {
        for (int run = 0; run < 2; ++run) {
            SCOPED_TRACE("seed " + std::to_string(c.seed) + ", run " + std::to_string(run));
            // The sequence starts over with the process, so each run needs a new one. On the first
            // pass no server is running yet, and `stop` then returns without doing anything.
            server.stop();
            ASSERT_NO_FATAL_FAILURE(startWith({"--content", content, "--seed", std::to_string(c.seed)}));
            std::vector<Value> ids;
            for (bool paid : {false, false, true, true, true, true}) {
                const Reply reply =
                    api("single/awardDailyBonus", {{"paid", paid}, {"token", nullptr}}, guest);
                ids.push_back(reply.status == 200 ? reply.body : Value(errorCode(reply)));
                if (reply.status != 200) {
                    EXPECT_EQ(reply.status, 409);
                }
            }
            EXPECT_EQ(ids, c.ids);
        }
    }
}

// Every granted spin pays the player's stored record exactly what the device
// will credit: the booster or the life when the row names one, else its
// coins, never its cash; the price of a paid spin is taken first.
TEST_F(ServerOptionsTest, TheStoredBalanceFollowsEachPrizeExactly) {
    // Coins enough for every paid spin.
    Value content = {{"dailyBonus", weightedBonus()}, {"newPlayer", shippedContent()["newPlayer"]}};
    // Enough for the 23 paid spins below, which cost at most 23 * 30 = 690 coins, so that no spin
    // is refused for lack of coins.
    content["newPlayer"]["coins"] = 5000;
    ASSERT_NO_FATAL_FAILURE(startWith({"--content", write("weighted.json", content.dump()), "--seed", "77"}));
    const Value table = weightedBonus()["config"]["payTable"];
    std::set<int> seen;
    for (int spin = 0; spin < 24; ++spin) {
        const Holdings before = holdingsOf(init(guest));
        const Reply reply = api("single/awardDailyBonus", {{"paid", spin > 0}, {"token", nullptr}}, guest);
        ASSERT_EQ(reply.status, 200) << "spin " << spin;
        ASSERT_TRUE(reply.body.is_number()) << "the id goes out as a JSON number: " << reply.body.dump();
        const int id = reply.body.get<int>();
        seen.insert(id);
        Value award;
        // Both ids are compared as text, because the table holds 12 as a string while the server
        // answers with a number.
        for (const Value& row : table)
            if (std::to_string(id) ==
                (row["id"].is_string() ? row["id"].get<std::string>() : row["id"].dump()))
                award = row["award"];
        ASSERT_TRUE(award.is_object()) << id;
        Holdings expected = before;
        // Only the first spin is free; the others cost 30, whatever they win. A paid spin that
        // gives row 11 therefore changes the balance by -30 + 50 = 20.
        expected.coins -= spin > 0 ? 30 : 0;
        // A named booster or life takes the place of the coins in the row, so row 12 adds one
        // stripes and none of its 50 coins. Row 13 names none and has 0 coins; its 5 cash are left
        // out, and the expected cash stays as it was.
        if (award["helper"] == "life")
            expected.lives += 1;
        else if (award["helper"] == "stripes")
            expected.stripes += 1;
        else
            expected.coins += award["coins"].get<int>();
        const Holdings after = holdingsOf(init(guest));
        EXPECT_EQ(after.coins, expected.coins) << "spin " << spin << ", id " << id;
        EXPECT_EQ(after.cash, expected.cash) << "spin " << spin << ", id " << id;
        EXPECT_EQ(after.lives, expected.lives) << "spin " << spin << ", id " << id;
        EXPECT_EQ(after.stripes, expected.stripes) << "spin " << spin << ", id " << id;
    }
    // The seed fixes which rows come up in these 24 spins, so both counts give the same result on
    // every run.
    EXPECT_EQ(seen.count(15), 0u) << "a row of weight 0 is never drawn";
    EXPECT_EQ(seen.size(), 4u) << "every other row comes up";
    for (const Value& row : init(guest)["dailyBonus"]["config"]["payTable"])
        EXPECT_FALSE(row.contains("weight")) << "the device holds no odds: " << row.dump();
}

// A refused spin changes nothing: no free spin waits, or the paid one
// costs nothing or more than the balance.
TEST_F(ServerOptionsTest, ASpinThatIsNeitherFreeNorPaidForIsRefusedAndChangesNothing) {
    struct Case {
        std::string name;
        int spinCost;
        int coinsLeft;  // for the paid spin; -1 keeps them all
    };
    // The first case has a price of 0, which does not make a paid spin free but rules it out. The
    // second leaves 29 coins against a price of 30, one short.
    for (const Case& c : {Case{"no price", 0, -1}, Case{"too dear", 30, 29}}) {
        SCOPED_TRACE(c.name);
        server.stop();
        ASSERT_NO_FATAL_FAILURE(
            startWith({"--content", write("priced.json",
                                          Value{{"dailyBonus", weightedBonus(86400, c.spinCost)}}.dump())}));
        // The waiting free spin is taken first; otherwise the unpaid try below would be granted.
        ASSERT_EQ(api("single/awardDailyBonus", {{"paid", false}, {"token", nullptr}}, guest).status, 200);
        if (c.coinsLeft >= 0)
            batch({{"removeCoins", {{"amount", init(guest)["userData"]["coins"].get<int>() - c.coinsLeft}}}});
        const Value before = init(guest);
        for (bool paid : {false, true}) {
            const Reply reply = api("single/awardDailyBonus", {{"paid", paid}, {"token", nullptr}}, guest);
            EXPECT_EQ(reply.status, 409) << "paid " << paid;
            EXPECT_EQ(errorCode(reply), "spinRefused");
        }
        const Value after = init(guest);
        EXPECT_EQ(holdingsOf(after), holdingsOf(before));
        EXPECT_EQ(after["dailyBonus"]["freeSpin"], false);
    }
}

// The free spin comes back `cooldown` seconds after the last spin.
TEST_F(ServerOptionsTest, TheFreeSpinComesBackAfterTheCooldown) {
    ASSERT_NO_FATAL_FAILURE(
        startWith({"--content", write("nocooldown.json", Value{{"dailyBonus", weightedBonus(0)}}.dump())}));
    // With a cooldown of 0 the free spin is back at once, so three in a row are granted without a
    // wait.
    for (int spin = 0; spin < 3; ++spin) {
        EXPECT_EQ(init(guest)["dailyBonus"]["freeSpin"], true) << spin;
        EXPECT_EQ(api("single/awardDailyBonus", {{"paid", false}, {"token", nullptr}}, guest).status, 200);
    }
    const int coins = init(guest)["userData"]["coins"].get<int>();
    ASSERT_EQ(api("single/awardDailyBonus", {{"paid", true}, {"token", nullptr}}, guest).status, 200);
    // The draw is not seeded, so only a bound can be given: 50 is the most coins a row that can be
    // drawn pays, and the row with 1000 has weight 0. Without the charge, a prize of 50 coins
    // would break the bound.
    EXPECT_LE(init(guest)["userData"]["coins"].get<int>(), coins - 30 + 50) << "a paid spin is charged";
}

// The key receipts are checked with is the server's setting: a receipt the
// default key signed pays nothing on a server with another.
TEST_F(ServerOptionsTest, ReceiptsAreCheckedWithTheStoreKeyOfTheEnvironment) {
    // Set before the start, because the variables are handed to the process when it is created and
    // a running server would not see them.
    server.setEnvironment({{"DROMLY_STORE_KEY", "the store's own key"}});
    ASSERT_NO_FATAL_FAILURE(startWith({}));
    Value purchase = {{"packageId", "1002"}, {"platform", "Android"}};
    purchase.update(signedPurchase("GPA.1", COINS_2));
    EXPECT_EQ(api("verifyPayment", purchase, guest).body["transactionStatus"], 804);
    purchase.update(signedPurchase("GPA.2", COINS_2, "the store's own key"));
    EXPECT_EQ(api("verifyPayment", purchase, guest).body["transactionStatus"], 800);

    // The environment set above is kept for this start too, so both keys are present and the
    // option on the command line has to win. A new order id is used because an order already
    // accepted would be answered with 802.
    server.stop();
    ASSERT_NO_FATAL_FAILURE(startWith({"--store-key", "from the command line"}));
    purchase.update(signedPurchase("GPA.3", COINS_2, "from the command line"));
    EXPECT_EQ(api("verifyPayment", purchase, guest).body["transactionStatus"], 800)
        << "the command line before the environment";
}

namespace {

// Moves the stored start of every running sale `seconds` into the past, as
// if that much time had passed while the server was down.
void ageSales(const std::string& database, int seconds) {
    // Called while the server is stopped. Moving the start back by 60 seconds has the same effect
    // as waiting them out, as the time left is counted from `startedAt`. Players without a running
    // sale are left alone by the condition on the type.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(database.c_str(), &db), SQLITE_OK);
    const std::string sql =
        "UPDATE players SET profile = json_set(profile, '$.specialSale.startedAt', "
        "json_extract(profile, '$.specialSale.startedAt') - " +
        std::to_string(seconds) + ") WHERE json_type(profile, '$.specialSale') = 'object'";
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

}  // namespace

// A sale goes on counting across launches of the game and of the server;
// only a deal of the catalogue can be started, and only the running one ended.
TEST_F(ServerRulesTest, ASpecialSaleCountsDownAcrossRestartsAndOnlyDealsStart) {
    const int duration = shippedTable("CONFIG")["SPECIAL_SALE_COOLDOWN"].get<int>();
    // The two refusals differ: 1002 is a number but names a coins package, while "3001" names a
    // deal but is a text. Neither may leave a sale behind.
    Value refused =
        batch({{"enableSpecialSale", {{"saleId", 1002}}}, {"enableSpecialSale", {{"saleId", "3001"}}}});
    EXPECT_EQ(refused["results"][0]["outcome"], "refused: no deal 1002") << "a coins package is no deal";
    EXPECT_EQ(refused["results"][1]["outcome"], "refused: no sale id") << "deals are named by number";
    EXPECT_TRUE(init(guest)["profile"]["specialSale"].is_null());

    batch({{"enableSpecialSale", {{"saleId", 3001}}}});
    const Value started = init(guest)["profile"]["specialSale"];
    // The deal is started with the number 3001 and comes back as the text "3001".
    EXPECT_EQ(started["saleId"], "3001");
    EXPECT_GE(started["cooldown"].get<int>(), duration - 2);

    // The server is stopped before the database is changed and started again afterwards, on the
    // port it had. The guest's id stays good because its record is in the database file.
    server.stop();
    ageSales((folder.path() / "server.db").string(), 60);
    ASSERT_TRUE(server.start(server.port()));
    const int later = init(guest)["profile"]["specialSale"]["cooldown"].get<int>();
    // At least the 60 seconds moved must be gone, and up to two more may have passed in the
    // restart.
    EXPECT_LE(later, started["cooldown"].get<int>() - 60);
    EXPECT_GE(later, started["cooldown"].get<int>() - 62);

    batch({{"disableSpecialSale", {{"saleId", 4000}}}});
    EXPECT_FALSE(init(guest)["profile"]["specialSale"].is_null()) << "another id ends nothing";
    batch({{"disableSpecialSale", {{"saleId", 3001}}}});
    EXPECT_TRUE(init(guest)["profile"]["specialSale"].is_null());

    batch({{"enableSpecialSale", {{"saleId", 3001}}}});
    server.stop();
    // The start is moved back by the whole length of the sale, so nothing is left when the server
    // comes up, and the sale must be gone without a `disableSpecialSale`.
    ageSales((folder.path() / "server.db").string(), duration);
    ASSERT_TRUE(server.start(server.port()));
    EXPECT_TRUE(init(guest)["profile"]["specialSale"].is_null()) << "a sale that ran out is gone";
}
