/*
 * Maps how far a player is behind or ahead of the estimate to a level with up to two spawn rates,
 * then writes those rates into the list of cube colours. The lookups work from their arguments and
 * constants; divide alone touches outside state, reading the goal amounts and rewriting the list
 * it is given. A caller picks a level first and passes the result on to divide.
 */
#include "single/model/RigLevels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "core/utils/ArrayUtil.h"
#include "core/utils/ObjectUtil.h"
#include "core/utils/ValueConvert.h"
#include "single/board/managers/GoalManager.h"

namespace dromly {

namespace {

constexpr int32_t LOCKED_LEVEL = 3;

const std::array<RigLevelRates, 6> REGULAR = {{
    {1, 10, std::nullopt},
    {2, 5, std::nullopt},
    {LOCKED_LEVEL, 1, std::nullopt},
    {4, 1, 10},
    {5, 1, 5},
    {6, 1, 1},
}};

struct Entry {
    int32_t objectType = 0;
    std::optional<int32_t> rate;
};

// Hands a rate out once.
struct Offer {
    std::optional<int32_t> rate;
    bool used = false;
    bool take(Entry& entry) {
        // An absent rate refuses just like a spent one, so a level without a first rate would hand
        // its second to the first free colour.
        if (!rate || used)
            return false;
        entry.rate = rate;
        used = true;
        return true;
    }
};

}  // namespace

RigLevelRates RigLevels::regular(double behind, double kick, double step) {
    // Searches from the highest row down so that the largest threshold reached wins: with kick 5
    // and step 5, 17 points behind passes 15 but not 20 and gives level 3.
    for (auto row = REGULAR.size(); row-- > 0;) {
        if (behind >= kick + static_cast<double>(row) * step)
            return REGULAR[row];
    }
    return {};
}

RigLevelRates RigLevels::locked() {
    return REGULAR[LOCKED_LEVEL - 1];
}

RigLevelRates RigLevels::easy(double percent, int32_t colors) {
    if (colors == 1 || colors == 2)
        return {13, std::nullopt, std::nullopt};
    if (colors != 3 && colors != 4 && colors != 5)
        return {};
    const bool three = colors == 3;
    if (percent >= 5)
        return {10, three ? 10 : 1, std::nullopt};
    if (percent >= -5)
        return {11, three ? 10 : 1, 10};
    return {12, 1, three ? 10 : 1};
}

int32_t RigLevels::easyChargeLevel(double percent) {
    if (percent >= 5)
        return 2;
    return percent >= -5 ? 4 : 6;
}

void RigLevels::divide(platform::Value& rates, const RigLevelRates& level) {
    if (!rates.is_array())
        return;
    std::vector<Entry> entries;
    for (const platform::Value& rate : rates)
        entries.push_back({ValueConvert::toInt32(ObjectUtil::member(rate, "objectType")), std::nullopt});
    ArrayUtil::shuffleSource(entries);
    Offer first{level.first};
    Offer second{level.second};
    for (Entry& entry : entries) {
        if (GoalManager::getObjectAmount(entry.objectType) <= 0 && !first.take(entry))
            second.take(entry);
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.objectType < b.objectType; });
    int32_t given = 0;
    int32_t unset = 0;
    for (const Entry& entry : entries) {
        given += entry.rate.value_or(0);
        unset += entry.rate ? 0 : 1;
    }
    // Five colours with 1 and 10 given leave 89 for three, 29 each, so the rates add up to 98.
    const int32_t share = unset > 0 ? (100 - given) / unset : 0;
    rates = platform::Value::array();
    for (const Entry& entry : entries)
        rates.push_back({{"rate", entry.rate.value_or(share)}, {"objectType", entry.objectType}});
}

}  // namespace dromly
