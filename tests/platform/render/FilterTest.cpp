/*
 * Compares colour filters run on the GPU with the same matrix worked out by
 * ColorMatrixFilter::transform, and checks the padding and the order of filters without drawing.
 * For the GPU tests, a list of colours becomes a grid of small quads under one filtered sprite,
 * headless::draw returns the pixels, and one pixel from the middle of each quad is read back. The
 * layout in drawGrid and the sample positions in the tests must change together.
 */
#include <gtest/gtest.h>

#include "HeadlessWindow.h"
#include "Scenes.h"

namespace {

using namespace platform;

// A stage of opaque quads, one per colour, each 4x4 pixels.
std::vector<std::array<std::uint8_t, 4>> colourGrid() {
    // The steps give 6 reds, 4 greens and 7 blues (0 to 222), which makes 168 colours, and 169
    // with the one added after the loops.
    std::vector<std::array<std::uint8_t, 4>> colours;
    for (int r = 0; r < 256; r += 51)
        for (int g = 0; g < 256; g += 85)
            for (int b = 0; b < 256; b += 37)
                colours.push_back({std::uint8_t(r), std::uint8_t(g), std::uint8_t(b), 255});
    colours.push_back({255, 0, 0, 255});
    return colours;
}

// Draws one quad per colour in rows of 64. The filter sits on the parent sprite, so the whole grid
// goes through it at once; with 169 colours it covers three rows, 256 by 12 pixels.
ConcreteTexture::Pixels drawGrid(const std::vector<std::array<std::uint8_t, 4>>& colours,
                                 const FragmentFilterPtr& filter) {
    auto stage = scenes::stage(0);
    auto grid = std::make_shared<Sprite>();
    for (size_t i = 0; i < colours.size(); ++i) {
        const auto& c = colours[i];
        auto q = std::make_shared<Quad>(4, 4, (unsigned(c[0]) << 16) | (unsigned(c[1]) << 8) | c[2]);
        // Colour 70, for instance, is in column 6 of row 1, so its quad starts at 24,4.
        q->setX(static_cast<float>(i % 64) * 4);
        q->setY(static_cast<float>(i / 64) * 4);
        grid->addChild(q);
    }
    grid->setFilter(filter);
    stage->addChild(grid);
    return headless::draw(stage);
}

// Reads one RGBA pixel from rows stored one after the other without gaps: in a picture 256 wide,
// pixel 2,2 starts at byte 2056. The position has to lie inside the picture.
std::array<std::uint8_t, 4> pixelAt(const ConcreteTexture::Pixels& p, int x, int y) {
    size_t i = (static_cast<size_t>(y) * p.width + x) * 4;
    return {p.rgba[i], p.rgba[i + 1], p.rgba[i + 2], p.rgba[i + 3]};
}

// One way to set up a filter. The name ends up in the test's name, so it must be unique and made
// of letters, digits or underscores.
struct MatrixCase {
    const char* name;
    std::function<void(ColorMatrixFilter&)> adjust;
};

class ColorMatrixOnGpu : public ::testing::TestWithParam<MatrixCase> {};

TEST_P(ColorMatrixOnGpu, AgreesWithTheSameMatrixOnTheCpu) {
    auto filter = std::make_shared<ColorMatrixFilter>();
    GetParam().adjust(*filter);
    auto colours = colourGrid();
    ConcreteTexture::Pixels p = drawGrid(colours, filter);
    int worst = 0;
    for (size_t i = 0; i < colours.size(); ++i) {
        auto expected = filter->transform(colours[i]);
        // Adding 2 samples inside the 4x4 quad, clear of its edges, where a neighbour's colour
        // could mix in.
        auto actual = pixelAt(p, static_cast<int>(i % 64) * 4 + 2, static_cast<int>(i / 64) * 4 + 2);
        // Red, green and blue are compared; alpha is left out, as the grid is opaque.
        for (int c = 0; c < 3; ++c) {
            int d = std::abs(int(expected[c]) - int(actual[c]));
            worst = std::max(worst, d);
            // One step of difference is allowed, since the two sides may round differently.
            EXPECT_LE(d, 1) << "colour " << i << " channel " << c << ": " << int(expected[c]) << " vs "
                            << int(actual[c]);
        }
    }
    EXPECT_LE(worst, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Adjustments, ColorMatrixOnGpu,
    ::testing::Values(MatrixCase{"Identity", [](ColorMatrixFilter&) {}},
                      MatrixCase{"Grey", [](ColorMatrixFilter& f) { f.adjustSaturation(-1); }},
                      MatrixCase{"Brighter", [](ColorMatrixFilter& f) { f.adjustBrightness(0.3f); }},
                      MatrixCase{"Mixed",
                                 [](ColorMatrixFilter& f) {
                                     f.adjustSaturation(0.6f);
                                     f.adjustContrast(0.25f);
                                     f.adjustBrightness(-0.15f);
                                 }},
                      MatrixCase{"Inverted", [](ColorMatrixFilter& f) { f.invert(); }},
                      MatrixCase{"Swizzled",
                                 [](ColorMatrixFilter& f) {
                                     // Four rows of five: the weights of red, green, blue and
                                     // alpha, then an offset. Pure red 255,0,0 becomes 10 in red,
                                     // 255 - 20 = 235 in green and 0.2 * 255 = 51 in blue.
                                     f.setMatrix({0,    0.5f, 0.5f, 0, 10, 1, 0, 0, 0, -20,
                                                  0.2f, 0.3f, 0.5f, 0, 0,  0, 0, 0, 1, 0});
                                 }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ColorMatrixFilter, SaturationMinusOneTurnsPureRedGrey) {
    ColorMatrixFilter grey;
    grey.adjustSaturation(-1);
    auto cpu = grey.transform({255, 0, 0, 255});
    EXPECT_EQ(cpu[0], cpu[1]);
    EXPECT_EQ(cpu[1], cpu[2]);
    EXPECT_EQ(cpu[0], 76);  // the red share of luminance

    auto filter = std::make_shared<ColorMatrixFilter>();
    filter->adjustSaturation(-1);
    ConcreteTexture::Pixels p = drawGrid({{255, 0, 0, 255}}, filter);
    auto gpu = pixelAt(p, 2, 2);
    EXPECT_NEAR(gpu[0], 76, 1);
    EXPECT_NEAR(gpu[1], 76, 1);
    EXPECT_NEAR(gpu[2], 76, 1);
}

TEST(ColorMatrixFilter, AdjustmentsConcatenateInOrder) {
    ColorMatrixFilter f;
    f.adjustBrightness(0.5f);  // +127.5
    f.adjustSaturation(-1);    // then grey
    // Black has no saturation to lose, so the brightness alone decides the result: 0 + 127.5,
    // rounded to 128.
    auto out = f.transform({0, 0, 0, 255});
    EXPECT_EQ(out[0], 128);
    EXPECT_EQ(out[0], out[2]);
    f.reset();
    // After reset the colour passes through unchanged, alpha included.
    EXPECT_EQ(f.transform({10, 20, 30, 40}), (std::array<std::uint8_t, 4>{10, 20, 30, 40}));
}

TEST(FilterPadding, GlowSpreadsAroundAndAShadowFurtherOnItsSide) {
    GlowFilter glow(0xffffff, 1, 4, 1, 1);
    FilterPadding g = glow.padding();
    EXPECT_EQ(g.left, g.right);
    EXPECT_EQ(g.top, g.bottom);
    EXPECT_GE(g.left, 6);  // three standard deviations of a 4-point blur
    DropShadowFilter shadow(10, 0, 0, 1, 4, 1, 1);
    FilterPadding s = shadow.padding();
    // A distance of 10 at angle 0 moves the shadow straight to the right, so the right side needs
    // 10 more and top and bottom stay equal.
    EXPECT_EQ(s.right, s.left + 10);
    EXPECT_EQ(s.top, s.bottom);
}

TEST(FilteredDraw, ABitmapFontTakesNoNativeFiltersButKeepsItsOwnFilter) {
    scenes::registerFonts();
    TextField bitmap(100, 20, "10", "PixelDigits");
    bitmap.setNativeFilters({std::make_shared<GlowFilter>()});
    EXPECT_TRUE(bitmap.drawFilters().empty());
    auto grey = std::make_shared<ColorMatrixFilter>();
    bitmap.setFilter(grey);
    // The list holds pointers, so this asks for the very same filter object and nothing else: the
    // glow is left out.
    EXPECT_EQ(bitmap.drawFilters(), FragmentFilterList{grey});
    TextField vector(100, 20, "10", "DejaVu Sans");
    vector.setNativeFilters({std::make_shared<GlowFilter>(), std::make_shared<DropShadowFilter>()});
    vector.setFilter(grey);
    EXPECT_EQ(vector.drawFilters().size(), 3u);
    // The field's own filter comes after the two native ones, so it also acts on the glow and the
    // shadow.
    EXPECT_EQ(vector.drawFilters().back(), grey);
}

}  // namespace
