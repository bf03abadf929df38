#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/utils/Rndm.h"

namespace dromly::server {

// Where every draw that decides an outcome comes from (a spin's award, a
// loop level, an advert's reward): the game's own seeded generator, one draw
// after another in the order the requests are served. Seeded by the command
// line a run replays exactly; otherwise from the system's random source.
// Identifiers (guest ids, tokens) never come from here: they must stay
// unguessable whatever the seed.
class DrawSource {
public:
    // The seeds the generator takes: every state of its cycle.
    static constexpr std::uint32_t LOWEST_SEED = 1;
    static constexpr std::uint32_t HIGHEST_SEED = 2147483646;

    explicit DrawSource(std::optional<std::uint32_t> seed = std::nullopt);

    // Above 0 and below 1.
    double fraction() { return _generator.random(); }
    // From 0 up to count - 1 (0 for a count of 0, which still takes its draw).
    std::size_t index(std::size_t count);
    // An index chosen in proportion to the weights, by the game's own weighted
    // choice; a weight of 0 is never chosen. One draw.
    std::size_t weighted(const std::vector<double>& weights);
    std::uint32_t seed() const { return _generator.seed(); }
    // The generator's state after the last draw.
    std::uint32_t state() const { return _generator.currentSeed(); }

private:
    Rndm _generator;
};

}  // namespace dromly::server
