#include "core/utils/RandomSource.h"

#include <random>
#include <utility>

namespace dromly {

namespace {

struct State {
    std::mt19937_64 engine{std::random_device{}()};
    RandomSource::Draw draw;
};

State& state() {
    static State shared;
    return shared;
}

}  // namespace

double RandomSource::random() {
    State& s = state();
    if (s.draw)
        return s.draw();
    // 53 random bits: exactly [0, 1), and the same on every standard library.
    return static_cast<double>(s.engine() >> 11) * 0x1.0p-53;
}

void RandomSource::seed(uint64_t seed) {
    state().engine.seed(seed);
}

void RandomSource::seedFromSystem() {
    std::random_device device;
    state().engine.seed((static_cast<uint64_t>(device()) << 32) ^ device());
}

void RandomSource::setDraw(Draw draw) {
    state().draw = std::move(draw);
}

}  // namespace dromly
