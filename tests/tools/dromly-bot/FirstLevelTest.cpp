// The shipped level 1 teaches the tap: its fixed board holds one red group
// that is the whole goal, so one tap on it wins whatever the seed, and a
// newcomer's first run can be scripted.
#include "BotFixture.h"

namespace dromly::bot::testing {
namespace {

class FirstLevelTest : public BotFixture {};

TEST_F(FirstLevelTest, OneTapOnTheRedGroupWinsTheShippedFirstLevelWhateverTheSeed) {
    const platform::Value& levels = packagedData()["LEVELS"];
    ASSERT_TRUE(levels.is_array() && !levels.empty());
    const std::string row = writeFile("level1.json", levels[0].dump());
    for (const char* seed : {"1", "34", "9000"}) {
        const BotOutput run = runBot({"replay", "--level", row, "--seed", seed, "--taps", "3,3"});
        ASSERT_EQ(run.status, 0) << run.err;
        const auto lines = run.lines();
        ASSERT_FALSE(lines.empty());
        const platform::Value result = platform::Value::parse(lines.back());
        EXPECT_EQ(result["result"], "win") << "seed " << seed;
        EXPECT_EQ(result["moves"], 1) << "seed " << seed;
        EXPECT_GE(result["stars"].get<int>(), 1) << "seed " << seed << ": the win passes the level";
    }
}

}  // namespace
}  // namespace dromly::bot::testing
