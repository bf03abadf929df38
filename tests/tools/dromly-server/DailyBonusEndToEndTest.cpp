// The daily bonus as a returning player meets it: the `dromly` binary,
// headless, against the development server, for a guest who won level 1 in
// an earlier run. Level 2, won with the level runner's taps, ends on the map,
// whose pop-ups after the level show the level end panel and then the daily
// bonus of the free spin the server keeps for the player. A tap on the spin
// button runs the reels; the picture 4 seconds later shows the award the
// seeded server drew, its symbols in the middle row, and the label telling
// the prize. The pictures go to build/screenshots/.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "DrawSource.h"
#include "ReturningPlayer.h"
#include "ServerProcess.h"
#include "WinningTaps.h"
#include "platform/display/Rectangle.h"
#include "platform/display/TextureAtlas.h"
#include "platform/net/CurlHttpClient.h"
#include "platform/render/TextureLoader.h"
#include "platform/value/Value.h"
#include "tests/support/DromlyBinary.h"
#include "tests/support/FileText.h"
#include "tests/support/StageShot.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using dromly::testing::Picture;
using dromly::testing::Rgb;
using platform::Rectangle;
using platform::Value;

const fs::path BUILD = DROMLY_BINARY_DIR;
// The level runner wins level 2 with this seed by always taking the
// largest group.
constexpr int LEVEL_SEED = 7;
// The first spin of a server seeded so draws the third row of the shipped
// pay table: three hearts for a life.
constexpr std::uint32_t SERVER_SEED = 89442;
// The reels stop 3.1 s after the answer; the picture is taken at 4 s.
constexpr long FRAMES_TO_THE_PICTURE = 240;

// Where the machine stands in a window: the middle of the level end panel's
// close button and of the spin button (stage points, as taps are given),
// and the middle row's three cells (window pixels, as the picture is read).
struct WindowCase {
    const char* name;
    const char* window;
    int firstRowY;
    int closeX, closeY;
    int spinX, spinY;
    Rectangle cells[3];
    const char* picture;
};

void PrintTo(const WindowCase& row, std::ostream* out) {
    *out << row.name;
}

// The mean colour of what is drawn on the white of a cell, the white left
// out; `alphaOf` gives a pixel's coverage (1 for a picture of the screen).
template <class Pixel>
Rgb inkOf(int width, int height, Pixel pixel) {
    double r = 0, g = 0, b = 0, n = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const auto [c, alpha] = pixel(x, y);
            if (alpha < 0.5 || (255 - c.r) + (255 - c.g) + (255 - c.b) < 60)
                continue;
            r += c.r;
            g += c.g;
            b += c.b;
            ++n;
        }
    if (n == 0)
        return {255, 255, 255};
    return {static_cast<int>(r / n), static_cast<int>(g / n), static_cast<int>(b / n)};
}

Rgb inkOf(const Picture& picture, const Rectangle& box) {
    return inkOf(static_cast<int>(box.width), static_cast<int>(box.height), [&](int x, int y) {
        return std::pair{picture.at(box.x + x, box.y + y), 1.0};
    });
}

// The ink of each of the nine symbols, from the packaged atlas.
std::vector<Rgb> symbolInks() {
    std::string error, imagePath;
    std::map<std::string, platform::TextureAtlas::Region> regions;
    EXPECT_TRUE(platform::TextureAtlas::parse(
        dromly::testing::slurp(BUILD / "data" / "atlases" / "slots.xml"), regions, imagePath, error))
        << error;
    auto pixels =
        platform::TextureLoader::decode((BUILD / "data" / "atlases" / "slots.png").string(), false, error);
    EXPECT_TRUE(pixels) << error;
    std::vector<Rgb> inks;
    for (int symbol = 0; symbol < 9 && pixels; ++symbol) {
        const Rectangle box = regions["slots/symbol" + std::to_string(symbol)].region;
        inks.push_back(inkOf(static_cast<int>(box.width), static_cast<int>(box.height), [&](int x, int y) {
            const std::size_t i = ((static_cast<std::size_t>(box.y) + y) * pixels->width +
                                   static_cast<std::size_t>(box.x) + x) *
                                  4;
            return std::pair{Rgb{pixels->rgba[i], pixels->rgba[i + 1], pixels->rgba[i + 2]},
                             pixels->rgba[i + 3] / 255.0};
        }));
    }
    return inks;
}

// The symbol whose ink is nearest to a cell's.
int nearestSymbol(const Rgb& ink, const std::vector<Rgb>& symbols) {
    int nearest = -1;
    double best = std::numeric_limits<double>::max();
    for (std::size_t i = 0; i < symbols.size(); ++i) {
        const double d = std::pow(ink.r - symbols[i].r, 2) + std::pow(ink.g - symbols[i].g, 2) +
                         std::pow(ink.b - symbols[i].b, 2);
        if (d < best) {
            best = d;
            nearest = static_cast<int>(i);
        }
    }
    return nearest;
}

// The first frame whose line says that it shows these panels, or -1.
long firstFrameShowing(const std::string& log, const std::string& panels) {
    std::istringstream lines(log);
    const std::string lead = "dromly: frame ";
    for (std::string line; std::getline(lines, line);)
        if (line.rfind(lead, 0) == 0 && line.find(", panels " + panels) != std::string::npos)
            return std::stol(line.substr(lead.size()));
    return -1;
}

