// A frame of 2,000 sprites from one atlas, drawn by the GLES2 renderer on a
// headless EGL context (SDL's offscreen driver): the draw pass, the upload
// of the batches and the GPU's work (glFinish) per frame, and the number of
// draw calls it took.
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <iostream>
#include <string>

#include "platform/display/Image.h"
#include "platform/display/Painter.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display/TextureAtlas.h"
#include "platform/render/GameWindow.h"
#include "platform/render/TextureLoader.h"

using namespace platform;

namespace {

StagePtr spriteField(int count) {
    auto stage = std::make_shared<Stage>(768, 1024);
    // One atlas of sixteen coloured tiles, made in memory.
    ConcreteTexture::Pixels pixels{256, 256, std::vector<std::uint8_t>(256 * 256 * 4)};
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) {
            int tile = (y / 64) * 4 + x / 64;
            std::uint8_t* p = &pixels.rgba[(static_cast<size_t>(y) * 256 + x) * 4];
            p[0] = static_cast<std::uint8_t>(tile * 16);
            p[1] = static_cast<std::uint8_t>(255 - tile * 16);
            p[2] = static_cast<std::uint8_t>((x ^ y) & 0xff);
            p[3] = 255;
        }
    }
    auto atlas = std::make_shared<TextureAtlas>(TextureLoader::fromPixels(std::move(pixels)));
    for (int i = 0; i < 16; ++i)
        atlas->addRegion("tile" + std::to_string(i), {float(i % 4) * 64, float(i / 4) * 64, 64, 64});
    SpritePtr group;
    for (int i = 0; i < count; ++i) {
        if (i % 200 == 0) {
            group = std::make_shared<Sprite>();
            stage->addChild(group);
        }
        auto image = std::make_shared<Image>(atlas->getTexture("tile" + std::to_string(i % 16)));
        image->setX(float(i * 37 % 740));
        image->setY(float(i * 53 % 1000));
        image->setRotation(float(i % 7) * 0.2f);
        image->setScale(0.5f + float(i % 3) * 0.25f);
        image->setAlpha(i % 4 == 0 ? 0.6f : 1);
        group->addChild(image);
    }
    return stage;
}

void BM_FrameOf2000AtlasSprites(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    GameWindow::Options options;
    options.headless = true;
    options.width = 768;
    options.height = 1024;
    std::string error;
    auto window = GameWindow::open(options, error);
    if (!window) {
        state.SkipWithError(error.c_str());
        return;
    }
    StagePtr stage = spriteField(2000);
    window->setStage(stage);
    // The first frames compile shaders and upload the atlas.
    for (int i = 0; i < 3; ++i)
        window->drawFrame(false);
    glFinish();
    for (auto _ : state) {
        window->drawFrame(false);
        glFinish();
    }
    state.counters["drawCalls"] = window->renderer().drawCalls();
    state.counters["sprites"] = 2000;
}
BENCHMARK(BM_FrameOf2000AtlasSprites)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
