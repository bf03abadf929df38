// The map's creatures, built from their records with the packaged creature
// art, on the virtual clock and with the pictures' draws fixed: the three
// kinds, their steps and pauses, the fading in, and the records that break
// their kind's limits.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <set>

#include "MapFixture.h"
#include "core/vos/GenericVO.h"
#include "platform/codec/JsonText.h"
#include "single/view/components/map/MapAnimation2.h"

namespace dromly::testing {
namespace {

// The slice's top passed to each creature: a record's y is measured from it, so a record with y 40
// stands at 340 on the layer.
constexpr int32_t SLICE_Y = 300;

// Armatures of the packaged textures that name their animations the other
// ways the art may name them.
const char* OTHER_NAMES = R"({
  "name": "otherNames", "frameRate": 24,
  "armatures": [
    {"name": "onlyIndle", "bones": [{"name": "root"}],
     "slots": [{"name": "body", "bone": "root", "texture": "snowman_body", "x": -27, "y": -72}],
     "animations": [{"name": "indle", "duration": 24, "loop": 1}]},
    {"name": "onlyAni", "bones": [{"name": "root"}],
     "slots": [{"name": "body", "bone": "root", "texture": "snowman_body", "x": -27, "y": -72}],
     "animations": [{"name": "ani", "duration": 24, "loop": 1}]},
    {"name": "moveAndAni", "bones": [{"name": "root"}],
     "slots": [{"name": "body", "bone": "root", "texture": "fox_body", "x": -28, "y": -15}],
     "animations": [{"name": "move", "duration": 12, "loop": 0}, {"name": "ani", "duration": 12, "loop": 1}]}
  ]})";

// Prepares the atlas and armatures for each test and supplies three helpers: scriptDraws fixes the
// random draws, creature builds one creature from a JSON record, and rests measures its pauses in
// frames.
class MapCreatures : public MapFixture {
protected:
    void SetUp() override {
        MapFixture::SetUp();
        bool loaded = false;
        Context::assetsManager().loadAssets(atlas(MapAnimation2::ATLAS), [&] { loaded = true; });
        // The callback arrives while frames pass, so the clock is stepped until it does, for at
        // most 240 frames, or four seconds at 60 frames a second.
        for (int frame = 0; frame < 240 && !loaded; ++frame)
            frames(1);
        // A fatal failure here also keeps the test's body from running, so no creature is built
        // without its textures.
        ASSERT_TRUE(loaded);
        std::ifstream in(DATA + "/skeletal/mapCreatures.json");
        std::stringstream text;
        text << in.rdbuf();
        // The packaged armatures and OTHER_NAMES are registered together as one array, so a
        // record's type can name an armature of either.
        Context::assetsManager().registerSkeletalAnimations(platform::Value::array(
            {platform::Value::parse(text.str()), platform::Value::parse(OTHER_NAMES)}));
        // Some tests count log lines, so whatever the setup logged is dropped first.
        console.clear();
    }

    // The pictures' draws come from the list, then `rest` for ever.
    void scriptDraws(std::vector<double> draws, double rest = 0.5) {
        // The queue is shared because the draw function outlives this call; each draw takes one
        // number off the same list, even if the function is copied.
        auto queue = std::make_shared<std::deque<double>>(draws.begin(), draws.end());
        RandomSource::setDraw(
            [queue, rest] {
                if (queue->empty())
                    return rest;
                const double next = queue->front();
                queue->pop_front();
                return next;
            },
            RandomSource::Stream::Pictures);
    }

    // Builds a creature from one record and puts it on the screens layer, as a test would see it
    // before any frame has passed. The JSON is printed if no armature came of it.
    MapAnimation2Ptr creature(const std::string& json) {
        auto made = std::make_shared<MapAnimation2>(
            GenericVO::make<MapAnimationVO2>(platform::Value::parse(json)), 0, SLICE_Y);
        Context::layersManager().getLayer(LayersManager::SCREENS_LAYER)->addChild(made);
        EXPECT_TRUE(made->anim()) << json;
        return made;
    }

