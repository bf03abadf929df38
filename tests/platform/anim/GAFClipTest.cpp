/*
 * Plays small clips on a stage whose clock is moved by hand, and checks the frame they stand on,
 * how their children look and when COMPLETE arrives. A bundle comes from convert(), and the
 * fixture makes a new clip from the shared walker bundle for each test. Such a clip moves with
 * advance() once onStage() has put it on the stage; before that, time passes it by. The fixture
 * notes the clock step in which COMPLETE was sent, so tests compare exact step numbers. The last
 * two tests convert bundles of their own, one with a text child and one from the built penguin
 * data.
 */
#include <gtest/gtest.h>

#include "TestBundles.h"
#include "platform/anim/BundleConverter.h"
#include "platform/anim/GAFClip.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"

namespace {

using namespace platform;
using testbundle::ClockedStage;

// Converts on a stage of its own that is gone when this returns, so the bundle has to live without
// it. A failed conversion is reported here and comes back as null, which callers that go on to use
// the bundle assert against.
BundlePtr convert(const std::string& bytes) {
    ClockedStage world;
    auto converter = std::make_shared<BundleConverter>("clip test");
    converter->convert(bytes, world.stage->juggler());
    // The converter was handed the juggler, so the clock has to run before the bundle is asked
    // for.
    world.clock.advanceFrames(3);
    EXPECT_TRUE(converter->bundle()) << converter->error();
    return converter->bundle();
}

// Converted on first use and then shared by the tests, so a test that needs other data has to
// convert its own bundle, as the text box test does.
const BundlePtr& walker() {
    static BundlePtr bundle = convert(testbundle::walkerZip());
    return bundle;
}

// The clip starts off the stage, so a test can look at it there before calling onStage().
class GAFClipTest : public ::testing::Test {
protected:
    // Also called by hand inside tests that loop over cases, to get a clip with no loop, speed or
    // sequence left from the case before. It does not reset frames or completes; those tests do
    // that themselves.
    void SetUp() override {
        clip = walker()->createClip("walker");
        ASSERT_TRUE(clip);
        clip->addEventListener(Event::COMPLETE,
                               EventListener([this](Event&) { completes.push_back(frames); }));
    }
    void onStage() { world.stage->addChild(clip); }
    void advance(int count) {
        for (int i = 0; i < count; ++i) {
            // Counted before the clock moves, so a COMPLETE sent during the tenth step is noted as
            // 10, not 9.
            ++frames;
            world.clock.advanceFrames(1);
        }
    }
    // The id has to name a child of the timeline, as the result is dereferenced unchecked.
    DisplayObject& child(const std::string& id) { return *clip->getChildByName(id); }
    float boxX() { return child("box").x(); }

