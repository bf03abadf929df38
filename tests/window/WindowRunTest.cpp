// The game in a real window, played as a new user plays it: `dromly` on a
// virtual display (Xvfb), against the development game server, clicked with
// xdotool where a player would click (the guest choice, a language, level
// 1's group, Continue, house 2, Play, a group of level 2). Each click is
// checked from the game's own log (what the stage shows, the touches, the
// boards at rest, the level's end) and from a picture of the window,
// written as build/screenshots/window_*.png.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "VirtualDisplay.h"
#include "platform/display/Point.h"
#include "platform/display/Rectangle.h"
#include "platform/render/TextureLoader.h"
#include "tests/support/DromlyBinary.h"
#include "tests/support/StageShot.h"
#include "tests/support/TempFolder.h"
#include "tests/tools/dromly-server/ServerProcess.h"

namespace dromly {
namespace {

using testing::coloursOf;
using testing::Picture;
using testing::Rgb;

const std::filesystem::path BUILD = DROMLY_BINARY_DIR;
const std::filesystem::path NEWCOMER_TAPS =
    std::filesystem::path(DROMLY_SOURCE_DIR) / "tests" / "app" / "fixtures" / "newcomer" / "taps.txt";
// A slow software renderer on a busy machine: each step may take a while.
constexpr auto STEP_TIME = std::chrono::seconds(120);
// Play on the level start panel, in the 759 x 1351 stage of the phone window.
const platform::Point PLAY{380, 1066};

bool greenish(Rgb c) {
    return c.g > 120 && c.g > c.r + 30 && c.g > c.b + 30;
}
bool reddish(Rgb c) {
    return c.r > 150 && c.r > c.g + 60 && c.r > c.b + 60;
}

// The newcomer's taps (stage points, in the order of its run): the guest
// button, Select, level 1's group, Continue and house 2.
std::vector<platform::Point> newcomerTaps() {
    std::vector<platform::Point> points;
    std::ifstream in(NEWCOMER_TAPS);
    const std::regex tap(R"(^\s*([\d.]+),([\d.]+)@\d+\s*$)");
    for (std::string line; std::getline(in, line);) {
        std::smatch found;
        if (std::regex_match(line, found, tap))
            points.push_back({std::stof(found[1]), std::stof(found[2])});
    }
    return points;
}

// A board the game logged at rest: its grid rows of "type:colour" tokens and
// its moves left.
struct RestingBoard {
    std::vector<std::vector<std::string>> rows;
    int movesLeft = -1;
};

// `dromly` in its window on the display, its log read as it grows.
class WindowGame {
public:
    WindowGame(testing::VirtualDisplay& display, const std::filesystem::path& folder,
               const std::string& server)
        : _display(display), _log(folder / "dromly.log") {
        _started = _game.start(
            {(BUILD / "app" / "dromly").string(), "--seed", "5", "--server", server, "--storage",
             (folder / "player").string(), "--log-board"},
            {{"DISPLAY", display.name()}, {"SDL_VIDEODRIVER", "x11"}, {"SDL_AUDIODRIVER", "dummy"}},
            _log.string());
    }
    ~WindowGame() { _game.stop(); }

