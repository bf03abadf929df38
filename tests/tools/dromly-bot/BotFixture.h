#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "BotShell.h"
#include "core/utils/LogUtil.h"
#include "platform/value/Value.h"
#include "tests/tools/ToolRun.h"

namespace dromly::bot::testing {

// What a run of the runner's binary left.
struct BotOutput {
    int status = -1;
    std::string out;
    std::string err;
    std::vector<std::string> lines() const {
        std::vector<std::string> list;
        std::istringstream text(out);
        for (std::string line; std::getline(text, line);)
            list.push_back(line);
        return list;
    }
};

// The packaged game data with level rows of the tests' own, written where
// the runner can read it, and the runner started as a command.
class BotFixture : public ::testing::Test {
protected:
    // The game's own log lines of the runs played in the test's process.
    void SetUp() override {
        LogUtil::setConsole([](const std::string&) {});
    }
    void TearDown() override { LogUtil::setConsole(nullptr); }

    static const platform::Value& packagedData() {
        static const platform::Value data = [] {
            std::string error;
            auto read =
                BotShell::readGameData(std::string(DROMLY_BINARY_DIR) + "/data/mobileData.bin", error);
            EXPECT_TRUE(read) << error;
            return read ? *read : platform::Value::object();
        }();
        return data;
    }

    // The game data whose catalogue holds only these rows.
    static platform::Value withLevels(const platform::Value& rows) {
        platform::Value data = packagedData();
        data["LEVELS"] = rows;
        return data;
    }

    // A level row: [number, mode, star percents, settings, layout].
    static platform::Value levelRow(int number, int moves, const std::vector<std::string>& layout,
                                    const platform::Value& colors, const platform::Value& tasks,
                                    int score = 300) {
        platform::Value rows = platform::Value::array();
        for (const std::string& row : layout)
            rows.push_back(row);
        return platform::Value::array(
            {number,
             "tasks",
             {30, 60, 100},
             {{"score", score}, {"moves", moves}, {"objectTypes", colors}, {"tasks", tasks}},
             rows});
    }

    static platform::Value colorGoal(int color, int amount) {
        return platform::Value::array({{{"taskType", "colorTask"}, {"target", color}, {"amount", amount}}});
    }

    std::string writeFile(const std::string& name, const std::string& text) {
        const std::string path = _folder / name;
        toolrun::writeText(path, text);
        return path;
    }
    std::string writeData(const platform::Value& data) { return writeFile("data.json", data.dump()); }

    // The run printed these lines first.
    static void expectFirstLines(const BotOutput& run, const std::vector<std::string>& expected) {
        const std::vector<std::string> lines = run.lines();
        ASSERT_GE(lines.size(), expected.size()) << run.out;
        for (std::size_t i = 0; i < expected.size(); ++i)
            EXPECT_EQ(lines[i], expected[i]) << "line " << i;
    }

    BotOutput runBot(const std::vector<std::string>& args) {
        std::string command = std::string(DROMLY_BINARY_DIR) + "/tools/dromly-bot";
        for (const std::string& arg : args)
            command += " '" + arg + "'";
        const std::string out = _folder / "stdout";
        const std::string err = _folder / "stderr";
        command += " >'" + out + "' 2>'" + err + "'";
        BotOutput output;
        const int status = std::system(command.c_str());
        output.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        output.out = toolrun::readText(out);
        output.err = toolrun::readText(err);
        return output;
    }

    // The runner's replay of a level row over the packaged data, its boards
    // printed after the build and after each of the taps.
    BotOutput replayPrinted(const platform::Value& row, const std::string& taps,
                            const std::string& seed = "3") {
        const std::string data = writeData(packagedData());
        const std::string level = writeFile("level.json", row.dump());
        return runBot(
            {"replay", "--data", data, "--level", level, "--seed", seed, "--taps", taps, "--print"});
    }

private:
    toolrun::TempDir _folder;
};

}  // namespace dromly::bot::testing
