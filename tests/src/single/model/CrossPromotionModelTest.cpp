// The promoted games of the cross-promotion slots: the document's parse, the
// pick by weight, stepping, the picture of the device and the store page.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "ModelFixture.h"
#include "core/utils/RandomSource.h"
#include "core/utils/ViewUtil.h"
#include "single/controller/StatsController.h"
#include "single/events/CrossPromoEvent.h"
#include "single/model/CrossPromotionModel.h"
#include "tests/src/core/service/ServiceTestSupport.h"

namespace dromly::testing {
namespace {

using platform::Value;
using Model = CrossPromotionModel;

// Both addresses go to initStats, but xPromoRecords() reads only what was posted to the relay, so
// the init request never counts as a visit.
const std::string XPROMO_INIT = "https://stats.dromly.test/xinit";
const std::string XPROMO_RELAY = "https://stats.dromly.test/xrelay";

// A game record as the document lists it.
Value game(const std::string& name, double weight = 1, Value extra = Value::object()) {
    // "urls" is nested twice: an outer list whose first item is the list of entries by platform.
    // The default entry has an empty address, so a plain record has no picture.
    Value record = {{"game_name", name},
                    {"weight", weight},
                    {"urls", Value::array({Value::array({{{"mobile_platform", "ios"}, {"url", ""}}})})},
                    {"game_mob_ios_url", "https://apps.example/" + name + "/ios"},
                    {"game_mob_android_url", "https://play.example/" + name},
                    {"game_mob_aws_url", "https://amazon.example/" + name},
                    {"game_desktop_url", "https://web.example/" + name}};
    // Keys in `extra` replace those above whole, so a test can swap the complete "urls" value or
    // add a key such as "force".
    record.update(extra);
    return record;
}

class CrossPromotionModelTest : public ModelFixture {
protected:
    void TearDown() override {
        // The forced platform is static and outlives the app. Clearing it here also covers a test
        // that stops at a failed ASSERT before its own clean-up and would otherwise pass the
        // setting on to the next test.
        ViewUtil::PLATFORM_FORCED.clear();
        ModelFixture::TearDown();
    }
    Model& model() { return Context::crossPromotionModel(); }
    void parse(const Value& document) { model().parseCrossPromoData(document.dump()); }
    // Gives the names in the order the slot holds them, so comparing with a list checks the order
    // as well as the content.
    std::vector<std::string> names(const std::string& slot) {
        std::vector<std::string> found;
        for (const auto& record : model().games(slot))
            found.push_back((*record)["game_name"].get<std::string>());
        return found;
    }
    // One relay request can carry several records: its "data" form field is a JSON list, and the
    // lists of all relay requests are joined here in sending order.
    std::vector<Value> xPromoRecords() {
        std::vector<Value> records;
        for (const auto& request : http->requests())
            if (request.url == XPROMO_RELAY)
                for (const auto& record : Value::parse(formField(request.body, "data")))
                    records.push_back(record);
        return records;
    }
};

TEST_F(CrossPromotionModelTest, EachDocumentSetsTheSlotsItListsAndTheOthersKeepTheirGames) {
    start();
    listen({CrossPromoEvent::CROSS_PROMO_DATA_LOADED});
    EXPECT_FALSE(model().hasPromoGames(Model::MORE_GAMES_SLOT)) << "empty before any document";
    parse({{"out_of_lives", {game("A")}}, {"more_games", {game("A"), game("B")}}});
    EXPECT_EQ(names(Model::OUT_OF_LIVES_SLOT), std::vector<std::string>{"A"});
    EXPECT_EQ(names(Model::MORE_GAMES_SLOT), (std::vector<std::string>{"A", "B"}));
    // The second document tries four things at once: an empty list, a list for a slot not set
    // before, a value of the wrong type for a slot that holds a game, and a key whose value is a
    // number. "in_game" is the key behind START_GAME_SLOT.
    parse({{"more_games", Value::array()},
           {"in_game", {game("C")}},
           {"out_of_lives", "not a list"},
           {"news", 5}});
    EXPECT_EQ(names(Model::OUT_OF_LIVES_SLOT), std::vector<std::string>{"A"}) << "kept: not a list";
    EXPECT_TRUE(names(Model::MORE_GAMES_SLOT).empty()) << "an empty list empties the slot";
    EXPECT_EQ(names(Model::START_GAME_SLOT), std::vector<std::string>{"C"});
    // The wrong types in the second document do not hold back its announcement; the usable slots
    // are taken and the event is sent as usual.
    EXPECT_EQ(events.size(), 2u) << "one announcement per document";
}

TEST_F(CrossPromotionModelTest, ATextThatIsNoJsonObjectChangesNothingAndAnnouncesNothing) {
    start();
    // This document is parsed before listen(), so its own announcement is not in `events` and the
    // list must stay empty to the end.
    parse({{"more_games", {game("A")}}});
    listen({CrossPromoEvent::CROSS_PROMO_DATA_LOADED});
    // Four ways to fail: a text cut short, valid JSON that is a list, no text at all, and valid
    // JSON that is null. Game A must survive each of them.
    for (const char* text : {"{\"more_games\": [", "[1, 2]", "", "null"}) {
        model().parseCrossPromoData(text);
        EXPECT_EQ(names(Model::MORE_GAMES_SLOT), std::vector<std::string>{"A"}) << text;
    }
    EXPECT_TRUE(events.empty());
}

TEST_F(CrossPromotionModelTest, AForcedGameLeavesOnlyTheForcedOnesInItsSlot) {
    start();
    struct Case {
        Value force;
        std::vector<std::string> kept;
    };
    // The flag is read loosely: true, the text "true" and the number 1 force the game, while
    // false, "no" and 0 leave the slot as listed.
    const std::vector<Case> cases = {
        {true, {"B"}},           {"true", {"B"}},     {1, {"B"}}, {false, {"A", "B", "C"}},
        {"no", {"A", "B", "C"}}, {0, {"A", "B", "C"}}};
    for (const Case& c : cases) {
        parse({{"more_games", {game("A"), game("B", 1, {{"force", c.force}}), game("C")}}});
        EXPECT_EQ(names(Model::MORE_GAMES_SLOT), c.kept) << c.force.dump();
    }
    parse({{"more_games", {game("A"), game("B", 1, {{"force", true}})}}});
    EXPECT_TRUE(model().hasPromoGames(Model::MORE_GAMES_SLOT));
    // With true as the second argument the question is whether there is more than one game to step
    // through. B is the only one left after forcing, so the slot has games but the answer here is
    // false.
    EXPECT_FALSE(model().hasPromoGames(Model::MORE_GAMES_SLOT, true)) << "one game left: no arrows";
    EXPECT_FALSE(model().hasPromoGames("no_such_slot"));
}

TEST_F(CrossPromotionModelTest, ThePickGivesEachGameItsWeightInHundredthsOfTheDraw) {
    start();
    // Weights are cut down to whole hundredths. 0.5 and 0.25 give 50 and 25 places, 75 in all.
    // 0.004 and 0.009 both give 0; if 0.009 were rounded up to one place, Y would be the only game
    // ever picked from its slot.
    parse({{"more_games", {game("A", 0.5), game("B", 0.25)}},
           {"in_game", {game("X", 0.004), game("Y", 0.009)}}});
    struct Case {
        const char* slot;
        double draw;
        const char* picked;
    };
    // 50 places for A, then 25 for B; with no places at all each game counts once.
    const std::vector<Case> cases = {{"more_games", 0.0, "A"},       {"more_games", 49.5 / 75, "A"},
                                     {"more_games", 50.5 / 75, "B"}, {"more_games", 0.999, "B"},
                                     {"in_game", 0.2, "X"},          {"in_game", 0.7, "Y"}};
    // A draw is scaled by the number of places: 49.5 / 75 lands at 49.5, still inside A's 50, and
    // 50.5 / 75 lands just past them in B. In the slot without places the two games share the draw
    // evenly, so 0.2 gives 0.4 and X, and 0.7 gives 1.4 and Y.
    for (const Case& c : cases) {
        drawing({c.draw});
        EXPECT_EQ(model().getPromoGame(c.slot, nullptr), c.picked) << c.slot << " " << c.draw;
        // The pick also becomes the current game, which getNextGame() steps from and
        // gotoPromoGame() opens.
        EXPECT_EQ((*model().currentGame())["game_name"], c.picked);
    }
    EXPECT_EQ(model().getPromoGame(Model::OUT_OF_LIVES_SLOT, nullptr), "") << "an empty slot";
}

TEST_F(CrossPromotionModelTest, SteppingWrapsAtBothEndsAndStartsFromTheGameLastPicked) {
    start();
    parse({{"more_games", {game("A"), game("B"), game("C")}}, {"out_of_lives", {game("D")}}});
    // A draw of 0 falls in the first game's places, so the steps below have a known start at A.
    drawing({0});
    ASSERT_EQ(model().getPromoGame(Model::MORE_GAMES_SLOT, nullptr), "A");
    // Each step moves the current game, so these lines depend on their order: A goes left to C, C
    // goes right to A, and A goes right to B.
    EXPECT_EQ(model().getNextGame(Model::MORE_GAMES_SLOT, nullptr, -1), "C") << "left from the first";
    EXPECT_EQ(model().getNextGame(Model::MORE_GAMES_SLOT, nullptr, 1), "A") << "right from the last";
    EXPECT_EQ(model().getNextGame(Model::MORE_GAMES_SLOT, nullptr, 1), "B");
    // The current game is B here, which this slot does not hold, and the step still finds D. On
    // the next line D is current and wraps onto itself.
    EXPECT_EQ(model().getNextGame(Model::OUT_OF_LIVES_SLOT, nullptr, 1), "D") << "a slot of one game";
    EXPECT_EQ(model().getNextGame(Model::OUT_OF_LIVES_SLOT, nullptr, -1), "D");
    // The current game is D, which "more_games" does not hold.
    EXPECT_EQ(model().getNextGame(Model::MORE_GAMES_SLOT, nullptr, 1), "A");
    // The step before made A current, so D has to be made current again before the left step from
    // outside the slot is tried. From outside, a right step enters at the first game and a left
    // step at the last.
    model().getNextGame(Model::OUT_OF_LIVES_SLOT, nullptr, 1);
    EXPECT_EQ(model().getNextGame(Model::MORE_GAMES_SLOT, nullptr, -1), "C");
    EXPECT_EQ(model().getNextGame(Model::START_GAME_SLOT, nullptr, 1), "") << "an empty slot";
}

TEST_F(CrossPromotionModelTest, ThePictureIsTheOneOfTheDeviceElseTheFirst) {
    const Value both =
        Value::array({{{"mobile_platform", "ios"}, {"url", "https://cdn.example/ios.png"}},
                      {{"mobile_platform", "android"}, {"url", "https://cdn.example/android.png"}},
                      {{"mobile_platform", "aws"}, {"url", "https://cdn.example/aws.png"}}});
    const Value iosOnly =
        Value::array({{{"mobile_platform", "ios"}, {"url", "https://cdn.example/ios.png"}}});
    // The device's own entry exists but has no address, so it must count as missing and the first
    // entry is used instead.
    const Value emptyAndroid =
        Value::array({{{"mobile_platform", "ios"}, {"url", "https://cdn.example/ios.png"}},
                      {{"mobile_platform", "android"}, {"url", ""}}});
    // Here the fallback is empty too: Android has no entry of its own and the first one has no
    // address, so the result is an empty text and not an error.
    const Value firstEmpty = Value::array({{{"mobile_platform", "ios"}, {"url", ""}}});
    struct Case {
        const char* what;
        bool ios, amazon;
        Value entries;
        std::string picture;
    };
    const std::vector<Case> cases = {
        {"android prefers its own", false, false, both, "https://cdn.example/android.png"},
        {"android with only an ios entry", false, false, iosOnly, "https://cdn.example/ios.png"},
        {"an empty own entry is passed over", false, false, emptyAndroid, "https://cdn.example/ios.png"},
        {"ios", true, false, both, "https://cdn.example/ios.png"},
        {"amazon reads aws", false, true, both, "https://cdn.example/aws.png"},
        {"no address at all", false, false, firstEmpty, ""},
    };
    start();
    for (const Case& c : cases) {
        // Both the device facts and the forced platform are set for every case, so none inherits
        // them from the case before. The Amazon case has Android facts, and the forced value alone
        // moves it from the "android" entry to "aws".
        ViewUtil::setDeviceFacts(c.ios ? iosFacts() : androidFacts());
        ViewUtil::PLATFORM_FORCED = c.amazon ? "1" : "";
        // The entries are wrapped in one more list, because the model looks for them inside the
        // first item of "urls".
        EXPECT_EQ(Model::pictureAddress(game("A", 1, {{"urls", Value::array({c.entries})}})), c.picture)
            << c.what;
    }
    // A record without "urls" and one whose outer list is empty both give an empty address, so the
    // lookup must not assume that a first item exists.
    EXPECT_EQ(Model::pictureAddress({{"game_name", "bare"}}), "") << "no picture entries";
    EXPECT_EQ(Model::pictureAddress({{"urls", Value::array()}}), "");
}

TEST_F(CrossPromotionModelTest, GoingToTheGameRecordsTheVisitAndOpensTheStorePageOfTheDevice) {
    struct Case {
        const char* what;
        platform::DeviceFacts facts;
        bool amazon;
        std::vector<std::string> opened;
    };
    // A system that is neither Android nor iOS has no store page to open. The visit is still
    // recorded, as the checks on the record below run for this case as well.
    platform::DeviceFacts otherOs;
    otherOs.osDescription = "Windows 10";
    const std::vector<Case> cases = {
        {"android", androidFacts(), false, {"https://play.example/A"}},
        {"ios", iosFacts(), false, {"https://apps.example/A/ios"}},
        {"amazon", androidFacts(), true, {"https://amazon.example/A"}},
        {"another system", otherOs, false, {}},
    };
    for (const Case& c : cases) {
        // Each case runs in an app of its own, started for its device and ended by the reset at
        // the foot of the loop.
        startOn(c.facts, 1080, 2340);
        http->setResponder(
            [](const platform::HttpRequest&) { return platform::FakeHttpClient::Answer::ok("1"); });
        // The statistics must be set up before the visit, since the record is looked for at the
        // relay address given here.
        Context::xPromoStatsController().initStats(XPROMO_INIT, XPROMO_RELAY, false);
        ViewUtil::PLATFORM_FORCED = c.amazon ? "1" : "";
        // Opened pages are compared from this position on, so a page opened earlier on the same
        // fake device is not taken for one of this case.
        const std::size_t before = device.openedUrls().size();
        model().gotoPromoGame(Model::MORE_GAMES_SLOT);
        EXPECT_EQ(device.openedUrls().size(), before) << c.what << ": nothing without a current game";
        EXPECT_TRUE(xPromoRecords().empty()) << c.what;

        parse({{"more_games", {game("A")}}});
        // The return value is not needed; the call is made because it sets the current game,
        // without which the visit would do nothing.
        model().getPromoGame(Model::MORE_GAMES_SLOT, nullptr);
        model().gotoPromoGame(Model::MORE_GAMES_SLOT);
        EXPECT_EQ(std::vector<std::string>(device.openedUrls().begin() + before, device.openedUrls().end()),
                  c.opened)
            << c.what;
        // The requests are read without a poll, so the record has to be sent during
        // gotoPromoGame() itself and not wait for a later batch.
        const std::vector<Value> records = xPromoRecords();
        ASSERT_EQ(records.size(), 1u) << c.what;
        EXPECT_EQ(records[0]["type"], "xpromo_stats");
        EXPECT_EQ(records[0]["dst_game"], "A");
        EXPECT_EQ(records[0]["src_slot"], "more_games");
        ViewUtil::PLATFORM_FORCED.clear();
        app.reset();
    }
}

// The "fb" entry stands second in the list, so getting its address shows a match by platform and
// not the fallback to the first entry. The page comes from "game_desktop_url".
TEST_F(CrossPromotionModelTest, TheBrowserBuildOpensTheDesktopPageAndAsksForTheNetworksPicture) {
    startInBrowser();
    parse({{"more_games",
            {game("A", 1,
                  {{"urls", Value::array({Value::array(
                                {{{"mobile_platform", "ios"}, {"url", "https://cdn/i.png"}},
                                 {{"mobile_platform", "fb"}, {"url", "https://cdn/fb.png"}}})})}})}}});
    EXPECT_EQ(Model::pictureAddress(*model().games(Model::MORE_GAMES_SLOT)[0]), "https://cdn/fb.png");
    model().getPromoGame(Model::MORE_GAMES_SLOT, nullptr);
    model().gotoPromoGame(Model::MORE_GAMES_SLOT);
    EXPECT_EQ(device.openedUrls(), std::vector<std::string>{"https://web.example/A"});
}

TEST_F(CrossPromotionModelTest, TheDocumentIsDownloadedFromTheAddressTheReplyGives) {
    start();
    listen({CrossPromoEvent::CROSS_PROMO_DATA_LOADED});
    const std::string address = "https://promo.dromly.test/games.json";
    // The query text selects the kind of failure: "?broken" is a successful reply whose body is
    // not JSON, and "?gone" is a 404 with an empty body. An address not listed here gets no answer
    // from this responder.
    http->setResponder(
        [&](const platform::HttpRequest& request) -> std::optional<platform::FakeHttpClient::Answer> {
            if (request.url == address)
                return platform::FakeHttpClient::Answer::ok(
                    Value{{"more_games", {game("A"), game("B", 1, {{"force", true}})}}}.dump());
            if (request.url == address + "?broken")
                return platform::FakeHttpClient::Answer::ok("<html>not JSON</html>");
            if (request.url == address + "?gone")
                return platform::FakeHttpClient::Answer::ok("", 404);
            return std::nullopt;
        });
    model().loadCrossPromoData("");
    EXPECT_TRUE(http->requests().empty()) << "no address, no download";

    model().loadCrossPromoData(address);
    // The reply is delivered by the poll, so the slot is filled only after this line.
    http->poll();
    EXPECT_EQ(names(Model::MORE_GAMES_SLOT), std::vector<std::string>{"B"}) << "only the forced game";
    EXPECT_FALSE(model().hasPromoGames(Model::MORE_GAMES_SLOT, true));
    EXPECT_EQ(events.size(), 1u);

    // Both failures must leave the slot as the good download left it, and the event count stays at
    // the 1 from that download.
    for (const char* bad : {"?broken", "?gone"}) {
        model().loadCrossPromoData(address + bad);
        http->poll();
        EXPECT_EQ(names(Model::MORE_GAMES_SLOT), std::vector<std::string>{"B"}) << bad << ": nothing changes";
        EXPECT_EQ(events.size(), 1u) << bad << ": nothing is announced";
    }
}

TEST_F(CrossPromotionModelTest, ThePicturesAreAskedForOnceLoadingIsOverAndWithEveryLaterDocument) {
    start();
    // Gives the game a picture with an address that can be told by name. The entry is for Android,
    // and being the only one it is also the fallback.
    auto pictured = [](const std::string& name) {
        return game(name, 1,
                    {{"urls", Value::array({Value::array({{{"mobile_platform", "android"},
                                                           {"url", "https://cdn/" + name + ".png"}}})})}});
    };
    // Only addresses that begin with the picture host are counted, so other requests made by the
    // app do not disturb the comparison.
    auto asked = [&] {
        std::vector<std::string> urls;
        for (const auto& request : http->requests())
            if (request.url.rfind("https://cdn/", 0) == 0)
                urls.push_back(request.url);
        return urls;
    };
    parse({{"out_of_lives", {pictured("A")}}});
    EXPECT_TRUE(asked().empty()) << "not before loading is over";
    // This call marks the end of loading. It asks for the pictures of the games already held, and
    // from then on a parse asks for its pictures by itself.
    model().preloadPromoImages();
    EXPECT_EQ(asked(), std::vector<std::string>{"https://cdn/A.png"});
    // A is still held in its own slot when the second document comes, yet only B's picture is
    // added to the requests.
    parse({{"more_games", {pictured("B")}}});
    EXPECT_EQ(asked(), (std::vector<std::string>{"https://cdn/A.png", "https://cdn/B.png"}))
        << "each picture asked for once";
}

}  // namespace
}  // namespace dromly::testing
