// The end-game loop's record as the game as `main` starts it meets it,
// against the development server: the set the server holds for a player
// comes back with the start-up reply, the device keeps it under "egl", the
// set's deadline is asked for while released levels wait unplayed, and the
// next start without the server plays on from the device's copy.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "ReturningPlayer.h"
#include "ServerProcess.h"
#include "platform/codec/Amf3.h"
#include "platform/net/CurlHttpClient.h"
#include "tests/support/TempFolder.h"

namespace {

using platform::Value;

const std::string DROMLY = std::string(DROMLY_BINARY_DIR) + "/app/dromly";

// The game as its own process, headless; its log.
std::string runGame(const std::string& arguments, const TempFolder& folder) {
    const auto err = folder.path() / "err.txt";
    const std::string command =
        "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" + DROMLY +
        "' --headless --frames 240 " + arguments + " >/dev/null 2>'" + err.string() + "'";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << servertest::readFile(err.string());
    return servertest::readFile(err.string());
}

Value deviceLoop(const std::filesystem::path& storage, const std::string& player) {
    const std::string bytes = servertest::readFile((storage / "com.tolvane.DromlySO").string());
    auto decoded = platform::Amf3::decode(
        platform::ByteView(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    return decoded ? decoded.value()["users"][player]["egl"] : Value();
}

TEST(LoopRecordEndToEnd, TheServersSetIsKeptOnTheDeviceAndItsDeadlineAskedFor) {
    TempFolder folder;
    const auto storage = folder.path() / "player";
    servertest::ServerProcess server((folder.path() / "server.db").string(),
                                     {"--data", servertest::GAME_DATA});
    ASSERT_TRUE(server.start());
    platform::CurlHttpClient client;
    const std::string player = servertest::writeReturningPlayer(client, server, storage, folder.path());
    auto call = [](const char* endpoint, const Value& params) {
        return Value{
            {"endpoint", endpoint}, {"params", params}, {"isEncrypted", false}, {"pendingAnswer", false}};
    };
    // A set of set 1000's wrapped seed, its first position won and the second lost once, closely.
    servertest::callApi(client, server, "processCalls",
                        {call("single/startEndGame", {{"seed", -1294966296}, {"level_count", 15}}),
                         call("single/completeEndGame",
                              {{"end_game_level", 1}, {"awards_data", nullptr}, {"set_complete", false}}),
                         call("single/failEndGame", {{"end_game_level", 2}, {"is_close", true}})},
                        player);

    const std::string online =
        runGame("--server " + server.url() + " --storage '" + storage.string() + "'", folder);
    const Value kept = deviceLoop(storage, player);
    ASSERT_TRUE(kept.is_object()) << online;
    EXPECT_EQ(kept["seed"], -1294966296);
    EXPECT_EQ(kept["current_level"], 2);
    EXPECT_EQ(kept["active"], true);
    EXPECT_EQ(kept["history"], Value::parse("[[1,1,0,0],[2,0,1,1]]"));
    // Released levels wait unplayed: the set's deadline was asked for and set.
    const auto stored =
        servertest::rows(server.database(), "SELECT json_extract(end_game, '$.expire') FROM players");
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_GT(std::stoll(stored[0][0]), 0) << online;

    server.stop();
    const std::string offline =
        runGame("--server " + server.url() + " --storage '" + storage.string() + "'", folder);
    const Value again = deviceLoop(storage, player);
    EXPECT_EQ(again["seed"], -1294966296) << offline;
    EXPECT_EQ(again["current_level"], 2);
    EXPECT_EQ(again["history"], kept["history"]);
}

}  // namespace
