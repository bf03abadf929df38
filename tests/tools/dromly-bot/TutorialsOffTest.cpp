// The runner plays with the tutorials off: the shipped levels that teach
// with tutorial steps play out the same, run for run, as over game data
// without a single step, so the level rates it measures owe nothing to them.
#include "BotFixture.h"

namespace dromly::bot::testing {
namespace {

class TutorialsOffTest : public BotFixture {
protected:
    // Each run the runner printed, without the time it took.
    static std::vector<platform::Value> runsOf(const BotOutput& output) {
        std::vector<platform::Value> runs;
        for (const std::string& line : output.lines()) {
            platform::Value run = platform::Value::parse(line);
            run.erase("ms");
            runs.push_back(std::move(run));
        }
        return runs;
    }
};

TEST_F(TutorialsOffTest, TheShippedTutorialLevelsPlayAsIfTheGameDataHadNoSteps) {
    const platform::Value& shipped = packagedData();
    ASSERT_TRUE(shipped["TUTORIALS"].is_array());
    // Levels 1 to 17 teach with steps on the board: clicks, bombs, a booster.
    int steps = 0;
    for (const platform::Value& step : shipped["TUTORIALS"]) {
        const std::string id = step["id"].get<std::string>();
        steps += id.rfind("level1_", 0) == 0 || id.rfind("level3_", 0) == 0 || id.rfind("level17_", 0) == 0;
    }
    ASSERT_GE(steps, 9) << "the levels played have steps of their own";
    platform::Value without = shipped;
    without["TUTORIALS"] = platform::Value::array();
    const std::string withSteps = writeFile("with.json", shipped.dump());
    const std::string withoutSteps = writeFile("without.json", without.dump());
    const std::vector<std::string> play = {"play", "--levels", "1-17", "--seed", "5", "--runs", "2"};
    std::vector<std::string> first = play, second = play;
    first.insert(first.end(), {"--data", withSteps});
    second.insert(second.end(), {"--data", withoutSteps});
    const BotOutput taught = runBot(first);
    const BotOutput bare = runBot(second);
    ASSERT_EQ(taught.status, 0) << taught.err;
    ASSERT_EQ(bare.status, 0) << bare.err;
    const std::vector<platform::Value> withRuns = runsOf(taught), withoutRuns = runsOf(bare);
    EXPECT_EQ(withRuns.size(), 34u) << taught.out;
    EXPECT_EQ(withRuns, withoutRuns);
    EXPECT_EQ(taught.err.find("Tutorial"), std::string::npos) << taught.err;
}

}  // namespace
}  // namespace dromly::bot::testing
