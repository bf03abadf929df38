/*
 * Checks how the friends model loads, sorts and ranks friends, and how it limits the lives sent to
 * them. The fixture starts the game with a sandbox social network and a player whose one score is
 * 300 on level 3; tests load friends in the server's format and read back ids, scores and the
 * recorded events. A life passes from sendLife through the social network, and once the request is
 * out a wait begins that the clock counts down. The life gift switch is static, so it is turned on
 * for each test and off again afterwards.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ModelFixture.h"
#include "core/service/ServiceCaller.h"
#include "platform/clock/RealClock.h"
#include "platform/display/EventDispatcher.h"
#include "platform/native/SandboxSocialNetwork.h"
#include "platform/net/FakeHttpClient.h"
#include "single/controller/CallsMap.h"
#include "single/events/UserEvent.h"
#include "single/model/FriendsModel.h"
#include "single/model/HelpersModel.h"
#include "single/model/UserModel.h"
#include "single/model/vos/FriendVO.h"

namespace dromly::testing {
namespace {

using platform::Value;
using ::testing::ElementsAre;

// Friends as the server sends them: per-level lists compact, keyed by
// `levelNums`.
Value friendAt(const std::string& id, const std::string& name,
               const std::vector<std::pair<int, int>>& scores) {
    // The three lists run in parallel: entry i of each is about the same level. Any score above 0
    // earns one star.
    Value levelNums = Value::array();
    Value highScores = Value::array();
    Value levelStars = Value::array();
    for (const auto& [level, score] : scores) {
        levelNums.push_back(level);
        highScores.push_back(score);
        levelStars.push_back(score > 0 ? 1 : 0);
    }
    return {{"userId", id},           {"username", name},         {"photoPath", "https://pics.test/" + id},
            {"levelNums", levelNums}, {"highScores", highScores}, {"levelStars", levelStars}};
}

class FriendsModelTest : public ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        // Put into the services before start, so the context is started with the sandbox network.
        // The listener at the end of SetUp is added last, which keeps the events of loading the
        // player out of `events`.
        services.socialNetwork = social;
        Value config = defaultConfig();
        config["SEND_LIFE_COOLDOWN"] = 24;
        start(config);
        social->restoreSession();
        HelpersModel::ENABLE_LIFE_GIFT = true;
        Context::userModel().loadUserData({{"userId", "me"},
                                           {"username", "Me"},
                                           {"levelNums", {3}},
                                           {"highScores", {300}},
                                           {"levelStars", {1}}});
        listen({UserEvent::FRIENDS_CHANGE, UserEvent::FRIENDS_LIVES_SENT});
    }

    void TearDown() override {
        HelpersModel::ENABLE_LIFE_GIFT = false;
        ModelFixture::TearDown();
    }

    FriendsModel& friends() { return Context::friendsModel(); }

    static std::vector<std::string> ids(const std::vector<FriendsModel::FriendPtr>& list) {
        std::vector<std::string> out;
        for (const auto& friendVO : list)
            out.push_back(friendVO->userId());
        return out;
    }

    // The account's friends have the ids A and B, the same ones the life tests load as game
    // friends.
    std::shared_ptr<platform::SandboxSocialNetwork> social = std::make_shared<platform::SandboxSocialNetwork>(
        platform::SandboxSocialNetwork::Account{.friends = {{"A", "A"}, {"B", "B"}}});
};

TEST_F(FriendsModelTest, FriendsAreListedByNameCharacterCodeFirst) {
    // Names are compared by character code: Z is 90 and a is 97, so Zed comes before adam. The
    // entry without a userId is dropped, which leaves three friends and a single change event.
    friends().loadGameFriends(
        Value::array({friendAt("b", "bob", {}), friendAt("z", "Zed", {}), friendAt("a", "adam", {}),
                      Value::parse(R"({"username": "nobody"})")}));
    EXPECT_THAT(ids(friends().gameFriends()), ElementsAre("z", "a", "b"));
    EXPECT_EQ(friends().gameFriendsCount(), 3);
    EXPECT_THAT(events, ElementsAre("friendsChange"));
}

TEST_F(FriendsModelTest, NoCollectionChangesNothing) {
    friends().loadGameFriends(Value::array({friendAt("a", "adam", {})}));
    events.clear();
    // Neither null nor a plain string is a collection, so the friends already loaded stay and no
    // change is announced.
    friends().loadGameFriends(nullptr);
    friends().loadInvitableFriends("none");
    EXPECT_EQ(friends().gameFriendsCount(), 1);
    EXPECT_TRUE(events.empty());
}

TEST_F(FriendsModelTest, CompactListsAreReadByLevelNumber) {
    // Level 5 comes before level 2 in the lists, so reading them by index would give wrong scores.
    // A level that is not listed scores 0.
    friends().loadGameFriends(Value::array({friendAt("a", "adam", {{5, 900}, {2, 300}})}));
    const auto& adam = friends().gameFriends()[0];
    EXPECT_EQ(adam->scoreOn(2), 300);
    EXPECT_EQ(adam->scoreOn(5), 900);
    EXPECT_EQ(adam->scoreOn(3), 0);
    EXPECT_EQ(adam->furthestLevel(), 5);
    EXPECT_EQ(friends().getTotalFinishedLevels("a"), 2);
    EXPECT_EQ(friends().getFriendPhoto("a"), "https://pics.test/a");
    EXPECT_EQ(friends().getFriendPhoto("x"), "");
}

TEST_F(FriendsModelTest, TopScoresPutTheBestFirstAndThePlayerAfterEqualFriends) {
    // On level 3 Ann, Cy and the player all have 300: the friends keep their name order and the
    // player follows them. Di has no score there and is left out. On level 9 nobody has one, so
    // even the player is missing.
    friends().loadGameFriends(
        Value::array({friendAt("f1", "Ann", {{3, 300}}), friendAt("f2", "Bea", {{3, 500}}),
                      friendAt("f3", "Cy", {{3, 300}}), friendAt("f4", "Di", {{2, 800}})}));
    EXPECT_THAT(ids(friends().getTopScoresProvider(3)), ElementsAre("f2", "f1", "f3", "me"));
    EXPECT_THAT(ids(friends().getTopScoresProvider(3, false)), ElementsAre("f2", "f1", "f3"));
    EXPECT_TRUE(friends().getTopScoresProvider(9).empty());
}

TEST_F(FriendsModelTest, TheOpponentIsTheBestFriendAndTheFirstOfEquals) {
    // Ann and Bea tie at 800, and the earlier in the list wins. A level without any friend's score
    // gives a null opponent, so callers must check for it.
    friends().loadGameFriends(
        Value::array({friendAt("f1", "Ann", {{4, 800}}), friendAt("f2", "Bea", {{4, 800}}),
                      friendAt("f3", "Cy", {{4, 700}})}));
    ASSERT_TRUE(friends().getLevelOpponent(4));
    EXPECT_EQ(friends().getLevelOpponent(4)->userId(), "f1");
    EXPECT_EQ(friends().getLevelOpponent(1), nullptr);
}

TEST_F(FriendsModelTest, ThePlayersOwnIdGivesThePlayersOwnScore) {
    friends().loadGameFriends(Value::array({friendAt("f1", "Ann", {{3, 800}})}));
    // The player is not among the loaded friends; the 300 comes from the player's own data. An
    // unknown id scores 0 instead of failing.
    EXPECT_EQ(friends().getBestScore("me", 3), 300);
    EXPECT_EQ(friends().getBestScore("f1", 3), 800);
    EXPECT_EQ(friends().getBestScore("stranger", 3), 0);
    EXPECT_TRUE(friends().isGameFriend("me"));
    EXPECT_FALSE(friends().isGameFriend(""));
}

TEST_F(FriendsModelTest, FriendsAtALevelAreThoseWhoseFurthestLevelItIs) {
    // Ann and Bea both end at level 5, although Ann also has a score on 2; Cy ends at 6 and is
    // left out. The first list is ordered by score, 700 before 200, while the second keeps the
    // name order.
    friends().loadGameFriends(
        Value::array({friendAt("f1", "Ann", {{2, 100}, {5, 200}}), friendAt("f2", "Bea", {{5, 700}}),
                      friendAt("f3", "Cy", {{6, 900}})}));
    EXPECT_THAT(ids(friends().getLevelFriends(5)), ElementsAre("f2", "f1"));
    EXPECT_THAT(ids(friends().getPassedFriendsByLevel(5)), ElementsAre("f1", "f2"));
    EXPECT_TRUE(friends().getLevelFriends(4).empty());
}

TEST_F(FriendsModelTest, InvitableFriendsAreSearchedApartAndOfferedUntilInvited) {
    friends().loadGameFriends(Value::array({friendAt("g1", "Gus", {})}));
    friends().loadInvitableFriends(Value::parse(
        R"({"x": {"userId": "i2", "username": "ivy"}, "y": {"userId": "i1", "username": "Ian"}})"));
    EXPECT_EQ(friends().getFriendById("i1"), nullptr);
    ASSERT_TRUE(friends().getInvitableFriendById("i1"));
    friends().getInvitableFriendById("i1")->setInvitationSent(true);
    EXPECT_THAT(ids(friends().getFriendsToInvite()), ElementsAre("i2"));
    // An invited friend is no longer offered but stays in the full list, where game friends come
    // before invitable ones.
    EXPECT_THAT(ids(friends().allFriends()), ElementsAre("g1", "i1", "i2"));
    friends().clearAllFriends();
    EXPECT_TRUE(friends().allFriends().empty());
}

// --- Lives for friends ---------------------------------------------------------------------

TEST_F(FriendsModelTest, ALifeGoesOnlyToFriendsWhoAreNotWaiting) {
    friends().loadGameFriends(Value::array({friendAt("A", "Al", {}), friendAt("B", "Bo", {})}));
    friends().sendLifeCooldown({"B"});
    events.clear();
    // sendLife trims the caller's own vector: B is still waiting and ghost is unknown, so only A
    // remains. The request is answered when the sandbox advances, even by 0.
    std::vector<std::string> chosen = {"A", "B", "ghost"};
    friends().sendLife(chosen);
    EXPECT_THAT(chosen, ElementsAre("A"));
    social->advance(0);
    ASSERT_EQ(social->sentRequests().size(), 1u);
    EXPECT_THAT(social->sentRequests()[0].request.recipients, ElementsAre("A"));
    EXPECT_THAT(events, ElementsAre("friendsLivesSent"));
    // The wait starts once the request went out.
    EXPECT_EQ(friends().getFriendById("A")->sendLifeCooldown(), 86400);

    events.clear();
    // With both friends waiting, the list ends up empty and no request goes out, yet the event
    // still comes. A list that was empty from the start raises none.
    std::vector<std::string> waiting = {"A", "B"};
    friends().sendLife(waiting);
    social->advance(0);
    EXPECT_TRUE(waiting.empty());
    EXPECT_EQ(social->sentRequests().size(), 1u);
    EXPECT_THAT(events, ElementsAre("friendsLivesSent"));

    events.clear();
    std::vector<std::string> none;
    friends().sendLife(none);
    EXPECT_TRUE(events.empty());
}

TEST_F(FriendsModelTest, WithoutLifeGiftsNoFriendMayBeSentALife) {
    friends().loadGameFriends(Value::array({friendAt("A", "Al", {})}));
    EXPECT_TRUE(friends().areFriendsForLives());
    // A is not waiting, so the switch alone makes the answer change.
    HelpersModel::ENABLE_LIFE_GIFT = false;
    EXPECT_FALSE(friends().canSendLife(friends().getFriendById("A")));
    EXPECT_FALSE(friends().areFriendsForLives());
    EXPECT_FALSE(friends().canSendLife(nullptr));
}

TEST_F(FriendsModelTest, TheWaitIsTheConfiguredHours) {
    friends().loadGameFriends(Value::array({friendAt("A", "Al", {})}));
    // 24 configured hours times 3600 gives 86400 seconds. The unknown id is skipped without harm.
    friends().sendLifeCooldown({"A", "stranger"});
    EXPECT_EQ(friends().getFriendById("A")->sendLifeCooldown(), 86400);
    EXPECT_FALSE(friends().areFriendsForLives());
}

struct ScriptedTime {
    std::int64_t ns = 0;
    void passMs(double ms) { ns += static_cast<std::int64_t>(ms * 1e6); }
};

TEST_F(FriendsModelTest, ATickTakesTheWholeSecondsSinceThePreviousOneAndReportsTheEndOfAWait) {
    ScriptedTime time;
    // This clock hides the fixture's, and the model is a separate one, so only scripted time
    // drives it. The lambda holds `time` by reference, so `time` has to be declared first and
    // outlive the clock.
    platform::RealClock clock([&] { return time.ns; }, [] { return 0.0; });
    FriendsModel model(clock);
    model.loadGameFriends(Value::array({friendAt("A", "Al", {}), friendAt("B", "Bo", {})}));
    model.getFriendById("A")->setSendLifeCooldown(86400);
    model.getFriendById("B")->setSendLifeCooldown(4);
    time.passMs(1000);
    clock.update();
    EXPECT_EQ(model.getFriendById("A")->sendLifeCooldown(), 86399);
    events.clear();
    // The 2.5 seconds count as three, taking A from 86399 to 86396. B had 3 left after the first
    // tick and reaches exactly 0, which raises one event.
    time.passMs(2500);
    clock.update();
    EXPECT_EQ(model.getFriendById("A")->sendLifeCooldown(), 86396);
    EXPECT_EQ(model.getFriendById("B")->sendLifeCooldown(), 0);
    EXPECT_THAT(events, ElementsAre("friendsLivesSent"));
    events.clear();
    // A is still waiting and B's wait ended earlier, so another second must not report anything.
    time.passMs(1000);
    clock.update();
    EXPECT_TRUE(events.empty());
}

TEST_F(FriendsModelTest, TheRunningGameCountsTheWaitsDownEverySecond) {
    friends().loadGameFriends(Value::array({friendAt("A", "Al", {})}));
    friends().sendLifeCooldown({"A"});
    // Here the fixture's clock drives the context's own model: three seconds take 86400 down to
    // 86397.
    clock.advance(3000);
    EXPECT_EQ(friends().getFriendById("A")->sendLifeCooldown(), 86397);
}

}  // namespace
}  // namespace dromly::testing