    bool started() const { return _started; }
    std::string log() const { return testing::slurp(_log); }
    // Waits until the log holds `text` after what was read before; false
    // when the game ended or the time ran out first.
    bool waitFor(const std::string& text) {
        const auto until = std::chrono::steady_clock::now() + STEP_TIME;
        while (std::chrono::steady_clock::now() < until) {
            const std::string now = log();
            const auto at = now.find(text, _readTo);
            if (at != std::string::npos) {
                _readTo = at + text.size();
                return true;
            }
            if (!_game.running())
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }
    // The window SDL made for the game, once it is mapped.
    bool findWindow() {
        const std::string found = xdotool("search --sync --onlyvisible --pid " + std::to_string(_game.pid()));
        std::istringstream ids(found);
        return static_cast<bool>(ids >> _window);
    }
    // The stage's scale in the window, from "dromly: stage 759x1351 in a 450x800 window".
    bool readScale() {
        std::smatch found;
        const std::string text = log();
        if (!std::regex_search(text, found,
                               std::regex(R"(dromly: stage (\d+)x(\d+) in a (\d+)x(\d+) window)")))
            return false;
        _scaleX = std::stof(found[3]) / std::stof(found[1]);
        _scaleY = std::stof(found[4]) / std::stof(found[2]);
        return true;
    }
    platform::Point pixelOf(platform::Point stage) const { return {stage.x * _scaleX, stage.y * _scaleY}; }
    // A click of the mouse's left button on a stage point, as a player makes it.
    void click(platform::Point stage) {
        const platform::Point at = pixelOf(stage);
        xdotool("mousemove --window " + std::to_string(_window) + " " + std::to_string(int(at.x)) + " " +
                std::to_string(int(at.y)) + " click 1");
    }
    // The window as the display shows it, kept as build/screenshots/<name>.png.
    Picture picture(const std::string& name) {
        std::optional<platform::ConcreteTexture::Pixels> pixels = _display.grab(_window);
        EXPECT_TRUE(pixels) << "the window's pixels";
        const auto path = BUILD / "screenshots" / (name + ".png");
        std::filesystem::create_directories(path.parent_path());
        std::string error;
        if (pixels) {
            EXPECT_TRUE(platform::TextureLoader::savePng(*pixels, path.string(), error)) << error;
        }
        return Picture(pixels ? std::move(*pixels) : platform::ConcreteTexture::Pixels{});
    }
    // The last board the log holds at rest, with where its cell 0,0 lies.
    std::optional<RestingBoard> lastBoard(platform::Point& firstCell, float& cellSize) const {
        const std::string text = log();
        std::smatch found;
        std::string::const_iterator from = text.begin();
        bool placed = false;
        while (std::regex_search(
            from, text.end(), found,
            std::regex(R"(board cell 0,0 at stage ([\d.]+),([\d.]+), cells ([\d.]+) apart)"))) {
            firstCell = {std::stof(found[1]), std::stof(found[2])};
            cellSize = std::stof(found[3]);
            placed = true;
            from = found[0].second;
        }
        const auto heading = text.rfind("board settled on frame ");
        if (!placed || heading == std::string::npos)
            return std::nullopt;
        std::istringstream lines(text.substr(heading));
        std::string line;
        std::getline(lines, line);
        RestingBoard board;
        while (std::getline(lines, line)) {
            if (line.rfind("score ", 0) == 0) {
                std::smatch moves;
                if (std::regex_search(line, moves, std::regex(R"(movesLeft (\d+))")))
                    board.movesLeft = std::stoi(moves[1]);
                return board;
            }
            std::istringstream tokens(line);
            board.rows.emplace_back();
            for (std::string token; tokens >> token;)
                board.rows.back().push_back(token);
        }
        return std::nullopt;
    }

private:
    std::string xdotool(const std::string& arguments) const {
        const std::string command = "DISPLAY=" + _display.name() + " xdotool " + arguments + " 2>/dev/null";
        std::string out;
        if (FILE* pipe = popen(command.c_str(), "r")) {
            char buffer[256];
            while (fgets(buffer, sizeof buffer, pipe))
                out += buffer;
            pclose(pipe);
        }
        return out;
    }

    testing::VirtualDisplay& _display;
    std::filesystem::path _log;
    testing::ChildProcess _game;
    bool _started = false;
    std::size_t _readTo = 0;
    unsigned long _window = 0;
    float _scaleX = 1, _scaleY = 1;
};

// The cube of "type:colour" without its jelly or jewel marks; empty for no
// cube of a colour.
std::string cubeOf(const std::string& token) {
    std::string cube = token;
    if (!cube.empty() && cube.front() == 'j')
        cube.erase(0, 1);
    if (!cube.empty() && cube.back() == 'm')
        cube.pop_back();
    const auto colon = cube.find(':');
    if (colon == std::string::npos || cube.substr(colon + 1) == "0")
        return {};
    return cube;
}

// A cell of a group a player could tap: two touching cubes of one colour.
std::optional<platform::Point> groupCell(const RestingBoard& board) {
    for (std::size_t row = 0; row < board.rows.size(); ++row)
        for (std::size_t column = 0; column < board.rows[row].size(); ++column) {
            const std::string cube = cubeOf(board.rows[row][column]);
            if (cube.empty())
                continue;
            const bool right =
                column + 1 < board.rows[row].size() && cubeOf(board.rows[row][column + 1]) == cube;
            const bool below = row + 1 < board.rows.size() && column < board.rows[row + 1].size() &&
                               cubeOf(board.rows[row + 1][column]) == cube;
            if (right || below)
                return platform::Point(static_cast<float>(column), static_cast<float>(row));
        }
    return std::nullopt;
}

// The share of the window's pixels round a point that pass: by default a
// strip as wide as a button's label and a little higher.
template <class Test>
double around(const Picture& picture, platform::Point at, Test test, float halfWidth = 50,
              float halfHeight = 16) {
    const platform::Rectangle area{at.x - halfWidth, at.y - halfHeight, 2 * halfWidth, 2 * halfHeight};
    return picture.count(area, test) / static_cast<double>(area.width * area.height);
}

// The share of the pixels of an area that differ between two pictures.
double changedShare(const Picture& before, const Picture& after, const platform::Rectangle& area) {
    int changed = 0;
    for (float y = area.y; y < area.bottom(); ++y)
        for (float x = area.x; x < area.right(); ++x) {
            const Rgb a = before.at(x, y), b = after.at(x, y);
            changed += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 60 ? 1 : 0;
        }
    return changed / static_cast<double>(area.width * area.height);
}

class WindowRun : public ::testing::Test {
protected:
    void SetUp() override {
        display = std::make_unique<testing::VirtualDisplay>((folder.path() / "xvfb.log").string());
        if (!display->ok())
            GTEST_SKIP() << "no virtual display could start here: " << display->reason();
        ASSERT_TRUE(server.start());
        game = std::make_unique<WindowGame>(*display, folder.path(), server.url());
        ASSERT_TRUE(game->started());
    }
    // Shows the log where a step fails.
    void expectShown(const std::string& text) {
        ASSERT_TRUE(game->waitFor(text)) << "waited for \"" << text << "\"\n" << game->log();
    }
    // The cell of a group on the level's board at rest, as a window pixel,
    // and the board it was found on.
    platform::Point groupOnBoard(RestingBoard& board) {
        platform::Point first;
        float size = 0;
        std::optional<RestingBoard> rest = game->lastBoard(first, size);
        EXPECT_TRUE(rest) << game->log();
        if (!rest)
            return {};
        board = *rest;
        const float columns = board.rows.empty() ? 0.f : static_cast<float>(board.rows.front().size());
        boardArea = {first.x - size / 2, first.y - size / 2, columns * size,
                     static_cast<float>(board.rows.size()) * size};
        std::optional<platform::Point> cell = groupCell(board);
        EXPECT_TRUE(cell) << "a group on the board";
        return cell ? platform::Point(first.x + cell->x * size, first.y + cell->y * size) : first;
    }

