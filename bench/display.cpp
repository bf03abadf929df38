// A frame's draw batches: a stage of 1,000 atlas images in a few nested
// groups, some rotated and faded, drawn by the draw pass into batches. A
// frame drawn like the one before, into the room of the last, allocates
// nothing (`allocations` a frame: target 0).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/display/Image.h"
#include "platform/display/Painter.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display/TextureAtlas.h"
#include "platform/render/NullRenderer.h"
#include "support/Allocations.h"

using namespace platform;

namespace {

// Sixteen 64 x 64 regions sit 256 apart in one shared texture: i = 5 gives column 1, row 1, so the
// region starts at (256, 256). Because the images differ only in region and not in texture,
// batches can span many of them.
StagePtr sceneOfImages(int count) {
    auto stage = std::make_shared<Stage>(768, 1024);
    auto atlas = std::make_shared<TextureAtlas>(Texture::empty(1024, 1024));
    for (int i = 0; i < 16; ++i) {
        atlas->addRegion("tile" + std::to_string(i), {float(i % 4) * 256, float(i / 4) * 256, 64, 64});
    }
    SpritePtr group;
    for (int i = 0; i < count; ++i) {
        // Image 0 opens the first group, so group is set before anything is added to it; 1,000
        // images make 10 groups.
        if (i % 100 == 0) {
            group = std::make_shared<Sprite>();
            group->setX(float(i % 7));
            stage->addChild(group);
        }
        auto image = std::make_shared<Image>(atlas->getTexture("tile" + std::to_string(i % 16)));
        // Images fill 12 columns and 16 rows, then start over on top of the earlier ones: image
        // 200 has column 8 and row 16 % 16 = 0, so it lands at (512, 0).
        image->setX(float(i % 12) * 64);
        image->setY(float(i / 12 % 16) * 64);
        image->setRotation(float(i % 5) * 0.1f);
        image->setAlpha(i % 3 == 0 ? 0.5f : 1);
        group->addChild(image);
    }
    return stage;
}

void BM_DrawBatchesOf1000Images(benchmark::State& state) {
    StagePtr stage = sceneOfImages(1000);
    NullRenderer renderer;
    DrawFrame frame;
    // One untimed frame is drawn and rendered first, so that the room it needs in frame and
    // renderer is already there when the count starts.
    Painter::drawFrame(*stage, frame);
    renderer.render(frame);
    // Read after the warm-up, since the counter runs over the whole program and only the
    // difference across the loop is wanted.
    const std::int64_t before = dromly::bench::allocationsSoFar();
    for (auto _ : state) {
        Painter::drawFrame(*stage, frame);
        renderer.render(frame);
        benchmark::DoNotOptimize(frame.batches.data());
    }
    // The divisor is at least 1, so the average stays finite even if no iteration ran.
    state.counters["allocations"] =
        static_cast<double>(dromly::bench::allocationsSoFar() - before) /
        static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["drawCalls"] = renderer.drawCalls();
    state.counters["quads"] = renderer.quads();
}
BENCHMARK(BM_DrawBatchesOf1000Images)->Unit(benchmark::kMicrosecond);

void BM_FrameOf1000ImagesWithEnterFrame(benchmark::State& state) {
    StagePtr stage = sceneOfImages(1000);
    int ticks = 0;
    // The listener holds ticks by reference, so ticks has to live as long as the stage is
    // advanced.
    stage->getChildAt(0)->addEventListener(Event::ENTER_FRAME, EventListener([&](Event&) { ++ticks; }));
    for (auto _ : state) {
        stage->advanceTime(1.0 / 60);
        // This form returns a new DrawFrame each time, so unlike the benchmark above it includes
        // the cost of building the frame's storage.
        DrawFrame frame = Painter::drawFrame(*stage);
        benchmark::DoNotOptimize(frame.batches.data());
    }
    benchmark::DoNotOptimize(ticks);
}
BENCHMARK(BM_FrameOf1000ImagesWithEnterFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
