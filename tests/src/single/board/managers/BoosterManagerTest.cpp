// The in-game boosters on a running board: where and when each blasts, what
// the hammer makes of each kind of tapped object, the snow cannon's shots,
// and that no booster tap spends a move; the pre-level bombs thrown on as a
// level starts.
#include <gtest/gtest.h>

#include <set>

#include "single/board/managers/BoosterManager.h"
#include "single/board/managers/SnowCannon.h"
#include "single/events/GameEvent.h"
#include "single/events/HelperEvent.h"
#include "single/model/HelpersModel.h"
#include "single/model/TutorialsModel.h"
#include "tests/src/single/board/managers/BombFixture.h"

namespace dromly::testing {
namespace {

using Id = GameObjectId;

// A booster test arms a booster, taps a cell and lets finishBoosterMove run out what follows.
// Events and score words go into one list in order of arrival, so tests that check the list clear
// it once the board is ready and then read only what their own steps sent.
class BoosterManagerTest : public BombFixture {
protected:
    void SetUp() override {
        BombFixture::SetUp();
        for (const std::string& sound :
             {BoosterManager::HAMMER_SOUND, BoosterManager::SNOWBLOWER_SOUND, BoosterManager::FIREWORK_SOUND,
              BoosterManager::LANDING_SOUND, SnowCannon::FIRE_SOUND, SnowCannon::HIT_SOUND})
            registerSound(sound);
        for (const std::string& type :
             {HelperEvent::USE_HELPER, HelperEvent::HELPER_USED, GameEvent::ENABLE_IN_GAME_HELPERS_PANEL,
              GameEvent::DISABLE_IN_GAME_HELPERS_PANEL})
            hear(type);
        for (const char* word : {"used_booster1", "used_booster2", "used_booster3", "used_booster4"})
            hear(word);
        // The game view's part: a used booster is no longer armed.
        Context::dispatcher()->addEventListener(HelperEvent::HELPER_USED,
                                                platform::EventListener([](platform::Event&) {
                                                    // As a result armed() tells whether HELPER_USED was
                                                    // sent: a booster that was refused does not get here
                                                    // and stays armed.
                                                    Context::gameModel().setActiveHelper(std::nullopt);
                                                }));
    }
    void TearDown() override {
        Context::gameModel().setActiveHelper(std::nullopt);
        BombFixture::TearDown();
    }
    // Frames until the booster's move and all it set going are over.
    void finishBoosterMove() {
        for (int frame = 0; frame < 900 && controller->isProcessObjects(); ++frame)
            frames(1);
        frames(1);
        finishMove();
    }

