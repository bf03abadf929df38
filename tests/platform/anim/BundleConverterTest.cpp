/*
 * Runs whole zipped bundles through BundleConverter on a stage whose clock the test advances by
 * hand, and checks the event that comes back, the frame it comes on and the state left behind. A
 * shared helper listens for both endings, starts the conversion and steps the clock until one
 * arrives. Good input must yield a usable Bundle, while each corrupt input must yield an error
 * event with a fitting text and no bundle. The last tests cover a converter dropped midway and
 * clips that outlive their disposed bundle.
 */
#include <gtest/gtest.h>

#include "TestBundles.h"
#include "platform/anim/BundleConverter.h"
#include "platform/anim/GAFClip.h"

namespace {

using namespace platform;
using testbundle::ClockedStage;

// What a converter said, and on which frame.
struct Outcome {
    // Kept as a list so that a comparison with one expected type also fails if both events arrive
    // in the same frame.
    std::vector<std::string> types;
    Value data;
    // Stays -1 when neither event came within the allowed frames.
    int frame = -1;
};

// The listeners refer to this function's locals and are not removed, so the converter passed in
// must send no further event after the return. Use a new converter for each call.
Outcome convertOn(ClockedStage& world, const BundleConverterPtr& converter, const std::string& bytes,
                  int maxFrames = 10) {
    Outcome outcome;
    int frame = 0;
    for (const std::string& type : {Event::COMPLETE, BundleConverter::ERROR}) {
        // The type is captured by value because the loop's variable is gone by the time the event
        // arrives.
        converter->addEventListener(type, EventListener([&, type](Event& e) {
                                        outcome.types.push_back(type);
                                        outcome.data = e.data();
                                        outcome.frame = frame;
                                    }));
    }
    EXPECT_TRUE(converter->convert(bytes, world.stage->juggler()));
    EXPECT_TRUE(outcome.types.empty()) << "nothing may come back before a frame has passed";
    // The count goes up before the clock moves, so an event during the first step is recorded as
    // frame 1. The upper bound turns a conversion that never ends into an empty list of types
    // instead of a hang.
    while (outcome.types.empty() && frame < maxFrames) {
        ++frame;
        world.clock.advanceFrames(1);
    }
    return outcome;
}

TEST(BundleConverter, ConvertsAFrameOrMoreLaterUnderItsId) {
    ClockedStage world;
    auto converter = std::make_shared<BundleConverter>("walker");
    Outcome outcome = convertOn(world, converter, testbundle::walkerZip());
    ASSERT_EQ(outcome.types, std::vector<std::string>{Event::COMPLETE});
    EXPECT_GE(outcome.frame, 1);
    EXPECT_EQ(outcome.data["id"], "walker");
    EXPECT_FALSE(converter->converting());
    ASSERT_TRUE(converter->bundle());
    EXPECT_EQ(converter->error(), "");
    const Bundle& bundle = *converter->bundle();
    EXPECT_EQ(bundle.frameRate(), 60);
    // Compared as an ordered list, so the ids must come sorted by name.
    EXPECT_EQ(bundle.timelineIds(), (std::vector<std::string>{"blink", "walker"}));
    ASSERT_TRUE(bundle.timeline("walker"));
    EXPECT_EQ(bundle.timeline("walker")->numFrames(), 10);
    TexturePtr ball = bundle.customRegion("walker", "ball");
    ASSERT_TRUE(ball);
    EXPECT_EQ(ball->width(), 4);
    EXPECT_EQ(ball->region().y, 8);
    // An unknown region and an unknown timeline both give null rather than a fault.
    EXPECT_EQ(bundle.customRegion("walker", "none"), nullptr);
    EXPECT_EQ(bundle.customRegion("none", "ball"), nullptr);
    // The picture came out of the zip: the texture's root holds its pixels.
    ASSERT_TRUE(ball->root()->sourcePixels());
    EXPECT_EQ(ball->root()->sourcePixels()->width, 32);
    EXPECT_EQ(world.stage->juggler().size(), 0) << "a finished converter leaves the juggler";
}

TEST(BundleConverter, ConvertsTheBuildsPenguin) {
    // Reads a file from the build directory, so the build must have produced the penguin bundle
    // before this test runs.
    auto bytes = TextureLoader::readFile(std::string(DROMLY_BINARY_DIR) + "/data/anim/penguin.zip");
    ASSERT_TRUE(bytes);
    ClockedStage world;
    auto converter = std::make_shared<BundleConverter>("penguin");
    Outcome outcome = convertOn(world, converter, *bytes);
    // Stops here on failure, with the converter's reason, because a failed converter has no bundle
    // and the lines below dereference it.
    ASSERT_EQ(outcome.types, std::vector<std::string>{Event::COMPLETE}) << converter->error();
    EXPECT_TRUE(converter->bundle()->hasTimeline("penguin"));
    EXPECT_TRUE(converter->bundle()->hasTimeline("penguin_blink"));
    ASSERT_TRUE(converter->bundle()->customRegion("penguin", "ball"));
    EXPECT_EQ(converter->bundle()->customRegion("penguin", "ball")->width(), 40);
}

TEST(BundleConverter, ACorruptBundleGivesTheErrorEventUnderItsId) {
    std::string good = testbundle::walkerZip();
    Value noTexture = testbundle::walkerConfiguration();
    noTexture["timelines"]["walker"]["children"][0]["texture"] = "gone";
    std::string badPng = testbundle::png(32, 16);
    // A PNG's signature and IHDR chunk fill its first 33 bytes, so overwriting bytes 40 to 59
    // leaves the declared size readable. Twenty bytes replace twenty, which keeps the file's
    // length.
    badPng.replace(40, 20, std::string(20, 'x'));  // header intact, image data broken
    struct Case {
        const char* name;
        std::string bytes;
        const char* said;
    };
    // The cases follow the stages of reading: the archive, the configuration's JSON, the bundle
    // rules, then the atlas and its picture. In the last one the picture is 16 by 16 instead of 32
    // by 16, so the unchanged descriptor reaches beyond it.
    const std::vector<Case> cases{
        {"empty", "", "bundle.json"},
        {"no zip", std::string(500, 'z'), "zip"},
        {"cut short", good.substr(0, good.size() / 2), "zip"},
        {"no configuration", testbundle::zipOf({{"parts.png", testbundle::png(32, 16)}}), "bundle.json"},
        {"configuration not JSON", testbundle::zipOf({{"bundle.json", "{\"format\": "}}), "JSON"},
        {"rule broken", testbundle::walkerZip(noTexture), "missing texture"},
        {"atlas missing",
         testbundle::zipOf({{"bundle.json", testbundle::walkerConfiguration().dump()},
                            {"parts.xml", testbundle::ATLAS_XML}}),
         "parts.png"},
        {"picture not a PNG",
         testbundle::zipOf({{"bundle.json", testbundle::walkerConfiguration().dump()},
                            {"parts.png", "GIF89a"},
                            {"parts.xml", testbundle::ATLAS_XML}}),
         "not a PNG"},
        {"picture broken",
         testbundle::zipOf({{"bundle.json", testbundle::walkerConfiguration().dump()},
                            {"parts.png", badPng},
                            {"parts.xml", testbundle::ATLAS_XML}}),
         "parts.png"},
        {"region outside the picture",
         testbundle::zipOf({{"bundle.json", testbundle::walkerConfiguration().dump()},
                            {"parts.png", testbundle::png(16, 16)},
                            {"parts.xml", testbundle::ATLAS_XML}}),
         "outside"},
    };
    // A new stage and converter for each case keep the final juggler count from picking up
    // leftovers of an earlier one.
    for (const Case& c : cases) {
        ClockedStage world;
        auto converter = std::make_shared<BundleConverter>(std::string("bundle ") + c.name);
        Outcome outcome = convertOn(world, converter, c.bytes);
        // Must stop the test when it fails: without an error event there is no "error" string in
        // the data, and reading it below would throw.
        ASSERT_EQ(outcome.types, std::vector<std::string>{BundleConverter::ERROR}) << c.name;
        EXPECT_GE(outcome.frame, 1) << c.name;
        EXPECT_EQ(outcome.data["id"], std::string("bundle ") + c.name);
        EXPECT_NE(outcome.data["error"].get<std::string>().find(c.said), std::string::npos)
            << c.name << ": " << outcome.data["error"];
        EXPECT_EQ(converter->error(), outcome.data["error"]);
        EXPECT_EQ(converter->bundle(), nullptr) << c.name;
        EXPECT_EQ(world.stage->juggler().size(), 0) << c.name;
    }
}

TEST(BundleConverter, StartsOnceAndStopsWhenDropped) {
    ClockedStage world;
    auto converter = std::make_shared<BundleConverter>("once");
    EXPECT_TRUE(converter->convert(testbundle::walkerZip(), world.stage->juggler()));
    EXPECT_TRUE(converter->converting());
    // A second call is refused while the first conversion is still running.
    EXPECT_FALSE(converter->convert(testbundle::walkerZip(), world.stage->juggler()));
    bool heard = false;
    converter->addEventListener(Event::COMPLETE, EventListener([&](Event&) { heard = true; }));
    // Gives up the test's own reference. The juggler must not keep the converter alive, or the
    // five frames below would let it finish and be heard. For the same reason the listener
    // captures the flag and not the converter.
    converter.reset();
    world.clock.advanceFrames(5);
    EXPECT_FALSE(heard);
    EXPECT_EQ(world.stage->juggler().size(), 0);

    // A converter that no shared pointer owns refuses to start.
    BundleConverter unshared("not shared");
    EXPECT_FALSE(unshared.convert(testbundle::walkerZip(), world.stage->juggler()));
}

TEST(Bundle, DisposedMakesNoClipsButItsClipsPlayOn) {
    ClockedStage world;
    auto converter = std::make_shared<BundleConverter>("walker");
    ASSERT_EQ(convertOn(world, converter, testbundle::walkerZip()).types.size(), 1u);
    BundlePtr bundle = converter->bundle();
    // Made before the bundle is disposed, since afterwards createClip gives null even for a
    // timeline it had.
    GAFClipPtr clip = bundle->createClip("walker");
    ASSERT_TRUE(clip);
    EXPECT_EQ(bundle->createClip("nothing"), nullptr);
    bundle->dispose();
    EXPECT_TRUE(bundle->disposed());
    EXPECT_EQ(bundle->createClip("walker"), nullptr);
    EXPECT_FALSE(bundle->hasTimeline("walker"));
    world.stage->addChild(clip);
    world.clock.advanceFrames(3);
    // The clip advances one frame per clock frame from 0, and three steps stay within walker's ten
    // frames, so no loop affects the number.
    EXPECT_EQ(clip->currentFrame(), 3);
}

}  // namespace
