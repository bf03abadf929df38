// The bombs as the started game draws them: the application made the way
// `main` makes it, the board bundle loaded by the game's asset manager from
// the packaged data, the five bombs on a layer of the stage (the colour bomb
// armed, one highlighted, one with its target marker), drawn headless and
// written to screenshots/bombs.png.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/managers/AssetsManager.h"
#include "core/managers/LayersManager.h"
#include "platform/display/Quad.h"
#include "platform/render/GameWindow.h"
#include "platform/render/TextureLoader.h"
#include "single/board/controllers/GameController.h"
#include "single/board/objects/BombAreaBomb.h"
#include "single/board/objects/BombColorBomb.h"
#include "single/board/objects/BombColumnBomb.h"
#include "single/board/objects/BombCrossBomb.h"
#include "single/board/objects/BombRowBomb.h"
#include "single/board/runtime/BoardRuntime.h"
#include "tests/src/single/ShellFixture.h"

namespace dromly::testing {
namespace {

// Drawing and pixel reading share these numbers. Bomb i has its centre at x = 124 + 110 * i, so
// the five run from 124 to 564 on a stage 768 wide.
constexpr float ROW_Y = 400;
constexpr float FIRST_X = 124;
constexpr float SPACING = 110;

// Starts the whole shell at 768 by 1024 and keeps the controller and bombs as members, so that
// TearDown can release them in a fixed order while the shell still stands.
class BombsOnStage : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        // Set before the start, so that the start-up already reads from the build's packaged data.
        AssetsManager::PACKAGE_PATH = std::string(DROMLY_BINARY_DIR) + "/data";
        startMobile(androidFacts(), 768, 1024);
        firstContext();
    }
    void TearDown() override {
        // The bombs go before the controller, and both before the shell. The two statics are put
        // back because they outlive the fixture and would otherwise carry over into the next test
        // in the same process.
        bombs.clear();
        controller.reset();
        BoardRuntime::HAS_VIEW = false;
        AssetsManager::PACKAGE_PATH = ".";
        ShellFixture::TearDown();
    }

    // Loading finishes through a callback while frames run, so the clock is advanced until the
    // flag turns, for at most 120 frames. It has to come before the bombs are made, as they take
    // their clips from this bundle.
    void loadBoardBundle() {
        bool loaded = false;
        Context::assetsManager().loadAssets({"/anim/game_objects1.zip"}, [&] { loaded = true; });
        for (int i = 0; i < 120 && !loaded; ++i)
            clock.advanceFrames(1);
        ASSERT_TRUE(loaded);
    }

    platform::DisplayObjectContainerPtr boardLayer() {
        platform::Sprite* layer = Context::layersManager().getLayer(LayersManager::SCREENS_LAYER);
        // The layers manager hands out a raw pointer, while a bomb's init and addChild are used
        // here with a shared one, so ownership is taken from the sprite itself.
        return std::static_pointer_cast<platform::DisplayObjectContainer>(layer->sharedFromThis());
    }

    std::unique_ptr<GameController> controller;
    std::vector<std::shared_ptr<AbstractBomb>> bombs;
};

struct Rgb {
    int r, g, b;
};

// Pixels lie row by row with four bytes each, and the fourth is left out. In a picture 768 wide,
// the point 20, 20 starts at byte (20 * 768 + 20) * 4 = 61520. Fractions are cut off, and the
// point must lie inside the picture.
Rgb pixelAt(const platform::ConcreteTexture::Pixels& picture, float x, float y) {
    size_t i = (static_cast<size_t>(y) * picture.width + static_cast<size_t>(x)) * 4;
    return {picture.rgba[i], picture.rgba[i + 1], picture.rgba[i + 2]};
}

TEST_F(BombsOnStage, TheStartedGameDrawsEveryBombFromItsBundle) {
    EXPECT_TRUE(BoardRuntime::HAS_VIEW) << "the game's start-up turns the board's pictures on";
    controller = std::make_unique<GameController>();
    loadBoardBundle();
    // Drops what start-up and loading wrote, so the later search for "missing" sees just the
    // bombs' own messages.
    console.clear();

    // Added first so that it lies beneath the bombs and gives one even colour to compare them
    // with.
    auto backdrop = std::make_shared<platform::Quad>(768, 1024, 0x203060);
    boardLayer()->addChild(backdrop);
    bombs = {std::make_shared<BombRowBomb>(), std::make_shared<BombColumnBomb>(),
             std::make_shared<BombCrossBomb>(), std::make_shared<BombAreaBomb>(),
             std::make_shared<BombColorBomb>()};
    for (size_t i = 0; i < bombs.size(); ++i) {
        bombs[i]->init({bombs[i]->objectType(), boardLayer()});
        // A bomb is placed by its corner, 40 before its centre both ways: the first one stands at
        // 84, 360 and is centred on 124, 400.
        bombs[i]->setPosition(FIRST_X + SPACING * static_cast<float>(i) - 40, ROW_Y - 40);
        bombs[i]->setIsOnBoard(true);
        ASSERT_TRUE(bombs[i]->animation()->display()) << bombs[i]->animationName();
    }
    // A highlight takes hold only on a bomb that is on the board, so this has to follow the loop
    // above.
    bombs[0]->setIsHighlight(true);
    bombs[1]->bombTargetImage()->setVisible(true);
    bombs[1]->bombTargetImage()->gotoAndPlay(1);
    std::static_pointer_cast<BombColorBomb>(bombs[4])->activateColorBomb();
    clock.advanceFrames(9);
    for (const std::string& line : console)
        EXPECT_EQ(line.find("missing"), std::string::npos)
            << line << ": every clip the bombs name is in the bundle";

    auto dir = std::filesystem::path(DROMLY_BINARY_DIR) / "screenshots";
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "bombs.png").string();
    std::string error;
    ASSERT_TRUE(platform::GameWindow::screenshot(app->framework().stagePtr(), path, error)) << error;
    // The saved file is read back, so the checks below cover the picture as it was written.
    auto picture = platform::TextureLoader::decode(path, false, error);
    ASSERT_TRUE(picture) << error;

    // Each bomb covers its cell's centre with its own colours.
    const Rgb background = pixelAt(*picture, 20, 20);
    for (size_t i = 0; i < bombs.size(); ++i) {
        Rgb centre = pixelAt(*picture, FIRST_X + SPACING * static_cast<float>(i), ROW_Y);
        // The differences of the three channels are added up. Against the backdrop's 32, 48, 96, a
        // centre of 60, 60, 60 gives 28 + 12 + 36 = 76 and passes.
        EXPECT_GT(std::abs(centre.r - background.r) + std::abs(centre.g - background.g) +
                      std::abs(centre.b - background.b),
                  60)
            << bombs[i]->animationName();
    }
    // The red ring of the target marker around the column bomb, 8 pixels
    // below the bomb's centre.
    bool red = false;
    // Walks left from the column bomb's centre at x = 234, from 214 to 190, and stops at the first
    // clearly red pixel. Red must beat both other channels by more than 80, so 200, 100, 100
    // counts and 200, 130, 100 does not.
    for (float dx = 20; dx <= 44 && !red; ++dx) {
        Rgb ring = pixelAt(*picture, FIRST_X + SPACING - dx, ROW_Y + 8);
        red = ring.r > 150 && ring.r > ring.g + 80 && ring.r > ring.b + 80;
    }
    EXPECT_TRUE(red) << "the red penguin's marker left of the column bomb";
}

}  // namespace
}  // namespace dromly::testing
