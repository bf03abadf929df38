#include "core/utils/Rndm.h"

#include "core/utils/ValueConvert.h"

namespace dromly {

namespace {

constexpr uint64_t MULTIPLIER = 16807;
constexpr uint64_t MODULUS = 2147483647;
// Keeps a draw away from 0 even for the state 0 that the multiples of the
// modulus fall into.
constexpr double OFFSET = 2.33e-10;

}  // namespace

Rndm& Rndm::instance() {
    static Rndm shared(1);
    return shared;
}

void Rndm::setSeed(double seed) {
    _seed = ValueConvert::toUint32(seed);
    _currentSeed = _seed;
}

double Rndm::random() {
    // A state below 2^32 times 16807 stays below 2^47: exact in 64 bits.
    _currentSeed = static_cast<uint32_t>((_currentSeed * MULTIPLIER) % MODULUS);
    return static_cast<double>(_currentSeed) / static_cast<double>(MODULUS) + OFFSET;
}

double Rndm::float_(double min, double max) {
    if (std::isnan(max)) {
        max = min;
        min = 0;
    }
    return random() * (max - min) + min;
}

int32_t Rndm::integer(double min, double max) {
    return ValueConvert::toInt32(std::floor(float_(min, max)));
}

platform::Value Rndm::item(const platform::Value& list) {
    size_t length = list.is_array() ? list.size() : 0;
    size_t index = drawIndex(length);
    if (length == 0)
        return nullptr;
    return list[index];
}

platform::Value& Rndm::shuffle(platform::Value& list) {
    if (!list.is_array())
        return list;
    for (size_t i = 0; i < list.size(); ++i) {
        size_t j = drawIndex(list.size());
        if (j != i)
            std::swap(list[i], list[j]);
    }
    return list;
}

}  // namespace dromly
