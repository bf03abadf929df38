#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "HeadlessGame.h"
#include "RuntimeServices.h"
#include "core/events/ScreenEvent.h"
#include "core/managers/AssetsManager.h"
#include "core/managers/LayersManager.h"
#include "core/managers/ScreensManager.h"
#include "core/utils/AlignUtil.h"
#include "platform/display/DisplayFramework.h"
#include "platform/display/EventDispatcher.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/display/TouchPhase.h"
#include "platform/render/GameWindow.h"
#include "platform/storage/AppStorage.h"
#include "single/Context.h"
#include "single/controller/LoadController.h"
#include "single/events/GameEvent.h"
#include "single/events/ScoreEvent.h"
#include "single/model/GameModel.h"
#include "single/model/LevelsModel.h"
#include "single/model/LivesModel.h"
#include "single/view/GameApp.h"
#include "single/view/game/Board.h"
#include "single/view/game/Frame.h"
#include "single/view/game/Game.h"
#include "single/view/game/controllers/GameController.h"
#include "single/view/game/data/GameConsts.h"
#include "single/view/screens/GameScreen.h"
#include "tests/support/TempFolder.h"

namespace dromly {
namespace {

using platform::Value;

const std::string PACKAGE = std::string(DROMLY_BINARY_DIR) + "/data";

// A level played on the game screen of the game started the way `main`
// starts a headless run, with the art the build packages.
class BoardOnTheGameScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::AppStorage::DIRECTORY = _storage.path().string();
        AssetsManager::PACKAGE_PATH = PACKAGE;
        game = std::make_unique<HeadlessGame>(services);
        const LoadController& chain = Context::loadController();
        for (int frame = 0; frame < 600 && (chain.firstTimeLoading() || !chain.loadingFinished()); ++frame)
            game->advanceFrame();
        ASSERT_FALSE(chain.firstTimeLoading()) << "the start-up did not feed the models";
        Context::livesModel().loadLives({{"lives", 5}, {"lifeSlots", 5}, {"freeLives", 0}});
    }
    void TearDown() override {
        game.reset();
        AssetsManager::BASE_PATH = ".";
        AssetsManager::PACKAGE_PATH = ".";
        platform::AppStorage::DIRECTORY.clear();
    }

    void frames(int count) {
        for (int i = 0; i < count; ++i)
            game->advanceFrame();
    }

    // Enters the level through the screen manager, as the level start panel
    // does, and waits for the level start to release the engine.
    void enterLevel(const std::vector<std::string>& rows, int32_t moves = 20) {
        Value layout = Value::array();
        for (const std::string& row : rows)
            layout.push_back(row);
        Context::levelsModel().loadLevels(
            Value::array({Value::array({1, "score", {30, 60, 100}, {{"moves", moves}, {"score", 1000}}, layout})}));
        ScreenEvent change(ScreenEvent::CHANGE_SCREEN, {{"screenName", GameApp::GAME_SCREEN},
                                                        {"initObj", {{"level", 1}, {"boosters", Value::array()}}}});
        Context::dispatcher()->dispatchEvent(change);
        for (int i = 0; i < 600 && !screen().getGame(); ++i)
            frames(1);
        ASSERT_NE(screen().getGame(), nullptr) << "the screen is built at its first show";
        ASSERT_NE(screen().getGame()->board(), nullptr);
        ASSERT_TRUE(GameController::isPaused()) << "held while the screen comes up";
        for (int i = 0; i < 60 && GameController::isPaused(); ++i)
            frames(1);
        ASSERT_FALSE(GameController::isPaused()) << "the level start releases the engine";
    }

    GameScreen& screen() {
        return *std::dynamic_pointer_cast<GameScreen>(Context::screensManager().getScreen(GameApp::GAME_SCREEN));
    }
    Board& board() { return *screen().getGame()->board(); }

    void touch(platform::TouchPhase phase, float x, float y) {
        game->stage().touchProcessor().enqueue(0, phase, x, y);
        frames(1);
    }
    // A finger down and up again on a stage point.
    void tapAt(float x, float y) {
        touch(platform::TouchPhase::Began, x, y);
        touch(platform::TouchPhase::Ended, x, y);
    }
    platform::Point origin() const { return GameConsts::GAME_FIELD_INIT_POINT; }

    RuntimeServices services;
    std::unique_ptr<HeadlessGame> game;
    TempFolder _storage;
};

TEST_F(BoardOnTheGameScreenTest, TheBoardSitsInItsFrameWithEveryLayerOnItsOrigin) {
    ASSERT_NO_FATAL_FAILURE(enterLevel({"1 1 2 3 4", "2 9 3 4 5", "3 4 5 1 2", "4 5 1 2 3"}));
    Game& view = *screen().getGame();
    ASSERT_NE(view.frame(), nullptr);
    ASSERT_NE(view.board(), nullptr);
    EXPECT_TRUE(view.visible());
    EXPECT_EQ(view.board()->x(), view.frame()->x());
    EXPECT_EQ(view.board()->y(), view.frame()->y());
    const platform::Point boardOrigin(view.board()->x(), view.board()->y());
    EXPECT_EQ(origin(), boardOrigin);
    EXPECT_EQ(Context::gameModel().boardPos(), boardOrigin);
    // Centred on the stage by what the frame draws.
    const platform::Rectangle drawn = view.frame()->getBounds(&view);
    EXPECT_NEAR(drawn.x + drawn.width / 2, AlignUtil::STAGE_WIDTH / 2.0, 1);
    for (int32_t number : {LayersManager::GAME_OVERLAY_LAYER, LayersManager::GAME_POINTS_LAYER}) {
        platform::Sprite* layer = Context::layersManager().getLayer(number);
        EXPECT_EQ(platform::Point(layer->x(), layer->y()), boardOrigin) << "layer " << number;
    }
    for (const platform::SpritePtr& layer : {GameScreen::gameDebrisLayer, GameScreen::gameOverlayLayer}) {
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->parent(), &screen());
        EXPECT_EQ(platform::Point(layer->x(), layer->y()), boardOrigin);
        EXPECT_TRUE(layer->visible());
        EXPECT_FALSE(layer->touchable());
    }
    EXPECT_NE(view.frame()->frameImage(), nullptr) << "drawn once into one texture";
    EXPECT_GT(board().layerGameObjects()->numChildren(), 0) << "the cubes are on the board";
}

