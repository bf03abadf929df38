/*
 * Checks the bar that lists a level's goals as "done/total" with a tick, and the bar that shows
 * the level's number and mode. A test starts level 7 in some mode, adjusts the model, makes the
 * bar, then changes the model again and sends a score event. For jelly and task goals that event
 * begins a flight, and the count changes when it lands; a beaten boss counts at once. The order
 * matters, because the totals are taken from what the model holds when the bar is made.
 */
#include <memory>
#include <string>

#include "BarsFixture.h"
#include "core/events/ScreenEvent.h"
#include "core/managers/AssetsManager.h"
#include "core/managers/LangManager.h"
#include "platform/display/Image.h"
#include "single/events/ScoreEvent.h"
#include "single/view/bars/CurrentLevelBar.h"
#include "single/view/bars/TasksBar.h"

namespace dromly::testing {
namespace {

using platform::Value;

class TasksBarTest : public BarsFixture {
protected:
    void SetUp() override {
        BarsFixture::SetUp();
        // A fatal failure inside a helper ends only that helper, so this wrapper is needed to stop
        // SetUp as well.
        for (const char* sound : {"taskComplete", "collect", "collectElixir"})
            ASSERT_NO_FATAL_FAILURE(registerSound(sound));
    }
    void TearDown() override {
        // Tests make the bar themselves, so it is still null if one ends before that.
        if (bar)
            bar->dispose();
        BarsFixture::TearDown();
    }
    // Level 7 of that mode and goals, started as the game screen starts it.
    void start(const std::string& mode, const Value& goals = Value::array()) {
        Value settings = {{"score", 100}, {"moves", 20}, {"objectTypes", {1, 2, 3}}, {"tasks", goals}};
        Context::levelsModel().loadLevels(
            Value::array({Value::array({7, mode, {10, 50, 100}, settings, {"1 2 3", "3 2 1"}, "0,0", 1})}));
        Context::gameModel().startGame(7);
    }
    // Kept apart from start() so that a test can set the jelly or bosses left in between; the bar
    // takes its total from them.
    void make() { bar = std::make_shared<TasksBar>(); }
    void score(const std::string& type, const Value& data = Value::object()) {
        ScoreEvent event(type, data);
        Context::dispatcher()->dispatchEvent(event);
    }
    std::string count(std::size_t entry = 0) const { return bar->countText(entry)->text(); }
    bool ticked(std::size_t entry = 0) const { return bar->check(entry)->visible(); }

