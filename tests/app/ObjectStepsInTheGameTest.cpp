// The tutorial steps that introduce the zone's objects, in the game started
// the way `main` starts a headless run, by a player who has not seen them:
// on each teaching level the chain opens as the level starts, every bubble
// lies on the cells of its object on the board in play (or on the clock of
// the time level, the row new cubes enter a board falling upwards through,
// the heads of the columns jewels drop in through), and the text stays clear of the
// bubbles, on a phone's and a tablet's stage. The snowballs' step lets the tap on them through, the
// move plays, and the step is done for good.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "HeadlessGame.h"
#include "core/managers/PopUpManager.h"
#include "core/ui/Button.h"
#include "core/utils/AlignUtil.h"
#include "core/utils/RandomSource.h"
#include "platform/anim/GAFClip.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Rectangle.h"
#include "single/Context.h"
#include "single/board/controllers/GameController.h"
#include "single/board/objects/AbstractGameObject.h"
#include "single/board/registry/GameFieldView.h"
#include "single/events/GameEvent.h"
#include "single/model/GameModel.h"
#include "single/model/LevelsModel.h"
#include "single/model/TutorialsModel.h"
#include "single/view/GameApp.h"
#include "single/view/bars/TimeLeftBar.h"
#include "single/view/panels/TutorialPanel.h"
#include "single/view/screens/GameScreen.h"
#include "tests/support/GameRunFixture.h"
#include "tests/support/ObjectSteps.h"

