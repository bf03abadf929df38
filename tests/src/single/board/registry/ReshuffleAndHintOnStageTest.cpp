// The reshuffle and the idle hint as the started game draws them: the
// application made the way `main` makes it, the board's bundles loaded from
// the packaged data, a level's board on the stage with the game overlay
// layer at its origin, drawn headless to screenshots/reshuffle.png (the
// cubes on their way into the sack) and screenshots/hint.png (sparkles on
// the group to tap).
#include <gtest/gtest.h>

#include <filesystem>

#include "core/managers/AssetsManager.h"
#include "core/managers/LayersManager.h"
#include "platform/display/Quad.h"
#include "platform/render/GameWindow.h"
#include "platform/render/TextureLoader.h"
#include "single/controller/AutoPopController.h"
#include "tests/src/single/board/EngineFixture.h"

namespace dromly::testing {
namespace {

constexpr float BOARD_X = 144;
constexpr float BOARD_Y = 272;
constexpr int CELL = GameConsts::BLOCK_SIZE;

struct Rgb {
    int r, g, b;
};

class ReshuffleAndHintOnStage : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        withView();
        bool loaded = false;
        Context::assetsManager().loadAssets({"/anim/game_common1.zip"}, [&] { loaded = true; });
        for (int i = 0; i < 240 && !loaded; ++i)
            frames(1);
        ASSERT_TRUE(loaded);
        console.clear();
        GameConsts::GAME_FIELD_INIT_POINT = platform::Point(BOARD_X, BOARD_Y);
        overlay().setX(BOARD_X);
        overlay().setY(BOARD_Y);
        auto back = std::make_shared<platform::Quad>(768, 1024, 0x16306a);
        screens().addChildAt(back, 0);
    }
    void TearDown() override {
        overlay().setX(0);
        overlay().setY(0);
        GameConsts::GAME_FIELD_INIT_POINT = platform::Point();
        EngineFixture::TearDown();
    }

    platform::Sprite& screens() { return *Context::layersManager().getLayer(LayersManager::SCREENS_LAYER); }
    platform::Sprite& overlay() {
        return *Context::layersManager().getLayer(LayersManager::GAME_OVERLAY_LAYER);
    }

    // The level's board in a container at the board origin on the screens
    // layer, as the game screen places it.
    void playOnStage(const std::vector<std::string>& rows) {
        playLevel(rows);
        auto board = std::make_shared<platform::Sprite>();
        board->setX(BOARD_X);
        board->setY(BOARD_Y);
        board->addChild(objectsLayer);
        board->addChild(charactersLayer);
        screens().addChild(board);
    }

    std::optional<platform::ConcreteTexture::Pixels> shoot(const std::string& name) {
        auto dir = std::filesystem::path(DROMLY_BINARY_DIR) / "screenshots";
        std::filesystem::create_directories(dir);
        const std::string path = (dir / name).string();
        std::string error;
        EXPECT_TRUE(platform::GameWindow::screenshot(app->framework().stagePtr(), path, error)) << error;
        auto picture = platform::TextureLoader::decode(path, false, error);
        EXPECT_TRUE(picture) << error;
        if (!picture)
            return std::nullopt;
        return *picture;
    }
    static Rgb pixelAt(const platform::ConcreteTexture::Pixels& picture, float x, float y) {
        size_t i = (static_cast<size_t>(y) * picture.width + static_cast<size_t>(x)) * 4;
        return {picture.rgba[i], picture.rgba[i + 1], picture.rgba[i + 2]};
    }
    static bool isBack(const Rgb& c) { return c.r == 0x16 && c.g == 0x30 && c.b == 0x6a; }
};

TEST_F(ReshuffleAndHintOnStage, TheCubesFlyIntoTheSackAndTheirCellsStandEmptyMeanwhile) {
    playOnStage({"1 1 1", "2 1 2"});
    GameObjectPtr cube = registry().createObject(2, 1, 0, true);
    ASSERT_TRUE(cube);
    cube->setIsStable(true);
    GameFieldView::updateMatrixes();
    registry().updateGameObjectsZOrder();
    Context::gameModel().startGame(LEVEL);
    Context::gameModel().setPlaying(true);
    for (int i = 0; i < 30 && !ReshuffleManager::isInProgress(); ++i)
        frames(1);
    ASSERT_TRUE(ReshuffleManager::isInProgress());
    // Every cube has left and none is back: in the sack, 3.2 to 3.4 s after
    // the request.
    seconds(3.3);
    EXPECT_FALSE(logged("missing")) << "the sack and the cubes are in the bundles";
    auto picture = shoot("reshuffle.png");
    ASSERT_TRUE(picture);
    for (int32_t row = 0; row < 2; ++row) {
        for (int32_t column = 0; column < 3; ++column)
            EXPECT_TRUE(
                isBack(pixelAt(*picture, BOARD_X + (column + 0.5f) * CELL, BOARD_Y + (row + 0.5f) * CELL)))
                << "cell " << column << "," << row << " is empty while its cube is away";
    }
    EXPECT_FALSE(isBack(pixelAt(*picture, ReshuffleManager::BAG_POINT.x, ReshuffleManager::BAG_POINT.y - 20)))
        << "the sack stands at its point";
    seconds(3.5);
    EXPECT_EQ(overlay().numChildren(), 0);
}

TEST_F(ReshuffleAndHintOnStage, TheHintSparklesOverTheGroupToTap) {
    playOnStage({"1 1 2", "3 4 5"});
    auto before = shoot("hint-before.png");
    seconds(8.2);
    ASSERT_EQ(GameControllerTestAccess::hints(*controller).state(), HintManager::STATE_SHOW_HINT);
    seconds(0.15);
    auto picture = shoot("hint.png");
    ASSERT_TRUE(picture && before);
    // Some pixel of the red pair changed under the sparkles; the others
    // stayed as they were.
    const auto changed = [&](int32_t column, int32_t row) {
        int count = 0;
        for (int y = 4; y < CELL - 4; y += 2) {
            for (int x = 4; x < CELL - 4; x += 2) {
                const Rgb a = pixelAt(*before, BOARD_X + column * CELL + x, BOARD_Y + row * CELL + y);
                const Rgb b = pixelAt(*picture, BOARD_X + column * CELL + x, BOARD_Y + row * CELL + y);
                count += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 60;
            }
        }
        return count;
    };
    EXPECT_GT(changed(0, 0) + changed(1, 0), 10);
    EXPECT_EQ(changed(2, 0), 0);
    EXPECT_EQ(changed(0, 1), 0);
}

}  // namespace
}  // namespace dromly::testing
