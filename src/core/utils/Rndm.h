#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "platform/value/Value.h"

namespace dromly {

// The game's own seeded generator: the Park-Miller minimal standard (16807,
// 2^31 - 1). The end-game loop rebuilds a set of levels by replaying draws from
// a stored seed, so the sequence must stay exactly this, draw for draw, on
// every device and in every version.
//
// Every draw advances the state exactly once (`shuffle` once per element);
// reading the seed or the state never does. The shared generator is
// `instance()`.
class Rndm {
public:
    static Rndm& instance();

    explicit Rndm(double seed = 1) { setSeed(seed); }

    uint32_t seed() const { return _seed; }
    // The fraction is cut and the value wrapped into 32 bits; the state starts
    // over from the new seed, also when it is the seed already held.
    void setSeed(double seed);
    uint32_t currentSeed() const { return _currentSeed; }

    // Above 0 and below 1.
    double random();
    // From min up to max; with max absent (or NaN) from 0 up to min.
    double float_(double min, double max = std::numeric_limits<double>::quiet_NaN());
    bool boolean(double chance = 0.5) { return random() < chance; }
    int sign(double chance = 0.5) { return random() < chance ? 1 : -1; }
    int bit(double chance = 0.5) { return random() < chance ? 1 : 0; }
    // From min to max - 1 for whole bounds; with one argument n, 0 to n - 1.
    int32_t integer(double min, double max = std::numeric_limits<double>::quiet_NaN());

    // One element; none for an empty list, which still takes its step.
    template <class T>
    std::optional<T> item(const std::vector<T>& list) {
        size_t index = drawIndex(list.size());
        if (list.empty())
            return std::nullopt;
        return list[index];
    }
    platform::Value item(const platform::Value& list);

    // Reorders the list in place: every position is exchanged with one drawn
    // from the whole list.
    template <class T>
    std::vector<T>& shuffle(std::vector<T>& list) {
        for (size_t i = 0; i < list.size(); ++i) {
            size_t j = drawIndex(list.size());
            if (j != i)
                std::swap(list[i], list[j]);
        }
        return list;
    }
    platform::Value& shuffle(platform::Value& list);

    void reset() { _currentSeed = _seed; }

private:
    size_t drawIndex(size_t length) { return static_cast<size_t>(static_cast<double>(length) * random()); }

    uint32_t _seed = 1;
    uint32_t _currentSeed = 1;
};

}  // namespace dromly