    std::shared_ptr<TasksBar> bar;
};

TEST_F(TasksBarTest, AJellyLevelCountsTheJellyClearedAndTicksOnceTheLastIsGone) {
    start("jelly");
    // This becomes the total of 12, and what is done is the total less what is left.
    Context::gameModel().setJellyLeft(12);
    make();
    ASSERT_EQ(bar->entries(), 1u);
    EXPECT_EQ(count(), "0/12");
    Context::gameModel().setJellyLeft(3);
    score(ScoreEvent::SCORE_REMOVE_JELLY, {{"pos", {{"x", 200}, {"y", 400}}}});
    EXPECT_TRUE(playing("collect")) << "the flight starts with its sound";
    // The model already says 3, but the text waits for the flight to land so that the number does
    // not run ahead of the picture.
    EXPECT_EQ(count(), "0/12") << "counted when the jelly lands";
    seconds(2.1);
    // 12 in total less 3 left makes 9.
    EXPECT_EQ(count(), "9/12");
    EXPECT_FALSE(ticked());
    EXPECT_FALSE(playing("taskComplete"));

    Context::gameModel().setJellyLeft(0);
    score(ScoreEvent::SCORE_REMOVE_JELLY, {{"pos", {{"x", 200}, {"y", 400}}}});
    seconds(2.1);
    EXPECT_EQ(count(), "12/12");
    ASSERT_TRUE(ticked());
    EXPECT_TRUE(playing("taskComplete"));
    // The tick grows for half a second, so its full size is read after that.
    seconds(0.5);
    const float full = bar->check(0)->scaleX();
    EXPECT_GT(full, 0);
    silence("taskComplete");
    // The goal is already complete. This further flight shows that landing again neither replays
    // the sound nor restarts the tick's growth.
    score(ScoreEvent::SCORE_REMOVE_JELLY, {{"pos", {{"x", 10}, {"y", 10}}}});
    seconds(2.1);
    EXPECT_TRUE(ticked());
    EXPECT_FALSE(playing("taskComplete")) << "the tick pops in once";
    EXPECT_FLOAT_EQ(bar->check(0)->scaleX(), full);
    EXPECT_FALSE(logged("missing"));
}

TEST_F(TasksBarTest, TheTickPopsInFromNothingToItsSizeInHalfASecond) {
    start("boss");
    Context::gameModel().setBossesLeft(1);
    make();
    EXPECT_EQ(count(), "0/1");
    // The tick already has its final scale while hidden, which gives the size to compare the pop
    // with.
    const float full = bar->check(0)->scaleX();
    Context::gameModel().setBossesLeft(0);
    score(ScoreEvent::SCORE_KILL_BOSS);
    EXPECT_EQ(count(), "1/1") << "a boss beaten counts at once, with no flight";
    ASSERT_TRUE(ticked());
    // Visible but under half size right after the event: the tick has only begun to grow.
    EXPECT_LT(bar->check(0)->scaleX(), full * 0.5f);
    seconds(0.55);
    EXPECT_FLOAT_EQ(bar->check(0)->scaleX(), full);
}

// The model counts a goal's `achieved` down from its amount to 0 as the
// goal's objects arrive: the bar shows what is done.
TEST_F(TasksBarTest, AGoalShowsWhatIsDoneOfItsAmountAndTicksWhenNothingIsLeftToCome) {
    start("tasks", Value::array({{{"taskType", "colorTask"}, {"target", 1}, {"amount", 20}},
                                 {{"taskType", "specialTask"}, {"target", 8}, {"amount", 12}}}));
    make();
    ASSERT_EQ(bar->entries(), 1u) << "a colour's goal is the goals bar's alone";
    EXPECT_EQ(count(), "0/12");
    // The model keeps both goals while the bar shows only the second, so index 1 in the model is
    // entry 0 in the bar. The reference lets the test change the model's own task.
    TaskVO& jelly = *Context::gameModel().tasks()[1];
    jelly.setAmount(3);
    // With 3 left to come out of 12, the bar is to read 9/12 once the flight lands.
    jelly.setAchieved(3);
    const Value update = {
        {"taskUpdate", {{"type", "specialTask"}, {"target", 8}, {"pos", {{"x", 90}, {"y", 500}}}}}};
    score(ScoreEvent::TASKS_UPDATE, update);
    // Flights for task goals are given about a second here, against two for the jelly above.
    seconds(1.05);
    EXPECT_EQ(count(), "9/12");
    EXPECT_FALSE(ticked());
    // A goal the bar does not show flies nowhere.
    score(ScoreEvent::TASKS_UPDATE,
          {{"taskUpdate", {{"type", "colorTask"}, {"target", 1}, {"pos", {{"x", 90}, {"y", 500}}}}}});
    jelly.setAmount(0);
    jelly.setAchieved(0);
    score(ScoreEvent::TASKS_UPDATE, update);
    seconds(1.05);
    EXPECT_EQ(count(), "12/12");
    EXPECT_TRUE(ticked());
    seconds(0.5);
    // Read after the pop has ended, so the rebuilt bar is compared with a tick at rest.
    const float full = bar->check(0)->scaleX();

    // A phone turned: the bar is built again and shows the same, the tick
    // standing as it was.
    silence("taskComplete");
    ScreenEvent resize(ScreenEvent::RESIZE);
    Context::dispatcher()->dispatchEvent(resize);
    // A rebuild that added to the old entries would give 2 here.
    ASSERT_EQ(bar->entries(), 1u);
    EXPECT_EQ(count(), "12/12");
    EXPECT_TRUE(ticked());
    EXPECT_FLOAT_EQ(bar->check(0)->scaleX(), full);
    // The rebuilt bar finds a goal that is already complete, and must show its tick without
    // treating it as newly reached.
    EXPECT_FALSE(playing("taskComplete"));
    EXPECT_FALSE(logged("missing"));
}

// Takes the mode's name as its parameter, so the same checks run once for "score" and once for
// "time".
class TasksBarTargetTest : public TasksBarTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(TasksBarTargetTest, AScoreOrTimeLevelShowsItsTargetScoreAndNoEntries) {
    start(GetParam());
    make();
    EXPECT_EQ(bar->entries(), 0u);
    // The label is tested for null before it is used, and a fatal check ends the test there
    // instead of reading through it.
    ASSERT_TRUE(bar->lblTarget());
    EXPECT_EQ(bar->lblTarget()->text(), Context::langManager().getLang("target_label"));
    EXPECT_EQ(bar->txtTarget()->text(), std::to_string(Context::levelsModel().getLevelThreshold(1, 7)));
    EXPECT_FALSE(logged("missing"));
}

INSTANTIATE_TEST_SUITE_P(ScoreAndTime, TasksBarTargetTest, ::testing::Values("score", "time"));

using CurrentLevelBarTest = BarsFixture;

TEST_F(CurrentLevelBarTest, ShowsTheLevelsNumberAndThePictureOfItsModeWithinItsPlace) {
    auto bar = std::make_shared<CurrentLevelBar>();
    EXPECT_EQ(bar->lblLevel()->text(), Context::langManager().getLang("currentLevel_label"));
    EXPECT_EQ(bar->txtLevel()->text(), "");
    levelSeven({10, 50, 100});
    // The bar was made before the level existed, so its empty number is filled in by this start.
    Context::gameModel().startGame(7);
    EXPECT_EQ(bar->txtLevel()->text(), "7");
    ASSERT_TRUE(bar->gameMode());
    EXPECT_EQ(bar->gameMode()->texture(), Context::assetsManager().getTexture("tasksMode"));
    const platform::Rectangle place = LayoutManager::askRectangle("CurrentLevelBar.gameMode");
    // The picture may be smaller than its place but not larger, and the check below puts it in the
    // middle across. The 0.01 allows for rounding in the scaling.
    EXPECT_LE(bar->gameMode()->width(), place.width + 0.01f);
    EXPECT_LE(bar->gameMode()->height(), place.height + 0.01f);
    EXPECT_NEAR(bar->gameMode()->x() + bar->gameMode()->width() / 2, place.x + place.width / 2, 0.01f);
    EXPECT_EQ(bar->tooltip(), "") << "a phone shows no tooltips";
    // Every mode has its picture.
    for (const char* mode :
         {"score", "time", "jelly", "collect", "tasks", "boss", "marked cubes", "drop penguins", "snowman"})
        EXPECT_TRUE(Context::assetsManager().getTexture(std::string(mode) + "Mode")) << mode;
    bar->dispose();
}

}  // namespace
}  // namespace dromly::testing
