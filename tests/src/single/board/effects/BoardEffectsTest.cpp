// The board's effects as the rules see them: what a board without a view
// still keeps on time (the collect flights' callbacks and the time-bomb
// soul's move), what the recording writes down, and the drawn effects'
// clips coming and going on their layers at the times the game shows them.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/managers/LayersManager.h"
#include "core/utils/RandomSource.h"
#include "platform/anim/GAFClip.h"
#include "platform/display/EventDispatcher.h"
#include "platform/display/Sprite.h"
#include "single/board/effects/HeadlessBoardEffects.h"
#include "single/board/effects/RecordingBoardEffects.h"
#include "single/board/managers/GameBoardManager.h"
#include "single/board/objects/BombRowBomb.h"
#include "single/board/types/GameConsts.h"
#include "single/events/GameEvent.h"
#include "single/view/game/effects/GameBoardEffects.h"
#include "single/view/screens/GameScreen.h"
#include "tests/src/single/board/BoardFixture.h"

namespace dromly::testing {
namespace {

// The length of a frame in seconds. Times are seen only at frame ends, so the checks below allow
// one or two frames of error.
constexpr double FRAME = 1.0 / 60;

// Keeps the times at which a move was taken away, and offers helpers to find clips on a layer and
// to time their coming and going.
class BoardEffectsTest : public BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        // Makes the random choices, such as mirrored rays, drop heights and debris pieces, the
        // same on every run.
        RandomSource::seed(26);
        Context::dispatcher()->addEventListener(GameEvent::PLAY_MINUS_MOVE_ANIMATION,
                                                platform::EventListener([this](platform::Event&) {
                                                    minusMoves.push_back(BoardRuntime::clock().seconds());
                                                }));
    }
    // The effects and both layers are static and would outlive the test, so they are let go before
    // the base fixture takes down the rest.
    void TearDown() override {
        GameBoardManager::setEffects(nullptr);
        GameScreen::gameDebrisLayer.reset();
        GameScreen::gameOverlayLayer.reset();
        BoardFixture::TearDown();
    }

    // The time from now until `done` first holds, frame by frame; -1 if not
    // within the limit.
    template <class Done>
    double secondsUntil(Done done, double limit = 10) {
        // The condition is tried before the first frame, so one that already holds gives 0. The
        // result grows by whole frames.
        const double start = BoardRuntime::clock().seconds();
        while (!done()) {
            // Callers that ignore the result have to check their condition again, since running
            // out of time only shows as -1.
            if (BoardRuntime::clock().seconds() - start > limit)
                return -1;
            frames(1);
        }
        return BoardRuntime::clock().seconds() - start;
    }

    static platform::Sprite* layer(int32_t index) { return Context::layersManager().getLayer(index); }
    // Gives null when there is no child at the index or the child is not a clip, so the tests
    // assert the pointer before using it.
    static platform::GAFClip* clipOn(platform::DisplayObjectContainer* container, int index = 0) {
        return index < container->numChildren()
                   ? dynamic_cast<platform::GAFClip*>(container->getChildAt(index))
                   : nullptr;
    }

    // A board object drawn on the game overlay layer at (x, y).
    std::shared_ptr<AbstractGameObject> flyingObject(float x, float y) {
        // A new layer for each call, so an object never shares it with one left from an earlier
        // case.
        GameScreen::gameOverlayLayer = std::make_shared<platform::Sprite>();
        auto object = std::make_shared<BombRowBomb>();
        object->init({object->objectType(), GameScreen::gameOverlayLayer});
        object->setPosition(x, y);
        return object;
    }

    // Clock seconds, one entry for each event, so the size also tells how many moves were taken.
    std::vector<double> minusMoves;
};

// --- Without a view -------------------------------------------------------------------

