/*
 * Builds the stages for the picture tests: each scene function puts together a fresh 256 by 256
 * stage from a few small helpers and returns it, and a table at the end pairs these functions with
 * names. The atlas and the fonts are loaded on first use and then shared for the rest of the
 * program, while stages and display objects are made anew on every call. Positions, sizes and
 * colours show in the committed reference pictures, so a visible change to a scene needs its
 * reference rewritten.
 */
#pragma once

// The scenes the render tests draw, from the committed fixtures.

#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "platform/display/BitmapFont.h"
#include "platform/display/ColorMatrixFilter.h"
#include "platform/display/DropShadowFilter.h"
#include "platform/display/GlowFilter.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/RenderTexture.h"
#include "platform/display/Scale9Image.h"
#include "platform/display/Scale9Textures.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/display/TextureAtlas.h"
#include "platform/render/TextureLoader.h"
#include "platform/render/TtfFont.h"

namespace scenes {

using namespace platform;

// An installed system font, not a fixture: the TTF scene depends on the machine having this file,
// and on its glyph shapes.
inline const char* TTF_PATH = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// Width and height of the stage; equal to the default size of the headless window, so one stage
// point falls on one pixel.
inline const float SIZE = 256;

inline std::string fixture(const std::string& name) {
    return std::string(DROMLY_TEST_DIR) + "/fixtures/" + name;
}

// The function-local static loads the file on the first call only; later calls return the same
// atlas.
inline const TextureAtlasPtr& atlas() {
    static TextureAtlasPtr a = TextureLoader::loadAtlas(fixture("atlas.png"));
    return a;
}

// The static's initialiser runs once, so each text scene can call this first without registering
// the fonts again.
inline void registerFonts() {
    static bool done = [] {
        TtfFont::registerFile("DejaVu Sans", TTF_PATH);
        TextureLoader::loadBitmapFont(fixture("pixel.fnt"));
        TextureLoader::loadBitmapFont(fixture("pixel.xml"));
        return true;
    }();
    (void)done;
}

inline StagePtr stage(unsigned color = 0x405060) {
    auto s = std::make_shared<Stage>(SIZE, SIZE);
    s->setColor(color);
    return s;
}

// Makes a new Image on every call, so a scene may scale, tint or filter one copy of a texture
// without touching the others.
inline ImagePtr image(const std::string& name, float x, float y) {
    auto i = std::make_shared<Image>(atlas()->getTexture(name));
    i->setX(x);
    i->setY(y);
    return i;
}

// Images straight from the atlas: the asymmetric marker pins orientation;
// the coin is stored trimmed; the ramp shows premultiplied alpha; a tinted,
// faded copy and a plain quad with corner colours.
inline StagePtr atlasImages() {
    auto s = stage();
    s->addChild(image("marker", 8, 8));
    s->addChild(image("panel", 56, 8));
    s->addChild(image("coin", 96, 8));
    auto ramp = image("ramp", 8, 56);
    ramp->setScaleX(4);
    s->addChild(ramp);
    auto tinted = image("marker", 160, 8);
    tinted->setColor(0x80ff80);
    tinted->setAlpha(0.5f);
    s->addChild(tinted);
    // Vertex 0 keeps the solid red given here and vertex 3 the same red at a quarter alpha, so no
    // two corners are alike and a swapped vertex order shows.
    auto quad = std::make_shared<Quad>(64, 32, 0xff0000);
    quad->setVertexColor(1, 0x00ff00);
    quad->setVertexColor(2, 0x0000ff);
    quad->setVertexAlpha(3, 0.25f);
    quad->setX(8);
    quad->setY(80);
    s->addChild(quad);
    // Enlarged without smoothing, so each texel should fill a sharp 4 by 4 block and a wrong
    // sampling mode is easy to see.
    auto big = image("marker", 120, 120);
    big->setScale(4);
    big->setSmoothing(TextureSmoothing::None);
    s->addChild(big);
    return s;
}

inline StagePtr rotatedScaled() {
    auto s = stage();
    auto marker = image("marker", 128, 128);
    // The pivot is moved before the marker is turned and stretched unevenly; the skewed one below
    // keeps its default pivot, so both cases are in the picture.
    marker->alignPivot();
    marker->setRotation(0.5f);
    marker->setScaleX(3);
    marker->setScaleY(2);
    s->addChild(marker);
    auto skewed = image("marker", 40, 190);
    skewed->setSkewX(0.4f);
    skewed->setScale(1.5f);
    s->addChild(skewed);
    return s;
}

inline StagePtr nineSlice() {
    auto s = stage();
    // The rectangle marks the middle part that stretches, leaving borders of 8 to its left and
    // above it. All three images share this one set of textures and differ only in size.
    auto textures = std::make_shared<Scale9Textures>(atlas()->getTexture("panel"), Rectangle(8, 8, 8, 8));
    auto wide = std::make_shared<Scale9Image>(textures);
    wide->setSize(200, 60);
    wide->setX(20);
    wide->setY(20);
    s->addChild(wide);
    auto tall = std::make_shared<Scale9Image>(textures);
    tall->setSize(40, 140);
    tall->setX(30);
    tall->setY(100);
    s->addChild(tall);
    auto small = std::make_shared<Scale9Image>(textures);
    small->setSize(12, 12);  // smaller than its corners: they shrink
    small->setX(120);
    small->setY(120);
    s->addChild(small);
    return s;
}

// The box size comes last here but first in the TextField constructor; x and y place the box, and
// alignment then places the text inside it.
inline TextFieldPtr text(const std::string& font, float size, const std::string& content, float x, float y,
                         float w, float h, unsigned color) {
    auto t = std::make_shared<TextField>(w, h, content, font, size, color);
    t->setX(x);
    t->setY(y);
    return t;
}

inline StagePtr ttfText() {
    // The fields below name their fonts by string, so the fonts are registered before any field is
    // made.
    registerFonts();
    auto s = stage(0x203040);
    auto plain = text("DejaVu Sans", 20, "Plain text", 8, 8, 240, 30, 0xffffff);
    plain->setHAlign(HAlign::LEFT);
    s->addChild(plain);
    auto glowing = text("DejaVu Sans", 28, "Glow", 8, 50, 240, 50, 0xffff80);
    glowing->setNativeFilters({std::make_shared<GlowFilter>(0xff3000, 1, 6, 2)});
    s->addChild(glowing);
    auto shadowed = text("DejaVu Sans", 24, "Shadow", 8, 110, 240, 40, 0xffffff);
    shadowed->setNativeFilters({std::make_shared<DropShadowFilter>(4, 45, 0x000000, 0.8f, 3, 1)});
    s->addChild(shadowed);
    auto wrapped = text("DejaVu Sans", 14, "Right aligned words wrap in the box", 8, 160, 150, 90, 0x80ff80);
    wrapped->setHAlign(HAlign::RIGHT);
    wrapped->setVAlign(VAlign::BOTTOM);
    wrapped->setBorder(true);
    s->addChild(wrapped);
    return s;
}

inline StagePtr bitmapText() {
    registerFonts();
    auto s = stage(0x202020);
    s->addChild(text("PixelDigits", 12, "SCORE: 1120", 8, 8, 240, 16, 0xffffff));
    s->addChild(text("PixelDigits", 24, "1120", 8, 40, 240, 30, 0xffcc00));
    auto xml = text("PixelDigitsXml", 12, "9876543210", 8, 90, 240, 16, 0x60c0ff);
    xml->setKerning(false);
    s->addChild(xml);
    // Seventeen characters at size 24 get a box only 100 wide, under 6 points each, so automatic
    // scaling has to act; the border shows the box they must fit.
    auto shrunk = text("PixelDigits", 24, "SCORE: 1234567890", 8, 130, 100, 40, 0xff8080);
    shrunk->setAutoScale(true);
    shrunk->setBorder(true);
    s->addChild(shrunk);
    // Glow asked for on a bitmap font shows nothing: its look is its texture.
    auto noGlow = text("PixelDigits", 12, "OR 0", 8, 190, 240, 16, 0xffffff);
    noGlow->setNativeFilters({std::make_shared<GlowFilter>(0xff0000, 1, 4, 4)});
    s->addChild(noGlow);
    return s;
}

inline StagePtr filteredCopies() {
    auto s = stage(0x808080);
    // The unfiltered copy is there for comparison with the filtered ones at the same scale.
    auto plain = image("marker", 8, 8);
    plain->setScale(2);
    s->addChild(plain);
    auto grey = image("marker", 88, 8);
    grey->setScale(2);
    auto greying = std::make_shared<ColorMatrixFilter>();
    greying->adjustSaturation(-1);
    grey->setFilter(greying);
    s->addChild(grey);
    auto bright = image("marker", 168, 8);
    bright->setScale(2);
    auto brightening = std::make_shared<ColorMatrixFilter>();
    brightening->adjustBrightness(0.4f);
    bright->setFilter(brightening);
    s->addChild(bright);
    auto blurred = image("marker", 20, 110);
    blurred->setScale(2);
    blurred->setFilter(std::make_shared<BlurFilter>(6, 2));
    s->addChild(blurred);
    auto shadowed = image("coin", 130, 110);
    shadowed->setScale(3);
    shadowed->setFilter(std::make_shared<DropShadowFilter>(6, 60, 0x000000, 0.7f, 4));
    shadowed->setAlpha(0.8f);
    s->addChild(shadowed);
    return s;
}

inline StagePtr renderTextureDrawnBack() {
    auto s = stage();
    auto canvas = RenderTexture::create(64, 64);
    canvas->clear(0x0000ff, 0.25f);
    auto marker = image("marker", 0, 0);
    canvas->draw(*marker);
    auto coin = image("coin", 0, 0);
    Matrix m;
    m.scale(2, 2);
    m.translate(24, 24);
    canvas->draw(*coin, m);
    // Both images show the same canvas, once upright and once turned and enlarged, so a flipped or
    // offset render texture shows in either.
    auto first = std::make_shared<Image>(canvas);
    first->setX(8);
    first->setY(8);
    s->addChild(first);
    auto turned = std::make_shared<Image>(canvas);
    turned->setX(180);
    turned->setY(100);
    turned->alignPivot();
    turned->setRotation(-0.6f);
    turned->setScale(1.5f);
    s->addChild(turned);
    return s;
}

inline StagePtr clippedContainer() {
    auto s = stage();
    auto box = std::make_shared<Sprite>();
    box->setX(40);
    box->setY(40);
    // In the box's own coordinates: with the box at 40, 40 the clip covers stage points 50 to 150
    // across and 50 to 110 down. The first marker starts at 30, 30, outside it, and the last at
    // 138, 90, near the far corner.
    box->setClipRect(Rectangle(10, 10, 100, 60));
    for (int i = 0; i < 4; ++i) {
        auto m = image("marker", static_cast<float>(i * 36 - 10), static_cast<float>(i * 20 - 10));
        m->setScale(1.5f);
        box->addChild(m);
    }
    s->addChild(box);
    auto rotated = std::make_shared<Sprite>();
    rotated->setX(60);
    rotated->setY(150);
    rotated->setRotation(0.3f);
    rotated->setClipRect(Rectangle(0, 0, 80, 40));  // clips to its box on the stage
    // Runs from -20 to 100 on both axes, past the 80 by 40 clip on every side, so missing clipping
    // cannot go unnoticed.
    auto inside = std::make_shared<Quad>(120, 120, 0xffc040);
    inside->setX(-20);
    inside->setY(-20);
    rotated->addChild(inside);
    s->addChild(rotated);
    return s;
}

// Each mode over the same stripes; Erase cuts a hole into a render
// texture, and None copies the coin's clear corners over what is below.
inline StagePtr blendModes() {
    auto s = stage(0x000000);
    unsigned stripes[] = {0xff0000, 0x00ff00, 0x0000ff, 0xffffff, 0x808080};
    // Five stripes of 40 fill the stage down to 200 and leave the black ground below free for the
    // erased canvas at 210.
    for (int i = 0; i < 5; ++i) {
        auto q = std::make_shared<Quad>(256, 40, stripes[i]);
        q->setY(static_cast<float>(i * 40));
        s->addChild(q);
    }
    BlendMode modes[] = {BlendMode::Normal, BlendMode::Add, BlendMode::Multiply, BlendMode::Screen,
                         BlendMode::None};
    for (int i = 0; i < 5; ++i) {
        auto coin = image("coin", static_cast<float>(8 + i * 48), 8);
        // Stretched far more in height than in width, so that each coin crosses several stripes
        // and its mode is seen over different colours.
        coin->setScaleY(10);
        coin->setScaleX(2);
        coin->setAlpha(0.8f);
        coin->setBlendMode(modes[i]);
        s->addChild(coin);
    }
    auto canvas = RenderTexture::create(64, 40);
    // The canvas starts opaque white, since Erase needs alpha to take away; the black stage then
    // shows through the hole.
    canvas->clear(0xffffff, 1);
    auto hole = image("coin", 0, 0);
    hole->setScale(2);
    hole->setBlendMode(BlendMode::Erase);
    canvas->draw(*hole, [] {
        Matrix m;
        m.translate(12, 0);
        return m;
    }());
    auto shown = std::make_shared<Image>(canvas);
    shown->setX(96);
    shown->setY(210);
    s->addChild(shown);
    return s;
}

// The name becomes the reference's file name and the test's suffix, so it must be unique and hold
// only letters, digits and underscores. Renaming a scene means renaming its picture.
struct Named {
    std::string name;
    std::function<StagePtr()> make;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Named;
// without it a failing parameter would be printed as raw bytes.
inline void PrintTo(const Named& scene, std::ostream* os) {
    *os << scene.name;
}

// Holds the functions, not finished stages, so listing the scenes loads nothing. A new entry fails
// with "no reference" until its picture has been written with DROMLY_UPDATE_GOLDEN=1.
inline std::vector<Named> all() {
    return {{"atlas_images", atlasImages},
            {"rotated_scaled", rotatedScaled},
            {"nine_slice", nineSlice},
            {"ttf_text", ttfText},
            {"bitmap_text", bitmapText},
            {"filtered_copies", filteredCopies},
            {"render_texture", renderTextureDrawnBack},
            {"clipped_container", clippedContainer},
            {"blend_modes", blendModes}};
}

}  // namespace scenes
