/*
 * Checks the sandbox social network through login, permissions, graph requests, game requests and
 * the session it keeps between runs. A test starts from logIn or restoreSession, makes its
 * requests, and moves the clock so that the answers arrive through signals or callbacks. Requests
 * need a token that is still valid, so the tests also ask without a session, after a logout and
 * after the token has run out. The session tests share one protected store between several
 * instances, each standing for a new run of the game.
 */
#include <gtest/gtest.h>

#include <optional>
#include <span>

#include "LogCapture.h"
#include "platform/native/SandboxSocialNetwork.h"
#include "platform/storage/ProtectedStore.h"
#include "tests/support/TempFolder.h"

using namespace platform;
using Step = SandboxService::Step;

namespace {

// Two of the three friends play the game and one does not, which is what tells the friend list
// from the list of those who can be invited.
SandboxSocialNetwork::Account accountWithFriends() {
    SandboxSocialNetwork::Account account;
    account.userId = "1001";
    account.name = "Ann";
    account.tokenLifetimeMs = 3600000;
    account.friends = {{"2001", "Bob", true}, {"2002", "Cid", true}, {"2003", "Dee", false}};
    return account;
}

}  // namespace

// Records each signal as a short text in events, so that a test can compare a whole sequence at
// once. A missing profile is written as "-", so a first login reads "profile:->1001" and a logout
// "profile:1001>-".
class SocialSandbox : public ::testing::Test {
protected:
    SocialSandbox() {
        social.loginSucceeded().add([this](const AccessToken& t, const SocialProfile& p) {
            token = t;
            profile = p;
            events.push_back("success");
        });
        social.loginCancelled().add([this] { events.push_back("cancel"); });
        social.loginFailed().add([this](const NativeResult& r) { events.push_back("error:" + r.message); });
        social.profileChanged().add(
            [this](const std::optional<SocialProfile>& before, const std::optional<SocialProfile>& after) {
                events.push_back(std::string("profile:") + (before ? before->id : "-") + ">" +
                                 (after ? after->id : "-"));
            });
    }

    LogCapture log;
    SandboxSocialNetwork social{accountWithFriends()};
    std::vector<std::string> events;
    AccessToken token;
    SocialProfile profile;
};

TEST_F(SocialSandbox, LoginGrantsTheReadPermissionsWithATokenThatExpires) {
    social.init();
    social.script("login", Step::answer(500));
    social.logIn({"public_profile", "email", "user_friends"});
    social.advance(499);
    EXPECT_TRUE(events.empty());
    social.advance(1);
    // The profile change comes before the login success, so a success handler already finds the
    // new profile in place.
    EXPECT_EQ(events, (std::vector<std::string>{"profile:->1001", "success"}));
    EXPECT_EQ(token.userId, "1001");
    EXPECT_EQ(profile.name, "Ann");
    EXPECT_TRUE(token.hasPermission("user_friends"));
    // Login grants the permissions it was asked for and no more: publishing takes a request of its
    // own.
    EXPECT_FALSE(token.hasPermission("publish_actions"));
    EXPECT_TRUE(social.currentToken()->validAt(social.now()));
    // The end of the lifetime is exclusive: a token that lasts 3600000 ms is no longer valid
    // exactly that long after it was granted.
    EXPECT_FALSE(social.currentToken()->validAt(social.now() + 3600000));
    EXPECT_FALSE(log.contains(token.token)) << "a token must never reach the log";
}

TEST_F(SocialSandbox, CancelAndErrorEndTheLoginWithoutAToken) {
    // The two steps are queued together and each login takes one, so the first is cancelled and
    // the second fails.
    social.script("login", Step::cancel());
    social.script("login", Step::fail("network down"));
    social.logIn({"public_profile"});
    social.advance(0);
    social.logIn({"public_profile"});
    social.advance(0);
    EXPECT_EQ(events, (std::vector<std::string>{"cancel", "error:network down"}));
    EXPECT_FALSE(social.currentToken());
}