TEST_F(BoardEffectsTest, AHeadlessCollectFlightCallsBackWhenTheObjectWouldArrive) {
    struct Case {
        bool obstacle;
        double time;
        double delay;
        double arrival;
    };
    // A flight takes its delay, 0.3 s for the drop, then the rest of its time but at least 0.1 s.
    // A time of 0.77 leaves 0.47 to fly; 0.2 would leave less than nothing and 0.3 exactly
    // nothing, so both fly for 0.1; 1.3 leaves 1.0.
    for (const Case& c : {Case{false, 0.77, 0, 0.3 + 0.47}, Case{true, 0.77, 0.5, 0.5 + 0.3 + 0.47},
                          Case{false, 0.2, 0, 0.3 + 0.1}, Case{true, 0.3, 0.25, 0.25 + 0.3 + 0.1},
                          Case{false, 1.3, 0.1, 0.1 + 0.3 + 1.0}}) {
        int calls = 0;
        auto arrived = [&calls] { ++calls; };
        if (c.obstacle)
            GameBoardManager::runCollectObstaclesTween(nullptr, 0, 0, {}, arrived, {}, c.time, c.delay);
        else
            GameBoardManager::runCollectMatchTween(nullptr, 0, 0, {}, arrived, {}, c.time, c.delay);
        const double took = secondsUntil([&] { return calls > 0; });
        EXPECT_NEAR(took, c.arrival, FRAME) << "time " << c.time << " delay " << c.delay;
        // Half a second more, to see that the callback does not come a second time.
        frames(30);
        EXPECT_EQ(calls, 1);
    }
}

// Pending flights belong to their board. A callback after the board is gone would act on a level
// that no longer exists.
TEST_F(BoardEffectsTest, ACollectFlightLeftByItsBoardNeverCallsBack) {
    int calls = 0;
    GameBoardManager::runCollectMatchTween(nullptr, 0, 0, {}, [&calls] { ++calls; });
    GameBoardManager::playTimeBombSoulAnimation(0, 0, 100, 100, nullptr, 1.1);
    // Destroys the controller while both the flight and the soul are still under way; the two
    // seconds that follow are longer than either needs.
    controller.reset();
    seconds(2);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(minusMoves.empty());
}

TEST_F(BoardEffectsTest, TheTimeBombSoulTakesOneMoveWhenItArrives) {
    const double start = BoardRuntime::clock().seconds();
    GameBoardManager::playTimeBombSoulAnimation(0, 0, 300, -200, nullptr, 1.1, 0.4);
    seconds(3);
    ASSERT_EQ(minusMoves.size(), 1u);
    // The delay of 0.4 plus 0.55, half of the 1.1 passed in, so the move goes 0.95 s after the
    // call.
    EXPECT_NEAR(minusMoves[0] - start, 0.4 + 0.55, FRAME);
}

TEST_F(BoardEffectsTest, HeadlessHintSparklesAreAClipTheCallerReleases) {
    ClipPortPtr sparkles = GameBoardManager::playHintObject(0, 0, layer(LayersManager::GAME_OVERLAY_LAYER));
    ASSERT_TRUE(sparkles);
    EXPECT_TRUE(sparkles->isPlaying());
    // There is nothing to draw without a view, but the caller still gets a clip that plays and has
    // to be disposed, so the rules need no separate path.
    EXPECT_EQ(sparkles->display(), nullptr);
    sparkles->dispose();
    EXPECT_TRUE(sparkles->disposed());
}

// --- The recording ----------------------------------------------------------------------

TEST_F(BoardEffectsTest, TheRecordingWritesEveryCallWithItsArgumentsAndTime) {
    auto recording = std::make_shared<RecordingBoardEffects>();
    Context::bindSlot(&GameBoardManager::setEffects, recording);
    // Lets a second pass, so that a recording which wrote no time, or always zero, would fail the
    // check on the first call.
    seconds(1);
    GameBoardManager::playColorBombRay(10, 20, layer(LayersManager::GAME_OVERLAY_LAYER), 1.5, true);
    GameBoardManager::playBombExplodeAnimation("dy_area_bomb", 1, 2, nullptr);
    // Set before the call that uses it, because the recording writes this layer by its own name.
    GameScreen::gameDebrisLayer = std::make_shared<platform::Sprite>();
    GameBoardManager::moveAndDisposeBezier("dy_soul_red", {5, 6}, {7, 8}, GameScreen::gameDebrisLayer.get());
    int calls = 0;
    GameBoardManager::runCollectObstaclesTween(nullptr, 30, 40, {2, 3}, [&calls] { ++calls; });

    const auto& log = recording->calls();
    // Asserted, as the entries are read by index below.
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0].name, "playColorBombRay");
    // Layers are written as names: layer3 for the overlay, none for a null pointer, and
    // gameDebrisLayer for the debris layer.
    EXPECT_EQ(log[0].arguments, platform::Value::parse(R"([10.0, 20.0, "layer3", 1.5, true])"));
    EXPECT_NEAR(log[0].seconds, 1, FRAME);
    EXPECT_EQ(log[1].arguments,
              platform::Value::parse(R"(["dy_area_bomb", 1.0, 2.0, "none", 0.4, 1.0, 1.0])"))
        << "the players fill in what the caller leaves out";
    EXPECT_EQ(log[2].arguments,
              platform::Value::parse(R"(["dy_soul_red", {"x": 5.0, "y": 6.0}, {"x": 7.0, "y": 8.0},
                                         "gameDebrisLayer"])"));
    // The null object is written as 0, and the 0.77 and 0.0 at the end are the time and delay the
    // call left out.
    EXPECT_EQ(log[3].arguments,
              platform::Value::parse(R"([0, 30, 40, {"x": 2.0, "y": 3.0}, true, 0.77, 0.0])"));
    EXPECT_EQ(recording->callsOf("playColorBombRay").size(), 1u);

    seconds(1);
    EXPECT_EQ(calls, 1) << "the recorded flight still calls back";
}

