/*
 * Checks the single drawable objects and the texture atlas without a stage or a renderer. A test
 * builds one object, drawn() paints it into a list of batches, and quadRects() turns the vertices
 * back into rectangles that can be compared with the expected layout. The text tests mostly read
 * the field's layout instead and work out their numbers from the fixed character width. Registered
 * fonts are state shared by all text fields, so a test that registers one takes it out again under
 * the same name.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/display/FixedWidthFont.h"
#include "platform/display/Image.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Painter.h"
#include "platform/display/Scale3Image.h"
#include "platform/display/Scale9Image.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/display/TextureAtlas.h"
#include "platform/display/TiledImage.h"

using namespace platform;

namespace {

// Paints one object by itself: the Painter appends to the list it was given. The object's own
// scale still counts, so an image 100 wide at scale 0.4 ends at x = 40.
std::vector<DrawBatch> drawn(DisplayObject& o) {
    std::vector<DrawBatch> out;
    Painter(out).drawObject(o);
    return out;
}

// The quads of one batch as rectangles of their first and last corner.
std::vector<Rectangle> quadRects(const DrawBatch& batch) {
    std::vector<Rectangle> rects;
    // Written as i + 3 < size because the size is unsigned: size - 3 would wrap round to a huge
    // number for an empty batch.
    for (size_t i = 0; i + 3 < batch.vertices.size(); i += 4) {
        // Corners 0 and 3 are opposite each other, which describes the quad fully as long as it is
        // not rotated.
        const Vertex &a = batch.vertices[i], &d = batch.vertices[i + 3];
        rects.emplace_back(a.x, a.y, d.x - a.x, d.y - a.y);
    }
    return rects;
}

// The entries are out of name order, one name holds an escaped ampersand, and both kinds of quote
// occur, so the first test below passes if the reader copes with each of these.
const char* ATLAS_XML = R"(<?xml version="1.0" encoding="UTF-8"?>
<!-- made by the packer -->
<TextureAtlas imagePath="ui.png">
  <SubTexture name="walk_02" x="32" y="0" width="32" height="32"/>
  <SubTexture name="walk_01" x="0" y="0" width="32" height="32"/>
  <SubTexture name="coin &amp; star" x='64' y='0' width='20' height='16'
              frameX="-6" frameY="-8" frameWidth="32" frameHeight="32"/>
</TextureAtlas>)";

}  // namespace

TEST(TextureAtlas, ReadsEntriesWithFramesAndListsThemInNameOrder) {
    TextureAtlas atlas(Texture::empty(128, 64), ATLAS_XML);
    EXPECT_EQ(atlas.imagePath(), "ui.png");
    // The prefix leaves out the coin, and the names come back sorted although the descriptor has
    // walk_02 first.
    EXPECT_EQ(atlas.getNames("walk_"), (std::vector<std::string>{"walk_01", "walk_02"}));
    auto coin = atlas.getTexture("coin & star");
    ASSERT_TRUE(coin);
    EXPECT_EQ(coin->region(), Rectangle(64, 0, 20, 16));
    ASSERT_TRUE(coin->frame().has_value());
    EXPECT_EQ(*coin->frame(), Rectangle(-6, -8, 32, 32));
    // A trimmed texture reports the width of its frame, 32, and not the 20 of its region.
    EXPECT_FLOAT_EQ(coin->width(), 32);
    EXPECT_EQ(atlas.getTexture("coin & star"), coin);  // made once
    EXPECT_EQ(atlas.getTexture("nothing"), nullptr);
    EXPECT_EQ(atlas.getTexture("walk_01")->root(), atlas.texture()->root());
}

TEST(TextureAtlas, ABrokenDescriptorKeepsWhatWasReadAndNeverThrows) {
    struct Case {
        const char* xml;
        size_t kept;
    };
    // In order: empty text, an x that is no number, text that ends inside a name, an entry without
    // a name, a negative width, and values without quotes. In the second and third case entry "a"
    // was complete before the fault, hence the 1.
    const Case cases[] = {
        {"", 0},
        {"<TextureAtlas><SubTexture name=\"a\" x=\"1\" y=\"2\" width=\"3\" height=\"4\"/><SubTexture "
         "name=\"b\" "
         "x=\"zz\"/>",
         1},
        {"<TextureAtlas><SubTexture name=\"a\" x=\"1\" y=\"2\" width=\"3\" height=\"4\"/><SubTexture "
         "name=\"b",
         1},
        {"<TextureAtlas><SubTexture x=\"1\"/></TextureAtlas>", 0},
        {"<TextureAtlas><SubTexture name=\"n\" width=\"-4\" height=\"2\"/></TextureAtlas>", 0},
        {"<TextureAtlas><SubTexture name=a x=1/></TextureAtlas>", 0},
    };
    for (const Case& c : cases) {
        // Needs no check of its own for exceptions: one leaving the constructor would fail the
        // test.
        TextureAtlas atlas(Texture::empty(16, 16), c.xml);
        EXPECT_EQ(atlas.getNames().size(), c.kept) << c.xml;
    }
}

TEST(Image, ATrimmedTextureDrawsItsRegionInsideTheUntrimmedFrame) {
    TextureAtlas atlas(Texture::empty(128, 64), ATLAS_XML);
    Image image(atlas.getTexture("coin & star"));
    EXPECT_FLOAT_EQ(image.width(), 32);
    auto batches = drawn(image);
    ASSERT_EQ(batches.size(), 1u);
    // A frame that starts at (-6, -8) puts the region's corner 6 to the right of and 8 below the
    // frame's corner.
    EXPECT_EQ(quadRects(batches[0])[0], Rectangle(6, 8, 20, 16));
    image.setSize(64, 64);  // twice the frame: everything doubles
    EXPECT_EQ(quadRects(drawn(image)[0])[0], Rectangle(12, 16, 40, 32));
}

TEST(Image, TextureSwapKeepsTheSizeUntilReadjustedAndCoordinatesCutTheTexture) {
    auto big = Texture::empty(100, 50);
    auto small = Texture::empty(10, 10);
    Image image(big);
    image.setTexture(small);
    // A new texture is stretched over the old size; readjustSize() is what takes over the
    // texture's own.
    EXPECT_FLOAT_EQ(image.width(), 100);
    image.readjustSize();
    EXPECT_FLOAT_EQ(image.width(), 10);

    // A meter showing its left 40 %: scaled and cut alike.
    Image meter(big);
    meter.setScaleX(0.4f);
    // Corners 1 and 3 are the right-hand ones. Scaling alone would squeeze the whole picture into
    // 40 units; ending u at 0.4 as well shows the left part undistorted.
    meter.setTexCoords(1, {0.4f, 0});
    meter.setTexCoords(3, {0.4f, 1});
    auto batches = drawn(meter);
    const auto& v = batches[0].vertices;
    EXPECT_FLOAT_EQ(v[1].x, 40);
    EXPECT_FLOAT_EQ(v[1].u, 0.4f);
    EXPECT_FLOAT_EQ(v[2].u, 0);
}

// Pictures missing from the package reach these as no texture: a refusal the
// frame loop reports, never a read through nothing.
TEST(Image, NoTextureIsRefusedWithTheReason) {
    EXPECT_THROW(Image(nullptr), std::invalid_argument);
    // One null among the frames is enough to refuse the whole clip, at construction and not when
    // that frame's turn comes.
    EXPECT_THROW(MovieClip({nullptr}, 12), std::invalid_argument);
}

TEST(TiledImage, RepeatsTheTextureAndCutsTheLastTiles) {
    auto atlas = Texture::empty(64, 64);
    // The tile is a part of a larger texture, so coordinates running past its edge would show its
    // neighbours. That is why repeating it takes a quad for each tile.
    auto tile = Texture::fromTexture(atlas, {32, 0, 16, 16});
    TiledImage tiled(tile);
    // 40 / 16 is two and a half tiles: 16, 16 and a last one of 8.
    tiled.setSize(40, 16);
    auto batches = drawn(tiled);
    ASSERT_EQ(batches.size(), 1u);
    EXPECT_EQ(quadRects(batches[0]),
              (std::vector<Rectangle>{{0, 0, 16, 16}, {16, 0, 16, 16}, {32, 0, 8, 16}}));
    // The third quad starts at vertex 8, so 9 is its top right corner.
    const Vertex& lastRight = batches[0].vertices[9];
    // Half a tile: from 32/64 to 40/64 across the atlas.
    EXPECT_FLOAT_EQ(batches[0].vertices[8].u, 0.5f);
    EXPECT_FLOAT_EQ(lastRight.u, 0.625f);
}

TEST(Scale9Image, ResizingKeepsTheCornersAndStretchesTheRest) {
    auto texture = Texture::empty(30, 30);
    // The rectangle is the stretching centre; on a texture of 30 x 30 it leaves borders of 10 on
    // every side.
    auto textures = std::make_shared<Scale9Textures>(texture, Rectangle(10, 10, 10, 10));
    Scale9Image panel(textures);
    EXPECT_FLOAT_EQ(panel.width(), 30);
    panel.setSize(200, 100);
    EXPECT_FLOAT_EQ(panel.width(), 200);
    // The new size goes into the layout of the nine cells and not into the scale, which would
    // distort the corners.
    EXPECT_FLOAT_EQ(panel.scaleX(), 1);
    auto batches = drawn(panel);
    ASSERT_EQ(batches.size(), 1u);
    std::vector<Rectangle> cells = quadRects(batches[0]);
    // The cells run row by row from the top left, so 4 is the centre and 8 the last corner. The
    // middle column is 200 - 2 * 10 = 180 wide, the middle row 100 - 2 * 10 = 80 high.
    ASSERT_EQ(cells.size(), 9u);
    EXPECT_EQ(cells[0], Rectangle(0, 0, 10, 10));     // top left corner
    EXPECT_EQ(cells[1], Rectangle(10, 0, 180, 10));   // top edge
    EXPECT_EQ(cells[2], Rectangle(190, 0, 10, 10));   // top right corner
    EXPECT_EQ(cells[4], Rectangle(10, 10, 180, 80));  // centre
    EXPECT_EQ(cells[8], Rectangle(190, 90, 10, 10));  // bottom right corner
    // The corner shows exactly the texture's corner.
    EXPECT_FLOAT_EQ(batches[0].vertices[3].u, 1.0f / 3);
    // Vertex 32 is the first one of cell 8, whose part of the texture starts at 20 of 30.
    EXPECT_FLOAT_EQ(batches[0].vertices[32].u, 2.0f / 3);

    // Smaller than its corners: they shrink in proportion, nothing overlaps.
    panel.setSize(10, 100);
    cells = quadRects(drawn(panel)[0]);
    // Two corners of 10 do not fit a width of 10, so each shrinks to 5 and nothing is left between
    // them. Three rows of two cells remain, which makes cell 1 the top right corner.
    EXPECT_EQ(cells.size(), 6u);  // the empty middle column is left out
    EXPECT_EQ(cells[0], Rectangle(0, 0, 5, 10));
    EXPECT_EQ(cells[1], Rectangle(5, 0, 5, 10));
}

TEST(Scale9Image, SettingWidthThroughAScaleKeepsTheBoundsAsAsked) {
    Scale9Image panel(std::make_shared<Scale9Textures>(Texture::empty(30, 30), Rectangle(10, 10, 10, 10)));
    panel.setScaleX(2);
    panel.setWidth(100);
    EXPECT_FLOAT_EQ(panel.width(), 100);
    // The scale of 2 stays, so the image is laid out 50 wide to appear 100 wide.
    EXPECT_FLOAT_EQ(panel.imageWidth(), 50);
}

TEST(Scale3Image, EndsKeepTheirShapeAndTheMiddleStretches) {
    // Ends of 10 and a middle of 10 on a texture 30 wide.
    auto textures = std::make_shared<Scale3Textures>(Texture::empty(30, 20), 10, 10);
    Scale3Image bar(textures);
    bar.setSize(100, 40);  // twice as high: the ends double too
    // Height 40 over a texture height of 20 is a factor of 2: the ends become 20 wide and the
    // middle takes the other 100 - 40 = 60.
    std::vector<Rectangle> cells = quadRects(drawn(bar)[0]);
    EXPECT_EQ(cells, (std::vector<Rectangle>{{0, 0, 20, 40}, {20, 0, 60, 40}, {80, 0, 20, 40}}));

    auto column =
        std::make_shared<Scale3Textures>(Texture::empty(20, 30), 5, 20, Scale3Textures::Direction::Vertical);
    Scale3Image pillar(column);
    pillar.setSize(20, 60);
    // The width of 20 equals the texture's, so the ends keep their height of 5 and the middle
    // takes 60 - 10 = 50.
    EXPECT_EQ(quadRects(drawn(pillar)[0]),
              (std::vector<Rectangle>{{0, 0, 20, 5}, {0, 5, 20, 50}, {0, 55, 20, 5}}));
}

TEST(MovieClip, StepsThroughItsFramesAndReportsTheEnd) {
    std::vector<TexturePtr> frames{Texture::empty(10, 10), Texture::empty(10, 10), Texture::empty(10, 10)};
    // Ten frames a second: each of the three lasts 0.1 s.
    auto clip = std::make_shared<MovieClip>(frames, 10);
    int completes = 0;
    clip->addEventListener(Event::COMPLETE, EventListener([&](Event&) { ++completes; }));
    EXPECT_DOUBLE_EQ(clip->totalTime(), 0.3);
    // 0.15 s falls within the second frame, which runs from 0.1 to 0.2.
    clip->advanceTime(0.15);
    EXPECT_EQ(clip->currentFrame(), 1);
    EXPECT_EQ(clip->texture(), frames[1]);
    clip->advanceTime(0.2);  // past the end: loops round
    // 0.15 + 0.2 = 0.35 is 0.05 past the total of 0.3, back within the first frame.
    EXPECT_EQ(clip->currentFrame(), 0);
    EXPECT_EQ(completes, 1);

    clip->setLoop(false);
    clip->setCurrentFrame(2);
    clip->advanceTime(0.5);
    EXPECT_TRUE(clip->isComplete());
    // Without looping the clip rests on its last frame instead of going back to the first.
    EXPECT_EQ(clip->currentFrame(), 2);
    EXPECT_EQ(completes, 2);
    clip->advanceTime(0.5);
    EXPECT_EQ(completes, 2);  // once when not looping

    // Stopping also rewinds, unlike a pause.
    clip->stop();
    EXPECT_EQ(clip->currentFrame(), 0);
    clip->advanceTime(0.15);
    EXPECT_EQ(clip->currentFrame(), 0);  // stopped
    clip->play();
    // At 0.5 s the first frame outlasts the 0.4 s that follow; at its old 0.1 s the clip would
    // have moved on.
    clip->setFrameDuration(0, 0.5);
    clip->advanceTime(0.4);
    EXPECT_EQ(clip->currentFrame(), 0);
}

TEST(MovieClip, TheStagesJugglerMovesItAndDropsItWhenNobodyHoldsIt) {
    auto stage = std::make_shared<Stage>(100, 100);
    auto clip =
        std::make_shared<MovieClip>(std::vector<TexturePtr>{Texture::empty(1, 1), Texture::empty(1, 1)}, 2);
    stage->juggler().add(clip);
    stage->advanceTime(0.6);
    EXPECT_EQ(clip->currentFrame(), 1);
    stage->juggler().remove(clip.get());
    stage->advanceTime(0.6);
    // Two frames of 0.5 s make a loop of 1 s. Had the clip still been driven, 1.2 s would have
    // brought it back to frame 0.
    EXPECT_EQ(clip->currentFrame(), 1);
    stage->juggler().add(clip);
    EXPECT_EQ(stage->juggler().size(), 1);
    // This was the last owner. The juggler must not keep the clip alive itself, and its entry is
    // gone after the next advance.
    clip.reset();
    stage->advanceTime(0.1);
    EXPECT_EQ(stage->juggler().size(), 0);
}

namespace {

// Every glyph one texture, to see what the field asks the font to draw.
class BoxFont : public FixedWidthFont {
public:
    // One quad for each line of text, not for each character, so the quads mirror the layout the
    // field worked out.
    std::vector<TextQuad> render(const TextLayout& layout, const TextFormat& format) const override {
        std::vector<TextQuad> quads;
        for (const auto& line : layout.lines) {
            quads.push_back({glyph, {line.x, line.y, line.width, line.height}, format.color});
        }
        return quads;
    }
    TexturePtr glyph = Texture::empty(8, 8);
};

}  // namespace

TEST(TextField, WrapsAlignsAndSizesThroughItsFont) {
    // With the stand-in font a character is 5 wide and a line 12 high at size 10.
    TextField field(60, 50, "one two three", "Nowhere", 10);
    // 12 characters of 5 fit into 60. "one two" has 7, while all 13 would need 65, so the last
    // word wraps.
    const TextLayout& layout = field.layout();
    ASSERT_EQ(layout.lines.size(), 2u);
    EXPECT_EQ(layout.lines[0].text, "one two");
    EXPECT_EQ(layout.lines[1].text, "three");
    // By default the text is centred both ways: a line of 7 characters is 35 wide, two lines are
    // 24 high.
    EXPECT_FLOAT_EQ(layout.lines[0].x, (60 - 35) / 2.0f);
    EXPECT_FLOAT_EQ(layout.lines[0].y, (50 - 24) / 2.0f);

    field.setHAlign(HAlign::RIGHT);
    field.setVAlign(VAlign::TOP);
    EXPECT_FLOAT_EQ(field.layout().lines[1].x, 60 - 25);
    EXPECT_FLOAT_EQ(field.layout().lines[0].y, 0);

    field.setWordWrap(false);
    // One line even though its 65 units are wider than the box.
    EXPECT_EQ(field.layout().lines.size(), 1u);

    field.setAutoSize(TextFieldAutoSize::BOTH_DIRECTIONS);
    field.setText("ab\ncdef");
    // The longer line, "cdef", is 4 * 5 = 20 wide, and two lines are 24 high; the box follows the
    // text in both directions.
    EXPECT_FLOAT_EQ(field.width(), 20);
    EXPECT_FLOAT_EQ(field.height(), 24);

    field.setAutoSize(TextFieldAutoSize::VERTICAL);  // fixed width, grows down
    field.setWordWrap(true);
    // The height of 1 does not last: the field grows to the one line of 12 that the text needs,
    // while the width stays as set.
    field.setSize(500, 1);
    field.setText("a b c");
    EXPECT_FLOAT_EQ(field.width(), 500);
    EXPECT_FLOAT_EQ(field.height(), 12);
}

TEST(TextField, AutoScaleShrinksTheFontUntilTheTextFits) {
    TextField field(100, 20, "a long label", "Nowhere", 30);
    field.setWordWrap(false);
    field.setAutoScale(true);
    // 12 characters at 0.5 a size must fit 100: size 16; a line of 1.2 sizes must fit 20: 16.
    EXPECT_FLOAT_EQ(field.layout().fontSize, 16);
    field.setText(std::string(400, 'x'));
    // 400 characters would fit at size 0.5, which lies below the smallest size allowed, so the
    // shrinking ends there.
    EXPECT_FLOAT_EQ(field.layout().fontSize, TextField::MIN_AUTO_SCALE_SIZE);
    EXPECT_FLOAT_EQ(field.fontSize(), 30);  // the asked size is kept
}

TEST(TextField, AutoScaleShrinksAWordRatherThanCutIt) {
    // Cut in two, 14 characters at 30 would fit the box's height.
    TextField field(100, 100, "Aktualisieren!", "Nowhere", 30);
    field.setAutoScale(true);
    // 14 characters at 0.5 a size must fit 100: size 14.
    EXPECT_FLOAT_EQ(field.layout().fontSize, 14);
    ASSERT_EQ(field.layout().lines.size(), 1u);
    EXPECT_FALSE(field.layout().wordCut);
    // Words of their own still wrap at the size asked.
    field.setText("Jetzt los");
    // At 30 a character is 15 wide: "Jetzt" takes 75 of the 100, and the two lines take 72 of the
    // height. Nothing has to shrink.
    EXPECT_FLOAT_EQ(field.layout().fontSize, 30);
    EXPECT_EQ(field.layout().lines.size(), 2u);
}

TEST(TextField, AWordWiderThanTheBoxIsCutAndUtf8StaysWhole) {
    TextField field(20, 100, "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9", "Nowhere", 10);
    const auto& lines = field.layout().lines;
    // Each pair of bytes is one character, 5 wide. Four fill the 20 units and the fifth goes to
    // the next line; counting bytes would have cut after two.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(field.layout().wordCut);
    EXPECT_EQ(lines[0].text, "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9");
    EXPECT_EQ(lines[1].text, "\xc3\xa9");
}

TEST(TextField, DrawsWhatItsRegisteredFontRenders) {
    auto font = std::make_shared<BoxFont>();
    TextField::registerFont("Boxes", font);
    TextField field(100, 30, "hi", "Boxes", 10, 0x00ff00);
    auto batches = drawn(field);
    // Taken out before the checks, since a failing ASSERT leaves the test at once and the font
    // would stay registered for others.
    TextField::unregisterFont("Boxes");
    ASSERT_EQ(batches.size(), 1u);
    EXPECT_EQ(batches[0].texture, font->glyph->root());
    // "hi" is 10 wide and 12 high, centred in 100 x 30: x = 45, y = 9.
    EXPECT_EQ(quadRects(batches[0])[0], Rectangle(45, 9, 10, 12));
    EXPECT_EQ(batches[0].vertices[0].g, 255);
    EXPECT_EQ(batches[0].vertices[0].r, 0);
    // Once removed, the name gets the same fallback font as one that was never registered.
    EXPECT_EQ(TextField::getFont("Boxes"), TextField::getFont("Nowhere"));
}

TEST(TextField, AFontRegisteredAfterTheFieldWasLaidOutIsUsed) {
    TextField field(100, 30, "hi", "Later", 10);
    EXPECT_TRUE(drawn(field).empty());  // measured by the stand-in, nothing drawn
    auto font = std::make_shared<BoxFont>();
    TextField::registerFont("Later", font);
    // No setter was called since the last drawing, so the field has to notice the new font by
    // itself, and its removal below as well.
    auto batches = drawn(field);
    TextField::unregisterFont("Later");
    ASSERT_EQ(batches.size(), 1u);
    EXPECT_EQ(batches[0].texture, font->glyph->root());
    EXPECT_TRUE(drawn(field).empty());
}
