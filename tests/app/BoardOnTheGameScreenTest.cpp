/*
 * Plays single levels on the game screen of a headless run and checks how the board, its frame,
 * the effect layers, the booster previews and the models behave together. Tests go through
 * enterLevel, which loads a catalogue of one level, except for the one that watches the screen's
 * layers appear. A test then sends touches or dispatches events, steps time with frames, 60 to the
 * second, and reads the outcome from the view tree and from Context. Much of that state is static
 * or class-wide, such as the stage height, the first-run flag and the effect layers, so a test
 * that changes a static value has to have it put back for the next one.
 */
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "HeadlessGame.h"
#include "RuntimeServices.h"
#include "core/events/ScreenEvent.h"
#include "core/managers/AssetsManager.h"
#include "core/managers/LayersManager.h"
#include "core/managers/PopUpManager.h"
#include "core/managers/ScreensManager.h"
#include "core/managers/SoundsManager.h"
#include "core/ui/CustomCursor.h"
#include "core/utils/AlignUtil.h"
#include "platform/display/DisplayFramework.h"
#include "platform/display/EventDispatcher.h"
#include "platform/display/EventListener.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/display/TouchPhase.h"
#include "platform/render/GameWindow.h"
#include "platform/storage/AppStorage.h"
#include "single/Context.h"
#include "single/board/controllers/GameController.h"
#include "single/board/managers/CharacterManager.h"
#include "single/board/managers/FinalManager.h"
#include "single/board/managers/GoalManager.h"
#include "single/board/runtime/HeadlessGoalsBar.h"
#include "single/board/types/GameConsts.h"
#include "single/controller/EventsMap.h"
#include "single/controller/LoadController.h"
#include "single/controller/SetupMap.h"
#include "single/events/GameEvent.h"
#include "single/events/HelperEvent.h"
#include "single/events/OpenAlertEvent.h"
#include "single/events/ScoreEvent.h"
#include "single/model/BoardConfig.h"
#include "single/model/GameModel.h"
#include "single/model/HelpersModel.h"
#include "single/model/LevelsModel.h"
#include "single/model/LivesModel.h"
#include "single/view/GameApp.h"
#include "single/view/game/Board.h"
#include "single/view/game/Frame.h"
#include "single/view/game/Game.h"
#include "single/view/screens/GameScreen.h"
#include "tests/support/ClassWideSlots.h"
#include "tests/support/GameRunFixture.h"

namespace dromly {
namespace {

using platform::Value;
using testing::ClassWideSlot;
using testing::classWideSlots;

// A level played on the game screen of the game started the way `main`
// starts a headless run, with the art the build packages.
class BoardOnTheGameScreenTest : public testing::GameRunFixture {
protected:
    void SetUp() override {
        startGame();
        // These tests play a level.
        withoutTryAgainAlert();
        // A fatal assertion inside a helper returns from that helper only. The wrapper makes its
        // failure end the caller too, so no test goes on with a game that did not come up.
        ASSERT_NO_FATAL_FAILURE(untilStartUpFed());
        fullLives();
        ASSERT_NO_FATAL_FAILURE(loadPackagedSounds());
    }
    // Runs after a failed test as well, so the first-run flag is put back even when an assertion
    // ended the test early. The flag is static and would otherwise carry over into the next test
    // of the process.
    void TearDown() override {
        GameRunFixture::TearDown();
        SetupMap::FIRST_RUN_SESSION = _firstRun;
    }

    // Enters the level through the screen manager, as the level start panel
    // does, and waits for the level start to release the engine.
    // A level of goals when `tasks` are given, else one of score.
    void enterLevel(const std::vector<std::string>& rows, int32_t moves = 20, int32_t level = 1,
                    const Value& tasks = nullptr) {
        // One string for each row, top row first, with a number for each cell. "1 1 2 3 4" is a
        // row of five cells.
        Value layout = Value::array();
        for (const std::string& row : rows)
            layout.push_back(row);
        // The tasks, when given, go into this same object beside moves and score. The score of
        // 1000 is there in both kinds of level.
        Value settings = {{"moves", moves}, {"score", 1000}};
        if (!tasks.is_null())
            settings["tasks"] = tasks;
        // The catalogue holds this level alone. Its second entry, "score" or "tasks", has to agree
        // with whether settings carries a tasks list, so both are chosen by the same null check.
        Context::levelsModel().loadLevels(Value::array(
            {Value::array({level, tasks.is_null() ? "score" : "tasks", {30, 60, 100}, settings, layout})}));
        // The board stands in for the level's own, past its tutorial.
        tutorialsDoneUpTo(level);
        changeScreen(GameApp::GAME_SCREEN, {{"level", level}, {"boosters", Value::array()}});
        // The bound of 600 frames, ten seconds of game time, keeps a screen that never comes up
        // from hanging the run. The loop then just ends and the assertion below reports it.
        for (int i = 0; i < 600 && !gameScreen().getGame(); ++i)
            frames(1);
        ASSERT_NE(gameScreen().getGame(), nullptr) << "the screen is built at its first show";
        ASSERT_NE(gameScreen().getGame()->board(), nullptr);
        // Without this check the wait below could end at once on an engine that was never held,
        // and the release would be proved by nothing.
        ASSERT_TRUE(GameController::isPaused()) << "held while the screen comes up";
        // The goal alert first: it leaves by itself after two seconds.
        for (int i = 0; i < 400 && GameController::isPaused(); ++i)
            frames(1);
        ASSERT_FALSE(GameController::isPaused()) << "the level start releases the engine";
        for (int i = 0; i < 120 && Context::popUpManager().panelsNo() > 0; ++i)
            frames(1);
        // Tests start with no panel up, so a touch they send meets the board and not the goal
        // alert.
        ASSERT_EQ(Context::popUpManager().panelsNo(), 0) << "the goal alert has slid out";
    }

    // Dereferences without a check, so it may be called only once enterLevel has succeeded and
    // before the level ends. After END_GAME the game's board() is null.
    Board& board() { return *gameScreen().getGame()->board(); }