// --- Drawn ------------------------------------------------------------------------------

TEST_F(BoardEffectsTest, TheGameDrawsItsEffectsOnlyWithAView) {
    // The casts are on pointers, so a wrong type gives null and fails the check instead of
    // throwing.
    EXPECT_NE(dynamic_cast<HeadlessBoardEffects*>(&GameBoardManager::effects()), nullptr);
    EXPECT_EQ(dynamic_cast<GameBoardEffects*>(&GameBoardManager::effects()), nullptr);
    withView(false);
    EXPECT_NE(dynamic_cast<GameBoardEffects*>(&GameBoardManager::effects()), nullptr);
}

TEST_F(BoardEffectsTest, AColorBombRayPlaysAfterItsDelayAndIsGoneTwoSecondsLater) {
    withView();
    platform::Sprite* overlay = layer(LayersManager::GAME_OVERLAY_LAYER);
    GameBoardManager::playColorBombRay(200, 300, overlay, 1.5);
    // The clip is on the layer as soon as the call returns, standing on its first frame until the
    // delay is over.
    platform::GAFClip* ray = clipOn(overlay);
    ASSERT_TRUE(ray);
    EXPECT_EQ(ray->timelineId(), "dy_color_bomb_ray");
    EXPECT_FLOAT_EQ(ray->x(), 200);
    seconds(1.4);
    EXPECT_EQ(ray->currentFrame(), 0) << "stopped until its delay ends";
    const double started = secondsUntil([&] { return ray->currentFrame() > 0; });
    // The 1.4 s already waited count too, so the sum is the time since the call.
    EXPECT_NEAR(1.4 + started, 1.5, 2 * FRAME);
    seconds(1.9);
    EXPECT_EQ(overlay->numChildren(), 1) << "still there just before 3.5 s";
    // Only the layer is looked at while waiting, because the clip may be gone with its last frame.
    // All the waits together come to 1.5 s of delay plus 2 s on screen.
    const double gone = secondsUntil([&] { return overlay->numChildren() == 0; });
    EXPECT_NEAR(1.4 + started + 1.9 + gone, 3.5, 2 * FRAME);
}

TEST_F(BoardEffectsTest, ARandomlyMirroredRayFacesEitherWay) {
    withView();
    platform::Sprite* overlay = layer(LayersManager::GAME_OVERLAY_LAYER);
    int mirrored = 0;
    // About twenty of forty should be mirrored. The wide bounds only rule out a ray that always,
    // or hardly ever, faces the same way.
    for (int i = 0; i < 40; ++i) {
        GameBoardManager::playColorBombRay(0, 0, overlay, 0, true);
        // The newest ray is the last child, since the earlier ones are still on the layer.
        mirrored += clipOn(overlay, overlay->numChildren() - 1)->scaleX() < 0 ? 1 : 0;
    }
    EXPECT_GT(mirrored, 5);
    EXPECT_LT(mirrored, 35);
    GameBoardManager::playColorBombRay(0, 0, overlay, 0, false);
    EXPECT_GT(clipOn(overlay, overlay->numChildren() - 1)->scaleX(), 0) << "never mirrored unless asked";
}

