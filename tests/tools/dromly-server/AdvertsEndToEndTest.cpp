// Adverts as a player meets them: the `dromly` binary, headless, against the
// development server, for a returning player who has won levels 1 to 3. The
// start screen's move to the map starts the advert service; level 4, played
// to its win with the level runner's taps, ends with the sandbox's
// interstitial over the game, drawn into build/screenshots/.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "GameOnServer.h"
#include "ReturningPlayer.h"
#include "ServerProcess.h"
#include "WinningTaps.h"
#include "platform/codec/JsonText.h"
#include "platform/net/CurlHttpClient.h"
#include "single/Context.h"
#include "single/model/AdMediationModel.h"
#include "single/model/UserModel.h"
#include "tests/support/DromlyBinary.h"
#include "tests/support/StageShot.h"
#include "tests/support/TempFolder.h"

namespace {

using dromly::testing::BinaryRun;
using platform::Value;

const std::filesystem::path BUILD = DROMLY_BINARY_DIR;
const std::string STORAGE_NAME = "com.tolvane.DromlySO";
// The level runner wins level 4 with this seed by always taking the
// largest group.
constexpr int SEED = 7;

class AdvertsEndToEnd : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.start()); }

    Value api(const std::string& endpoint, const Value& params, const std::string& userId) {
        return servertest::callApi(client, server, endpoint, params, userId);
    }
    std::string writeReturningPlayer(const std::filesystem::path& storage) {
        return servertest::writeReturningPlayer(client, server, storage, folder.path());
    }

    // The level runner's winning taps on level 4, 300 frames apart from
    // `first`; the frame of the last.
    long writeWinningTaps(const std::filesystem::path& path, long first, int firstRowY) {
        return servertest::writeWinningTaps(path, folder.path(), 4, SEED, first, firstRowY);
    }

    TempFolder folder;
    servertest::ServerProcess server{(folder.path() / "server.db").string()};
    platform::CurlHttpClient client;
};

// A phone's window and a tablet's: the board stands higher on the
// tablet's shorter stage.
struct WindowCase {
    const char* name;
    const char* window;
    int firstRowY;
    const char* picture;
};

void PrintTo(const WindowCase& row, std::ostream* out) {
    *out << row.name;
}

// The advert account is the deployment's, from the environment as `main`
// reads it; the binary inherits the test's.
class AdvertsInAWindow : public AdvertsEndToEnd, public ::testing::WithParamInterface<WindowCase> {
protected:
    void SetUp() override {
        AdvertsEndToEnd::SetUp();
        setenv(APP_ID_SETTING, APP_ID, 1);
        setenv(ZONE_SETTING, ZONE, 1);
    }
    void TearDown() override {
        unsetenv(APP_ID_SETTING);
        unsetenv(ZONE_SETTING);
    }
    static constexpr const char* APP_ID_SETTING = "DROMLY_ADS_ANDROID_APP_ID";
    static constexpr const char* APP_ID = "studio-test-app-17";
    static constexpr const char* ZONE_SETTING = "DROMLY_ADS_ANDROID_INTERSTITIAL_ZONE";
    static constexpr const char* ZONE = "studio-test-interstitial-3";
};

TEST_P(AdvertsInAWindow, ALevelWonPastTheThirdEndsWithTheInterstitialOverTheGame) {
    const WindowCase& row = GetParam();
    const std::filesystem::path storage = folder.path() / "player";
    writeReturningPlayer(storage);
    const std::filesystem::path taps = folder.path() / "taps.txt";
    const long lastTap = writeWinningTaps(taps, 600, row.firstRowY);
    ASSERT_FALSE(HasFailure());
    const std::filesystem::path shots = BUILD / "screenshots";
    std::filesystem::create_directories(shots);
    // The ending, then the map's panels: a picture every second.
    std::string arguments = "--headless --window " + std::string(row.window) + " --server '" + server.url() +
                            "' --storage '" + storage.string() + "' --level 4 --seed " +
                            std::to_string(SEED) + " --taps '" + taps.string() + "' --frames " +
                            std::to_string(lastTap + 1500);
    std::vector<std::filesystem::path> pictures;
    for (long frame = lastTap + 120; frame <= lastTap + 1500; frame += 60) {
        pictures.push_back(folder.path() / ("end_" + std::to_string(frame) + ".png"));
        arguments += " --screenshot '" + pictures.back().string() + "@" + std::to_string(frame) + "'";
    }
    const BinaryRun run = dromly::testing::runDromly(arguments, folder.path());
    ASSERT_EQ(run.code, 0) << run.err;
    const std::string& log = run.err;
    EXPECT_NE(log.find("AdMediationModel,init"), std::string::npos)
        << "the move to the map starts the service";
    EXPECT_NE(log.find("GameModel,endGame,endSuccess,level,4"), std::string::npos) << log;
    EXPECT_NE(log.find("AdMediationModel,showing an interstitial"), std::string::npos) << log;
    EXPECT_NE(log.find("AdMediationModel,interstitial dismissed"), std::string::npos) << log;
    EXPECT_NE(log.find(std::string("ads start: started for ") + APP_ID), std::string::npos) << log;
    EXPECT_NE(log.find(std::string("ads showInterstitial: showing in zone ") + ZONE), std::string::npos)
        << log;

    // The pictures taken while it plays say so, and show it; the next ones
    // show the game again.
    std::istringstream lines(log);
    std::string line, shotLine, covered, after;
    while (std::getline(lines, line)) {
        if (line.rfind("dromly: screenshot ", 0) == 0)
            shotLine = line;
        if (shotLine.empty())
            continue;
        const std::string shot = shotLine.substr(19, shotLine.find(" on frame ") - 19);
        if (line.find("above the stage SandboxAdvert") != std::string::npos && covered.empty())
            covered = shot;
        if (line.find("above the stage nothing") != std::string::npos && !covered.empty() && after.empty())
            after = shot;
    }
    ASSERT_FALSE(covered.empty()) << "no picture shows the advert\n" << log;
    EXPECT_FALSE(after.empty()) << "the advert is gone once dismissed\n" << log;
    std::filesystem::copy_file(covered, shots / row.picture,
                               std::filesystem::copy_options::overwrite_existing);
    const dromly::testing::Picture picture = dromly::testing::readPicture(covered);
    const std::string window = std::to_string(picture.width()) + "x" + std::to_string(picture.height());
    EXPECT_EQ(window, row.window);
    // The advert's dark backdrop and its bright band fill the screen: no
    // game pixel shows around them.
    for (const auto& [x, y] : {std::pair{0.01f, 0.01f}, std::pair{0.99f, 0.99f}, std::pair{0.01f, 0.99f}}) {
        const dromly::testing::Rgb corner = picture.at(picture.width() * x, picture.height() * y);
        EXPECT_LT(corner.sum(), 3 * 60) << "the dark backdrop at " << x << "," << y;
    }
    const dromly::testing::Rgb band = picture.at(picture.width() * 0.1f, picture.height() * 0.3f);
    EXPECT_GT(band.g, band.r) << "the advert's band";
}

