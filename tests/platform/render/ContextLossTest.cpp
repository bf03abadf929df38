/*
 * Draws scenes in a headless window, rebuilds its graphics context or brings a second window into
 * play, and checks that pixels and texture counts still agree. The usual path is to set a stage,
 * draw a frame, take a capture or a count, disturb the context, then draw or count again. Four
 * tests get their window from headless::window() and take their stage off it at the end, while the
 * last one opens two windows of its own and can expect exact counts.
 */
#include <gtest/gtest.h>

#include "GoldenImage.h"
#include "HeadlessWindow.h"
#include "Scenes.h"

namespace {

using namespace platform;

// Everything that lives in video memory at once: atlas textures, glyph
// pages, rendered text lines, a render texture and filter targets.
StagePtr everything() {
    auto stage = scenes::stage();
    int i = 0;
    for (const auto& named : scenes::all()) {
        if (named.name == "ttf_text" || named.name == "render_texture" || named.name == "filtered_copies" ||
            named.name == "bitmap_text") {
            StagePtr part = named.make();
            auto holder = std::make_shared<Sprite>();
            // Adding a child to holder takes it away from part, so index 0 is the next child each
            // time and the loop ends when part is empty.
            while (part->numChildren() > 0)
                holder->addChild(part->getChildPtrAt(0));
            holder->setScale(0.5f);
            // The four scenes fill a grid of two by two at half size: the one with i = 3 lands at
            // 128,128. The division i / 2 must stay an integer one, or the rows would slide.
            holder->setX(static_cast<float>(i % 2) * 128);
            holder->setY(static_cast<float>(i / 2) * 128);
            stage->addChild(holder);
            ++i;
        }
    }
    return stage;
}

TEST(ContextLoss, TheFrameAfterRebuildingEqualsTheFrameBefore) {
    GameWindow& window = headless::window();
    StagePtr stage = everything();
    int created = 0, restored = 0;
    stage->addEventListener(Event::CONTEXT3D_CREATE, EventListener([&](Event&) { ++created; }));
    auto connection = window.renderer().onRestored().add([&] { ++restored; });
    window.setStage(stage);
    window.drawFrame(false);
    ConcreteTexture::Pixels before = window.capture();
    int texturesBefore = window.renderer().numTextures();
    // Guards the comparison below: with hardly any textures uploaded, a rebuild that restored
    // nothing could still pass.
    ASSERT_GT(texturesBefore, 3);

    std::string error;
    ASSERT_TRUE(window.recreateContext(error)) << error;
    EXPECT_EQ(created, 1);
    EXPECT_EQ(restored, 1);
    // Every texture came back before the stage heard of the new context.
    EXPECT_EQ(window.renderer().numTextures(), texturesBefore);

    window.drawFrame(false);
    ConcreteTexture::Pixels after = window.capture();
    // The stage and the listeners refer to locals of this test, so both are detached from the
    // window before the pixels are judged.
    window.setStage(nullptr);
    connection.disconnect();
    golden::Difference d = golden::compare(before, after);
    EXPECT_TRUE(golden::withinTolerance(d, before)) << d.pixelsOver << " pixels differ, up to " << d.maxDelta;
    EXPECT_GT(std::count(before.rgba.begin(), before.rgba.end(), 0), 0);  // not an empty frame
}

TEST(ContextLoss, TexturesDroppedWhileTheContextWasGoneAreNotBroughtBack) {
    GameWindow& window = headless::window();
    auto stage = scenes::stage();
    // Two by two pixels of four bytes each make the 16 bytes, all 255: opaque white.
    auto pixels = ConcreteTexture::Pixels{2, 2, std::vector<std::uint8_t>(16, 255)};
    auto image = std::make_shared<Image>(TextureLoader::fromPixels(pixels));
    stage->addChild(image);
    window.setStage(stage);
    window.drawFrame(false);
    // Counted while the image is on the stage and drawn, so its texture is included.
    int with = window.renderer().numTextures();
    stage->removeChildren();
    // The stage let go of the image one line earlier; this drops the test's own reference, and the
    // texture goes with it before the context is rebuilt.
    image.reset();
    std::string error;
    ASSERT_TRUE(window.recreateContext(error)) << error;
    EXPECT_EQ(window.renderer().numTextures(), with - 1);
    window.setStage(nullptr);
}

}  // namespace