    // Returns a copy of a static point that the layout publishes anew when the stage is resized. A
    // value kept from before a resize may be out of date, so read it again afterwards.
    platform::Point origin() const { return GameConsts::GAME_FIELD_INIT_POINT; }
    // Past a player's first steps: not the first run of the game here.
    void previewsShown() {
        // Reads the flag again at the moment of the change, so TearDown puts back what the test
        // found here and not what stood when the fixture was constructed.
        _firstRun = SetupMap::FIRST_RUN_SESSION;
        SetupMap::FIRST_RUN_SESSION = false;
    }

    // Filled at construction, so TearDown has a value to put back even in tests that never call
    // previewsShown, including one that sets the flag directly.
    bool _firstRun = SetupMap::FIRST_RUN_SESSION;
};

// Board, frame, model, published origin and effect layers each keep the same position. They are
// compared exactly, since effects placed in board units would be drawn off their cells if one of
// them were shifted.
TEST_F(BoardOnTheGameScreenTest, TheBoardSitsInItsFrameWithEveryLayerOnItsOrigin) {
    ASSERT_NO_FATAL_FAILURE(enterLevel({"1 1 2 3 4", "2 9 3 4 5", "3 4 5 1 2", "4 5 1 2 3"}));
    Game& view = *gameScreen().getGame();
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
    // The bounds cover what the frame draws, rim included, so this checks the visible picture and
    // not just the frame's x. One unit of tolerance allows for rounding.
    EXPECT_NEAR(drawn.x + drawn.width / 2, AlignUtil::STAGE_WIDTH / 2.0, 1);
    for (int32_t number : {LayersManager::GAME_OVERLAY_LAYER, LayersManager::GAME_POINTS_LAYER}) {
        platform::Sprite* layer = Context::layersManager().getLayer(number);
        EXPECT_EQ(platform::Point(layer->x(), layer->y()), boardOrigin) << "layer " << number;
    }
    // These two layers are children of the screen and are reached through static pointers, while
    // the two above come from the layers manager. Both pairs have to share the board's origin.
    for (const platform::SpritePtr& layer : {GameScreen::gameDebrisLayer, GameScreen::gameOverlayLayer}) {
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->parent(), &gameScreen());
        EXPECT_EQ(platform::Point(layer->x(), layer->y()), boardOrigin);
        EXPECT_TRUE(layer->visible());
        EXPECT_FALSE(layer->touchable());
    }
    EXPECT_NE(view.frame()->frameImage(), nullptr) << "drawn once into one texture";
    EXPECT_GT(board().layerGameObjects()->numChildren(), 0) << "the cubes are on the board";
}

// With the grid starting 8 units down and cells of 80, a touch at 7 gives (7 - 8) / 80, which
// rounds down to row -1. At 8 it gives exactly 0. Column 40 / 80 is 0 in both cases, so a single
// unit of height decides whether the move is spent.
TEST_F(BoardOnTheGameScreenTest, ATapOnAGroupSpendsAMoveAndATapAboveTheGridDoesNot) {
    ASSERT_NO_FATAL_FAILURE(enterLevel({"1 1 2 3 4", "2 3 3 4 5", "3 4 5 1 2", "4 5 1 2 3"}));
    const platform::Point o = origin();
    ASSERT_EQ(Context::gameModel().movesLeft(), 20);
    // 7 units down is still above the touch grid: row -1.
    tapAt({o.x + 40, o.y + 7});
    // A second of game time passes before the check, so a move spent late would still be noticed.
    frames(60);
    EXPECT_EQ(Context::gameModel().movesLeft(), 20);
    // The touch above the grid is still recorded as a cell. That row -1 shows that the tap reached
    // the board and was turned down there, not lost on the way.
    EXPECT_EQ(board().prevTouchedCell(), platform::Point(0, -1));
    // 8 units down is row 0: the two red cubes of (0, 0) and (1, 0).
    tapAt({o.x + 40, o.y + 8});
    frames(60);
    EXPECT_EQ(Context::gameModel().movesLeft(), 19);
}

// A board without a game screen reckons each goal's icon from the layout
// data where the screen's bar draws it, across the board, so a headless run
// sends a group off in the order the game does. (Its height decides nothing.)
TEST_F(BoardOnTheGameScreenTest, TheHeadlessGoalsBarPutsEachIconWhereTheScreensBarDrawsIt) {
    const int goals = 3;
    Value tasks = Value::array();
    // Three goals of different colours, targets 1, 2 and 3, so that the bar has a first, a middle
    // and a last icon to compare.
    for (int i = 0; i < goals; ++i)
        tasks.push_back({{"taskType", "colorTask"}, {"target", i + 1}, {"amount", 30}});
    ASSERT_NO_FATAL_FAILURE(
        enterLevel({"1 1 2 3 4 5", "2 3 3 4 5 1", "3 4 5 1 2 3", "4 5 1 2 3 4"}, 20, 1, tasks));
    const HeadlessGoalsBar headless;
    for (int goal = 0; goal < goals; ++goal) {
        // This is the bar of the running game screen, which serves as the reference. The headless
        // one is built separately and asked for the same goals.
        const platform::Point drawn = GoalManager::getGoalsBar().goalIconPosition(goal);
        EXPECT_NEAR(headless.goalIconPosition(goal).x, drawn.x, 1) << "goal " << goal;
    }
    // Side by side: the first left of the board's middle, the last right of it.
    EXPECT_LT(headless.goalIconPosition(0).x, 6 * 80 / 2 - 40);
    // Six columns of 80 make the board 480 wide with its middle at 240. The first icon has to lie
    // left of 200 and the last one right of 280, which also rules out icons stacked on one spot.
    EXPECT_GT(headless.goalIconPosition(2).x, 6 * 80 / 2 + 40);
}

// The touch grid lies 8 units below the cells: each edge of a cell, by the
// rule the board turns its touches into cells with, from the board's origin
// on this screen.
TEST_F(BoardOnTheGameScreenTest, TheTouchGridsEdgesFallOnTheRightCells) {
    ASSERT_NO_FATAL_FAILURE(enterLevel({"1 1 2 3 4", "2 3 3 4 5", "3 4 5 1 2", "4 5 1 2 3"}));
    const platform::Point o = origin();
    // dx and dy are offsets from the board's origin, and cell is the column and row expected
    // there.
    struct Case {
        float dx, dy;
        platform::Point cell;
    };
    // Rows follow (dy - 8) / 80 rounded down: 87 gives 0.99 and stays in row 0, while 88 gives 1.
    // Columns follow dx / 80: 79 is still column 0 and 80 is column 1. At dx -1 the result has to
    // be -1; cutting off the fraction would give 0 and turn a touch beside the board into one on
    // its first column. The last case is the far corner of the 5 by 4 grid.
    for (const Case& c : std::vector<Case>{{40, 7, {0, -1}},
                                           {40, 8, {0, 0}},
                                           {40, 87, {0, 0}},
                                           {40, 88, {0, 1}},
                                           {79, 40, {0, 0}},
                                           {80, 40, {1, 0}},
                                           {-1, 40, {-1, 0}},
                                           {399, 327, {4, 3}}})
        EXPECT_EQ(Board::touchedCell({o.x + c.dx, o.y + c.dy}, o, 1), c.cell)
            << "at (ox + " << c.dx << ", oy + " << c.dy << ")";
}

// cellCentre and touchedCell have to be inverse to each other, including the 8 units the touch
// grid lies lower. The cells tapped are two opposite corners and one inside the board.
TEST_F(BoardOnTheGameScreenTest, ACellsCentreIsTouchedAsThatCell) {
    ASSERT_NO_FATAL_FAILURE(enterLevel({"1 1 2 3 4", "2 3 3 4 5", "3 4 5 1 2", "4 5 1 2 3"}));
    for (const platform::Point cell : {platform::Point(0, 0), platform::Point(4, 3), platform::Point(2, 1)}) {
        tapAt(Board::cellCentre(cell, origin(), 1));
        EXPECT_EQ(board().prevTouchedCell(), cell);
    }
    // Half a cell from the middle is the next cell.
    const platform::Point middle = Board::cellCentre({1, 1}, origin(), 1);
    // The centre of (1, 1) lies at 120, 128 from the origin. Adding 40 gives 160, 168, and 160 /
    // 80 and (168 - 8) / 80 are both 2. Taking off 39 gives 81, 89, which is still column 1 and
    // row 1.
    EXPECT_EQ(Board::touchedCell({middle.x + 40, middle.y + 40}, origin(), 1), platform::Point(2, 2));
    EXPECT_EQ(Board::touchedCell({middle.x - 39, middle.y - 39}, origin(), 1), platform::Point(1, 1));
}

// The single tap both spends a move and meets the goal, so 4 moves become 3 and the bonus has 3
// moves to turn into bombs. The test then follows the final phase until the board is gone.
TEST_F(BoardOnTheGameScreenTest, AWonLevelTurnsItsMovesLeftIntoBonusBombsBeforeItEnds) {
    // An amount of 2 is just the size of the red pair at (0, 0) and (1, 0), so one tap wins the
    // level.
    const Value reds = Value::array({{{"taskType", "colorTask"}, {"target", 1}, {"amount", 2}}});
    ASSERT_NO_FATAL_FAILURE(enterLevel({"1 1 2 3 4", "2 3 3 4 5", "3 4 5 1 2", "4 5 1 2 3"}, 4, 2, reds));
    int bonusBombs = 0;
    // Added before the tap, so that the first bomb is counted too.
    Context::dispatcher()->addEventListener(ScoreEvent::EXTRA_MOVE_BOMB,
                                            platform::EventListener([&](platform::Event&) { ++bonusBombs; }));
    const platform::Point o = origin();
    tapAt({o.x + 40, o.y + 8});
    GameModel& model = Context::gameModel();
    // Read before any waiting, because the bonus brings the same number down to 0 later on.
    EXPECT_EQ(model.movesLeft(), 3);
    for (int i = 0; i < 600 && !FinalManager::isFinalIteration(); ++i)
        frames(1);
    EXPECT_TRUE(FinalManager::isFinalIteration());
    EXPECT_EQ(bonusBombs, 3) << "one bomb flew in for every move left";
    EXPECT_EQ(model.movesLeft(), 0);
    // The board becoming null is the sign that the level is over. Up to 20 seconds of game time
    // are allowed for the bombs and what they set off.
    for (int i = 0; i < 1200 && gameScreen().getGame()->board(); ++i)
        frames(1);
    EXPECT_EQ(gameScreen().getGame()->board(), nullptr) << "the level ended once the bombs had gone off";
}

// The same tap on the same red pair is sent before and after the resume, so only the pause can
// account for the difference. 40 units down is row 0, as (40 - 8) / 80 is 0.4.
TEST_F(BoardOnTheGameScreenTest, APauseThatLocksTheBoardStopsTapsUntilTheResume) {
    ASSERT_NO_FATAL_FAILURE(enterLevel({"1 1 2 2 4", "2 3 3 4 5", "3 4 5 1 2", "4 5 1 2 3"}));
    const platform::Point o = origin();
    Context::gameModel().pauseGame(true);
    tapAt({o.x + 40, o.y + 40});
    frames(60);
    EXPECT_EQ(Context::gameModel().movesLeft(), 20);
    Context::gameModel().resumeGame();
    tapAt({o.x + 40, o.y + 40});
    frames(60);
    EXPECT_EQ(Context::gameModel().movesLeft(), 19);
}

TEST_F(BoardOnTheGameScreenTest, AScoreFloatsOverTheBoardInItsColourAndGoes) {
    ASSERT_NO_FATAL_FAILURE(enterLevel({"1 1 2 3 4", "2 3 3 4 5"}));
    platform::Sprite& points = *Context::layersManager().getLayer(LayersManager::GAME_POINTS_LAYER);
    // Doubles as the index of the next text: a new child goes to the end of the list, so the first
    // one added sits at this index.
    const int before = points.numChildren();
    ScoreEvent update(ScoreEvent::SCORE_UPDATE,
                      {{"pos", {{"x", 80}, {"y", 160}}}, {"score", 1234567}, {"color", 3}});
    Context::dispatcher()->dispatchEvent(update);
    ASSERT_EQ(points.numChildren(), before + 1);
    // The shared pointer keeps the text alive after it has left the layer, so its parent can still
    // be asked for at the end.
    auto text = std::dynamic_pointer_cast<platform::TextField>(points.getChildPtrAt(before));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), "1,234,567");
    EXPECT_EQ(text->fontName(), "Merge Pro Bold Green");
    EXPECT_EQ(text->color(), 0xFFFFFFu) << "untinted: the face's own green shows";
    EXPECT_TRUE(platform::TextField::hasFont("Merge Pro Bold Green")) << "the bitmap face is registered";
    // The position in the event is a cell's corner, and the text stands half a cell of 80 further
    // on: 80 + 40 is 120 and 160 + 40 is 200.
    EXPECT_FLOAT_EQ(text->x(), 120);
    EXPECT_FLOAT_EQ(text->y(), 200);
    frames(22);  // 0.37 s: risen 15 units, still opaque
    EXPECT_NEAR(text->y(), 185, 1);
    EXPECT_NEAR(text->alpha(), 1, 0.01);
    // 45 frames, 0.75 s, have passed by now: 200 went to 185 in the first part and goes to 170 in
    // this one. The next two frames take the text off the layer.
    frames(23);  // fading while rising 15 more
    EXPECT_NEAR(text->y(), 170, 1);
    EXPECT_LT(text->alpha(), 0.05);
    frames(2);
    EXPECT_EQ(text->parent(), nullptr);
    EXPECT_EQ(points.numChildren(), before);

    ScoreEvent noColour(ScoreEvent::SCORE_UPDATE,
                        {{"pos", {{"x", 0}, {"y", 0}}}, {"score", 50}, {"color", 0}});
    Context::dispatcher()->dispatchEvent(noColour);
    ASSERT_EQ(points.numChildren(), before + 1);
    EXPECT_EQ(std::dynamic_pointer_cast<platform::TextField>(points.getChildPtrAt(before))->fontName(),
              "Merge Pro Bold Blue");
    // No frames run between the two events, so the blue text is still there and the count has to
    // stay at one above the start.
    ScoreEvent nowhere(ScoreEvent::SCORE_UPDATE, {{"score", 50}, {"color", 1}});
    Context::dispatcher()->dispatchEvent(nowhere);
    EXPECT_EQ(points.numChildren(), before + 1) << "no position, no text";
}

