// A tutorial step that points at a cell, on boards drawn at full size (a
// phone) and fitted smaller (a tablet's stage, a short one): its holes and
// touch areas lie on the cell the player sees, and the forced tap on the
// hole's middle is the move the step asks for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "core/managers/PopUpManager.h"
#include "platform/display/Stage.h"
#include "single/Context.h"
#include "single/board/controllers/GameController.h"
#include "single/board/objects/AbstractGameObject.h"
#include "single/board/registry/GameFieldView.h"
#include "single/model/GameModel.h"
#include "single/model/HelpersModel.h"
#include "single/model/TutorialGeometry.h"
#include "single/model/TutorialsModel.h"
#include "single/view/GameApp.h"
#include "single/view/game/Board.h"
#include "single/view/game/Game.h"
#include "single/view/panels/TutorialPanel.h"
#include "single/view/panels/TutorialScreen.h"
#include "single/view/screens/GameScreen.h"
#include "tests/support/GameRunFixture.h"

namespace dromly {
namespace {

using platform::Value;

struct Case {
    Options::WindowSize window;
    int32_t level;
    // The pre-level booster the step is about, if any.
    std::string booster;
    std::string step;
    // Whether the board is drawn smaller than its full size there.
    bool fitted;
};

std::string nameOf(const Case& c) {
    return std::to_string(c.window.width) + "x" + std::to_string(c.window.height) + "_level" +
           std::to_string(c.level);
}

std::string testName(const ::testing::TestParamInfo<Case>& info) {
    return nameOf(info.param);
}

void PrintTo(const Case& c, std::ostream* out) {
    *out << nameOf(c) << " " << c.step;
}

// How far apart, in stage units, what is drawn and what the step lays over
// it may lie: the overlay is laid out in whole and fractional units alike.
constexpr float CLOSE = 1.0f;

class TutorialOnAFittedBoardTest : public testing::GameRunFixture,
                                   public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override {
        startGame(false, GetParam().window);
        withoutTryAgainAlert();
        ASSERT_NO_FATAL_FAILURE(untilStartUpFed());
        Context::popUpManager().closeAllPanels();
        frames(30);
        fullLives();
    }

    // Into the level as its start panel sends the player, the earlier steps
    // of its tutorial closed by a tap, until the step named shows and takes
    // touches.
    void untilTheStep(const Case& c) {
        Value boosters = Value::array();
        if (!c.booster.empty()) {
            boosters.push_back(c.booster);
            Context::helpersModel().awardHelper(c.booster, 1, false);
        }
        changeScreen(GameApp::GAME_SCREEN, {{"level", c.level}, {"boosters", boosters}});
        TutorialsModel& tutorials = Context::tutorialsModel();
        for (int step = 0; step < 4 && !tutorials.isTutorialDisplayed(c.step); ++step) {
            ASSERT_TRUE(until([&] { return tutorials.isTutorialDisplayed(); }, 1200))
                << ::testing::PrintToString(console);
            if (tutorials.isTutorialDisplayed(c.step))
                break;
            std::shared_ptr<TutorialPanel> earlier = tutorials.tutorialPanel();
            ASSERT_TRUE(until([&] { return earlier->alpha() >= 1; }, 120));
            tapAt({AlignUtil::STAGE_WIDTH / 2.f, 20});
            ASSERT_TRUE(until([&] { return earlier->disposed(); }, 240)) << "a tap closes the earlier step";
        }
        ASSERT_TRUE(tutorials.isTutorialDisplayed(c.step)) << ::testing::PrintToString(console);
        ASSERT_TRUE(until([&] { return overlay().alpha() >= 1 && boardTakesTaps(); }, 240));
    }

    static TutorialPanel& overlay() { return *Context::tutorialsModel().tutorialPanel(); }
    static Board& board() { return *gameScreen().getGame()->board(); }

