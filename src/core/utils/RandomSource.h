#pragma once

#include <cstdint>
#include <functional>

namespace dromly {

// The one source of every random draw that is not the seeded `Rndm`: shuffles,
// random positions, coin flips, random texts. A real run seeds it from the
// system; tests and bots seed it (or script its draws) so a scenario replays
// exactly.
//
// It has three independent streams. Draws that decide what happens on a
// board (the rules) take the first; draws that only decide a picture (where a
// spark flies, when an idle animation plays) take the second, so a seeded run
// makes the same rule draws whether or not anything is drawn; draws that make
// a seed for the seeded generator (a set of the end-game loop) take the
// third, so a start-up that makes one leaves the boards' draws as they were.
class RandomSource {
public:
    using Draw = std::function<double()>;
    enum class Stream { Rules, Pictures, Seeds };

    // A real from 0 up to but not including 1; a fresh one on every call.
    static double random(Stream stream = Stream::Rules);

    // Seeds every stream, each with its own sequence.
    static void seed(uint64_t seed);
    static void seedFromSystem();
    // Hands every draw of the stream to `draw` (its results must lie in
    // [0, 1)); an empty function goes back to the seeded generator.
    static void setDraw(Draw draw, Stream stream = Stream::Rules);
};

}  // namespace dromly
