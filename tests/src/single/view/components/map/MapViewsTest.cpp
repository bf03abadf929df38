// The views the map places: the repair over a house, the boss on the run,
// the barricade, the level tooltip and a creature.
#include <gtest/gtest.h>

#include <functional>

#include "MapFixture.h"
#include "platform/display/EventDispatcher.h"
#include "single/events/MapEvent.h"
#include "single/view/components/map/BearsWorking.h"
#include "single/view/components/map/BossEscapingView.h"
#include "single/view/components/map/BuildingHouse.h"
#include "single/view/components/map/LevelToolTip.h"
#include "single/view/components/map/MapAnimation2.h"

namespace dromly::testing {
namespace {

// Runs on a zone of five levels and records BUILD_HOUSE_COMPLETE alone, so in these tests an empty
// heard means that this event has not come, not that no event was sent.
class MapViews : public MapFixture {
protected:
    void SetUp() override {
        MapFixture::SetUp();
        loadLevels(standardZone(5));
        record({MapEvent::BUILD_HOUSE_COMPLETE});
    }
    std::shared_ptr<const LevelVO> level(int32_t number) { return Context::levelsModel().getLevel(number); }
    platform::Sprite& screens() { return *Context::layersManager().getLayer(LayersManager::SCREENS_LAYER); }
};

TEST_F(MapViews, TheRepairPlaysOverTheFinishedPictureAndSaysWhenItEnds) {
    auto view = std::make_shared<BuildingHouse>(level(3), 4);
    screens().addChild(view);
    ASSERT_TRUE(view->picture());
    EXPECT_EQ(view->picture()->texture(), Context::assetsManager().getTexture("level/levelPlaceholder004"));
    // Measured in the view's own space. The pivot is at the picture's bottom centre, yet its top
    // left corner must still fall on the view's origin.
    const platform::Rectangle picture = view->picture()->getBounds(view.get());
    EXPECT_EQ(picture.x, 0);
    EXPECT_EQ(picture.y, 0);
    EXPECT_EQ(view->picture()->pivotY(), picture.height) << "anchored at its bottom centre";
    ASSERT_TRUE(view->clip());
    EXPECT_EQ(view->clip()->x(), 20);
    frames(30);
    EXPECT_EQ(view->clip()->currentFrame(), 0) << "nothing plays yet";
    EXPECT_TRUE(heard.empty());

    view->playAnimation();
    // The clip's frames at the bundle's rate, on the 60 frames a second stage.
    const int clipFrames = view->clip()->numFrames() * 60 / static_cast<int>(view->clip()->frameRate());
    // Counts the stage frames up to the event. The limit of twice the clip's length ends the loop
    // when no event comes, and the size check after it then fails.
    int played = 0;
    for (; played < 2 * clipFrames && heard.empty(); ++played)
        frames(1);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_NEAR(played, clipFrames, 2) << "after the clip's last frame";
    EXPECT_EQ(payloads[0]["levelNo"], 0) << "the event carries no level";
    EXPECT_FALSE(view->picture()->visible());
    frames(120);
    EXPECT_EQ(heard.size(), 1u) << "one completion only";
}

TEST_F(MapViews, ABossRunsUpAndShrinksInThreeSecondsThenTheViewGoes) {
    auto view = std::make_shared<BossEscapingView>();
    view->setY(400);
    screens().addChild(view);
    view->playAnimation();
    // The test keeps its own pointer to the runner, so it can still ask whether the runner was
    // disposed after the view has gone.
    const platform::GAFClipPtr runner = view->runner();
    ASSERT_TRUE(runner);
    EXPECT_EQ(runner->parent(), view.get());
    seconds(1.5);
    EXPECT_LT(runner->y(), 0);
    EXPECT_LT(runner->scaleX(), 1);
    EXPECT_GT(runner->scaleX(), 0.4);
    // 1.5 + 1.45 = 2.95 seconds, just short of the end: the runner must nearly have its final size
    // and height while the view still lives. The next 0.1 crosses the three seconds.
    seconds(1.45);
    EXPECT_FALSE(view->disposed());
    EXPECT_NEAR(runner->scaleX(), 0.4, 0.01);
    EXPECT_NEAR(runner->y(), -AlignUtil::stageRect().height, 5);
    seconds(0.1);
    EXPECT_TRUE(view->disposed());
    EXPECT_FALSE(view->parent());
    EXPECT_TRUE(runner->disposed());
    EXPECT_TRUE(heard.empty());
}

TEST_F(MapViews, TheBarricadeRestsWhileHiddenAndPlaysAgainWhenShown) {
    auto barricade = std::make_shared<BearsWorking>();
    screens().addChild(barricade);
    ASSERT_TRUE(barricade->barricade());
    EXPECT_FALSE(barricade->touchable());
    EXPECT_TRUE(barricade->barricade()->isPlaying());
    EXPECT_TRUE(barricade->barricade()->loop());
    frames(20);
    barricade->setVisible(false);
    // Read after hiding, and required to be above 0: this shows that hiding keeps the frame, and
    // that the 0 seen later comes from showing the barricade again.
    const int rested = barricade->barricade()->currentFrame();
    EXPECT_GT(rested, 0);
    frames(20);
    EXPECT_FALSE(barricade->visible());
    EXPECT_EQ(barricade->barricade()->currentFrame(), rested);
    barricade->setVisible(true);
    EXPECT_EQ(barricade->barricade()->currentFrame(), 0);
    EXPECT_TRUE(barricade->barricade()->isPlaying());
}

// The moments (in frames) at which a bear's clip completes.
std::vector<int> completions(BearsWorking& bears, std::size_t bear, int frameCount,
                             const std::function<void(int)>& step) {
    std::vector<int> at;
    // Declared outside the loop because the listener reads it while step() runs. A completion
    // during step(frame) is stored under that index, so the difference between two entries is a
    // time in stage frames.
    int frame = 0;
    bears.bear(bear)->addEventListener(
        platform::Event::COMPLETE, platform::EventListener([&](platform::Event&) { at.push_back(frame); }));
    for (; frame < frameCount; ++frame)
        step(frame);
    return at;
}

TEST_F(MapViews, TheCountingBearsPlayTheirRoundsAndRest) {
    struct Case {
        std::size_t bear;
        const char* sequence;
        int plays;
        double rest;
    };
    for (const Case& c : {Case{0, "hammer", 4, 8}, Case{1, "idle", 3, 10}}) {
        auto bears = std::make_shared<BearsWorking>();
        screens().addChild(bears);
        ASSERT_TRUE(bears->bear(c.bear)) << c.sequence;
        EXPECT_EQ(bears->bear(c.bear)->currentSequence(), c.sequence);
        const platform::GAFClip& clip = *bears->bear(c.bear);
        const platform::BundleTimeline::Sequence* sequence = clip.timeline().sequence(c.sequence);
        ASSERT_TRUE(sequence);
        // Length of one play in stage frames; start and end both belong to the sequence, hence the
        // + 1.
        const double play = (sequence->end - sequence->start + 1) * 60.0 / clip.frameRate();
        // The window holds two full rounds, the rest between them and 30 frames to spare. Those 30
        // are far fewer than the second rest, so the hammering bear must complete exactly 2 x 4 =
        // 8 times.
        const std::vector<int> at =
            completions(*bears, c.bear, static_cast<int>((2 * c.plays * play) + c.rest * 60 + 30),
                        [this](int) { frames(1); });
        ASSERT_EQ(at.size(), static_cast<std::size_t>(2 * c.plays)) << c.sequence;
        for (int i = 1; i < 2 * c.plays; ++i) {
            const double gap = at[i] - at[i - 1];
            // Entry c.plays is the first completion after the rest, so its gap holds the rest and
            // one whole play: for the hammer, 8 x 60 = 480 frames plus the play.
            const double expected = i == c.plays ? c.rest * 60 + play : play;
            EXPECT_NEAR(gap, expected, 2) << c.sequence << " play " << i;
        }
        EXPECT_EQ(bears->bear(c.bear)->currentFrame(), 0) << "it rests on its first frame";
        bears->dispose();
    }
}

TEST_F(MapViews, TheOtherBearsPlayEveryThreeToSixSeconds) {
    // A fixed draw makes the random pause predictable: 3 + 3 x 0.5 = 4.5 seconds, or 270 frames.
    RandomSource::setDraw([] { return 0.5; }, RandomSource::Stream::Pictures);
    auto bears = std::make_shared<BearsWorking>();
    screens().addChild(bears);
    for (std::size_t bear : {2u, 3u}) {
        ASSERT_TRUE(bears->bear(bear));
        EXPECT_EQ(bears->bear(bear)->x(), BearsWorking::BEAR_TABLE[bear].x);
        EXPECT_EQ(bears->bear(bear)->y(), BearsWorking::BEAR_TABLE[bear].y);
    }
    std::vector<int> starts;
    int frame = 0;
    int last = -1;
    for (; frame < 60 * 20; ++frame) {
        frames(1);
        const int shown = bears->bear(2)->currentFrame();
        // A start shows as a playing clip whose frame is lower than the last one noted. While the
        // bear rests, last is set to 1 << 20, above the clip's frames, so the first playing frame
        // after a rest counts. The initial -1 keeps the very first frame from counting.
        if (bears->bear(2)->isPlaying() && shown < last)
            starts.push_back(frame);
        last = bears->bear(2)->isPlaying() ? shown : 1 << 20;
    }
    // The 1200 frames hold four whole gaps of 270, so three starts are a modest demand and give at
    // least two gaps to measure.
    ASSERT_GE(starts.size(), 3u);
    for (std::size_t i = 1; i < starts.size(); ++i)
        EXPECT_NEAR(starts[i] - starts[i - 1], 4.5 * 60, 2) << "3 + 3 x 0.5 seconds apart";
}

TEST_F(MapViews, HidingTheBarricadeRestsEverythingAndShowingItStartsTheCountsAgain) {
    auto bears = std::make_shared<BearsWorking>();
    screens().addChild(bears);
    const platform::GAFClip& hammering = *bears->bear(0);
    const double play = 14 * 60.0 / hammering.frameRate();
    // Two and a half plays: two are counted and the third is under way when the bears are hidden.
    frames(static_cast<int>(2.5 * play));
    EXPECT_EQ(bears->plays(0), 2);
    bears->setVisible(false);
    EXPECT_TRUE(bears->paused());
    EXPECT_EQ(bears->plays(0), 0);
    EXPECT_EQ(bears->plays(1), 0);
    const int rested = hammering.currentFrame();
    // Ten seconds, longer than the hammering bear's rest of 8, so a launch still pending from
    // before the hiding would show up here.
    frames(600);
    EXPECT_EQ(hammering.currentFrame(), rested) << "nothing plays while hidden, nor is launched";
    EXPECT_FALSE(hammering.isPlaying());
    bears->setVisible(true);
    EXPECT_FALSE(bears->paused());
    // Five plays would fit in this time, but the rest begins after the fourth. Had the count of 2
    // survived the hiding, the rest would have come after two blows.
    const std::vector<int> at =
        completions(*bears, 0, static_cast<int>(5 * play), [this](int) { frames(1); });
    EXPECT_EQ(at.size(), 4u) << "four hammer blows from a count of 0, then the rest";
}

TEST_F(MapViews, TheTooltipStandsAboveTheHouseOrBelowItNearTheTop) {
    struct Case {
        const char* what;
        platform::Point at;
        bool below;
        float shift;
    };
    const float middle = AlignUtil::STAGE_WIDTH / 2.f;
    for (const Case& c :
         {Case{"mid-stage", {middle, 600}, false, 0}, Case{"near the top", {middle, 60}, true, 0},
          Case{"near the left edge", {30, 600}, false, 40},
          Case{"near the right edge", {AlignUtil::STAGE_WIDTH - 30.f, 600}, false, -40}}) {
        auto tooltip = std::make_shared<LevelToolTip>();
        screens().addChild(tooltip);
        tooltip->update(7, c.at);
        EXPECT_EQ(tooltip->txtLevelNo()->text(), "Level 7");
        EXPECT_FALSE(tooltip->touchable());
        // Compared directly with the point given to update(), so both must be in the same
        // coordinates.
        const platform::Rectangle body = tooltip->support()->getBounds(nullptr);
        if (c.below)
            EXPECT_NEAR(body.top(), c.at.y + 120, 1) << c.what;
        else
            EXPECT_NEAR(body.bottom(), c.at.y - 10, 1) << c.what;
        // Near a side the body is pushed inwards by 40: a house at x 30 gets a tooltip centred on
        // 70, and the right edge mirrors this.
        EXPECT_NEAR(body.x + body.width / 2, c.at.x + c.shift, 1) << c.what;
        tooltip->close();
        EXPECT_FALSE(tooltip->parent());
    }
}

TEST_F(MapViews, ACreatureWithoutItsRecordOrAtlasStaysEmpty) {
    MapAnimationVO2 seal = GenericVO::make<MapAnimationVO2>({{"id", "seal"}, {"type", "penguinWave"}});
    for (auto creature : {std::make_shared<MapAnimation2>(std::nullopt, 0, 300),
                          std::make_shared<MapAnimation2>(seal, 0, 300)}) {
        EXPECT_FALSE(creature->anim());
        EXPECT_FALSE(creature->touchable());
        // The creature is never added to a layer here, so the test calls these methods itself.
        // Each must cope with there being no anim().
        creature->createChildren();
        creature->enabled();
        creature->disabled();
        EXPECT_FALSE(creature->anim());
        creature->dispose();
    }
}

}  // namespace
}  // namespace dromly::testing
