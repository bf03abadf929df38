/*
 * Runs the game's start-up against a fake server, device and clock, and checks where the game data
 * comes from, which requests go out and when, and what the player is shown. A test first sets its
 * inputs, such as reply, data, holdData or records stored on the device, then calls launch() and
 * lets finish() carry the loading through. The outcome is read from the recorded requests, events
 * and alerts and from the models and settings of the running Context. Much of what is checked is
 * static, so tests that switch such a flag by hand put it back before they end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "StartUpFixture.h"
#include "core/managers/MobileStorageManager.h"
#include "core/managers/ScreensManager.h"
#include "core/managers/SoundsManager.h"
#include "core/managers/StorageManager.h"
#include "core/service/ServiceCaller.h"
#include "platform/display/NativeStage.h"
#include "single/controller/AssetsMap.h"
#include "single/controller/CallsMap.h"
#include "single/model/UserModel.h"
#include "single/view/components/map/Map3.h"
#include "single/view/screens/StartScreen.h"

namespace dromly::testing {
namespace {

using platform::Value;

// A key that the packaged CONFIG table holds, as ThePackagedCopyReadsAtOnce checks. It stands for
// the real package because that file has no "origin" entry of its own.
const std::string PACKAGED_MARK = "APPLE_APP_ID";

// Whose copy of the game data the feeding was given.
std::string origin() {
    const Value& config = Context::config();
    // The "origin" entry goes first, so a copy made by a test is known by the word the test put in
    // it. A result of "none" means that the config fed to the game has neither key.
    if (config.contains("origin"))
        return config["origin"].get<std::string>();
    return config.contains(PACKAGED_MARK) ? "package" : "none";
}

// What a device keeps from an earlier run: a cached game data file.
void storeGameData(const std::string& origin, int32_t rev, const std::string& version) {
    // A storage object of its own, gone when the function returns, so the run finds the copy on
    // the device as if an earlier process had left it. The version given here decides whether an
    // offline start will take the copy.
    MobileStorageManager storage("com.tolvane.DromlySO");
    storage.cacheGameData({{"CONFIG", {{"origin", origin}}}}, rev, version, {{"experimentRev", 0}});
}

// An identified player kept on the device, with calls the server never got.
void storePlayer(const std::string& userId, const Value& record, const Value& callsQueue = Value::array()) {
    // The active user is named before the record is filled in, and the flush comes last so that
    // both entries are in what is written. Must be called before launch(), since the run looks for
    // the player as it starts.
    MobileStorageManager storage("com.tolvane.DromlySO");
    storage.setActiveUser(userId);
    storage.getUserData()["userData"] = record;
    storage.getUserData()["callsQueue"] = callsQueue;
    storage.flushData();
}

class LoadControllerTest : public StartUpFixture {};

// Revisions and paths ------------------------------------------------------------------

struct RevisionCase {
    const char* name;
    // The whole "revisions" object of the reply. Values are given as text in most cases and as
    // numbers in one, and both must read the same.
    Value revisions;
    // The full address expected for the download, with the query that names the revision if there
    // is one.
    std::string address;
    int32_t dataRev;
    // Zero when the reply names no usable experiment revision. Otherwise it equals dataRev,
    // because the experiment's file takes the place of the ordinary one.
    int32_t experimentRev;
};

class StartUpRevisions : public LoadControllerTest, public ::testing::WithParamInterface<RevisionCase> {};

// One run for each reply. The revision that was asked for must also be the one the cached copy is
// stored under, or a later start would hold the right data under a wrong number.
TEST_P(StartUpRevisions, NameTheDataFileAndItsCachedCopy) {
    const RevisionCase& c = GetParam();
    reply = startUpReply({{"revisions", c.revisions}});
    launch();
    finish();
    // Comparing with a list of one also proves that the file was asked for a single time.
    EXPECT_EQ(urlsWith("mobileData"), std::vector<std::string>{c.address});
    EXPECT_EQ(AssetsManager::DATA_REV, c.dataRev);
    EXPECT_EQ(AssetsManager::EXPERIMENT_DATA_REV, c.experimentRev);
    EXPECT_EQ(AssetsManager::GRAPHICS_REV, 3);
    EXPECT_EQ(SoundsManager::SOUNDS_REV, 4);
    EXPECT_EQ(SetupMap::REMOTE_BASE_PATH, CDN + "v10.0");
    EXPECT_EQ(AssetsManager::BASE_PATH, ".");
    EXPECT_EQ(origin(), "download");
    StorageManager& storage = Context::storageManager();
    EXPECT_EQ(storage.gameDataRev(), c.dataRev);
    EXPECT_EQ(storage.gameDataVersion(), "v10.0.680");
    // The experiment revision is kept twice, within the stored game data and in the additional
    // data beside it, and both must agree with the static field.
    EXPECT_EQ(storage.gameData()["experimentRev"], c.experimentRev);
    EXPECT_EQ(storage.additionalData(), Value({{"experimentRev", c.experimentRev}, {"isBuyer", false}}));
}

// The address without a query, which is also what is expected for revision 0: "?rev=" is added for
// a revision above zero.
const std::string DATA_FILE = CDN + "v10.0/assets/mobileData.bin";

// With dataRev "12" and dataRevExperiment "5" the address ends in "?rev=5" and both fields are 5.
// An experiment revision of "0" or "soon" reads as 0 and leaves 12 in force, and "twelve" as
// dataRev gives 0 and a bare address. The name field becomes part of the test's name, so it must
// be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Replies, StartUpRevisions,
    ::testing::Values(
        RevisionCase{"plain",
                     {{"dataRev", "12"}, {"graphicsRev", "3"}, {"soundsRev", "4"}},
                     DATA_FILE + "?rev=12",
                     12,
                     0},
        RevisionCase{
            "experiment",
            {{"dataRev", "12"}, {"dataRevExperiment", "5"}, {"graphicsRev", "3"}, {"soundsRev", "4"}},
            DATA_FILE + "?rev=5",
            5,
            5},
        RevisionCase{
            "experiment_zero",
            {{"dataRev", "12"}, {"dataRevExperiment", "0"}, {"graphicsRev", "3"}, {"soundsRev", "4"}},
            DATA_FILE + "?rev=12",
            12,
            0},
        RevisionCase{
            "experiment_not_a_number",
            {{"dataRev", "12"}, {"dataRevExperiment", "soon"}, {"graphicsRev", "3"}, {"soundsRev", "4"}},
            DATA_FILE + "?rev=12",
            12,
            0},
        RevisionCase{
            "revision_zero", {{"dataRev", "0"}, {"graphicsRev", "3"}, {"soundsRev", "4"}}, DATA_FILE, 0, 0},
        RevisionCase{"revision_not_a_number",
                     {{"dataRev", "twelve"}, {"graphicsRev", "3"}, {"soundsRev", "4"}},
                     DATA_FILE,
                     0,
                     0},
        RevisionCase{"revisions_as_numbers",
                     {{"dataRev", 12}, {"graphicsRev", 3}, {"soundsRev", 4}},
                     DATA_FILE + "?rev=12",
                     12,
                     0}),
    [](const auto& info) { return std::string(info.param.name); });

// The player is online here, so the reply's revision still counts: the packaged data is stored as
// revision 12 although nothing was downloaded.
TEST_F(LoadControllerTest, AnAssetsPathOfADotMeansThePackage) {
    reply = startUpReply({{"assetsPath", "."}});
    launch();
    finish();
    EXPECT_TRUE(urlsWith("mobileData").empty()) << "read from the package, not downloaded";
    EXPECT_EQ(SetupMap::REMOTE_BASE_PATH, ".");
    EXPECT_EQ(origin(), "package");
    EXPECT_EQ(Context::storageManager().gameDataRev(), 12);
}

TEST_F(LoadControllerTest, TheReplyNamesThePlayerTheLogAndTheRunsSwitches) {
    reply = startUpReply({{"debug", false}, {"firstRun", true}, {"experimentId", "exp9"}});
    launch();
    finish();
    EXPECT_EQ(Context::userModel().userId(), "GUEST0001");
    EXPECT_EQ(Context::storageManager().activeUser(), "GUEST0001");
    EXPECT_EQ(LogUtil::REMOTE_LOGGING_ENDPOINT, API + "/log");
    EXPECT_FALSE(SetupMap::DEBUG);
    EXPECT_TRUE(SetupMap::FIRST_RUN);
    EXPECT_TRUE(SetupMap::FIRST_RUN_SESSION);
    EXPECT_EQ(SetupMap::EXPERIMENT_ID, "exp9");
    // The controller keeps the reply whole and unchanged. Offline the same getter gives
    // LoadController::LOCAL_CACHE, which is how the other tests tell the two starts apart.
    EXPECT_EQ(Context::loadController().initData(), *reply);
}

TEST_F(LoadControllerTest, TheMapDataSetsTheSliceCountAndTheMapsTables) {
    data = gameDataFile({{"CONFIG", {{"origin", "download"}}},
                         {"MAPDATA",
                          {{"MAX_MAP_SLICE_ATLAS_NO", 2},
                           {"LEVELPH2ZONEMAP", {1, 1, 2}},
                           {"BOSSPLACEHOLDERS", {{"20", {{"x", 3}}}}}}}});
    launch();
    finish();
    // The number is the index of the last slice and not a count: 2 means three slices, and at two
    // files each the asset list below must name 3 x 2 = 6 paths.
    EXPECT_EQ(SetupMap::MAX_MAP_SLICE_ATLAS_NO, 2);
    EXPECT_EQ(Map3::LEVELPH2ZONEMAP, Value({1, 1, 2}));
    EXPECT_EQ(Map3::BOSSPLACEHOLDERS, Value({{"20", {{"x", 3}}}}));
    auto map = AssetsMap::getMapAssets();
    EXPECT_EQ(std::count_if(map.begin(), map.end(),
                            [](const std::string& p) { return p.find("mapslices") != p.npos; }),
              6)
        << "slices 0, 1 and 2, each a picture and a descriptor";
}

// Offline -------------------------------------------------------------------------------

struct OfflineCase {
    const char* name;
    // Version of the copy cached on the device; no value means that nothing is cached.
    std::optional<std::string> storedVersion;
    bool debugLocalAssets;
    // What origin() must answer: "stored" for the cached copy, "package" for the packaged one.
    std::string used;
};

class OfflineStart : public LoadControllerTest, public ::testing::WithParamInterface<OfflineCase> {};

TEST_P(OfflineStart, TakesTheStoredCopyOfThisVersionElseThePackagedOne) {
    const OfflineCase& c = GetParam();
    if (c.storedVersion)
        storeGameData("stored", 9, *c.storedVersion);
    storePlayer("1000234", {{"userId", "1000234"}});
    // An empty reply makes the start-up call fail, which is what being offline means in these
    // tests. The stored player lets the start go through without an alert.
    reply.reset();
    launch();
    // Set once launch() has brought the application up and before finish() lets the load end. The
    // flag is static, so it is put back right after, or the next case would inherit it.
    SetupMap::DEBUG_LOCAL_ASSETS = c.debugLocalAssets;
    finish();
    SetupMap::DEBUG_LOCAL_ASSETS = false;
    EXPECT_EQ(Context::loadController().initData(), LoadController::LOCAL_CACHE);
    EXPECT_EQ(origin(), c.used);
    EXPECT_TRUE(urlsWith("mobileData").empty()) << "nothing to download without a reply";
    EXPECT_EQ(SetupMap::REMOTE_BASE_PATH, ".");
    EXPECT_TRUE(SetupMap::FIRST_RUN) << "the stored player has completed no level";
    // Revision 9 belongs to the stored copy, so it is checked just where that copy is used.
    if (c.used == "stored") {
        EXPECT_EQ(AssetsManager::DATA_REV, 9);
    }
    // The graphics and sounds revisions come with the reply alone, so without one they stay at 0
    // even when stored game data supplies its own revision.
    EXPECT_EQ(AssetsManager::GRAPHICS_REV, 0);
    EXPECT_EQ(SoundsManager::SOUNDS_REV, 0);
    EXPECT_EQ(count(UserEvent::USER_LOADED), 1);
}

// The running version is v10.0.680. Each stored copy has revision 9, so it is the version that
// decides: the same version is used, v10.0.1 is passed over for the package. In the last case the
// copy would fit, and the local assets flag still sends the start to the package.
INSTANTIATE_TEST_SUITE_P(Devices, OfflineStart,
                         ::testing::Values(OfflineCase{"older_rev_same_version", "v10.0.680", false,
                                                       "stored"},
                                           OfflineCase{"another_version", "v10.0.1", false, "package"},
                                           OfflineCase{"nothing_stored", std::nullopt, false, "package"},
                                           OfflineCase{"local_assets_forced", "v10.0.680", true, "package"}),
                         [](const auto& info) { return std::string(info.param.name); });

// No player is stored, so there is nobody to play as until the server names one. The test goes
// through three attempts in one run: start-up calls count 1, 2, 3, while alerts count 1, 2 and
// stay at 2 once the server answers.
TEST_F(LoadControllerTest, AFirstLaunchOfflineAsksToTryAgainAndClosingTheAlertDoes) {
    reply.reset();
    launch();
    finish();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(events.back(), OpenAlertEvent::SERVER_ERROR_ALERT);
    EXPECT_EQ(alerts[0], Value({{"type", "simpleError"}, {"error", "alert_serverError_gameData"}}));
    // An assertion and not an expectation, because the callback is called below and an empty one
    // would throw.
    ASSERT_TRUE(alertCallback);
    EXPECT_EQ(origin(), "package");
    EXPECT_EQ(urlsWith("single/initGame").size(), 1u);

    // Still offline: OK tries again under the loading cover, and asks once
    // more only when the cover has shown the attempt.
    EXPECT_FALSE(Context::root().loadingShown());
    alertCallback(nullptr);
    finish();
    EXPECT_EQ(urlsWith("single/initGame").size(), 2u);
    EXPECT_TRUE(Context::root().loadingShown()) << "the retry shows that it is trying";
    EXPECT_EQ(alerts.size(), 1u) << "not asked again while the attempt shows";
    // Frames run at 60 a second, so this passes the whole time of the cover, with two frames to
    // spare for rounding. The failed attempt is over long before, but its alert is held back until
    // then.
    frames(static_cast<int>(LoadController::RETRY_COVER_SECONDS * 60) + 2);
    EXPECT_EQ(alerts.size(), 2u);
    EXPECT_FALSE(Context::root().loadingShown());

    // The server is back: the player gets an id and the game goes on.
    reply = startUpReply();
    alertCallback(nullptr);
    finish();
    EXPECT_EQ(urlsWith("single/initGame").size(), 3u);
    EXPECT_FALSE(Context::root().loadingShown()) << "the cover goes with the attempt that worked";
    // The cover's full time is waited out again to prove that no alert of an earlier attempt is
    // still pending and pops up over the running game.
    frames(static_cast<int>(LoadController::RETRY_COVER_SECONDS * 60) + 2);
    EXPECT_EQ(alerts.size(), 2u);
    EXPECT_EQ(Context::userModel().userId(), "GUEST0001");
    EXPECT_EQ(origin(), "package") << "the game data of the first load stays for the run";
    EXPECT_TRUE(urlsWith("mobileData").empty());
}

// The start screen --------------------------------------------------------------------

// A package with the build's files and the bundles of the start-up list.
class StartScreenProgress : public LoadControllerTest {
protected:
    // Works on a private copy of the package, so bundles can be added without changing the folder
    // the other tests read. Bundles the build already made are kept, as the copying skips files
    // that exist.
    void SetUp() override {
        LoadControllerTest::SetUp();
        namespace fs = std::filesystem;
        fs::copy(PACKAGE, _package.path(), fs::copy_options::recursive);
        // Stand-ins for the start-up bundles the build does not make (yet).
        for (const char* bundle : {"game_common1.zip", "game_map1.zip"})
            fs::copy_file(PACKAGE + "/anim/penguin.zip", _package.path() / "anim" / bundle,
                          fs::copy_options::skip_existing);
        // Changed before launch(), so the run takes its files from the copy.
        AssetsManager::PACKAGE_PATH = _package.path().string();
    }

    // A member and not a local of SetUp(), because the folder has to be there while the test body
    // loads from it.
    TempFolder _package;
};

TEST_F(StartScreenProgress, ShowsTheFilesUpToNinetyPercentAndAllOnceTheBundlesAreConverted) {
    std::vector<std::string> startApp;
    launch();
    // Added after launch(), which is when there is a stage to listen on. Each dispatch notes the
    // screen current at that moment, so the list shows both how often the event came and when.
    nativeStage->addEventListener(GameBase::START_APP, platform::EventListener([&](platform::Event&) {
                                      startApp.push_back(Context::screensManager().currentScreenName());
                                  }));
    std::vector<double> seen;
    // The limit of 1200 frames is 20 seconds of game time. A load that gets stuck then fails at
    // the assertion below and does not hang the test.
    for (int i = 0; i < 1200 && !Context::loadController().assetsLoaded(); ++i) {
        frames(1);
        StartScreen* screen = Context::root().startScreen();
        // The start screen is null in the first frames. Repeated values are dropped, so readings
        // of 0, 0, 0.4, 0.4, 0.9 are kept as 0, 0.4, 0.9.
        if (screen && (seen.empty() || seen.back() != screen->progress()))
            seen.push_back(screen->progress());
    }
    ASSERT_TRUE(Context::loadController().assetsLoaded());
    EXPECT_EQ(startApp, std::vector<std::string>{GameApp::START_SCREEN})
        << "once, when the start screen shows";
    // Needed before the indexing below: with fewer than two values, size() - 2 would wrap round to
    // a huge index.
    ASSERT_GE(seen.size(), 3u);
    EXPECT_DOUBLE_EQ(seen.back(), 1.0);
    // The last value is left out, since it is the 1.0 checked above. All the others must stay
    // within the files' share of 0.9 and never go back.
    for (size_t i = 0; i + 1 < seen.size(); ++i) {
        EXPECT_LE(seen[i], 0.9) << i;
        EXPECT_LE(seen[i], seen[i + 1]) << i;
    }
    EXPECT_DOUBLE_EQ(seen[seen.size() - 2], 0.9) << "files all in, bundles still converting";
    EXPECT_TRUE(Context::assetsManager().hasGAFBundle("game_common1"));
}

// Loads --------------------------------------------------------------------------------

TEST_F(LoadControllerTest, ASecondLoadWhileOneRunsIsIgnored) {
    // The data request is left unanswered, which keeps the first load in progress while the second
    // one is asked for.
    holdData = true;
    launch();
    frames(5);
    ASSERT_EQ(urlsWith("mobileData").size(), 1u);
    Context::loadController().loadInitEndpoint();
    frames(5);
    EXPECT_EQ(urlsWith("single/initGame").size(), 1u);
    // Lets the held download through. The load that was running then ends as usual, with a single
    // announcement.
    ASSERT_TRUE(http->answerNext(platform::FakeHttpClient::Answer::ok(*data)));
    finish();
    EXPECT_EQ(count(UserEvent::USER_LOADED), 1);

    // Once idle, a load (after a login) takes a new reply and keeps the data.
    Context::loadController().loadInitEndpoint();
    finish();
    EXPECT_EQ(urlsWith("single/initGame").size(), 2u);
    EXPECT_EQ(urlsWith("mobileData").size(), 1u);
    EXPECT_EQ(count(UserEvent::USER_LOADED), 2);
}

// The feeding needs both the game data and the assets, which arrive in no fixed order. Holding
// back the download makes it the last input in the first round; in the second the data is free to
// arrive first.
TEST_F(LoadControllerTest, TheFeedingRunsOnceAfterTheLastInputWhateverItIs) {
    for (bool dataLast : {true, false}) {
        SCOPED_TRACE(dataLast ? "game data after the assets" : "game data before the assets");
        // Both rounds launch within one test, so events and requests of the first are cleared, or
        // the counts below would add up to two.
        events.clear();
        http->clearRequests();
        holdData = dataLast;
        launch();
        if (dataLast) {
            for (int i = 0; i < 1200 && !Context::loadController().assetsLoaded(); ++i)
                frames(1);
            ASSERT_TRUE(Context::loadController().assetsLoaded());
            // The assets are all in and still nothing is announced, since the game data is
            // missing.
            EXPECT_EQ(count(UserEvent::USER_LOADED), 0);
            ASSERT_TRUE(http->answerNext(platform::FakeHttpClient::Answer::ok(*data)));
        }
        finish();
        // One more second of frames, so that a second feeding that came late would be counted too.
        frames(60);
        EXPECT_EQ(count(UserEvent::USER_LOADED), 1);
    }
}

// The stored calls must reach the server before the start-up call, as the reply is built from the
// server's state and would otherwise lack what the player did offline.
TEST_F(LoadControllerTest, AnIdentifiedPlayerWaitsThenSendsTheStoredCallsThenAsksForTheReply) {
    Value queued = {{{"endpoint", "changeLocale"},
                     {"params", {{"locale", "de"}}},
                     {"isEncrypted", false},
                     {"pendingAnswer", false}}};
    storePlayer("1000234", {{"userId", "1000234"}}, queued);
    reply = startUpReply({{"userData", {{"userId", "1000234"}}}});
    // Leaves the batch unanswered, so the test can look at the moment between the two requests.
    holdBatch = true;
    launch();
    // One millisecond short of the wait. The frame run afterwards lasts longer than that, so it
    // crosses 1500 ms and sends the batch.
    clock.advance(1499);
    http->poll();
    EXPECT_TRUE(urls().empty()) << "nothing before 1500 ms";
    frames(1);
    ASSERT_EQ(urlsWith("processCalls").size(), 1u);
    EXPECT_NE(http->requests()[0].body.find("changeLocale"), std::string::npos);
    EXPECT_TRUE(urlsWith("single/initGame").empty()) << "the start-up call waits for the batch";
    ASSERT_TRUE(http->answerNext(platform::FakeHttpClient::Answer::ok(R"({"processed": 1})")));
    finish();
    EXPECT_EQ(urlsWith("single/initGame").size(), 1u);
    EXPECT_EQ(Context::userModel().userId(), "1000234");
}

TEST_F(LoadControllerTest, AGuestIsAskedForAtOnce) {
    // The difference from the test above is the "GUEST" prefix of the id: with it the start-up
    // call goes out within the first frame and not after 1500 ms.
    storePlayer("GUEST0001", {{"userId", "GUEST0001"}});
    launch();
    frames(1);
    EXPECT_EQ(urlsWith("single/initGame").size(), 1u);
}

// Version checks -------------------------------------------------------------------------

struct VersionCase {
    const char* name;
    Value minRequired;
    Value recommended;
    Value notification;
    // The one alert expected, or null when none may open.
    Value alert;
};

class VersionChecks : public LoadControllerTest, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(VersionChecks, OpenAtMostOneUpdateAlert) {
    const VersionCase& c = GetParam();
    // The versions are added to the default revisions, so the data file and its revision stay as
    // in an ordinary start.
    Value revisions = startUpReply()["revisions"];
    revisions["minRequiredVersion"] = c.minRequired;
    revisions["recommendedVersion"] = c.recommended;
    reply = startUpReply({{"revisions", revisions}, {"notification", c.notification}});
    launch();
    finish();
    if (c.alert.is_null())
        EXPECT_TRUE(updates.empty());
    else
        EXPECT_EQ(updates, std::vector<Value>{c.alert});
    // A notification is shown once; one an update alert went before waits.
    bool shown = !c.alert.is_null() && c.alert["type"] == "notification";
    // In the "forced" case the note was not shown, so it must still be held here. In the
    // "notification" case it was shown, so it must be gone. With none in the reply the field is
    // null in any case.
    EXPECT_EQ(SetupMap::NOTIFICATION.is_null(), shown || c.notification.is_null());
}

const Value NOTE = {{"title", "t"}, {"message", "m"}, {"button", "b"}};

// The running version is v10.0.680. In "forced" both versions are above it, and the forced update
// wins over the recommended one and the note. In "recommended" the minimum equals the running
// version, which is enough. In "notification" v9.9.9 counts as older, though as plain text it
// would sort after v10.
INSTANTIATE_TEST_SUITE_P(
    Replies, VersionChecks,
    ::testing::Values(
        VersionCase{"forced", "v10.1.0", "v10.0.681", NOTE, {{"type", "forcedUpdate"}}},
        VersionCase{"recommended", "v10.0.680", "v10.0.681", NOTE, {{"type", "recommendedUpdate"}}},
        VersionCase{
            "notification", "v10.0.0", "v9.9.9", NOTE, {{"type", "notification"}, {"notification", NOTE}}},
        VersionCase{"none", nullptr, nullptr, nullptr, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// Bad input ------------------------------------------------------------------------------

struct BadReplyCase {
    const char* name;
    std::string body;
};

class BadReplies : public LoadControllerTest, public ::testing::WithParamInterface<BadReplyCase> {};

TEST_P(BadReplies, StartOfflineAndKeepThePlayersRecord) {
    // The coins are there to prove that a bad reply does not overwrite the record: they must still
    // be 77 at the end.
    storePlayer("1000234", {{"userId", "1000234"}, {"coins", 77}});
    // Replaces the fixture's responder for the start-up call alone and hands all other requests on
    // to it. The bad body comes with a successful status, so it has to be refused for its content.
    http->setResponder(
        [this](const platform::HttpRequest& request) -> std::optional<platform::FakeHttpClient::Answer> {
            if (request.url.find("single/initGame") != std::string::npos)
                return platform::FakeHttpClient::Answer::ok(GetParam().body);
            return answer(request);
        });
    launch();
    finish();
    EXPECT_EQ(Context::loadController().initData(), LoadController::LOCAL_CACHE);
    EXPECT_EQ(count(UserEvent::USER_LOADED), 1);
    EXPECT_EQ(Context::userModel().userId(), "1000234");
    EXPECT_EQ(Context::storageManager().getUserData()["userData"]["coins"], 77);
}

// Each body fails at a different point: a missing section, a user id of the wrong type, JSON that
// is no object, and text that is no JSON at all. All must end in the same offline start.
INSTANTIATE_TEST_SUITE_P(
    Replies, BadReplies,
    ::testing::Values(BadReplyCase{"no_revisions", R"({"userData": {"userId": "1000234"}, "config": {}})"},
                      BadReplyCase{"no_user_record", R"({"revisions": {"dataRev": "3"}, "config": {}})"},
                      BadReplyCase{"user_id_not_text", R"({"revisions": {}, "userData": {"userId": 5}})"},
                      BadReplyCase{"not_an_object", R"([1, 2, 3])"},
                      BadReplyCase{"not_json", "<html>gateway</html>"}),
    [](const auto& info) { return std::string(info.param.name); });

struct BadDataCase {
    const char* name;
    std::string bytes;
};

class BadGameData : public LoadControllerTest, public ::testing::WithParamInterface<BadDataCase> {};

// The round without a stored copy goes first, because a copy written to the device would still be
// there for the other one.
TEST_P(BadGameData, FallsBackToTheStoredCopyThenThePackage) {
    for (bool stored : {false, true}) {
        SCOPED_TRACE(stored ? "a copy stored" : "nothing stored");
        if (stored)
            storeGameData("stored", 9, "v10.0.680");
        data = GetParam().bytes;
        // Cleared for each round, so the log line searched for below must come from this launch.
        console.clear();
        launch();
        finish();
        EXPECT_EQ(origin(), stored ? "stored" : "package");
        // Events are not cleared between the rounds, so the second one brings the total to 2.
        EXPECT_EQ(count(UserEvent::USER_LOADED), stored ? 2 : 1);
        // A search backwards from position 0 can match at the start alone, so this tests for a
        // prefix. The reason that follows differs from case to case and is left open.
        bool logged = std::any_of(console.begin(), console.end(), [](const std::string& line) {
            return line.rfind("LoadController,no fresh game data,downloaded game data", 0) == 0;
        });
        EXPECT_TRUE(logged);
    }
}

// value() throws if the compression fails, so a broken test input shows up as such and is not
// taken for bad game data.
platform::Bytes deflated(const std::string& text) {
    return platform::Zlib::deflate(platform::Bytes(text.begin(), text.end())).value();
}

// Built from the range of bytes, so zero bytes within compressed data are kept and do not end the
// string.
std::string text(const platform::Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// Each file passes one stage more than the one before it: no zlib stream, a stream cut off after
// 12 bytes, a whole stream whose content does not decode, and a proper value that is a list and
// not an object.
INSTANTIATE_TEST_SUITE_P(
    Files, BadGameData,
    ::testing::Values(
        BadDataCase{"not_compressed", "plain text, no zlib stream"},
        BadDataCase{"cut_short", gameDataFile({{"CONFIG", {{"origin", "download"}}}}).substr(0, 12)},
        BadDataCase{"not_amf3", text(deflated("\x0a\xff\xff\xff"))},
        BadDataCase{"not_an_object",
                    text(platform::Zlib::deflate(platform::Amf3::encode(Value({1, 2})).value()).value())}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoadControllerTest, TheDecodingOfTheDataFileIsItsOwn) {
    std::string error;
    // The second argument chooses the format: true for the compressed file, false for JSON text.
    // Both give the same tables. On failure the result is empty and the reason is left in error.
    auto decoded = LoadController::decodeGameData(gameDataFile({{"LEVELS", {1}}}), true, error);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, Value({{"LEVELS", {1}}}));
    auto json = LoadController::decodeGameData(R"({"LEVELS": [1]})", false, error);
    ASSERT_TRUE(json);
    EXPECT_EQ(*json, Value({{"LEVELS", {1}}}));
    EXPECT_FALSE(LoadController::decodeGameData("[1]", false, error));
    EXPECT_EQ(error, "holds no object");
}

TEST_F(LoadControllerTest, ThePackagedCopyReadsAtOnce) {
    // As a run without a window would: the phone's environment and build settings.
    Context::registerEnvironment(Context::MOBILE_ENVIRONMENT);
    // Called after the environment is registered. Nothing is launched in this test, so these two
    // calls are all the set-up the reading has.
    SetupMap::basicSetup();
    auto packaged = LoadController::readPackagedGameData();
    ASSERT_TRUE(packaged);
    EXPECT_TRUE((*packaged)["CONFIG"].contains(PACKAGED_MARK));
    // A missing file gives an empty result and no exception, so a caller has to check before using
    // the value.
    AssetsManager::PACKAGE_PATH = "/nonexistent";
    EXPECT_FALSE(LoadController::readPackagedGameData());
}

// Hand-over -------------------------------------------------------------------------------

TEST_F(LoadControllerTest, AnOnlineGuestIsOfferedTheSignInButtons) {
    launch();
    finish();
    EXPECT_TRUE(Context::root().startScreen()->buttonsShown());
    EXPECT_EQ(Context::config()["ADS_FLOW_GDPR_ON"], false);
    EXPECT_EQ(count(ScreenEvent::CHANGE_SCREEN), 1) << "only to the start screen";
}

TEST_F(LoadControllerTest, AnOfflinePlayerWithNoCompletedLevelGoesIntoLevelOne) {
    storePlayer("1000234", {{"userId", "1000234"}});
    // Both the device's network state and the missing reply say offline here; the buttons must
    // then stay hidden and the game start without the player's help.
    device.setReachable(false);
    reply.reset();
    launch();
    finish();
    // An assertion, because both entries are read by index below.
    ASSERT_EQ(screenChanges.size(), 2u);
    EXPECT_EQ(screenChanges[0]["screenName"], GameApp::START_SCREEN);
    EXPECT_EQ(screenChanges[1]["screenName"], GameApp::GAME_SCREEN);
    EXPECT_EQ(screenChanges[1]["initObj"], Value({{"level", 1}, {"boosters", Value::array()}}));
    EXPECT_FALSE(Context::root().startScreen()->buttonsShown());
}

// The browser build ------------------------------------------------------------------------

struct SecureCase {
    const char* name;
    Value parameter;
    // The switches expected, in the order of the digits of the parameter.
    bool signature, messageIds, cipher, aliases;
};

class BrowserStart : public LoadControllerTest, public ::testing::WithParamInterface<SecureCase> {};

TEST_P(BrowserStart, TheSecureParameterSwitchesTheRequestFraming) {
    const SecureCase& c = GetParam();
    Value parameters = {{"userId", "fb77"}, {"accessToken", "tok"}, {"apiEndpoint", API}, {"debug", "true"}};
    // A null parameter means that the page leaves "secure" out altogether, which is not the same
    // as passing it with an empty value.
    if (!c.parameter.is_null())
        parameters["secure"] = c.parameter;
    // The page's parameters are set on the stage before the application is built on it, since it
    // reads them while starting.
    nativeStage = std::make_unique<platform::NativeStage>(760, 700);
    nativeStage->setParameters(parameters);
    app = std::make_unique<DromlyWeb>(clock, device, *nativeStage, services);
    firstContext();
    EXPECT_EQ(ServiceCaller::USE_SIGNATURE, c.signature);
    EXPECT_EQ(ServiceCaller::USE_MESSAGE_ID, c.messageIds);
    EXPECT_EQ(ServiceCaller::USE_CIPHER, c.cipher);
    EXPECT_EQ(CallsMap::USE_ENDPOINT_ALIASES, c.aliases);
    EXPECT_EQ(Context::userModel().userId(), "fb77");
    // The page passes the text "true", which has to become a real switch.
    EXPECT_TRUE(SetupMap::DEBUG);
    EXPECT_EQ(AssetsManager::BASE_PATH, "");
    // The application goes first, so nothing is running when the request settings change. They are
    // static, and other tests look for plain "processCalls" requests, so flags and batch name are
    // put back.
    app.reset();
    ServiceCaller::USE_SIGNATURE = ServiceCaller::USE_MESSAGE_ID = ServiceCaller::USE_CIPHER = false;
    CallsMap::USE_ENDPOINT_ALIASES = false;
    ServiceCaller::BATCH_ENDPOINT = "processCalls";
}

// Digits are read from the left: "1101" turns on signature and message ids, leaves the cipher off
// and turns on the aliases. Digits that are missing count as off, so "1" gives the signature
// alone.
INSTANTIATE_TEST_SUITE_P(Pages, BrowserStart,
                         ::testing::Values(SecureCase{"signing_ids_and_aliases", "1101", true, true, false,
                                                      true},
                                           SecureCase{"absent", nullptr, false, false, false, false},
                                           SecureCase{"short", "1", true, false, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dromly::testing