    static void arm(const std::string& booster) { Context::gameModel().setActiveHelper(booster); }
    static bool armed(const std::string& booster) {
        // An optional without a value differs from every name, so this is false when nothing is
        // armed.
        return Context::gameModel().activeHelper() == std::optional<std::string>(booster);
    }
    static BoosterManager& boosters() {
        return GameControllerTestAccess::boosters(*GameController::current());
    }
    // The events a tap sent, in order, of the types the test hears.
    std::vector<std::string> heardTypes() const {
        std::vector<std::string> types;
        for (const Heard& entry : heard)
            types.push_back(entry.type);
        return types;
    }
};

// --- Sweeps --------------------------------------------------------------------------------

TEST_F(BoosterManagerTest, TheSweepsBlastTheirTwoLinesCellByCellFromTheFarEdgeOnTheirSchedule) {
    struct Case {
        const char* booster;
        // The tapped cell. A sweep takes its line and the next one, if the board has one: a tap in
        // row 2 sweeps rows 2 and 3, one in row 8 only row 8.
        int32_t column, row;
        // The lines swept: rows for the snowblower, columns for the firework.
        std::vector<int32_t> lines;
        bool rows;
        int64_t delay, step;
    };
    for (const Case& c :
         {Case{"booster2", 3, 2, {2, 3}, true, 960, 220}, Case{"booster2", 5, 8, {8}, true, 960, 220},
          Case{"booster3", 3, 2, {3, 4}, false, 400, 60}, Case{"booster3", 8, 4, {8}, false, 400, 60}}) {
        play({});
        settle();
        arm(c.booster);
        const int64_t t = GameController::tick();
        tap(c.column, c.row);
        // The whole sweep is scheduled within the tap, so the due times are complete before a
        // frame runs.
        const auto due = dueTimes();
        std::map<std::pair<int32_t, int32_t>, int64_t> expected;
        for (int32_t line : c.lines) {
            for (int32_t k = 0; k < 9; ++k) {
                // k cells in from the far edge: the right one, or the bottom one.
                const std::pair<int32_t, int32_t> cell =
                    c.rows ? std::pair{8 - k, line} : std::pair{line, 8 - k};
                // Both lines run side by side, with the same time for the same k. The snowblower
                // tapped in row 2 reaches 8,2 at 960 ms and 0,2 at 960 + 8 * 220 = 2720; the
                // firework in column 3 takes 3,8 at 400 and 3,0 at 400 + 8 * 60 = 880.
                expected[cell] = t + c.delay + k * c.step;
            }
        }
        EXPECT_EQ(due, expected) << c.booster << " at " << c.column << "," << c.row;
        EXPECT_FALSE(armed(c.booster)) << "used up";
        finishBoosterMove();
    }
}

TEST_F(BoosterManagerTest, SweepsPassOverHolesAndHitTheJellyOfEmptyCells) {
    play({{{2, 4}, "9"}, {{6, 4}, "j0"}});
    // With falling paused the jelly's cell stays empty; otherwise a cube could drop into it. That
    // is also why two frames are run in place of settling.
    PhysicsManager::setForcePause(true);
    frames(2);
    const GameObjectPtr hole = at(2, 4);
    const GameObjectPtr jelly = GameFieldView::getJellyFromCell(6, 4);
    ASSERT_TRUE(hole && jelly && !at(6, 4));
    arm("booster2");
    tap(0, 4);
    EXPECT_TRUE(bombs().isScheduled(*jelly));
    // The last cell is due at 960 + 8 * 220, so nine steps leave one to spare. The jelly, third
    // from the right edge, goes at 960 + 440.
    runUntil(GameController::tick() + 960 + 9 * 220);
    EXPECT_FALSE(hole->isDisposed());
    EXPECT_TRUE(jelly->isDirty() || jelly->isDisposed()) << "the jelly of the empty cell was hit";
}

// --- The hammer -----------------------------------------------------------------------------

TEST_F(BoosterManagerTest, TheHammerRefusesAColourBombOrABabyPenguinAndDoesNothingOnAHole) {
    struct Case {
        const char* code;
        // What isBoosterInGameIgnored has to say. The hole is the odd one: the tap does nothing
        // and the booster stays armed, but it does not count as ignored.
        bool ignored;
    };
    for (const Case& c : {Case{"104", true}, Case{"201", true}, Case{"9", false}}) {
        play({{{4, 4}, c.code}});
        settle();
        heard.clear();
        arm("booster1");
        const int32_t moves = Context::gameModel().movesLeft();
        tap(4, 4);
        EXPECT_EQ(BoosterManager::isBoosterInGameIgnored(), c.ignored) << c.code;
        EXPECT_TRUE(heardTypes().empty()) << c.code << ": no event";
        EXPECT_TRUE(armed("booster1")) << c.code << ": still armed";
        EXPECT_FALSE(controller->isProcessObjects()) << c.code << ": the move ended at once";
        EXPECT_EQ(Context::gameModel().movesLeft(), moves);
        EXPECT_TRUE(effects->callsOf("playBoosterHammer").empty()) << c.code;
    }
}

TEST_F(BoosterManagerTest, TheHammerOnAnEmptyCellIsUsedAndHitsTheJellyThere) {
    play({{{4, 4}, "j0"}});
    PhysicsManager::setForcePause(true);
    frames(2);
    const GameObjectPtr jelly = GameFieldView::getJellyFromCell(4, 4);
    ASSERT_TRUE(jelly && !at(4, 4));
    arm("booster1");
    tap(4, 4);
    // HELPER_USED is not sent yet: unlike a sweep, which is used up within the tap, the hammer
    // counts as used only when the blow falls.
    ASSERT_EQ(heardTypes(), std::vector<std::string>{HelperEvent::USE_HELPER});
    EXPECT_TRUE(played(BoosterManager::HAMMER_SOUND));
    const auto strikes = effects->callsOf("playBoosterHammer");
    ASSERT_EQ(strikes.size(), 1u);
    EXPECT_EQ(strikes[0].arguments[0], 4 * 80 + GameConsts::GAME_FIELD_INIT_POINT.x);
    EXPECT_EQ(strikes[0].arguments[3], 1);
    // 0.4 s and then 0.6 s after the tap, on either side of the blow at 0.5 s.
    seconds(0.4);
    EXPECT_FALSE(bombs().isScheduled(*jelly)) << "the blow falls half a second after the tap";
    seconds(0.2);
    EXPECT_TRUE(bombs().isScheduled(*jelly) || jelly->isDirty());
    EXPECT_EQ(heardTypes(),
              (std::vector<std::string>{HelperEvent::USE_HELPER, HelperEvent::HELPER_USED,
                                        GameEvent::ENABLE_IN_GAME_HELPERS_PANEL, "used_booster1"}));
    EXPECT_EQ(heardOf("used_booster1")[0].pos, platform::Value::parse(R"({"x": 320.0, "y": 360.0})"));
    EXPECT_TRUE(Context::gameModel().isBoosterHummerInGameUsed());
}

TEST_F(BoosterManagerTest, TheHammerGivesABossThreeHitsMoreThroughAnyOfItsCells) {
    for (const auto& [column, row] :
         std::vector<std::pair<int32_t, int32_t>>{{4, 4}, {5, 4}, {4, 5}, {5, 5}}) {
        // 405 sits in the upper left cell and -1 marks the other three cells of the 2 by 2 boss;
        // each is tapped in turn on a new board.
        play({{{4, 4}, "405"}, {{5, 4}, "-1"}, {{4, 5}, "-1"}, {{5, 5}, "-1"}});
        settle();
        const GameObjectPtr boss = at(4, 4);
        ASSERT_TRUE(boss && boss->objectType() == Id::OBJECT_TASKITEM_BOSS);
        // Five lives outlast the four expected hits, so the boss is still there to be read and the
        // difference is not cut short at 0.
        boss->setMaxLives(5);
        const int32_t before = boss->getRestLives();
        arm("booster1");
        tap(column, row);
        finishBoosterMove();
        EXPECT_EQ(before - boss->getRestLives(), 4)
            << "3 extra hits and the blast, at " << column << "," << row;
    }
}

TEST_F(BoosterManagerTest, TheHammerSendsAnOilRigToItsGoal) {
    // The goal of one rig is set with the level, so the 0 checked at the end means that this rig
    // was counted.
    playLevel(board({{{4, 4}, "422"}}), {{Id::OBJECT_TASKITEM_OIL_RIG, 1}});
    settle();
    const GameObjectPtr rig = at(4, 4);
    arm("booster1");
    tap(4, 4);
    finishBoosterMove();
    EXPECT_TRUE(rig->isDirty() || rig->isDisposed());
    EXPECT_EQ(goalsLeft(), std::vector<int32_t>{0}) << "the rig left for its goal";
}

// --- The snow cannon ---------------------------------------------------------------------------

TEST_F(BoosterManagerTest, TheSnowCannonShootsEveryObjectOfTheTappedColourOnceTopRowFirst) {
    for (const bool antigravity : {false, true}) {
        platform::Value settings = platform::Value::object();
        if (antigravity)
            settings["antigravity"] = true;
        // Red in columns 0 and 5 and in the cells set here.
        playLevel(board({{{3, 1}, "1"}, {{7, 6}, "1"}}), {}, 20, settings);
        settle();
        arm("booster4");
        // The tapped cube gives the colour. Red are two stripes of nine and the two cubes added at
        // 3,1 and 7,6, so 20 shots are expected.
        tap(3, 1);
        const SnowCannon& cannon = boosters().snowCannon();
        EXPECT_TRUE(cannon.visible());
        EXPECT_EQ(cannon.state(), SnowCannon::State::Shooting) << "opening";
        std::vector<std::pair<int32_t, int32_t>> order;
        std::set<const AbstractGameObject*> seen;
        for (int frame = 0; frame < 2000 && controller->isProcessObjects(); ++frame) {
            frames(1);
            // Polled after each frame, as the shots are scheduled one by one. dueTimes is sorted
            // by column and then row, so the list shows the order of the shots only as long as no
            // two become due in the same frame.
            for (const auto& [cell, tick] : dueTimes()) {
                if (seen.insert(at(cell.first, cell.second).get()).second)
                    order.push_back(cell);
            }
        }
        EXPECT_FALSE(cannon.visible()) << "hidden once closed";
        EXPECT_EQ(cannon.state(), SnowCannon::State::Idle);
        std::vector<std::pair<int32_t, int32_t>> expected;
        for (int32_t row = 0; row < 9; ++row) {
            // Antigravity turns the rows around: the first shots go to row 8 and the last to row
            // 0, while each row is still taken from left to right.
            const int32_t r = antigravity ? 8 - row : row;
            expected.emplace_back(0, r);
            // The added cubes fall between or after the stripes: row 1 reads columns 0, 3, 5 and
            // row 6 columns 0, 5, 7.
            if (r == 1)
                expected.emplace_back(3, 1);
            expected.emplace_back(5, r);
            if (r == 6)
                expected.emplace_back(7, 6);
        }
        EXPECT_EQ(order, expected) << (antigravity ? "antigravity" : "gravity");
        EXPECT_TRUE(Context::gameModel().isBoosterColorBombInGameUsed());
        finishBoosterMove();
    }
}

TEST_F(BoosterManagerTest, TheSnowCannonIgnoresAnObjectWithoutACubeColourAndAnEmptyCell) {
    // 410 is an object without a cube colour, 100 a row bomb, and 0 an empty cell, which needs the
    // pause below to stay empty.
    for (const char* code : {"410", "100", "0"}) {
        play({{{4, 4}, code}});
        PhysicsManager::setForcePause(true);
        frames(2);
        heard.clear();
        arm("booster4");
        tap(4, 4);
        EXPECT_TRUE(BoosterManager::isBoosterInGameIgnored()) << code;
        EXPECT_TRUE(armed("booster4")) << code;
        EXPECT_FALSE(boosters().snowCannon().visible()) << code;
        EXPECT_TRUE(heardTypes().empty()) << code;
        PhysicsManager::setForcePause(false);
    }
}

// --- Every booster ---------------------------------------------------------------------------

TEST_F(BoosterManagerTest, NoBoosterTapSpendsAMoveAndEachSendsItsWordAndDisarmsAColourBomb) {
    for (const char* booster : {"booster1", "booster2", "booster3", "booster4"}) {
        play({{{2, 6}, "104"}});
        settle();
        tap(2, 6);
        finishMove();
        ASSERT_TRUE(bombs().colorBombRef()) << "the colour bomb waits for its colour";
        heard.clear();
        arm(booster);
        const int32_t moves = Context::gameModel().movesLeft();
        // The cell is chosen so that no sweep touches the colour bomb at 2,6: rows 4 and 5 or
        // columns 4 and 5 pass it by. Its disarming is thus the booster's doing and not that of a
        // blast.
        tap(4, 4);
        finishBoosterMove();
        EXPECT_EQ(Context::gameModel().movesLeft(), moves) << booster;
        EXPECT_EQ(heardOf("used_" + std::string(booster)).size(), 1u) << booster;
        EXPECT_EQ(heardOf(HelperEvent::HELPER_USED).size(), 1u) << booster;
        EXPECT_FALSE(bombs().colorBombRef()) << booster << " disarmed the colour bomb";
        EXPECT_EQ(PhysicsManager::forcePauseCount(), 0) << booster;
    }
}

TEST_F(BoosterManagerTest, ABoardDisposedWhileABoosterActsLetsGoOfItsHoldOnce) {
    play({});
    settle();
    const int before = PhysicsManager::forcePauseCount();
    arm("booster4");
    tap(4, 4);
    // A few frames in, the cannon is still at work and the booster keeps a hold of its own besides
    // the one of the move.
    frames(5);
    ASSERT_TRUE(boosters().isHolding());
    boosters().dispose();
    EXPECT_FALSE(boosters().isHolding());
    EXPECT_EQ(PhysicsManager::forcePauseCount(), before + 1) << "only the move's own hold is left";
    // A second dispose must find no hold left; another release would bring the count down to its
    // value before the tap.
    boosters().dispose();
    EXPECT_EQ(PhysicsManager::forcePauseCount(), before + 1);
    EXPECT_FALSE(logged("without its hold"));
}

// --- Before the level -------------------------------------------------------------------------

TEST_F(BoosterManagerTest, PreLevelBoostersLandOnDifferentCellsOneAfterAnother) {
    struct Case {
        std::vector<std::string> chosen;
        // Object types, the same numbers as the board codes. A multiset, since neither the landing
        // order nor the cells are checked.
        std::multiset<int32_t> bombs;
        // 1.5 s for each chosen booster that throws bombs: stripes throws its two within one span,
        // colorBomb adds another, and movesBonus adds neither time nor bombs.
        double seconds;
    };
    for (const Case& c :
         {Case{{"stripes"}, {100, 101}, 1.5}, Case{{"stripes", "colorBomb"}, {100, 101, 104}, 3},
          Case{{"areaBomb", "movesBonus"}, {103}, 1.5}}) {
        play({});
        settle();
        Context::helpersModel().awardHelper("stripes", 5, false);
        // Static, so the choice stays until something changes it; each test of this stage sets or
        // clears it before the stage runs.
        BoosterManager::selectedBoosters = c.chosen;
        heard.clear();
        const int pauses = PhysicsManager::forcePauseCount();
        bool done = false;
        boosters().signalComplete().addOnce([&] { done = true; });
        boosters().processPreLevelBoosters();
        seconds(c.seconds - 0.1);
        EXPECT_FALSE(done);
        seconds(0.2);
        EXPECT_TRUE(done) << c.chosen.front();
        std::multiset<int32_t> landed;
        for (const GameObjectPtr& object : GameFieldView::objects()) {
            if (object && object->isOnBoard() && GameConsts::isBomb(object->objectType()))
                landed.insert(object->objectType());
        }
        // Had one bomb landed on another and replaced it, a type would be missing here.
        EXPECT_EQ(landed, c.bombs) << "one bomb to a cell, each where a cube was";
        EXPECT_EQ(PhysicsManager::forcePauseCount(), pauses);
        EXPECT_TRUE(played(BoosterManager::LANDING_SOUND));
        EXPECT_EQ(heardOf(GameEvent::DISABLE_IN_GAME_HELPERS_PANEL).size(), 1u);
        EXPECT_EQ(heardOf(GameEvent::ENABLE_IN_GAME_HELPERS_PANEL).size(), 1u);
    }
}

TEST_F(BoosterManagerTest, WithNoPreLevelBoosterTheStageSignalsAtOnce) {
    play({});
    settle();
    BoosterManager::selectedBoosters.clear();
    const int pauses = PhysicsManager::forcePauseCount();
    bool done = false;
    // The listener has to be in place first, because the stage signals within the call below,
    // before a frame runs.
    boosters().signalComplete().addOnce([&] { done = true; });
    boosters().processPreLevelBoosters();
    EXPECT_TRUE(done);
    EXPECT_EQ(heardTypes(), (std::vector<std::string>{GameEvent::DISABLE_IN_GAME_HELPERS_PANEL,
                                                      GameEvent::ENABLE_IN_GAME_HELPERS_PANEL}));
    EXPECT_EQ(PhysicsManager::forcePauseCount(), pauses);
}

TEST_F(BoosterManagerTest, ATutorialsBubblesKeepThePreLevelBombsOffTheirCellsBothEndsIncluded) {
    loadLevel(board({}));
    // A bubble reads left, top, right, bottom with both ends inside, so the first covers rows 0 to
    // 7 and leaves row 8 free. The second covers the whole board and would leave no free cell if
    // it were applied.
    Context::tutorialsModel().loadTutorials(platform::Value::parse(
        R"([{"id": "level30_1", "bubbles": [[0, 0, 8, 7]]}, {"id": "level31_1", "bubbles": [[0, 0, 8, 8]]}])"));
    Context::tutorialsModel().setIsTutorial(true);
    // Five rounds, because a single landing in row 8, one row of nine, would say little about the
    // rule.
    for (int round = 0; round < 5; ++round) {
        play({});
        settle();
        BoosterManager::selectedBoosters = {"stripes"};
        boosters().processPreLevelBoosters();
        seconds(1.6);
        for (const GameObjectPtr& object : GameFieldView::objects()) {
            if (object && object->isOnBoard() && GameConsts::isBomb(object->objectType())) {
                EXPECT_EQ(object->getCellY(), 8) << "rows 0 to 7 are the bubble's";
            }
        }
    }
    // The tutorials model is reached through the shared context, so the flag and the bubbles are
    // taken back before another test uses it.
    Context::tutorialsModel().setIsTutorial(false);
    Context::tutorialsModel().loadTutorials(platform::Value::array());
}

}  // namespace
}  // namespace dromly::testing
