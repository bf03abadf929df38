/*
 * Serves random numbers from three engines held in one shared state, each of which a caller's
 * function can stand in for. Engines start from system randomness, so runs differ until a seed is
 * set.
 */
#include "core/utils/RandomSource.h"

#include <random>
#include <utility>

namespace dromly {

namespace {

// Keep the other streams' sequences apart from the rules' one of the same seed.
constexpr uint64_t PICTURES_SEED_MIX = 0x9e3779b97f4a7c15ULL;
constexpr uint64_t SEEDS_SEED_MIX = 0xc2b2ae3d27d4eb4fULL;

struct State {
    std::mt19937_64 rules{std::random_device{}()};
    std::mt19937_64 pictures{std::random_device{}()};
    std::mt19937_64 seeds{std::random_device{}()};
    RandomSource::Draw draw;
    RandomSource::Draw picturesDraw;
    RandomSource::Draw seedsDraw;
};

State& state() {
    // Built on first use, so draws made during static initialisation work too.
    static State shared;
    return shared;
}

// 53 random bits: exactly [0, 1), and the same on every standard library.
double unitFrom(std::mt19937_64& engine) {
    return static_cast<double>(engine() >> 11) * 0x1.0p-53;
}

}  // namespace

double RandomSource::random(Stream stream) {
    State& s = state();
    if (stream == Stream::Pictures)
        return s.picturesDraw ? s.picturesDraw() : unitFrom(s.pictures);
    if (stream == Stream::Seeds)
        return s.seedsDraw ? s.seedsDraw() : unitFrom(s.seeds);
    // A supplied function leaves the engine untouched; once it is removed, the engine continues
    // from where it stood.
    if (s.draw)
        return s.draw();
    return unitFrom(s.rules);
}

// Functions set through setDraw stay in place and still take precedence after seeding.
void RandomSource::seed(uint64_t seed) {
    state().rules.seed(seed);
    state().pictures.seed(seed ^ PICTURES_SEED_MIX);
    state().seeds.seed(seed ^ SEEDS_SEED_MIX);
}

void RandomSource::seedFromSystem() {
    std::random_device device;
    // Two 32-bit values fill the upper and lower halves of the seed.
    seed((static_cast<uint64_t>(device()) << 32) ^ device());
}

void RandomSource::setDraw(Draw draw, Stream stream) {
    State& s = state();
    switch (stream) {
        case Stream::Pictures:
            s.picturesDraw = std::move(draw);
            break;
        case Stream::Seeds:
            s.seedsDraw = std::move(draw);
            break;
        default:
            s.draw = std::move(draw);
    }
}

}  // namespace dromly