TEST_F(SocialSandbox, GraphRequestsAnswerForTheAccountAndNeedAValidSession) {
    std::vector<Value> replies;
    std::vector<NativeResult> results;
    auto collect = [&](const NativeResult& r, const Value& v) {
        results.push_back(r);
        replies.push_back(v);
    };
    // There is no session yet, so the request still answers through the callback, but with an
    // error.
    social.graphRequest("me/friends", Value::object(), collect);
    social.advance(0);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].errorCode, "OAuthException");

    social.restoreSession();
    for (const char* path : {"me", "me/friends", "me/invitable_friends", "me/nonsense"}) {
        social.graphRequest(path, Value::object(), collect);
    }
    // Queued after four requests but before the fifth, and only the fifth fails. A request
    // therefore takes its step when it is made and not when its answer is delivered.
    social.script("graph", Step::fail("rate limited", "4"));
    social.graphRequest("me", Value::object(), collect);
    social.advance(0);
    // One answer from before the session, four for the paths and one for the scripted failure, in
    // the order they were asked for. So replies[1] is "me" and results[4] is the unknown path.
    ASSERT_EQ(results.size(), 6u);
    EXPECT_EQ(replies[1]["id"], "1001");
    // me/friends holds only the two who play, and the third appears under me/invitable_friends.
    EXPECT_EQ(replies[2]["data"].size(), 2u);
    EXPECT_EQ(replies[2]["data"][1]["name"], "Cid");
    EXPECT_EQ(replies[3]["data"][0]["id"], "2003");
    EXPECT_EQ(results[4].errorCode, "GraphMethodException");
    EXPECT_EQ(results[5].errorCode, "4");

    // The session was restored at 0, so this step lands exactly on the end of its lifetime and the
    // next request is refused.
    social.advance(3600000);  // the token runs out
    social.graphRequest("me", Value::object(), collect);
    social.advance(0);
    EXPECT_FALSE(results.back().ok());
}

TEST_F(SocialSandbox, GameRequestsCarryRecipientsAndDataOrEndCancelledOrRefused) {
    social.restoreSession();
    std::vector<std::pair<NativeResult, GameRequestSent>> outcomes;
    auto collect = [&](const NativeResult& r, const GameRequestSent& s) { outcomes.emplace_back(r, s); };
    GameRequest gift{"Send Free Gifts to Your Friends",
                     "Enjoy a FREE Life.",
                     R"({"data":{"gift":"life","qty":"1"}})",
                     {"2001", "2002"}};
    social.showGameRequest(gift, collect);
    // The first request has already been made and keeps its default answer, so the cancel goes to
    // the second one.
    social.script("gameRequest", Step::cancel());
    social.showGameRequest(gift, collect);
    GameRequest stranger = gift;
    // One recipient who is not a friend is enough to refuse the whole request, even though the
    // other is valid.
    stranger.recipients = {"2001", "9999"};
    social.showGameRequest(stranger, collect);
    social.advance(0);
    ASSERT_EQ(outcomes.size(), 3u);
    EXPECT_TRUE(outcomes[0].first.ok());
    EXPECT_EQ(outcomes[0].second.recipients, gift.recipients);
    EXPECT_FALSE(outcomes[0].second.requestId.empty());
    EXPECT_EQ(outcomes[1].first.status, NativeResult::Status::Cancelled);
    EXPECT_EQ(outcomes[2].first.errorCode, "InvalidRecipients");
    // Only a request that went through is recorded; the cancelled and the refused one leave
    // nothing behind.
    ASSERT_EQ(social.sentRequests().size(), 1u);
    EXPECT_EQ(social.sentRequests()[0].request.data, gift.data);
}

