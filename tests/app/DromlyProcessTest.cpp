#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/codec/Amf3.h"
#include "platform/value/Value.h"
#include "tests/support/DromlyBinary.h"
#include "tests/support/LocatorTable.h"
#include "tests/support/StagePicture.h"
#include "tests/support/TempFolder.h"

namespace {

using Outcome = dromly::testing::BinaryRun;

// Runs a program of the build as its own process, with no display and no
// sound card.
Outcome runProgram(const std::string& program, const std::string& arguments, const TempFolder& folder) {
    return dromly::testing::runProgram(program, arguments, folder.path());
}

// Runs the game.
Outcome dromly(const std::string& arguments, const TempFolder& folder) {
    return dromly::testing::runDromly(arguments, folder.path());
}

std::vector<std::string> registered(const std::string& log) {
    const std::string prefix = "InjectorMap,registered,";
    std::vector<std::string> names;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind(prefix, 0) == 0)
            names.push_back(line.substr(prefix.size()));
    return names;
}

TEST(DromlyProcess, HeadlessRunCreatesEveryServiceInOrderAndEndsCleanly) {
    TempFolder folder;
    auto storage = folder.path() / "storage";
    Outcome run = dromly("--headless --frames 120 --storage '" + storage.string() + "'", folder);
    EXPECT_EQ(run.code, 0) << run.err;
    std::vector<std::string> order = registered(run.err);
    EXPECT_EQ(order, dromly::testing::inTableOrder(order)) << run.err;
    EXPECT_NE(std::find(order.begin(), order.end(), "LoadController"), order.end()) << run.err;
    EXPECT_NE(std::find(order.begin(), order.end(), "EventsMap"), order.end()) << run.err;
    EXPECT_NE(run.err.find("120 frames, 120 drawn"), std::string::npos) << run.err;
}

TEST(DromlyProcess, ScreenshotIsAPictureOfTheStage) {
    TempFolder folder;
    auto picture = folder.path() / "stage.png";
    Outcome run = dromly("--headless --frames 3 --storage '" + (folder.path() / "s").string() +
                             "' --screenshot '" + picture.string() + "'",
                         folder);
    ASSERT_EQ(run.code, 0) << run.err;
    SDL_Surface* loaded = IMG_Load(picture.string().c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(rgba, nullptr);
    // The phone-shaped window, filled by the start screen's night sky (the
    // loading cover may still dim the rest).
    EXPECT_EQ(rgba->w, 450);
    EXPECT_EQ(rgba->h, 800);
    const auto* pixels = static_cast<const unsigned char*>(rgba->pixels);
    auto at = [&](int x, int y) { return pixels + y * rgba->pitch + x * 4; };
    for (int x : {10, 440}) {
        const unsigned char* sky = at(x, 10);
        EXPECT_GT(sky[2], sky[0] + 40) << "blue sky at " << x;
    }
    SDL_FreeSurface(rgba);
}

// The lines of a --stats file, one JSON object a frame.
std::vector<platform::Value> statsLines(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::vector<platform::Value> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(platform::Value::parse(line));
    return lines;
}

// One JSON line a frame: its time, the time since the start, what it drew
// (the GL draw calls on the frames pictured through GL) and the screen shown.
TEST(DromlyProcess, StatsWriteALineAFrameWithItsCostAndWhatItDrew) {
    TempFolder folder;
    const auto stats = folder.path() / "stats.jsonl";
    Outcome run =
        dromly("--headless --frames 40 --storage '" + (folder.path() / "s").string() + "' --stats '" +
                   stats.string() + "' --screenshot '" + (folder.path() / "a.png").string() + "@30'",
               folder);
    ASSERT_EQ(run.code, 0) << run.err;
    const std::vector<platform::Value> lines = statsLines(stats);
    ASSERT_EQ(lines.size(), 40u);
    double since = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const platform::Value& line = lines[i];
        EXPECT_EQ(line["frame"], static_cast<int>(i) + 1);
        for (const char* field : {"ms", "cpuMs", "sinceStartMs"})
            EXPECT_GE(line[field].get<double>(), 0) << field << " " << line.dump();
        EXPECT_GE(line["sinceStartMs"].get<double>(), since + line["ms"].get<double>() - 0.01) << line.dump();
        since = line["sinceStartMs"].get<double>();
        EXPECT_GT(line["batches"].get<int>(), 0) << line.dump();
        EXPECT_GE(line["quads"].get<int>(), line["batches"].get<int>()) << line.dump();
        EXPECT_GT(line["displayObjects"].get<int>(), 1) << line.dump();
        EXPECT_TRUE(line["screen"].is_string()) << line.dump();
        // Only the pictured frame was drawn through GL: a call per batch,
        // and the passes of the start screen's filters.
        EXPECT_EQ(line.contains("drawCalls"), i + 1 == 30) << line.dump();
    }
    EXPECT_GT(lines[29]["drawCalls"].get<int>(), lines[29]["batches"].get<int>());
    EXPECT_EQ(lines.back()["screen"], "startScreen");
}

