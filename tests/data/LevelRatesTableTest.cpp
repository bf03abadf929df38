// The table of the levels' win rates in data/README.md is written by
// scripts/level-rates from a run of the bot over the packaged levels; it
// stands only as long as the levels it was played on.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/codec/Digest.h"

namespace {

const std::string SOURCE = DROMLY_SOURCE_DIR;
const std::string BEGIN = "<!-- level-rates: begin";
const std::string END = "<!-- level-rates: end -->";

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The part of the README between the script's markers; empty without them.
std::string recordedTable() {
    const std::string readme = readFile(SOURCE + "/data/README.md");
    const auto begin = readme.find(BEGIN);
    const auto end = readme.find(END);
    if (begin == std::string::npos || end == std::string::npos || end < begin)
        return {};
    return readme.substr(begin, end - begin);
}

struct Band {
    int first, last, low, high;
    double rate;
};

// "| 11–25 | 75–95 % | 300 | 255 | 85 % | ..." rows of the band table.
std::vector<Band> bandsOf(const std::string& table) {
    static const std::regex line(R"(\| (\d+)–(\d+) \| (\d+)–(\d+) % \| \d+ \| \d+ \| (\d+) % \|)");
    std::vector<Band> bands;
    for (std::sregex_iterator it(table.begin(), table.end(), line), end; it != end; ++it) {
        const std::smatch& m = *it;
        bands.push_back(
            {std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4]), std::stod(m[5])});
    }
    return bands;
}

TEST(LevelRatesTable, WasPlayedOnTheLevelsAsTheyStand) {
    const std::string table = recordedTable();
    ASSERT_FALSE(table.empty()) << "data/README.md has no table of win rates: run scripts/level-rates";
    std::smatch recorded;
    ASSERT_TRUE(std::regex_search(table, recorded, std::regex("LEVELS.json MD5: `([0-9a-f]{32})`")))
        << "the table names no digest of LEVELS.json: run scripts/level-rates";
    EXPECT_EQ(recorded[1].str(), platform::Digest::md5Hex(readFile(SOURCE + "/data/gamedata/LEVELS.json")))
        << "data/gamedata/LEVELS.json changed since its win rates were played: run scripts/level-rates";
    EXPECT_NE(table.find("--seed "), std::string::npos) << "the table names the seed it was played with";
}

// The first sixty levels fall band by band; from there on the zone's bands of
// about twenty levels mix in what came before and keep ranges of their own.
constexpr int FALLING_UNTIL = 60;
constexpr int LAST_LEVEL = 200;

TEST(LevelRatesTable, EveryBandLiesWithinItsRangeAndTheFirstOnesFall) {
    const std::vector<Band> bands = bandsOf(recordedTable());
    ASSERT_GE(bands.size(), 4u) << "the bands of the first zone";
    EXPECT_EQ(bands.front().first, 1);
    EXPECT_EQ(bands.back().last, LAST_LEVEL);
    for (std::size_t i = 0; i < bands.size(); ++i) {
        const Band& band = bands[i];
        const std::string name = std::to_string(band.first) + "-" + std::to_string(band.last);
        EXPECT_LE(band.low, band.rate) << name;
        EXPECT_LE(band.rate, band.high) << name;
        EXPECT_GE(band.low, 20) << name << ": no band is designed to be lost most of the time";
        if (i == 0)
            continue;
        const Band& before = bands[i - 1];
        EXPECT_EQ(band.first, before.last + 1) << name << " follows on";
        if (band.last <= FALLING_UNTIL) {
            EXPECT_LT(band.low, before.low) << name << ": its range falls below the band before";
            EXPECT_LT(band.high, before.high) << name << ": its range falls below the band before";
            EXPECT_LT(band.rate, before.rate) << name << ": harder than the band before";
        } else {
            EXPECT_TRUE(band.last - band.first + 1 >= 15 && band.last - band.first + 1 <= 25)
                << name << ": a band of about twenty levels";
        }
    }
}

}  // namespace
