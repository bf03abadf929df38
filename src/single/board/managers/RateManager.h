#pragma once

#include <cstdint>
#include <vector>

#include "platform/value/Value.h"

namespace dromly {

// Bags of type ids from rate lists: the refill's spawn bags and the throw
// lists of the bosses. A rate list holds records {rate, objectType}.
class RateManager {
public:
    // The whole part of each record's rate copies of its type, in list order;
    // a missing or bad rate or type counts 0.
    static std::vector<int32_t> createArrayByRate(const platform::Value& rates);
    // The same, shuffled with the board's random source.
    static std::vector<int32_t> createShuffledArrayByRate(const platform::Value& rates);
    // A boss's throw list, made at the level build.
    static std::vector<int32_t> createBossThrow(const platform::Value& rates);
};

}  // namespace dromly
