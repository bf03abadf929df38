#include "single/board/managers/RateManager.h"

#include <cmath>

#include "core/utils/ArrayUtil.h"
#include "core/utils/ValueConvert.h"

namespace dromly {

namespace {

// A count read from the data: bad or absent values count 0, and a bag is
// never larger than this (a corrupt rate must not fill the memory).
constexpr double MAX_RATE = 10000;

double rateOf(const platform::Value& record) {
    const double rate = ValueConvert::toNumber(record.value("rate", platform::Value()));
    return std::isfinite(rate) ? std::clamp(std::floor(rate), 0.0, MAX_RATE) : 0;
}

}  // namespace

std::vector<int32_t> RateManager::createArrayByRate(const platform::Value& rates) {
    std::vector<int32_t> bag;
    if (!rates.is_array())
        return bag;
    for (const platform::Value& record : rates) {
        if (!record.is_object())
            continue;
        const int32_t type = ValueConvert::toInt32(record.value("objectType", platform::Value()));
        bag.insert(bag.end(), static_cast<std::size_t>(rateOf(record)), type);
    }
    return bag;
}

std::vector<int32_t> RateManager::createShuffledArrayByRate(const platform::Value& rates) {
    std::vector<int32_t> bag = createArrayByRate(rates);
    ArrayUtil::shuffleSource(bag);
    return bag;
}

std::vector<int32_t> RateManager::createBossThrow(const platform::Value& rates) {
    return createShuffledArrayByRate(rates);
}

}  // namespace dromly