// A tablet-sized window: the picture takes its size and the stage its shape,
// the start screen's sky still across the top.
TEST(DromlyProcess, TheWindowSizeIsThePicturesAndShapesTheStage) {
    TempFolder folder;
    auto picture = folder.path() / "stage.png";
    Outcome run = dromly("--headless --window 768x1024 --frames 3 --storage '" +
                             (folder.path() / "s").string() + "' --screenshot '" + picture.string() + "'",
                         folder);
    ASSERT_EQ(run.code, 0) << run.err;
    std::smatch stage;
    ASSERT_TRUE(
        std::regex_search(run.err, stage, std::regex(R"(dromly: stage (\d+)x(\d+) in a 768x1024 window)")))
        << run.err;
    EXPECT_NEAR(std::stod(stage[2]) / std::stod(stage[1]), 1024.0 / 768, 0.01) << "the window's shape";
    SDL_Surface* loaded = IMG_Load(picture.string().c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    EXPECT_EQ(loaded->w, 768);
    EXPECT_EQ(loaded->h, 1024);
    SDL_FreeSurface(loaded);
}

bool bluish(const std::array<int, 3>& c) {
    return c[2] > c[0] + 20 && c[2] > 80 && c[1] > 40;
}

// A cube's colour on the picture: 'R' red, 'Y' yellow, 'B' blue, '?' none of them.
char cubeColour(const std::array<int, 3>& c) {
    if (c[1] > c[2] + 60 && c[0] > c[2] + 80)
        return 'Y';
    if (c[0] > c[1] + 80 && c[0] > c[2] + 60)
        return 'R';
    return c[2] > c[0] + 50 ? 'B' : '?';
}

const std::string FIXTURES = std::string(DROMLY_SOURCE_DIR) + "/tests/app/fixtures/";

// `dromly --headless --level 3 --seed 7` on a first launch without a
// server, as a player sees it: one run, with pictures of the 450 x 800 window
// at the frames asked for, each kept under build/screenshots, and what the
// run had logged by each of them.
class LevelThreeRun {
public:
    LevelThreeRun(const TempFolder& folder, const std::string& name, std::vector<int> frames,
                  const std::string& taps = "", const std::string& more = "")
        : _folder(folder.path()), _name(name) {
        std::string shots;
        for (int frame : frames)
            shots += " --screenshot '" + picture(frame).string() + "@" + std::to_string(frame) + "'";
        // The taps are the level runner's, which plays without the tutorial.
        run =
            dromly("--headless --no-tutorials --level 3 --seed 7 --frames " + std::to_string(frames.back()) +
                       " --storage '" + (folder.path() / ("storage_" + name)).string() + "'" + shots +
                       (taps.empty() ? "" : " --taps '" + FIXTURES + taps + "'") + more,
                   folder);
        const std::filesystem::path kept = std::filesystem::path(DROMLY_BINARY_DIR) / "screenshots";
        std::filesystem::create_directories(kept);
        std::error_code ignored;
        for (int frame : frames)
            std::filesystem::copy_file(picture(frame), kept / picture(frame).filename(),
                                       std::filesystem::copy_options::overwrite_existing, ignored);
    }
    std::filesystem::path picture(int frame) const {
        return _folder / (_name + "_" + std::to_string(frame) + ".png");
    }
    // The log up to the picture of that frame.
    std::string logBy(int frame) const {
        const std::size_t shot = run.err.find("dromly: screenshot " + picture(frame).string() + " on frame");
        return run.err.substr(0, shot);
    }
    bool logged(const std::string& line) const { return run.err.find(line) != std::string::npos; }
    bool loggedBy(int frame, const std::string& line) const {
        return logBy(frame).find(line) != std::string::npos;
    }
    std::size_t where(const std::string& line) const { return run.err.find(line); }

    Outcome run;

private:
    std::filesystem::path _folder;
    std::string _name;
};

// The middle of a board cell on the picture (the board's 48-pixel cells from
// the window's pixel 57,234).
std::pair<int, int> cellPixel(int column, int row) {
    return {81 + 48 * column, 258 + 48 * row};
}

// Every cell of the board shows a cube in full colour (no dim over it).
std::string boardColours(const StagePicture& shot) {
    std::string colours;
    for (int row = 0; row < 7; ++row)
        for (int column = 0; column < 7; ++column) {
            const auto [x, y] = cellPixel(column, row);
            colours += cubeColour(shot.rgb(x - 16, y + 8));
        }
    return colours;
}

TEST(DromlyProcess, LevelThreeIsPlayedFromItsGoalAlertToAWinOnAFirstLaunchWithoutAServer) {
    TempFolder folder;
    // The goal alert at frame 100, the board ready at 330, four taps later at
    // 1150, the bonus at 2680, the win at 3000 and the level left at 3300:
    // the winning taps start at frame 360 and Continue is tapped at 3150.
    enum Frame { ALERT = 100, READY = 330, TAPPED = 1150, BONUS = 2680, WON = 3000, CONTINUED = 3300 };
    LevelThreeRun level(folder, "level3", {ALERT, READY, TAPPED, BONUS, WON, CONTINUED},
                        "level3_seed7_won.taps", " --tap 384,990@3150");
    ASSERT_EQ(level.run.code, 0) << level.run.err;
    EXPECT_FALSE(level.loggedBy(WON, "missing")) << level.run.err;

    // The goal alert over the board, a second after it came; the try-again alert of
    // the start-up waits for the level to be left.
    EXPECT_FALSE(level.loggedBy(ALERT, "panel not available: levelGoalAlert")) << level.run.err;
    EXPECT_TRUE(level.loggedBy(ALERT, "AskedLevel,serverErrorAlert,waits until the level is left"))
        << level.run.err;
    StagePicture alertShot(level.picture(ALERT));
    ASSERT_TRUE(alertShot.ok()) << alertShot.error();
    EXPECT_EQ(alertShot.width(), 450);
    EXPECT_EQ(alertShot.height(), 800);
    const auto sign = alertShot.rgb(120, 330);
    EXPECT_TRUE(sign[0] > 0xB0 && sign[1] > 0xB0 && sign[2] > 0xE0)
        << "the goal alert's white sign " << StagePicture::text(sign);

    // After the alert: the whole board in full colour under the strip of bars.
    StagePicture readyShot(level.picture(READY));
    ASSERT_TRUE(readyShot.ok()) << readyShot.error();
    const std::string board = boardColours(readyShot);
    EXPECT_EQ(board.find('?'), std::string::npos) << board;
    EXPECT_EQ(board.substr(0, 7), "RRBYYRB") << "the first row of the board seed 7 deals";
    for (int x : {120, 300, 445})
        EXPECT_TRUE(bluish(readyShot.rgb(x, 90)))
            << StagePicture::text(readyShot.rgb(x, 90)) << " at x " << x;

    // Four taps on groups later: the moves, the goal's count, the dial's
    // hand and the score have changed; the rest of the strip has not.
    StagePicture tappedShot(level.picture(TAPPED));
    ASSERT_TRUE(tappedShot.ok()) << tappedShot.error();
    struct Region {
        const char* name;
        int x, y, w, h;
        bool changes;
    };
    for (const Region& r :
         {Region{"moves", 15, 40, 60, 32, true}, Region{"goal count", 205, 45, 40, 20, true},
          Region{"dial's hand", 345, 15, 45, 50, true}, Region{"score", 402, 30, 46, 24, true},
          Region{"strip's left end", 90, 5, 100, 30, false}}) {
        const double share = StagePicture::changed(readyShot, tappedShot, r.x, r.y, r.w, r.h);
        if (r.changes)
            EXPECT_GT(share, 0.03) << r.name;
        else
            EXPECT_LT(share, 0.01) << r.name;
    }

    // The twelfth tap wins: the moves left go off as bonus bombs, then the
    // level ends with its success and the map shows its result.
    EXPECT_FALSE(level.loggedBy(BONUS, "endGame")) << "the bonus still runs";
    const std::string won = level.logBy(WON);
    ASSERT_NE(won.find("Final iteration is done."), std::string::npos) << level.run.err;
    ASSERT_NE(won.find("GameModel,endGame,endSuccess,level,3"), std::string::npos) << level.run.err;
    EXPECT_LT(level.where("Final iteration is done."), level.where("GameModel,endGame,endSuccess"));
    EXPECT_EQ(won.find("opens now the level is left"), std::string::npos) << "the level's result comes first";
    // Its Continue closes it; then the map asks to try the start-up again.
    EXPECT_TRUE(level.loggedBy(CONTINUED, "AskedLevel,serverErrorAlert,opens now the level is left"))
        << level.run.err;
}

TEST(DromlyProcess, LevelThreeOutOfMovesHoldsTheBoardAndAsksForTheOutOfMovesAlert) {
    TempFolder folder;
    LevelThreeRun lost(folder, "level3_lost", {2700}, "level3_seed7_lost.taps");
    ASSERT_EQ(lost.run.code, 0) << lost.run.err;
    EXPECT_TRUE(lost.logged("FinalManager,no moves left,asking for,outOfMovesAlert")) << lost.run.err;
    EXPECT_FALSE(lost.logged("GameModel,endGame")) << "the level waits for the player's answer";
    EXPECT_FALSE(lost.logged("opens now the level is left")) << "still on the game screen";
}

// A copy of the build's package in `folder`: its texture atlases and
// animation bundles cut off half way, as an interrupted install leaves them,
// the rest linked to the build's files.
std::filesystem::path halfWrittenPackage(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    const fs::path source = fs::path(DROMLY_BINARY_DIR) / "data", copy = folder / "package";
    fs::create_directories(copy);
    for (const auto& entry : fs::recursive_directory_iterator(source)) {
        const fs::path target = copy / fs::relative(entry.path(), source);
        if (entry.is_directory()) {
            fs::create_directories(target);
            continue;
        }
        const std::string kind = entry.path().parent_path().filename().string();
        if (kind != "atlases" && kind != "anim") {
            fs::create_symlink(entry.path(), target);
            continue;
        }
        const std::string bytes = dromly::testing::slurp(entry.path());
        std::ofstream(target, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    }
    return copy;
}

// A package that is missing or half written is bad input: the game says
// what it lacks and still starts the level asked for, to the last frame; with
// no package at all there is no level to start, and the run says so and ends.
TEST(DromlyProcess, AMissingOrHalfWrittenPackageIsLoggedAndTheLevelStillRuns) {
    TempFolder folder;
    struct Case {
        std::filesystem::path package;
        int code;
        const char* told;
    };
    for (const Case& c : {Case{halfWrittenPackage(folder.path()), 0, "240 frames, 240 drawn"},
                          Case{folder.path() / "no package", 2, "no level 3"}}) {
        SCOPED_TRACE(c.package.string());
        Outcome run = runProgram("/usr/bin/env",
                                 "DROMLY_PACKAGE='" + c.package.string() + "' '" + DROMLY_BINARY_DIR +
                                     "/app/dromly' --headless --offline --level 3 --frames 240 --storage '" +
                                     (folder.path() / c.package.filename()).string() + "-storage'",
                                 folder);
        EXPECT_EQ(run.code, c.code) << run.err;
        EXPECT_NE(run.err.find(c.told), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("missing texture"), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find("Uncaught"), std::string::npos) << run.err;
    }
}

TEST(DromlyProcess, VersionIsPrintedAlone) {
    TempFolder folder;
    Outcome run = dromly("--version", folder);
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.out, "v10.0.680\n");
    EXPECT_TRUE(registered(run.err).empty());
}

TEST(DromlyProcess, TapsRunOnTheirFrames) {
    TempFolder folder;
    auto taps = folder.path() / "taps.txt";
    std::ofstream(taps) << "# centre, then a corner\n384,512@10\n\n  10.5,20@30  \n";
    Outcome run = dromly("--headless --frames 40 --storage '" + (folder.path() / "s").string() +
                             "' --taps '" + taps.string() + "' --tap 1,2@35",
                         folder);
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_NE(run.err.find("40 frames, 40 drawn"), std::string::npos) << run.err;
    // The stage got each tap on its own frame, in order.
    std::vector<std::string> touches;
    std::istringstream lines(run.err);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("dromly: touch ", 0) == 0)
            touches.push_back(line.substr(std::string("dromly: touch ").size()));
    EXPECT_EQ(touches,
              (std::vector<std::string>{"began at 384,512 on frame 10", "ended at 384,512 on frame 10",
                                        "began at 10.5,20 on frame 30", "ended at 10.5,20 on frame 30",
                                        "began at 1,2 on frame 35", "ended at 1,2 on frame 35"}))
        << run.err;
}

