// The board object base: its record, its hooks of a move, its movements with
// and without a view, its clip callbacks and its life cycle.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/display/Sprite.h"
#include "platform/tween/Tweener.h"
#include "single/board/objects/AbstractGameObject.h"
#include "single/board/objects/AbstractTaskItem.h"
#include "single/board/runtime/BoardRuntime.h"
#include "single/board/types/GameConsts.h"
#include "tests/src/single/board/BoardFixture.h"
#include "tests/src/single/board/RiggedAttempt.h"

namespace dromly::testing {
namespace {

// A board object of the tests: it draws itself with a clip of the board
// bundle and declares what a test asks of it.
class TestObject : public AbstractGameObject {
public:
    // The defaults give an object with a clip and no capabilities. An empty animation name makes
    // one without a clip.
    explicit TestObject(std::initializer_list<Capability> capabilities = {},
                        std::string animation = "dy_row_bomb")
        : _animation(std::move(animation)) {
        _objectType = GameObjectId::OBJECT_BLOCK_RED;
        _objectColor = GameConsts::OBJECT_COLOR_RED;
        declare(capabilities);
    }
    std::string animationName() const override { return _animation; }
    // Without an animation the atlas name is empty too, so no clip is asked for.
    std::string animationAtlasName() const override { return _animation.empty() ? "" : "game_objects1"; }
    std::string idleAnimationName() const override { return "activate"; }
    void doFinishTurn() override { ++finishedTurns; }
    // Changes the type of an object that has already been set up, which no init data could do.
    void setType(int32_t type) { _objectType = type; }
    // Lets a test read the mark that a play has ended.
    bool completed() const { return animationCompleted(); }