namespace {

TEST(ContextLoss, TextChangingEveryFrameDoesNotPileUpTexturesToRestore) {
    scenes::registerFonts();
    GameWindow& window = headless::window();
    auto stage = scenes::stage();
    auto counter = scenes::text("DejaVu Sans", 12, "0", 0, 0, 100, 20, 0xffffff);
    stage->addChild(counter);
    window.setStage(stage);
    for (int i = 0; i < 500; ++i) {
        // The 500 frames show 500 different strings, 0 to 499, so no frame can reuse the text of
        // the one before.
        counter->setText(std::to_string(i));
        window.drawFrame(false);
    }
    window.setStage(nullptr);
    // The limit is loose on purpose of the measure: one tracked entry left behind per text would
    // give about 500, well over 200.
    EXPECT_LT(window.renderer().numTrackedTextures(), 200u);
}

}  // namespace

namespace {

TEST(ContextLoss, ATextureFreedWhileAnotherWindowDrawsIsDeletedInItsOwnContext) {
    GameWindow& window = headless::window();
    auto stage = scenes::stage();
    auto image = std::make_shared<Image>(
        TextureLoader::fromPixels(ConcreteTexture::Pixels{2, 2, std::vector<std::uint8_t>(16, 255)}));
    stage->addChild(image);
    window.setStage(stage);
    window.drawFrame(false);
    // The reference picture: the white image on the stage, before the second window exists.
    ConcreteTexture::Pixels before = window.capture();
    {
        // A screenshot window is current while the game's texture goes.
        std::string error;
        auto other = std::make_shared<Stage>(64, 64);
        other->setColor(0x00ff00);
        other->addChild(scenes::image("marker", 0, 0));
        GameWindow::Options options;
        options.headless = true;
        options.width = options.height = 64;
        // The second window lives until the end of this block, so it is gone when the first one
        // draws again below.
        auto second = GameWindow::open(options, error);
        ASSERT_TRUE(second) << error;
        second->setStage(other);
        second->drawFrame(false);
        stage->removeChildren();
        image.reset();
        // Drawing once more after the texture was freed would show damage if the deletion had hit
        // this window's context instead.
        second->drawFrame(false);
        auto shot = second->capture();
        // The second window's marker (its texture likely has the very name
        // the freed one had in the first context) and its stage are intact.
        size_t red = (2 * 64 + 2) * 4, green = (50 * 64 + 50) * 4;
        // Four bytes a pixel: offset 520 is the red byte of pixel 2,2 in the marker, and 13000 + 1
        // is the green byte of pixel 50,50, which shows the stage's 0x00ff00.
        EXPECT_GT(shot.rgba[red], 200);
        EXPECT_GT(shot.rgba[green + 1], 200);
    }
    // A new image with the same pixels has to give the same frame as before, which shows that the
    // first window can still upload and draw.
    stage->addChild(std::make_shared<Image>(
        TextureLoader::fromPixels(ConcreteTexture::Pixels{2, 2, std::vector<std::uint8_t>(16, 255)})));
    window.drawFrame(false);
    golden::Difference d = golden::compare(before, window.capture());
    EXPECT_TRUE(golden::withinTolerance(d, before));
    window.setStage(nullptr);
}

}  // namespace

namespace {

TEST(ContextLoss, ATextureDrawnByTwoWindowsInTurnIsCountedOnceAndStaysWithTheLastOne) {
    auto first = headless::open(64, 64);
    auto second = headless::open(64, 64);
    ASSERT_TRUE(first && second);
    auto stage = scenes::stage();
    stage->addChild(std::make_shared<Image>(
        TextureLoader::fromPixels(ConcreteTexture::Pixels{2, 2, std::vector<std::uint8_t>(16, 255)})));
    // The texture moves with each draw, first to second and back, so after three rounds the first
    // window counts 1 and the second 0. Taking the stage off each time leaves it free for the next
    // window.
    for (GameWindow* w : {first.get(), second.get(), first.get()}) {
        w->setStage(stage);
        w->drawFrame(false);
        w->setStage(nullptr);
    }
    EXPECT_EQ(first->renderer().numTextures(), 1);
    EXPECT_EQ(second->renderer().numTextures(), 0);

    // The second window drew it last: the first one's new context leaves it there.
    second->setStage(stage);
    second->drawFrame(false);
    second->setStage(nullptr);
    std::string error;
    ASSERT_TRUE(first->recreateContext(error)) << error;
    EXPECT_EQ(first->renderer().numTextures(), 0);
    EXPECT_EQ(second->renderer().numTextures(), 1);
}

}  // namespace