namespace dromly {
namespace {

using platform::Rectangle;
using platform::Value;

// The body part of a boss or a ship fills the object's other cells.
constexpr int64_t BODY_PART = 403;

class ObjectStepsInTheGame : public testing::GameRunFixture {
protected:
    void start(Options::WindowSize window) {
        RandomSource::seed(7);
        ASSERT_NO_FATAL_FAILURE(startAsANewcomer(window));
        record({GameEvent::GAME_STARTED});
    }
    void TearDown() override {
        GameRunFixture::TearDown();
        RandomSource::seedFromSystem();
    }
    // The level entered as its start panel enters it.
    void enter(int32_t level) {
        changeScreen(GameApp::GAME_SCREEN, {{"level", level}, {"boosters", Value::array()}});
        ASSERT_TRUE(until([] { return tutorials().isTutorial(); }, 900))
            << "no step opens on level " << level;
    }
    static TutorialsModel& tutorials() { return Context::tutorialsModel(); }
    static Rectangle rectangleOf(const Value& bubble) {
        return {bubble["x"].get<float>(), bubble["y"].get<float>(), bubble["width"].get<float>(),
                bubble["height"].get<float>()};
    }
    // The board cells whose middle lies in a stage rectangle.
    static std::vector<std::pair<int32_t, int32_t>> cellsIn(const Rectangle& area) {
        std::vector<std::pair<int32_t, int32_t>> cells;
        for (int32_t row = 0; row < GameFieldView::gameFieldRows(); ++row)
            for (int32_t column = 0; column < GameFieldView::gameFieldColumns(); ++column)
                if (area.containsPoint(cellPoint(column, row)))
                    cells.emplace_back(column, row);
        return cells;
    }
    static int64_t kindAt(std::pair<int32_t, int32_t> cell) {
        const GameObjectPtr object = GameFieldView::getObjectFromCell(cell.first, cell.second);
        return object ? object->objectType() : 0;
    }
    // The stage boxes of what the text panel draws: its support, text and
    // close icon. The character waves within a clip box wider than its
    // drawing, so its box may reach a little beyond the panel's margin.
    static std::vector<Rectangle> drawnBoxesOf(const TutorialPanel& overlay) {
        std::vector<Rectangle> boxes;
        const auto* panel = dynamic_cast<const platform::DisplayObjectContainer*>(overlay.textPanel());
        for (int i = 0; panel && i < panel->numChildren(); ++i) {
            const platform::DisplayObject* part = panel->getChildAt(i);
            if (part != overlay.character())
                boxes.push_back(part->getBounds(nullptr));
        }
        return boxes;
    }
    // The open step's bubbles lie on its object and its text clears them.
    void expectStepInPlace(const testing::ObjectStep& step) {
        auto overlay = shown<TutorialPanel>();
        ASSERT_TRUE(overlay) << step.id;
        const Value& bubbles = overlay->preparedRecord()["bubbles"];
        ASSERT_TRUE(bubbles.is_array() && !bubbles.empty()) << step.id;
        ASSERT_TRUE(overlay->textPanel()) << step.id;
        expectOnTheStage(*overlay->textPanel());
        const std::vector<Rectangle> text = drawnBoxesOf(*overlay);
        for (const Value& bubble : bubbles) {
            const Rectangle area = rectangleOf(bubble);
            for (const Rectangle& part : text)
                EXPECT_FALSE(part.intersects(area))
                    << step.id << ": the text panel (" << part.x << ", " << part.y << ", " << part.width
                    << ", " << part.height << ") covers a bubble (" << area.x << ", " << area.y << ", "
                    << area.width << ", " << area.height << ")";
            expectBubbleOn(step, area);
        }
    }
    // A bubble of the step lies on what the step is about.
    void expectBubbleOn(const testing::ObjectStep& step, const Rectangle& area) {
        if (step.shows == testing::Shows::Clock) {
            const TimeLeftBar* clock = gameScreen().timeLeftBar();
            ASSERT_NE(clock, nullptr) << step.id;
            const Rectangle bar = clock->getBounds(nullptr);
            EXPECT_TRUE(area.containsPoint({bar.x + bar.width / 2, bar.y + bar.height / 2})) << step.id;
            return;
        }
        const auto cells = cellsIn(area);
        ASSERT_FALSE(cells.empty()) << step.id << ": a bubble off the board";
        const std::shared_ptr<const LevelVO> level = Context::levelsModel().getLevel(step.level);
        ASSERT_TRUE(level) << step.id;
        const int32_t rows = GameFieldView::gameFieldRows(), columns = GameFieldView::gameFieldColumns();
        if (step.shows == testing::Shows::EntryRow) {
            EXPECT_TRUE(level->antigravity()) << step.id;
            EXPECT_EQ(cells.size(), static_cast<std::size_t>(columns)) << step.id << ": the whole row";
            for (const auto& cell : cells)
                EXPECT_EQ(cell.second, rows - 1) << step.id << ": new cubes enter through the bottom row";
            return;
        }
        if (step.shows == testing::Shows::DropColumns) {
            const int32_t column = cells.front().first;
            for (std::size_t at = 0; at < cells.size(); ++at)
                EXPECT_EQ(cells[at], std::make_pair(column, static_cast<int32_t>(at)))
                    << step.id << ": the head of a column";
            const std::vector<int32_t>& drops = level->dropColumns();
            EXPECT_NE(std::find(drops.begin(), drops.end(), column + 1), drops.end())
                << step.id << ": column " << column << " lets no jewel in";
            return;
        }
        bool onTheObject = false;
        for (const auto& cell : cells) {
            const int64_t kind = kindAt(cell);
            EXPECT_TRUE(step.kinds.contains(kind) || kind == BODY_PART)
                << step.id << ": cell " << cell.first << "," << cell.second << " holds " << kind;
            onTheObject = onTheObject || step.kinds.contains(kind);
        }
        EXPECT_TRUE(onTheObject) << step.id;
    }
    // Closes the open step as a player who has read it.
    void closeStep() {
        auto overlay = shown<TutorialPanel>();
        if (overlay && overlay->skipButton())
            tapOn(*overlay->skipButton());
        else
            tapAt({AlignUtil::STAGE_WIDTH / 2.f, 4.f});
        frames(30);
    }
    // Every step of the level's chain, in order, each in its place and
    // pictured; the board takes taps once the last one has closed.
    void walkTheChain(int32_t level, const std::string& size) {
        ASSERT_NO_FATAL_FAILURE(enter(level));
        for (const testing::ObjectStep& step : testing::objectSteps()) {
            if (step.level != level)
                continue;
            ASSERT_TRUE(until([&] { return tutorials().isTutorialDisplayed(step.id); }, 120)) << step.id;
            frames(30);
            expectStepInPlace(step);
            screenshot("object_step_" + step.id + "_" + size + ".png");
            closeStep();
        }
        // The rig yields only to the hammer: its step goes on to the
        // hammer's, which this player skips.
        for (const char* hammerStep : {"level85_2_booster1", "level85_3_usebooster1"})
            if (tutorials().isTutorialDisplayed(hammerStep))
                closeStep();
        EXPECT_FALSE(tutorials().isTutorial()) << "level " << level << " shows a step of no chain";
        EXPECT_TRUE(until([] { return levelTakesTaps(); }, 300)) << "level " << level;
        EXPECT_FALSE(logged("missing texture")) << ::testing::PrintToString(console);
    }
};

// A teaching level on a stage: its window and the name its pictures carry.
struct LevelOnAStage {
    int32_t level;
    Options::WindowSize window;
    std::string stage;
};

std::vector<LevelOnAStage> teachingLevelsOnBothStages() {
    std::vector<LevelOnAStage> cases;
    for (const int32_t level : testing::objectStepLevels()) {
        cases.push_back({level, {450, 800}, "450x800"});
        cases.push_back({level, {768, 1024}, "768x1024"});
    }
    return cases;
}

class ObjectStepsOnAStage : public ObjectStepsInTheGame,
                            public ::testing::WithParamInterface<LevelOnAStage> {};

TEST_P(ObjectStepsOnAStage, TheLevelOpensItsChainWithTheBubblesOnItsObjectAndTheTextClearOfThem) {
    ASSERT_NO_FATAL_FAILURE(start(GetParam().window));
    walkTheChain(GetParam().level, GetParam().stage);
}

INSTANTIATE_TEST_SUITE_P(TeachingLevels, ObjectStepsOnAStage,
                         ::testing::ValuesIn(teachingLevelsOnBothStages()), [](const auto& info) {
                             return "Level" + std::to_string(info.param.level) +
                                    (info.param.window.width == 450 ? "Phone" : "Tablet");
                         });

TEST_F(ObjectStepsInTheGame, TheSnowballsStepLetsTheTapOnThemThroughAndTheMovePlays) {
    ASSERT_NO_FATAL_FAILURE(start({450, 800}));
    ASSERT_NO_FATAL_FAILURE(enter(88));
    ASSERT_TRUE(tutorials().isTutorialDisplayed("level88_1_snowball"));
    frames(30);
    auto overlay = shown<TutorialPanel>();
    ASSERT_TRUE(overlay);
    const std::pair<int32_t, int32_t> snowball{3, 5};
    ASSERT_EQ(kindAt(snowball), 406);
    EXPECT_TRUE(overlay->isInBubble(cellPoint(snowball)));
    const int32_t moves = Context::gameModel().movesLeft();
    // A cube beside the snowballs lies outside the bubbles: its tap is absorbed.
    tapAt(cellPoint(0, 0));
    frames(30);
    EXPECT_EQ(Context::gameModel().movesLeft(), moves);
    ASSERT_TRUE(tutorials().isTutorialDisplayed("level88_1_snowball"));
    tapAt(cellPoint(snowball));
    EXPECT_TRUE(until([] { return !tutorials().isTutorial(); }, 120)) << "the move's score closes the step";
    EXPECT_EQ(Context::gameModel().movesLeft(), moves - 1);
    ASSERT_TRUE(until([] { return boardTakesTaps(); }, 300));
    EXPECT_EQ(GameFieldView::getAllObjectsByType(407).size(), 2u)
        << "the four snowballs rolled into two halves";
    EXPECT_EQ(tutorials().completedTutorials().value("level88_1_snowball", false), true);
    // Played again, the level opens on the board at once.
    changeScreen(GameApp::MAP_SCREEN);
    ASSERT_NO_FATAL_FAILURE(untilScreen(GameApp::MAP_SCREEN));
    Context::popUpManager().closeAllPanels();
    fullLives();
    changeScreen(GameApp::GAME_SCREEN, {{"level", 88}, {"boosters", Value::array()}});
    ASSERT_TRUE(until([] { return levelTakesTaps(); }, 900));
    EXPECT_FALSE(tutorials().isTutorial());
}

// The player leaves the game while a step is on screen: the game closes
// cleanly, and the next run shows the step again, since it was never read.
TEST_F(ObjectStepsInTheGame, AStepLeftOpenWhenTheGameClosesShowsAgainInTheNextRun) {
    ASSERT_NO_FATAL_FAILURE(start({450, 800}));
    ASSERT_NO_FATAL_FAILURE(enter(62));
    ASSERT_TRUE(tutorials().isTutorialDisplayed("level62_1_stone"));
    frames(30);
    stopGame();
    EXPECT_FALSE(Context::hasInstance());
    ASSERT_NO_FATAL_FAILURE(start({450, 800}));
    ASSERT_NO_FATAL_FAILURE(enter(62));
    EXPECT_TRUE(tutorials().isTutorialDisplayed("level62_1_stone"));
}

}  // namespace
}  // namespace dromly