TEST(DromlyProcess, BadOptionsAreRefusedWithTheReason) {
    struct Case {
        std::string arguments;
        std::string reason;
    };
    TempFolder folder;
    auto badTaps = folder.path() / "bad.txt";
    std::ofstream(badTaps) << "1,2@3\nfour,5@6\n";
    for (const Case& c :
         {Case{"--frames", "--frames needs a value"}, Case{"--frames -3", "--frames takes a number"},
          Case{"--tap 1,2", "--tap takes x,y@frame"}, Case{"--tap 1,2@0", "--tap takes x,y@frame"},
          Case{"--tap 1,2@3+0", "--tap takes x,y@frame or x,y@frame+n"},
          Case{"--tap 1,2@3+", "--tap takes x,y@frame or x,y@frame+n"},
          Case{"--tap 1,2@3+two", "--tap takes x,y@frame or x,y@frame+n"},
          Case{"--taps '" + badTaps.string() + "'", "bad.txt:2: not a tap"},
          Case{"--taps '" + (folder.path() / "missing").string() + "'", "cannot read the taps file"},
          Case{"--level 0", "--level takes a level number"}, Case{"--level", "--level needs a value"},
          Case{"--seed many", "--seed takes a whole number"},
          Case{"--window 450", "--window takes WIDTHxHEIGHT"},
          Case{"--window 50x800", "--window takes WIDTHxHEIGHT"},
          Case{"--window 450x", "--window takes WIDTHxHEIGHT"},
          Case{"--screenshot shot.png@0", "--screenshot takes FILE or FILE@FRAME"},
          Case{"--fly", "unknown option \"--fly\""}}) {
        Outcome run = dromly(c.arguments, folder);
        EXPECT_EQ(run.code, 2) << c.arguments;
        EXPECT_NE(run.err.find(c.reason), std::string::npos) << c.arguments << ": " << run.err;
        EXPECT_TRUE(registered(run.err).empty()) << c.arguments;
    }
}

