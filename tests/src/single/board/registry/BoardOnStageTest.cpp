// A level's board as the started game draws it: the application made the
// way `main` makes it, the board bundle and atlas loaded by the game's asset
// manager from the packaged data, a level built by the registry on layers
// of the stage (cubes, jewel cubes, holes, clear jelly over its cells, bombs, a
// lit red group), drawn headless and written to screenshots/board.png.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/managers/LayersManager.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/render/GameWindow.h"
#include "platform/render/TextureLoader.h"
#include "tests/src/single/board/LevelFixture.h"

namespace dromly::testing {
namespace {

constexpr float BOARD_X = 144;
constexpr float BOARD_Y = 272;
constexpr int CELL = GameConsts::BLOCK_SIZE;

const std::vector<std::string> LAYOUT = {
    "1 2 3 4 5 9",         //
    "j1 j2 j3 j4 j5 j",    //
    "12 13 14 15 11 9",    //
    "1 1 1 2 3 4",         //
    "100 4 5 j0 101 102",  //
    "9 2 3 4 103 104",     //
};

struct Rgb {
    int r, g, b;
};

class BoardOnStage : public LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        // The pictures on, as the started game has them, and what they draw.
        withView();
        loadBoardAtlas();
    }

    platform::Sprite& screensLayer() {
        return *Context::layersManager().getLayer(LayersManager::SCREENS_LAYER);
    }

    // The board's back: a cell picture under every cell that is not a hole.
    void drawCells(platform::Sprite& board) {
        auto back = std::make_shared<platform::Quad>(768, 1024, 0x16306a);
        screensLayer().addChildAt(back, 0);
        const platform::TexturePtr cellPicture = Context::assetsManager().getTexture("cell");
        ASSERT_TRUE(cellPicture);
        for (int32_t row = 0; row < GameFieldView::gameFieldRows(); ++row) {
            for (int32_t column = 0; column < GameFieldView::gameFieldColumns(); ++column) {
                GameObjectPtr object = GameFieldView::getObjectFromCell(column, row);
                if (object && GameConsts::isHole(object->objectType()))
                    continue;
                auto picture = std::make_shared<platform::Image>(cellPicture);
                picture->setX(static_cast<float>(column * CELL));
                picture->setY(static_cast<float>(row * CELL));
                picture->setScale(CELL / 100.0f);
                board.addChildAt(picture, 0);
            }
        }
    }

    static Rgb pixelAt(const platform::ConcreteTexture::Pixels& picture, float x, float y) {
        size_t i = (static_cast<size_t>(y) * picture.width + static_cast<size_t>(x)) * 4;
        return {picture.rgba[i], picture.rgba[i + 1], picture.rgba[i + 2]};
    }
    static Rgb centreOf(const platform::ConcreteTexture::Pixels& picture, int32_t column, int32_t row,
                        float dy = 0) {
        return pixelAt(picture, BOARD_X + (column + 0.5f) * CELL, BOARD_Y + (row + 0.5f) * CELL + dy);
    }
};