TEST_F(BoardOnTheGameScreenTest, TheEndOfTheLevelEmptiesTheEffectLayersAndDropsTheBoard) {
    ASSERT_NO_FATAL_FAILURE(enterLevel({"1 1 2 3 4", "2 3 3 4 5"}));
    // The test's own reference keeps the sprite alive, so it can be asked whether it was disposed
    // and not merely removed from its parent.
    auto leftover = std::make_shared<platform::Sprite>();
    GameScreen::gameOverlayLayer->addChild(leftover);
    GameEvent end(GameEvent::END_GAME);
    Context::dispatcher()->dispatchEvent(end);
    // Checked with no frames in between: the clearing happens while the event is being dispatched.
    EXPECT_EQ(GameScreen::gameOverlayLayer->numChildren(), 0);
    EXPECT_TRUE(leftover->disposed());
    EXPECT_EQ(gameScreen().getGame()->board(), nullptr);
    EXPECT_EQ(gameScreen().getGame()->frame(), nullptr);
    EXPECT_NE(GameScreen::gameDebrisLayer, nullptr) << "the layers stay with the screen";
}

TEST_F(BoardOnTheGameScreenTest, OnlyAFingerGoingDownStartsAMove) {
    ASSERT_NO_FATAL_FAILURE(enterLevel({"1 1 2 3 4", "2 3 3 4 5", "3 4 5 1 2"}));
    const platform::Point o = origin();
    // 500 units across is column 6, and the board has columns 0 to 4. The drag ends on the red
    // pair, where a tap would have spent a move, so the count shows that moving and lifting start
    // nothing.
    touch(platform::TouchPhase::Began, o.x + 500, o.y + 40);  // off the grid, then dragged onto it
    touch(platform::TouchPhase::Moved, o.x + 40, o.y + 40);
    touch(platform::TouchPhase::Ended, o.x + 40, o.y + 40);
    frames(60);
    EXPECT_EQ(Context::gameModel().movesLeft(), 20);
    // movesLeft is still 20 here, so it is the flag alone that turns the tap down.
    Context::gameModel().setIsOutOfMoves(true);
    tapAt({o.x + 40, o.y + 40});
    frames(60);
    EXPECT_EQ(Context::gameModel().movesLeft(), 20) << "out of moves";
}