    TempFolder folder;
    std::unique_ptr<testing::VirtualDisplay> display;
    servertest::ServerProcess server{(folder.path() / "server.db").string(),
                                     {"--data", servertest::GAME_DATA}};
    std::unique_ptr<WindowGame> game;
    // The cells of the last board found, on the stage.
    platform::Rectangle boardArea;
};

TEST_F(WindowRun, ANewPlayerClicksThroughTheChoiceALanguageLevelOneTheMapAndIntoLevelTwo) {
    const std::vector<platform::Point> taps = newcomerTaps();
    ASSERT_EQ(taps.size(), 7u) << NEWCOMER_TAPS;
    const platform::Point guest = taps[0], select = taps[1], aside = taps[2], skip = taps[5],
                          houseTwo = taps[6];

    // The start screen offers the choice.
    expectShown("shows screen startScreen, panels none");
    expectShown("LoadController,handOver,showButtons");
    ASSERT_TRUE(game->findWindow()) << "the game's window on " << display->name();
    ASSERT_TRUE(game->readScale()) << game->log();
    std::this_thread::sleep_for(std::chrono::seconds(1));  // the buttons fade in
    Picture choice = game->picture("window_1_choice");
    ASSERT_EQ(choice.width(), 450);
    ASSERT_EQ(choice.height(), 800);
    EXPECT_GT(coloursOf(choice), 60) << "a drawn scene";
    EXPECT_GT(around(choice, game->pixelOf(guest), greenish), 0.35) << "the green guest button";

    // Play as a guest: the languages.
    game->click(guest);
    expectShown("dromly: touch began at");
    expectShown("shows screen startScreen, panels LocalesPanel");
    std::this_thread::sleep_for(std::chrono::seconds(1));
    Picture languages = game->picture("window_2_languages");
    EXPECT_GT(around(languages, game->pixelOf(select), greenish), 0.35) << "Select";

    // Select: English, and level 1 on the game screen, its board at rest
    // and its tutorial's first word over it; a click anywhere takes it away.
    game->click(select);
    expectShown("shows screen gameScreen, panels none");
    expectShown("tutorial level1_1_match4");
    expectShown("board settled on frame");
    std::this_thread::sleep_for(std::chrono::seconds(1));
    game->click(aside);
    expectShown("tutorial level1_2_match2");
    std::this_thread::sleep_for(std::chrono::seconds(1));
    RestingBoard levelOne;
    const platform::Point group = groupOnBoard(levelOne);
    EXPECT_EQ(levelOne.movesLeft, 10);
    Picture level1 = game->picture("window_3_level1");
    EXPECT_GT(around(level1, game->pixelOf(group), reddish, 10, 10), 0.4)
        << "the red group under the click, bright in the tutorial's bubble";

    // The group, through the bubble: the goal's word, a click, and the level
    // is won.
    game->click(group);
    expectShown("tutorial level1_3_task");
    std::this_thread::sleep_for(std::chrono::seconds(1));
    game->click(aside);
    expectShown("GameModel,endGame,endSuccess,level,1");
    // On the map the next house's step: Skip.
    expectShown("shows screen mapScreen, panels none, tutorial level2_1_advance");
    std::this_thread::sleep_for(std::chrono::seconds(2));
    Picture step = game->picture("window_4_map_step");
    EXPECT_GT(around(step, game->pixelOf(skip), [](Rgb c) { return c.r > 200 && c.g > 100 && c.b < 80; }),
              0.35)
        << "the orange Skip";
    game->click(skip);
    expectShown("shows screen mapScreen, panels none\n");
    std::this_thread::sleep_for(std::chrono::seconds(1));
    Picture map = game->picture("window_5_map");
    EXPECT_GT(coloursOf(map), 60) << "a drawn map";

    // House 2: its start panel, then Play.
    game->click(houseTwo);
    expectShown("shows screen mapScreen, panels LevelStartPanel, tutorial level2_2_play");
    std::this_thread::sleep_for(std::chrono::seconds(1));
    Picture panel = game->picture("window_6_level2_panel");
    EXPECT_GT(around(panel, game->pixelOf(PLAY), greenish), 0.35) << "Play, in the step's bubble";
    game->click(PLAY);
    // Level 2's words on the moves and the score, a click each.
    expectShown("tutorial level2_3_movesbar");
    expectShown("board settled on frame");
    std::this_thread::sleep_for(std::chrono::seconds(1));
    game->click(aside);
    expectShown("tutorial level2_4_scorebar");
    std::this_thread::sleep_for(std::chrono::seconds(1));
    game->click(aside);
    expectShown("shows screen gameScreen, panels none\n");
    std::this_thread::sleep_for(std::chrono::seconds(1));
    RestingBoard levelTwo;
    const platform::Point cube = groupOnBoard(levelTwo);
    EXPECT_EQ(levelTwo.movesLeft, 12);
    Picture level2 = game->picture("window_7_level2");

    // One group of level 2: a move spent, and the board has changed there.
    game->click(cube);
    expectShown("movesLeft 11");
    std::this_thread::sleep_for(std::chrono::seconds(1));
    Picture moved = game->picture("window_8_level2_move");
    const platform::Point corner = game->pixelOf({boardArea.x, boardArea.y});
    const platform::Point far = game->pixelOf({boardArea.right(), boardArea.bottom()});
    EXPECT_GT(changedShare(level2, moved, {corner.x, corner.y, far.x - corner.x, far.y - corner.y}), 0.03)
        << "the group left the board and new cubes fell in";
    EXPECT_EQ(game->log().find("missing"), std::string::npos) << game->log();
}

}  // namespace
}  // namespace dromly
