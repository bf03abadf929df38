/*
 * Drives CallsMap against a fake HTTP client, a sandbox social network, a scripted hosting page
 * and a controllable device, and checks what leaves the client: URLs, headers, the exact JSON of
 * the `data` form field, stored queue entries, page calls and opened links. A test starts the app
 * as mobile or browser, and ready() then puts in the API path, user id and token. After that it
 * invokes a call and reads the last request, storedQueue(), or the events that onEvent() recorded.
 * Immediate calls post to their own endpoint, while queued calls rest in the user data and leave
 * together in a batch post. Several settings are static and outlive a test, so TearDown puts them
 * back.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/managers/StorageManager.h"
#include "core/service/ServiceCaller.h"
#include "platform/codec/JsonText.h"
#include "platform/display/EventDispatcher.h"
#include "platform/native/SandboxSocialNetwork.h"
#include "platform/native/SandboxStoreRating.h"
#include "platform/net/FakeHttpClient.h"
#include "platform/page/ScriptedHostingPage.h"
#include "single/controller/CallsMap.h"
#include "single/events/OpenAlertEvent.h"
#include "single/events/OpenPanelEvent.h"
#include "single/events/ProductEvent.h"
#include "single/model/UserModel.h"
#include "single/model/vos/ProductVO.h"
#include "tests/src/single/ShellFixture.h"

namespace dromly::testing {
namespace {

using platform::FakeHttpClient;
using platform::HttpRequest;
using platform::Value;

// Has no trailing slash, because the expected URLs are built as API + "/" + endpoint.
const std::string API = "https://api.dromly.test";
const std::string USER = "GUEST42";
// The users file is searched for this exact text, so it must stay distinctive enough not to turn
// up there for another reason.
const std::string TOKEN = "tok-SECRET-7f3a";

// Undoes form encoding: "a%3Db+c" becomes "a=b c". A '%' with fewer than two characters after it
// is copied as it stands, and std::stoi throws if the two characters don't start with a hex
// number.
std::string urlDecode(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%' && i + 2 < text.size()) {
            // Works byte by byte, so a UTF-8 character sent as several escapes comes back whole:
            // "%C3%A9" gives the two bytes of one letter.
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            // Passes the two hex digits; the loop's own increment passes the '%'.
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Splits the body at '&' and each pair at its first '='. A repeated field keeps its last value and
// a pair without '=' is dropped. Callers index the returned map directly, so a field that was not
// sent reads as an empty string and fails the comparison.
std::map<std::string, std::string> formOf(const HttpRequest& request) {
    std::map<std::string, std::string> fields;
    std::string body = request.body;
    std::size_t start = 0;
    // With `<=`, an empty body or a trailing '&' gives one more pass with an empty pair, which has
    // no '=' and is skipped. That pass sets start to size + 1, which ends the loop.
    while (start <= body.size()) {
        std::size_t end = body.find('&', start);
        if (end == std::string::npos)
            end = body.size();
        std::string pair = body.substr(start, end - start);
        // The split comes before the decoding, so an escaped '=' or '&' inside a value, such as
        // the "sig==" of a payment signature, is not taken for a separator.
        std::size_t eq = pair.find('=');
        if (eq != std::string::npos)
            fields[urlDecode(pair.substr(0, eq))] = urlDecode(pair.substr(eq + 1));
        start = end + 1;
    }
    return fields;
}

// Matches the name with its exact case. The marker returned for a missing header keeps it apart
// from one sent with an empty value: immediate calls must carry an empty SIGNATURE, while the gift
// post must carry no USERID at all.
std::string header(const HttpRequest& request, const std::string& name) {
    for (const auto& [key, value] : request.headers)
        if (key == name)
            return value;
    return "<absent>";
}

// Ids count from 1, so friendIds(3) is fb1, fb2, fb3. A shorter list is therefore the beginning of
// a longer one, which lets friendIds(50) serve as the expected result of cutting friendIds(60) or
// friendIds(80).
std::vector<std::string> friendIds(int count) {
    std::vector<std::string> ids;
    for (int i = 1; i <= count; ++i)
        ids.push_back("fb" + std::to_string(i));
    return ids;
}

// Comparing written text also pins the order of the keys and whether a value goes out as a number
// or a string.
std::string json(const Value& value) {
    return platform::JsonText::write(value);
}

// Its id and currency come back as `packageId` and `currency` in the expected payment data.
ProductVO coinsProduct() {
    return GenericVO::make<ProductVO>({{"id", "coins_10"}, {"currency", "USD"}});
}

// Holds no `awsuid`, so the rows that use it as it stands show that the field is then left out.
// The test that needs one adds it to a copy.
const Value PAYMENT = {{"orderId", "GPA.1234"}, {"receipt", "rcpt"}, {"signature", "sig=="}};

// Adds to the shell fixture the service doubles CallsMap talks to, two ways of starting the app,
// and readers for what was sent, stored and dispatched.
class CallsMapTest : public ShellFixture {
protected:
    // The doubles are placed in `services` here, before a test starts the app. The test keeps its
    // own pointers to them, so it can script them and read them back later.
    void SetUp() override {
        ShellFixture::SetUp();
        platform::SandboxSocialNetwork::Account account;
        // Covers fb1 to fb80, which includes the recipients of the gift tests and is more than the
        // fifty that one game request may ask.
        for (const auto& id : friendIds(80))
            account.friends.push_back({id, "Friend " + id, true});
        social = std::make_shared<platform::SandboxSocialNetwork>(account);
        services.socialNetwork = social;
        services.storeRating = rating;
    }

    // GoogleTest builds a new fixture for each test, but these are static and would carry over: an
    // alias flag left on would change the expected URLs of later tests, and an IS_BUYER left true
    // would break the payment test's check that a failed payment does not set it.
    void TearDown() override {
        ServiceCaller::BATCH_ENDPOINT = "processCalls";
        ServiceCaller::API_PATH.clear();
        CallsMap::USE_ENDPOINT_ALIASES = false;
        CallsMap::hasLiked = false;
        CallsMap::GAME_MANAGEMENT_URL.clear();
        SetupMap::IS_BUYER = false;
        ShellFixture::TearDown();
    }

    // ready() comes last because it needs the context that firstContext() makes. Start-up must
    // leave no request in the fake client's list: tests expect that list to be empty after
    // start(), or read their own first request at index 0.
    void start(const platform::DeviceFacts& facts = androidFacts()) {
        startMobile(facts, 1080, 2340);
        firstContext();
        startUpWithoutServer();
        ready();
    }

    // The page has to be in `services` before startWeb(), and `page` keeps it so that tests can
    // invoke its callbacks and list the calls made to it.
    void startInBrowser() {
        page = std::make_shared<platform::ScriptedHostingPage>();
        services.hostingPage = page;
        startWeb(760, 700, 1920, 1080);
        firstContext();
        startUpWithoutServer();
        ready();
    }

    // Needs a context, since it writes to the user model and adds listeners to the dispatcher.
    // Tests that check behaviour without a token leave it out and set API_PATH themselves.
    void ready() {
        ServiceCaller::API_PATH = API;
        Context::userModel().setUserId(USER);
        Context::userModel().setToken(TOKEN);
        for (const std::string& type : {OpenAlertEvent::CONNECT_ALERT, OpenPanelEvent::PERMISSIONS_PANEL,
                                        ProductEvent::PAYMENT_SUCCESS, ProductEvent::PAYMENT_FAILED})
            Context::dispatcher()->addEventListener(type, this, &CallsMapTest::onEvent);
    }

    // Turns each event into a plain value that can be compared as JSON text, so the order of these
    // assignments is part of the expected strings: type, then initObj, or productId followed by
    // failureCode.
    void onEvent(platform::Event& event) {
        Value seen = {{"type", event.type()}};
        if (auto* panel = dynamic_cast<OpenPanelEvent*>(&event))
            seen["initObj"] = panel->initObj();
        if (auto* product = dynamic_cast<ProductEvent*>(&event)) {
            seen["productId"] = product->productId().value_or("<none>");
            seen["failureCode"] = product->failureCode().value_or("<none>");
        }
        events.push_back(seen);
    }

    // Asks the context each time instead of keeping a reference, because some tests end the app
    // and start it again halfway through.
    CallsMap& calls() { return Context::callsMap(); }

    // What the device keeps of the queue, and the users file as bytes.
    Value storedQueue() { return Context::storageManager().getUserData()["callsQueue"]; }
    // Reads the whole file unparsed, so a token would be found wherever in the file it had been
    // written. A file that can't be opened reads as empty.
    std::string usersFile() {
        std::ifstream in(platform::AppStorage::DIRECTORY + "/" + SetupMap::STORAGE_NAME, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    const HttpRequest& lastRequest() {
        EXPECT_FALSE(http->requests().empty());
        return http->requests().back();
    }
    // For an immediate call this is the parameter object, and for a batch it is an array with one
    // object for each call. Text that does not parse becomes a marker string, which matches no
    // expected value.
    Value sentData(const HttpRequest& request) {
        auto parsed = platform::JsonText::parse(formOf(request)["data"]);
        return parsed ? parsed.value() : Value("<not JSON>");
    }
    // Answers every request the same way from now on.
    void answerAll(FakeHttpClient::Answer answer) {
        // The answer is captured by value because the responder outlives this function's
        // parameter.
        http->setResponder([answer](const HttpRequest&) { return answer; });
    }

    // The same object that the app uses through `services`; tests log in, script outcomes and let
    // pending work finish through it.
    std::shared_ptr<platform::SandboxSocialNetwork> social;
    std::shared_ptr<platform::SandboxStoreRating> rating = std::make_shared<platform::SandboxStoreRating>();
    // Null until startInBrowser() or the test itself makes one.
    std::shared_ptr<platform::ScriptedHostingPage> page;
    // In order of arrival, so back() is the latest event.
    std::vector<Value> events;
};

// --- Immediate calls -----------------------------------------------------------------------

struct ImmediateRow {
    // Only labels the row in failure messages; two rows may test the same call with different
    // arguments.
    std::string name;
    // Takes the handlers as arguments so that the same rows serve the tests that pass none and the
    // offline test that counts replies and failures.
    std::function<void(CallsMap&, ReplyHandlers, FailureHandlers)> invoke;
    std::string endpoint;
    // The name that replaces `endpoint` in the URL while USE_ENDPOINT_ALIASES is on; the data
    // stays the same.
    std::string alias;
    std::string data;  // the exact JSON text of `data`
};

// The rows fit an app started with androidFacts(): the platform is "Android" and payments go to
// verifyPayment, whereas iOS uses another endpoint. The token is part of the data for spinSlots
// and mergeGuestToFB, but not for getLives, awardActiveTimeBonus or verifyPayment.
std::vector<ImmediateRow> immediateRows() {
    return {
        {"getLives", [](CallsMap& c, auto r, auto e) { c.getLives(r, e); }, "single/getLives", "pV19LK6n",
         "{}"},
        {"awardActiveTimeBonus", [](CallsMap& c, auto r, auto e) { c.awardActiveTimeBonus(r, e); },
         "awardActiveTimeBonus", "kUZ0nfn1", "{}"},
        {"spinSlots paid", [](CallsMap& c, auto r, auto e) { c.spinSlots(true, r, e); },
         "single/awardDailyBonus", "5X4aMiRq", R"({"paid":true,"token":"tok-SECRET-7f3a"})"},
        {"spinSlots free", [](CallsMap& c, auto r, auto e) { c.spinSlots(false, r, e); },
         "single/awardDailyBonus", "5X4aMiRq", R"({"paid":false,"token":"tok-SECRET-7f3a"})"},
        {"mergeGuestToFB", [](CallsMap& c, auto r, auto e) { c.mergeGuestToFB("GUEST17", r, e); },
         "single/mergeGuestToFb", "9c45cNxW",
         R"({"guestId":"GUEST17","token":"tok-SECRET-7f3a","platform":"Android"})"},
        {"verifyPayment",
         [](CallsMap& c, auto r, auto e) { c.verifyPayment(coinsProduct(), PAYMENT, "Android", r, e); },
         "verifyPayment", "g4Oa8yWa",
         R"({"packageId":"coins_10","orderId":"GPA.1234","receipt":"rcpt","signature":"sig==","currency":"USD",)"
         R"("platform":"Android","isGuest":true,"sandbox":true})"},
    };
}

// Expects exactly one new request for each row, without polling for answers in between, so an
// immediate call must neither join the queue nor wait for an earlier call to finish.
TEST_F(CallsMapTest, ImmediateCallsGoToTheirEndpointWithExactDataAndHeaders) {
    start();
    for (const auto& row : immediateRows()) {
        SCOPED_TRACE(row.name);
        std::size_t before = http->requests().size();
        row.invoke(calls(), {}, {});
        // Stops the test here if nothing was sent, since lastRequest() would otherwise return the
        // previous row's request.
        ASSERT_EQ(http->requests().size(), before + 1);
        const HttpRequest& request = lastRequest();
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.url, API + "/" + row.endpoint);
        EXPECT_EQ(formOf(request)["data"], row.data);
        EXPECT_EQ(header(request, "USERID"), USER);
        // Both headers must be present but empty; a header left out would read as "<absent>" and
        // fail.
        EXPECT_EQ(header(request, "SIGNATURE"), "");
        EXPECT_EQ(header(request, "MESSAGEID"), "");
    }
}

TEST_F(CallsMapTest, ImmediateCallsUseTheirAliasesWhenSwitchedOn) {
    start();
    CallsMap::USE_ENDPOINT_ALIASES = true;
    for (const auto& row : immediateRows()) {
        SCOPED_TRACE(row.name);
        row.invoke(calls(), {}, {});
        EXPECT_EQ(lastRequest().url, API + "/" + row.alias);
        EXPECT_EQ(formOf(lastRequest())["data"], row.data);
    }
    // Checked apart from the rows because its data depends on the device and has tests of its own.
    calls().initGame();
    EXPECT_EQ(lastRequest().url, API + "/hv9y7wm5");
}

TEST_F(CallsMapTest, ABatchGoesUnderItsAliasWhileTheCallsInsideKeepTheirNames) {
    start();
    CallsMap::USE_ENDPOINT_ALIASES = true;
    // The batch endpoint is a separate static setting that does not follow the flag by itself. The
    // flag has to be on before endpointName() is asked, so that it gives the alias.
    ServiceCaller::BATCH_ENDPOINT = CallsMap::endpointName("processCalls");
    calls().addLife();
    EXPECT_EQ(lastRequest().url, API + "/74NCfdRr");
    EXPECT_EQ(sentData(lastRequest())[0]["endpoint"], "single/addLife");
}

// The device fields are taken from ViewUtil, so the test follows whatever that reports, and the
// order of the keys is compared too.
TEST_F(CallsMapTest, InitGameOnMobileDescribesTheDevice) {
    start();
    calls().initGame();
    Value info = ViewUtil::getPlatformInfo();
    Value expected = {{"token", TOKEN},
                      {"ver", "v10.0.680"},
                      {"platform", "Android"},
                      {"os", info["os"]},
                      {"manufacturer", info["manufacturer"]},
                      {"model", info["model"]}};
    EXPECT_EQ(formOf(lastRequest())["data"], json(expected));
    // Pins one field to a literal, so the comparison above can't pass merely because both sides
    // hold the same wrong or empty value.
    EXPECT_EQ(info["model"], "Pixel 5");
    EXPECT_EQ(lastRequest().url, API + "/single/initGame");
}

// Skips ready(), so no token was ever set, and only the API path is filled in by hand.
TEST_F(CallsMapTest, InitGameWithoutATokenSendsNull) {
    startMobile(iosFacts(), 1170, 2532);
    firstContext();
    ServiceCaller::API_PATH = API;
    calls().initGame();
    EXPECT_EQ(sentData(lastRequest())["token"], Value());
    EXPECT_EQ(sentData(lastRequest())["platform"], "iOS");
    EXPECT_EQ(sentData(lastRequest())["manufacturer"], "Apple");
}

// In the browser the data ends after the platform: os, manufacturer and model are not sent.
TEST_F(CallsMapTest, InitGameInTheBrowserNamesTheSocialNetworkAsPlatform) {
    startInBrowser();
    calls().initGame();
    EXPECT_EQ(formOf(lastRequest())["data"],
              R"({"token":"tok-SECRET-7f3a","ver":"v10.0.680","platform":"FB"})");
}

// The platform decides the endpoint, while the data differs only in the platform name. The
// optional `awsuid` is added at the end when the payment has one.
TEST_F(CallsMapTest, PaymentVerificationOnIOSAndAndroid) {
    struct Row {
        platform::DeviceFacts facts;
        std::string platform;
        std::string endpoint;
    };
    for (const Row& row :
         {Row{iosFacts(), "iOS", "verifyInAppPayment"}, Row{androidFacts(), "Android", "verifyPayment"}}) {
        SCOPED_TRACE(row.platform);
        start(row.facts);
        // A copy, because PAYMENT is shared by other tests and must stay without `awsuid`.
        Value payment = PAYMENT;
        payment["awsuid"] = "aws-9";
        calls().verifyPayment(coinsProduct(), payment, row.platform);
        EXPECT_EQ(lastRequest().url, API + "/" + row.endpoint);
        EXPECT_EQ(
            formOf(lastRequest())["data"],
            R"({"packageId":"coins_10","orderId":"GPA.1234","receipt":"rcpt","signature":"sig==","currency":"USD",)"
            R"("platform":")" +
                row.platform + R"(","isGuest":true,"sandbox":true,"awsuid":"aws-9"})");
        // Ends this app so that the next row can start a new one with other device facts.
        app.reset();
    }
}

// An HTTP success is not enough to count as a reply: the body "0" goes to the failure handler.
// `reply` therefore still holds the lives from the first call, and `failures` is 1.
TEST_F(CallsMapTest, RepliesAndFailuresReachTheCallersHandlers) {
    start();
    Value reply;
    int failures = 0;
    http->queueAnswer(FakeHttpClient::Answer::ok(R"({"lives":3})"));
    calls().getLives({[&](const Value& r) { reply = r; }}, {[&] { ++failures; }});
    http->queueAnswer(FakeHttpClient::Answer::ok("0"));
    calls().spinSlots(false, {[&](const Value& r) { reply = r; }}, {[&] { ++failures; }});
    http->poll();
    EXPECT_EQ(reply, Value({{"lives", 3}}));
    EXPECT_EQ(failures, 1);
}

// --- Offline -------------------------------------------------------------------------------

TEST_F(CallsMapTest, OfflineImmediateCallsEndInTheirFailureHandlersAtOnce) {
    // The device reports no network and the fake client also fails to connect. The failure handler
    // must run exactly once either way, so a call that gives up by itself must not report again
    // when a request fails.
    start();
    device.setReachable(false);
    answerAll(FakeHttpClient::Answer::error(platform::HttpError::Kind::CouldNotConnect));
    auto rows = immediateRows();
    // Added here only, with empty expectations, because this test reads just the name and the
    // invoker.
    rows.push_back({"initGame", [](CallsMap& c, auto r, auto e) { c.initGame(r, e); }, "", "", ""});
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        int replies = 0;
        int failures = 0;
        row.invoke(calls(), {[&](const Value&) { ++replies; }}, {[&] { ++failures; }});
        http->poll();
        EXPECT_EQ(failures, 1);
        EXPECT_EQ(replies, 0);
    }
}

// Offline, a queued call is not even attempted: it is stored and no request is made. Once the
// network is back, executePostCalls() sends both calls in one post, in the order they were made,
// and a call without arguments carries null params.
TEST_F(CallsMapTest, OfflineQueuedCallsWaitAndLeaveWhenTheNetworkReturns) {
    start();
    device.setReachable(false);
    calls().removeCoins(25);
    calls().addLife();
    EXPECT_TRUE(http->requests().empty());
    EXPECT_EQ(storedQueue().size(), 2u);
    device.setReachable(true);
    Context::serviceCaller().executePostCalls();
    ASSERT_EQ(http->requests().size(), 1u);
    EXPECT_EQ(lastRequest().url, API + "/processCalls");
    EXPECT_EQ(
        json(sentData(lastRequest())),
        R"([{"endpoint":"removeCoins","params":{"amount":25},"isEncrypted":false,"pendingAnswer":false},)"
        R"({"endpoint":"single/addLife","params":null,"isEncrypted":false,"pendingAnswer":false}])");
}

// --- Queued calls --------------------------------------------------------------------------

struct QueuedRow {
    std::string name;
    // Takes no handlers, since this test looks only at what is stored.
    std::function<void(CallsMap&)> invoke;
    std::vector<std::string> stored;  // each new queue entry as {endpoint, params}, JSON text
};

// One call may add several entries or use another endpoint name. acceptGift("bomb", "req-77", 2)
// stores two addHelper entries and one deleteMessages; an empty request id drops the deletion, and
// a count of 0 leaves only the deletion. useGift goes out as removeHelper and refillLives as
// single/buyLives.
TEST_F(CallsMapTest, EachQueuedCallAddsExactlyItsEntriesToTheStoredQueue) {
    const std::vector<QueuedRow> rows = {
        {"saveUserData",
         [](CallsMap& c) { c.saveUserData(12, 45870, 3, 2, 1); },
         {R"(["single/saveUserData",{"levelNo":12,"score":45870,"stars":3,"fails":2,"fuuu":1}])"}},
        {"removeCoins", [](CallsMap& c) { c.removeCoins(300); }, {R"(["removeCoins",{"amount":300}])"}},
        {"removeCash", [](CallsMap& c) { c.removeCash(7); }, {R"(["removeCash",{"amount":7}])"}},
        {"setTutorialStep",
         [](CallsMap& c) { c.setTutorialStep("level1_1_match4"); },
         {R"(["setTutorialStep",{"tutorialStep":"level1_1_match4"}])"}},
        {"openChest", [](CallsMap& c) { c.openChest(4); }, {R"(["single/openChest",{"chestNo":4}])"}},
        {"removeLife", [](CallsMap& c) { c.removeLife(); }, {R"(["single/removeLife",null])"}},
        {"addLife", [](CallsMap& c) { c.addLife(); }, {R"(["single/addLife",null])"}},
        {"refillLives", [](CallsMap& c) { c.refillLives(); }, {R"(["single/buyLives",null])"}},
        {"enableSpecialSale",
         [](CallsMap& c) { c.enableSpecialSale(31); },
         {R"(["enableSpecialSale",{"saleId":31}])"}},
        {"disableSpecialSale",
         [](CallsMap& c) { c.disableSpecialSale(31); },
         {R"(["disableSpecialSale",{"saleId":31}])"}},
        {"awardTrophy",
         [](CallsMap& c) { c.awardTrophy("trophy_5"); },
         {R"(["awardTrophy",{"trophyId":"trophy_5"}])"}},
        {"useGift", [](CallsMap& c) { c.useGift("hammer"); }, {R"(["removeHelper",{"helper":"hammer"}])"}},
        {"acceptGift",
         [](CallsMap& c) { c.acceptGift("bomb", "req-77", 2); },
         {R"(["addHelper",{"helper":"bomb"}])", R"(["addHelper",{"helper":"bomb"}])",
          R"(["deleteMessages",{"requests":["req-77"]}])"}},
        {"acceptGift without request",
         [](CallsMap& c) { c.acceptGift("bomb", ""); },
         {R"(["addHelper",{"helper":"bomb"}])"}},
        {"acceptGift of nothing",
         [](CallsMap& c) { c.acceptGift("bomb", "req-78", 0); },
         {R"(["deleteMessages",{"requests":["req-78"]}])"}},
        {"buyHelpers",
         [](CallsMap& c) { c.buyHelpers("stripes", 3, 750); },
         {R"(["single/buyHelpers",{"helper":"stripes","inPackage":3,"cost":750,"purchaseId":"<id>"}])"}},
        {"buyHelpers of a permanent booster",
         [](CallsMap& c) { c.buyHelpers("magnet", 1, 0); },
         {R"(["single/buyHelpers",{"helper":"magnet","inPackage":1,"cost":0,"purchaseId":"<id>"}])"}},
        {"addGiftLife", [](CallsMap& c) { c.addGiftLife(); }, {R"(["single/addLife",null])"}},
        {"buyValue", [](CallsMap& c) { c.buyValue(150); }, {R"(["single/buyValue",{"currencyAmount":150}])"}},
        {"changeLocale", [](CallsMap& c) { c.changeLocale("pt"); }, {R"(["changeLocale",{"locale":"pt"}])"}},
        {"sendOneSignalId",
         [](CallsMap& c) { c.sendOneSignalId("os-uuid-1"); },
         {R"(["oneSignalId",{"oneSignalId":"os-uuid-1"}])"}},
        {"sendOneSignalPushNotification",
         [](CallsMap& c) { c.sendOneSignalPushNotification("fb9", "lives"); },
         {R"(["sendPushNotification",{"userId":"fb9","reason":"lives"}])"}},
        {"setPlacement",
         [](CallsMap& c) { c.setPlacement("out_of_moves"); },
         {R"(["setPlacement",{"platform":"Android","ver":"v10.0.680","name":"out_of_moves"}])"}},
        {"startEndGame",
         [](CallsMap& c) { c.startEndGame(1043618065, 12); },
         {R"(["single/startEndGame",{"seed":1043618065,"level_count":12}])"}},
        {"completeEndGame",
         [](CallsMap& c) {
             // Only the level and the awards are passed, yet `set_complete` is expected as true,
             // so that is its value when the caller says nothing.
             c.completeEndGame(905, Value({{"coins", 50}}));
         },
         {R"(["single/completeEndGame",{"end_game_level":905,"awards_data":{"coins":50},"set_complete":true}])"}},
        {"failEndGame",
         [](CallsMap& c) { c.failEndGame(905, true); },
         {R"(["single/failEndGame",{"end_game_level":905,"is_close":true}])"}},
        {"setEndGameExpire",
         [](CallsMap& c) { c.setEndGameExpire(7); },
         {R"(["single/setEndGameExpire",{"levels_remaining":7}])"}},
        {"removeEndGameExpire",
         [](CallsMap& c) { c.removeEndGameExpire(); },
         {R"(["single/removeEndGameExpire",{}])"}},
        {"setEndGameActive",
         [](CallsMap& c) { c.setEndGameActive(false); },
         {R"(["single/setEndGameActive",{"active":false}])"}},
        {"rateGame", [](CallsMap& c) { c.rateGame("Android"); }, {R"(["rateGame",{"platform":"Android"}])"}},
    };
    start();
    device.setReachable(false);  // so that every call stays in the queue
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The rows share one growing queue, so each one is checked from the length it found.
        std::size_t before = storedQueue().size();
        row.invoke(calls());
        Value queue = storedQueue();
        // Must be fatal, because the loop below indexes the queue up to this length.
        ASSERT_EQ(queue.size(), before + row.stored.size());
        for (std::size_t i = 0; i < row.stored.size(); ++i) {
            Value entry = queue[before + i];
            // A purchase id is made fresh for each purchase.
            if (entry["params"].is_object() && entry["params"].contains("purchaseId")) {
                EXPECT_FALSE(entry["params"]["purchaseId"].get<std::string>().empty());
                // Swaps the fresh id for the placeholder that the expected text uses, after
                // checking that there is one.
                entry["params"]["purchaseId"] = "<id>";
            }
            // The braces make a two-element array of endpoint and params, which is the form of the
            // texts in `stored`.
            EXPECT_EQ(json({entry["endpoint"], entry["params"]}), row.stored[i]);
            EXPECT_EQ(entry["isEncrypted"], false);
            EXPECT_EQ(entry["pendingAnswer"], false);
        }
    }
    EXPECT_TRUE(http->requests().empty());
}

// The second argument keeps the step in the queue without sending it. The next ordinary call then
// takes it along, so one request carries two entries.
TEST_F(CallsMapTest, APostponedTutorialStepRidesWithTheNextCall) {
    start();
    calls().setTutorialStep("level3_1_bomb", true);
    EXPECT_TRUE(http->requests().empty());
    calls().addLife();
    ASSERT_EQ(http->requests().size(), 1u);
    EXPECT_EQ(sentData(lastRequest()).size(), 2u);
}

// A count of 3 becomes three separate addHelper calls, followed by one deletion. They must share
// one request, with the deletion last.
TEST_F(CallsMapTest, AcceptingAGiftSendsItsBoostersAndTheDeletionInOneBatch) {
    start();
    calls().acceptGift("bomb", "req-9", 3);
    ASSERT_EQ(http->requests().size(), 1u);
    Value batch = sentData(lastRequest());
    std::vector<std::string> sent;
    for (const auto& call : batch)
        sent.push_back(json({call["endpoint"], call["params"]}));
    EXPECT_THAT(sent, ::testing::ElementsAre(R"(["addHelper",{"helper":"bomb"}])",
                                             R"(["addHelper",{"helper":"bomb"}])",
                                             R"(["addHelper",{"helper":"bomb"}])",
                                             R"(["deleteMessages",{"requests":["req-9"]}])"));
}

// The server pays a purchase once by its id: each purchase has its own, and
// a batch that goes again carries the same.
TEST_F(CallsMapTest, EachPurchaseHasItsOwnIdWhichItsStoredCallKeeps) {
    start();
    device.setReachable(false);
    // Both purchases have the same arguments, so an id derived from those alone would be equal and
    // fail the check below.
    calls().buyHelpers("stripes", 3, 750);
    calls().buyHelpers("stripes", 3, 750);
    Value queue = storedQueue();
    ASSERT_EQ(queue.size(), 2u);
    const Value first = queue[0]["params"]["purchaseId"];
    EXPECT_NE(first, queue[1]["params"]["purchaseId"]);
    device.setReachable(true);
    Context::serviceCaller().executePostCalls();
    ASSERT_EQ(http->requests().size(), 1u);
    // The id is made when the call is queued and not when it is sent, so the request must carry
    // the stored one.
    EXPECT_EQ(sentData(lastRequest())[0]["params"]["purchaseId"], first);
}

// addGiftLife() only queues its call. The acceptGift() that follows sends it, so the life comes
// first in the batch, ahead of that gift's own addHelper and the deletion.
TEST_F(CallsMapTest, AGiftsLifeWaitsForTheAcceptsOtherCalls) {
    start();
    calls().addGiftLife();
    EXPECT_TRUE(http->requests().empty());
    calls().acceptGift("life", "req-5");
    ASSERT_EQ(http->requests().size(), 1u);
    std::vector<std::string> sent;
    for (const auto& call : sentData(lastRequest()))
        sent.push_back(call["endpoint"].get<std::string>());
    EXPECT_THAT(sent, ::testing::ElementsAre("single/addLife", "addHelper", "deleteMessages"));
}

// --- A failure is not an answer ------------------------------------------------------------

TEST_F(CallsMapTest, EndGameExpiryThatCouldNotBeSentIsAFailureNotNoExpiry) {
    // Expiry replies carry a value, so a call that got no answer must reach the failure handler
    // and never the reply handler, where it could be read as "no expiry". Three ways of failing
    // are tried: no network, another batch still out, and a server that can't be reached.
    start();
    struct Outcome {
        int replies = 0;
        int failures = 0;
        Value reply;
    };
    // The handlers keep a reference to the outcome and may run in a later poll, so each Outcome
    // has to live until the polling is over.
    auto ask = [this](Outcome& outcome) {
        calls().setEndGameExpire(
            5, {[&outcome](const Value& reply) { ++outcome.replies, outcome.reply = reply; }},
            {[&outcome] { ++outcome.failures; }});
    };

    Outcome offline;
    device.setReachable(false);
    ask(offline);
    EXPECT_EQ(offline.replies, 0);
    // The failure is reported without any poll, although the call itself stays in the queue and
    // leaves with the next one.
    EXPECT_EQ(offline.failures, 1);

    device.setReachable(true);
    Outcome sent;
    Outcome whileOut;
    ask(sent);      // leaves at once, with the call queued offline
    ask(whileOut);  // another batch is out
    // Reported at once too, while the batch before it is still unanswered. The call is kept,
    // though, and goes out in a later batch.
    EXPECT_EQ(whileOut.failures, 1);
    EXPECT_EQ(whileOut.replies, 0);
    http->answerNext(FakeHttpClient::Answer::ok("1735000000"));
    http->poll();
    EXPECT_EQ(sent.replies, 1);
    EXPECT_EQ(sent.reply, 1735000000);
    EXPECT_EQ(sent.failures, 0);
    // Has to be answered before the last case; otherwise that batch would still be out, and the
    // next call would fail for the reason already tested above.
    http->answerNext(FakeHttpClient::Answer::ok("1"));  // the batch that carried the third
    http->poll();

    Outcome unreached;
    // The device still reports a network here, so the request is really made and the failure comes
    // only with the poll.
    answerAll(FakeHttpClient::Answer::error(platform::HttpError::Kind::CouldNotConnect));
    ask(unreached);
    http->poll();
    EXPECT_EQ(unreached.replies, 0);
    EXPECT_EQ(unreached.failures, 1);
}

// --- Game requests and the token -------------------------------------------------------------

TEST_F(CallsMapTest, AGameRequestToMoreThanFiftyFriendsAsksTheFirstFifty) {
    start();
    social->restoreSession();
    std::vector<std::string> friends = friendIds(60);
    // The list is passed by reference and shortened in place, so the caller sees who was really
    // asked: 60 ids go in and the first 50 remain.
    calls().sendGifts("life", friends);
    EXPECT_EQ(friends, friendIds(50));
    // Lets the sandbox network complete the request; the gift is recorded only after that.
    social->advance(0);
    ASSERT_EQ(social->sentRequests().size(), 1u);
    const platform::GameRequest& request = social->sentRequests()[0].request;
    EXPECT_EQ(request.title, "Send Free Gifts to Your Friends");
    EXPECT_EQ(request.message, "Enjoy a FREE Life. Play Zembly: Vantrel!");
    // The quantity is the string "1" in the request's data but the number 1 in the form payload
    // checked below. The two texts are built separately and are not interchangeable.
    EXPECT_EQ(request.data, R"({"data":{"gift":"life","qty":"1"}})");
    EXPECT_EQ(request.recipients, friendIds(50));

    // The gift is recorded by a plain form post, then the lives go in the queue.
    ASSERT_GE(http->requests().size(), 1u);
    const HttpRequest& gift = http->requests()[0];
    EXPECT_EQ(gift.url, API + "/sendGift");
    // Unlike the immediate calls, this post names the user in a form field and not in a header.
    EXPECT_EQ(header(gift, "USERID"), "<absent>");
    auto form = formOf(gift);
    EXPECT_EQ(form["src_user_id"], USER);
    EXPECT_EQ(form["dst_users"], json(Value(friendIds(50))));
    EXPECT_EQ(form["payload"], R"({"gift": "life", "qty": 1})");
    ASSERT_EQ(http->requests().size(), 2u);
    Value batch = sentData(http->requests()[1]);
    // On mobile the player's token is the one the social network holds now.
    ASSERT_TRUE(social->currentToken());
    EXPECT_EQ(json(batch[0]["params"]), R"({"sendFriends":)" + json(Value(friendIds(50))) + R"(,"token":")" +
                                            social->currentToken()->token + R"("})");
}

// Only "life" adds a sendLives call to the queue, so for a hammer the form post must be the only
// request.
TEST_F(CallsMapTest, AGiftOtherThanALifeQueuesNoLives) {
    start();
    social->restoreSession();
    std::vector<std::string> friends = {"fb3", "fb4"};
    calls().sendGifts("hammer", friends);
    social->advance(0);
    ASSERT_EQ(http->requests().size(), 1u);
    EXPECT_EQ(formOf(lastRequest())["payload"], R"({"gift": "hammer", "qty": 1})");
    EXPECT_EQ(social->sentRequests()[0].request.data, R"({"data":{"gift":"hammer","qty":"1"}})");
}

// Guards against a completion handler left over from the cancelled request: if it were still
// waiting, the second answer would post twice or name fb1 and fb2 where only fb7 is expected.
TEST_F(CallsMapTest, ACancelledRequestSendsNothingAndTheNextIsHandledForItsOwnFriends) {
    start();
    social->restoreSession();
    social->script("gameRequest", platform::SandboxService::Step::cancel());
    std::vector<std::string> first = {"fb1", "fb2"};
    std::vector<std::string> second = {"fb7"};
    calls().sendGifts("hammer", first);
    social->advance(0);
    EXPECT_TRUE(http->requests().empty());
    calls().sendGifts("hammer", second);
    social->advance(0);
    ASSERT_EQ(http->requests().size(), 1u);
    EXPECT_EQ(formOf(lastRequest())["dst_users"], R"(["fb7"])");
}

// Covers two separate reasons: first no login at all, then a restored session on a network that is
// marked unsupported. Time is advanced after both, so a request that was merely delayed would show
// up as well.
TEST_F(CallsMapTest, NoGameRequestWithoutAValidSession) {
    start();
    std::vector<std::string> friends = {"fb1"};
    calls().sendGifts("life", friends);  // never logged in
    social->restoreSession();
    social->setSupported(false);
    calls().sendGifts("life", friends);
    social->advance(0);
    EXPECT_TRUE(social->sentRequests().empty());
    EXPECT_TRUE(http->requests().empty());
}

TEST_F(CallsMapTest, TheTokenNeverRestsInTheStoredQueue) {
    start();
    social->restoreSession();
    device.setReachable(false);
    std::vector<std::string> friends = {"fb1", "fb2"};
    calls().sendGifts("life", friends);
    social->advance(0);
    Value queue = storedQueue();
    ASSERT_EQ(queue.size(), 1u);
    // The stored params have no `token` key; it is added only when the call is sent.
    EXPECT_EQ(json(queue[0]["params"]), R"({"sendFriends":["fb1","fb2"]})");
    EXPECT_EQ(usersFile().find(TOKEN), std::string::npos);
    // Proves that the file was read and does hold the call, since the search for the token would
    // also find nothing in an empty file.
    EXPECT_NE(usersFile().find("single/sendLives"), std::string::npos);

    // On the next start the stored batch leaves before any token is held
    // again (the network kept no session this time): it carries the one the
    // protected store keeps.
    app.reset();
    // Without this the new app could restore the session and take a token from the network, and
    // the test would not show where the sent one came from.
    social->logOut();
    social->advance(0);
    device.setReachable(true);
    startMobile(androidFacts(), 1080, 2340);
    firstContext();
    ServiceCaller::API_PATH = API;
    Context::userModel().setUserId(USER);
    // A precondition for the rest: with no token in the user model, the one in the batch below
    // must have come from the protected store.
    ASSERT_FALSE(Context::userModel().token());
    Context::serviceCaller().executePostsFromDisk(nullptr);
    Value batch = sentData(lastRequest());
    EXPECT_EQ(json(batch[0]["params"]), R"({"sendFriends":["fb1","fb2"],"token":"tok-SECRET-7f3a"})");
    // Checked again because adding the token for sending must not write it back into the stored
    // queue.
    EXPECT_EQ(usersFile().find(TOKEN), std::string::npos);
}

// --- Sharing -------------------------------------------------------------------------------

TEST_F(CallsMapTest, ASharePostWhileNotConnectedOpensTheConnectAlertAndKeepsNothing) {
    // The token is set by ready(), so it is only the missing network that makes the player count
    // as not connected.
    startMobile(androidFacts(), 1080, 2340);
    firstContext();
    ready();
    device.setReachable(false);  // connected means online with a token
    calls().shareLevelUp(4);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["type"], "connectAlert");
    // The post is dropped and not held back, so it will not appear unasked once the player
    // connects.
    EXPECT_TRUE(calls().pendingPosts().empty());
}

TEST_F(CallsMapTest, SharePostsWaitForThePublishPermissionOneAtATime) {
    startInBrowser();
    struct Row {
        std::function<void(CallsMap&)> share;
        std::string record;
    };
    const std::vector<Row> rows = {
        {[](CallsMap& c) { c.shareLevelComplete(14, 23400, 2); },
         R"({"action":"completeLevel","level":14,"score":23400,"stars":2,"token":"tok-SECRET-7f3a"})"},
        {[](CallsMap& c) { c.sharePassFriend("fb5", 20); },
         R"({"action":"passFriend","friendId":"fb5","level":20,"token":"tok-SECRET-7f3a"})"},
        {[](CallsMap& c) { c.shareUnlockBooster("hammer"); },
         R"({"action":"unlockBooster","booster":"hammer","token":"tok-SECRET-7f3a"})"},
        {[](CallsMap& c) { c.shareWinBonus(500, "coins", "daily"); },
         R"({"action":"winBonus","amount":500,"category":"coins","name":"daily","token":"tok-SECRET-7f3a"})"},
        {[](CallsMap& c) { c.shareUnlockZone(3); },
         R"({"action":"unlockZone","zone":3,"token":"tok-SECRET-7f3a"})"},
        {[](CallsMap& c) { c.shareBeatABoss(30); },
         R"({"action":"defeatBoss","level":30,"token":"tok-SECRET-7f3a"})"},
        {[](CallsMap& c) { c.shareLevelUp(6); },
         R"({"action":"levelUp","xpLevel":6,"token":"tok-SECRET-7f3a"})"},
    };
    // Each share replaces the one that was waiting: the list stays at one entry through all seven
    // rows although nothing is sent, and every row opens the permissions panel again.
    for (const auto& row : rows) {
        row.share(calls());
        ASSERT_EQ(calls().pendingPosts().size(), 1u);
        EXPECT_EQ(json(calls().pendingPosts()[0]), row.record);
        EXPECT_EQ(json(events.back()), R"({"type":"permissionsPanel","initObj":"publish_actions"})");
    }
    EXPECT_EQ(events.size(), rows.size());
    EXPECT_TRUE(http->requests().empty());

    // The page can only invoke callbacks that have been registered, so this has to come before the
    // first invoke().
    calls().registerCallbacks();
    // The argument is the full comma-separated list of permissions held. Finding publish_actions
    // in it releases the waiting post, which is the last row's, and the earlier six are never
    // sent.
    page->invoke("permissionsCallback", "public_profile,publish_actions");
    ASSERT_EQ(http->requests().size(), 1u);
    EXPECT_EQ(lastRequest().url, API + "/openGraphPost");
    EXPECT_EQ(formOf(lastRequest())["data"], rows.back().record);
    EXPECT_TRUE(calls().pendingPosts().empty());

    // With the permission held a post leaves at once, and so does the high score.
    calls().shareBeatABoss(40);
    calls().shareHighscore(USER, 99000);
    ASSERT_EQ(http->requests().size(), 3u);
    EXPECT_EQ(formOf(http->requests()[1])["data"],
              R"({"action":"defeatBoss","level":40,"token":"tok-SECRET-7f3a"})");
    EXPECT_EQ(formOf(http->requests()[2])["data"],
              R"({"action":"postHighscore","score":99000,"token":"tok-SECRET-7f3a"})");

    // A list without publish_actions takes the permission away again, so the high score below adds
    // nothing to the three requests already made.
    page->invoke("permissionsCallback", "public_profile");
    EXPECT_FALSE(calls().hasPublishPermission());
    calls().shareHighscore(USER, 100000);
    EXPECT_EQ(http->requests().size(), 3u);
}

// --- Hosting page --------------------------------------------------------------------------

TEST_F(CallsMapTest, PagePaymentsAnswerSuccessOrFailure) {
    startInBrowser();
    calls().registerCallbacks();
    // Both "0" and an empty string mean that the payment failed, and both give failure code "0",
    // while the product id repeats what the page sent.
    for (const std::string failed : {"0", ""}) {
        ASSERT_TRUE(page->invoke("paymentsCallback", failed));
        EXPECT_EQ(json(events.back()),
                  R"({"type":"paymentFailed","productId":")" + failed + R"(","failureCode":"0"})");
        EXPECT_EQ(page->calls().back().arguments[0], "payments failed dispatch");
    }
    // Must still be false after the failures; only the successful payment below makes the player a
    // buyer.
    EXPECT_FALSE(SetupMap::IS_BUYER);
    page->invoke("paymentsCallback", "12");
    EXPECT_EQ(json(events.back()), R"({"type":"paymentSuccess","productId":"12","failureCode":"<none>"})");
    EXPECT_EQ(page->calls().back().function, "console.log");
    EXPECT_EQ(page->calls().back().arguments[0], "payments success dispatch");
    EXPECT_TRUE(SetupMap::IS_BUYER);
}

TEST_F(CallsMapTest, PageRequests) {
    startInBrowser();
    // Only the host may be allowed as a domain, so the scheme, the port 8443 and the path /fb/ all
    // have to be cut off.
    SetupMap::INTEGRATION_SERVER = "https://apps.dromly.test:8443/fb/";
    page->setRemoteSandbox(true);
    calls().registerCallbacks();
    EXPECT_THAT(page->allowedDomains(), ::testing::ElementsAre("apps.dromly.test"));
    EXPECT_TRUE(page->hasCallback("likeCallback"));

    // The id is given as text but reaches the page as a number, hence [12] without quotes in the
    // list below.
    calls().purchaseProduct("12");
    std::vector<std::string> invited = friendIds(80);
    calls().inviteFriends(invited);
    calls().requestPublishPermissions("publish_actions");
    calls().getGrantedPermissions();
    calls().isUserFan();
    calls().loadPolicyFiles({"https://cdn.dromly.test/crossdomain.xml"});
    std::vector<std::string> made;
    for (const auto& call : page->calls())
        made.push_back(call.function + " " + json(call.arguments));
    // This is the complete list of page calls, so it also shows that registering the callbacks and
    // loading policy files do not go through a page function.
    EXPECT_THAT(made, ::testing::ElementsAre("purchaseProduct [12]",
                                             "inviteFriends [" + json(Value(friendIds(50))) + "]",
                                             R"(requestMissingPermissions ["publish_actions"])",
                                             "getGrantedPermissions []", "isUserFan []"));
    // As with gifts, the caller's own list is cut to fifty.
    EXPECT_EQ(invited.size(), 50u);
    EXPECT_THAT(page->policyFiles(), ::testing::ElementsAre("https://cdn.dromly.test/crossdomain.xml"));

    page->invoke("likeCallback", true);
    EXPECT_TRUE(CallsMap::hasLiked);
    page->invoke("likeCallback", false);
    calls().likeMe();
    EXPECT_TRUE(CallsMap::hasLiked);
}

// A page is deliberately available here, so it is the mobile platform and not a missing page that
// keeps the invitation from being sent.
TEST_F(CallsMapTest, OnMobileThereIsNoPageToInvite) {
    page = std::make_shared<platform::ScriptedHostingPage>();
    services.hostingPage = page;
    start();
    std::vector<std::string> invited = friendIds(3);
    calls().inviteFriends(invited);
    EXPECT_TRUE(page->calls().empty());
}

// --- Links ---------------------------------------------------------------------------------

TEST_F(CallsMapTest, LinksAreBuiltWithTheirPartsEncoded) {
    start(iosFacts());
    Context::registerConfig({{"CONTACT_US_MAIL", "help@dromly.test"}});
    // Query values use form encoding, where a space becomes '+': "lives & gifts" turns into
    // lives+%26+gifts, and "a=b?c" into a%3Db%3Fc.
    calls().gotoURL("https://dromly.test/help", {{"topic", "lives & gifts"}, {"from", "a=b?c"}});
    // The address already has a '?', so the extra parameter must be joined with '&'.
    calls().gotoURL("https://dromly.test/page?x=1", {{"y", "2"}});
    // The name contains '&' and "?subject=", which would break up a mailto link if left as they
    // are. Escaped, they stay inside the one subject. Spaces are %20 here and not '+'.
    calls().contactUs("Ana & Bo?subject=x", "GUEST42");
    EXPECT_THAT(
        device.openedUrls(),
        ::testing::ElementsAre(
            "https://dromly.test/help?topic=lives+%26+gifts&from=a%3Db%3Fc",
            "https://dromly.test/page?x=1&y=2",
            "mailto:help@dromly.test?subject=Mobile%20App%20feedback%20from%20Ana%20%26%20Bo%3Fsubject%3Dx%20"
            "%28GUEST42%29%20%5BiOS%2014.4%2C%20Apple%20iPhone12%2C1%5D"));
}

// On mobile the store prompt is shown exactly once, and the queued call goes out as well.
TEST_F(CallsMapTest, RatingAsksTheStoreThenQueuesTheCall) {
    start();
    calls().rateGame("Android");
    EXPECT_EQ(rating->promptsShown(), 1);
    EXPECT_EQ(sentData(lastRequest())[0]["endpoint"], "rateGame");
}

TEST_F(CallsMapTest, RatingInTheBrowserOpensTheGamesPage) {
    // Static, and therefore cleared again in TearDown.
    CallsMap::GAME_MANAGEMENT_URL = "https://social.dromly.test/games/manage";
    startInBrowser();
    calls().rateGame("FB");
    EXPECT_EQ(rating->promptsShown(), 0);
    EXPECT_THAT(device.openedUrls(), ::testing::ElementsAre("https://social.dromly.test/games/manage"));
    // The rating is reported to the server in the browser too, although no store prompt was shown.
    EXPECT_EQ(sentData(lastRequest())[0]["params"]["platform"], "FB");
}

}  // namespace
}  // namespace dromly::testing
