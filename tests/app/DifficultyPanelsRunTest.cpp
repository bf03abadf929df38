// The difficulty system's debug display as the binary shows it: a game data
// file that switches the debug display on and tunes every attempt at level 4
// is served by the development server; the level played from it shows the
// statistics and rate panels over the board and the labels on the cubes.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/value/Value.h"
#include "tests/support/GameRunFixture.h"
#include "tests/tools/dromly-server/ServerProcess.h"

namespace dromly {
namespace {

using platform::Value;

constexpr int32_t LEVEL = 4;

class DifficultyPanelsRun : public testing::GameRunFixture {
protected:
    // The packaged game data with level 4 rigged, its every attempt tuned and
    // the debug display on.
    std::filesystem::path debugGameData() {
        const std::filesystem::path json = folder.path() / "gamedata.json";
        const std::filesystem::path data = folder.path() / "gamedata.bin";
        const std::string tool = "'" + (BUILD / "tools" / "dromly-data").string() + "'";
        EXPECT_EQ(testing::shell(tool + " decode '" + servertest::GAME_DATA + "' > '" + json.string() + "'"),
                  0);
        Value gameData = Value::parse(std::ifstream(json));
        for (Value& row : gameData["LEVELS"]) {
            if (row.is_array() && row[0] == LEVEL)
                row[3]["isRigged"] = true;
        }
        Value& rig = gameData["RIG_SYSTEM_DATA"];
        rig["RIG_SYSTEM_ENABLED"] = true;
        rig["DEBUG_RIG_SYSTEM"] = true;
        rig["RIG_SYSTEM_SEGMENTS"] = Value::array(
            {{{"levelsRange", {LEVEL, LEVEL}},
              {"attempts", Value::array({{{"range", {1, 999}}, {"rigChance", 1}, {"closeChance", {0, 1}}}})},
              {"easyMode", {{"failedAttempts", 999}, {"attempts", Value::array()}}}}});
        std::ofstream(json) << gameData.dump();
        EXPECT_EQ(testing::shell(tool + " encode --zlib '" + json.string() + "' > '" + data.string() + "'"),
                  0);
        return data;
    }
};

TEST_F(DifficultyPanelsRun, ARiggedLevelShowsBothPanelsOverTheBoardAndTheCubesLabels) {
    // A new player, whom the server knows from the first start-up on.
    servertest::ServerProcess server((folder.path() / "server.db").string(),
                                     {"--data", debugGameData().string()});
    ASSERT_TRUE(server.start());
    const std::filesystem::path shots = BUILD / "screenshots";
    std::filesystem::create_directories(shots);
    for (const char* window : {"450x800", "768x1024"}) {
        SCOPED_TRACE(window);
        const std::string shot = (shots / ("difficulty_panels_" + std::string(window) + ".png")).string();
        std::filesystem::remove_all(storage);
        std::filesystem::create_directories(storage);
        const testing::BinaryRun run =
            runBinary("--headless --seed 3 --server '" + server.url() + "' --window " + window +
                      " --storage '" + storage.string() + "' --level " + std::to_string(LEVEL) +
                      " --frames 620 --screenshot '" + shot + "@600'");
        ASSERT_EQ(run.code, 0) << run.err;
        EXPECT_EQ(run.err.find("missing"), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("screen gameScreen"), std::string::npos) << run.err;
        // The statistics panel's lines, the rate panel's fields and the mode
        // figures of an attempt the segment tuned.
        for (const char* text : {"\"MATCHES NEEDED: ", "\"MOVES LEFT: 17(100%)\"", "\"RIG ACTIVE: ",
                                 "\"WIN IN 4 MOVES: false [0]\"", "\"R=", "\"P=0\"", "6.Rig mode: regular",
                                 // A red cube still needed, at a third of a move.
                                 "\"0.3\""})
            EXPECT_NE(run.err.find(text), std::string::npos) << text << "\n" << run.err;
        EXPECT_TRUE(std::filesystem::exists(shot));
    }
}

}  // namespace
}  // namespace dromly
