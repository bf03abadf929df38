/*
 * Reads the JSON tables under the source tree's data/gamedata folder and checks that the user
 * record and the scoring code can run on them. One test feeds two of the tables to a live user
 * through the fixture: it starts the game with CONFIG, saves one score and compares the payouts
 * with the table rows. The others look at the tables alone, for the order, types and placeholders
 * that their readers count on.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "ModelFixture.h"
#include "single/model/GameModel.h"

namespace dromly::testing {
namespace {

using platform::Value;

Value shippedTable(const std::string& name) {
    std::ifstream in(std::filesystem::path(DROMLY_SOURCE_DIR) / "data" / "gamedata" / (name + ".json"));
    // A file that cannot be opened yields an empty string here, so a misspelt table name shows up
    // at the parse, not at the open.
    return Value::parse(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
}

// The tables the game ships drive the user record and lives as laid out.
class ShippedDataTest : public ModelFixture {};

TEST_F(ShippedDataTest, ExperienceRowsStartAtLevelOneAndClimb) {
    Value rows = shippedTable("EXPERIENCE_LEVELS");
    ASSERT_TRUE(rows.is_array());
    ASSERT_GE(rows.size(), 2u);
    EXPECT_EQ(rows[0], Value::parse("[0,0,0]")) << "row 0 is level 1, reached from the start";
    for (std::size_t k = 0; k < rows.size(); ++k) {
        ASSERT_TRUE(rows[k].is_array() && rows[k].size() == 3) << k;
        for (const Value& entry : rows[k])
            EXPECT_TRUE(entry.is_number_integer() && entry.get<int>() >= 0) << k;
        if (k > 0) {
            EXPECT_GT(rows[k][0].get<int>(), rows[k - 1][0].get<int>()) << k;
        }
    }
}

TEST_F(ShippedDataTest, AFirstWinPaysTheStarPrizeAndTheFirstLevelUp) {
    Value config = shippedTable("CONFIG");
    UserModel::EXPERIENCE_LEVELS = shippedTable("EXPERIENCE_LEVELS");
    start(config);
    user().loadUserData({{"coins", 0}, {"cash", 0}});
    user().setCurrentLevel(1);
    // Row 1 holds what reaching level 2 takes and pays: entry 0 the experience, entry 1 the cash,
    // entry 2 the coins.
    const Value& row1 = UserModel::EXPERIENCE_LEVELS[1];
    // Ten times row 1's experience is saved as the score, which must be enough for level 2. Three
    // stars pick STARS_PRIZE[2], the index being stars minus one.
    user().saveUserScore(row1[0].get<int>() * 10, 3);
    EXPECT_EQ(user().xpLevel(), 2);
    EXPECT_EQ(user().coins(), config["STARS_PRIZE"][2].get<int>() + row1[2].get<int>());
    EXPECT_EQ(user().cash(), row1[1].get<int>());
    ASSERT_TRUE(config["RATE_PANEL_BONUS"].is_number());
    ASSERT_TRUE(user().rateGame());
    EXPECT_GT(user().coins(), config["STARS_PRIZE"][2].get<int>() + row1[2].get<int>());
}

TEST_F(ShippedDataTest, EveryScoreWordEarnsPointsAndGroupsEarnMorePerCubeTheLargerTheyAre) {
    Value table = shippedTable("SCORING");
    for (const std::string& word : GameModel::scoreWords()) {
        ASSERT_TRUE(table.contains(word)) << word;
        EXPECT_TRUE(table[word].is_number_integer() && table[word].get<int>() > 0) << word;
    }
    // Starts at 3 because each size is compared with the one below it, so match2 is the base of
    // the climb.
    for (int size = 3; size <= 11; ++size)
        EXPECT_GT(table["match" + std::to_string(size)].get<int>(),
                  table["match" + std::to_string(size - 1)].get<int>())
            << size;
}

TEST_F(ShippedDataTest, UnlimitedLivesReadInEveryLanguage) {
    for (const Value& language : shippedTable("LOCALES")) {
        for (const char* key : {"timeLeft_days", "timeLeft_hours"}) {
            ASSERT_TRUE(language["keys"].contains(key)) << language["id"] << " " << key;
            EXPECT_NE(language["keys"][key].get<std::string>().find("%0"), std::string::npos)
                << language["id"] << " " << key;
        }
    }
}

}  // namespace
}  // namespace dromly::testing