// A sandbox file that cannot be read stops the run before the game starts,
// window or headless: no window, no frame, the file named.
TEST(DromlyProcess, AnUnreadableSandboxFileEndsTheRunBeforeTheGame) {
    TempFolder folder;
    const std::filesystem::path missing = folder.path() / "missing.json", list = folder.path() / "list.json",
                                badStep = folder.path() / "step.json";
    std::ofstream(list) << "[1,2]";
    std::ofstream(badStep) << R"({"billing": {"steps": {"purchase": ["approve"]}}})";
    const std::string storage = " --storage '" + (folder.path() / "s").string() + "'";
    for (const auto& [file, reason] :
         {std::pair{missing, "cannot read the sandbox file "}, std::pair{list, "one JSON object"},
          std::pair{badStep, "billing.steps.purchase[0] must be"}}) {
        for (const std::string mode : {"--headless ", ""}) {
            Outcome run = dromly(mode + "--frames 5 --sandbox '" + file.string() + "'" + storage, folder);
            EXPECT_EQ(run.code, 2) << mode << file << run.err;
            EXPECT_NE(run.err.find("dromly: "), std::string::npos) << run.err;
            EXPECT_NE(run.err.find(file.string()), std::string::npos) << "names the file: " << run.err;
            EXPECT_NE(run.err.find(reason), std::string::npos) << run.err;
            EXPECT_TRUE(registered(run.err).empty()) << "the game never started: " << run.err;
            EXPECT_EQ(run.err.find("frames"), std::string::npos) << run.err;
            EXPECT_EQ(run.err.find("stage "), std::string::npos) << run.err;
        }
    }
}

