// The first art set as the game will show it: cubes and bombs on a board of
// cells, the penguin beside it, drawn through the headless GLES2 renderer.
// The picture is compared with a committed reference (with the renderer's
// usual tolerance) and checked for what a player must see: every cube's
// colour at its centre, empty cells showing the cell, the penguin drawn.
// Each run leaves the picture in the build tree (screenshots/first_art.png).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "TestBundles.h"
#include "platform/anim/BundleConverter.h"
#include "platform/anim/GAFClip.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/render/GameWindow.h"
#include "tests/platform/render/GoldenImage.h"

namespace {

using namespace platform;

const int WIDTH = 480;
const int HEIGHT = 720;
const int COLUMNS = 6;
const int ROWS = 6;
const float CELL = 72;
const float BOARD_X = (WIDTH - COLUMNS * CELL) / 2;
const float BOARD_Y = 250;

// The board, row by row: c<colour> cubes, b<kind> bombs, "." an empty cell.
const char* const BOARD[ROWS][COLUMNS] = {
    {"cr", "cy", "cg", "cb", "cp", "cr"},  //
    {"cg", "cb", "br", "cy", "cr", "cg"},  //
    {"cy", "cp", "cr", "cg", "bc", "cb"},  //
    {"cb", "ba", "cy", "cp", "cr", "."},   //
    {"cr", "cg", "cb", "bx", "cy", "cp"},  //
    {"cp", "cy", ".", "cr", "cg", "bo"},   //
};

std::string textureOf(const std::string& code) {
    static const std::map<std::string, std::string> NAMES{
        {"cr", "cube_red"},    {"cy", "cube_yellow"}, {"cg", "cube_green"},  {"cb", "cube_blue"},
        {"cp", "cube_purple"}, {"br", "bomb_row"},    {"bc", "bomb_column"}, {"bx", "bomb_cross"},
        {"ba", "bomb_area"},   {"bo", "bomb_colour"}};
    return NAMES.at(code);
}

Point cellCentre(int column, int row) {
    return {BOARD_X + (column + 0.5f) * CELL, BOARD_Y + (row + 0.5f) * CELL};
}

std::string dataFile(const std::string& name) {
    return std::string(DROMLY_BINARY_DIR) + "/data/" + name;
}

BundlePtr penguinBundle() {
    auto bytes = TextureLoader::readFile(dataFile("anim/penguin.zip"));
    EXPECT_TRUE(bytes);
    testbundle::ClockedStage world;
    auto converter = std::make_shared<BundleConverter>("penguin");
    converter->convert(bytes.value_or(""), world.stage->juggler());
    world.clock.advanceFrames(3);
    EXPECT_TRUE(converter->bundle()) << converter->error();
    return converter->bundle();
}

StagePtr firstArtScene(const TextureAtlasPtr& board, const BundlePtr& penguin) {
    auto stage = std::make_shared<Stage>(WIDTH, HEIGHT);
    stage->setColor(0x10204a);
    // An evening sky over the board.
    auto sky = std::make_shared<Quad>(WIDTH, HEIGHT);
    sky->setVertexColor(0, 0x5fb8f0);
    sky->setVertexColor(1, 0x5fb8f0);
    sky->setVertexColor(2, 0x1c3a8a);
    sky->setVertexColor(3, 0x1c3a8a);
    stage->addChild(sky);
    auto frame = std::make_shared<Quad>(COLUMNS * CELL + 16, ROWS * CELL + 16, 0x0a1640);
    frame->setAlpha(0.55f);
    frame->setX(BOARD_X - 8);
    frame->setY(BOARD_Y - 8);
    stage->addChild(frame);

    auto grid = std::make_shared<Sprite>();
    grid->setX(BOARD_X);
    grid->setY(BOARD_Y);
    stage->addChild(grid);
    for (int row = 0; row < ROWS; ++row) {
        for (int column = 0; column < COLUMNS; ++column) {
            auto cell = std::make_shared<Image>(board->getTexture("cell"));
            cell->setScale(CELL / cell->width());
            cell->setX(column * CELL);
            cell->setY(row * CELL);
            grid->addChild(cell);
            if (std::string(BOARD[row][column]) == ".")
                continue;
            auto piece = std::make_shared<Image>(board->getTexture(textureOf(BOARD[row][column])));
            piece->setScale(CELL * 0.94f / piece->width());
            piece->alignPivot();
            piece->setX((column + 0.5f) * CELL);
            piece->setY((row + 0.5f) * CELL);
            grid->addChild(piece);
        }
    }

    GAFClipPtr clip = penguin->createClip("penguin");
    clip->gotoAndStop(102);  // the throw: wound up, the snowball in the air
    clip->setX(24);
    clip->setY(36);
    stage->addChild(clip);
    return stage;
}

ConcreteTexture::Pixels draw(const StagePtr& stage) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    GameWindow::Options options;
    options.headless = true;
    options.width = WIDTH;
    options.height = HEIGHT;
    std::string error;
    auto window = GameWindow::open(options, error);
    EXPECT_TRUE(window) << error;
    if (!window)
        return {};
    window->setStage(stage);
    window->drawFrame(false);
    ConcreteTexture::Pixels picture = window->capture();
    auto dir = std::filesystem::path(DROMLY_BINARY_DIR) / "screenshots";
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(TextureLoader::savePng(picture, (dir / "first_art.png").string(), error)) << error;
    window->setStage(nullptr);
    return picture;
}

