/*
 * Starts the built game as a separate process through the shell, with a development server beside
 * it, and checks the first launch, a later launch without the server, and a launch that never had
 * one. The game is judged only from outside: its exit code, the log lines on its standard error,
 * the server's players table and the AMF3 files in its storage folder. Runs given the same storage
 * folder behave as launches on one device, which is how the second launch finds its player and
 * game data.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "ServerProcess.h"
#include "platform/codec/Amf3.h"
#include "tests/support/TempFolder.h"

namespace {

// The build directory comes from a macro the build defines.
const std::string DROMLY = std::string(DROMLY_BINARY_DIR) + "/app/dromly";

// The code stays -1 unless the command ended by a normal exit; err holds all the run wrote to
// standard error, and the checks print it when they fail.
struct GameRun {
    int code = -1;
    std::string err;
};

// The game as its own process, headless, as a player's machine starts it.
GameRun dromly(const std::string& arguments, const TempFolder& folder) {
    // Both files are overwritten by the next run in the same folder, so the text is read into the
    // result before returning.
    auto out = folder.path() / "out.txt";
    auto err = folder.path() / "err.txt";
    // The display variables are removed and SDL is given its offscreen and dummy drivers, so the
    // run needs neither a screen nor a sound device. The arguments go to the shell as they are, so
    // callers put quotes round paths themselves.
    std::string command =
        "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" + DROMLY +
        "' " + arguments + " >'" + out.string() + "' 2>'" + err.string() + "'";
    // std::system returns a wait status, not the exit code: on Linux an exit with 3 comes back as
    // 768, and WEXITSTATUS turns it into 3 again.
    int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, servertest::readFile(err.string())};
}

// The game's own log lines of the loading chain.
std::vector<std::string> chainLines(const std::string& log) {
    // Keeps the lines in the order they were logged and drops those of other parts, so the sound
    // checks search the full log instead.
    std::vector<std::string> found;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("LoadController,", 0) == 0 || line.rfind("StartScreen,", 0) == 0)
            found.push_back(line);
    return found;
}

// A prefix is enough to match, so "LoadController,handOver," stands for a hand-over to any place.
bool has(const std::vector<std::string>& lines, const std::string& prefix) {
    for (const auto& line : lines)
        if (line.rfind(prefix, 0) == 0)
            return true;
    return false;
}

// Bytes that do not decode give a default Value instead of an error.
platform::Value storedFile(const std::filesystem::path& path) {
    std::string bytes = servertest::readFile(path.string());
    auto decoded = platform::Amf3::decode(
        platform::ByteView(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    return decoded ? decoded.value() : platform::Value();
}

TEST(StartUpEndToEnd, AFirstLaunchBecomesAGuestAndTheNextLaunchWithoutTheServerStartsFromTheDevice) {
    TempFolder folder;
    auto storage = folder.path() / "player";
    servertest::ServerProcess server((folder.path() / "server.db").string(),
                                     {"--data", servertest::GAME_DATA});
    ASSERT_TRUE(server.start());

    // The frame limit makes the game end by itself, so the call returns and an exit code of 0 can
    // be expected.
    GameRun first = dromly(
        "--headless --frames 240 --server " + server.url() + " --storage '" + storage.string() + "'", folder);
    ASSERT_EQ(first.code, 0) << first.err;
    auto lines = chainLines(first.err);
    // The id is taken from the server's table and then looked for in the log and the stored file,
    // which shows that both sides mean the same guest.
    auto players = servertest::rows(server.database(), "SELECT user_id FROM players");
    ASSERT_EQ(players.size(), 1u) << first.err;
    const std::string guest = players[0][0];
    EXPECT_NE(guest.find("GUEST"), std::string::npos);
    EXPECT_TRUE(has(lines, "LoadController,userLoaded," + guest + ",startUpReply")) << first.err;
    // A guest online is offered the sign-in choices.
    EXPECT_TRUE(has(lines, "LoadController,handOver,showButtons")) << first.err;
    EXPECT_TRUE(has(lines, "StartScreen,showButtons")) << first.err;
    // The menu music plays from the application's own files.
    EXPECT_NE(first.err.find("SoundsMap,playing,menuMusic"), std::string::npos) << first.err;
    EXPECT_EQ(first.err.find("Sound IO Error"), std::string::npos) << first.err;
    EXPECT_EQ(first.err.find("Sound loading failed!"), std::string::npos) << first.err;
    EXPECT_FALSE(has(lines, "LoadController,no fresh game data")) << "the data file was downloaded";

    platform::Value users = storedFile(storage / "com.tolvane.DromlySO");
    EXPECT_EQ(users["activeUser"], guest);
    EXPECT_TRUE(users["users"][guest]["userData"].is_object()) << "the player's record is kept";
    // Read before the second run, so the revision is the one the first launch stored. If it is 7,
    // the second launch must log "using the stored game data,rev,7".
    platform::Value cache = storedFile(storage / "com.tolvane.DromlySOGameData");
    EXPECT_EQ(cache["version"], "v10.0.680");
    EXPECT_GT(cache["rev"].get<int>(), 0);
    EXPECT_TRUE(cache["data"]["CONFIG"].is_object());

    // The second run gets the same address and storage, but nobody answers there any more; what it
    // shows can only come from the device.
    server.stop();
    GameRun second = dromly(
        "--headless --frames 240 --server " + server.url() + " --storage '" + storage.string() + "'", folder);
    ASSERT_EQ(second.code, 0) << second.err;
    lines = chainLines(second.err);
    EXPECT_TRUE(has(lines, "LoadController,start-up call failed")) << second.err;
    EXPECT_TRUE(has(
        lines, "LoadController,using the stored game data,rev," + std::to_string(cache["rev"].get<int>())))
        << second.err;
    // The last field names the source of the player: localCache here, startUpReply in the first
    // launch.
    EXPECT_TRUE(has(lines, "LoadController,userLoaded," + guest + ",localCache")) << second.err;
    EXPECT_TRUE(has(lines, "LoadController,handOver,")) << second.err;
}

// An address as many people type it, with a slash at its end, or with a
// doubled slash the server takes as one: the same first launch as without.
TEST(StartUpEndToEnd, AServerAddressWithATrailingSlashGivesTheSameFirstLaunch) {
    // Each ending gets its own folder, storage and server, since a second pass over the same
    // storage would no longer be a first launch. The trace names the ending in a failure.
    for (const char* tail : {"/", "//"}) {
        SCOPED_TRACE(tail);
        TempFolder folder;
        auto storage = folder.path() / "player";
        servertest::ServerProcess server((folder.path() / "server.db").string(),
                                         {"--data", servertest::GAME_DATA});
        ASSERT_TRUE(server.start());
        GameRun first = dromly("--headless --frames 240 --server " + server.url() + tail + " --storage '" +
                                   storage.string() + "'",
                               folder);
        ASSERT_EQ(first.code, 0) << first.err;
        auto players = servertest::rows(server.database(), "SELECT user_id FROM players");
        ASSERT_EQ(players.size(), 1u) << first.err;
        const std::string guest = players[0][0];
        auto lines = chainLines(first.err);
        EXPECT_TRUE(has(lines, "LoadController,userLoaded," + guest + ",startUpReply")) << first.err;
        EXPECT_FALSE(has(lines, "LoadController,no fresh game data")) << "the data file was downloaded";
        EXPECT_EQ(storedFile(storage / "com.tolvane.DromlySO")["activeUser"], guest);
    }
}

TEST(StartUpEndToEnd, AFirstLaunchWithNoServerAtAllAsksToTryAgain) {
    TempFolder folder;
    // Started and stopped again just to have an address at which nothing listens.
    servertest::ServerProcess server((folder.path() / "server.db").string());
    ASSERT_TRUE(server.start());
    server.stop();
    GameRun run = dromly("--headless --frames 240 --server " + server.url() + " --storage '" +
                             (folder.path() / "player").string() + "'",
                         folder);
    // Failing to reach a server is not a failed run: the game goes on to its last frame and exits
    // with 0.
    ASSERT_EQ(run.code, 0) << run.err;
    auto lines = chainLines(run.err);
    // With neither a reply nor a stored player, loading still ends, but with the id
    // "unidentified", so there must be no hand-over and the alert is shown instead.
    EXPECT_TRUE(has(lines, "LoadController,userLoaded,unidentified,localCache")) << run.err;
    EXPECT_FALSE(has(lines, "LoadController,handOver")) << "nobody to play as";
    EXPECT_TRUE(has(lines, "LoadController,serverErrorAlert,simpleError")) << run.err;
}

}  // namespace