TEST_F(BoardOnStage, TheStartedGameDrawsALevelsCubesJewelsJellyAndAHighlightedGroup) {
    auto board = std::make_shared<platform::Sprite>();
    board->setX(BOARD_X);
    board->setY(BOARD_Y);
    screensLayer().addChild(board);
    loadLevel(LAYOUT);
    controller = std::make_unique<GameController>();
    objectsLayer = std::make_shared<platform::Sprite>();
    charactersLayer = std::make_shared<platform::Sprite>();
    board->addChild(objectsLayer);
    board->addChild(charactersLayer);
    registry().init(objectsLayer, charactersLayer);
    registry().generateLevel(*Context::levelsModel().getLevel(LEVEL));
    registry().updateGameObjectsZOrder();
    drawCells(*board);

    standPenguin(GameConsts::OBJECT_COLOR_RED);
    registry().clearCheckMarks();
    for (const GameObjectPtr& member : registry().getHighlightObjectsByColor(cell(0, 3), 1))
        member->setIsHighlight(true);
    frames(3);
    EXPECT_FALSE(logged("missing")) << "every picture the board names is in the bundle";

    auto dir = std::filesystem::path(DROMLY_BINARY_DIR) / "screenshots";
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "board.png").string();
    std::string error;
    ASSERT_TRUE(platform::GameWindow::screenshot(app->framework().stagePtr(), path, error)) << error;
    auto picture = platform::TextureLoader::decode(path, false, error);
    ASSERT_TRUE(picture) << error;

    // Each plain cube shows its colour in its body, left of its emblem.
    const std::vector<std::function<bool(const Rgb&)>> colours = {
        [](const Rgb& c) { return c.r > 150 && c.g < 110 && c.b < 110; },  // red
        [](const Rgb& c) { return c.r > 180 && c.g > 130 && c.b < 90; },   // yellow
        [](const Rgb& c) { return c.g > 120 && c.r < 140 && c.b < 120; },  // green
        [](const Rgb& c) { return c.b > 150 && c.r < 120; },               // blue
        [](const Rgb& c) { return c.r > 110 && c.b > 150 && c.g < 110; },  // purple
    };
    const auto body = [&](int32_t column, int32_t row) {
        return pixelAt(*picture, BOARD_X + column * CELL + 13, BOARD_Y + (row + 0.5f) * CELL);
    };
    for (int32_t colour = 1; colour <= 5; ++colour) {
        const Rgb cube = body(colour - 1, 0);
        EXPECT_TRUE(colours[colour - 1](cube))
            << "cube " << colour << ": " << cube.r << "," << cube.g << "," << cube.b;
        // The jewel cube of that colour (one column left, red last) has its
        // colour too, and a jewel at its centre that no plain cube has.
        const int32_t column = (colour + 3) % 5;
        const Rgb jewelCube = body(column, 2);
        EXPECT_TRUE(colours[colour - 1](jewelCube)) << "jewel cube " << colour + 10 << ": " << jewelCube.r
                                                    << "," << jewelCube.g << "," << jewelCube.b;
        const Rgb gem = centreOf(*picture, column, 2, -4);
        EXPECT_GT(gem.b, 150) << "the jewel's cyan at the centre of jewel cube " << colour + 10;
        EXPECT_GT(gem.g, 150) << "the jewel's cyan at the centre of jewel cube " << colour + 10;
    }
    // Jelly is a clear slab with a pink edge: the cube under it keeps the
    // colour it has without jelly, and the edge shows inside the cell's top.
    const auto pink = [](const Rgb& c) { return c.r > 150 && c.b > 100 && c.g < 80; };
    const auto edged = [&](int32_t column, int32_t row) {
        for (int dy = 4; dy < 12; ++dy) {
            if (pink(pixelAt(*picture, BOARD_X + (column + 0.5f) * CELL, BOARD_Y + row * CELL + dy)))
                return true;
        }
        return false;
    };
    for (int32_t colour = 1; colour <= 5; ++colour) {
        const Rgb under = body(colour - 1, 1);
        EXPECT_TRUE(colours[colour - 1](under))
            << "cube " << colour << " under jelly: " << under.r << "," << under.g << "," << under.b;
        EXPECT_TRUE(edged(colour - 1, 1)) << "the jelly's edge over cube " << colour;
        EXPECT_FALSE(edged(colour - 1, 0)) << "no such edge on plain cube " << colour;
    }
    // The jelly alone over an empty cell: its edge, and the cell through
    // it; a hole shows the board's back.
    EXPECT_TRUE(edged(5, 1));
    EXPECT_TRUE(edged(3, 4));
    const Rgb throughJelly = centreOf(*picture, 5, 1);
    EXPECT_GT(throughJelly.b, throughJelly.r + 40) << "the empty cell shows through the slab";
    const Rgb hole = centreOf(*picture, 5, 0);
    const Rgb back = pixelAt(*picture, 10, 10);
    EXPECT_EQ(hole.r, back.r);
    EXPECT_EQ(hole.b, back.b);
    // The lit rim of the highlighted red group, against the unlit red cube.
    const auto rim = [&](int32_t column, int32_t row) {
        return pixelAt(*picture, BOARD_X + column * CELL + 6, BOARD_Y + (row + 0.5f) * CELL);
    };
    EXPECT_GT(rim(0, 3).g, rim(0, 0).g + 60) << "the lit rim is bright";
    EXPECT_GT(rim(2, 3).g, rim(0, 0).g + 60);
}

}  // namespace
}  // namespace dromly::testing