TEST_F(BoardOnTheGameScreenTest, ATapOnAGroupSpendsAMoveAndATapAboveTheGridDoesNot) {
    ASSERT_NO_FATAL_FAILURE(enterLevel({"1 1 2 3 4", "2 3 3 4 5", "3 4 5 1 2", "4 5 1 2 3"}));
    const platform::Point o = origin();
    ASSERT_EQ(Context::gameModel().movesLeft(), 20);
    // 7 units down is still above the touch grid: row -1.
    tapAt(o.x + 40, o.y + 7);
    frames(60);
    EXPECT_EQ(Context::gameModel().movesLeft(), 20);
    EXPECT_EQ(board().prevTouchedCell(), platform::Point(0, -1));
    // 8 units down is row 0: the two red cubes of (0, 0) and (1, 0).
    tapAt(o.x + 40, o.y + 8);
    frames(60);
    EXPECT_EQ(Context::gameModel().movesLeft(), 19);
}

TEST_F(BoardOnTheGameScreenTest, APauseThatLocksTheBoardStopsTapsUntilTheResume) {
    ASSERT_NO_FATAL_FAILURE(enterLevel({"1 1 2 2 4", "2 3 3 4 5", "3 4 5 1 2", "4 5 1 2 3"}));
    const platform::Point o = origin();
    Context::gameModel().pauseGame(true);
    tapAt(o.x + 40, o.y + 40);
    frames(60);
    EXPECT_EQ(Context::gameModel().movesLeft(), 20);
    Context::gameModel().resumeGame();
    tapAt(o.x + 40, o.y + 40);
    frames(60);
    EXPECT_EQ(Context::gameModel().movesLeft(), 19);
}

TEST_F(BoardOnTheGameScreenTest, AScoreFloatsOverTheBoardInItsColourAndGoes) {
    ASSERT_NO_FATAL_FAILURE(enterLevel({"1 1 2 3 4", "2 3 3 4 5"}));
    platform::Sprite& points = *Context::layersManager().getLayer(LayersManager::GAME_POINTS_LAYER);
    const int before = points.numChildren();
    ScoreEvent update(ScoreEvent::SCORE_UPDATE, {{"pos", {{"x", 80}, {"y", 160}}}, {"score", 1234567}, {"color", 3}});
    Context::dispatcher()->dispatchEvent(update);
    ASSERT_EQ(points.numChildren(), before + 1);
    auto text = std::dynamic_pointer_cast<platform::TextField>(points.getChildPtrAt(before));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), "1,234,567");
    EXPECT_EQ(text->fontName(), "Merge Pro Bold Green");
    EXPECT_TRUE(platform::TextField::hasFont("Merge Pro Bold Green")) << "the bitmap face is registered";
    EXPECT_FLOAT_EQ(text->x(), 120);
    EXPECT_FLOAT_EQ(text->y(), 200);
    frames(22);  // 0.37 s: risen 15 units, still opaque
    EXPECT_NEAR(text->y(), 185, 1);
    EXPECT_NEAR(text->alpha(), 1, 0.01);
    frames(23);  // fading while rising 15 more
    EXPECT_NEAR(text->y(), 170, 1);
    EXPECT_LT(text->alpha(), 0.05);
    frames(2);
    EXPECT_EQ(text->parent(), nullptr);
    EXPECT_EQ(points.numChildren(), before);
}

TEST_F(BoardOnTheGameScreenTest, TheEndOfTheLevelEmptiesTheEffectLayersAndDropsTheBoard) {
    ASSERT_NO_FATAL_FAILURE(enterLevel({"1 1 2 3 4", "2 3 3 4 5"}));
    auto leftover = std::make_shared<platform::Sprite>();
    GameScreen::gameOverlayLayer->addChild(leftover);
    GameEvent end(GameEvent::END_GAME);
    Context::dispatcher()->dispatchEvent(end);
    EXPECT_EQ(GameScreen::gameOverlayLayer->numChildren(), 0);
    EXPECT_TRUE(leftover->disposed());
    EXPECT_EQ(screen().getGame()->board(), nullptr);
    EXPECT_EQ(screen().getGame()->frame(), nullptr);
    EXPECT_NE(GameScreen::gameDebrisLayer, nullptr) << "the layers stay with the screen";
}

TEST_F(BoardOnTheGameScreenTest, TheScreenshotShowsTheBoardInItsFrame) {
    ASSERT_NO_FATAL_FAILURE(enterLevel({"1 2 3 4 5 1 2", "2 3 9 9 1 2 3", "3 4 9 9 2 3 4", "4 5 1 2 3 4 5", "5 1 2 3 4 5 1"}));
    frames(30);
    const std::string path = (std::filesystem::path(_storage.path()) / "board.png").string();
    std::string error;
    ASSERT_TRUE(platform::GameWindow::screenshot(game->app().framework().stagePtr(), path, error)) << error;
    if (const char* keep = std::getenv("DROMLY_KEEP_SCREENSHOT"))
        std::filesystem::copy_file(path, keep, std::filesystem::copy_options::overwrite_existing);
}

}  // namespace
}  // namespace dromly
