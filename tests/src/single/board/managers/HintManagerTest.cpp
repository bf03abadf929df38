/*
 * Follows the hint from its eight-second wait to its removal by a move, an armed booster or the
 * disposal of the level. Most tests lay out a small board, run engine frames until the hint state
 * appears and then read the hinted group, the sound and the sparkles. Without a view the group is
 * still chosen but no sparkles are made, so the tests that look at sparkles ask for a view before
 * they play the level. The random draw, the tutorial flag and the active helper live outside the
 * controller and are put back after each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "core/managers/LayersManager.h"
#include "core/utils/RandomSource.h"
#include "single/board/managers/HintManager.h"
#include "single/model/TutorialsModel.h"
#include "tests/src/single/board/EngineFixture.h"

namespace dromly::testing {
namespace {

// Layout rows are text, so the type number is turned into a code that can be joined into them.
const std::string ANCHOR = std::to_string(GameObjectId::OBJECT_BLOCK_ANCHOR_RED);

class HintManagerTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        registerSound(HintManager::HINT_SOUND);
    }
    void TearDown() override {
        // A test may install a draw function that refers to its own local counter; left in place,
        // it would outlive that counter. The tutorial flag and the helper would likewise hold back
        // the hints of the next test.
        RandomSource::setDraw(nullptr);
        Context::tutorialsModel().setIsTutorial(false);
        Context::gameModel().setActiveHelper(std::nullopt);
        EngineFixture::TearDown();
    }

    HintManager& hints() { return GameControllerTestAccess::hints(*controller); }
    bool shown() { return hints().state() == HintManager::STATE_SHOW_HINT; }

    // Frames until the hint shows, or the bound of frames; the engine's
    // clock when it showed, or -1.
    double framesUntilShown(int bound = 60 * 12) {
        // The default bound is 720 frames, twelve seconds at 60 a second, which leaves four beyond
        // the normal wait. The state is read after each frame, so at least one frame runs even if
        // a hint is already up.
        for (int i = 0; i < bound; ++i) {
            frames(1);
            if (shown())
                return BoardRuntime::clock().milliseconds();
        }
        return -1;
    }
    // Groups are compared as sets of cells; the order in which the search found them does not
    // matter here.
    static Cells sorted(Cells cells) {
        std::sort(cells.begin(), cells.end());
        return cells;
    }
    platform::Sprite& overlay() {
        return *Context::layersManager().getLayer(LayersManager::GAME_OVERLAY_LAYER);
    }
};

// --- When it shows ------------------------------------------------------------------------------

TEST_F(HintManagerTest, OnASettledBoardTheHintComesAtTheFirstSettledFrameEightSecondsAfterTheReset) {
    playLevel({"1 1 2", "3 4 5"});
    const int64_t due = hints().dueTime();
    EXPECT_EQ(due, GameController::tick() + 8000);

    const double at = framesUntilShown();
    ASSERT_GT(at, 0);
    EXPECT_GE(GameController::tick(), due) << "shown on the frame after the clock passed the due time";
    // Two frames and a millisecond, about 34 ms, are allowed between the due time and the clock
    // reading after the frame.
    EXPECT_LT(at - due, 2 * 1000.0 / 60 + 1);
    EXPECT_TRUE(played(HintManager::HINT_SOUND));
    EXPECT_EQ(sorted(cellsOf(hints().hintGroup())), (Cells{{0, 0}, {1, 0}}));
    EXPECT_TRUE(hints().sparkles().empty()) << "no sparkles are drawn without a view";
}

TEST_F(HintManagerTest, ABoardThatKeepsMovingDelaysTheHintUntilItSettles) {
    playLevel({"1 1 2", "3 4 5"});
    settle();
    // The engine is kept from settling past the due time.
    for (int i = 0; i < 60 * 10; ++i) {
        // The ping comes before each frame, so none of the 600 frames finds the engine settled
        // although the wait ran out after eight seconds.
        GameController::pingEngine();
        frames(1);
    }
    EXPECT_FALSE(shown());
    EXPECT_GT(framesUntilShown(3), 0) << "the first settled frame shows it";
}

TEST_F(HintManagerTest, ATapWithoutAMoveKeepsTheWaitAndAMoveRestartsIt) {
    playLevel({"1 1 2", "3 4 5"});
    const int64_t due = hints().dueTime();
    seconds(5);
    // The cube at (2, 0) has no equal neighbour, so the tap makes no move. Had it restarted the
    // wait, the hint would come about five seconds after the due time noted above.
    tap(2, 0);
    EXPECT_FALSE(Context::gameModel().isMoveDone());
    EXPECT_EQ(hints().dueTime(), due);
    const double at = framesUntilShown();
    EXPECT_GE(at, due);
    EXPECT_LT(at - due, 2 * 1000.0 / 60 + 1);
}

TEST_F(HintManagerTest, AnArmedBoosterRestartsTheWaitEveryFrameAndTakesAShownHintAway) {
    withView();
    playLevel({"1 1 2", "3 4 5"});
    ASSERT_GT(framesUntilShown(), 0);
    ASSERT_EQ(hints().sparkles().size(), 2u);

    Context::gameModel().setActiveHelper("booster1");
    // One frame is enough both to leave the hint state and to remove the sparkles from the
    // overlay.
    frames(1);
    EXPECT_FALSE(shown());
    EXPECT_TRUE(hints().sparkles().empty());
    EXPECT_EQ(overlay().numChildren(), 0);
    // Restarted in the frame, before the engine clock moves on to its end.
    for (int i = 0; i < 60 * 10; ++i) {
        const int64_t tickBefore = GameController::tick();
        frames(1);
        ASSERT_EQ(hints().dueTime(), tickBefore + 8000);
    }
    EXPECT_FALSE(shown());
}

TEST_F(HintManagerTest, NoHintShowsDuringATutorialOrTheLevelEndBonus) {
    EXPECT_FALSE(Context::tutorialsModel().isTutorial()) << "tutorials are off: none is ever on screen";
    playLevel({"1 1 2", "3 4 5"});
    Context::tutorialsModel().setIsTutorial(true);
    seconds(10);
    EXPECT_FALSE(shown()) << "a tutorial is on screen";
    Context::tutorialsModel().setIsTutorial(false);
    // Frames of the bonus would end the level: the engine's call is made
    // as it makes it.
    FinalManager::setIsFinalIteration(true);
    // More than eight seconds have passed by now, so the bonus flag alone holds the hint back; the
    // same call shows it once the flag is down.
    hints().processHints();
    EXPECT_FALSE(shown()) << "the level-end bonus";
    FinalManager::setIsFinalIteration(false);
    hints().processHints();
    EXPECT_TRUE(shown());
}

// --- What it shows ------------------------------------------------------------------------------

TEST_F(HintManagerTest, TheHintIsATappableGroupElseTheFirstBombElseNothing) {
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        Cells hinted;
    };
    // A group needs at least one free cube to be tappable. Two anchored cubes alone give nothing,
    // but a plain red beside them makes all three part of the hint, the anchored ones included.
    const std::vector<Case> cases = {
        {"a group of three", {"1 1 2", "3 1 4"}, {{0, 0}, {1, 0}, {1, 1}}},
        {"a bomb where no group is", {"1 2 100", "3 4 5"}, {{2, 0}}},
        {"neither a group nor a bomb", {"1 2", "3 4"}, {}},
        {"anchored cubes only", {ANCHOR + " " + ANCHOR + " 2", "3 4 5"}, {}},
        {"anchored cubes and a cube of their colour",
         {ANCHOR + " " + ANCHOR + " 1", "3 4 5"},
         {{0, 0}, {1, 0}, {2, 0}}},
    };
    for (const Case& c : cases) {
        // The sound of the case before would otherwise still count as played for this one.
        Context::soundsManager().stopSound(HintManager::HINT_SOUND);
        playLevel(c.rows);
        // A layout without a move is rearranged at the build: the hint is
        // judged on the board as it stands.
        settle();
        seconds(9);
        hints().processHints();
        // The hint state is reached even when there is nothing to show; then the group is empty
        // and no sound plays.
        EXPECT_TRUE(shown()) << c.what;
        EXPECT_EQ(sorted(cellsOf(hints().hintGroup())), c.hinted) << c.what;
        EXPECT_EQ(played(HintManager::HINT_SOUND), !c.hinted.empty()) << c.what;
    }
}

TEST_F(HintManagerTest, OfTwoGroupsEitherMayBeHinted) {
    // Three pairs stand here: the reds in row 0, the twos in column 2 and the threes in column 3.
    playLevel({"1 1 2 3", "4 5 2 3"});
    std::set<Cells> chosen;
    // Fixed seeds make the choice repeatable. Thirty of them must bring up each of the three pairs
    // and no other group.
    for (uint64_t seed = 1; seed <= 30; ++seed) {
        RandomSource::seed(seed);
        chosen.insert(sorted(cellsOf(hints().processMatchFinder())));
    }
    EXPECT_EQ(chosen, (std::set<Cells>{{{0, 0}, {1, 0}}, {{2, 0}, {2, 1}}, {{3, 0}, {3, 1}}}));
}

// What sparkles decides nothing on the board: a hint shown while the
// player waits takes no draw of the rules, so the next refills stay the same.
TEST_F(HintManagerTest, AHintTakesNoDrawOfTheRules) {
    playLevel({"1 1 2 3", "4 5 2 3"});
    int draws = 0;
    // Installed after the level is built, so the draws of the build are not counted. The board has
    // three pairs, so a choice is made, yet it must not go through this function.
    RandomSource::setDraw([&draws] {
        ++draws;
        return 0.5;
    });
    ASSERT_GT(framesUntilShown(), 0);
    RandomSource::setDraw(nullptr);
    EXPECT_FALSE(hints().hintGroup().empty());
    EXPECT_EQ(draws, 0);
}

TEST_F(HintManagerTest, WithAViewSparklesPlayOnEveryMemberOnTheOverlayLayerAndIgnoreTouches) {
    withView();
    playLevel({"1 1 2", "3 1 4"});
    ASSERT_GT(framesUntilShown(), 0);
    ASSERT_EQ(hints().sparkles().size(), 3u);
    Cells at;
    for (const ClipPortPtr& sparkle : hints().sparkles()) {
        platform::DisplayObjectPtr picture = sparkle->display();
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->parent(), &overlay());
        EXPECT_FALSE(picture->touchable());
        EXPECT_EQ(sparkle->name(), "cube_sparkles");
        EXPECT_TRUE(sparkle->isPlaying());
        // Whole-number division turns the picture's pixels into a cell and drops any offset within
        // it: with cells of 80, x 80 to 159 gives column 1.
        at.emplace_back(static_cast<int32_t>(picture->x()) / GameConsts::BLOCK_SIZE,
                        static_cast<int32_t>(picture->y()) / GameConsts::BLOCK_SIZE);
    }
    EXPECT_EQ(sorted(at), (Cells{{0, 0}, {1, 0}, {1, 1}}));

    tap(0, 0);
    EXPECT_TRUE(Context::gameModel().isMoveDone());
    EXPECT_TRUE(hints().sparkles().empty()) << "the move takes them away";
    EXPECT_EQ(overlay().numChildren(), 0);
    EXPECT_FALSE(shown());
}

TEST_F(HintManagerTest, DisposingTheLevelTakesTheSparklesAway) {
    withView();
    playLevel({"1 1 2", "3 1 4"});
    ASSERT_GT(framesUntilShown(), 0);
    ASSERT_GT(overlay().numChildren(), 0);
    // Disposed while the hint is up, so the sparkles have to go without a move or another frame to
    // clear them.
    controller->dispose();
    EXPECT_EQ(overlay().numChildren(), 0);
}

}  // namespace
}  // namespace dromly::testing