    // Where the cube in the cell is drawn on the stage.
    static platform::Rectangle drawnCube(const platform::Point& cell) {
        GameObjectPtr cube = GameController::getGameFieldView()->getTouchedObject(cell);
        EXPECT_TRUE(cube && cube->container()) << "something in cell " << cell.x << "," << cell.y;
        if (!cube || !cube->container())
            return {};
        return cube->container()->getBounds(nullptr);
    }
    // How far apart neighbouring cubes are drawn.
    static float drawnPitch() { return drawnCube({1, 0}).x - drawnCube({0, 0}).x; }
    static platform::Point middleOf(const platform::Rectangle& box) {
        return {box.x + box.width / 2, box.y + box.height / 2};
    }
    // The cell of the touch grid under a stage point.
    static platform::Point cellAt(const platform::Point& point) {
        return Board::touchedCell(point, GameConsts::GAME_FIELD_INIT_POINT,
                                  float(GameConsts::GAME_FIELD_SCALE));
    }
    // The step's bubbles of exactly one cell, from the list named.
    static std::vector<platform::Rectangle> cellBubbles(const char* list) {
        std::vector<platform::Rectangle> found;
        for (const Value& bubble : overlay().preparedRecord()[list]) {
            const platform::Rectangle box = TutorialGeometry::rectangleOf(bubble);
            if (std::abs(box.width - drawnPitch()) < CLOSE && std::abs(box.height - drawnPitch()) < CLOSE)
                found.push_back(box);
        }
        return found;
    }
    // The bubble covers the cubes of its cells as they are drawn: from the
    // left edge of its first column to the right of its last, and from the
    // top of its first row, the board's inset lower, to the bottom of its
    // last.
    static void expectOverItsCells(const platform::Rectangle& bubble, const std::string& what) {
        const float pitch = drawnPitch();
        const float inset = float(TutorialGeometry::BOARD_TOP_INSET * GameConsts::GAME_FIELD_SCALE);
        const platform::Point first = cellAt({bubble.left() + pitch / 2, bubble.top() + pitch / 2});
        const platform::Point last = cellAt({bubble.right() - pitch / 2, bubble.bottom() - pitch / 2});
        const platform::Rectangle topLeft = drawnCube(first);
        const platform::Rectangle bottomRight = drawnCube(last);
        EXPECT_NEAR(bubble.left(), topLeft.left(), CLOSE) << what;
        EXPECT_NEAR(bubble.top(), topLeft.top() + inset, CLOSE) << what;
        EXPECT_NEAR(bubble.right(), bottomRight.left() + pitch, CLOSE) << what;
        EXPECT_NEAR(bubble.bottom(), bottomRight.top() + pitch + inset, CLOSE) << what;
    }
};

TEST_P(TutorialOnAFittedBoardTest, TheStepsHolesLieOnTheirCellsAndTheForcedTapOnOneIsThatMove) {
    const Case& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(untilTheStep(c));
    const float scale = board().scaleX();
    if (c.fitted)
        EXPECT_LT(scale, 0.95f) << "the board is drawn smaller on this stage";
    else
        EXPECT_FLOAT_EQ(scale, 1) << "the board is drawn whole on this stage";
    screenshot("tutorial_" + nameOf(c) + ".png");

    // Every hole and touch area lies over the cubes of its cells; one of a
    // single cell has its middle where the board takes a touch of the cell's
    // middle.
    const std::vector<platform::Rectangle> touchAreas = cellBubbles("touchBubbles");
    ASSERT_FALSE(touchAreas.empty()) << overlay().preparedRecord().dump();
    for (const char* list : {"bubbles", "touchBubbles"}) {
        for (const Value& record : overlay().preparedRecord()[list])
            expectOverItsCells(TutorialGeometry::rectangleOf(record), list + (" " + record.dump()));
        for (const platform::Rectangle& bubble : cellBubbles(list)) {
            const platform::Point cell = cellAt(middleOf(bubble));
            const platform::Point touchMiddle = Board::cellCentre(cell, GameConsts::GAME_FIELD_INIT_POINT,
                                                                  float(GameConsts::GAME_FIELD_SCALE));
            EXPECT_NEAR(middleOf(bubble).x, touchMiddle.x, CLOSE) << list << " " << cell.x << "," << cell.y;
            EXPECT_NEAR(middleOf(bubble).y, touchMiddle.y, CLOSE) << list << " " << cell.x << "," << cell.y;
        }
    }

    // The player taps the middle of the first touch area: the step takes it,
    // closes, and the board plays that cell.
    const platform::Rectangle target = touchAreas.front();
    const platform::Point cell = cellAt(middleOf(target));
    const int32_t moves = Context::gameModel().movesLeft();
    std::shared_ptr<TutorialPanel> step = Context::tutorialsModel().tutorialPanel();
    ASSERT_TRUE(Context::tutorialsModel().isLocationPermitted(middleOf(target).x, middleOf(target).y));
    tapAt(middleOf(target));
    EXPECT_EQ(board().prevTouchedCell(), cell) << "the tap reached the cell under the hole";
    EXPECT_TRUE(until([&] { return step->disposed(); }, 240)) << "the step closes";
    EXPECT_TRUE(until([&] { return Context::gameModel().movesLeft() == moves - 1; }, 600))
        << "the tap was the move the step asked for";
}

INSTANTIATE_TEST_SUITE_P(PhoneTabletAndShortStages, TutorialOnAFittedBoardTest,
                         ::testing::Values(Case{{450, 800}, 1, "", "level1_2_match2", false},
                                           Case{{760, 700}, 1, "", "level1_2_match2", true},
                                           Case{{768, 1024}, 1, "", "level1_2_match2", false},
                                           Case{{450, 800}, 46, "colorBomb", "level46_2_bombclick", false},
                                           Case{{768, 1024}, 46, "colorBomb", "level46_2_bombclick", true},
                                           Case{{760, 700}, 46, "colorBomb", "level46_2_bombclick", true}),
                         testName);

}  // namespace
}  // namespace dromly