    // Frames in which the armature plays nothing, counted run by run.
    static std::vector<int> rests(MapAnimation2& creature, int frameCount, MapCreatures& test) {
        std::vector<int> found;
        int resting = 0;
        for (int i = 0; i < frameCount; ++i) {
            test.frames(1);
            if (!creature.anim()->isPlaying()) {
                // A run is recorded only when playing starts again, so a rest still open at the
                // last frame is left out and a creature that never rests gives an empty list.
                ++resting;
            } else if (resting > 0) {
                found.push_back(resting);
                resting = 0;
            }
        }
        return found;
    }
};

TEST_F(MapCreatures, TheDrawOfARangeIsAWholeNumberHalvesUpAndNoneForAnEmptyRange) {
    struct Case {
        std::vector<double> range;
        double draw;
        double expected;
    };
    // The draw scales the range's width and the sum is rounded, halves upwards: 2 + 0.25 * 2 is
    // 2.5 and gives 3, while 0.2499 gives 2.4998 and so 2. For -3 to 3 a draw of 0.25 gives -1.5,
    // which must become -1; rounding halves away from zero would give -2.
    for (const Case& c : {Case{{2, 4}, 0.0, 2}, Case{{2, 4}, 0.25, 3}, Case{{2, 4}, 0.2499, 2},
                          Case{{2, 4}, 0.99, 4}, Case{{-3, 3}, 0.25, -1}, Case{{5, 5}, 0.7, 5}}) {
        scriptDraws({c.draw});
        EXPECT_EQ(MapAnimation2::getValueInRange(c.range), c.expected) << c.range[0] << ".." << c.draw;
    }
    // NaN is unequal even to itself, so these need isnan and not EXPECT_EQ. A single number counts
    // as no range, just like an empty list.
    EXPECT_TRUE(std::isnan(MapAnimation2::getValueInRange({})));
    EXPECT_TRUE(std::isnan(MapAnimation2::getValueInRange({3})));
}

// The record also carries a speed and a deltaX, which a standing creature must ignore: x stays 120
// over the twelve seconds.
TEST_F(MapCreatures, AStandingCreatureWithoutAPauseIdlesForEverAtItsSpot) {
    auto snowman =
        creature(R"({"id": "s", "type": "snowman", "irregular": true, "x": 120, "y": 40, "scale": 0.9,
                                "speed": 50, "deltaX": [10, 20]})");
    EXPECT_EQ(snowman->kind(), MapAnimation2::Kind::Standing);
    EXPECT_FALSE(snowman->touchable());
    for (int second = 0; second < 12; ++second) {
        seconds(1);
        EXPECT_EQ(snowman->anim()->x(), 120);
        EXPECT_EQ(snowman->anim()->y(), SLICE_Y + 40);
        EXPECT_FLOAT_EQ(snowman->anim()->scaleX(), 0.9f);
        EXPECT_TRUE(snowman->anim()->isPlaying()) << second;
        EXPECT_EQ(snowman->anim()->currentAnimation(), "idle");
    }
}

TEST_F(MapCreatures, AStandingCreatureWithAPauseRestsWholeSecondsBetweenIdles) {
    // 2 + 0.1 * 2 is 2.2, 2 + 0.3 * 2 is 2.6 and 2 + 0.9 * 2 is 3.8: 2, 3 and 4 seconds.
    scriptDraws({0.1, 0.3, 0.9}, 0.1);
    auto snowman =
        creature(R"({"id": "s", "type": "snowman", "irregular": true, "x": 50, "y": 50, "delay": [2, 4]})");
    // The three scripted rests take 9 of these 16 seconds, which leaves 7 for the idles between
    // them; later rests draw 0.1 and are not compared.
    const std::vector<int> found = rests(*snowman, 60 * 16, *this);
    // This must stop the test on failure, since the loop below indexes the first three rests.
    ASSERT_GE(found.size(), 3u);
    const std::vector<int> expected = {120, 180, 240};
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(found[i], expected[i], 1) << "rest " << i;
    EXPECT_EQ(snowman->anim()->x(), 50) << "back at its spot";
}