struct Rgb {
    int r, g, b;
};

Rgb at(const ConcreteTexture::Pixels& p, Point where) {
    size_t i = (static_cast<size_t>(where.y) * p.width + static_cast<size_t>(where.x)) * 4;
    return {p.rgba[i], p.rgba[i + 1], p.rgba[i + 2]};
}

// Which of the five cube colours a pixel reads as.
std::string hueOf(Rgb c) {
    if (c.r > c.g + 40 && c.b > c.g + 40)
        return "cube_purple";
    if (c.r > 150 && c.g > 120 && c.b < c.g - 60)
        return "cube_yellow";
    if (c.r > c.g + 60 && c.r > c.b + 60)
        return "cube_red";
    if (c.g > c.r + 40 && c.g > c.b + 20)
        return "cube_green";
    if (c.b > 150 && c.b > c.r + 60 && c.b > c.g + 20)
        return "cube_blue";
    return "none";
}

class FirstArtScene : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        auto board = TextureLoader::loadAtlas(dataFile("atlases/board.png"));
        ASSERT_TRUE(board);
        BundlePtr penguin = penguinBundle();
        ASSERT_TRUE(penguin);
        picture = draw(firstArtScene(board, penguin));
    }
    static inline ConcreteTexture::Pixels picture;
};

TEST_F(FirstArtScene, MatchesItsReferencePicture) {
    ASSERT_EQ(picture.width, WIDTH);
    ASSERT_EQ(picture.height, HEIGHT);
    EXPECT_TRUE(golden::matchesReference(picture, "first_art"));
}

TEST_F(FirstArtScene, EveryCubeShowsItsColourAndEmptyCellsTheCell) {
    ASSERT_EQ(picture.width, WIDTH);
    Rgb cell{};
    for (int row = 0; row < ROWS; ++row) {
        for (int column = 0; column < COLUMNS; ++column) {
            std::string code = BOARD[row][column];
            // Off the symbol in the middle: a quarter of the way into the cube.
            Point centre = cellCentre(column, row);
            Rgb body = at(picture, {centre.x - CELL * 0.28f, centre.y});
            if (code == ".") {
                cell = at(picture, centre);
                EXPECT_EQ(hueOf(cell), "none") << "row " << row << " column " << column << ": " << cell.r
                                               << "," << cell.g << "," << cell.b;
                EXPECT_LT(cell.r + cell.g + cell.b, 3 * 140) << "an empty cell is dark";
            } else if (code[0] == 'c') {
                EXPECT_EQ(hueOf(body), textureOf(code)) << "row " << row << " column " << column << ": "
                                                        << body.r << "," << body.g << "," << body.b;
            }
        }
    }
    // The two empty cells look alike.
    Rgb other = at(picture, cellCentre(5, 3));
    EXPECT_NEAR(other.r, cell.r, 4);
    EXPECT_NEAR(other.b, cell.b, 4);
}

TEST_F(FirstArtScene, ThePenguinIsDrawnBesideTheBoard) {
    ASSERT_EQ(picture.width, WIDTH);
    // Its dark back and white belly stand out from the sky.
    int dark = 0, white = 0;
    for (int y = 40; y < 240; ++y) {
        for (int x = 24; x < 200; ++x) {
            Rgb c = at(picture, {float(x), float(y)});
            dark += c.r + c.g + c.b < 120;
            white += c.r > 225 && c.g > 225 && c.b > 225;
        }
    }
    EXPECT_GT(dark, 2000);
    EXPECT_GT(white, 1500);
    // Nothing but sky far right of it.
    Rgb sky = at(picture, {470, 30});
    EXPECT_GT(sky.b, sky.r + 40);
}

}  // namespace