// The lines a picture's description gives, after its own.
std::string describedShot(const std::string& log, const std::string& path) {
    const std::size_t at = log.find("dromly: screenshot " + path);
    if (at == std::string::npos)
        return "";
    std::size_t end = at;
    for (int line = 0; line < 4 && end != std::string::npos; ++line)
        end = log.find('\n', end + 1);
    return log.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

class DailyBonusEndToEnd : public ::testing::TestWithParam<WindowCase> {
protected:
    void SetUp() override { ASSERT_TRUE(server.start()); }

    // The server's shipped pay table and the row its first spin draws.
    static Value firstAward() {
        const Value content = Value::parse(servertest::readFile(servertest::SERVER + "-content.json"));
        const Value table = content["dailyBonus"]["config"]["payTable"];
        std::vector<double> weights;
        for (const Value& row : table)
            weights.push_back(row.value("weight", 1.0));
        dromly::server::DrawSource draws(SERVER_SEED);
        return table[draws.weighted(weights)];
    }

    TempFolder folder;
    servertest::ServerProcess server{(folder.path() / "server.db").string(),
                                     {"--seed", std::to_string(SERVER_SEED)}};
    platform::CurlHttpClient client;
};

TEST_P(DailyBonusEndToEnd, AfterTheSecondLevelTheFreeSpinPopsUpAndTheReelsStopOnTheServersAward) {
    const WindowCase& row = GetParam();
    const fs::path storage = folder.path() / "player";
    // Back on level 2 after its tutorial: the winning taps play the board alone.
    servertest::writeReturningPlayer(client, server, storage, folder.path(), 5, 1, 2);
    const fs::path taps = folder.path() / "taps.txt";
    const long lastBoardTap =
        servertest::writeWinningTaps(taps, folder.path(), 2, LEVEL_SEED, 600, row.firstRowY);
    ASSERT_FALSE(HasFailure());
    // The level's end, the map, the level end panel closed, the daily bonus
    // in and settled, then the spin.
    const long closeTap = lastBoardTap + 900;
    const long spinTap = closeTap + 240;
    const long pictureFrame = spinTap + FRAMES_TO_THE_PICTURE;
    std::ofstream(taps, std::ios::app) << row.closeX << "," << row.closeY << "@" << closeTap << "\n"
                                       << row.spinX << "," << row.spinY << "@" << spinTap << "\n";
    const fs::path picture = folder.path() / "won.png";
    const dromly::testing::BinaryRun run = dromly::testing::runDromly(
        "--headless --window " + std::string(row.window) + " --server '" + server.url() + "' --storage '" +
            storage.string() + "' --level 2 --seed " + std::to_string(LEVEL_SEED) + " --taps '" +
            taps.string() + "' --frames " + std::to_string(pictureFrame + 1) + " --screenshot '" +
            picture.string() + "@" + std::to_string(pictureFrame) + "'",
        folder.path());
    ASSERT_EQ(run.code, 0) << run.err;
    const std::string& log = run.err;
    ASSERT_NE(log.find("GameModel,endGame,endSuccess,level,2"), std::string::npos) << log;

    const long levelEnd = firstFrameShowing(log, "LevelEndPanel");
    const long bonus = firstFrameShowing(log, "DailyBonusPanel");
    ASSERT_GT(levelEnd, lastBoardTap) << log;
    EXPECT_LT(levelEnd, closeTap) << "the level end panel comes first";
    ASSERT_GT(bonus, closeTap) << "the free spin follows the level end panel\n" << log;
    EXPECT_LT(bonus, spinTap - 60) << "in and settled before the tap\n" << log;

    const std::string shot = describedShot(log, picture.string());
    EXPECT_NE(shot.find("panels DailyBonusPanel"), std::string::npos) << shot;
    const Value award = firstAward();
    ASSERT_EQ(award["award"]["helper"], "life") << "the seed draws the hearts";
    EXPECT_NE(shot.find("\"You won:\" \"Extra life\""), std::string::npos) << "the label tells the prize\n"
                                                                           << shot;

    fs::create_directories(BUILD / "screenshots");
    fs::copy_file(picture, BUILD / "screenshots" / row.picture, fs::copy_options::overwrite_existing);
    const Picture won = dromly::testing::readPicture(picture);
    EXPECT_EQ(std::to_string(won.width()) + "x" + std::to_string(won.height()), row.window);
    const std::vector<Rgb> symbols = symbolInks();
    ASSERT_EQ(symbols.size(), 9u);
    for (int reel = 0; reel < 3; ++reel) {
        const Rgb ink = inkOf(won, row.cells[reel]);
        EXPECT_EQ(nearestSymbol(ink, symbols), award["combination"][reel].get<int>())
            << "reel " << reel << ": ink " << ink.r << "," << ink.g << "," << ink.b;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Windows, DailyBonusEndToEnd,
    ::testing::Values(WindowCase{"phone",
                                 "450x800",
                                 442,
                                 661,
                                 346,
                                 364,
                                 875,
                                 {{82, 323, 50, 50}, {191, 323, 50, 50}, {301, 323, 50, 50}},
                                 "daily_bonus_won_after_level_2.png"},
                      WindowCase{"tablet",
                                 "768x1024",
                                 263,
                                 660,
                                 61,
                                 365,
                                 706,
                                 {{137, 375, 90, 90}, {324, 375, 90, 90}, {511, 375, 90, 90}},
                                 "daily_bonus_won_after_level_2_768x1024.png"}));

}  // namespace
