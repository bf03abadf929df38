// Advancing 1,000 running tweens by one display frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/tween/Tweener.h"

namespace {

// A plain target for the tweens. The accessors for x let one property be driven through a getter
// and setter while y and alpha go through member pointers.
struct Piece {
    float x = 0, y = 0, alpha = 1;
    float getX() const { return x; }
    void setX(float v) { x = v; }
};

void advanceRunningTweens(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    // Sized in full before any tween is made, because the properties are bound to the pieces
    // themselves; growing the vector later would move them.
    std::vector<Piece> pieces(count);
    platform::Tweener tweener;
    platform::TweenVars vars;
    vars.repeat = -1;  // never ends, so every frame moves all of them
    vars.yoyo = true;
    for (auto& piece : pieces) {
        tweener.to(piece, 0.5,
                   {platform::TweenProperty::of(piece, "x", &Piece::getX, &Piece::setX, 100),
                    platform::TweenProperty::of(piece, &Piece::y, 50),
                    platform::TweenProperty::of(piece, &Piece::alpha, 0)},
                   vars);
    }
    for (auto _ : state) {
        // A step is one frame at 60 Hz, so the half-second tweens take 30 steps for one pass.
        tweener.advanceTime(1.0 / 60);
        benchmark::DoNotOptimize(pieces.data());
    }
    // An item is one piece, with its three properties moved together.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * count));
}
BENCHMARK(advanceRunningTweens)->Arg(1000);

void advanceTimelinesOfShakes(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    std::vector<Piece> pieces(count);
    platform::Tweener tweener;
    platform::TweenVars vars;
    vars.repeat = -1;
    for (auto& piece : pieces) {
        auto timeline = tweener.timeline(vars);
        // The x values swing to either side by 3, then 2, then 1, and end on 0, where the piece
        // began, so a repeat starts without a jump.
        timeline->to(&piece, 0.3,
                     {platform::TweenProperty::of(piece, &Piece::x, 0)
                          .through({0, -3, 0, 3, 0, -2, 0, 2, 0, -1, 0, 1})});
        timeline->to(&piece, 0.2, {platform::TweenProperty::of(piece, &Piece::y, 0).through({-3})});
    }
    for (auto _ : state) {
        tweener.advanceTime(1.0 / 60);
        benchmark::DoNotOptimize(pieces.data());
    }
    // An item is again one piece, here standing for a whole timeline with its two tweens.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * count));
}
BENCHMARK(advanceTimelinesOfShakes)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