// Counterpart of the pause that locks the board: passing false to pauseGame leaves the taps alone,
// and the move is spent without a resume.
TEST_F(BoardOnTheGameScreenTest, APauseThatKeepsTheBoardOpenLeavesTapsWorking) {
    ASSERT_NO_FATAL_FAILURE(enterLevel({"1 1 2 3 4", "2 3 3 4 5", "3 4 5 1 2"}));
    Context::gameModel().pauseGame(false);
    tapAt({origin().x + 40, origin().y + 40});
    frames(60);
    EXPECT_EQ(Context::gameModel().movesLeft(), 19);
}

// The catalogue refuses layouts larger than this: the largest it takes fills
// the board space, and one more cell either way would leave it.
TEST_F(BoardOnTheGameScreenTest, TheLargestLayoutTheLevelsTakeFitsTheBoardSpaceAndOneCellMoreWouldNot) {
    std::string row;
    // The colours run 1 2 3 4 5 1 2 and so on, which keeps neighbours within a row different at
    // any width.
    for (int32_t column = 0; column < BoardConfig::MAX_LAYOUT_COLUMNS; ++column)
        row += std::to_string(column % 5 + 1) + " ";
    ASSERT_NO_FATAL_FAILURE(enterLevel(std::vector<std::string>(BoardConfig::MAX_LAYOUT_ROWS, row)));
    Game& view = *gameScreen().getGame();
    const platform::Rectangle space = view.boardSpace();
    // The board may be drawn scaled, so a cell's size on the stage is the block size times the
    // board's scale. The scale is taken for each direction separately.
    const float cellWidth = float(GameConsts::BLOCK_SIZE) * view.board()->scaleX();
    const float cellHeight = float(GameConsts::BLOCK_SIZE) * view.board()->scaleY();
    const platform::Point grid(view.board()->x(), view.board()->y());
    EXPECT_GE(grid.x, space.x);
    EXPECT_GE(grid.y, space.y);
    EXPECT_LE(grid.x + float(BoardConfig::MAX_LAYOUT_COLUMNS) * cellWidth, space.x + space.width);
    EXPECT_LE(grid.y + float(BoardConfig::MAX_LAYOUT_ROWS) * cellHeight, space.y + space.height);
    // Compares sizes only, without the board's position: one more column or row would be too large
    // wherever the board was placed. If a limit is raised or the space changes, one of these six
    // checks shows which side no longer holds.
    EXPECT_GT(float(BoardConfig::MAX_LAYOUT_COLUMNS + 1) * cellWidth, space.width);
    EXPECT_GT(float(BoardConfig::MAX_LAYOUT_ROWS + 1) * cellHeight, space.height);
}