TEST_F(BoardEffectsTest, TheReshuffleBagFadesInAndIsOnScreenForThreePointNineSeconds) {
    withView();
    bool loaded = false;
    Context::assetsManager().loadAssets({"/anim/game_common1.zip"}, [&] { loaded = true; });
    // The result is not used; the assertion below catches a load that ran out of time.
    secondsUntil([&] { return loaded; });
    ASSERT_TRUE(loaded);
    platform::Sprite* top = layer(LayersManager::GAME_OVERLAY_LAYER);
    // Taken after the bundle has loaded, so that loading does not count in the bag's times.
    const double start = BoardRuntime::clock().seconds();
    GameBoardManager::playReshuffleBag(300, 400, top);
    platform::GAFClip* bag = clipOn(top);
    ASSERT_TRUE(bag);
    EXPECT_FLOAT_EQ(bag->alpha(), 0);
    EXPECT_NEAR(bag->scaleX(), 1.33, 1e-6);
    seconds(0.45);
    EXPECT_FLOAT_EQ(bag->alpha(), 1);
    EXPECT_EQ(bag->currentFrame(), 0) << "it waits before it plays";
    // The fade is over by 0.45 s, yet the clip stands on its first frame until 1.7 s. It leaves
    // the layer at 3.9 s, all measured from the call.
    secondsUntil([&] { return bag->currentFrame() > 0; });
    EXPECT_NEAR(BoardRuntime::clock().seconds() - start, 1.7, 2 * FRAME);
    secondsUntil([&] { return top->numChildren() == 0; });
    EXPECT_NEAR(BoardRuntime::clock().seconds() - start, 3.9, 2 * FRAME);
}

TEST_F(BoardEffectsTest, AnActivationGoesAfterItsTimeOrShrinksToItsLowerRightFirst) {
    withView();
    platform::Sprite* overlay = layer(LayersManager::GAME_OVERLAY_LAYER);
    GameBoardManager::playBombActivateAnimation("dy_area_bomb", 100, 100, overlay, 0.4, 2, 2);
    // Without the shrink the clip goes as soon as its 0.4 s are over.
    const double plain = secondsUntil([&] { return overlay->numChildren() == 0; });
    EXPECT_NEAR(plain, 0.4, 2 * FRAME);

    GameBoardManager::playBombActivateAnimation("dy_area_bomb", 100, 100, overlay, 0.4, 2, 2, false, true);
    platform::GAFClip* clip = clipOn(overlay);
    ASSERT_TRUE(clip);
    // The shrink adds 0.3 s after the 0.4 s. Stopping two frames short of 0.7 s leaves the clip on
    // the layer, so its end position and size can still be read.
    seconds(0.4 + 0.3 - 2 * FRAME);
    // It moves 40 to the right and 40 down while it shrinks, from 100 to 140 on both axes.
    EXPECT_NEAR(clip->x(), 140, 1);
    EXPECT_NEAR(clip->y(), 140, 1);
    EXPECT_LT(clip->scaleX(), 0.1);
    const double shrunk = secondsUntil([&] { return overlay->numChildren() == 0; });
    EXPECT_LE(shrunk, 3 * FRAME);
}