    ClockedStage world;
    GAFClipPtr clip;
    // Counts steps made through advance(), not time given straight to the stage or the clip. Tests
    // set it to 0 to count from the start of a sequence.
    int frames = 0;
    std::vector<int> completes;
};

// The ten frames are numbered 0 to 9, and the box moves 10 px a frame. Nine steps reach frame 9,
// but COMPLETE waits for the tenth, when that frame has been shown for its full time. The clip
// then wraps to frame 0 and plays on, as it loops by default.
TEST_F(GAFClipTest, PlaysOneFrameEachFrameOfTheSixtyFrameClock) {
    EXPECT_EQ(clip->currentFrame(), 0);
    EXPECT_EQ(clip->numFrames(), 10);
    onStage();
    for (int frame = 1; frame <= 9; ++frame) {
        advance(1);
        EXPECT_EQ(clip->currentFrame(), frame);
        EXPECT_FLOAT_EQ(boxX(), 10.0f * frame);
    }
    EXPECT_TRUE(completes.empty());
    advance(1);  // frame 9 has had its time: the whole timeline is the range
    EXPECT_EQ(completes, std::vector<int>{10});
    EXPECT_EQ(clip->currentFrame(), 0);
    EXPECT_TRUE(clip->isPlaying());
}

// Joining the stage puts the clip on the juggler and leaving takes it off. The frame is kept
// meanwhile: 2 before removal and still 2 two steps later.
TEST_F(GAFClipTest, MovesOnlyOnTheStage) {
    advance(5);
    EXPECT_EQ(clip->currentFrame(), 0);
    onStage();
    advance(2);
    EXPECT_EQ(clip->currentFrame(), 2);
    clip->removeFromParent();
    advance(2);
    EXPECT_EQ(clip->currentFrame(), 2);
    EXPECT_EQ(world.stage->juggler().size(), 0);
}

TEST_F(GAFClipTest, StopsOnALabel) {
    onStage();
    advance(2);
    EXPECT_TRUE(clip->gotoAndStop("middle"));
    EXPECT_EQ(clip->currentFrame(), 5);
    EXPECT_FALSE(clip->isPlaying());
    // Thirty steps would be three rounds of the timeline, so a clip still running would have sent
    // COMPLETE.
    advance(30);
    EXPECT_EQ(clip->currentFrame(), 5);
    EXPECT_FLOAT_EQ(boxX(), 50);
    EXPECT_TRUE(completes.empty());
    // An unknown label is refused and the clip stays where it was.
    EXPECT_FALSE(clip->gotoAndStop("nowhere"));
    EXPECT_EQ(clip->currentFrame(), 5);
    EXPECT_TRUE(clip->gotoAndPlay("start"));
    advance(3);
    EXPECT_EQ(clip->currentFrame(), 3);
    clip->stop();
    advance(3);
    EXPECT_EQ(clip->currentFrame(), 3);
    // Play after a stop goes on from the held frame, here from 3 to 4, and does not start over.
    clip->play();
    advance(1);
    EXPECT_EQ(clip->currentFrame(), 4);
}

// Ten frames allow 0 to 9, so 99 lands on 9 and -4 on 0. The jump takes effect at once, without
// the stage or the clock.
TEST_F(GAFClipTest, GoesToFramesClamped) {
    clip->gotoAndStop(7);
    EXPECT_EQ(clip->currentFrame(), 7);
    clip->gotoAndStop(99);
    EXPECT_EQ(clip->currentFrame(), 9);
    clip->gotoAndStop(-4);
    EXPECT_EQ(clip->currentFrame(), 0);
}

// The steps to the end are the range's length divided by the speed: 4 at normal speed, 4 / 0.5 = 8
// at half and 4 / 2 = 2 at double. A looping clip is back on frame 2 in the same step that sends
// COMPLETE; one that does not loop stays on 5 and stops.
TEST_F(GAFClipTest, SendsCompleteAtItsSequencesEnd) {
    struct Case {
        bool loop;
        double speed;
        int framesToEnd;  // of the 60 a second clock
    };
    // "stride" runs frames 2 to 5: four frames of the bundle.
    for (const Case& c : {Case{false, 1, 4}, Case{true, 1, 4}, Case{false, 0.5, 8}, Case{true, 2, 2}}) {
        completes.clear();
        SetUp();
        onStage();
        clip->setLoop(c.loop);
        ASSERT_TRUE(clip->playSequence("stride", c.speed));
        EXPECT_EQ(clip->currentSequence(), "stride");
        EXPECT_EQ(clip->currentFrame(), 2);
        frames = 0;
        // At half speed this is 7 steps, or 3.5 frames, which still shows frame 2 + 3 = 5.
        advance(c.framesToEnd - 1);
        // One step before the end: at double speed that step moves two frames.
        EXPECT_EQ(clip->currentFrame(), c.speed == 2 ? 4 : 5) << "speed " << c.speed;
        EXPECT_TRUE(completes.empty()) << "speed " << c.speed;
        advance(1);
        EXPECT_EQ(completes, std::vector<int>{c.framesToEnd}) << "loop " << c.loop << " speed " << c.speed;
        EXPECT_EQ(clip->currentFrame(), c.loop ? 2 : 5);
        EXPECT_EQ(clip->isPlaying(), c.loop);
        // A second stretch of the same length: a looping clip completes again, an ended one stays
        // silent.
        advance(c.framesToEnd);
        EXPECT_EQ(completes.size(), c.loop ? 2u : 1u) << "a clip that does not loop rests on the last frame";
        EXPECT_EQ(clip->currentFrame(), c.loop ? 2 : 5);
        // The old clip would otherwise stay on the stage and write its own COMPLETE into the next
        // case's list.
        world.stage->removeChildren();
    }
}

// Runs 5, 4, 3, 2, and the end is reached when frame 2 has had its time, in step 4. A loop then
// jumps back to 5, the end where a reverse play starts.
TEST_F(GAFClipTest, PlaysASequenceInReverseFromItsLastFrame) {
    for (bool loop : {false, true}) {
        completes.clear();
        SetUp();
        onStage();
        clip->setLoop(loop);
        ASSERT_TRUE(clip->playSequence("stride", 1, true));
        EXPECT_TRUE(clip->reversed());
        EXPECT_EQ(clip->currentFrame(), 5);
        frames = 0;
        advance(3);
        EXPECT_EQ(clip->currentFrame(), 2);
        EXPECT_TRUE(completes.empty());
        advance(1);  // frame 2, the first of the range, has had its time
        EXPECT_EQ(completes, std::vector<int>{4}) << "loop " << loop;
        EXPECT_EQ(clip->currentFrame(), loop ? 5 : 2);
        EXPECT_EQ(clip->isPlaying(), loop);
        world.stage->removeChildren();
    }
    clip->play();
    EXPECT_EQ(clip->currentFrame(), 5) << "an ended reverse play starts again from the range's end";
    ASSERT_TRUE(clip->playSequence("stride"));
    EXPECT_FALSE(clip->reversed()) << "a sequence asked forwards plays forwards";
}

// The owner's hold takes the clip off the juggler at once and outlasts leaving and rejoining the
// stage. Time then comes from advanceTime(), in seconds, so 2 / 60 moves two frames.
TEST_F(GAFClipTest, AClipItsOwnerDrivesMovesOnlyWhenTheOwnerAdvancesIt) {
    onStage();
    clip->setOwnerDriven(true);
    EXPECT_EQ(world.stage->juggler().size(), 0);
    advance(3);
    EXPECT_EQ(clip->currentFrame(), 0);
    clip->advanceTime(2.0 / 60);
    EXPECT_EQ(clip->currentFrame(), 2);
    clip->removeFromParent();
    world.stage->addChild(clip);
    EXPECT_EQ(world.stage->juggler().size(), 0) << "joining the stage again does not hand it to the juggler";
    clip->advanceTime(1.0 / 60);
    EXPECT_EQ(clip->currentFrame(), 3) << "off the juggler it still moves for its owner";
    // The clip is on the stage at this point, so letting go is enough for the juggler to carry it
    // again, with no need to add it anew.
    clip->setOwnerDriven(false);
    advance(1);
    EXPECT_EQ(clip->currentFrame(), 4);
}

// "rest" is frames 8 and 9, so it ends after two steps and holds 9. Play on an ended sequence goes
// back to 8 at once and leads to a second COMPLETE.
TEST_F(GAFClipTest, ASequenceThatEndedStartsAgainOnPlay) {
    onStage();
    clip->setLoop(false);
    clip->playSequence("rest");
    advance(2);
    EXPECT_EQ(completes.size(), 1u);
    EXPECT_EQ(clip->currentFrame(), 9);
    clip->play();
    EXPECT_EQ(clip->currentFrame(), 8);
    advance(2);
    EXPECT_EQ(completes.size(), 2u);
    // An unknown name and a negative speed are both refused, and the sequence in hand stays.
    // Reverse play is asked for by its own argument, not by the speed's sign.
    EXPECT_FALSE(clip->playSequence("none"));
    EXPECT_FALSE(clip->playSequence("rest", -1));
    EXPECT_EQ(clip->currentSequence(), "rest");
}

TEST_F(GAFClipTest, ALongStallJumpsAndCompletesOnce) {
    onStage();
    clip->playSequence("stride");
    // Given to the stage in one call, since advance() would split it into 60 steps and send
    // fifteen COMPLETEs. Sixty is a multiple of four, so the clip lands on frame 2, where it
    // began.
    world.stage->advanceTime(1.0);  // 60 frames at once: fifteen rounds of four
    EXPECT_EQ(completes.size(), 1u);
    EXPECT_EQ(clip->currentFrame(), 2);
    world.stage->advanceTime(3.0 / 60);
    EXPECT_EQ(clip->currentFrame(), 5);
}

TEST_F(GAFClipTest, ShowsEachFramesStatesTexturesAndOrder) {
    // Taken once and read after each jump: frames change this same image's texture and do not
    // replace the child. The cast throws if the child is no image.
    auto& box = dynamic_cast<Image&>(child("box"));
    auto& dot = child("dot");
    EXPECT_EQ(box.width(), 8);
    EXPECT_FLOAT_EQ(dot.alpha(), 0.5f);
    EXPECT_EQ(clip->getChildIndex(&dot), 0) << "frame 0 draws the dot behind the box";
    clip->gotoAndStop(1);
    EXPECT_EQ(clip->getChildIndex(&dot), 1);
    clip->gotoAndStop(3);
    EXPECT_EQ(box.width(), 16) << "frames 3 to 5 show the wide texture";
    clip->gotoAndStop(6);
    EXPECT_EQ(box.width(), 8);
    EXPECT_TRUE(child("eyes").visible());
    clip->gotoAndStop(4);
    EXPECT_FALSE(child("eyes").visible());
    EXPECT_FLOAT_EQ(child("eyes").y(), 40);
}

// The eyes have three frames, so the third step wraps them to 0. Their time comes through the
// outer clip, which is why one juggler entry is enough.
TEST_F(GAFClipTest, NestedClipsPlayOnTheSameClockAndRestartWhenShownAgain) {
    GAFClipPtr eyes = clip->nestedClip("eyes");
    ASSERT_TRUE(eyes);
    EXPECT_EQ(clip->nestedClip("box"), nullptr);
    auto lidX = [&] { return eyes->getChildByName("lid")->x(); };
    onStage();
    EXPECT_EQ(world.stage->juggler().size(), 1) << "only the outer clip is on the juggler";
    advance(2);
    EXPECT_EQ(eyes->currentFrame(), 2);
    EXPECT_FLOAT_EQ(lidX(), 2);
    advance(1);
    EXPECT_EQ(eyes->currentFrame(), 0) << "the nested timeline loops";
    advance(1);  // frame 4: hidden
    EXPECT_FALSE(eyes->visible());
    advance(2);  // frame 6: shown again, from its frame 0
    EXPECT_TRUE(eyes->visible());
    EXPECT_EQ(eyes->currentFrame(), 0);
    advance(1);
    EXPECT_EQ(eyes->currentFrame(), 1);
    // Stop holds the outer timeline alone; the clip stays on the juggler and still passes time on
    // to its nested clips.
    clip->stop();
    advance(1);
    EXPECT_EQ(eyes->currentFrame(), 2) << "a stopped clip's nested clips play on";
}

// The owner's hiding lies over what the frames say and does not replace it. Once let go, the child
// at once shows what the current frame asks for.
TEST_F(GAFClipTest, AChildTheOwnerHidesStaysHiddenOverEveryFrameUntilLetGo) {
    clip->setChildHidden("eyes", true);
    EXPECT_FALSE(child("eyes").visible()) << "hidden at once";
    for (int frame : {0, 1, 2, 6}) {
        clip->gotoAndStop(frame);
        EXPECT_FALSE(child("eyes").visible()) << frame;
        EXPECT_TRUE(child("box").visible()) << "the other children follow the frames: " << frame;
    }
    clip->setChildHidden("eyes", false);
    EXPECT_TRUE(child("eyes").visible()) << "frame 6 shows it";
    clip->gotoAndStop(4);
    EXPECT_FALSE(child("eyes").visible()) << "and frame 4 still does not";
}

TEST_F(GAFClipTest, CustomRegionsByName) {
    ASSERT_TRUE(clip->customRegion("ball"));
    EXPECT_EQ(clip->customRegion("ball"), walker()->customRegion("walker", "ball"));
    EXPECT_EQ(clip->customRegion("bat"), nullptr);
}

// Disposing takes the clip off the juggler, and its last frame can still be read.
TEST_F(GAFClipTest, DisposedClipsStop) {
    onStage();
    advance(1);
    clip->dispose();
    advance(3);
    EXPECT_EQ(clip->currentFrame(), 1);
    EXPECT_EQ(world.stage->juggler().size(), 0);
}

TEST(GAFClipText, ATextChildIsABoxTheGameWritesInto) {
    Value configuration = testbundle::walkerConfiguration();
    Value& walker = configuration["timelines"]["walker"];
    // The child's entry gives its kind, box and font; the frames say when and where it shows. A
    // frame that does not list it hides it, as frame 6 does. The matrix ends in x and y, so frame
    // 3 puts it at x = 15.
    walker["children"].push_back(
        {{"id", "count"},
         {"text",
          {{"width", 40}, {"height", 20}, {"font", "font_bold"}, {"size", 18}, {"color", 0xffcc00}}}});
    // Shown in the first five frames, 5 px further right each frame.
    for (int f = 0; f < 5; ++f)
        walker["frames"][f].push_back({{"child", "count"}, {"matrix", {1, 0, 0, 1, 5 * f, 30}}});
    BundlePtr bundle = convert(testbundle::walkerZip(configuration));
    ASSERT_TRUE(bundle);
    GAFClipPtr clip = bundle->createClip("walker");
    std::shared_ptr<TextField> count = clip->textField("count");
    ASSERT_TRUE(count);
    EXPECT_FLOAT_EQ(count->boxWidth(), 40);
    EXPECT_FLOAT_EQ(count->boxHeight(), 20);
    EXPECT_EQ(count->fontName(), "font_bold");
    EXPECT_FLOAT_EQ(count->fontSize(), 18);
    EXPECT_EQ(count->color(), 0xffcc00u);
    EXPECT_EQ(count->hAlign(), "center") << "centred unless told otherwise";
    EXPECT_EQ(count->text(), "");

    count->setText("7");
    clip->gotoAndStop(3);
    EXPECT_EQ(count->text(), "7") << "frames move the box, never its text";
    EXPECT_TRUE(count->visible());
    EXPECT_FLOAT_EQ(count->x(), 15);
    clip->gotoAndStop(6);
    EXPECT_FALSE(count->visible());
    EXPECT_EQ(clip->textField("box"), nullptr) << "an image is no text box";
    EXPECT_EQ(clip->textField("eyes"), nullptr);
    EXPECT_EQ(clip->textField("none"), nullptr);
}

// The throw covers frames 90 to 137, 48 in all, and 48 / 60 of a second is 800 ms.
TEST(GAFClipPenguin, ThrowTakesItsFortyEightFramesAtSixtyAFrameASecond) {
    auto bytes = TextureLoader::readFile(std::string(DROMLY_BINARY_DIR) + "/data/anim/penguin.zip");
    ASSERT_TRUE(bytes);
    BundlePtr penguin = convert(*bytes);
    ASSERT_TRUE(penguin);
    ClockedStage world;
    GAFClipPtr clip = penguin->createClip("penguin");
    world.stage->addChild(clip);
    clip->setLoop(false);
    ASSERT_TRUE(clip->playSequence("throw"));
    EXPECT_EQ(clip->currentFrame(), 90);
    int ended = -1, frame = 0;
    clip->addEventListener(Event::COMPLETE, EventListener([&](Event&) { ended = frame; }));
    // The limit of 120 steps lets a COMPLETE that never comes fail the test, with ended still -1,
    // and not hang it.
    while (ended < 0 && frame < 120) {
        ++frame;
        world.clock.advanceFrames(1);
    }
    EXPECT_EQ(ended, 48);
    EXPECT_DOUBLE_EQ(world.clock.milliseconds(), 800);
    ASSERT_TRUE(clip->timeline().sequence("throw"));
    EXPECT_EQ(clip->timeline().sequence("throw")->end, 137);
    EXPECT_EQ(clip->currentFrame(), 137);
    EXPECT_TRUE(clip->gotoAndStop("idle"));
    EXPECT_EQ(clip->currentFrame(), 0);
}

}  // namespace
