/*
 * Exercises the tutorial records and the model that shows them one at a time. The tests load a
 * small catalogue, send trigger, close, resize and end-of-level events through the shared
 * dispatcher, and then look at the open step, the calls queued for the server, the device record
 * and the helper prices. Time moves only when a test advances the fixture's clock, which is how
 * delayed rebuilding is checked. The enabling flag and the board locks are static, so the fixture
 * sets them up and clears them around a test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/events/ScreenEvent.h"
#include "platform/display/Sprite.h"
#include "platform/value/Value.h"
#include "single/Context.h"
#include "single/board/controllers/GameController.h"
#include "single/events/GameEvent.h"
#include "single/events/TutorialEvent.h"
#include "single/model/HelpersModel.h"
#include "single/model/TutorialsModel.h"
#include "single/model/vos/HelperVO.h"
#include "single/model/vos/TutorialVO.h"
#include "single/view/panels/TutorialPanel.h"
#include "tests/src/single/model/ModelFixture.h"

namespace dromly::testing {
namespace {

using platform::Value;

// Starts the application with tutorials on and two helpers in the catalogue, whose prices of 500
// and 900 let a test see when a step makes one free.
class TutorialsModelTest : public ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        start();
        // Has to be on before a test loads its steps, because loading with the flag off is
        // ignored.
        TutorialsModel::TUTORIALS_ENABLED = true;
        Context::helpersModel().loadHelpers(Value::parse(
            R"([["movesBonus", "preLevel", 500, "coins", false, 14, {"extraMoves": 3}, [], 3],
                ["booster1", "inGame", 900, "coins", false, 17, {}, [], 3]])"));
    }
    // Returns what the helper costs at this moment, which is 0 while its step is open. An unknown
    // helper fails the check and gives -1, a value no expected price matches, instead of
    // dereferencing an empty pointer.
    int32_t price(const std::string& booster) {
        HelpersModel::HelperPtr helper = Context::helpersModel().getHelper(booster);
        EXPECT_TRUE(helper) << booster;
        return helper ? helper->cost() : -1;
    }
    // Both values are static and would carry over into the next test in the same process.
    void TearDown() override {
        GameController::resetLockBoard();
        TutorialsModel::TUTORIALS_ENABLED = false;
        ModelFixture::TearDown();
    }

    TutorialsModel& tutorials() { return Context::tutorialsModel(); }

    // Goes through the dispatcher instead of calling the model, so the model's own listening is
    // tested too.
    void trigger(const std::string& name, const Value& value) {
        TutorialEvent event(TutorialEvent::TRIGGER_TUTORIAL, {{"trigger", name}, {"triggerValue", value}});
        Context::dispatcher()->dispatchEvent(event);
    }
    // Without an id the event carries null and closes whichever step is open; with one it names
    // the step it is meant for.
    void closeRequest(const std::optional<std::string>& id = std::nullopt) {
        TutorialEvent event(TutorialEvent::CLOSE_TUTORIAL, id ? Value{{"tutorialId", *id}} : Value());
        Context::dispatcher()->dispatchEvent(event);
    }
    // Picks the setTutorialStep calls out of the queue and keeps their order, so a test can check
    // the order of recording without minding other calls.
    std::vector<std::string> queuedSteps() {
        std::vector<std::string> steps;
        for (const Value& call : queued())
            if (call["endpoint"] == "setTutorialStep")
                steps.push_back(call["params"]["tutorialStep"].get<std::string>());
        return steps;
    }
    // Gives an empty string when no step is open, so a comparison with an id fails cleanly instead
    // of reading through null.
    std::string current() {
        const TutorialVO* step = tutorials().getCurrentTutorial();
        return step ? step->id : std::string();
    }
};

// The level is read from the id, and the text keys are the id behind a fixed prefix. A single
// bubble becomes a list of one, and the touch list is taken from it when the entry has none. The
// trigger holds "5" as text yet answers the number 5.
TEST(TutorialVOTest, ARecordReadsItsLevelTextsAndBubblesFromItsEntry) {
    const TutorialVO record(Value::parse(
        R"({"id": "level9_0_extraMovesPrelevel", "type": "forcedClick", "trigger": ["levelStartPanel", "5"],
            "bubble": [1, 2, 3, 4], "lockBoard": true})"));
    EXPECT_EQ(record.level, 9);
    EXPECT_EQ(record.text, "tutorial_level9_0_extraMovesPrelevel");
    EXPECT_EQ(record.title, "tutorial_title_level9_0_extraMovesPrelevel");
    EXPECT_EQ(record.bubbles, Value::parse("[[1, 2, 3, 4]]"));
    EXPECT_EQ(record.touchBubbles, record.bubbles);
    EXPECT_TRUE(record.answers("levelStartPanel", 5));
    EXPECT_FALSE(record.answers("levelStartPanel", 6));
    EXPECT_FALSE(record.answers("gameStarted", 5));
    const Value object = record.toObject();
    // The level can be derived from the id again, and neither it nor the lock flag is written out;
    // data appears as an empty object although the entry had none.
    EXPECT_FALSE(object.contains("level"));
    EXPECT_FALSE(object.contains("lockBoard"));
    EXPECT_EQ(object["data"], Value::object());
}

TEST(TutorialVOTest, LevelsOfIdsAndTypesOfBadEntries) {
    // Only digits directly after the word level count, up to the first other character, so
    // level12abc_1 gives 12. An id of another shape gives 0.
    const std::vector<std::pair<std::string, int>> levels = {{"level9_0_x", 9},    {"level501_3_ships", 501},
                                                             {"level12abc_1", 12}, {"levelx_1", 0},
                                                             {"lvl3_1", 0},        {"", 0}};
    for (const auto& [id, level] : levels)
        EXPECT_EQ(TutorialVO::levelOf(id), level) << id;
    const TutorialVO odd(Value::parse(R"({"id": "level1_1", "type": "wobble", "bubbles": {"x": 1}})"));
    EXPECT_EQ(odd.type, TutorialVO::SIMPLE_CLICK_TUTORIAL) << "an unknown type shows as a click step";
    EXPECT_TRUE(odd.bubbles.is_null()) << "a bubble list that is not a list is ignored";
    EXPECT_TRUE(odd.touchBubbles.is_null());
}

TEST_F(TutorialsModelTest, OfTwoStepsOnOneTriggerTheFirstShowsNowAndTheSecondNextTime) {
    tutorials().loadTutorials(Value::parse(
        R"([{"id": "level3_1_a", "trigger": ["gameStarted", 3]}, {"id": "level3_1_b", "trigger": ["gameStarted", 3]}])"));
    trigger("gameStarted", 3);
    EXPECT_EQ(current(), "level3_1_a");
    EXPECT_TRUE(tutorials().isTutorialDisplayed("level3_1_a"));
    EXPECT_TRUE(tutorials().tutorialPanel());
    // The repeated trigger is dropped, not saved up: after the close below no step is open until
    // the trigger comes a third time. By then the first step is done, and the search goes on to
    // the second.
    trigger("gameStarted", 3);
    EXPECT_EQ(current(), "level3_1_a") << "a trigger while a step shows is lost";
    closeRequest();
    EXPECT_FALSE(tutorials().isTutorial());
    trigger("gameStarted", 3);
    EXPECT_EQ(current(), "level3_1_b");
}

// A close meant for another step still counts the open one as completed, so it is recorded under
// its own id and not under the id that was named. The second such close must add neither a call
// nor a device entry.
TEST_F(TutorialsModelTest, ACloseNamingAnotherStepLeavesTheOpenOneButRecordsItOnce) {
    tutorials().loadTutorials(Value::parse(
        R"([{"id": "level9_0_extraMovesPrelevel", "trigger": ["levelStartPanel", 9], "persistency": true},
            {"id": "level9_1_play", "trigger": ["tutorialClosed", "level9_0_extraMovesPrelevel"]}])"));
    // The level is sent as text while the catalogue holds a number; the two must match all the
    // same.
    trigger("levelStartPanel", "9");
    ASSERT_EQ(current(), "level9_0_extraMovesPrelevel");
    EXPECT_EQ(price("movesBonus"), 0) << "free while its step shows";
    closeRequest("level24_0_rcBombsPrelevel");
    closeRequest("level24_0_rcBombsPrelevel");
    EXPECT_EQ(current(), "level9_0_extraMovesPrelevel");
    EXPECT_EQ(queuedSteps(), std::vector<std::string>{"level9_0_extraMovesPrelevel"})
        << "the server hears of a completion once";
    EXPECT_EQ(deviceRecord()["tutorials"], Value({{"level9_0_extraMovesPrelevel", true}}));
    closeRequest("level9_0_extraMovesPrelevel");
    EXPECT_EQ(current(), "level9_1_play") << "the close of a step triggers the next of its chain";
    // Closing the first step reports the whole chain that belongs to it, so level9_1_play is
    // reported while it is still on show, and level9_2_movesbar although this catalogue does not
    // hold it.
    EXPECT_EQ(queuedSteps(), (std::vector<std::string>{"level9_0_extraMovesPrelevel", "level9_1_play",
                                                       "level9_2_movesbar"}));
    EXPECT_EQ(price("movesBonus"), 500);
}

// The catalogue holds one of the four steps, so the chain comes from the model and not from the
// loaded list. It also takes in level17_0, the step before the one closed.
TEST_F(TutorialsModelTest, ClosingTheHammerStepRecordsItsChainInOneBatchAndEndsTheFreePrice) {
    tutorials().loadTutorials(
        Value::parse(R"([{"id": "level17_1_booster1", "trigger": ["gameStarted", 17]}])"));
    trigger("gameStarted", 17);
    EXPECT_EQ(price("booster1"), 0);
    // Counted after the step opened, so the difference of four below is the work of the close
    // alone and shows that it queues nothing besides the steps.
    const size_t before = queued().size();
    closeRequest();
    EXPECT_EQ(queuedSteps(), (std::vector<std::string>{"level17_0_booster1", "level17_1_booster1",
                                                       "level17_2_usebooster1", "level17_3_booster1"}));
    EXPECT_EQ(queued().size(), before + 4);
    EXPECT_EQ(price("booster1"), 900);
    EXPECT_EQ(deviceRecord()["tutorials"].size(), 4u);
}

// The locks are counted. Opening a step clears all of them, here two, and the lockBoard flag puts
// exactly one back when the step closes, which holds the board until the next step opens and
// clears it again.
TEST_F(TutorialsModelTest, ALockBoardStepLeavesOneLockThatTheNextStepDrops) {
    tutorials().loadTutorials(Value::parse(
        R"([{"id": "level5_1_barrels", "trigger": ["gameStarted", 5], "lockBoard": true},
            {"id": "level5_2_matchbarrel", "trigger": ["stableBoard", 5]}])"));
    GameController::setLockBoard(true);
    GameController::setLockBoard(true);
    trigger("gameStarted", 5);
    EXPECT_EQ(GameController::lockBoardCount(), 0) << "a step drops every lock as it opens";
    closeRequest();
    EXPECT_EQ(GameController::lockBoardCount(), 1);
    trigger("stableBoard", 5);
    EXPECT_EQ(GameController::lockBoardCount(), 0);
}

// A resize takes the overlay down at once and builds a new one about 100 ms later: at 99 ms
// nothing shows, at 101 ms the same step is back on a different panel. It must come back without a
// new trigger and without counting as completed.
TEST_F(TutorialsModelTest, AResizeShowsTheStepAgainAfterAMomentWithoutSound) {
    tutorials().loadTutorials(Value::parse(R"([{"id": "level3_1_bomb", "trigger": ["gameStarted", 3]}])"));
    trigger("gameStarted", 3);
    const auto first = tutorials().tutorialPanel();
    ScreenEvent resize(ScreenEvent::RESIZE);
    Context::dispatcher()->dispatchEvent(resize);
    EXPECT_FALSE(tutorials().isTutorial());
    clock.advance(99);
    EXPECT_FALSE(tutorials().isTutorial());
    clock.advance(2);
    EXPECT_EQ(current(), "level3_1_bomb");
    ASSERT_TRUE(tutorials().tutorialPanel());
    EXPECT_NE(tutorials().tutorialPanel(), first);
    // Stops the test here if there is no sound list, because the next line reads through it.
    ASSERT_TRUE(tutorials().tutorialPanel()->sounds);
    EXPECT_EQ(tutorials().tutorialPanel()->sounds->front(), "");
}

// A level that ends under an open step takes it along, the free price
// with it; the step is not done, so its chain stops and nothing is recorded.
TEST_F(TutorialsModelTest, ALevelThatEndsUnderAStepTakesItAlongWithoutGoingOnOrRecording) {
    // The second entry waits for the first to close. If the end of the level were treated as a
    // close, it would open, and the check that no step is open would fail.
    tutorials().loadTutorials(Value::parse(
        R"([{"id": "level17_1_booster1", "type": "forcedClick", "trigger": ["gameStarted", 17], "persistency": true},
            {"id": "level17_2_usebooster1", "trigger": ["tutorialClosed", "level17_1_booster1"]}])"));
    trigger("gameStarted", 17);
    ASSERT_EQ(current(), "level17_1_booster1");
    EXPECT_EQ(price("booster1"), 0);
    // Kept because the model lets go of its panel as soon as the level ends, while the overlay
    // itself is still fading and is disposed of only later.
    const auto overlay = tutorials().tutorialPanel();
    GameEvent ended(GameEvent::END_GAME, {{"endType", "endExit"}});
    Context::dispatcher()->dispatchEvent(ended);
    EXPECT_FALSE(tutorials().isTutorial());
    EXPECT_FALSE(tutorials().tutorialPanel());
    EXPECT_EQ(price("booster1"), 900) << "the normal price is back";
    EXPECT_TRUE(queuedSteps().empty()) << "nothing recorded";
    EXPECT_FALSE(tutorials().completedTutorials().contains("level17_1_booster1"));
    clock.advance(1000);
    EXPECT_TRUE(overlay->disposed()) << "the overlay faded out and went";
}

// A step measured from a screen object follows it when it moves on: the
// overlay is rebuilt where the object came to rest, and not while it stays.
TEST_F(TutorialsModelTest, AStepMeasuredFromAnOriginThatMovesIsRebuiltWhereItCameToRest) {
    // The map sits inside a sheet so that it can move on the stage while its own position stays at
    // 100. A watch that compared only the map's own y would miss the scroll.
    auto sheet = std::make_shared<platform::Sprite>();
    auto map = std::make_shared<platform::Sprite>();
    sheet->addChild(map);
    map->setScale(0.5f);
    map->setY(100);
    tutorials().registerOrigin("map", map);
    tutorials().loadTutorials(Value::parse(
        R"([{"id": "level2_1_advance", "type": "forcedClick", "trigger": ["returnToMap", 2], "bubbleOrigin": "map",
             "bubble": {"x": 20, "y": 40, "width": 100, "height": 60}}])"));
    trigger("returnToMap", 2);
    const auto first = tutorials().tutorialPanel();
    ASSERT_TRUE(first);
    TutorialGeometry::Origin placed = tutorials().originOf(first->preparedRecord());
    EXPECT_FLOAT_EQ(static_cast<float>(placed.y), 100);
    // Three watch periods pass, enough for the position to be looked at more than once without a
    // rebuild.
    clock.advance(TutorialsModel::ORIGIN_WATCH_MS * 3);
    EXPECT_EQ(tutorials().tutorialPanel(), first) << "the map stays: the overlay stays";
    // The sheet that holds the map scrolls it by 300.
    sheet->setY(-300);
    // One millisecond past the period makes sure the watch has run. Rebuilding then takes a
    // further delay, during which no step is open.
    clock.advance(TutorialsModel::ORIGIN_WATCH_MS + 1);
    EXPECT_FALSE(tutorials().isTutorial()) << "taken down to be rebuilt";
    clock.advance(TutorialsModel::RESHOW_DELAY_MS + 1);
    ASSERT_EQ(current(), "level2_1_advance");
    ASSERT_NE(tutorials().tutorialPanel(), first);
    // The origin is worked out from the sheet and the map together, 100 - 300 = -200, while the
    // scale of 0.5 is unaffected by the scroll.
    placed = tutorials().originOf(tutorials().tutorialPanel()->preparedRecord());
    EXPECT_FLOAT_EQ(static_cast<float>(placed.y), -200) << "where the map stands on the stage";
    EXPECT_FLOAT_EQ(static_cast<float>(placed.scaleY), 0.5f);
}

// Loading the completed map also writes it to the device, and a step in it neither counts as one
// to show nor opens on its trigger.
TEST_F(TutorialsModelTest, CompletedStepsNeverShowAndTheDeviceKeepsTheMap) {
    tutorials().loadTutorials(Value::parse(R"([{"id": "level1_1_match4", "trigger": ["gameStarted", 1]}])"));
    EXPECT_TRUE(tutorials().hasStepToShow(1));
    EXPECT_FALSE(tutorials().hasStepToShow(2));
    tutorials().loadCompletedTutorials({{"level1_1_match4", true}});
    EXPECT_FALSE(tutorials().hasStepToShow(1)) << "done before";
    EXPECT_EQ(deviceRecord()["tutorials"], Value({{"level1_1_match4", true}}));
    trigger("gameStarted", 1);
    EXPECT_FALSE(tutorials().isTutorial());
    // Null stands for nothing completed and replaces the earlier map instead of leaving it in
    // place.
    tutorials().loadCompletedTutorials(nullptr);
    EXPECT_EQ(tutorials().completedTutorials(), Value::object());
}

TEST_F(TutorialsModelTest, WithTutorialsOffNothingLoadsOrShows) {
    // Empties the catalogue while loading still works, so the empty result at the end can only
    // mean that the second load was ignored.
    tutorials().loadTutorials(Value::array());
    TutorialsModel::TUTORIALS_ENABLED = false;
    tutorials().loadTutorials(Value::parse(R"([{"id": "level1_1_match4", "trigger": ["gameStarted", 1]}])"));
    trigger("gameStarted", 1);
    EXPECT_FALSE(tutorials().isTutorial());
    EXPECT_TRUE(tutorials().getTutorialsByLevel(1).empty());
}

}  // namespace
}  // namespace dromly::testing