TEST_F(BoardOnTheGameScreenTest, AShortStageLiftsTheBoardAndShrinksThePenguinsATallerOneUndoesIt) {
    ASSERT_NO_FATAL_FAILURE(enterLevel({"1 1 2 3 4", "2 3 3 4 5", "3 4 5 1 2"}));
    Game& view = *gameScreen().getGame();
    const int32_t height = AlignUtil::STAGE_HEIGHT;
    // The height has to be set before the event goes out, since the handlers lay the view out from
    // the static value while the event is dispatched.
    auto layOutAt = [&](int32_t stageHeight) {
        AlignUtil::STAGE_HEIGHT = stageHeight;
        ScreenEvent resize(ScreenEvent::RESIZE);
        Context::dispatcher()->dispatchEvent(resize);
    };
    // 1024 is the last height treated as short and 1025 the first treated as tall. The space
    // starts at 512 - 370 - 10 = 132 at 1024 and at 512.5 - 370 = 142.5 at 1025.
    layOutAt(1024);
    EXPECT_FLOAT_EQ(view.boardSpace().y, 1024 / 2.0f - 740 / 2.0f - 10);
    EXPECT_DOUBLE_EQ(CharacterManager::CHARACTER_SCALE_FACTOR, 0.8);
    EXPECT_DOUBLE_EQ(CharacterManager::BOARD_HOLDER_OFFSET_Y, 27);
    EXPECT_EQ(origin(), platform::Point(view.board()->x(), view.board()->y())) << "published again";
    layOutAt(1025);
    EXPECT_FLOAT_EQ(view.boardSpace().y, 1025 / 2.0f - 740 / 2.0f);
    EXPECT_DOUBLE_EQ(CharacterManager::CHARACTER_SCALE_FACTOR, 1);
    EXPECT_DOUBLE_EQ(CharacterManager::BOARD_HOLDER_OFFSET_Y, 0);
    // The stage height is static and outlives the test. The checks above are EXPECTs, which do not
    // return on failure, so this line is still reached; an ASSERT among them could skip it.
    layOutAt(height);
}

TEST_F(BoardOnTheGameScreenTest, TheSnowblowerLightsTwoRowsOrTheLastOneAndItsCursorStaysRight) {
    previewsShown();
    ASSERT_NO_FATAL_FAILURE(enterLevel({"1 1 2 3 4", "2 3 3 4 5", "3 4 5 1 2"}));
    HelperEvent arm(HelperEvent::ACTIVATE_HELPER, {{"helper", "booster2"}});
    Context::dispatcher()->dispatchEvent(arm);
    const BoosterPreview& preview = board().boosterPreview();
    ASSERT_NE(preview.highlightRow(), nullptr);
    ASSERT_NE(preview.snowblower(), nullptr) << "the cursor clip is in the bundle";
    const platform::Point o = origin();
    // 48 units down is the middle of row 0 on the touch grid, (48 - 8) / 80 = 0.5. The light
    // starts at the grid's own offset of 8 and covers rows 0 and 1, which is 160 units.
    touch(platform::TouchPhase::Hover, o.x + 40, o.y + 48);
    EXPECT_TRUE(preview.highlightRow()->visible());
    EXPECT_FLOAT_EQ(preview.highlightRow()->y(), 8);
    EXPECT_FLOAT_EQ(preview.highlightRow()->height(), 160);
    // Left of the middle of the last column the cursor stays there.
    EXPECT_FLOAT_EQ(preview.snowblower()->x(), o.x + 5 * 80 - 40);
    EXPECT_TRUE(preview.snowblower()->visible());
    // Row 2 of three, as (208 - 8) / 80 is 2.5. There is no row below to light, so the height
    // drops from 160 to 80.
    touch(platform::TouchPhase::Hover, o.x + 120, o.y + 2 * 80 + 48);
    EXPECT_FLOAT_EQ(preview.highlightRow()->height(), 80) << "the last row alone";
    // The pointer leaves the board: the preview goes.
    touch(platform::TouchPhase::Hover, o.x + 120, o.y - 200);
    EXPECT_FALSE(preview.highlightRow()->visible());
    EXPECT_FALSE(preview.snowblower()->visible());
}