TEST_F(BoardEffectsTest, ACollectFlightDropsFirstThenFliesAndFadesToItsTarget) {
    withView();
    struct Case {
        const char* what;
        bool obstacle;
        int32_t targetX;
        // The first point's expected side step, in drops: 1 right, -1 left, 0 none.
        int side;
    };
    // The side step points towards the target. A target straight above gives none, and one far
    // away gives a step as long as the drop.
    for (const Case& c :
         {Case{"straight up, obstacle", true, 160, 0}, Case{"straight up, match", false, 160, 0},
          Case{"far right, obstacle", true, 700, 1}, Case{"far left, match", false, -500, -1}}) {
        auto object = flyingObject(160, 400);
        platform::DisplayObject* node = object->displayObject();
        bool arrived = false;
        auto callback = [&arrived] { arrived = true; };
        if (c.obstacle)
            GameBoardManager::runCollectObstaclesTween(object, c.targetX, -100, {}, callback, {}, 0.77, 0.2);
        else
            GameBoardManager::runCollectMatchTween(object, c.targetX, -100, {}, callback, {}, 0.77, 0.2);
        // Half a frame past the delay and the drop, so that rounding cannot leave the object just
        // short of its lowest point.
        seconds(0.2 + 0.3 + FRAME / 2);
        const double drop = node->y() - 400;
        // An obstacle always drops by 40, while a match drops by a random amount between 40 and
        // 159, so only a range can be checked.
        if (c.obstacle) {
            EXPECT_NEAR(drop, 40, 1e-3) << c.what;
        } else {
            EXPECT_GE(drop, 40) << c.what;
            EXPECT_LE(drop, 159) << c.what;
        }
        // For the obstacle far to the right this is 160 + 40 = 200. For the match far to the left
        // the random drop is subtracted from 160.
        EXPECT_NEAR(node->x(), 160 + c.side * drop, 1e-3) << c.what;
        EXPECT_FLOAT_EQ(node->scaleX(), 1) << c.what;
        secondsUntil([&] { return arrived; });
        EXPECT_NEAR(node->x(), c.targetX, 1) << c.what;
        EXPECT_NEAR(node->y(), -100, 1) << c.what;
        EXPECT_NEAR(node->scaleX(), 0.6, 0.01) << c.what;
        EXPECT_NEAR(node->alpha(), 0.3, 0.02) << c.what << ": it fades in the last tenth";
        EXPECT_EQ(node->parent(), GameScreen::gameOverlayLayer.get())
            << "the callback removes it, not the flight";
        // The flight leaves the object on its layer, so the test has to remove it.
        object->dispose();
    }
}

// The target is 20 to the right of the start, so the step is 10 and the object is at 170. The full
// step of 40 would carry it past the target to 200.
TEST_F(BoardEffectsTest, ANearTargetLimitsTheSideStepToHalfTheWay) {
    withView();
    auto object = flyingObject(160, 400);
    // The callback is left empty, so the flight must also manage without one.
    GameBoardManager::runCollectObstaclesTween(object, 180, -100, {}, {}, {}, 0.77, 0);
    seconds(0.3 + FRAME / 2);
    EXPECT_NEAR(object->displayObject()->x(), 170, 1e-3);
    object->dispose();
}

TEST_F(BoardEffectsTest, DebrisFallsOnlyFromACubeOfAColourAndOnlyOnTheDebrisLayer) {
    withView();
    // Called before the debris layer exists, so it has to return without drawing.
    GameBoardManager::throwDebris(1, {200, 300}, true);
    GameScreen::gameDebrisLayer = std::make_shared<platform::Sprite>();
    platform::Sprite& debris = *GameScreen::gameDebrisLayer;
    // Neither 0 nor the snowball colour has debris of its own, so the layer stays empty although
    // it now exists.
    GameBoardManager::throwDebris(0, {200, 300}, true);
    GameBoardManager::throwDebris(GameConsts::OBJECT_COLOR_SNOWBALL, {200, 300}, false);
    EXPECT_EQ(debris.numChildren(), 0) << "no layer, no colour: nothing";

    for (int i = 0; i < 12; ++i) {
        // Big and small pieces take turns, and twelve throws give the random choice of piece and
        // place several tries at each size.
        GameBoardManager::throwDebris(GameConsts::OBJECT_COLOR_GREEN, {200, 300}, i % 2 == 0);
        platform::GAFClip* piece = clipOn(&debris, debris.numChildren() - 1);
        ASSERT_TRUE(piece);
        const std::string name = piece->timelineId();
        // rfind from position 0 finds the name only at the very start, so this is a test for the
        // prefix. What follows it is the piece's number.
        ASSERT_EQ(name.rfind("dy_debris_green", 0), 0u) << name;
        const int number = std::stoi(name.substr(std::string("dy_debris_green").size()));
        if (i % 2 == 0) {
            EXPECT_TRUE(number >= 1 && number <= 4) << name << " is a big piece";
        } else {
            EXPECT_TRUE(number >= 5 && number <= 9) << name << " is a small piece";
        }
        // Pieces start up to 40 to either side of the point thrown from, and always 40 above it:
        // 300 - 40 = 260.
        EXPECT_GE(piece->x(), 160);
        EXPECT_LE(piece->x(), 240);
        EXPECT_FLOAT_EQ(piece->y(), 260);
        EXPECT_NEAR(piece->scaleX(), 0.7, 1e-6);
    }
    // All twelve were thrown without a frame in between, so this is the flight of the
    // longest-lived piece.
    const double fallen = secondsUntil([&] { return debris.numChildren() == 0; });
    EXPECT_GT(fallen, 0.5);
    EXPECT_LE(fallen, 1.5 + 2 * FRAME) << "every piece is gone after its flight";
}

