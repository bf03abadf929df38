/*
 * Plays boards of several sizes in phone, tablet and wide windows and checks that the board fits
 * between the bars and that taps land on the cell they are aimed at. The fixture starts the game,
 * loads a single made-up level of the wanted size and waits until the board takes taps with no
 * panel open. The test then compares bounds measured on the stage, checks that the scale and
 * origin shared by the board, the constants and the overlay layers agree, and taps the corner
 * cells and the middle one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/managers/PopUpManager.h"
#include "platform/display/Stage.h"
#include "single/Context.h"
#include "single/board/controllers/GameController.h"
#include "single/board/objects/AbstractGameObject.h"
#include "single/board/registry/GameFieldView.h"
#include "single/board/types/GameConsts.h"
#include "single/model/GameModel.h"
#include "single/model/LevelsModel.h"
#include "single/view/GameApp.h"
#include "single/view/bars/LongBar.h"
#include "single/view/game/Board.h"
#include "single/view/game/Frame.h"
#include "single/view/game/Game.h"
#include "single/view/panels/SettingsPanel2.h"
#include "single/view/screens/GameScreen.h"
#include "tests/support/GameRunFixture.h"

namespace dromly {
namespace {

using platform::Value;

// One run of the test: a window in pixels and a board size in cells.
struct Case {
    Options::WindowSize window;
    int columns;
    int rows;
};

// Gives a run a readable name such as 450x800_board9x9. Test names may hold only letters, digits
// and underscores and must be unique, so two cases with the same window and board would clash.
std::string nameOf(const ::testing::TestParamInfo<Case>& info) {
    const Case& c = info.param;
    return std::to_string(c.window.width) + "x" + std::to_string(c.window.height) + "_board" +
           std::to_string(c.columns) + "x" + std::to_string(c.rows);
}

// A board of the given size played on the game screen of the game started the
// way `main` starts a headless run, in a window of a phone or a tablet.
class BoardFitsTheStageTest : public testing::GameRunFixture, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override {
        startGame(false, GetParam().window);
        withoutTryAgainAlert();
        // The level is entered only after the packaged data has been fed, so the start-up cannot
        // load its own over the test's level.
        ASSERT_NO_FATAL_FAILURE(untilStartUpFed());
        fullLives();
    }

    // Rows of cubes in no group of two, so a tap moves nothing.
    static std::vector<std::string> rowsOf(int columns, int rows) {
        // Neighbours in a row differ by 1 and neighbours in a column by 2, both modulo 5, so no
        // two touching cubes share a colour. Seven columns give 1 2 3 4 5 1 2 in the first row and
        // 3 4 5 1 2 3 4 in the second.
        std::vector<std::string> layout;
        for (int row = 0; row < rows; ++row) {
            std::string text;
            for (int column = 0; column < columns; ++column)
                text += std::to_string((column + 2 * row) % 5 + 1) + (column + 1 < columns ? " " : "");
            layout.push_back(text);
        }
        return layout;
    }

    // Waits in two stages, first for the engine to be released and then for the panels to go,
    // since an open panel could take the taps meant for the board.
    void enterLevel(int columns, int rows) {
        Value layout = Value::array();
        for (const std::string& row : rowsOf(columns, rows))
            layout.push_back(row);
        const int32_t level = 1;
        // The test's level is the only one passed in, and its number must match the one the game
        // screen is opened with below.
        Context::levelsModel().loadLevels(Value::array(
            {Value::array({level, "score", {30, 60, 100}, {{"moves", 20}, {"score", 1000}}, layout})}));
        // A tutorial still to be done could hold the level or limit which cells take a tap.
        tutorialsDoneUpTo(level);
        changeScreen(GameApp::GAME_SCREEN, {{"level", level}, {"boosters", Value::array()}});
        for (int i = 0; i < 600 && !levelTakesTaps(); ++i)
            frames(1);
        ASSERT_TRUE(levelTakesTaps()) << "the level start releases the engine";
        for (int i = 0; i < 120 && Context::popUpManager().panelsNo() > 0; ++i)
            frames(1);
        ASSERT_EQ(Context::popUpManager().panelsNo(), 0) << "the goal alert has slid out";
    }

    // Bounds are taken with no target space, so objects from different parents can be compared in
    // the same coordinates.
    static platform::Rectangle onStage(const platform::DisplayObject& object) {
        return object.getBounds(nullptr);
    }
    static Board& board() { return *gameScreen().getGame()->board(); }
};

TEST_P(BoardFitsTheStageTest, TheBoardLiesBetweenTheBarsAndATapOnACellsMiddleHitsThatCell) {
    const Case& c = GetParam();
    // A level that never starts must end the test here, because the game screen is dereferenced
    // next.
    ASSERT_NO_FATAL_FAILURE(enterLevel(c.columns, c.rows));
    GameScreen& screen = gameScreen();
    const Game& view = *screen.getGame();
    const platform::Rectangle frame = onStage(*view.frame());
    const platform::Rectangle topBar = onStage(*screen.getLongBar());
    const platform::Rectangle penguins = onStage(*board().layerGameCharacters());
    const platform::Rectangle level = onStage(*screen.txtLevel());
    const platform::Rectangle menu = onStage(*screen.settingsPanel());
    const platform::Stage& stage = *view.frame()->stage();

    EXPECT_GE(frame.top(), topBar.bottom()) << "below the top bar";
    EXPECT_LE(frame.bottom(), penguins.top()) << "above the penguins on their podium";
    EXPECT_LE(frame.bottom(), level.top()) << "above the level number";
    EXPECT_LE(frame.bottom(), menu.top()) << "above the settings menu";
    EXPECT_GE(frame.left(), 0);
    EXPECT_LE(frame.right(), stage.stageWidth());
    // One pixel of tolerance leaves room for rounding of the position.
    EXPECT_NEAR(frame.x + frame.width / 2, stage.stageWidth() / 2, 1) << "centred";

    // Everything drawn over the board is drawn at the board's scale and origin.
    const float scale = board().scaleX();
    // Cast to float so that both sides have the precision of the display object's scale.
    EXPECT_FLOAT_EQ(float(GameConsts::GAME_FIELD_SCALE), scale);
    EXPECT_FLOAT_EQ(float(Context::gameModel().boardScale()), scale);
    const platform::Point origin(board().x(), board().y());
    // The layers and the constants must follow the board in position as well as scale, or effects
    // would be drawn beside the cells they belong to.
    EXPECT_EQ(GameConsts::GAME_FIELD_INIT_POINT, origin);
    for (const platform::SpritePtr& layer : {GameScreen::gameDebrisLayer, GameScreen::gameOverlayLayer}) {
        EXPECT_FLOAT_EQ(layer->scaleX(), scale);
        EXPECT_EQ(platform::Point(layer->x(), layer->y()), origin);
    }

    // A tap on a cell's drawn middle is a tap on that cell.
    const std::vector<std::pair<int, int>> cells = {{0, 0},
                                                    {c.columns - 1, 0},
                                                    {c.columns / 2, c.rows / 2},
                                                    {0, c.rows - 1},
                                                    {c.columns - 1, c.rows - 1}};
    for (const auto& [column, row] : cells) {
        const platform::Point cell{float(column), float(row)};
        GameObjectPtr cube = GameController::getGameFieldView()->getTouchedObject(cell);
        // An empty cell would give no drawn bounds to aim at, so this stops before the container
        // is used.
        ASSERT_TRUE(cube && cube->container()) << "a cube in cell (" << column << ", " << row << ")";
        const platform::Rectangle drawn = onStage(*cube->container());
        // The tap is aimed at the picture's measured bounds and not at a position worked out from
        // the scale, so an offset between drawing and touch shows up as a wrong cell.
        tapAt({drawn.x + drawn.width / 2, drawn.y + drawn.height / 2});
        // The board keeps the last cell it was touched in. As no cube is in a group, the earlier
        // taps have moved nothing and the later cells still hold their cubes.
        EXPECT_EQ(board().prevTouchedCell(), platform::Point(float(column), float(row)))
            << "cell (" << column << ", " << row << ")";
    }
}

// The boards of 8 by 9 and 9 by 8 would reveal columns and rows being swapped, and the 760 by 700
// window is wider than it is tall, so height is the tighter limit there.
INSTANTIATE_TEST_SUITE_P(PhonesAndTablet, BoardFitsTheStageTest,
                         ::testing::Values(Case{{450, 800}, 9, 9}, Case{{450, 800}, 7, 7},
                                           Case{{720, 1280}, 9, 9}, Case{{768, 1024}, 9, 9},
                                           Case{{768, 1024}, 8, 9}, Case{{768, 1024}, 9, 8},
                                           Case{{768, 1024}, 7, 7}, Case{{760, 700}, 9, 9},
                                           Case{{760, 700}, 7, 7}),
                         nameOf);

}  // namespace
}  // namespace dromly