TEST_F(BoardOnTheGameScreenTest, TheFireworkLightsTwoColumnsOrTheLastOne) {
    previewsShown();
    ASSERT_NO_FATAL_FAILURE(enterLevel({"1 1 2 3 4", "2 3 3 4 5", "3 4 5 1 2"}));
    HelperEvent arm(HelperEvent::ACTIVATE_HELPER, {{"helper", "booster3"}});
    Context::dispatcher()->dispatchEvent(arm);
    const BoosterPreview& preview = board().boosterPreview();
    ASSERT_NE(preview.highlightColumn(), nullptr);
    ASSERT_NE(preview.firework(), nullptr);
    const platform::Point o = origin();
    // Column 1, as 120 / 80 is 1.5. The light starts at that column's left edge, 80, and covers
    // columns 1 and 2.
    touch(platform::TouchPhase::Hover, o.x + 120, o.y + 48);
    EXPECT_FLOAT_EQ(preview.highlightColumn()->x(), 80);
    EXPECT_FLOAT_EQ(preview.highlightColumn()->width(), 160);
    // Above the middle of the last row the cursor stays there.
    EXPECT_FLOAT_EQ(preview.firework()->y(), o.y + 3 * 80 - 40);
    // 4 * 80 + 40 = 360 is column 4, the last of five, so the light narrows to a single column.
    touch(platform::TouchPhase::Hover, o.x + 4 * 80 + 40, o.y + 48);
    EXPECT_FLOAT_EQ(preview.highlightColumn()->width(), 80) << "the last column alone";
}

TEST_F(BoardOnTheGameScreenTest, TheCursorSoundPlaysOnceWhenThePointerRestsOnANewCell) {
    previewsShown();
    ASSERT_NO_FATAL_FAILURE(enterLevel({"1 1 2 3 4", "2 3 3 4 5", "3 4 5 1 2"}));
    HelperEvent arm(HelperEvent::ACTIVATE_HELPER, {{"helper", "booster4"}});
    Context::dispatcher()->dispatchEvent(arm);
    const platform::Point o = origin();
    touch(platform::TouchPhase::Hover, o.x + 40, o.y + 48);
    // Swept across two cells, resting on the third.
    touch(platform::TouchPhase::Hover, o.x + 120, o.y + 48);
    // The three hovers follow one another without stepping frames. The half second for the last
    // cell therefore starts here, and the cursor stands at that cell's left edge, 2 * 80.
    touch(platform::TouchPhase::Hover, o.x + 200, o.y + 48);
    ASSERT_NE(board().boosterPreview().snowball(), nullptr);
    EXPECT_FLOAT_EQ(board().boosterPreview().snowball()->x(), o.x + 160);
    // The checks of the cells swept over find the pointer gone on: silence.
    frames(27);
    EXPECT_FALSE(Context::soundsManager().isPlaying(BoosterPreview::CANNON_CURSOR_SOUND));
    // 27 + 4 frames make 31, about 0.52 s. The earlier check at 27 frames, 0.45 s, falls just
    // short of the delay, so the two of them enclose it.
    frames(4);  // 0.5 s after entering the last cell
    EXPECT_TRUE(Context::soundsManager().isPlaying(BoosterPreview::CANNON_CURSOR_SOUND));
}

TEST_F(BoardOnTheGameScreenTest, AFirstRunBelowThreeCompletedLevelsPreviewsNothing) {
    // Set before the level is entered. TearDown puts the flag back from the value taken when the
    // fixture was constructed.
    SetupMap::FIRST_RUN_SESSION = true;
    ASSERT_NO_FATAL_FAILURE(enterLevel({"1 1 2 3 4", "2 3 3 4 5", "3 4 5 1 2"}));
    HelperEvent arm(HelperEvent::ACTIVATE_HELPER, {{"helper", "booster2"}});
    Context::dispatcher()->dispatchEvent(arm);
    touch(platform::TouchPhase::Hover, origin().x + 40, origin().y + 48);
    // The preview's parts are not created at all, so they are null and not just hidden. The hover
    // itself is not recorded either.
    EXPECT_EQ(board().boosterPreview().highlightRow(), nullptr);
    EXPECT_EQ(board().boosterPreview().snowblower(), nullptr);
    EXPECT_EQ(GameController::hoverObject(), nullptr);
}

TEST_F(BoardOnTheGameScreenTest, TheHoverNamesTheObjectUnderThePointer) {
    previewsShown();
    ASSERT_NO_FATAL_FAILURE(enterLevel({"1 1 2 3 4", "2 3 3 4 5", "3 4 5 1 2"}));
    // 200 units across is column 2, and (128 - 8) / 80 = 1.5 is row 1. The third cell of "2 3 3 4
    // 5" is a 3, the colour expected below.
    touch(platform::TouchPhase::Hover, origin().x + 2 * 80 + 40, origin().y + 80 + 48);
    EXPECT_EQ(board().prevTouchedCell(), platform::Point(2, 1));
    ASSERT_NE(GameController::hoverObject(), nullptr);
    EXPECT_EQ(GameController::hoverObjectColor(), 3);
    touch(platform::TouchPhase::Hover, origin().x + 120, origin().y - 300);
    EXPECT_EQ(GameController::hoverObject(), nullptr);
    EXPECT_EQ(GameController::hoverObjectColor(), 0);
}