TEST_F(BoardEffectsTest, AnOpenedCratesSparklesShowOverItsCellAndGo) {
    withView();
    platform::Sprite* overlay = layer(LayersManager::GAME_OVERLAY_LAYER);
    GameBoardManager::playMysteryCrateCollectSparkle(160, 240, overlay);
    ASSERT_EQ(overlay->numChildren(), 1);
    EXPECT_FLOAT_EQ(overlay->getChildAt(0)->x(), 160);
    EXPECT_FLOAT_EQ(overlay->getChildAt(0)->y(), 240);
    seconds(2);
    EXPECT_EQ(overlay->numChildren(), 0);
    // A clip that was not found would also leave the layer empty at the end, so the log is checked
    // as well.
    EXPECT_EQ(countLogged("missing clip"), 0);
}

TEST_F(BoardEffectsTest, AClipTheBundlesLackShowsNothingAndTheSoulTakesItsMove) {
    withView();
    platform::Sprite* overlay = layer(LayersManager::GAME_OVERLAY_LAYER);
    const double start = BoardRuntime::clock().seconds();
    GameBoardManager::playBoosterHammer(10, 10, overlay, 0.5, 0);
    // The second call meets the same missing clip again and must add nothing more to the log.
    GameBoardManager::playBoosterHammer(10, 10, overlay, 0.5, 0);
    GameBoardManager::playTimeBombSoulAnimation(10, 10, 300, 0, overlay, 1.1);
    GameBoardManager::playTimeBombSoulAnimation(10, 10, 300, 0, overlay, 1.1);
    EXPECT_EQ(overlay->numChildren(), 2) << "the two souls, and no hammer";
    EXPECT_EQ(countLogged("missing clip"), 1) << "each missing clip is logged once";
    // The souls arrive after 0.55 s, so a second is enough for both.
    seconds(1);
    ASSERT_EQ(minusMoves.size(), 2u) << "one move per soul";
    EXPECT_NEAR(minusMoves[0] - start, 0.55, FRAME);
}

TEST_F(BoardEffectsTest, ASoulFliesInACurveToItsEndAndGoes) {
    withView();
    GameScreen::gameDebrisLayer = std::make_shared<platform::Sprite>();
    platform::Sprite& debris = *GameScreen::gameDebrisLayer;
    // The clip is placed by its middle: with a pivot of 20 it stands at 100 + 20 = 120, so that it
    // can grow from nothing about its own centre.
    GameBoardManager::moveAndDisposeBezier("dy_soul_blue", {100, 500}, {400, 900}, &debris);
    platform::GAFClip* soul = clipOn(&debris);
    ASSERT_TRUE(soul);
    EXPECT_FLOAT_EQ(soul->x(), 120) << "placed at the start plus half its size";
    EXPECT_FLOAT_EQ(soul->pivotX(), 20);
    EXPECT_FLOAT_EQ(soul->scaleX(), 0);
    // It grows to full size in the first 0.2 s; the extra frame makes sure that the last step has
    // been taken.
    seconds(0.2 + FRAME);
    EXPECT_NEAR(soul->scaleX(), 1, 0.05);
    // It lands on its end before it settles.
    bool reached = false;
    const double gone = secondsUntil([&] {
        // Watched on every frame, because the soul stays on its layer for a while after landing.
        // Once true, the result is kept and the clip is not read again.
        reached = reached || (std::abs(soul->x() - 400) < 1 && std::abs(soul->y() - 900) < 1);
        return debris.numChildren() == 0;
    });
    EXPECT_TRUE(reached);
    // The wait began after the growth, so that time is added back. From the call on, the soul
    // lasts between 1.1 and 1.6 s, with two frames allowed at either end.
    EXPECT_GE(0.2 + FRAME + gone, 1.1 - 2 * FRAME);
    EXPECT_LE(0.2 + FRAME + gone, 1.6 + 2 * FRAME);
}

}  // namespace
}  // namespace dromly::testing