TEST_F(MapCreatures, APoppingCreatureIsMirroredOnlyByItsOwnScale) {
    RandomSource::seed(5);
    auto seal = creature(R"({"id": "p", "type": "seal", "irregularDynamic": true, "allowRevert": true,
                             "scale": 0.8, "x0": 100, "x1": 300, "y0": 10, "y1": 40, "delay": [1, 1]})");
    EXPECT_EQ(seal->kind(), MapAnimation2::Kind::Popping);
    // Sets keep just the distinct values over 40 seconds, so the checks after the loop can tell
    // which mirrorings and how many places occurred.
    std::set<float> scales;
    std::set<float> spots;
    for (int frame = 0; frame < 60 * 40; ++frame) {
        frames(1);
        scales.insert(seal->anim()->scaleX());
        spots.insert(seal->anim()->x());
        EXPECT_FLOAT_EQ(seal->anim()->scaleY(), 0.8f);
        EXPECT_GE(seal->anim()->x(), 100);
        EXPECT_LE(seal->anim()->x(), 300);
        EXPECT_GE(seal->anim()->y(), SLICE_Y + 10);
        EXPECT_LE(seal->anim()->y(), SLICE_Y + 40);
    }
    // Both signs have to turn up and no other size: allowRevert flips scaleX alone, while scaleY
    // stays 0.8 throughout.
    EXPECT_EQ(scales, (std::set<float>{-0.8f, 0.8f}));
    EXPECT_GT(spots.size(), 5u) << "it pops up at new spots";
}

TEST_F(MapCreatures, AWalkerAtAnEdgeOfItsBoxStepsAwayFromIt) {
    struct Case {
        const char* edge;
        double startDraw;
        float start;
        int direction;
    };
    // A draw of 0 starts the fox at x0, 200. A draw of 0.999999 gives 399.9998, which rounds to
    // x1, 400, so the fox stands exactly on the right edge and can only go left.
    for (const Case& c : {Case{"left", 0.0, 200, 1}, Case{"right", 0.999999, 400, -1}}) {
        // The start's x and y, then the step's length.
        scriptDraws({c.startDraw, 0.0, 0.5});
        auto fox = creature(R"({"id": "w", "type": "fox", "x0": 200, "x1": 400, "y0": 20, "y1": 20,
                                "speed": 100, "deltaX": [50, 50], "scale": 0.5})");
        EXPECT_EQ(fox->kind(), MapAnimation2::Kind::Walking);
        EXPECT_EQ(fox->anim()->x(), c.start) << c.edge;
        EXPECT_FLOAT_EQ(fox->anim()->scaleX(), 0.5f * static_cast<float>(c.direction))
            << c.edge << ": faces its way";
        // At a speed of 100 a quarter of a second covers 25 of the step's 50, so the fox is still
        // in mid-step and walking.
        seconds(0.25);
        EXPECT_NEAR(fox->anim()->x(), c.start + static_cast<float>(c.direction) * 25, 1) << c.edge;
        EXPECT_EQ(fox->anim()->currentAnimation(), "walk") << c.edge;
        // Disposed before the next case scripts its draws, so that this fox doesn't go on stepping
        // and drawing from them.
        fox->dispose();
    }
}

TEST_F(MapCreatures, AWalkerWithoutAVerticalStepStaysOnItsLineAndOneWithoutIdlesNeverStops) {
    RandomSource::seed(9);
    auto fox = creature(R"({"id": "w", "type": "fox", "x0": 100, "x1": 500, "y0": 20, "y1": 60,
                            "speed": 80, "deltaX": [30, 90]})");
    // The line is drawn once between y0 and y1 when the fox is built; with no deltaY in the record
    // it must then hold exactly.
    const float line = fox->anim()->y();
    std::set<float> xs;
    for (int frame = 0; frame < 60 * 30; ++frame) {
        frames(1);
        EXPECT_EQ(fox->anim()->y(), line);
        EXPECT_EQ(fox->anim()->currentAnimation(), "walk") << "frame " << frame;
        EXPECT_TRUE(fox->anim()->isPlaying());
        xs.insert(fox->anim()->x());
    }
    // A fox walking on the spot would pass the checks in the loop, so the number of different
    // positions shows that it really moves.
    EXPECT_GT(xs.size(), 100u) << "it keeps walking";
}