INSTANTIATE_TEST_SUITE_P(Windows, AdvertsInAWindow,
                         ::testing::Values(WindowCase{"phone", "450x800", 433,
                                                      "advert_interstitial_over_the_game.png"},
                                           WindowCase{"tablet", "768x1024", 253,
                                                      "advert_interstitial_over_the_game_768x1024.png"}));

}  // namespace

namespace {

using dromly::Context;

// A player's rewarded video in the game itself, against the same server:
// the game is killed between the video's close and the server's payment,
// at one of the two moments a kill can fall, and launched again. The kill
// leaves the device's files as they were at that moment.
class RewardedVideoKilled : public AdvertsEndToEnd, protected servertest::GameOnServer {
protected:
    void SetUp() override {
        AdvertsEndToEnd::SetUp();
        userId = writeReturningPlayer(storage);
        useServer(storage, server.url());
    }
    void TearDown() override { leaveServer(); }

    // The player's record as the device keeps it.
    std::filesystem::path record() const { return storage / STORAGE_NAME; }
    int serverCoins() {
        return api("single/initGame", {{"ver", "v10.0.680"}, {"platform", "Android"}},
                   userId)["userData"]["coins"]
            .get<int>();
    }
    std::vector<std::string> placementOutcomes() const {
        std::vector<std::string> outcomes;
        for (const auto& row :
             servertest::rows(server.database(), "SELECT outcome FROM calls WHERE endpoint = 'setPlacement'"))
            outcomes.push_back(row[0]);
        return outcomes;
    }

    std::filesystem::path storage = folder.path() / "player";
    std::string userId;
};

struct KillCase {
    const char* name;
    // The server is gone while the video plays, so its payment waits on
    // the device; otherwise it pays and the device is killed before it
    // hears so.
    bool serverAwayAtTheClose;
    std::vector<std::string> outcomes;
};

void PrintTo(const KillCase& row, std::ostream* out) {
    *out << row.name;
}

class RewardedVideoKilledAt : public RewardedVideoKilled, public ::testing::WithParamInterface<KillCase> {};

TEST_P(RewardedVideoKilledAt, AWatchedVideoIsPaidExactlyOnce) {
    const KillCase& row = GetParam();
    ASSERT_NO_FATAL_FAILURE(launch());
    const int coins = Context::userModel().coins();
    ASSERT_EQ(serverCoins(), coins);
    std::string atTheClose;
    bool paid = false;
    Context::adMediationModel().showAdsAndGetAward(
        dromly::AdMediationModel::AD_COINS, [&] { paid = true; },
        [&] { atTheClose = servertest::readFile(record().string()); });
    if (row.serverAwayAtTheClose)
        server.kill9();
    ASSERT_TRUE(until([&] { return paid; }, 60 * 60)) << "the video plays, is watched and closed\n"
                                                      << ::testing::PrintToString(console);
    EXPECT_EQ(Context::userModel().coins(), coins + 50) << "paid on the device at once";
    EXPECT_NE(atTheClose.find("setPlacement"), std::string::npos) << "the claim is kept with the player";
    if (!row.serverAwayAtTheClose) {
        ASSERT_TRUE(until([&] { return placementOutcomes().size() == 1; }, 600)) << "the server pays";
    }

    // Killed: the device's files stay as they were at the close.
    endGame();
    std::ofstream(record(), std::ios::binary | std::ios::trunc) << atTheClose;
    if (row.serverAwayAtTheClose) {
        EXPECT_TRUE(placementOutcomes().empty()) << "nothing reached the server";
        ASSERT_TRUE(server.start(server.port()));
    }
    ASSERT_NO_FATAL_FAILURE(launch());

    EXPECT_EQ(placementOutcomes(), row.outcomes);
    EXPECT_EQ(serverCoins(), coins + 50) << "paid once on the server";
    EXPECT_EQ(Context::userModel().coins(), coins + 50) << "and once on the device";
    EXPECT_EQ(dromly::Context::adMediationModel().getItem(dromly::AdMediationModel::AD_COINS), nullptr)
        << "cooling down after the launch too";
}

INSTANTIATE_TEST_SUITE_P(Kills, RewardedVideoKilledAt,
                         ::testing::Values(KillCase{"before the server heard", true, {"applied"}},
                                           KillCase{"after the server paid",
                                                    false,
                                                    {"applied", "refused: placement cooling down"}}));

}  // namespace