TEST_F(BoardOnTheGameScreenTest, TheFrameStandsLiveAfterATextureRestoreAndIsDrawnAgainLater) {
    ASSERT_NO_FATAL_FAILURE(enterLevel({"1 1 2 3 4", "2 9 3 4 5", "3 4 5 1 2"}));
    // A reference to the game's own pointer, not a copy. It follows the game and turns null when
    // the level ends, which is why a copy is taken before END_GAME further down.
    const std::shared_ptr<Frame>& frame = gameScreen().getGame()->frame();
    // While the picture is gone the frame shows its live parts, so image and container take turns:
    // one is null whenever the other is set, here and again after the delay.
    Context::assetsManager().assetStore().texturesRestored();
    EXPECT_EQ(frame->frameImage(), nullptr);
    ASSERT_NE(frame->frameContainer(), nullptr);
    EXPECT_GT(frame->frameContainer()->numChildren(), 8);
    // The delay is in seconds, so it is multiplied by 60 to get frames. Two more make sure the
    // redraw has happened.
    frames(int(Frame::RENDER_TO_TEXTURE_DELAY * 60) + 2);
    EXPECT_NE(frame->frameImage(), nullptr);
    EXPECT_EQ(frame->frameContainer(), nullptr);

    // Disposed before the delay ends, it is not drawn again.
    Context::assetsManager().assetStore().texturesRestored();
    std::shared_ptr<Frame> kept = frame;
    GameEvent end(GameEvent::END_GAME);
    Context::dispatcher()->dispatchEvent(end);
    // Waits as long as the redraw would have taken. If disposing had left it pending, the frame
    // would get an image or children again.
    frames(int(Frame::RENDER_TO_TEXTURE_DELAY * 60) + 2);
    EXPECT_TRUE(kept->disposed());
    EXPECT_EQ(kept->frameImage(), nullptr);
    EXPECT_EQ(kept->numChildren(), 0);
}

// Changes the screen by hand because enterLevel returns only once the level has started, and this
// test has to see the layers before they exist and while they are still hidden.
TEST_F(BoardOnTheGameScreenTest, TheEffectLayersExistOnlyWithTheScreenAndShowWithTheLevelStart) {
    EXPECT_EQ(GameScreen::gameDebrisLayer, nullptr) << "no screen built yet";
    EXPECT_EQ(GameScreen::gameOverlayLayer, nullptr);
    Value layout = Value::array({"1 1 2 3 4", "2 3 3 4 5"});
    Context::levelsModel().loadLevels(
        Value::array({Value::array({1, "score", {30, 60, 100}, {{"moves", 20}, {"score", 1000}}, layout})}));
    ScreenEvent change(
        ScreenEvent::CHANGE_SCREEN,
        {{"screenName", GameApp::GAME_SCREEN}, {"initObj", {{"level", 1}, {"boosters", Value::array()}}}});
    Context::dispatcher()->dispatchEvent(change);
    for (int i = 0; i < 600 && !gameScreen().getGame(); ++i)
        frames(1);
    ASSERT_NE(GameScreen::gameDebrisLayer, nullptr);
    ASSERT_NE(GameScreen::gameOverlayLayer, nullptr);
    // A child with a higher index is drawn later and so lies on top.
    EXPECT_LT(gameScreen().getChildIndex(GameScreen::gameDebrisLayer.get()),
              gameScreen().getChildIndex(GameScreen::gameOverlayLayer.get()))
        << "the overlay layer above the debris layer";
    EXPECT_FALSE(GameScreen::gameDebrisLayer->visible()) << "hidden while the screen comes up";
    EXPECT_FALSE(gameScreen().getGame()->visible());
    for (int i = 0; i < 60 && GameController::isPaused(); ++i)
        frames(1);
    EXPECT_TRUE(GameScreen::gameDebrisLayer->visible());
    EXPECT_TRUE(GameScreen::gameOverlayLayer->visible());
    EXPECT_TRUE(gameScreen().getGame()->visible());
}

// The shell disposed in the middle of a level, with a booster's cursor up
// and the managers made on first use: every class-wide slot that held an
// object of the run is empty again.
TEST_F(BoardOnTheGameScreenTest, DisposingTheShellMidLevelLeavesNoSlotHoldingAnything) {
    ASSERT_NO_FATAL_FAILURE(enterLevel({"1 1 2 3 4", "2 3 3 4 5"}));
    HelperEvent arm(HelperEvent::ACTIVATE_HELPER, {{"helper", "booster1"}});
    Context::dispatcher()->dispatchEvent(arm);
    // Managers made on first use leave their slots empty until someone asks for them. Asking here
    // fills them, so that there is something for the shutdown to clear.
    PushNotificationsManager::instance();
    AppleSignInManager::instance();
    // Checks that every slot is filled before the game stops; otherwise an empty slot would pass
    // the second loop without proving anything. A slot added to the list has to be filled earlier
    // in this test.
    for (const ClassWideSlot& slot : classWideSlots())
        EXPECT_TRUE(slot.holds()) << slot.name << " holds nothing of the running game";
    stopGame();
    for (const ClassWideSlot& slot : classWideSlots())
        EXPECT_FALSE(slot.holds()) << slot.name << " still holds something of the game that went";
}

