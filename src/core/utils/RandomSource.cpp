#include "core/utils/RandomSource.h"

#include <random>
#include <utility>

namespace dromly {

namespace {

// Keeps the picture stream's sequence apart from the rules' one of the same seed.
constexpr uint64_t PICTURES_SEED_MIX = 0x9e3779b97f4a7c15ULL;

struct State {
    std::mt19937_64 rules{std::random_device{}()};
    std::mt19937_64 pictures{std::random_device{}()};
    RandomSource::Draw draw;
    RandomSource::Draw picturesDraw;
};

State& state() {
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
    if (s.draw)
        return s.draw();
    return unitFrom(s.rules);
}

void RandomSource::seed(uint64_t seed) {
    state().rules.seed(seed);
    state().pictures.seed(seed ^ PICTURES_SEED_MIX);
}

void RandomSource::seedFromSystem() {
    std::random_device device;
    seed((static_cast<uint64_t>(device()) << 32) ^ device());
}

void RandomSource::setDraw(Draw draw, Stream stream) {
    (stream == Stream::Pictures ? state().picturesDraw : state().draw) = std::move(draw);
}

}  // namespace dromly