TEST_F(MapCreatures, AWalkerWithIdlesPausesAfterSomeSteps) {
    RandomSource::seed(4);
    auto fox = creature(R"({"id": "w", "type": "fox", "x0": 100, "x1": 500, "y0": 20, "y1": 60,
                            "speed": 80, "deltaX": [30, 90], "deltaY": [5, 10], "idleCount": [1, 2], "delay": [1, 2]})");
    std::set<std::string> played;
    std::set<float> ys;
    for (int frame = 0; frame < 60 * 40; ++frame) {
        frames(1);
        played.insert(fox->anim()->currentAnimation());
        ys.insert(fox->anim()->y());
    }
    // The sets must match exactly, so during its rests too the armature has to report one of these
    // two names and not an empty one.
    EXPECT_EQ(played, (std::set<std::string>{"idle", "walk"}));
    EXPECT_GT(ys.size(), 1u) << "it steps up and down too";
}

// One unit at a speed of 100 would take 0.01 s, less than a frame. The duration is held at 0.1 s
// or more, which is six frames, so three frames bring the fox half a unit on.
TEST_F(MapCreatures, AVeryShortStepStillTakesATenthOfASecond) {
    scriptDraws({0.0, 0.0, 0.5});
    auto fox = creature(R"({"id": "w", "type": "fox", "x0": 100, "x1": 300, "y0": 0, "y1": 0,
                            "speed": 100, "deltaX": [1, 1]})");
    const float start = fox->anim()->x();
    frames(3);
    EXPECT_NEAR(fox->anim()->x(), start + 0.5, 0.05) << "halfway after 0.05 s, moving evenly";
    frames(3);
    EXPECT_NEAR(fox->anim()->x(), start + 1, 0.05) << "there after 0.1 s";
}

// The box is 10 wide and the shortest step is 20, so neither direction has room. The creature must
// wait on the clock between tries; searching on within one frame would never end.
TEST_F(MapCreatures, AWalkerWhoseBoxNoStepFitsIdlesWhereItStandsAndTheFrameReturns) {
    auto fox = creature(R"({"id": "narrow", "type": "fox", "x0": 100, "x1": 110, "y0": 0, "y1": 0,
                            "speed": 50, "deltaX": [20, 30]})");
    const float spot = fox->anim()->x();
    EXPECT_EQ(fox->anim()->currentAnimation(), "idle");
    int idles = 0;
    bool wasPlaying = true;
    for (int frame = 0; frame < 60 * 10; ++frame) {
        frames(1);
        EXPECT_EQ(fox->anim()->x(), spot);
        // Counts changes from resting to playing, so the idle already running at the start is not
        // included.
        if (fox->anim()->isPlaying() && !wasPlaying)
            ++idles;
        wasPlaying = fox->anim()->isPlaying();
    }
    EXPECT_GE(idles, 3) << "it idles, rests a second and tries again";
    // The search fails again at each try, yet the message may appear just once for the creature.
    EXPECT_EQ(
        std::count_if(console.begin(), console.end(),
                      [](const std::string& line) { return line.find("noStepFits") != std::string::npos; }),
        1)
        << "logged once";
}

// A speed of 0 gives a step no finite duration, and a popping creature without a delay has no
// pause to draw. Both records fall back to idling without a rest, unlike the walker whose box is
// too narrow.
TEST_F(MapCreatures, ARecordOutsideItsLimitsIdlesInPlaceLoggedOnce) {
    for (const char* record :
         {R"({"id": "lame", "type": "fox", "x0": 100, "x1": 400, "speed": 0, "deltaX": [20, 30]})",
          R"({"id": "restless", "type": "seal", "irregularDynamic": true, "x0": 100, "x1": 400})"}) {
        // Cleared for each record, so the count below belongs to this creature alone.
        console.clear();
        auto made = creature(record);
        const float spot = made->anim()->x();
        seconds(8);
        EXPECT_EQ(made->anim()->x(), spot) << record;
        EXPECT_TRUE(made->anim()->isPlaying()) << record;
        EXPECT_EQ(made->anim()->currentAnimation(), "idle") << record;
        // Stopping and resuming starts the creature's behaviour afresh, which must not log the
        // record a second time.
        made->disabled();
        made->enabled();
        seconds(2);
        EXPECT_EQ(std::count_if(
                      console.begin(), console.end(),
                      [](const std::string& line) { return line.find("outOfLimits") != std::string::npos; }),
                  1)
            << record;
        made->dispose();
    }
}

