/*
 * Runs the game inside the test process against a development server in a process of its own, and
 * follows a player through sign-in, merge, logout and relaunch. A test first calls launch(), which
 * has to come before the game's models are read through Context. It then acts through the same
 * managers the game's screens use, and lets the result arrive with settle() or by advancing
 * frames. What happened is read from several sides: the live models, the captured console lines,
 * the server's database and the users file on disk. Player folder and server last for a whole
 * test, so a second launch() in it meets what the first one left.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "GameOnServer.h"
#include "HeadlessGame.h"
#include "RuntimeServices.h"
#include "ServerProcess.h"
#include "core/managers/AssetsManager.h"
#include "core/utils/LogUtil.h"
#include "platform/native/DesktopNativeServices.h"
#include "platform/storage/AppStorage.h"
#include "platform/storage/ProtectedStore.h"
#include "single/Context.h"
#include "single/controller/CallsMap.h"
#include "single/controller/LoadController.h"
#include "single/controller/SetupMap.h"
#include "single/managers/AppleSignInManager.h"
#include "single/model/CrossPromotionModel.h"
#include "single/model/ProductsModel.h"
#include "single/model/UserModel.h"
#include "single/view/GameApp.h"
#include "single/view/screens/StartScreen.h"
#include "tests/support/TempFolder.h"

namespace {

using dromly::Context;

// What an engineer does to the server's database with the sqlite3 shell.
void execute(const std::string& database, const std::string& sql) {
    // The server process has this same database open, so the busy timeout lets the statement wait
    // up to 5000 ms for a lock instead of failing at once with SQLITE_BUSY. The ASSERT leaves only
    // this function when the open fails; the calling test goes on with the failure recorded.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(database.c_str(), &db), SQLITE_OK);
    sqlite3_busy_timeout(db, 5000);
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// The game as `main` starts a headless run, on the build's package, against
// the real server as a process of its own; the desktop's social network and
// Apple sign-in stand where a phone has its own.
class SignInEndToEndTest : public ::testing::Test, protected servertest::GameOnServer {
protected:
    // A server that does not come up ends the set-up before the game is pointed at it; gtest then
    // skips the test's body but still runs TearDown.
    void SetUp() override {
        ASSERT_TRUE(server.start());
        useServer(folder.path() / "player", server.url());
    }
    // The flag is static and so outlives the fixture; without the reset, a login in one test would
    // still be marked in the next test of the same process.
    void TearDown() override {
        leaveServer();
        dromly::CallsMap::explicitLogin = false;
    }

    platform::SandboxSocialNetwork& social() { return services->natives().socialNetwork(); }

    // Matches the start of a line only, since rfind with position 0 tries no other place. The rest
    // of the line is free, so callers give as much as they need to tell lines apart:
    // "CallsMap,userLogin," with its comma and id does not match "CallsMap,userLoginFailed".
    bool logged(const std::string& line) const {
        for (const auto& each : console)
            if (each.rfind(line, 0) == 0)
                return true;
        return false;
    }
    // Looks anywhere in a line, unlike logged(), because a secret could turn up in the middle of
    // one.
    bool anyLineHolds(const std::string& text) const {
        for (const auto& each : console)
            if (each.find(text) != std::string::npos)
                return true;
        return false;
    }
    // The raw bytes, not decoded. The file is AMF3, which writes its strings as plain UTF-8, so a
    // simple find() tells whether an id or a token is stored in it.
    std::string usersFile() const {
        return servertest::readFile((folder.path() / "player" / "com.tolvane.DromlySO").string());
    }
    // Rows come back as lists of texts, numbers included: a count of one is compared with "1".
    std::vector<std::vector<std::string>> query(const std::string& sql) const {
        return servertest::rows(server.database(), sql);
    }

    // The folder has to be declared before the server, whose initializer takes its database path
    // from it. Members are destroyed in reverse order, so the server also goes before the folder
    // its database is in.
    TempFolder folder;
    servertest::ServerProcess server{(folder.path() / "server.db").string(),
                                     {"--data", servertest::GAME_DATA}};
};

TEST_F(SignInEndToEndTest, OnlineTheSignInPicturesComeFromTheServer) {
    launch();
    // Checked first because a texture being present does not say where it came from; this ties the
    // remote base path to this test's server.
    ASSERT_NE(dromly::AssetsManager::REMOTE_BASE_PATH.find(server.url()), std::string::npos)
        << dromly::AssetsManager::REMOTE_BASE_PATH;
    dromly::AssetsManager& assets = Context::assetsManager();
    EXPECT_TRUE(assets.hasTexture("f_logo")) << "the social network's logo";
    EXPECT_TRUE(assets.hasTexture("apple_btn")) << "Apple's picture";
    dromly::StartScreen* start = Context::root().startScreen();
    ASSERT_NE(start, nullptr);
    EXPECT_TRUE(start->buttonsShown()) << "a guest online is offered the sign-in choices";
}

// The cross-promotion games come the same way: the document at the address
// the start-up reply names, and the pictures of its games.
TEST_F(SignInEndToEndTest, OnlineTheCrossPromotedGamesAndTheirPicturesComeFromTheServer) {
    launch();
    // Thirty further frames give the document, and then the pictures it names, time to come in
    // before anything is checked.
    for (int frame = 0; frame < 30; ++frame)
        game->advanceFrame();
    const dromly::CrossPromotionModel& promotion = Context::crossPromotionModel();
    std::vector<std::string> names;
    for (const auto& promoted : promotion.games(dromly::CrossPromotionModel::OUT_OF_LIVES_SLOT))
        names.push_back((*promoted)["game_name"].get<std::string>());
    EXPECT_EQ(names, (std::vector<std::string>{"Seal Slide", "Polar Bakery"}));
    EXPECT_TRUE(promotion.hasPromoGames(dromly::CrossPromotionModel::MORE_GAMES_SLOT, true));
    // The picture's address is also the name its texture is kept under, so one string serves both
    // checks. Index 0 is "Seal Slide", as the comparison of names above has shown.
    const std::string picture = dromly::CrossPromotionModel::pictureAddress(
        *promotion.games(dromly::CrossPromotionModel::OUT_OF_LIVES_SLOT)[0]);
    EXPECT_EQ(picture, server.url("/assets/graphics/xpromo_sealSlide.png"));
    EXPECT_TRUE(Context::assetsManager().hasTexture(picture)) << "preloaded";
}

// The store's catalogue is the start-up reply's; on a phone nothing of it
// is on sale before the device's store has answered.
TEST_F(SignInEndToEndTest, OnlineTheStoreCatalogueComesFromTheServer) {
    launch();
    const dromly::ProductsModel& store = Context::productsModel();
    std::vector<std::string> ids;
    for (const auto& product : store.products())
        ids.push_back(product->id() + " " + product->type());
    // The whole list is compared, so a product missing, added or out of the server's order fails
    // here.
    EXPECT_EQ(ids, (std::vector<std::string>{"1001 coinsPanel", "1002 coinsPanel", "1003 coinsPanel",
                                             "1004 coinsPanel", "1005 coinsPanel", "1006 coinsPanel",
                                             "4001 livesPanel", "2001 specialOffer", "3001 dealsPanel"}));
    // The 550 is the same number of coins that product 1002 awards, as checked below.
    EXPECT_EQ(store.getProductById("3001")->originalAward(), 550) << "the deal is compared with its trigger";
    EXPECT_DOUBLE_EQ(store.getProductById("1004")->originalPrice(), 19.99);
    EXPECT_EQ(store.getProductById("1004")->priceCut(), 25);
    const auto big = store.getProductById("1002");
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->award()["coins"], 550);
    EXPECT_DOUBLE_EQ(big->originalPrice(), 4.99);
    EXPECT_EQ(big->originalCurrency(), "$");
    // The desktop's store, unscripted, sells every store id at one price;
    // its answer replaces the catalogue's price texts.
    EXPECT_TRUE(store.hasActiveProducts(dromly::ProductsModel::COINS_PANEL_TYPE));
    EXPECT_EQ(big->priceDisplay(), platform::DesktopNativeServices::OPEN_CATALOGUE_PRICE);
    EXPECT_EQ(big->currencyCode(), "USD");
}

TEST_F(SignInEndToEndTest, AGuestLogsInIsMergedOnTheServerPlaysAsTheAccountAndLogsOut) {
    launch();
    // Copied before the login, because the model's id changes with the merge and the guest's is
    // needed later to find the analytics record.
    const std::string guest = Context::userModel().userId();
    ASSERT_NE(guest.find("GUEST"), std::string::npos) << guest;
    const std::string account = social().account().userId;

    Context::callsMap().loginUser();
    settle();

    EXPECT_EQ(Context::userModel().userId(), account);
    EXPECT_TRUE(Context::isFBConnected());
    // A single row proves the guest's record was turned into the account's; a player added beside
    // the guest would give two.
    EXPECT_EQ(query("SELECT user_id FROM players"), (std::vector<std::vector<std::string>>{{account}}))
        << "the guest became the account";
    // The processCalls requests are left out so that they cannot shift the positions checked
    // below. The size is asserted before indexing; requests between the merge and the last
    // start-up are allowed.
    auto requests =
        query("SELECT user_id, endpoint FROM requests WHERE endpoint != 'processCalls' ORDER BY id");
    ASSERT_GE(requests.size(), 3u);
    EXPECT_EQ(requests[0], (std::vector<std::string>{"unidentified", "single/initGame"}))
        << "the first launch";
    // The merge is already recorded under the account's id, not the guest's, and the game then
    // starts up again as that account.
    EXPECT_EQ(requests[1], (std::vector<std::string>{account, "single/mergeGuestToFb"}));
    EXPECT_EQ(requests.back(), (std::vector<std::string>{account, "single/initGame"}));
    EXPECT_TRUE(logged("CallsMap,userLogin," + account));
    EXPECT_TRUE(logged("LoadController,userLoaded," + account + ",startUpReply"));
    EXPECT_TRUE(logged("LoadController,handOver,moveToMap"));

    // The merge's analytics record reached the relay, without the token.
    const std::string token = social().currentToken()->token;
    auto analytics = query("SELECT fields FROM reports WHERE kind = 'analytics'");
    // One record naming both the merge and the guest is enough, so the result is gathered over the
    // rows, while the token must be absent from every row.
    bool merged = false;
    for (const auto& row : analytics) {
        merged = merged || (row[0].find("mobile_merge") != std::string::npos &&
                            row[0].find(guest) != std::string::npos);
        EXPECT_EQ(row[0].find(token), std::string::npos);
    }
    EXPECT_TRUE(merged);
    EXPECT_EQ(usersFile().find(token), std::string::npos) << "the token is not in the users file";
    // Finding the account shows the file was really written and can be searched, so the token's
    // absence above means something.
    EXPECT_NE(usersFile().find(account), std::string::npos);
    EXPECT_FALSE(anyLineHolds(token)) << "nor in a console line";

    Context::callsMap().logoutUser();
    settle();
    EXPECT_TRUE(logged("CallsMap,userLogout"));
    EXPECT_EQ(Context::userModel().userId(), account) << "a logout keeps the id";
    EXPECT_FALSE(Context::isFBConnected());
}

TEST_F(SignInEndToEndTest, APlayerSignedInOnThisMachineGoesStraightToTheMapOnTheNextLaunch) {
    launch();
    Context::callsMap().loginUser();
    settle();
    const std::string account = social().account().userId;
    ASSERT_EQ(Context::userModel().userId(), account);

    // Without this, the lines of the first launch and its login would satisfy the checks below
    // even if the second launch had signed nobody in.
    console.clear();
    launch();
    EXPECT_TRUE(logged("CallsMap,userLogin," + account)) << "signed in silently by the kept session";
    EXPECT_TRUE(logged("LoadController,userLoaded," + account + ",startUpReply"));
    EXPECT_TRUE(logged("LoadController,handOver,moveToMap"));
    EXPECT_TRUE(Context::isFBConnected());
    // The silent sign-in found the existing player and added no second one.
    EXPECT_EQ(query("SELECT count(*) FROM players"), (std::vector<std::vector<std::string>>{{"1"}}));
}

TEST_F(SignInEndToEndTest, AMergeTheServerRefusesReportsItAndLeavesThePlayerAGuest) {
    launch();
    const std::string guest = Context::userModel().userId();
    ASSERT_NE(guest.find("GUEST"), std::string::npos);
    // The server has lost the guest since the start.
    execute(server.database(), "DELETE FROM players WHERE user_id = '" + guest + "'");

    // The guest's row is gone from the server by now while the game still plays as that guest, so
    // the merge this login asks for has nothing to work on.
    Context::callsMap().loginUser();
    settle();

    EXPECT_EQ(Context::userModel().userId(), guest);
    EXPECT_FALSE(Context::isFBConnected());
    EXPECT_TRUE(logged("CallsMap,userLoginFailed"));
    EXPECT_TRUE(logged("CallsMap,userLogout"));
    auto reports = query("SELECT fields FROM reports WHERE kind = 'errorLog'");
    bool mergeError = false;
    for (const auto& row : reports)
        mergeError = mergeError || row[0].find("Merge Error") != std::string::npos;
    EXPECT_TRUE(mergeError) << "reported to the logging endpoint";
    // The refused merge neither brought the guest back nor left a row for the account.
    EXPECT_EQ(query("SELECT count(*) FROM players"), (std::vector<std::vector<std::string>>{{"0"}}));
}

TEST_F(SignInEndToEndTest, AnAppleSignInIsKeptProtectedAndTheNextLaunchGoesPastTheStartScreen) {
    launch();
    const std::string guest = Context::userModel().userId();
    // The first launch stops at the start screen, which is what makes the hand-over to the map at
    // the end a change.
    EXPECT_TRUE(logged("LoadController,handOver,showButtons"));
    dromly::AppleSignInManager::instance().loginUserApple();
    for (int frame = 0; frame < 10; ++frame)
        game->advanceFrame();
    ASSERT_TRUE(dromly::AppleSignInManager::instance().isAppleAuthenticated());
    // Unlike the social login, the Apple sign-in leaves the player's id as it was, and the
    // protected store below is asked under that same guest id.
    EXPECT_EQ(Context::userModel().userId(), guest);

    platform::ProtectedStore store = platform::ProtectedStore::inside(platform::AppStorage());
    EXPECT_TRUE(store.exists(guest, "appleSignIn")) << "in the protected store";
    // Both texts must stay out of the two places that are readable as they stand, the users file
    // and the console.
    for (const char* secret : {"sandbox-identity-1", "sandbox-code-1"}) {
        EXPECT_EQ(usersFile().find(secret), std::string::npos) << secret;
        EXPECT_FALSE(anyLineHolds(secret)) << secret;
    }

    console.clear();
    launch();
    EXPECT_TRUE(dromly::AppleSignInManager::instance().isAppleAuthenticated());
    EXPECT_TRUE(logged("LoadController,handOver,moveToMap"));
}

}  // namespace