// A readable one is taken, its unknown keys named in the log, and the game runs.
TEST(DromlyProcess, ASandboxFileIsTakenAndItsUnknownKeysLogged) {
    TempFolder folder;
    const std::filesystem::path file = folder.path() / "sandbox.json";
    std::ofstream(file) << R"({"billing": {"steps": {"purchase": ["cancel", "answer"]}}, "wallet": 1})";
    Outcome run = dromly("--headless --frames 5 --sandbox '" + file.string() + "' --storage '" +
                             (folder.path() / "s").string() + "'",
                         folder);
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_NE(run.err.find("[sandbox] the sandbox file " + file.string() + ": unknown key wallet ignored"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("5 frames, 5 drawn"), std::string::npos) << run.err;
}

TEST(DromlyProcess, ALevelTheGameDataDoesNotHoldEndsTheRunBeforeAnyRecordIsTouched) {
    TempFolder folder;
    const auto storage = folder.path() / "storage";
    std::filesystem::create_directories(storage);
    const auto record = storage / "com.tolvane.DromlySO";
    // A guest who has won three levels, as the game writes the record.
    ASSERT_EQ(dromly::testing::shell("'" + std::string(DROMLY_BINARY_DIR) + "/tools/dromly-data' encode '" +
                                     FIXTURES + "won_three/users.json' > '" + record.string() + "'"),
              0);
    // What the level would change: the player's results and lives.
    auto progress = [&record] {
        const std::string bytes = dromly::testing::slurp(record.string());
        auto decoded = platform::Amf3::decode(
            platform::ByteView(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
        if (!decoded)
            return platform::Value("<unreadable>");
        const platform::Value& player = decoded.value()["users"]["GUEST0001"];
        const platform::Value& user = player["userData"];
        return platform::Value{{"levelNums", user["levelNums"]},
                               {"levelStars", user["levelStars"]},
                               {"highScores", user["highScores"]},
                               {"coins", user["coins"]},
                               {"lives", player["lives"]["lives"]}};
    };
    const platform::Value before = progress();
    ASSERT_EQ(before["lives"], 5);
    const platform::Value levels = platform::Value::parse(
        dromly::testing::slurp(std::string(DROMLY_SOURCE_DIR) + "/data/gamedata/LEVELS.json"));
    const std::string highest = std::to_string(levels.back()[0].get<int>());
    for (const char* offline : {" --offline", ""}) {
        Outcome run = dromly(
            "--headless --level 999 --frames 900 --storage '" + storage.string() + "'" + offline, folder);
        EXPECT_EQ(run.code, 2) << run.err;
        EXPECT_NE(run.err.find("dromly: no level 999: the game data holds levels 1 to " + highest + "\n"),
                  std::string::npos)
            << run.err;
        EXPECT_EQ(run.err.find("GameModel,startGame"), std::string::npos) << "no level was started";
        EXPECT_EQ(progress(), before) << "no life taken, no result written";
    }
    // The last level of the catalogue is played as asked.
    Outcome last = dromly("--headless --offline --level " + highest + " --frames 120 --storage '" +
                              (folder.path() / "other").string() + "'",
                          folder);
    EXPECT_EQ(last.code, 0) << last.err;
    EXPECT_EQ(last.err.find("dromly: no level"), std::string::npos);
}

TEST(DromlyProcess, ALineOfABinaryTapsFileIsShownEscapedAndCut) {
    TempFolder folder;
    auto binary = folder.path() / "binary.taps";
    std::string line = std::string("\x1b[2J\x00\xff\"\\", 8) + std::string(300, 'z');
    std::ofstream(binary, std::ios::binary) << "1,2@3\n" << line << "\n";
    Outcome run = dromly("--taps '" + binary.string() + "'", folder);
    EXPECT_EQ(run.code, 2);
    EXPECT_NE(
        run.err.find("binary.taps:2: not a tap (x,y@frame or x,y@frame+n): \"\\x1b[2J\\x00\\xff\\\"\\\\zzz"),
        std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("(308 bytes, cut)"), std::string::npos) << run.err;
    for (char c : run.err)
        EXPECT_TRUE(c == '\n' || (c >= 0x20 && c < 0x7f)) << "a raw byte reached the terminal: " << int(c);
    EXPECT_EQ(run.err.find(std::string(100, 'z')), std::string::npos) << "cut to a line's length";
}

// --- A level the runner played, replayed in the game -----------------------------------------

const std::string BOT = std::string(DROMLY_BINARY_DIR) + "/tools/dromly-bot";

// The boards of a log, each grid with its counters line, in the order
// written, a board equal to the one before it left out. A board starts
// after a line beginning with `heading`.
std::vector<std::string> boardsOf(const std::string& log, const std::string& heading) {
    std::vector<std::string> boards;
    std::optional<std::string> board;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(heading, 0) == 0) {
            board = "";
            continue;
        }
        if (!board)
            continue;
        *board += line + "\n";
        if (line.rfind("score ", 0) != 0)
            continue;
        if (boards.empty() || boards.back() != *board)
            boards.push_back(*board);
        board.reset();
    }
    return boards;
}

// Level 3's row of the shipped levels, as `replay --level` reads it.
std::filesystem::path levelThreeRow(const TempFolder& folder) {
    const platform::Value levels = platform::Value::parse(
        dromly::testing::slurp(std::string(DROMLY_SOURCE_DIR) + "/data/gamedata/LEVELS.json"));
    const auto path = folder.path() / "level3.json";
    std::ofstream(path) << levels.at(2).dump();
    return path;
}

// The runner's taps ("col,row;...") as the game's, on level 3's 7 x 7 board in
// the 450 x 800 window, the first on frame 360 (after the goal alert), the next
// ones the given numbers of frames apart in turn; the frame of the last.
long writeGameTaps(const std::string& cells, const std::vector<long>& gaps,
                   const std::filesystem::path& path) {
    std::ofstream file(path);
    std::istringstream list(cells);
    long frame = 360;
    long last = frame;
    std::size_t k = 0;
    for (std::string cell; std::getline(list, cell, ';'); ++k) {
        const int column = std::stoi(cell.substr(0, cell.find(',')));
        const int row = std::stoi(cell.substr(cell.find(',') + 1));
        file << 138 + 82 * column << "," << 440 + 82 * row << "@" << frame << "\n";
        last = frame;
        frame += gaps[k % gaps.size()];
    }
    return last;
}

// The runner plays level 3 with a seed; the game, started headless with that
// seed, gets the same taps whenever its board has come to rest, however long
// after. It comes to the same boards after every move, the same score and
// the same ending. The bonus of a win may rest in between once more in the
// game, whose boards are logged whenever they rest, so its last board is set
// beside the runner's last one.
TEST(DromlyProcess, ALevelTheRunnerPlayedReplaysInTheGameToTheSameBoardsAndResult) {
    struct Case {
        const char* strategy;
        int seed;
        std::vector<long> gaps;
    };
    TempFolder folder;
    const std::filesystem::path row = levelThreeRow(folder);
    for (const Case& c :
         {Case{"largest", 7, {300}}, Case{"random", 7, {200, 460, 333}}, Case{"goals", 11, {240, 610}}}) {
        const std::string what = std::string(c.strategy) + " seed " + std::to_string(c.seed);
        const std::string seed = std::to_string(c.seed);
        const Outcome played =
            runProgram(BOT, "play --levels 3 --seed " + seed + " --strategy " + c.strategy, folder);
        ASSERT_EQ(played.code, 0) << what << ": " << played.err;
        const platform::Value result = platform::Value::parse(played.out.substr(0, played.out.find('\n')));
        const std::string cells = result.at("taps").get<std::string>();
        const Outcome replayed = runProgram(
            BOT, "replay --level '" + row.string() + "' --seed " + seed + " --taps '" + cells + "' --print",
            folder);
        ASSERT_EQ(replayed.code, 0) << what << ": " << replayed.err;
        const std::vector<std::string> botBoards = boardsOf(replayed.out, "board ");
        ASSERT_GE(botBoards.size(), 2u) << replayed.out;

        const auto taps = folder.path() / ("taps_" + std::string(c.strategy));
        const long lastTap = writeGameTaps(cells, c.gaps, taps);
        const Outcome game = dromly("--headless --no-tutorials --level 3 --seed " + seed + " --frames " +
                                        std::to_string(lastTap + 900) + " --storage '" +
                                        (folder.path() / ("storage_" + what)).string() +
                                        "' --log-board --taps '" + taps.string() + "'",
                                    folder);
        ASSERT_EQ(game.code, 0) << what << ": " << game.err;
        const std::vector<std::string> gameBoards = boardsOf(game.err, "board settled on frame ");
        ASSERT_GE(gameBoards.size(), botBoards.size()) << what << ": " << game.err;
        for (std::size_t i = 0; i + 1 < botBoards.size(); ++i)
            EXPECT_EQ(gameBoards[i], botBoards[i]) << what << ": the board after move " << i;
        EXPECT_EQ(gameBoards.back(), botBoards.back()) << what << ": the board at the end";

        const std::string ending = result.at("result") == "win" ? "endSuccess" : "endMovesOut";
        const std::string end = "GameModel,endGame," + ending + ",level,3,score," +
                                std::to_string(result.at("score").get<int>()) + ",stars," +
                                std::to_string(result.at("stars").get<int>());
        EXPECT_NE(game.err.find(end), std::string::npos) << what << ": " << played.out << game.err;
        if (ending == "endMovesOut") {
            EXPECT_NE(game.err.find("FinalManager,no moves left,asking for,outOfMovesAlert"),
                      std::string::npos)
                << what;
        }
        // Every move the runner counted is one of the boards the game came to.
        EXPECT_EQ(botBoards.size() - 1, result.at("moves").get<std::size_t>()) << what;
    }
}

// --- One tap language: the runner's line given to the game as it stands ------------------------

// The ending of a runner's line as the game logs it, with the level, score and stars.
std::string endOf(const platform::Value& line) {
    const std::string ending = line.at("result") == "win" ? "endSuccess" : "endMovesOut";
    return "GameModel,endGame," + ending + ",level," + std::to_string(line.at("level").get<int>()) +
           ",score," + std::to_string(line.at("score").get<int>()) + ",stars," +
           std::to_string(line.at("stars").get<int>());
}

// Three levels of different boards and goals, won and lost: the taps of a
// `dromly-bot play` line, given to the game with --board-taps, end the level
// with the runner's result, score and stars, and the run ends with the level.
TEST(DromlyProcess, ARunnersTapsGivenAsBoardTapsEndTheLevelAsTheRunnerDid) {
    struct Case {
        int level;
        int seed;
        const char* strategy;
    };
    TempFolder folder;
    std::set<std::string> results;
    for (const Case& c : {Case{3, 7, "largest"}, Case{12, 2, "random"}, Case{30, 1, "goals"}}) {
        const std::string what = "level " + std::to_string(c.level) + " seed " + std::to_string(c.seed);
        const std::string level = std::to_string(c.level), seed = std::to_string(c.seed);
        const Outcome played = runProgram(
            BOT, "play --levels " + level + " --seed " + seed + " --strategy " + c.strategy, folder);
        ASSERT_EQ(played.code, 0) << what << ": " << played.err;
        const platform::Value line = platform::Value::parse(played.out.substr(0, played.out.find('\n')));
        results.insert(line.at("result").get<std::string>());
        const std::string taps = line.at("taps").get<std::string>();
        ASSERT_FALSE(taps.empty()) << what;

        const Outcome game =
            dromly("--headless --level " + level + " --seed " + seed + " --storage '" +
                       (folder.path() / ("storage_" + level)).string() + "' --board-taps '" + taps + "'",
                   folder);
        ASSERT_EQ(game.code, 0) << what << ": " << game.err;
        EXPECT_NE(game.err.find(endOf(line)), std::string::npos) << what << ": " << played.out << game.err;
        const std::size_t tapped = std::count(taps.begin(), taps.end(), ';') + 1;
        EXPECT_NE(game.err.find("dromly: board tap " + std::to_string(tapped) + " ("), std::string::npos)
            << what << ": every tap given";
        EXPECT_EQ(game.err.find("dromly: board tap " + std::to_string(tapped + 1) + " ("), std::string::npos);
    }
    EXPECT_EQ(results, (std::set<std::string>{"win", "lose"})) << "won and lost levels among the cases";
}

// Levels of different boards, won and lost, played to their end and on to the
// map's end panel, every frame drawn through GL: the game screen stays within
// a dozen draw calls, the goal alert, the banner and the out-of-moves alert
// included, and the map within ten. Each texture change is a draw call, so
// this holds as long as what is drawn together comes from one texture. The
// glow of the map's story label is made on the frame it first shows, its
// halo blurred within the glow's one pass; after that its result is drawn in
// one call.
TEST(DromlyProcess, EveryFrameOfALevelAndTheMapAfterItDrawsInFewGlDrawCalls) {
    constexpr int GAME_SCREEN_CALLS = 12, MAP_CALLS = 10;
    TempFolder folder;
    for (const int level : {3, 13, 30, 45}) {
        const std::string what = "level " + std::to_string(level);
        const Outcome played =
            runProgram(BOT, "play --levels " + std::to_string(level) + " --seed 5", folder);
        ASSERT_EQ(played.code, 0) << what << ": " << played.err;
        const platform::Value line = platform::Value::parse(played.out.substr(0, played.out.find('\n')));
        // The bot's frames, then the ending's alerts, banner and panel.
        const int frames = line.at("frames").get<int>() + 1000;
        const auto stats = folder.path() / ("stats_" + std::to_string(level) + ".jsonl");
        const Outcome game =
            dromly("--headless --draw-gl --level " + std::to_string(level) + " --seed 5 --storage '" +
                       (folder.path() / ("storage_" + std::to_string(level))).string() + "' --board-taps '" +
                       line.at("taps").get<std::string>() + "' --frames " + std::to_string(frames) +
                       " --stats '" + stats.string() + "'",
                   folder);
        ASSERT_EQ(game.code, 0) << what << ": " << game.err;
        EXPECT_NE(game.err.find(endOf(line)), std::string::npos) << what << ": the level ended";
        std::map<std::string, int> framesOn, most;
        for (const platform::Value& frame : statsLines(stats)) {
            ASSERT_TRUE(frame.contains("drawCalls")) << what << ": " << frame.dump();
            const std::string screen = frame.at("screen").get<std::string>();
            const int calls = frame.at("drawCalls").get<int>();
            ++framesOn[screen];
            most[screen] = std::max(most[screen], calls);
            if (screen == "gameScreen") {
                EXPECT_LE(calls, GAME_SCREEN_CALLS) << what << ": " << frame.dump();
            } else if (screen == "mapScreen") {
                EXPECT_LE(calls, MAP_CALLS) << what << ": " << frame.dump();
            }
        }
        EXPECT_GT(framesOn["gameScreen"], line.at("frames").get<int>()) << what;
        EXPECT_GT(framesOn["mapScreen"], 60) << what << ": the map and its end panel after the level";
        EXPECT_GT(most["gameScreen"], 6) << what << ": the board, its bars and alerts drawn";
    }
}

TEST(DromlyProcess, BoardTapsOutsideTheBoardOrMalformedAreOneLineAndStatusTwo) {
    struct Case {
        std::string arguments;
        std::string line;
    };
    TempFolder folder;
    const std::string storage = " --storage '" + (folder.path() / "s").string() + "'";
    for (const Case& c :
         {Case{"--headless --level 3 --seed 7 --board-taps '5,3;7,1'",
               "dromly: board tap 2 (7,1) is outside the board of 7 columns and 7 rows"},
          Case{"--headless --level 3 --seed 7 --board-taps '5,3;-1,0'",
               "dromly: board tap 2 (-1,0) is outside the board of 7 columns and 7 rows"},
          Case{"--headless --level 3 --board-taps '5,3;4'",
               "dromly: --board-taps takes \"col,row;col,row;...\""},
          Case{"--headless --level 3 --board-taps 'a,b'",
               "dromly: --board-taps takes \"col,row;col,row;...\""},
          Case{"--headless --level 3 --board-taps ''", "dromly: --board-taps takes \"col,row;col,row;...\""},
          Case{"--headless --board-taps '5,3'", "dromly: --board-taps needs --level N"}}) {
        Outcome run = dromly(c.arguments + storage, folder);
        EXPECT_EQ(run.code, 2) << c.arguments << ": " << run.err;
        std::vector<std::string> lines;
        std::istringstream err(run.err);
        for (std::string line; std::getline(err, line);)
            if (line.rfind("dromly: ", 0) == 0 && line.rfind("dromly: stage ", 0) != 0 &&
                line.rfind("dromly: frame ", 0) != 0)
                lines.push_back(line);
        ASSERT_EQ(lines.size(), 1u) << c.arguments << ": " << run.err;
        EXPECT_EQ(lines[0].rfind(c.line, 0), 0u) << c.arguments << ": " << run.err;
        EXPECT_EQ(run.err.find("board tap 1 ("), std::string::npos) << "nothing tapped: " << run.err;
    }
}

TEST(DromlyProcess, ALevelRowThatCannotBeALevelIsOneLineAndStatusTwo) {
    TempFolder folder;
    const std::string storage = " --storage '" + (folder.path() / "s").string() + "'";
    const auto write = [&folder](const std::string& name, const std::string& text) {
        const std::string path = (folder.path() / name).string();
        std::ofstream(path) << text;
        return path;
    };
    const std::string notJson = write("broken.json", "[73, \"score\", [30, 60");
    const std::string noLayout = write("bare.json", R"([73, "score", [30, 60, 100], {"moves": 5}])");
    const std::string row = FIXTURES + "score_level.json";
    struct Case {
        std::string arguments;
        std::string line;
    };
    for (const Case& c :
         {Case{"--headless --level-row '" + (folder.path() / "none.json").string() + "'",
               "dromly: cannot read the level row "},
          Case{"--headless --level-row '" + notJson + "'",
               "dromly: the level row in " + notJson + " is not JSON"},
          Case{"--headless --level-row '" + noLayout + "'",
               "dromly: the level row in " + noLayout + " cannot be a level: has no layout list"},
          Case{"--headless --level 5 --level-row '" + row + "'",
               "dromly: --level 5 is not the number of the level row, 73"}}) {
        Outcome run = dromly(c.arguments + storage, folder);
        EXPECT_EQ(run.code, 2) << c.arguments << ": " << run.err;
        EXPECT_EQ(run.err.rfind(c.line, 0), 0u) << c.arguments << ": " << run.err;
        EXPECT_EQ(run.err.find("dromly: stage "), std::string::npos) << "the game did not start: " << run.err;
    }
}

// Every option the command line reads is in the help, and in the usage an
// error prints.
TEST(DromlyProcess, HelpAndTheUsageAfterAnErrorListEveryOption) {
    std::set<std::string> options;
    const std::regex compared(R"re(== "(--[a-z-]+)")re");
    for (const char* file : {"/app/Options.cpp", "/app/main.cpp"}) {
        const std::string source = dromly::testing::slurp(std::string(DROMLY_SOURCE_DIR) + file);
        for (std::sregex_iterator it(source.begin(), source.end(), compared), end; it != end; ++it)
            options.insert((*it)[1]);
    }
    ASSERT_GE(options.size(), 17u) << "the options are read where this test looks for them";
    TempFolder folder;
    const Outcome help = dromly("--help", folder);
    ASSERT_EQ(help.code, 0) << help.err;
    const Outcome wrong = dromly("--fly", folder);
    ASSERT_EQ(wrong.code, 2);
    for (const std::string& option : options) {
        EXPECT_NE(help.out.find("  " + option + " "), std::string::npos) << option << " in\n" << help.out;
        EXPECT_NE(wrong.err.find("  " + option + " "), std::string::npos) << option << " in\n" << wrong.err;
    }
}

}  // namespace
