/*
 * Checks that Background picks a level's picture from the static BACKGROUNDS table, and falls back
 * to back1 when no usable entry reaches the level.
 */
#include <gtest/gtest.h>

#include <string>

#include "single/view/game/Background.h"

namespace dromly {
namespace {

class BackgroundChoice : public ::testing::Test {
protected:
    // The table is static and would otherwise carry over into the next test.
    void TearDown() override { Background::BACKGROUNDS = nullptr; }
};

TEST_F(BackgroundChoice, EachLevelTakesTheFirstEntryThatReachesIt) {
    Background::BACKGROUNDS = platform::Value::parse(R"([{"level": 20, "bg": 2}, {"level": 40, "bg": 3}])");
    const std::pair<int, std::string> cases[] = {{1, "back2"},  {20, "back2"}, {21, "back3"},
                                                 {40, "back3"}, {41, "back1"}, {500, "back1"}};
    // An entry's level is its inclusive upper bound: 20 still gets back2, 21 moves on to back3,
    // and 41 is past both.
    for (const auto& [level, name] : cases)
        EXPECT_EQ(Background::getBackgroundForLevel(level), name) << level;
}

TEST_F(BackgroundChoice, WithoutATableOrWithBrokenEntriesEveryLevelGetsTheFirstPicture) {
    EXPECT_EQ(Background::getBackgroundForLevel(7), "back1");
    Background::BACKGROUNDS =
        platform::Value::parse(R"([{"level": "x", "bg": 2}, {"bg": 4}, 7, {"level": 9, "bg": 5}])");
    EXPECT_EQ(Background::getBackgroundForLevel(7), "back5") << "broken entries are passed over";
    Background::BACKGROUNDS = platform::Value::parse(R"({"level": 9})");
    EXPECT_EQ(Background::getBackgroundForLevel(7), "back1");
}

}  // namespace
}  // namespace dromly
