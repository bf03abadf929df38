// A render texture drawn on the stage through the GLES2 renderer: its first
// draw of a frame fills it, and what it holds darkens what lies beneath,
// wherever it stands among its siblings.
#include <gtest/gtest.h>

#include <memory>

#include "HeadlessWindow.h"
#include "platform/display/BlendMode.h"
#include "platform/display/BlurFilter.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/RenderTexture.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"

namespace {

using namespace platform;

constexpr int SIZE = 64;

struct Rgb {
    int r, g, b;
};

// The colour at a stage point: the window shows the stage stretched to its size.
Rgb pixel(const ConcreteTexture::Pixels& p, int x, int y) {
    const int px = x * p.width / SIZE, py = y * p.height / SIZE;
    const size_t at = (static_cast<size_t>(py) * p.width + px) * 4;
    return {p.rgba[at], p.rgba[at + 1], p.rgba[at + 2]};
}

// A red stage under a layer holding a half-dark render texture with a
// clear hole in its middle, at `index` among two small squares.
StagePtr darkenedStage(int index) {
    auto stage = std::make_shared<Stage>(SIZE, SIZE);
    stage->addChild(std::make_shared<Quad>(SIZE, SIZE, 0xff0000));
    auto layer = std::make_shared<Sprite>();
    stage->addChild(layer);
    auto canvas = RenderTexture::create(SIZE, SIZE, 1);
    Quad dark(SIZE, SIZE, 0x000000);
    dark.setAlpha(0.5f);
    canvas->draw(dark);
    auto hole = std::make_shared<Quad>(16, 16, 0xffffff);
    hole->setX(24);
    hole->setY(24);
    hole->setBlendMode(BlendMode::Erase);
    hole->setFilter(std::make_shared<BlurFilter>(0.5f, 0.5f));
    canvas->draw(*hole);
    for (int i = 0; i < 2; ++i) {
        auto square = std::make_shared<Quad>(4, 4, 0x00ff00);
        square->setX(2 + 8 * i);
        square->setY(2);
        layer->addChild(square);
    }
    layer->addChildAt(std::make_shared<Image>(canvas), index);
    return stage;
}

class RenderTextureDraw : public ::testing::TestWithParam<int> {};

TEST_P(RenderTextureDraw, DarkensTheStageButForItsClearedHole) {
    const ConcreteTexture::Pixels shot = headless::draw(darkenedStage(GetParam()));
    const Rgb darkened = pixel(shot, 8, 40);
    EXPECT_NEAR(darkened.r, 128, 3) << "half dark over red";
    EXPECT_LE(darkened.g, 2);
    const Rgb hole = pixel(shot, 32, 32);
    EXPECT_GE(hole.r, 252) << "the hole shows the red beneath";
    const Rgb rim = pixel(shot, 24, 32);
    EXPECT_GT(rim.r, darkened.r + 10) << "the blurred rim lies between";
    EXPECT_LT(rim.r, hole.r - 10);
}

INSTANTIATE_TEST_SUITE_P(FirstMiddleAndLast, RenderTextureDraw, ::testing::Values(0, 1, 2));

}  // namespace