TEST_F(MapCreatures, ArmaturesNamingTheirAnimationsOtherwiseStillIdleAndWalk) {
    auto indle = creature(R"({"id": "a", "type": "onlyIndle", "irregular": true, "x": 0, "y": 0})");
    EXPECT_EQ(indle->anim()->currentAnimation(), "indle");
    auto ani = creature(R"({"id": "b", "type": "onlyAni", "irregular": true, "x": 0, "y": 0})");
    EXPECT_EQ(ani->anim()->currentAnimation(), "ani");
    // With draws of 0 the walker starts at x0, 100, and its range of one idle makes it pause after
    // the first step.
    scriptDraws({0.0, 0.0}, 0.0);
    auto mover = creature(R"({"id": "c", "type": "moveAndAni", "x0": 100, "x1": 400, "speed": 60,
                              "deltaX": [40, 40], "idleCount": [1, 1]})");
    EXPECT_EQ(mover->anim()->currentAnimation(), "move");
    const float start = mover->anim()->x();
    seconds(0.5);
    EXPECT_GT(mover->anim()->x(), start) << "it walks";
    // The step of 40 at a speed of 60 lasts about 0.67 s: the fox is still walking at 0.5 s and
    // has gone over to its idle by 0.8 s.
    seconds(0.3);
    EXPECT_EQ(mover->anim()->currentAnimation(), "ani") << "and idles after its step (draws of 0)";
}

TEST_F(MapCreatures, AStoppedWalkerResumesFromWhereItStoodFadingIn) {
    RandomSource::seed(3);
    auto fox = creature(R"({"id": "w", "type": "fox", "x0": 100, "x1": 500, "y0": 20, "y1": 60,
                            "speed": 80, "deltaX": [30, 90]})");
    seconds(0.3);
    fox->disabled();
    EXPECT_TRUE(fox->wasDisabled());
    const float stopped = fox->anim()->x();
    seconds(2);
    EXPECT_EQ(fox->anim()->x(), stopped) << "it stays where it is";
    EXPECT_FALSE(fox->anim()->isPlaying());
    fox->enabled();
    EXPECT_FALSE(fox->wasDisabled());
    // Read before any frame passes: resuming makes the creature fully transparent at once, and the
    // fade starts from there.
    EXPECT_EQ(fox->anim()->alpha(), 0);
    seconds(0.25);
    EXPECT_NEAR(fox->anim()->alpha(), 0.5, 0.05) << "fading in over 0.5 s";
    EXPECT_NE(fox->anim()->x(), stopped) << "a new step from where it stood";
    fox->enabled();  // as every culling does: the fade stops ...
    const float stalled = fox->anim()->alpha();
    // This is 0.45 s after the first resume, so the timer is not yet due and the opacity must
    // stand where the second call left it.
    seconds(0.2);
    EXPECT_EQ(fox->anim()->alpha(), stalled);
    // Now 0.65 s after the first resume. The timer runs from that call; had the second one
    // restarted it, it would be due only at 0.85 s and the opacity would still be stalled.
    seconds(0.2);
    EXPECT_EQ(fox->anim()->alpha(), 1) << "... and the timer brings it to full opacity 600 ms in";
}

TEST_F(MapCreatures, ADisposedCreatureLeavesTheClockAndWaitsNoMore) {
    auto snowman =
        creature(R"({"id": "s", "type": "snowman", "irregular": true, "x": 50, "y": 50, "delay": [1, 1]})");
    // Keeps a reference of its own, because dispose drops the creature's and the armature's state
    // is checked afterwards.
    platform::ArmaturePtr anim = snowman->anim();
    snowman->dispose();
    EXPECT_FALSE(snowman->anim());
    EXPECT_FALSE(snowman->vo());
    EXPECT_TRUE(anim->disposed());
    // Longer than the record's one-second pause, so a wait left on the clock would come due here
    // and reach a creature without armature or record.
    seconds(5);
    // Nothing is expected of these calls but that they return: culling may still reach a disposed
    // creature, whose armature and record are gone.
    snowman->enabled();
    snowman->disabled();
}

}  // namespace
}  // namespace dromly::testing
