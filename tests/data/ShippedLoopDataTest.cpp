// The end-game loop's tables as the game reads them from the packaged data:
// every set number has a description that the loop can deal from (gift boxes
// at its reward positions, the last one the set's last, a weight range for
// every position), and the pools hold shipped levels ranked by the win rates
// the bot recorded in data/README.md, easier pools never below harder ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/value/Value.h"
#include "tests/support/GameDataFile.h"

namespace {

using dromly::testing::packagedTable;
using platform::Value;

// Two tests hold the packaged tables against what they must agree with. The first walks END_GAME,
// using holds to match a set number or a position to the range that covers it. The second joins
// LEVEL_POOL with the level numbers from shippedLevels and the percentages that recordedRates
// parses out of the README. The order of POOLS matters there: the bounds are collected in this
// order and then compared by index, so the names must run from easiest to hardest.
const std::vector<std::string> POOLS = {"EASY", "MEDIUM", "HARD"};
// The helper names a gift box may hold; a box naming any other helper fails the first test.
const std::set<std::string> BOOSTERS = {"booster1", "booster2", "booster3",  "booster4",
                                        "areaBomb", "stripes",  "colorBomb", "movesBonus"};

// Level -> recorded win rate in percent, from the README's table of levels.
std::map<int, int> recordedRates() {
    // The README comes from the source tree, not from the build's data directory. If it can't be
    // opened the text stays empty, neither marker is found and the caller gets an empty map, which
    // it reports itself.
    std::ifstream in(std::string(DROMLY_SOURCE_DIR) + "/data/README.md");
    std::stringstream text;
    text << in.rdbuf();
    const std::string readme = text.str();
    const auto begin = readme.find("<!-- level-rates: begin");
    const auto end = readme.find("<!-- level-rates: end");
    std::map<int, int> rates;
    if (begin == std::string::npos || end == std::string::npos)
        return rates;
    const std::string table = readme.substr(begin, end - begin);
    // A row "| 12 | 3 | 20 | 85 % |" gives level 12 the rate 85. Heading and ruler lines have no
    // digits in these columns and don't match. The match starts at the newline before the row and
    // stops at a pipe, which leaves the next row's newline free to start the next match.
    static const std::regex row(R"(\n\| (\d+) \| \d+ \| \d+ \| (\d+) % \|)");
    // The iterator keeps references into table and row, so both must be named objects that outlive
    // the loop. If a level is listed twice, the later row wins.
    for (std::sregex_iterator it(table.begin(), table.end(), row), last; it != last; ++it)
        rates[std::stoi((*it)[1])] = std::stoi((*it)[2]);
    return rates;
}

std::set<int> shippedLevels() {
    std::set<int> numbers;
    for (const Value& row : packagedTable("LEVELS", Value::array()))
        if (row.is_array() && !row.empty() && row[0].is_number())
            numbers.insert(row[0].get<int>());
    return numbers;
}

// Both ends are inclusive: [1, 5] holds 5 but not 6. Anything that isn't a pair counts as holding
// nothing. The bounds are compared as doubles, so an upper bound beyond the range of int still
// works.
bool holds(const Value& range, int n) {
    return range.is_array() && range.size() == 2 && range[0].get<double>() <= n &&
           n <= range[1].get<double>();
}

TEST(ShippedLoopData, EverySetHasADescriptionTheLoopCanDealFrom) {
    const Value endGame = packagedTable("END_GAME", nullptr);
    ASSERT_TRUE(endGame.is_object()) << "the packaged data has no END_GAME";
    const Value& info = endGame["info"];
    ASSERT_TRUE(info.is_array());
    // Samples rather than a full sweep: the first sets, two later ones and the largest 32-bit int,
    // which only a range reaching at least that far can hold.
    for (int set : {1, 2, 3, 50, 1000, 2147483647}) {
        auto entry =
            std::find_if(info.begin(), info.end(), [set](const Value& e) { return holds(e["range"], set); });
        ASSERT_NE(entry, info.end()) << "no description for set " << set;
    }
    // Every description is checked here, including those that no sampled set number reached.
    for (const Value& entry : info) {
        SCOPED_TRACE(entry["range"].dump());
        const int numLevels = entry["numLevels"].get<int>();
        EXPECT_EQ(numLevels, 15);
        EXPECT_EQ(entry["rewardLevels"], Value::parse("[5, 10, 15]"));
        // Boxes and reward positions belong together by index, so three positions need exactly
        // three boxes.
        ASSERT_EQ(entry["rewards"].size(), entry["rewardLevels"].size());
        for (const Value& box : entry["rewards"]) {
            EXPECT_FALSE(box.empty());
            // A box may leave out "helpers" and hold something else, but it may not be empty.
            for (const Value& helper : box.value("helpers", Value::array()))
                EXPECT_TRUE(BOOSTERS.contains(helper["helper"].get<std::string>())) << helper.dump();
        }
        EXPECT_GT(entry["winCoinReward"].get<int>(), 0);
        EXPECT_TRUE(entry["exactPreset"].is_array());
        // Positions count from 1 up to and including numLevels. The first range that holds the
        // position is the one checked, and it needs three weights, as many as POOLS has names.
        for (int position = 1; position <= numLevels; ++position) {
            const Value& ranges = entry["difficultyProbability"];
            auto range = std::find_if(ranges.begin(), ranges.end(), [position](const Value& r) {
                return holds(r["levelsRange"], position);
            });
            ASSERT_NE(range, ranges.end()) << "no weights for position " << position;
            EXPECT_EQ((*range)["difficultyChance"].size(), 3u);
        }
    }
    for (const char* delay : {"autoCloseTime", "iceMeltDelayBeforeGiftBox", "delayBeforeCloseButtonEnabled",
                              "delayBeforeCloseButtonEnabledWithGiftBox"})
        EXPECT_TRUE(endGame[delay].is_number()) << delay;
    EXPECT_TRUE(endGame["RIG_SYSTEM_SEGMENTS_EGL"].is_array());
}

TEST(ShippedLoopData, ThePoolsRankShippedLevelsByTheirRecordedWinRates) {
    const Value pool = packagedTable("LEVEL_POOL", nullptr);
    ASSERT_TRUE(pool.is_object()) << "the packaged data has no LEVEL_POOL";
    const std::map<int, int> rates = recordedRates();
    ASSERT_FALSE(rates.empty()) << "data/README.md has no table of win rates";
    const std::set<int> shipped = shippedLevels();
    std::vector<std::pair<int, int>> bounds;  // the lowest and highest rate of each pool
    for (const std::string& name : POOLS) {
        SCOPED_TRACE(name);
        const Value& levels = pool[name];
        ASSERT_TRUE(levels.is_array());
        // A set draws at most 15 levels from one pool.
        EXPECT_GE(levels.size(), 15u);
        // The opposite ends of the percent scale, so the first level replaces both: rates 80 and
        // 92 give the bounds {80, 92}.
        int low = 100, high = 0;
        for (const Value& level : levels) {
            const int number = level.get<int>();
            EXPECT_TRUE(shipped.contains(number)) << number << " is not a shipped level";
            // This one stops the test, because rates.at below would throw for a level without a
            // rate; a level that isn't shipped is only noted and the loop goes on.
            ASSERT_TRUE(rates.contains(number)) << number << " has no recorded win rate";
            low = std::min(low, rates.at(number));
            high = std::max(high, rates.at(number));
        }
        bounds.push_back({low, high});
    }
    // The worst easy level must reach the best medium one, and a tie passes: easy from 70 and
    // medium up to 70 is fine, easy from 69 is not. Each pool has its entry in bounds by now,
    // since a failed ASSERT would have left the test earlier.
    EXPECT_GE(bounds[0].first, bounds[1].second) << "an easy level is rated below a medium one";
    EXPECT_GE(bounds[1].first, bounds[2].second) << "a medium level is rated below a hard one";
}

}  // namespace