TEST_F(SocialSandbox, PublishPermissionIsGrantedOrDeclinedAndLogoutDropsTheSession) {
    social.restoreSession();
    std::vector<NativeResult> results;
    social.script("publish", Step::cancel());
    social.requestPublishPermissions({"publish_actions"},
                                     [&](const NativeResult& r) { results.push_back(r); });
    // The same request again, now with no step left, so it is granted and the permission is added
    // to the current token.
    social.requestPublishPermissions({"publish_actions"},
                                     [&](const NativeResult& r) { results.push_back(r); });
    social.advance(0);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].status, NativeResult::Status::Cancelled);
    EXPECT_TRUE(results[1].ok());
    EXPECT_TRUE(social.currentToken()->hasPermission("publish_actions"));

    // Cleared so that the logout's own notice is the only one left to compare.
    events.clear();
    social.logOut();
    EXPECT_TRUE(social.currentToken());  // the logout too arrives later
    social.advance(0);
    EXPECT_FALSE(social.currentToken());
    EXPECT_EQ(events, (std::vector<std::string>{"profile:1001>-"}));
    social.requestPublishPermissions({"publish_actions"},
                                     [&](const NativeResult& r) { results.push_back(r); });
    social.advance(0);
    EXPECT_EQ(results.back().errorCode, "OAuthException");
}

TEST(SocialSandboxSession, OutlivesTheRunInTheProtectedStoreUntilALogout) {
    TempFolder folder;
    // Opens the store anew on the same folder at each call, as a separate run would, so whatever
    // is found in it must have come from disk.
    auto store = [&folder] { return std::optional(ProtectedStore(folder.path() / ".protected")); };
    LogCapture log;
    std::string kept;
    {
        // This instance ends with the block, so the next one cannot share any memory with it.
        SandboxSocialNetwork first(accountWithFriends());
        first.keepSessionIn(store);
        first.init();
        EXPECT_FALSE(first.currentToken()) << "nothing kept yet";
        first.logIn({"public_profile", "email"});
        first.advance(0);
        ASSERT_TRUE(first.currentToken());
        kept = first.currentToken()->token;
    }
    SandboxSocialNetwork second(accountWithFriends());
    second.keepSessionIn(store);
    std::vector<std::string> notices;
    // Connected before init, so a notice sent while the session is being restored would be caught.
    second.profileChanged().add(
        [&notices](const std::optional<SocialProfile>&, const std::optional<SocialProfile>&) {
            notices.push_back("profile");
        });
    second.init();
    ASSERT_TRUE(second.currentToken()) << "the next run finds the session";
    EXPECT_EQ(second.currentToken()->token, kept);
    EXPECT_EQ(second.currentToken()->permissions, (std::vector<std::string>{"public_profile", "email"}));
    EXPECT_EQ(second.currentProfile()->id, "1001");
    EXPECT_TRUE(notices.empty()) << "a restored session is simply there";
    EXPECT_FALSE(log.contains(kept));

    // Another account on this machine does not take it over.
    SandboxSocialNetwork::Account other = accountWithFriends();
    // The store and the folder are the same and only the user id differs, so the kept session has
    // to be matched against its owner.
    other.userId = "1002";
    SandboxSocialNetwork stranger(other);
    stranger.keepSessionIn(store);
    stranger.init();
    EXPECT_FALSE(stranger.currentToken());

    second.logOut();
    second.advance(0);
    // Uses the same account as the first run, so an empty start shows that the logout removed the
    // session from the store and not only from memory.
    SandboxSocialNetwork third(accountWithFriends());
    third.keepSessionIn(store);
    third.init();
    EXPECT_FALSE(third.currentToken()) << "a logout forgets it";
}

TEST(SocialSandboxSession, AnUnreadableSessionIsASignedOutStart) {
    TempFolder folder;
    ProtectedStore store(folder.path() / ".protected");
    const std::string junk = "{not json";
    // Written under the owner and key the service itself reads, so init finds an entry but cannot
    // parse it.
    ASSERT_TRUE(store.write(SandboxSocialNetwork::SESSION_OWNER, SandboxSocialNetwork::SESSION_KEY,
                            std::span(reinterpret_cast<const std::uint8_t*>(junk.data()), junk.size())));
    LogCapture log;
    SandboxSocialNetwork social(accountWithFriends());
    social.keepSessionIn([&store] { return std::optional(store); });
    social.init();
    EXPECT_FALSE(social.currentToken());
    EXPECT_TRUE(log.contains("social session unreadable"));
}
