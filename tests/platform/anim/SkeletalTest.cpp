/*
 * Reads a small rig from JSON, builds armatures from it and checks where bones and slots end up,
 * at rest and while animations play. Data goes from rig() through the parser into a factory, which
 * joins it with an atlas to make an armature. In the fixture, time goes from the test clock to the
 * stage's juggler, then to a WorldClock and on to the armature. The rig's animation frames are
 * five clock steps long, so tests count steps and compare animation frames. The last test does the
 * same with the built penguin data.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "TestBundles.h"
#include "platform/anim/SkeletalFactory.h"
#include "platform/anim/SkeletalParser.h"
#include "platform/anim/WorldClock.h"
#include "platform/display/Image.h"
#include "platform/tween/Easing.h"

namespace {

using namespace platform;
using testbundle::ClockedStage;

// 12 frames a second: one animation frame every five frames of the clock.
Value rig() {
    // Tests reach into this by index, so keep the order: bone 2 is "lower", slot 1 "hand",
    // animation 1 "wave". A parent has to stand before its children. Key rotations and offsets are
    // added to the rest pose. A curve belongs to the key it leads up to, so "easeIn" on frame 3
    // shapes the way from 1 to 3. Loop 0 repeats for ever, and 2 plays two rounds.
    return Value::parse(R"({
      "name": "rig", "frameRate": 12,
      "armatures": [{
        "name": "arm",
        "bones": [{"name": "root", "x": 100, "y": 50},
                  {"name": "upper", "parent": "root", "x": 10, "rotation": 90},
                  {"name": "lower", "parent": "upper", "x": 20, "scaleX": 2}],
        "slots": [{"name": "shoulder", "bone": "upper", "texture": "box", "x": -4, "y": -4},
                  {"name": "hand", "bone": "lower", "texture": "dot", "alpha": 0.5}],
        "animations": [
          {"name": "swing", "duration": 4, "loop": 0,
           "bones": {"upper": [{"frame": 0, "rotation": 0}, {"frame": 2, "rotation": -90},
                               {"frame": 4, "rotation": 0}],
                     "root": [{"frame": 1, "x": 0}, {"frame": 3, "x": 30, "curve": "easeIn"}]}},
          {"name": "wave", "duration": 6, "loop": 2,
           "bones": {"lower": [{"frame": 0, "scaleY": 1}, {"frame": 6, "scaleY": 3}]},
           "slots": {"hand": [{"frame": 0, "alpha": 1, "texture": "dot"}, {"frame": 3, "alpha": 0, "texture": "wide", "curve": "step"}]}}
        ]
      }]
    })");
}

// The picture is empty, as no pixels are looked at. The regions are 8, 16 and 4 px wide, so a
// slot's width tells which texture it shows.
TextureAtlasPtr atlas() {
    auto atlas = std::make_shared<TextureAtlas>(Texture::empty(32, 16));
    atlas->addRegion("box", Rectangle(0, 0, 8, 8));
    atlas->addRegion("wide", Rectangle(8, 0, 16, 8));
    atlas->addRegion("dot", Rectangle(0, 8, 4, 4));
    return atlas;
}

// A refused rig fails the test with the parser's own message and returns null.
SkeletonDataPtr parsed(const Value& data = rig()) {
    std::string error;
    auto result = SkeletalParser::parse(data, error);
    EXPECT_TRUE(result) << error;
    return result;
}

// Maps the local origin, so this checks position alone. Rotation and scale need another point, as
// the tests do with {1, 0}.
void expectPoint(const Matrix& m, float x, float y, const char* what) {
    Point p = m.transformPoint({0, 0});
    EXPECT_NEAR(p.x, x, 1e-3) << what;
    EXPECT_NEAR(p.y, y, 1e-3) << what;
}

TEST(SkeletalParser, ReadsBonesSlotsAndAnimations) {
    auto data = parsed();
    ASSERT_TRUE(data);
    EXPECT_EQ(data->name(), "rig");
    EXPECT_EQ(data->frameRate(), 12);
    const SkeletonData::Armature* arm = data->armature("arm");
    ASSERT_TRUE(arm);
    ASSERT_EQ(arm->bones.size(), 3u);
    // Parents are kept as indexes into the bone list: "lower" hangs on "upper", which is bone 1.
    EXPECT_EQ(arm->bones[2].parent, 1);
    EXPECT_EQ(arm->bones[2].rest.scaleX, 2);
    EXPECT_EQ(arm->slots[1].alpha, 0.5f);
    ASSERT_TRUE(arm->animation("wave"));
    EXPECT_EQ(arm->animation("wave")->loop, 2);
    EXPECT_EQ(arm->animation("wave")->slots[0].texture.size(), 2u);
    EXPECT_EQ(data->armature("leg"), nullptr);
}

// Each case spoils one value of a good rig, and the parser has to return null with an error that
// contains the given words.
TEST(SkeletalParser, RefusesBrokenDataAndSaysWhy) {
    struct Case {
        const char* pointer;
        Value value;
        const char* said;
    };
    // Some values are wrong only in context: "lower" is a real bone but comes after "upper", so it
    // cannot be its parent, and "root" and "swing" are names already taken. 1e300 is finite as a
    // double but far beyond what a float holds.
    for (const auto& c :
         std::vector<Case>{{"/name", 7, "without a name"},
                           {"/frameRate", 0, "frameRate"},
                           {"/frameRate", "fast", "frameRate"},
                           {"/armatures", Value::object(), "armatures"},
                           {"/armatures/0/name", "", "armature without a name"},
                           {"/armatures/0/bones", 3, "lists"},
                           {"/armatures/0/bones/1/name", "root", "names of their own"},
                           {"/armatures/0/bones/1/parent", "lower", "no parent before it"},
                           {"/armatures/0/bones/0/x", "far", "finite"},
                           {"/armatures/0/bones/0/rotation", 1e300, "finite"},
                           {"/armatures/0/slots/0/bone", "tail", "on no bone"},
                           {"/armatures/0/slots/1/alpha", 2, "alpha"},
                           {"/armatures/0/animations/1/name", "swing", "names of their own"},
                           {"/armatures/0/animations/0/duration", 0, "duration"},
                           {"/armatures/0/animations/0/loop", 1.5, "loop"},
                           {"/armatures/0/animations/0/bones/tail", Value::array(), "unknown bone tail"},
                           {"/armatures/0/animations/0/bones/upper/1/frame", -1, "without a frame"},
                           {"/armatures/0/animations/0/bones/upper/1/curve", "bouncy", "bad rotation key"},
                           {"/armatures/0/animations/1/slots/foot", Value::array(), "unknown slot foot"},
                           {"/armatures/0/animations/1/slots/hand/1/texture", 4, "bad texture key"}}) {
        // A new rig for each case, so one fault cannot hide behind another.
        Value data = rig();
        // A pointer to a key that is not there, such as bones/tail, adds it, which is how the
        // unknown bone and slot get in.
        data[Value::json_pointer(c.pointer)] = c.value;
        std::string error;
        EXPECT_EQ(SkeletalParser::parse(data, error), nullptr) << c.pointer;
        EXPECT_NE(error.find(c.said), std::string::npos) << c.pointer << " gave \"" << error << "\"";
    }
    std::string error;
    // A document that is a list and no object is refused too.
    EXPECT_EQ(SkeletalParser::parse(Value::array(), error), nullptr);
}

// Skeleton data goes by the name inside it, an atlas by the name given when it is added. A build
// needs both, and returns null if either the armature or the atlas is unknown.
TEST(SkeletalFactory, HoldsDataAndAtlasesByNameAndBuildsArmatures) {
    SkeletalFactory factory;
    factory.addSkeletonData(parsed());
    factory.addTextureAtlas(atlas(), "parts");
    EXPECT_TRUE(factory.hasSkeletonData("rig"));
    EXPECT_EQ(factory.skeletonDataNames(), std::vector<std::string>{"rig"});
    EXPECT_TRUE(factory.hasTextureAtlas("parts"));
    EXPECT_TRUE(factory.hasArmature("arm"));
    EXPECT_FALSE(factory.hasArmature("leg"));
    EXPECT_EQ(factory.buildArmature("leg", "parts"), nullptr);
    EXPECT_EQ(factory.buildArmature("arm", "other"), nullptr);
    ArmaturePtr arm = factory.buildArmature("arm", "parts");
    ASSERT_TRUE(arm);
    EXPECT_EQ(arm->armatureName(), "arm");
    EXPECT_EQ(arm->animationNames(), (std::vector<std::string>{"swing", "wave"}));
    ASSERT_TRUE(arm->slotImage("shoulder"));
    EXPECT_EQ(arm->slotImage("shoulder")->width(), 8);
    // Removed while the armature is still held, to show that it does not depend on the factory
    // afterwards, while new builds fail.
    factory.removeTextureAtlas("parts");
    factory.removeSkeletonData("rig");
    EXPECT_FALSE(factory.hasArmature("arm"));
    EXPECT_EQ(factory.buildArmature("arm", "parts"), nullptr);
    EXPECT_TRUE(arm->hasAnimation("swing")) << "a built armature keeps its data";
}

// Root is at (100, 50) and "upper" 10 to its right, at (110, 50). "Lower" sits 20 along the x axis
// of "upper", which points down, and so lands on (110, 70).
TEST(Armature, RestsInItsPoseThroughTheBoneChain) {
    SkeletalFactory factory;
    factory.addSkeletonData(parsed());
    factory.addTextureAtlas(atlas(), "parts");
    ArmaturePtr arm = factory.buildArmature("arm", "parts");
    expectPoint(arm->boneMatrix("root"), 100, 50, "root");
    expectPoint(arm->boneMatrix("upper"), 110, 50, "upper");
    // "upper" turns 90 degrees clockwise: its x axis points down the screen.
    expectPoint(arm->boneMatrix("lower"), 110, 70, "lower");
    // One unit along the x axis of "lower" is doubled by its scaleX and turned downwards by its
    // parent, so it ends 2 px below the bone's origin.
    Point along = arm->boneMatrix("lower").transformPoint({1, 0});
    EXPECT_NEAR(along.y - 70, 2, 1e-3) << "lower's own scale";
    auto* shoulder = arm->getChildByName("shoulder");
    // The slot's offset (-4, -4) turns with the bone: a quarter turn makes it (4, -4), and from
    // (110, 50) that gives (114, 46).
    expectPoint(shoulder->transformationMatrix(), 114, 46, "shoulder slot");
    EXPECT_FLOAT_EQ(arm->getChildByName("hand")->alpha(), 0.5f);
    EXPECT_EQ(arm->currentAnimation(), "");
    EXPECT_FALSE(arm->isPlaying());
}

// The fixture holds the armature itself, as the world clock does not keep it alive.
class ArmatureOnTheClock : public ::testing::Test {
protected:
    void SetUp() override {
        factory.addSkeletonData(parsed());
        factory.addTextureAtlas(atlas(), "parts");
        arm = factory.buildArmature("arm", "parts");
        clock = std::make_shared<WorldClock>();
        // Without this the test clock would never reach the world clock, and the armature would
        // stand still.
        world.stage->juggler().add(clock);
        clock->add(arm);
        arm->addEventListener(Event::COMPLETE,
                              EventListener([this](Event&) { completes.push_back(frames); }));
    }
    void advance(int count) {
        for (int i = 0; i < count; ++i) {
            ++frames;
            world.clock.advanceFrames(1);
        }
    }
    // The angle, in degrees, of the bone's x axis in the armature's space, parents included. Root
    // does not turn in this rig, so it is the rest angle of 90 plus the key's.
    float upperRotation() {
        const Matrix& m = arm->boneMatrix("upper");
        return std::atan2(m.b, m.a) * 180 / 3.14159265f;
    }

    ClockedStage world;
    SkeletalFactory factory;
    ArmaturePtr arm;
    WorldClockPtr clock;
    int frames = 0;
    std::vector<int> completes;
};

// Five steps make one animation frame. The rotation keys go from 0 to -90 over two frames, so
// frame 1 gives 90 - 45 = 45 and frame 2 gives 0. At frame 2 root is halfway to its key at 3, and
// easing in makes that 0.5 * 0.5 = 0.25 of 30, or 7.5 px.
TEST_F(ArmatureOnTheClock, AdvancesWithTheWorldClock) {
    ASSERT_TRUE(arm->play("swing"));
    EXPECT_EQ(arm->currentAnimation(), "swing");
    EXPECT_NEAR(upperRotation(), 90, 1e-3);
    advance(5);  // one frame at 12 a second
    EXPECT_NEAR(arm->currentFrame(), 1, 1e-9);
    EXPECT_NEAR(upperRotation(), 45, 1e-3) << "halfway from 0 to -90, added to the rest pose";
    advance(5);
    EXPECT_NEAR(upperRotation(), 0, 1e-3);
    // root x: before frame 1 holds 0; from 1 to 3 eases in to 30.
    expectPoint(arm->boneMatrix("root"), 100 + 30 * 0.25f, 50, "root at frame 2");
    // Twenty steps in all reach frame 4, the animation's length, which reads as frame 0 of the
    // next round.
    advance(10);
    EXPECT_NEAR(arm->currentFrame(), 0, 1e-9) << "the swing repeats for ever";
    EXPECT_NEAR(upperRotation(), 90, 1e-3);
    EXPECT_TRUE(completes.empty());
    // The world clock counts in seconds.
    EXPECT_NEAR(clock->time(), 20.0 / 60, 1e-9);
}

// Two rounds of 6 frames are 12 frames, or 60 steps. On ending, the animation stays at frame 6 and
// does not wrap to 0, so the pose of the last key remains.
TEST_F(ArmatureOnTheClock, PlaysACountedAnimationThenCompletesAndHolds) {
    ASSERT_TRUE(arm->play("wave"));
    auto* hand = arm->getChildByName("hand");
    EXPECT_FLOAT_EQ(hand->alpha(), 1);
    EXPECT_EQ(arm->slotImage("hand")->width(), 4);
    advance(10);  // frame 2: the step curve holds the alpha until frame 3
    EXPECT_FLOAT_EQ(hand->alpha(), 1);
    advance(5);  // frame 3: the new alpha and texture
    EXPECT_FLOAT_EQ(hand->alpha(), 0);
    EXPECT_EQ(arm->slotImage("hand")->width(), 16);
    // Now 59 steps in, one short of the end.
    advance(44);
    EXPECT_TRUE(completes.empty());
    advance(1);  // two rounds of six frames at 12 a second: a second
    EXPECT_EQ(completes, std::vector<int>{60});
    EXPECT_TRUE(arm->isComplete());
    EXPECT_FALSE(arm->isPlaying());
    EXPECT_NEAR(arm->currentFrame(), 6, 1e-9);
    // The delta transform leaves out the bone's position, so the length of the mapped y unit is
    // its scaleY alone, 3 at the last key.
    Point along = arm->boneMatrix("lower").deltaTransformPoint({0, 1});
    EXPECT_NEAR(std::hypot(along.x, along.y), 3, 1e-3) << "the last frame holds";
    advance(30);
    EXPECT_EQ(completes.size(), 1u);
    // The second argument takes the place of the rig's loop count: one round is 6 frames, or 30
    // steps.
    EXPECT_TRUE(arm->play("wave", 1));
    advance(30);
    EXPECT_EQ(completes.size(), 2u) << "played once when asked for once";
}

TEST_F(ArmatureOnTheClock, TheClockLetsGoOfArmaturesAndScalesTime) {
    ASSERT_TRUE(arm->play("swing"));
    // An unknown animation is refused and the current one stays.
    EXPECT_FALSE(arm->play("jump"));
    EXPECT_EQ(arm->currentAnimation(), "swing");
    clock->setTimeScale(0.5);
    // At half time, ten steps bring 1/12 of a second, one animation frame and not two.
    advance(10);
    EXPECT_NEAR(arm->currentFrame(), 1, 1e-9);
    arm->stop();
    advance(10);
    EXPECT_NEAR(arm->currentFrame(), 1, 1e-9);
    EXPECT_EQ(clock->size(), 1);
    clock->remove(arm.get());
    EXPECT_FALSE(clock->contains(arm.get()));
    clock->add(arm);
    // This drops the fixture's hold. The clock's size is read after one more step, in which it
    // clears out armatures that are gone.
    arm.reset();
    advance(1);
    EXPECT_EQ(clock->size(), 0) << "an armature nobody keeps drops out";
}

// Checks that the built rig and atlas fit together: the slots find their images under the atlas's
// names, and a bone turns as its keys say.
TEST(ArmaturePenguin, TheBuildsRigWavesWithThePenguinAtlas) {
    auto text = TextureLoader::readFile(std::string(DROMLY_BINARY_DIR) + "/data/skeletal/penguinRig.json");
    ASSERT_TRUE(text);
    auto data = parsed(Value::parse(*text));
    ASSERT_TRUE(data);
    SkeletalFactory factory;
    factory.addSkeletonData(data);
    factory.addTextureAtlas(
        TextureLoader::loadAtlas(std::string(DROMLY_BINARY_DIR) + "/data/atlases/penguin.png"), "penguin");
    ArmaturePtr penguin = factory.buildArmature("penguinWave", "penguin");
    ASSERT_TRUE(penguin);
    for (const char* slot : {"flipperLeft", "body", "feet", "eyes", "flipperRight"})
        EXPECT_TRUE(penguin->slotImage(slot)) << slot;
    ASSERT_TRUE(penguin->play("wave"));
    // Moved by hand, without a stage or juggler, so the armature gets exactly the time given
    // below.
    WorldClock clock;
    clock.add(penguin);
    // A third of a second in one go, which brings the wave to its frame 8. The sway is then 8/12
    // through its ease, about 0.78 of 3 degrees, so the flipper stands near -67.7.
    clock.advanceTime(8.0 / 24);
    const Matrix& flipper = penguin->boneMatrix("flipperRight");
    // The flipper's key at frame 8 on top of the body's sway, eased in and out.
    EXPECT_NEAR(std::atan2(flipper.b, flipper.a) * 180 / 3.14159265, -70 + 3 * Easing::quadInOut(8.0 / 12),
                1e-3);
}

}  // namespace
