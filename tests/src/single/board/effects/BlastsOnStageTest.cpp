// Blasts as the started game draws them: the board bundle loaded from the
// packaged data by the game's asset manager, a board of cubes on the stage,
// a row bomb and a cross bomb set off and drawn mid-blast (the row's blue
// streak along its row, the cross's yellow burst), written to
// screenshots/blasts.png; and a two-column combination's grow clip.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>

#include "core/managers/AssetsManager.h"
#include "core/managers/LayersManager.h"
#include "platform/display/Quad.h"
#include "platform/render/GameWindow.h"
#include "platform/render/TextureLoader.h"
#include "single/board/runtime/BoardRuntime.h"
#include "tests/src/single/board/managers/BombFixture.h"

namespace dromly::testing {
namespace {

struct Rgb {
    int r, g, b;
};

// The pixels lie row by row, four bytes each. In a picture 768 wide, (360, 528) starts at byte
// (528 * 768 + 360) * 4 = 1623456. The point must lie inside the picture, as no range is checked.
Rgb pixelAt(const platform::ConcreteTexture::Pixels& picture, float x, float y) {
    size_t i = (static_cast<size_t>(y) * picture.width + static_cast<size_t>(x)) * 4;
    return {picture.rgba[i], picture.rgba[i + 1], picture.rgba[i + 2]};
}

class BlastsOnStage : public BombFixture {
protected:
    void SetUp() override {
        BombFixture::SetUp();
        // Lets go of the effects set so far before the view is switched on, so that the drawn ones
        // can take their place.
        GameBoardManager::setEffects(nullptr);
        BoardRuntime::HAS_VIEW = true;
        bool loaded = false;
        Context::assetsManager().loadAssets({"/anim/game_objects1.zip"}, [&] { loaded = true; });
        // Loading finishes while frames run. The bound of 120 turns a load that never finishes
        // into a failed assertion instead of an endless loop.
        for (int i = 0; i < 120 && !loaded; ++i)
            frames(1);
        ASSERT_TRUE(loaded);
    }

    // The board at the stage's top-left corner, over a dark backdrop.
    void showBoard() {
        platform::Sprite* screens = Context::layersManager().getLayer(LayersManager::SCREENS_LAYER);
        // Added first, so it lies behind the board and fills whatever the board leaves open.
        screens->addChild(std::make_shared<platform::Quad>(768, 1024, 0x203060));
        screens->addChild(objectsLayer);
    }

    // Uses EXPECT throughout, because ASSERT cannot leave a function that returns a value. The
    // caller has to check the result before reading pixels from it.
    std::optional<platform::ConcreteTexture::Pixels> screenshot(const std::string& name) {
        auto dir = std::filesystem::path(DROMLY_BINARY_DIR) / "screenshots";
        std::filesystem::create_directories(dir);
        const std::string path = (dir / name).string();
        std::string error;
        EXPECT_TRUE(platform::GameWindow::screenshot(app->framework().stagePtr(), path, error)) << error;
        auto picture = platform::TextureLoader::decode(path, false, error);
        EXPECT_TRUE(picture) << error;
        return picture;
    }

    // Looks at the console lines since the last clear, so the tests clear the console just before
    // they set off their effects.
    void expectNothingMissing() {
        for (const std::string& line : console)
            EXPECT_EQ(line.find("missing"), std::string::npos) << line;
    }
};

TEST_F(BlastsOnStage, ARowBlastDrawsItsStreakAlongTheRowAndACrossItsBurst) {
    play({{{4, 2}, "100"}, {{4, 6}, "102"}});
    showBoard();
    settle();
    console.clear();
    bombs().activateBombAndExplode(bombAt(4, 2));
    bombs().activateBombAndExplode(bombAt(4, 6));
    // Runs to 600 ms after the bombs were set off, a moment when both blasts are still being
    // drawn.
    runUntil(GameController::tick() + 400 + 200);
    expectNothingMissing();
    auto picture = screenshot("blasts.png");
    ASSERT_TRUE(picture);
    // Far along the row, between two cells' pictures, the streak is blue.
    const Rgb streak = pixelAt(*picture, 8 * 80 + 40, 2 * 80 + 48);
    EXPECT_GT(streak.b, streak.r + 30) << "the row's blue streak reaches the last column";
    const Rgb burst = pixelAt(*picture, 4 * 80 + 40, 6 * 80 + 48 + 30);
    EXPECT_GT(std::min(burst.r, burst.g), burst.b + 60) << "the cross's yellow burst on its cell";
    // Three columns left of the cross bomb and three rows below it, at (120, 768), so it lies on
    // the bomb's diagonal.
    const Rgb diagonal = pixelAt(*picture, 1 * 80 + 40, 9 * 80 + 48);
    EXPECT_GT(std::min(diagonal.r, diagonal.g), diagonal.b + 60) << "its streaks run on past the board";
}

TEST_F(BlastsOnStage, TwoColumnBombsGrowIntoThreeBeforeTheyGoOff) {
    play({{{4, 4}, "101"}, {{4, 5}, "101"}});
    showBoard();
    settle();
    console.clear();
    tap(4, 4);
    // Late enough for the two side bombs to have grown, and early enough that the three have not
    // gone off.
    seconds(0.6);
    expectNothingMissing();
    auto picture = screenshot("combination.png");
    ASSERT_TRUE(picture);
    for (int32_t column : {3, 5}) {
        bool cyan = false;
        // Tries points up to 20 above and below the middle of the cell and stops at the first cyan
        // one, so the check does not hang on one exact pixel of the clip.
        for (float dy = -20; dy <= 20 && !cyan; dy += 2) {
            const Rgb side = pixelAt(*picture, static_cast<float>(column * 80 + 40), 4 * 80 + 48 + dy);
            // Green decides here. The backdrop has red 32, green 48 and blue 96, so it passes the
            // blue test (96 > 92) but not the green one (48 is not above 62).
            cyan = side.b > side.r + 60 && side.g > side.r + 30;
        }
        EXPECT_TRUE(cyan) << "a cyan column bomb beside the tapped one, column " << column;
    }
}

TEST_F(BlastsOnStage, AColourCombinationSendsItsBeamsToTheCubesItTurnsIntoBombs) {
    play({{{4, 4}, "101"}, {{4, 5}, "104"}});
    showBoard();
    settle();
    console.clear();
    tap(4, 4);
    // That is 1.25 s after the tap. The count of two bombs below holds for this moment, so a
    // change in the beams' timing has to be followed here.
    seconds(0.5 + 0.3 * 2 + 0.15);
    expectNothingMissing();
    auto picture = screenshot("colour_combination.png");
    ASSERT_TRUE(picture);
    // Counts only column bombs still on the board; empty entries of the object list are skipped.
    const std::vector<GameObjectPtr> made = [] {
        std::vector<GameObjectPtr> bombs;
        for (const GameObjectPtr& object : GameFieldView::objects()) {
            if (object && object->isOnBoard() &&
                object->objectType() == GameObjectId::OBJECT_BOMB_COLUMN_BOMB)
                bombs.push_back(object);
        }
        return bombs;
    }();
    EXPECT_EQ(made.size(), 2u) << "two beams have landed, each leaving a column bomb";
}

}  // namespace
}  // namespace dromly::testing