    int finishedTurns = 0;

private:
    std::string _animation;
};

// An obstacle with colours, for the colour rule.
class ColouredObstacle : public AbstractTaskItem {
public:
    // Colours and capabilities are given separately, so that a case can set a colour without the
    // interface that makes it count.
    ColouredObstacle(std::initializer_list<Capability> capabilities, int32_t immunity,
                     int32_t vulnerability) {
        declare(capabilities);
        setImmunityColor(immunity);
        setVulnerabilityColor(vulnerability);
    }
};

// BoardFixture supplies the controller and the clock: frames() and seconds() drive clips, tweens
// and delayed calls. Tests run without pictures unless they call withView(), which has to come
// before the object is made, because the object builds its view when it is set up.
class AbstractGameObjectTest : public BoardFixture {
protected:
    // Empty init data means no layer; the object gets its clip all the same.
    std::shared_ptr<TestObject> object(std::initializer_list<Capability> capabilities = {}) {
        auto made = std::make_shared<TestObject>(capabilities);
        made->init({});
        return made;
    }
};

TEST_F(AbstractGameObjectTest, AnObjectBelongsToTheRowItsTopEdgeIsNearest) {
    auto cube = object();
    struct Case {
        double y;
        int32_t row;
    };
    // Rows are 80 pixels high and change halfway, with the half going to the lower row: 39 is
    // still row 0, 119 is row 1 and 120 is row 2. The same holds above the board, where -40 is row
    // 0 and -41 is row -1.
    for (const Case& c :
         {Case{-120, -1}, Case{-41, -1}, Case{-40, 0}, Case{0, 0}, Case{39, 0}, Case{119, 1}, Case{120, 2}}) {
        cube->setY(c.y);
        EXPECT_EQ(cube->getCellY(), c.row) << "y " << c.y;
    }
    // Columns are not rounded to the nearest: 239 is one pixel short of column 3 and stays in 2,
    // while y 400 is exactly row 5.
    cube->setPosition(239, 400);
    EXPECT_EQ(cube->getCellX(), 2);
    EXPECT_EQ(cube->cellPosition(), platform::Point(2, 5));
    EXPECT_EQ(cube->prevY(), 400);
    EXPECT_EQ(cube->prev2Y(), 400) << "setting the position forgets the fall history";
    // One pixel left of the board is column -1, so the division rounds down and not towards zero.
    cube->setX(-1);
    EXPECT_EQ(cube->getCellX(), -1);
}

TEST_F(AbstractGameObjectTest, MoveCountersCountOncePerMoveAndNotInTheMoveThatMadeThem) {
    struct Case {
        const char* made;
        bool firstTurn;
        std::vector<int32_t> afterEachMove;
    };
    // An object made during a move spends that move's end on clearing its first-turn flag, so 3
    // stays 3 once before it falls. One from the layout goes to 2 at once. Both stop at 0 and
    // never go negative.
    for (const Case& c :
         {Case{"during a move", true, {3, 2, 1, 0, 0}}, Case{"from a layout cell", false, {2, 1, 0, 0, 0}}}) {
        auto bomb = object({Capability::ITimeToLiveObject});
        bomb->setTimeToLive(3);
        bomb->setIsFirstTurn(c.firstTurn);
        for (size_t move = 0; move < c.afterEachMove.size(); ++move) {
            // The flag makes a second finishTurn in the same move do nothing; it has to be cleared
            // for each new move.
            bomb->setIsTurnFinished(false);
            bomb->finishTurn();
            bomb->finishTurn();  // visited twice, as a spreading object is
            EXPECT_EQ(bomb->timeToLive(), c.afterEachMove[move]) << c.made << ", move " << move + 1;
        }
        // Ten calls over five moves, but five runs.
        EXPECT_EQ(bomb->finishedTurns, 5) << c.made << ": its own turn end runs once a move";
        EXPECT_FALSE(bomb->isFirstTurn());
    }
}

TEST_F(AbstractGameObjectTest, FlagsThatGoTogetherGoTogether) {
    auto cube = object();
    cube->setIsFixed(true);
    EXPECT_TRUE(cube->isStable());
    cube->setIsFixed(false);
    // Letting go of a fixed object also takes its stability away, so it can fall again.
    EXPECT_FALSE(cube->isStable());
    cube->setImpulse(4);
    EXPECT_EQ(cube->prevImpulse(), 4);
    cube->setExplodeTick(1400);
    // Setting the tick raises the mark by itself; no second call is needed.
    EXPECT_TRUE(cube->isBeforeExplode());
    cube->onMatchNear();
    cube->prepareTurn();
    cube->onExplode();
    EXPECT_TRUE(cube->disposeAfterExplode()) << "a blast removes a plain object";
}

TEST_F(AbstractGameObjectTest, CapabilitiesBringTheOnesTheyExtend) {
    // Two capabilities are declared and five are answered, because each brings the interfaces it
    // builds on.
    auto boss = object({Capability::IImmunity, Capability::IComplexBodyObject2x2});
    for (Capability has : {Capability::IImmunity, Capability::ITaskItem, Capability::IMatchNearObject,
                           Capability::IComplexBodyObject2x2, Capability::IComplexBodyObject})
        EXPECT_TRUE(boss->is(has)) << static_cast<int>(has);
    // Siblings are not brought along: immunity does not imply vulnerability, nor the 2x2 body the
    // 2x1 one.
    for (Capability lacks : {Capability::IVulnerability, Capability::IMatchingObject,
                             Capability::IComplexBodyObject2x1, Capability::ILivesObject})
        EXPECT_FALSE(boss->is(lacks)) << static_cast<int>(lacks);
    auto cube = object({Capability::IMatchingObject, Capability::IReshuffleObject});
    EXPECT_TRUE(cube->is(Capability::ITaskItem)) << "a plain cube carries the obstacle interface";
    EXPECT_TRUE(object()->capabilities().empty());
}

TEST_F(AbstractGameObjectTest, TheColourRuleJudgesTheMasterAndIgnoresColourZero) {
    using C = Capability;
    struct Case {
        const char* what;
        std::initializer_list<Capability> capabilities;
        int32_t immunity, vulnerability, groupColor;
        bool ignored;
    };
    // Immunity ignores a group of the same colour, vulnerability ignores a group of another one:
    // vulnerable to 4, a group of 1 is ignored and a group of 4 hits. A 0 in either place switches
    // that rule off.
    const std::vector<Case> cases = {
        {"immune to red, red group", {C::IImmunity}, 1, 0, 1, true},
        {"immune to red, blue group", {C::IImmunity}, 1, 0, 4, false},
        {"immunity 0", {C::IImmunity}, 0, 0, 1, false},
        {"vulnerable to blue, red group", {C::IVulnerability}, 0, 4, 1, true},
        {"vulnerable to blue, blue group", {C::IVulnerability}, 0, 4, 4, false},
        {"vulnerability 0", {C::IVulnerability}, 0, 0, 3, false},
        {"colours without the interfaces", {C::ITaskItem}, 1, 4, 1, false},
    };
    for (const Case& c : cases) {
        auto obstacle = std::make_shared<ColouredObstacle>(c.capabilities, c.immunity, c.vulnerability);
        EXPECT_EQ(obstacle->ignoresNearHitOfColor(c.groupColor), c.ignored) << c.what;
        // The part has neither colours nor a colour interface of its own, so the expected answer
        // can come from its master alone.
        auto part = object({C::ITaskItem, C::IBodyPartObject});
        part->setMasterObject(obstacle);
        EXPECT_EQ(part->ignoresNearHitOfColor(c.groupColor), c.ignored) << c.what << ", through a body part";
    }
}

TEST_F(AbstractGameObjectTest, AOneShotCallbackRunsOnceAndANewerOneReplacesIt) {
    // The local variable hides the helper of the same name, even within its own initialiser, hence
    // the this->.
    auto object = this->object();
    std::vector<std::string> calls;
    object->playAnimationSequence("hit", false, false, [&] { calls.push_back("first"); });
    // Starts before the first play has ended, so the first callback is dropped and not run early
    // or late.
    object->playAnimationSequence("hit", false, false, [&] { calls.push_back("second"); });
    frames(3);
    EXPECT_EQ(calls, std::vector<std::string>{"second"});

    // A callback that starts the next sequence with its own.
    calls.clear();
    // The finished callback has to be let go before it is run. Cleared afterwards, it would take
    // with it the new one set from inside, and "state2" would never be reported.
    object->playAnimationSequence("state1", false, false, [&] {
        calls.push_back("state1");
        object->playAnimationSequence("state2", false, false, [&] { calls.push_back("state2"); });
    });
    frames(5);
    EXPECT_EQ(calls, (std::vector<std::string>{"state1", "state2"}));
}

TEST_F(AbstractGameObjectTest, TheEndOfAPlayIsMarkedWithOrWithoutACallback) {
    auto object = std::make_shared<TestObject>();
    object->init({});
    // Without a second argument the play does not loop, so it has an end to be marked.
    object->playAnimationFromFrame(1);
    EXPECT_FALSE(object->animation()->loop());
    EXPECT_FALSE(object->completed());
    // Without a view one frame is enough to bring a single play to its end.
    frames(1);
    EXPECT_TRUE(object->completed());
    // The second argument asks for a loop, which also shows that the old mark is cleared and not
    // set again.
    object->playAnimationFromFrame("activate", true);
    EXPECT_FALSE(object->completed()) << "a play from a frame clears the mark";
    frames(10);
    EXPECT_FALSE(object->completed()) << "a headless loop never ends";
    // No callback is given here: the mark does not depend on one.
    object->playAnimationSequence("hit");
    frames(1);
    EXPECT_TRUE(object->completed());
}

TEST_F(AbstractGameObjectTest, AnObjectWithoutAClipStillEndsWhatIsAskedOfIt) {
    auto plain = std::make_shared<TestObject>(std::initializer_list<Capability>{}, "");
    plain->init({});
    EXPECT_EQ(plain->animation(), nullptr);
    plain->stopAnimation();
    EXPECT_EQ(plain->animation(), nullptr) << "stopping asks for no clip";
    int ended = 0;
    // The callback still comes, a frame later, so a rule that waits for the end of a play goes on.
    plain->playAnimationSequence("hit", false, false, [&] { ++ended; });
    frames(1);
    EXPECT_EQ(ended, 1) << "no rule waits for ever on an object without a clip";
    // The log entry carries the object's type and the label asked for, and is written once.
    EXPECT_EQ(countLogged("AbstractGameObject,no clip,1,hit"), 1);
}

TEST_F(AbstractGameObjectTest, TheIdleTimerPlaysAtRandomWaitsAndEndsWithTheClip) {
    auto object = this->object();
    // A fixed seed makes the waits the same in every run.
    RandomSource::seed(11);
    int idlePlays = 0;
    object->animation()->onComplete().add([&] { ++idlePlays; });
    // Waits are drawn between 1 and 2 seconds; the last argument leaves out the play that would
    // otherwise come at once.
    object->setIdleAnimationByTimer(1, 2, true);
    frames(1);
    EXPECT_EQ(idlePlays, 0) << "skipped now";
    // Longer than the longest wait of 2 s, so the first play must have come.
    seconds(2.1);
    EXPECT_EQ(idlePlays, 1) << "but the next one was armed";
    seconds(6);
    // Six more seconds hold at least three waits of 2 s and at most six of 1 s. With the one play
    // already counted that gives 4 to 7.
    EXPECT_GE(idlePlays, 4);
    EXPECT_LE(idlePlays, 7);
    const int played = idlePlays;
    object->dispose();
    // Five times the longest wait: a timer still armed after the disposal would have fired by now.
    seconds(10);
    EXPECT_EQ(idlePlays, played);
}

TEST_F(AbstractGameObjectTest, TheIdleTimerDrawsFromThePictureStream) {
    RandomSource::seed(3);
    // The same seed is used twice, once with a timer set before the draw. An equal number shows
    // that the timer took nothing from the stream the rules draw from, so pictures cannot change
    // the course of a game.
    const double firstRuleDraw = RandomSource::random();
    RandomSource::seed(3);
    object()->setIdleAnimationByTimer(5, 10);
    EXPECT_EQ(RandomSource::random(), firstRuleDraw);
}

TEST_F(AbstractGameObjectTest, ABounceClearsTheImpulseWithOrWithoutAView) {
    // The state must run the same way in both rounds; the pictures are looked at just in the
    // second.
    for (bool view : {false, true}) {
        if (view)
            withView();
        auto cube = object();
        cube->bounceTween(1);
        EXPECT_FALSE(cube->isBouncing()) << "no impulse, no bounce";
        cube->setImpulse(3);
        cube->bounceTween(-1);
        EXPECT_TRUE(cube->isBouncing());
        cube->shakeTween();
        EXPECT_FALSE(cube->isShaking()) << "a shake asked while bouncing is dropped";
        // y grows downwards, so the lowest point is the largest y.
        float lowest = 0;
        // Twelve frames at 60 a second are the 0.2 s of a bounce. Each check comes before its
        // frame, so the object still has to be bouncing at the last one and be at rest after it.
        for (int frame = 0; frame < 12; ++frame) {
            if (cube->container())
                lowest = std::max(lowest, cube->container()->y());
            EXPECT_TRUE(cube->isBouncing()) << "frame " << frame;
            frames(1);
        }
        EXPECT_FALSE(cube->isBouncing()) << "view " << view << ": done after 0.2 s";
        EXPECT_EQ(cube->impulse(), 0);
        // The bounce clears the impulse but keeps the last value readable.
        EXPECT_EQ(cube->prevImpulse(), 3);
        if (view) {
            // The peak equals the impulse of 3. It may fall between two frames, hence the
            // tolerance.
            EXPECT_NEAR(lowest, 3, 0.25) << "three pixels down";
            EXPECT_FLOAT_EQ(cube->container()->y(), 0) << "and back";
        }
    }
}

TEST_F(AbstractGameObjectTest, AShakeIsDroppedWhileLockedShakingOrBouncing) {
    withView();
    auto cube = object();
    // A locked container refuses the shake outright: unlocking it later does not bring the shake
    // back.
    cube->setIsContainerLocked(true);
    cube->shakeTween();
    EXPECT_FALSE(cube->isShaking());
    cube->setIsContainerLocked(false);
    cube->shakeTween();
    EXPECT_TRUE(cube->isShaking());
    float furthest = 0;
    // Eighteen frames are the 0.3 s of one shake. If a request during the shake restarted it, the
    // object would still be shaking after the loop.
    for (int frame = 0; frame < 18; ++frame) {
        cube->shakeTween();  // dropped, not queued
        frames(1);
        furthest = std::max(furthest, std::abs(cube->container()->x()));
    }
    EXPECT_FALSE(cube->isShaking());
    // The turns at 3 pixels fall between frames at 60 a second, which show
    // the path a little short of them.
    EXPECT_GT(furthest, 2.3);
    EXPECT_LE(furthest, 3);
    EXPECT_FLOAT_EQ(cube->container()->x(), 0);
    frames(30);
    EXPECT_FLOAT_EQ(cube->container()->x(), 0) << "no second shake came";
    cube->setImpulse(2);
    cube->bounceTween(1);
    // A grow starts from scale 0, so a scale still at 1 shows that it was dropped.
    cube->growTween();
    EXPECT_FLOAT_EQ(cube->container()->scaleX(), 1) << "no grow while bouncing";
}

TEST_F(AbstractGameObjectTest, AShakeRunsThroughItsOffsetsInEqualSteps) {
    withView();
    auto cube = object();
    cube->shakeTween();
    const auto* box = static_cast<const platform::DisplayObject*>(cube->container());
    const auto tweens = BoardRuntime::tweener().tweensOf(box);
    // The whole shake is a single tween, which lets the loop below move it to any point in time.
    ASSERT_EQ(tweens.size(), 1u);
    // 0, -3, 0, +3, 0, -2, 0, +2, 0, -1, 0, +1, 0 over 0.3 s: one offset
    // every 0.025 s, sideways only.
    const std::vector<double> path = {0, -3, 0, 3, 0, -2, 0, 2, 0, -1, 0, 1, 0};
    for (std::size_t step = 0; step < path.size(); ++step) {
        const double seconds = 0.025 * static_cast<double>(step);
        // seek takes a fraction of the tween and not seconds: step 3 is at 0.075 s, a quarter of
        // 0.3 s, where the path is at +3. Seeking also avoids the gaps between frames that the
        // test above has to allow for.
        tweens.front()->seek(seconds / AbstractGameObject::SHAKE_TIME);
        EXPECT_NEAR(cube->container()->x(), path[step], 1e-4) << "at " << seconds << " s";
        EXPECT_FLOAT_EQ(cube->container()->y(), 0);
    }
}

TEST_F(AbstractGameObjectTest, GrowingComesOutOfTheCellsCentre) {
    withView();
    auto crate = object();
    crate->growTween(0.1);
    // At scale 0 the container is moved by half a cell, 40 pixels each way, so the picture opens
    // from the middle. Both return to their resting values after 0.1 s, which is six frames.
    EXPECT_FLOAT_EQ(crate->container()->scaleX(), 0);
    EXPECT_FLOAT_EQ(crate->container()->x(), 40);
    EXPECT_FLOAT_EQ(crate->container()->y(), 40);
    frames(6);
    EXPECT_FLOAT_EQ(crate->container()->scaleX(), 1);
    EXPECT_FLOAT_EQ(crate->container()->x(), 0);
}

// The container's position and scale along a suck-in from (160, 80) into
// the cell at (80, 80).
struct SuckInCase {
    // Chooses the movement in start() and also names the test instance, so it has to be one of the
    // three names known there.
    const char* name;
    // Handed on for suckInOutTween alone; the other two run with their default length, and their
    // marks have to match that.
    double time;
    // (seconds from the start, x, y, scale), at step ends.
    std::vector<std::array<double, 4>> marks;
};

class SuckInTest : public AbstractGameObjectTest, public ::testing::WithParamInterface<SuckInCase> {
protected:
    // An unknown name would fall through to suckInOutTween.
    void start(AbstractGameObject& cube, std::function<void()> done) {
        const std::string name = GetParam().name;
        if (name == "suckInTween")
            cube.suckInTween(80, 80, std::move(done));
        else if (name == "suckInTweenBounce")
            cube.suckInTweenBounce(80, 80, std::move(done));
        else
            cube.suckInOutTween(80, 80, std::move(done), {}, GetParam().time);
    }
};

TEST_P(SuckInTest, MovesThePictureAndCallsBackAtItsEndWithOrWithoutAView) {
    for (bool view : {true, false}) {
        if (view)
            withView();
        else
            BoardRuntime::HAS_VIEW = false;
        // The first round switched the view on, so the second has to switch it off itself.
        auto cube = object();
        cube->setPosition(160, 80);
        int done = 0;
        start(*cube, [&] { ++done; });
        // All three flags are set as soon as the movement starts, so nothing else moves the cube
        // or lets it fall meanwhile.
        EXPECT_TRUE(cube->isBlockedForInteraction());
        EXPECT_TRUE(cube->isFixed());
        EXPECT_TRUE(cube->isStable());
        double at = 0;
        for (const auto& [time, x, y, scale] : GetParam().marks) {
            // Advances by the difference to the last mark: for marks at 0.5/3 and 0.5 s that is 10
            // frames and then 20. Rounding keeps a product just below a whole number from losing a
            // frame.
            frames(static_cast<int>(std::lround((time - at) * 60)));
            at = time;
            if (!view)
                continue;
            // The container's position is relative to the object: with the cube at 160, an offset
            // of -73 puts the picture at 87 on the board.
            EXPECT_NEAR(cube->container()->x(), x, 1e-3) << "at " << time;
            EXPECT_NEAR(cube->container()->y(), y, 1e-3) << "at " << time;
            EXPECT_NEAR(cube->container()->scaleX(), scale, 1e-4) << "at " << time;
        }
        // Exactly at the last mark, and once; the further second below would show a repeated call.
        EXPECT_EQ(done, 1) << "view " << view;
        EXPECT_EQ(cube->x(), 160) << "the object itself stays in its cell";
        seconds(1);
        EXPECT_EQ(done, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Removal, SuckInTest,
    ::testing::Values(SuckInCase{"suckInTween", 0.5, {{0.5, -67, 13, 0.66}}},
                      SuckInCase{"suckInTweenBounce", 0.5, {{0.5 / 3, 40, 0, 1.1}, {0.5, -73, 7, 0.8}}},
                      SuckInCase{"suckInOutTween",
                                 0.8,
                                 {{0.8 / 3, 40, 0, 1.1}, {1.6 / 3, -60, 20, 0.5}, {0.8, -40, 0, 0.5}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AbstractGameObjectTest, ASuckInWaitsItsEndDelayBeforeCallingBack) {
    auto cube = object();
    cube->setPosition(0, 0);
    int done = 0;
    // 0.5 s of movement and 0.25 s of end delay put the callback at 0.75 s, between the two checks
    // at 0.7 and 0.8 s.
    cube->suckInTween(
        80, 0, [&] { ++done; }, {}, 0.5, 0.25);
    seconds(0.7);
    EXPECT_EQ(done, 0);
    seconds(0.1);
    EXPECT_EQ(done, 1);
}

TEST_F(AbstractGameObjectTest, CallsOfADisposedObjectLapseAndTheBoardsOutliveIt) {
    auto cube = object();
    std::vector<std::string> calls;
    cube->delayedCall(0.1, [&] { calls.push_back("object"); });
    BoardRuntime::delayedCall(0.1, [&] { calls.push_back("board"); });
    // The end of a suck-in is reported even though its object is disposed meanwhile, so whoever
    // waits for the removal is not left hanging. The object's own delayed call is dropped.
    cube->suckInTween(80, 0, [&] { calls.push_back("suck-in end"); });
    cube->dispose();
    seconds(1);
    // "board" is due at 0.1 s, well before the suck-in ends, which fixes the order.
    EXPECT_EQ(calls, (std::vector<std::string>{"board", "suck-in end"}));

    calls.clear();
    BoardRuntime::delayedCall(0.1, [&] { calls.push_back("board"); });
    controller->dispose();
    seconds(1);
    EXPECT_TRUE(calls.empty()) << "a board's calls lapse with the board";

    // A new controller has to accept calls again after the old one was disposed.
    controller = std::make_unique<GameController>();
    BoardRuntime::delayedCall(0.1, [&] { calls.push_back("next board"); });
    seconds(1);
    EXPECT_EQ(calls, std::vector<std::string>{"next board"});

    // A board made before the last one is released keeps its calls.
    calls.clear();
    // Moved aside and not released, so two boards exist for a moment and each delayed call belongs
    // to the one that was current when it was made.
    auto older = std::move(controller);
    BoardRuntime::delayedCall(0.1, [&] { calls.push_back("older board"); });
    controller = std::make_unique<GameController>();
    BoardRuntime::delayedCall(0.1, [&] { calls.push_back("newest board"); });
    // Releasing the older board comes after the newer one has its call. It must drop its own calls
    // and leave those of the newer board alone.
    older.reset();
    seconds(1);
    EXPECT_EQ(calls, std::vector<std::string>{"newest board"});
}

TEST_F(AbstractGameObjectTest, DisposeReleasesThePicturesOnceAndKeepsTheRecordReadable) {
    withView();
    auto layer = std::make_shared<platform::Sprite>();
    auto cube = std::make_shared<TestObject>();
    // The layer in the init data becomes the parent of the object's view, which is why it has one
    // child below.
    cube->init({GameObjectId::OBJECT_BLOCK_RED, layer});
    cube->setPosition(80, 160);
    cube->setIsOnBoard(true);
    ASSERT_EQ(layer->numChildren(), 1);
    // A raw pointer to a view that dispose() releases, so it is read before that and not after.
    platform::Sprite* node = cube->displayObject();
    EXPECT_FLOAT_EQ(node->x(), 80);
    EXPECT_FLOAT_EQ(node->y(), 160);
    int ended = 0;
    cube->playAnimationSequence("activate", false, false, [&] { ++ended; });
    cube->dispose();
    // A second dispose has to do nothing, since an object may be disposed from more than one
    // place.
    cube->dispose();
    EXPECT_EQ(layer->numChildren(), 0);
    EXPECT_TRUE(cube->isDisposed());
    EXPECT_EQ(cube->view(), nullptr);
    EXPECT_EQ(cube->animation(), nullptr);
    EXPECT_EQ(cube->objectType(), GameObjectId::OBJECT_BLOCK_RED) << "still readable";
    // Disposing clears neither the board flag nor the position: y 160 still gives row 2.
    EXPECT_TRUE(cube->isOnBoard());
    EXPECT_EQ(cube->getCellY(), 2);
    seconds(1);
    // The play was under way when the object went, and its callback must not reach a caller
    // afterwards.
    EXPECT_EQ(ended, 0) << "the callback was forgotten";
    // The object also lets go of its layer, so a disposed object that is still held does not keep
    // the layer alive.
    EXPECT_EQ(cube->objectData().layer, nullptr);
}

TEST_F(AbstractGameObjectTest, TheViewHoldsTheClipAndTheStillUnderTheMarkAndTheIcon) {
    withView();
    auto cube = object();
    ASSERT_TRUE(cube->container());
    ASSERT_TRUE(cube->animation()->display());
    // Index 0 is the bottom of the container, so whatever is added later is drawn over the clip.
    EXPECT_EQ(cube->container()->getChildIndex(cube->animation()->display().get()), 0);
    cube->addMarkAnimation("cube_sparkles", "game_objects1", GameObjectId::OBJECT_MARK_CRAB, "sparkle");
    EXPECT_EQ(cube->markObjectType(), GameObjectId::OBJECT_MARK_CRAB);
    // Index -1 counts from the end and gives the topmost child.
    EXPECT_EQ(cube->container()->getChildAt(-1), cube->markAnimation()->display().get())
        << "the mark goes on top";
    EXPECT_FALSE(cube->markAnimation()->isPlaying()) << "it rests on its label";
    EXPECT_EQ(cube->imageIcon(), nullptr) << "no icon texture is loaded";
    // The name is known although no picture could be made from it.
    EXPECT_EQ(cube->iconAssetName(), "icons/icon001");
}

TEST_F(AbstractGameObjectTest, WithoutAViewTheObjectKeepsOnlyItsRecordAndItsClip) {
    auto cube = object();
    EXPECT_EQ(cube->view(), nullptr);
    EXPECT_EQ(cube->container(), nullptr);
    EXPECT_EQ(cube->image(), nullptr);
    ASSERT_TRUE(cube->animation());
    // The clip runs without anything to show, because rules wait for its end and need the same
    // timing.
    EXPECT_EQ(cube->animation()->display(), nullptr);
    cube->growTween();
    cube->shakeTween();
    EXPECT_TRUE(cube->isShaking());
    // 0.3 s is the whole length of a shake.
    seconds(0.3);
    EXPECT_FALSE(cube->isShaking()) << "the logic of a movement comes without its picture";
}

TEST_F(AbstractGameObjectTest, TheDifficultyTextShowsTheValueTheObjectComputes) {
    withView();
    startRiggedAttempt(true);
    // Set before the objects are made, since each takes the value of its type when it is set up.
    RigSystemManager::setRequiredMoves({{GameObjectId::OBJECT_BLOCK_RED, 2}});
    struct Case {
        double value, multiplier;
        bool mark;
        std::string text;
        bool shown;
    };
    // The text is the value times the multiplier, with the multiplier in brackets unless it is 1:
    // 2 times 1.5 gives "3[1.5]", and 12 times 1 just "12". Without the mark the text is still
    // worked out, but hidden.
    for (const Case& c : {Case{2, 1.5, true, "3[1.5]", true}, Case{12, 1, true, "12", true},
                          Case{10.5, 1, true, "10.5", true}, Case{12, 1, false, "12", false}}) {
        auto cube = object();
        EXPECT_EQ(cube->rigValue1(), 2) << "the type's value";
        ASSERT_TRUE(cube->txtRig());
        cube->setRigEnabled(true);
        cube->setRigValue1(c.value);
        cube->setRigMultiplier(c.multiplier);
        cube->setRigMark1(c.mark);
        cube->updateRigText();
        EXPECT_EQ(cube->txtRig()->text(), c.text);
        EXPECT_EQ(cube->txtRig()->visible(), c.shown) << c.text;
    }
    auto hole = object();
    // The object was made as a cube and so has a text field; the type is therefore checked when
    // the text is updated, even with the display switched on.
    hole->setType(GameObjectId::OBJECT_BLOCK_HOLE);
    hole->setRigDisplayValue(true);
    hole->updateRigText();
    EXPECT_FALSE(hole->txtRig()->visible()) << "a hole never shows a text";
    auto unmarked = object();
    unmarked->setRigMultiplier(2);
    // Shows the multiplier by itself and makes the text visible without the mark.
    unmarked->updateRigMultiplierText();
    EXPECT_EQ(unmarked->txtRig()->text(), "[2]");
    EXPECT_TRUE(unmarked->txtRig()->visible());
}

TEST_F(AbstractGameObjectTest, WithTheDifficultySystemOffThereIsNoText) {
    withView();
    auto cube = object();
    EXPECT_EQ(cube->txtRig(), nullptr);
    EXPECT_EQ(cube->rigValue1(), 0);
    // Has to cope with the missing text field, because an update may be asked while the system is
    // off.
    cube->updateRigText();
    // Small values lose their fraction altogether: the text is "0", with neither a decimal point
    // nor a trailing zero.
    EXPECT_EQ(AbstractGameObject::rigNumberText(0.04), "0");
}

}  // namespace
}  // namespace dromly::testing
