// A newcomer's first run as a new player meets it: the `dromly` binary,
// headless on a fresh storage folder, against the development game server
// this test starts, in a phone's window and in a tablet's, tapped from the
// committed fixtures/newcomer taps for that window, with a picture of each
// step (build/screenshots/newcomer_*.png) and the run's own account of what
// each picture shows.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/display/Rectangle.h"
#include "platform/render/TextureLoader.h"
#include "tests/src/single/view/components/map/MapFixture.h"
#include "tests/support/TempFolder.h"
#include "tests/tools/dromly-server/ServerProcess.h"

namespace dromly {
namespace {

using testing::coloursOf;
using testing::Picture;
using testing::Rgb;

// The build supplies this folder. The game is run from app/dromly inside it, and the pictures go
// to its screenshots folder.
const std::filesystem::path BUILD = DROMLY_BINARY_DIR;
const std::filesystem::path FIXTURES = std::filesystem::path(DROMLY_TEST_DIR) / "fixtures" / "newcomer";
// Passed to the game as --seed. The tables below fix frame numbers, tap places and colours, so
// they fit only a run whose chance is fixed too.
constexpr int SEED = 5;

// What the run said about one of its pictures.
struct Shown {
    std::string screen;
    std::string panels;
    // The quoted strings of the picture's texts line, without their quotes and in the order they
    // were logged.
    std::vector<std::string> texts;
    // Stays empty when the run logged no corner line, and an empty string fails the comparison
    // with "nothing" just as a leftover object does.
    std::string corner;
};

// The lines a headless run writes with each picture: "screenshot FILE on
// frame N: screen S, panels P", then its texts and what sits at the corner.
std::map<std::string, Shown> shownByPicture(const std::string& log) {
    // Keyed by the picture's file name without folder or extension: a line naming
    // /any/folder/newcomer_1_loading.png is stored under newcomer_1_loading, which is the Step's
    // name.
    std::map<std::string, Shown> shown;
    // The panels may be followed by ", tutorial ID" while a step is on screen.
    const std::regex head(R"(^dromly: screenshot (\S+) on frame \d+: screen (\S*), panels (.+)$)");
    const std::regex text("\"([^\"]*)\"");
    std::istringstream lines(log);
    // Points at the entry of the latest picture line. Until there is one, texts and corner lines
    // are skipped. Inserting into a std::map moves no entries, so the pointer stays good while the
    // map grows.
    Shown* current = nullptr;
    for (std::string line; std::getline(lines, line);) {
        std::smatch found;
        if (std::regex_match(line, found, head)) {
            current = &shown[std::filesystem::path(found[1].str()).stem().string()];
            current->screen = found[2];
            // Takes the whole rest of the line, so a tutorial step becomes part of this string:
            // "none, tutorial level1_2_match2" is compared as one value.
            current->panels = found[3];
        } else if (current && line.rfind("dromly:   texts", 0) == 0) {
            // Walks through each quoted part of the line; group 1 is the part between the quotes,
            // so a line holding "1", "2" adds 1 and 2.
            for (std::sregex_iterator it(line.begin(), line.end(), text), end; it != end; ++it)
                current->texts.push_back((*it)[1]);
        } else if (current && line.rfind("dromly:   at the top-left corner ", 0) == 0) {
            current->corner = line.substr(std::string("dromly:   at the top-left corner ").size());
        }
    }
    return shown;
}

// Compares whole strings, so "1" is not found in "10". The lists of texts that must be gone rely
// on this as well: "Level 1" counts as gone only when no text equals it exactly.
bool shows(const Shown& shown, const std::string& text) {
    return std::find(shown.texts.begin(), shown.texts.end(), text) != shown.texts.end();
}

// Red must lead both other channels by more than 60, not just be strong: (200, 100, 100) passes,
// while a pale (255, 200, 190) fails because 255 is not above 260.
bool reddish(Rgb c) {
    return c.r > 150 && c.r > c.g + 60 && c.r > c.b + 60;
}
bool greenish(Rgb c) {
    return c.g > 120 && c.g > c.r + 30 && c.g > c.b + 30;
}
bool bright(Rgb c) {
    // A sum above 600 means an average above 200 per channel: (210, 210, 210) gives 630 and
    // passes.
    return c.r + c.g + c.b > 600;
}
// Under the tutorial's dark layer even the snow is dim.
bool darkened(Rgb c) {
    // The limit is half of bright's, so no pixel can pass both: (90, 95, 100) gives 285 and counts
    // as dark.
    return c.r + c.g + c.b < 300;
}
bool golden(Rgb c) {
    // The low limit on blue keeps white and snow-like colours out, since they are strong in all
    // three channels.
    return c.r > 180 && c.g > 120 && c.b < 90;
}

// The share of the picture's pixels in an area of window coordinates that pass.
template <class Test>
double share(const Picture& picture, platform::Rectangle area, Test test) {
    // For a 30 x 30 area with 450 passing pixels this is 0.5, which a check for more than 0.5
    // still rejects. The area must not be empty, as its size is the divisor.
    return picture.count(area, test) / static_cast<double>(area.width * area.height);
}

// One step of the run: the frame its picture is taken on, what the game
// must show then, and what the picture must hold.
struct Step {
    // Serves three ends: the picture's file name, the key into shownByPicture's map and the trace
    // printed with a failure.
    const char* name;
    // The latest frame in a table also sets how long the run lasts.
    long frame;
    const char* screen;
    const char* panels;
    // Each of these must be among the logged texts; other texts may be there too.
    std::vector<std::string> texts;
    // None of these may be logged with the picture, which shows that the step before has really
    // been left.
    std::vector<std::string> gone;
    // Called after the picture's size has been checked, because its areas are window coordinates
    // for one window size.
    std::function<void(const Picture&)> looks;
};

// The phone held upright: the 450 x 800 window.
const std::vector<Step>& phoneSteps() {
    // Built on the first call and kept until the program ends, so a Road can hold a reference to
    // it.
    static const std::vector<Step> table = {
        {"newcomer_1_loading",
         3,
         "startScreen",
         "none",
         {"Loading..."},
         {"Connect"},
         [](const Picture& p) {
             // The ice-blue meter has started along the bar near the bottom.
             EXPECT_GT(share(p, {35, 672, 20, 16}, [](Rgb c) { return c.b > 180 && c.g > 120 && c.r < 150; }),
                       0.5);
         }},
        {"newcomer_2_choice",
         8,
         "startScreen",
         "none",
         {"Connect", "Don't miss out!"},
         {"Loading..."},
         [](const Picture& p) {
             EXPECT_GT(share(p, {120, 690, 40, 30}, greenish), 0.5) << "the guest button";
         }},
        {"newcomer_3_languages",
         50,
         "startScreen",
         "LocalesPanel",
         {"Language", "English", "Select"},
         {},
         [](const Picture& p) {
             EXPECT_GT(share(p, {160, 575, 30, 30}, greenish), 0.5) << "Select";
         }},
        {"newcomer_4_level1",
         290,
         "gameScreen",
         "none, tutorial level1_2_match2",
         {"Level 1", "Moves", "10", "Tap the red group to match it!"},
         {"Select"},
         [](const Picture& p) {
             // More than 4,800 of the area's 12,000 pixels must be red. The picture of the won
             // level measures the same area again.
             EXPECT_GT(share(p, {160, 340, 120, 100}, reddish), 0.4)
                 << "the designed red group in the middle, bright in the tutorial's bubble";
             EXPECT_GT(share(p, {20, 600, 40, 40}, darkened), 0.9) << "the snow beyond the bubble";
         }},
        {"newcomer_5_won",
         560,
         "gameScreen",
         "none",
         {"Level 1", "9"},
         {},
         [](const Picture& p) {
             EXPECT_GT(share(p, {110, 450, 40, 50}, greenish), 0.5) << "the level-complete banner";
             // Fewer than 2,400 red pixels may remain where the level's first picture needed more
             // than 4,800. The gap between the limits keeps one picture from meeting both.
             EXPECT_LT(share(p, {160, 340, 120, 100}, reddish), 0.2) << "the red group is gone";
         }},
        {"newcomer_6_map_step",
         800,
         "mapScreen",
         "none, tutorial level2_1_advance",
         {"1", "2", "3", "Tap the next house on the map.", "Skip"},
         {"Continue"},
         [](const Picture& p) {
             EXPECT_GT(share(p, {340, 758, 80, 15}, [](Rgb c) { return c.r > 200 && c.g > 100 && c.b < 80; }),
                       0.5)
                 << "the orange Skip";
             // Read together with the next check: bright snow here and dark snow there show that
             // the dark layer is drawn and that its bubble is open at house 2.
             EXPECT_GT(share(p, {140, 340, 40, 15}, bright), 0.5) << "the snow by house 2, in the bubble";
             EXPECT_GT(share(p, {280, 580, 40, 40}, darkened), 0.9) << "the snow beyond it";
         }},
        {"newcomer_7_map",
         990,
         "mapScreen",
         "none",
         {"1", "2", "3"},
         {"Continue"},
         [](const Picture& p) {
             EXPECT_GT(share(p, {78, 407, 10, 10}, golden), 0.3) << "house 1's first star";
             // The marker covers only part of its area, so a small share will do: 139 of the 1,156
             // pixels must be clearly bluer than red.
             EXPECT_GT(share(p, {112, 345, 34, 34}, [](Rgb c) { return c.b > c.r + 40; }), 0.12)
                 << "the player's marker walked on to house 2";
         }},
        {"newcomer_8_level2_panel",
         1060,
         "mapScreen",
         "LevelStartPanel, tutorial level2_2_play",
         {"Level 2", "Play", "Tap Play to start the level."},
         {"Level 1"},
         [](const Picture& p) {
             EXPECT_GT(share(p, {160, 615, 30, 25}, greenish), 0.5) << "Play";
         }},
    };
    return table;
}

// The same run on a tablet's 768 x 1024 window: a stage as wide and shorter,
// so everything stands higher on the picture and the level's panels shrink
// into the space above the friends' strip.
const std::vector<Step>& tabletSteps() {
    // Keeps the phone's order, frames, screens and panels; the areas differ. The names differ as
    // well, so both runs can write to one folder without replacing each other's pictures.
    static const std::vector<Step> table = {
        {"newcomer_tablet_1_loading",
         3,
         "startScreen",
         "none",
         {"Loading..."},
         {"Connect"},
         [](const Picture& p) {
             EXPECT_GT(
                 share(p, {150, 872, 30, 12}, [](Rgb c) { return c.b > 180 && c.g > 120 && c.r < 150; }), 0.5)
                 << "the meter";
         }},
        {"newcomer_tablet_2_choice",
         8,
         "startScreen",
         "none",
         {"Connect", "Don't miss out!"},
         {"Loading..."},
         [](const Picture& p) {
             EXPECT_GT(share(p, {300, 928, 100, 10}, greenish), 0.5) << "the guest button";
         }},
        {"newcomer_tablet_3_languages",
         50,
         "startScreen",
         "LocalesPanel",
         {"Language", "English", "Select"},
         {},
         [](const Picture& p) {
             EXPECT_GT(share(p, {255, 830, 20, 30}, greenish), 0.5) << "Select";
         }},
        {"newcomer_tablet_4_level1",
         290,
         "gameScreen",
         "none, tutorial level1_2_match2",
         {"Level 1", "Moves", "10", "Tap the red group to match it!"},
         {"Select"},
         [](const Picture& p) {
             EXPECT_GT(share(p, {280, 400, 200, 150}, reddish), 0.4)
                 << "the designed red group in the middle, bright in the tutorial's bubble";
             EXPECT_GT(share(p, {20, 800, 40, 100}, darkened), 0.9) << "the snow beyond the bubble";
         }},
        {"newcomer_tablet_5_won",
         560,
         "gameScreen",
         "none",
         {"Level 1", "9"},
         {},
         [](const Picture& p) {
             EXPECT_GT(share(p, {102, 600, 30, 60}, greenish), 0.5) << "the level-complete banner";
             // The same area as in the level's first tablet picture: from more than 12,000 red
             // pixels down to fewer than 6,000.
             EXPECT_LT(share(p, {280, 400, 200, 150}, reddish), 0.2) << "the red group is gone";
         }},
        {"newcomer_tablet_6_map_step",
         800,
         "mapScreen",
         "none, tutorial level2_1_advance",
         {"Tap the next house on the map.", "Skip"},
         {"Continue"},
         [](const Picture& p) {
             EXPECT_GT(
                 share(p, {580, 955, 120, 20}, [](Rgb c) { return c.r > 200 && c.g > 100 && c.b < 80; }), 0.5)
                 << "the orange Skip";
             EXPECT_GT(share(p, {225, 585, 40, 10}, bright), 0.5) << "the snow by house 2, in the bubble";
             EXPECT_GT(share(p, {450, 850, 60, 40}, darkened), 0.9) << "the snow beyond it";
         }},
        {"newcomer_tablet_7_map",
         990,
         "mapScreen",
         "none",
         {"1", "2", "3"},
         {"Continue"},
         [](const Picture& p) {
             EXPECT_GT(share(p, {136, 564, 12, 12}, golden), 0.3) << "house 1's first star";
             // The phone's share on a larger area: more than 192 of 1,600 pixels.
             EXPECT_GT(share(p, {200, 465, 40, 40}, [](Rgb c) { return c.b > c.r + 40; }), 0.12)
                 << "the player's marker walked on to house 2";
         }},
        {"newcomer_tablet_8_level2_panel",
         1060,
         "mapScreen",
         "LevelStartPanel, tutorial level2_2_play",
         {"Level 2", "Play", "Tap Play to start the level."},
         {"Level 1"},
         [](const Picture& p) {
             EXPECT_GT(share(p, {275, 745, 20, 25}, greenish), 0.5) << "Play";
         }},
    };
    return table;
}

// A window, the taps made for its stage and the pictures they must give.
struct Road {
    const char* name;
    // Handed to --window as text; it must say the same as width and height, which the finished
    // pictures are measured against.
    const char* window;
    int width, height;
    const char* taps;
    // A reference, so the table must outlive the Road. Both tables are function statics and do.
    const std::vector<Step>& steps;
};

struct Played {
    // Stays negative unless the command exited normally, so a run that never finished cannot pass
    // for exit code 0.
    int code = -1;
    std::string log;
};

// Plays the whole road in one run of the game and returns once it has ended. The log is the game's
// standard error alone; its standard output is thrown away.
Played playTheTaps(const Road& road, const std::string& server, const std::filesystem::path& storage,
                   const std::filesystem::path& pictures, const TempFolder& folder) {
    std::string shots;
    long last = 0;
    for (const Step& step : road.steps) {
        // Adds one option per step, the file and its frame joined by @, as in
        // newcomer_1_loading.png@3.
        shots += " --screenshot '" + (pictures / (std::string(step.name) + ".png")).string() + "@" +
                 std::to_string(step.frame) + "'";
        last = std::max(last, step.frame);
    }
    const auto err = folder.path() / "stderr.txt";
    // The display variables are removed and SDL gets its offscreen and dummy drivers, so no screen
    // or sound device is needed. The run goes ten frames past the last picture: with 1060 as the
    // latest frame, --frames is 1070.
    const std::string command =
        "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" +
        (BUILD / "app" / "dromly").string() + "' --headless --seed " + std::to_string(SEED) + " --server '" +
        server + "' --window " + road.window + " --storage '" + storage.string() + "' --taps '" +
        (FIXTURES / road.taps).string() + "' --frames " + std::to_string(last + 10) + shots +
        " >/dev/null 2>'" + err.string() + "'";
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, servertest::readFile(err.string())};
}

// An unreadable file is recorded as a failure, yet a Picture of default pixels is still returned,
// so the caller carries on to its own size checks.
Picture readPicture(const std::filesystem::path& path) {
    std::string error;
    auto pixels = platform::TextureLoader::decode(path.string(), false, error);
    EXPECT_TRUE(pixels) << path << ": " << error;
    return Picture(pixels ? std::move(*pixels) : platform::ConcreteTexture::Pixels{});
}

class NewcomerRun : public ::testing::TestWithParam<Road> {};

// The game plays to its end first; only then are the log, the pictures and the server's database
// examined. ASSERT guards what later lines depend on, while EXPECT lets one run report several
// faults.
TEST_P(NewcomerRun, AGuestPlaysLevelOneWinsItAndReachesTheMapAndTheNextLevelsPanel) {
    const Road& road = GetParam();
    // Declared before the server and so destroyed after it, since the server's database lies in
    // this folder.
    TempFolder folder;
    servertest::ServerProcess server((folder.path() / "server.db").string(),
                                     {"--data", servertest::GAME_DATA});
    ASSERT_TRUE(server.start());
    // Outside the temporary folder, so the pictures can be looked at after the test.
    const std::filesystem::path pictures = BUILD / "screenshots";
    std::filesystem::create_directories(pictures);
    const Played run = playTheTaps(road, server.url(), folder.path() / "player", pictures, folder);
    ASSERT_EQ(run.code, 0) << run.log;
    EXPECT_EQ(run.log.find("missing"), std::string::npos) << "every texture and font is there\n" << run.log;
    EXPECT_EQ(run.log.find("panel not available"), std::string::npos) << run.log;
    EXPECT_NE(run.log.find("LoadController,handOver,showButtons"), std::string::npos)
        << "online, a newcomer is offered the choice\n"
        << run.log;

    const std::map<std::string, Shown> shown = shownByPicture(run.log);
    for (const Step& step : road.steps) {
        SCOPED_TRACE(step.name);
        const auto found = shown.find(step.name);
        // Ends the test here when the run logged no such picture, because the next line reads the
        // entry.
        ASSERT_NE(found, shown.end()) << run.log;
        const Shown& at = found->second;
        EXPECT_EQ(at.screen, step.screen);
        // Exact equality, so an extra panel or a tutorial step that should have closed fails too.
        EXPECT_EQ(at.panels, step.panels);
        for (const std::string& text : step.texts)
            EXPECT_TRUE(shows(at, text)) << "\"" << text << "\" in " << ::testing::PrintToString(at.texts);
        for (const std::string& text : step.gone)
            EXPECT_FALSE(shows(at, text)) << "\"" << text << "\" in " << ::testing::PrintToString(at.texts);
        EXPECT_EQ(at.corner, "nothing") << "nothing left at the origin";
        const Picture picture = readPicture(pictures / (std::string(step.name) + ".png"));
        ASSERT_EQ(picture.width(), road.width);
        ASSERT_EQ(picture.height(), road.height);
        EXPECT_GT(coloursOf(picture), 60) << "a drawn scene";
        step.looks(picture);
    }
    // The loading bar's share is a whole percentage.
    const Shown& loading = shown.at(road.steps.front().name);
    // The whole text must be the percentage: "7%" and "100%" match, "Loading... 7%" does not.
    EXPECT_TRUE(std::any_of(loading.texts.begin(), loading.texts.end(), [](const std::string& t) {
        return std::regex_match(t, std::regex(R"(\d{1,3}%)"));
    })) << ::testing::PrintToString(loading.texts);

    // The game spoke to this server: the guest it made holds level 1's win.
    server.stop();
    const auto saved = servertest::rows(server.database(),
                                        "SELECT params FROM calls WHERE endpoint = 'single/saveUserData'");
    // One win must be saved exactly once. This also guards the reading of the first row below.
    ASSERT_EQ(saved.size(), 1u) << run.log;
    EXPECT_NE(saved[0][0].find("\"levelNo\":1"), std::string::npos) << saved[0][0];
    EXPECT_EQ(servertest::rows(server.database(), "SELECT count(*) FROM players"),
              (std::vector<std::vector<std::string>>{{"1"}}));
}

// Makes one test per window. The last argument names each after its Road, so a failure reads Phone
// or Tablet instead of an index.
INSTANTIATE_TEST_SUITE_P(
    Windows, NewcomerRun,
    ::testing::Values(Road{"Phone", "450x800", 450, 800, "taps.txt", phoneSteps()},
                      Road{"Tablet", "768x1024", 768, 1024, "taps_768x1024.txt", tabletSteps()}),
    [](const ::testing::TestParamInfo<Road>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dromly
