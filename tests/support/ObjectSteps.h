#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace dromly::testing {

// What the bubbles of a step lie on: cells of its object kinds, the clock of
// a time level, the row through which new cubes enter a board that falls
// upwards, or the columns through which a board's jewels drop in.
enum class Shows { Objects, Clock, EntryRow, DropColumns };

// A tutorial step that introduces one of the zone's objects: its level, the
// object kinds (type ids, as the board reports them at the level start) its
// board bubbles lie on, and what else it shows when it has none. The first
// step of a level opens its chain; the others follow in order.
struct ObjectStep {
    std::string id;
    int32_t level;
    std::set<int64_t> kinds;
    Shows shows = Shows::Objects;
};

inline std::set<int64_t> kindsFrom(int64_t first, int64_t last) {
    std::set<int64_t> kinds;
    for (int64_t kind = first; kind <= last; ++kind)
        kinds.insert(kind);
    return kinds;
}

// Every such step, in the order of the tutorial data.
inline const std::vector<ObjectStep>& objectSteps() {
    static const std::vector<ObjectStep> steps = {
        {"level61_1_chameleon", 61, kindsFrom(521, 526)},
        {"level61_2_timebomb", 61, kindsFrom(501, 506)},
        {"level61_3_babypenguin", 61, kindsFrom(201, 205)},
        {"level62_1_stone", 62, {410}},
        {"level63_1_anchor", 63, kindsFrom(431, 436)},
        {"level64_1_ice", 64, kindsFrom(531, 536)},
        {"level65_1_cage", 65, {409}},
        {"level66_1_igloo", 66, {401}},
        {"level66_2_igloo2", 66, {402}},
        {"level67_1_oil", 67, {423}},
        {"level69_1_mystery", 69, kindsFrom(441, 446)},
        {"level70_1_boss", 70, {405}},
        {"level71_1_ship", 71, {408, 427}},
        {"level71_2_minion", 71, {424}},
        {"level72_1_time", 72, {}, Shows::Clock},
        {"level74_1_anchormarked", 74, kindsFrom(551, 556)},
        {"level76_1_icemarked", 76, kindsFrom(541, 546)},
        {"level78_1_stones", 78, kindsFrom(411, 414)},
        {"level82_1_oilfish", 82, {426, 561, 562, 563, 564, 565}},
        {"level85_1_oilrig", 85, {422}},
        {"level88_1_snowball", 88, {406, 407}},
        {"level92_1_icecream", 92, {400}},
        {"level95_1_cone", 95, {425}},
        {"level102_1_droppenguins", 102, kindsFrom(201, 205)},
        {"level105_1_antigravity", 105, {}, Shows::EntryRow},
        {"level108_1_dropcolumns", 108, {}, Shows::DropColumns},
    };
    return steps;
}

// The levels that open a chain, in order.
inline std::vector<int32_t> objectStepLevels() {
    std::vector<int32_t> levels;
    for (const ObjectStep& step : objectSteps())
        if (levels.empty() || levels.back() != step.level)
            levels.push_back(step.level);
    return levels;
}

}  // namespace dromly::testing