// Samples single pixels of screenshots. The board is 7 by 5 cells, 560 by 400 units, and the block
// of 9s is a hole over columns 2 and 3 and rows 1 and 2, from 160 to 320 across and 80 to 240
// down.
TEST_F(BoardOnTheGameScreenTest, TheFrameShowsAlternatingTilesAndARimRoundEveryHole) {
    ASSERT_NO_FATAL_FAILURE(
        enterLevel({"1 2 3 4 5 1 2", "2 3 9 9 1 2 3", "3 4 9 9 2 3 4", "4 5 1 2 3 4 5", "5 1 2 3 4 5 1"}));
    frames(30);
    const std::string path = (folder.path() / "board.png").string();
    std::string error;
    ASSERT_TRUE(platform::GameWindow::screenshot(game->app().framework().stagePtr(), path, error)) << error;
    // When the variable names a folder, the picture is kept there. The folder has to exist, as
    // copy_file does not create it. The copy is made before the board is hidden and so shows the
    // cubes.
    if (const char* keep = std::getenv("DROMLY_KEEP_SCREENSHOTS"))
        std::filesystem::copy_file(path, std::string(keep) + "/board.png",
                                   std::filesystem::copy_options::overwrite_existing);
    // The tiles themselves, with the board's objects out of the way.
    board().setVisible(false);
    frames(1);
    ASSERT_TRUE(platform::GameWindow::screenshot(game->app().framework().stagePtr(), path, error)) << error;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // RGBA32 puts red, green, blue and alpha in that byte order on every platform, four bytes to a
    // pixel. The pixel lookup below relies on it, whatever format the file was loaded in.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(rgba, nullptr);
    // A point of the board, in board units from its origin, as a pixel of the picture.
    const platform::Point o = origin();
    // Captures rgba by reference, so once the variable points to a second picture the same lambda
    // reads from that one. Units are scaled by picture size over stage size: in a picture half as
    // wide as the stage, x is halved. Nothing checks the range, so points have to lie within the
    // picture.
    auto pixel = [&](double bx, double by) {
        const int x = static_cast<int>((o.x + bx) * rgba->w / AlignUtil::STAGE_WIDTH);
        const int y = static_cast<int>((o.y + by) * rgba->h / AlignUtil::STAGE_HEIGHT);
        // Rows are pitch bytes apart, which can be more than the width times four.
        const auto* p = static_cast<const unsigned char*>(rgba->pixels) + y * rgba->pitch + x * 4;
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    // Adds the three channels into one brightness from 0 to 765. The tolerances below are on that
    // scale.
    auto sum = [](const std::array<int, 3>& c) { return c[0] + c[1] + c[2]; };
    auto text = [](const std::array<int, 3>& c) {
        return std::to_string(c[0]) + "," + std::to_string(c[1]) + "," + std::to_string(c[2]);
    };
    // Icy tiles, the light ones between the dark ones.
    const auto dark = pixel(40, 40);
    const auto light = pixel(120, 40);
    const auto darkAgain = pixel(200, 40);
    EXPECT_GT(dark[2], dark[0] + 40) << "icy blue: " << text(dark);
    EXPECT_GT(sum(light), sum(dark) + 30) << text(light) << " against " << text(dark);
    EXPECT_LT(std::abs(sum(darkAgain) - sum(dark)), 20) << text(darkAgain);
    // The hole shows what is behind the board (the level's background);
    // snow lines its sides.
    const auto hole = pixel(240, 160);
    // The background may be lighter or darker than a tile, so only the size of the difference
    // counts.
    EXPECT_GT(std::abs(sum(hole) - sum(dark)), 20) << "no tile in the hole: " << text(hole);
    // Four points 5 or 6 units inside the hole's left, right, top and bottom edges. Taking the
    // smallest channel means that all three have to be above 190, so a bright but coloured tile
    // does not pass for snow.
    for (const auto& [bx, by] : {std::pair{165.0, 120.0}, {315.0, 200.0}, {240.0, 86.0}, {240.0, 235.0}}) {
        const auto snow = pixel(bx, by);
        EXPECT_GT(std::min({snow[0], snow[1], snow[2]}), 190)
            << "rim at " << bx << "," << by << ": " << text(snow);
    }
    // And the board's outer sides.
    for (const auto& [bx, by] : {std::pair{-6.0, 200.0}, {566.0, 200.0}, {280.0, -6.0}, {280.0, 406.0}}) {
        const auto snow = pixel(bx, by);
        EXPECT_GT(std::min({snow[0], snow[1], snow[2]}), 190)
            << "rim at " << bx << "," << by << ": " << text(snow);
    }
    SDL_FreeSurface(rgba);
    // Hides the whole game view, frame included, to take the background alone. If the hole really
    // is open, the same pixel barely changes.
    gameScreen().getGame()->setVisible(false);
    frames(1);
    ASSERT_TRUE(platform::GameWindow::screenshot(game->app().framework().stagePtr(), path, error)) << error;
    loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(rgba, nullptr);
    const auto behind = pixel(240, 160);
    EXPECT_LT(std::abs(sum(behind) - sum(hole)), 12)
        << text(behind) << " behind the hole, seen " << text(hole);
    SDL_FreeSurface(rgba);
}

// Using the hammer takes three events. ACTIVATE_HELPER arms it and sets the cursor, USE_HELPER
// takes the cursor away but leaves it armed, and HELPER_USED clears the active helper and marks
// that one was used.
TEST_F(BoardOnTheGameScreenTest, TheHammerShowsAsThePointerUntilItIsUsed) {
    ASSERT_NO_FATAL_FAILURE(enterLevel({"1 1 2 3 4", "2 3 3 4 5"}));
    const Game* view = gameScreen().getGame().get();
    HelperEvent arm(HelperEvent::ACTIVATE_HELPER, {{"helper", "booster1"}});
    Context::dispatcher()->dispatchEvent(arm);
    EXPECT_TRUE(CustomCursor::hasCustomCursor(view));
    EXPECT_EQ(Context::gameModel().activeHelper(), std::optional<std::string>("booster1"));
    HelperEvent use(HelperEvent::USE_HELPER, {{"helper", "booster1"}});
    Context::dispatcher()->dispatchEvent(use);
    EXPECT_FALSE(CustomCursor::hasCustomCursor(view));
    EXPECT_EQ(Context::gameModel().activeHelper(), std::optional<std::string>("booster1"))
        << "the hammer is disarmed when it is spent";
    HelperEvent used(HelperEvent::HELPER_USED, {{"helper", "booster1"}});
    Context::dispatcher()->dispatchEvent(used);
    EXPECT_EQ(Context::gameModel().activeHelper(), std::nullopt);
    EXPECT_TRUE(Context::helpersModel().isAnyHelperUsed());
}

TEST_F(BoardOnTheGameScreenTest, MovesBoughtOrChosenBeforeTheLevelArmNothing) {
    ASSERT_NO_FATAL_FAILURE(enterLevel({"1 1 2 3 4", "2 3 3 4 5"}));
    for (const std::string name : {"extraMoves", "movesBonus"}) {
        // Cleared on each pass, or the mark left by the first name would make the check for the
        // second one pass by itself.
        Context::helpersModel().setIsAnyHelperUsed(false);
        HelperEvent arm(HelperEvent::ACTIVATE_HELPER, {{"helper", name}});
        Context::dispatcher()->dispatchEvent(arm);
        EXPECT_EQ(Context::gameModel().activeHelper(), std::nullopt) << name;
        EXPECT_TRUE(Context::helpersModel().isAnyHelperUsed()) << name;
    }
}

}  // namespace
}  // namespace dromly
