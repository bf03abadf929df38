/*
 * Drives social and Apple sign-in through a started game whose natives and server are sandbox
 * fakes, and checks which requests, events, console lines and stored records result. A test
 * usually calls launchAs, which writes the users file, starts the game, plays the first load to
 * its end and then clears the recorded events and requests, so that later checks see just what the
 * test caused. Requests reach serve, which answers according to the reply and mergeAnswer members.
 * Time moves when a test calls advance or frames, so a sandbox answer arrives after the call that
 * asked for it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "StartUpFixture.h"
#include "core/managers/MobileStorageManager.h"
#include "core/managers/StorageManager.h"
#include "platform/native/SandboxAppleSignIn.h"
#include "platform/native/SandboxSocialNetwork.h"
#include "single/controller/CallsMap.h"
#include "single/controller/SetupMap.h"
#include "single/controller/SoundsMap.h"
#include "single/events/AppleSignInManagerEvent.h"
#include "single/events/OpenPanelEvent.h"
#include "single/managers/AppleSignInManager.h"
#include "single/model/FriendsModel.h"
#include "single/model/HelpersModel.h"
#include "single/model/UserModel.h"
#include "single/view/screens/StartScreen.h"
#include "tests/src/core/service/ServiceTestSupport.h"

namespace dromly::testing {
namespace {

using platform::FakeHttpClient;
using platform::SandboxService;
using platform::Value;

const std::string GUEST = "g_GUEST_1";
const std::string SOCIAL_ID = "fb9";
const std::string RELAY = API + "/analytics";

// Names are compared exactly, case included, and the first match wins. A missing header gives
// "<absent>", so a check can tell it from a header sent with an empty value.
std::string header(const platform::HttpRequest& request, const std::string& name) {
    for (const auto& [key, value] : request.headers)
        if (key == name)
            return value;
    return "<absent>";
}

// A file that can't be opened gives an empty string, in which no text is found. A test that checks
// a secret is missing therefore also needs to check that something expected is there.
std::string usersFileBytes() {
    std::ifstream in(std::filesystem::path(platform::AppStorage::DIRECTORY) / "com.tolvane.DromlySO",
                     std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A player the device knows from an earlier run.
void storePlayer(const std::string& userId, const Value& extra = Value::object()) {
    MobileStorageManager storage("com.tolvane.DromlySO");
    // The active user is set first because getUserData is then used to fill that player's record.
    // Extra values are written after "userData", so an extra with the same key replaces it.
    storage.setActiveUser(userId);
    storage.getUserData()["userData"] = {{"userId", userId}};
    for (const auto& [key, value] : extra.items())
        storage.getUserData()[key] = value;
    storage.flushData();
}

platform::SandboxSocialNetwork::Account socialAccount() {
    platform::SandboxSocialNetwork::Account account;
    account.userId = SOCIAL_ID;
    account.name = "Nine Player";
    return account;
}

// The phone with its social network and Apple sign-in, against a scripted
// server that answers the start-up call for whoever asks and the merge as
// `mergeAnswer` says.
class SignInTest : public StartUpFixture {
protected:
    // The base set-up runs first, then the sandboxes and the responder are put in place. This has
    // to be finished before launch(), since the start-up load already talks to them.
    void SetUp() override {
        StartUpFixture::SetUp();
        services.socialNetwork = social;
        services.appleSignIn = apple;
        http->setResponder([this](const platform::HttpRequest& request) { return serve(request); });
    }
    void TearDown() override {
        StartUpFixture::TearDown();
        // These flags are static and outlive the fixture, so a value left by one test would carry
        // over into the next.
        CallsMap::explicitLogin = false;
        SetupMap::START_AS_GUEST = false;
        resetServiceSettings();
    }

    // The cases are tried in order, and a request that matches none goes to the base fixture's
    // answer(). That includes the start-up call while no reply has been set.
    std::optional<FakeHttpClient::Answer> serve(const platform::HttpRequest& request) {
        if (request.url.find("single/mergeGuestToFb") != std::string::npos)
            return FakeHttpClient::Answer::ok(mergeAnswer);
        if (request.url.find("single/initGame") != std::string::npos && reply) {
            // The server answers for the identity the request names.
            Value answer = *reply;
            // With a reply written for g_GUEST_1 and a request sent under fb9, the answer carries
            // fb9. This lets one reply serve both the load before a login and the load after it.
            // An absent, empty or "unidentified" id leaves the reply's own userId in place.
            std::string asked = header(request, "USERID");
            if (asked != "<absent>" && asked != "unidentified" && !asked.empty())
                answer["userData"]["userId"] = asked;
            return FakeHttpClient::Answer::ok(platform::JsonText::write(answer));
        }
        if (request.url == API + "/log" || request.url == RELAY)
            return FakeHttpClient::Answer::ok(R"({"stored": true})");
        return answer(request);
    }

    // Starts the phone with a player the device and the server know, and
    // runs its first load to the end.
    void launchAs(const std::string& userId, const Value& extra = Value::object()) {
        // A test may launch more than once, so the running game is dropped before the users file
        // is rewritten for the next start.
        app.reset();
        storePlayer(userId, extra);
        // The logging and relay addresses given here are the ones serve answers with "stored",
        // which is how tests can find error reports and analytics posts among the requests.
        reply = startUpReply({{"userData", {{"userId", userId}}},
                              {"config",
                               {{"loggingEndpoint", API + "/log"},
                                {"awsInitEndpoint", API + "/analyticsInit"},
                                {"awsRelayEndpoint", RELAY}}}});
        launch();
        for (const std::string& type :
             {UserEvent::USER_LOGIN, UserEvent::USER_LOGIN_FAILED, UserEvent::USER_LOGOUT,
              OpenPanelEvent::FB_CONNECTING_PANEL, AppleSignInManagerEvent::ON_APPLE_SIGN_IN_SUCCESS,
              AppleSignInManagerEvent::ON_APPLE_SIGN_IN_FAIL}) {
            // The listeners are added after launch(), when the dispatcher of the new run can be
            // reached, and before time is advanced, so nothing fired during the timed part of the
            // load is missed.
            Context::dispatcher()->addEventListener(
                type, platform::EventListener([this](platform::Event& event) { heard(event); }));
        }
        // 1600 ms goes past the 1500 ms start-up wait: the loop in advance runs 95 rounds for it.
        // finish() then completes the load.
        advance(1600);
        finish();
        // Events and requests of the first load are thrown away here, so a later count of one
        // start-up call means one reload.
        events.clear();
        http->clearRequests();
    }

    // The natives answer and the requests they lead to are served.
    void advance(int ms = 17) {
        // The time is rounded up to whole steps of 17: the default runs one round, 50 runs three,
        // 100 runs six, and zero runs none. The natives are updated before the frame, so an answer
        // they deliver can be handled in that same frame.
        for (int passed = 0; passed < ms; passed += 17) {
            social->update(clock.milliseconds());
            apple->update(clock.milliseconds());
            frames(1);
        }
    }

    // A login the player asks for, to the end of the load it leads to.
    void logIn() {
        // loginUser only starts the login. The network's answer comes during advance, and finish()
        // completes whatever load follows from it.
        Context::callsMap().loginUser();
        advance(100);
        finish();
    }

    // Matches any part of the address and keeps the order of sending. The result holds copies, so
    // it stays valid after clearRequests().
    std::vector<platform::HttpRequest> requestsTo(const std::string& part) const {
        std::vector<platform::HttpRequest> found;
        for (const auto& request : http->requests())
            if (request.url.find(part) != std::string::npos)
                found.push_back(request);
        return found;
    }

    // Reads a record by id whoever is active, which lets a test look at the social account after
    // the game has gone back to the guest.
    Value& usersRecord(const std::string& userId) {
        return Context::storageManager().data()["users"][userId];
    }

    // Load and screen events are left out because they also occur around a login. What remains can
    // be compared as an exact sequence.
    std::vector<std::string> signInEvents() const {
        std::vector<std::string> found;
        for (const auto& type : events)
            if (type != UserEvent::USER_LOADED && type != ScreenEvent::CHANGE_SCREEN)
                found.push_back(type);
        return found;
    }

    // The text must lie within a single console line; a match across two lines is not found.
    bool consoleHolds(const std::string& text) const {
        for (const auto& line : console)
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }

    // The pointer is shared with the services in SetUp, so scripting or reading the sandbox here
    // acts on the object the game itself uses.
    std::shared_ptr<platform::SandboxSocialNetwork> social =
        std::make_shared<platform::SandboxSocialNetwork>(socialAccount());
    std::shared_ptr<platform::SandboxAppleSignIn> apple = std::make_shared<platform::SandboxAppleSignIn>();
    // Read when the merge request arrives, so a test may change it after launchAs. The refusal
    // test sets it to "0".
    std::string mergeAnswer = R"({"merged": true})";
};

// Guest merge ------------------------------------------------------------------------------

TEST_F(SignInTest, AGuestLoggingInIsMergedIntoTheSocialAccountAndLoadedAgainAsIt) {
    // A call the social account left unsent on this device.
    storePlayer(SOCIAL_ID, {{"callsQueue",
                             {{{"endpoint", "changeLocale"},
                               {"params", {{"locale", "de"}}},
                               {"isEncrypted", false},
                               {"pendingAnswer", false}}}}});
    // Launching second makes the guest the active player, while the social account's record and
    // its queued call wait in the same users file.
    launchAs(GUEST);
    SetupMap::START_AS_GUEST = true;
    // Both switches are turned off in the guest's record before the login. Finding them off under
    // fb9 afterwards shows that they were carried over.
    Context::storageManager().getUserData()[SoundsMap::SOUNDS_KEY] = false;
    Context::storageManager().getUserData()[SoundsMap::MUSIC_KEY] = false;

    logIn();

    auto merges = requestsTo("single/mergeGuestToFb");
    ASSERT_EQ(merges.size(), 1u);
    EXPECT_EQ(header(merges[0], "USERID"), SOCIAL_ID) << "sent under the social id";
    // The body is a form whose "data" field holds the call's parameters as JSON text, so it is
    // unpacked in two steps.
    Value params = Value::parse(formField(merges[0].body, "data"));
    EXPECT_EQ(params["guestId"], GUEST);
    EXPECT_EQ(params["token"], social->currentToken()->token);
    EXPECT_EQ(params["platform"], "Android");
    EXPECT_EQ(signInEvents(),
              (std::vector<std::string>{OpenPanelEvent::FB_CONNECTING_PANEL, UserEvent::USER_LOGIN}));

    // After the merge: the account's own queue, then the start-up call for it.
    std::vector<std::string> after;
    bool merged = false;
    for (const auto& request : http->requests()) {
        // Once the merge has been seen the flag stays true, so calls sent earlier are passed over
        // and the later ones keep their order. Each is written as id and path: the API prefix and
        // its slash are cut off, leaving "fb9 single/initGame".
        merged = merged || request.url.find("mergeGuestToFb") != std::string::npos;
        if (merged && (request.url.find("processCalls") != std::string::npos ||
                       request.url.find("single/initGame") != std::string::npos))
            after.push_back(header(request, "USERID") + " " + request.url.substr(API.size() + 1));
    }
    EXPECT_EQ(after, (std::vector<std::string>{SOCIAL_ID + " processCalls", SOCIAL_ID + " single/initGame"}));
    EXPECT_NE(requestsTo("processCalls")[0].body.find("changeLocale"), std::string::npos);

    EXPECT_EQ(Context::userModel().userId(), SOCIAL_ID);
    EXPECT_EQ(Context::storageManager().activeUser(), SOCIAL_ID);
    EXPECT_TRUE(Context::isFBConnected());
    EXPECT_EQ(usersRecord(SOCIAL_ID)[SoundsMap::SOUNDS_KEY], false) << "switches follow the player";
    EXPECT_EQ(usersRecord(SOCIAL_ID)[SoundsMap::MUSIC_KEY], false);
    EXPECT_FALSE(Context::soundsMap().musicActive());
    EXPECT_FALSE(CallsMap::explicitLogin);
    EXPECT_EQ(social->currentToken()->permissions, CallsMap::READ_PERMISSIONS);

    // The merge's analytics record, for the guest it came from.
    bool mergeRecord = false;
    // One post can carry several records, and there may be several posts, so all of them are
    // searched for the merge record.
    for (const auto& post : requestsTo(RELAY)) {
        Value records = Value::parse(formField(post.body, "data"));
        for (const Value& record : records)
            if (record["type"] == "mobile_merge" && record["guestId"] == GUEST)
                mergeRecord = true;
    }
    EXPECT_TRUE(mergeRecord);
}

// Follows a merge answered with "0": the login ends as failed and then logged out, the guest is
// active again, and the social account's record still holds the token and switches written during
// the attempt.
TEST_F(SignInTest, ARefusedMergeGoesBackToTheGuestAndTheAccountKeepsWhatTheAttemptWrote) {
    launchAs(GUEST);
    mergeAnswer = "0";
    Context::storageManager().getUserData()[SoundsMap::MUSIC_KEY] = false;
    // A friend is loaded beforehand so that the empty list checked later proves a clearing and not
    // a list that was empty all along.
    Context::friendsModel().loadGameFriends(Value::parse(R"([{"id": "f1", "name": "One"}])"));

    logIn();

    EXPECT_EQ(signInEvents(),
              (std::vector<std::string>{OpenPanelEvent::FB_CONNECTING_PANEL, UserEvent::USER_LOGIN_FAILED,
                                        UserEvent::USER_LOGOUT}));
    auto reports = requestsTo("/log");
    ASSERT_EQ(reports.size(), 1u);
    // The body is form-encoded, so the space in the message appears as a plus sign.
    EXPECT_NE(reports[0].body.find("Merge+Error"), std::string::npos) << reports[0].body;
    EXPECT_EQ(Context::userModel().userId(), GUEST);
    EXPECT_EQ(Context::storageManager().activeUser(), GUEST);
    EXPECT_FALSE(Context::isFBConnected())
        << "the token is dropped even though the network keeps its session";
    EXPECT_TRUE(Context::friendsModel().gameFriends().empty());
    // This looks at the record in memory. The credentials test below checks that the token does
    // not reach the users file.
    EXPECT_EQ(usersRecord(SOCIAL_ID)["token"], social->currentToken()->token);
    EXPECT_EQ(usersRecord(SOCIAL_ID)[SoundsMap::MUSIC_KEY], false);
    // Only music was turned off for the guest, so sounds arrive as on. The pair shows that each
    // switch is copied with its own value.
    EXPECT_EQ(usersRecord(SOCIAL_ID)[SoundsMap::SOUNDS_KEY], true);
    EXPECT_TRUE(requestsTo("single/initGame").empty()) << "nothing is loaded again";
}

// Without a merge the login still changes the identity, here from 1000234 to fb9, and loads the
// game once more under the new id.
TEST_F(SignInTest, APlayerWhoIsNotAGuestIsNotMerged) {
    launchAs("1000234");
    logIn();
    EXPECT_TRUE(requestsTo("single/mergeGuestToFb").empty());
    EXPECT_EQ(signInEvents(),
              (std::vector<std::string>{OpenPanelEvent::FB_CONNECTING_PANEL, UserEvent::USER_LOGIN}));
    ASSERT_EQ(requestsTo("single/initGame").size(), 1u);
    EXPECT_EQ(header(requestsTo("single/initGame")[0], "USERID"), SOCIAL_ID);
}

// Login failures and logout -----------------------------------------------------------------

TEST_F(SignInTest, ALoginThePlayerCancelsOrTheNetworkRefusesEndsLoggedOut) {
    struct Case {
        const char* name;
        // The scripted outcome of the next login, either a cancel or a failure with a message and
        // a type. A null consoleLine means that no console text is checked for that case.
        SandboxService::Step step;
        const char* consoleLine;
    };
    const std::vector<Case> cases = {
        {"cancelled", SandboxService::Step::cancel(), nullptr},
        {"refused", SandboxService::Step::fail("app not set up", "OAuthException"),
         "CallsMap,login error,OAuthException,app not set up"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own launch, so the events and requests of the case before are gone,
        // and the step is scripted after the load is over.
        launchAs(GUEST);
        social->script("login", c.step);
        Context::callsMap().loginUser();
        advance(100);
        EXPECT_EQ(signInEvents(),
                  (std::vector<std::string>{OpenPanelEvent::FB_CONNECTING_PANEL, UserEvent::USER_LOGIN_FAILED,
                                            UserEvent::USER_LOGOUT}));
        EXPECT_EQ(Context::userModel().userId(), GUEST);
        // The short prefix covers both the merge and the start-up call: a failed login sends
        // neither.
        EXPECT_TRUE(requestsTo("single/").empty());
        EXPECT_FALSE(CallsMap::explicitLogin);
        if (c.consoleLine) {
            EXPECT_TRUE(consoleHolds(c.consoleLine));
        }
        auto* storage = dynamic_cast<MobileStorageManager*>(&Context::storageManager());
        ASSERT_NE(storage, nullptr);
        EXPECT_EQ(storage->data()[CallsMap::LOGIN_FLAG], false) << "the login flag is cleared before asking";
    }
}

TEST_F(SignInTest, ALogoutKeepsTheIdAndDropsTheTokenTheFriendsAndTheMessages) {
    launchAs(GUEST);
    logIn();
    Context::friendsModel().loadGameFriends(Value::parse(R"([{"id": "f1", "name": "One"}])"));
    // The message is addressed to fb9, the id the player has after the login. The assertion after
    // it makes sure there is something for the logout to remove.
    Context::helpersModel().registerMessages(
        Value::parse(R"([{"id": "r1", "to": {"id": "fb9", "name": "Nine"},
        "from": {"id": "f1", "name": "One"}, "data": {"gift": "life", "qty": "1"}}])"));
    ASSERT_FALSE(Context::helpersModel().messages().empty());
    // The login's own events and its reload are dropped, so the checks below concern the logout
    // alone.
    events.clear();
    http->clearRequests();

    Context::callsMap().logoutUser();
    advance(50);

    EXPECT_EQ(signInEvents(), std::vector<std::string>{UserEvent::USER_LOGOUT});
    EXPECT_EQ(Context::userModel().userId(), SOCIAL_ID);
    EXPECT_FALSE(Context::isFBConnected());
    EXPECT_TRUE(Context::friendsModel().gameFriends().empty());
    EXPECT_TRUE(Context::helpersModel().messages().empty());
    EXPECT_TRUE(requestsTo("single/initGame").empty()) << "an asked-for logout loads nothing";
    EXPECT_FALSE(CallsMap::explicitLogin);
}

TEST_F(SignInTest, ALogoutWithoutASessionCompletesAtOnce) {
    launchAs(GUEST);
    // No time is advanced before the checks, so the logout event has to be sent inside this call.
    // With a session open, the test above needs advance() first.
    Context::callsMap().logoutUser();
    EXPECT_EQ(signInEvents(), std::vector<std::string>{UserEvent::USER_LOGOUT});
    EXPECT_FALSE(CallsMap::explicitLogin);
}

TEST_F(SignInTest, ASessionTheNetworkDropsByItselfReloadsThePlayer) {
    launchAs(GUEST);
    logIn();
    events.clear();
    http->clearRequests();
    // The session is closed on the network itself and not through CallsMap, so the game has no
    // logout request of its own to match it with. It sends no logout event and reloads under the
    // id it already has.
    social->logOut();
    advance(50);
    finish();
    EXPECT_TRUE(signInEvents().empty()) << "no logout announced";
    ASSERT_EQ(requestsTo("single/initGame").size(), 1u);
    EXPECT_EQ(header(requestsTo("single/initGame")[0], "USERID"), SOCIAL_ID);
}

// Start-up -----------------------------------------------------------------------------------

TEST_F(SignInTest, AKeptSessionSignsInSilentlyAtStartAndTheTokenTravelsWithTheStartUpCall) {
    // The launch is done by hand because launchAs plays the load to its end and clears the
    // requests, while this test has to look at the start-up call partway through.
    storePlayer(SOCIAL_ID);
    social->restoreSession();
    reply = startUpReply({{"userData", {{"userId", SOCIAL_ID}}}});
    launch();
    // Two frames are far short of the 1500 ms wait, so a call found now was brought forward by the
    // kept session.
    frames(2);
    auto inits = requestsTo("single/initGame");
    ASSERT_EQ(inits.size(), 1u) << "before the 1500 ms wait";
    EXPECT_EQ(Value::parse(formField(inits[0].body, "data"))["token"], social->currentToken()->token);
    // Going past the wait shows that its end does not start a second load.
    advance(1600);
    finish();
    EXPECT_EQ(requestsTo("single/initGame").size(), 1u) << "one load";
    EXPECT_EQ(std::count(events.begin(), events.end(), OpenPanelEvent::FB_CONNECTING_PANEL), 0);
    EXPECT_TRUE(Context::isFBConnected());
    EXPECT_TRUE(consoleHolds("LoadController,handOver,moveToMap"));
}

TEST_F(SignInTest, AnIdentifiedPlayerOnADeviceWithoutTheSocialNetworkStillLoads) {
    // Support is switched off before the launch, so the whole first load runs without the network.
    // It must still finish under the stored id.
    social->setSupported(false);
    launchAs("1000234");
    EXPECT_EQ(Context::userModel().userId(), "1000234");
    EXPECT_TRUE(Context::loadController().loadingFinished());
}

TEST_F(SignInTest, ASessionBackWithTheNetworkSignsThePlayerIn) {
    launchAs("1000234");
    social->restoreSession();
    // Reachability has to go off and on again to give the game a change to react to. The session
    // restored after the load is then picked up, and the id turns from 1000234 into fb9.
    device.setReachable(false);
    device.setReachable(true);
    advance(50);
    finish();
    EXPECT_EQ(Context::userModel().userId(), SOCIAL_ID);
    EXPECT_TRUE(Context::isFBConnected());
}

// Credentials --------------------------------------------------------------------------------

TEST_F(SignInTest, TheTokenStaysOutOfTheUsersFileTheConsoleAndTheAnalyticsRecords) {
    launchAs(GUEST);
    logIn();
    const std::string token = social->currentToken()->token;
    ASSERT_FALSE(token.empty());
    EXPECT_EQ(usersFileBytes().find(token), std::string::npos);
    // An unreadable or empty file would pass the check above, so the id is looked for as well. The
    // assertion on the relay posts does the same for the loop that follows it.
    EXPECT_NE(usersFileBytes().find(SOCIAL_ID), std::string::npos) << "the file was written";
    EXPECT_FALSE(consoleHolds(token));
    ASSERT_FALSE(requestsTo(RELAY).empty());
    for (const auto& post : requestsTo(RELAY))
        EXPECT_EQ(formField(post.body, "data").find(token), std::string::npos);
}

// Apple sign-in ------------------------------------------------------------------------------

TEST_F(SignInTest, AppleSignInKeepsTheCredentialInTheProtectedStoreAndLogsOnlyTheFact) {
    launchAs(GUEST);
    AppleSignInManager& manager = AppleSignInManager::instance();
    EXPECT_FALSE(manager.isAppleAuthenticated());
    // As with the social login, the answer arrives through advance(), so the signed-in state is
    // checked after it.
    manager.loginUserApple();
    advance(50);

    EXPECT_EQ(signInEvents(), std::vector<std::string>{AppleSignInManagerEvent::ON_APPLE_SIGN_IN_SUCCESS});
    EXPECT_TRUE(manager.isAppleAuthenticated());
    EXPECT_EQ(Context::userModel().userId(), GUEST) << "the id does not change";
    const Value& stored = Context::storageManager().getUserData()[AppleSignInManager::STORAGE_KEY];
    EXPECT_EQ(stored["user"], "000123.sandbox.apple");
    EXPECT_EQ(stored["credentials"]["identityToken"], "sandbox-identity-1");
    EXPECT_EQ(stored["credentials"]["authorizationCode"], "sandbox-code-1");
    // The game can read both values back through getUserData, yet neither may appear in the bytes
    // of the users file or in a console line.
    for (const char* secret : {"sandbox-identity-1", "sandbox-code-1"}) {
        EXPECT_EQ(usersFileBytes().find(secret), std::string::npos) << secret;
        EXPECT_FALSE(consoleHolds(secret)) << secret;
    }
    EXPECT_TRUE(consoleHolds("AppleSignInManager,signed in"));

    // Asked again while signed in: nothing more happens.
    manager.loginUserApple();
    advance(50);
    // The events were not cleared in between, so the count of one is the first sign-in and the
    // second request added nothing.
    EXPECT_EQ(signInEvents().size(), 1u);

    // The next launch knows the player and passes the start screen.
    launchAs(GUEST);
    EXPECT_TRUE(AppleSignInManager::instance().isAppleAuthenticated());
    EXPECT_TRUE(consoleHolds("LoadController,handOver,moveToMap"));
}

TEST_F(SignInTest, AFailedAppleSignInIsAnnouncedAndChangesNothingStored) {
    launchAs(GUEST,
             {{"appleSignIn", {{"user", "000777.apple"}, {"credentials", {{"identityToken", "old"}}}}}});
    ASSERT_TRUE(AppleSignInManager::instance().isAppleAuthenticated()) << "known from the stored sign-in";
    // Taken as a copy and not a reference. A reference would follow later changes, and the
    // comparison at the end would then compare the record with itself.
    const Value stored = Context::storageManager().getUserData()[AppleSignInManager::STORAGE_KEY];
    EXPECT_EQ(stored["user"], "000777.apple");

    // The platform's own dialog, cancelled by the player.
    apple->script("signIn", SandboxService::Step::cancel());
    // The sandbox is called directly because loginUserApple does nothing while the player is
    // signed in, as the test before shows. The manager still hears the outcome.
    apple->signIn();
    advance(50);

    EXPECT_EQ(signInEvents(), std::vector<std::string>{AppleSignInManagerEvent::ON_APPLE_SIGN_IN_FAIL});
    EXPECT_FALSE(AppleSignInManager::instance().isAppleAuthenticated()) << "the held sign-in is forgotten";
    // The sign-in held by the manager and the stored one part ways here: the first is dropped, the
    // second stays exactly as it was.
    EXPECT_EQ(Context::storageManager().getUserData()[AppleSignInManager::STORAGE_KEY], stored);
    EXPECT_TRUE(consoleHolds("AppleSignInManager,sign-in failed,1001"));
}

TEST_F(SignInTest, AnAppleRevocationIsOnlyWrittenDown) {
    launchAs(GUEST);
    AppleSignInManager::instance().loginUserApple();
    advance(50);
    events.clear();
    // A revocation that arrives while signed in leads to neither the success nor the failure
    // event, both of which are listened for, and leaves the player authenticated. Its one checked
    // effect is the console line.
    apple->revoke();
    advance(50);
    EXPECT_TRUE(signInEvents().empty());
    EXPECT_TRUE(AppleSignInManager::instance().isAppleAuthenticated());
    EXPECT_TRUE(consoleHolds("AppleSignInManager,sign-in revoked"));
}

}  // namespace
}  // namespace dromly::testing
