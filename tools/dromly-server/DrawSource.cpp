/*
 * Turns draws of one seeded generator into indices, starting from the caller's seed or, without
 * one, from the system's random device. Both index methods advance the same generator, so the
 * order of calls decides the results.
 */
#include "DrawSource.h"

#include <random>

#include "core/utils/MathUtil.h"

namespace dromly::server {

namespace {

std::uint32_t systemSeed() {
    std::random_device system;
    return std::uniform_int_distribution<std::uint32_t>(DrawSource::LOWEST_SEED,
                                                        DrawSource::HIGHEST_SEED)(system);
}

}  // namespace

DrawSource::DrawSource(std::optional<std::uint32_t> seed) : _generator(seed.value_or(systemSeed())) {}

std::size_t DrawSource::index(std::size_t count) {
    return static_cast<std::size_t>(_generator.integer(static_cast<double>(count)));
}

std::size_t DrawSource::weighted(const std::vector<double>& weights) {
    return static_cast<std::size_t>(MathUtil::chanceQuantityFrom(weights, &_generator));
}

}  // namespace dromly::server
