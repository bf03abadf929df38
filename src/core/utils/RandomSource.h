#pragma once

#include <cstdint>
#include <functional>

namespace dromly {

// The one source of every random draw that is not the seeded `Rndm`: shuffles,
// random positions, coin flips, random texts. A real run seeds it from the
// system; tests and bots seed it (or script its draws) so a scenario replays
// exactly.
class RandomSource {
public:
    using Draw = std::function<double()>;

    // A real from 0 up to but not including 1; a fresh one on every call.
    static double random();

    static void seed(uint64_t seed);
    static void seedFromSystem();
    // Hands every draw to `draw` (its results must lie in [0, 1)); an empty
    // function goes back to the seeded generator.
    static void setDraw(Draw draw);
};

}  // namespace dromly
