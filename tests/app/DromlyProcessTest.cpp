#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/LocatorTable.h"
#include "tests/support/TempFolder.h"

namespace {

const std::string DROMLY = std::string(DROMLY_BINARY_DIR) + "/app/dromly";

struct Outcome {
    int code = -1;
    std::string out;
    std::string err;
};

std::string slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs the game as its own process, with no display and no sound card.
Outcome dromly(const std::string& arguments, const TempFolder& folder) {
    auto out = folder.path() / "stdout.txt";
    auto err = folder.path() / "stderr.txt";
    std::string command =
        "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" + DROMLY +
        "' " + arguments + " >'" + out.string() + "' 2>'" + err.string() + "'";
    int status = std::system(command.c_str());
    Outcome run;
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = slurp(out);
    run.err = slurp(err);
    return run;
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

// The colour of a picture's pixel, 0xRRGGBB.
unsigned pixelAt(SDL_Surface* rgba, int x, int y) {
    const auto* p = static_cast<const unsigned char*>(rgba->pixels) + y * rgba->pitch + x * 4;
    return unsigned(p[0] << 16) | unsigned(p[1] << 8) | unsigned(p[2]);
}

bool bluish(unsigned colour) {
    const unsigned r = colour >> 16, g = (colour >> 8) & 0xff, b = colour & 0xff;
    return b > r + 20 && b > 80 && g > 40;
}

TEST(DromlyProcess, ALevelAskedForIsPlayedOnTheGameScreenWithItsBarsAndGoalAlert) {
    TempFolder folder;
    struct Shot {
        int frames;
        bool alert;
    };
    for (const Shot& shot : {Shot{90, true}, Shot{330, false}}) {
        SCOPED_TRACE(shot.frames);
        auto picture = folder.path() / ("level3_" + std::to_string(shot.frames) + ".png");
        Outcome run =
            dromly("--headless --level 3 --seed 7 --frames " + std::to_string(shot.frames) + " --storage '" +
                       (folder.path() / ("s" + std::to_string(shot.frames))).string() + "' --screenshot '" +
                       picture.string() + "'",
                   folder);
        ASSERT_EQ(run.code, 0) << run.err;
        EXPECT_EQ(run.err.find("missing"), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find("panel not available: levelGoalAlert"), std::string::npos) << run.err;
        std::filesystem::create_directories(std::string(DROMLY_BINARY_DIR) + "/screenshots");
        std::filesystem::copy_file(
            picture, std::string(DROMLY_BINARY_DIR) + "/screenshots/" + picture.filename().string(),
            std::filesystem::copy_options::overwrite_existing);
        SDL_Surface* loaded = IMG_Load(picture.string().c_str());
        ASSERT_NE(loaded, nullptr) << IMG_GetError();
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        ASSERT_NE(rgba, nullptr);
        // The strip of bars across the top is its icy blue from edge to edge.
        for (int x : {120, 300, 445})
            EXPECT_TRUE(bluish(pixelAt(rgba, x, 90))) << std::hex << pixelAt(rgba, x, 90) << " at x " << x;
        // The alert's white sign stands over the middle of the board only while it shows.
        const unsigned middle = pixelAt(rgba, 120, 330);
        const bool frosty = (middle >> 16) > 0xB0 && ((middle >> 8) & 0xff) > 0xB0 && (middle & 0xff) > 0xE0;
        // Later a first launch without a server may ask to try again over
        // the board; the goal alert's sign is there at one second.
        if (shot.alert) {
            EXPECT_TRUE(frosty) << std::hex << middle;
        }
        SDL_FreeSurface(rgba);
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
          Case{"--taps '" + badTaps.string() + "'", "bad.txt:2: not a tap"},
          Case{"--taps '" + (folder.path() / "missing").string() + "'", "cannot read the taps file"},
          Case{"--level 0", "--level takes a level number"}, Case{"--level", "--level needs a value"},
          Case{"--seed many", "--seed takes a whole number"},
          Case{"--screenshot shot.png@0", "--screenshot takes FILE or FILE@FRAME"},
          Case{"--fly", "unknown option --fly"}}) {
        Outcome run = dromly(c.arguments, folder);
        EXPECT_EQ(run.code, 2) << c.arguments;
        EXPECT_NE(run.err.find(c.reason), std::string::npos) << c.arguments << ": " << run.err;
        EXPECT_TRUE(registered(run.err).empty()) << c.arguments;
    }
}

}  // namespace
