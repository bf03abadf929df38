#pragma once

#include <cstdint>
#include <functional>

namespace dromly {

// The one source of every random draw that is not the seeded `Rndm`: shuffles,
// random positions, coin flips, random texts. A real run seeds it from the
// system; tests and bots seed it (or script its draws) so a scenario replays
// exactly.
//
// It has two independent streams. Draws that decide what happens (the rules)
// take the first; draws that only decide a picture (where a spark flies, when
// an idle animation plays) take the second, so a seeded run makes the same
// rule draws whether or not anything is drawn.
class RandomSource {
public:
    using Draw = std::function<double()>;
    enum class Stream { Rules, Pictures };

    // A real from 0 up to but not including 1; a fresh one on every call.
    static double random(Stream stream = Stream::Rules);

    // Seeds both streams, each with its own sequence.
    static void seed(uint64_t seed);
    static void seedFromSystem();
    // Hands every draw of the stream to `draw` (its results must lie in
    // [0, 1)); an empty function goes back to the seeded generator.
    static void setDraw(Draw draw, Stream stream = Stream::Rules);
};

}  // namespace dromly
