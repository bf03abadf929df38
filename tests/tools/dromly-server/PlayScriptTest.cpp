#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "ServerProcess.h"
#include "tests/support/TempFolder.h"

namespace {

struct GameRun {
    int code = -1;
    std::string out;
    std::string err;
};

// scripts/play without its set-up and build steps, on this build tree.
GameRun runGame(const std::string& arguments, const TempFolder& folder) {
    auto out = folder.path() / "out.txt";
    auto err = folder.path() / "err.txt";
    std::string command =
        "cd '" + std::string(DROMLY_SOURCE_DIR) +
        "' && env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "
        "DROMLY_BUILD_DIR='" +
        std::string(DROMLY_BINARY_DIR) + "' scripts/run-game " + arguments + " >'" + out.string() + "' 2>'" +
        err.string() + "'";
    int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, servertest::readFile(out.string()),
            servertest::readFile(err.string())};
}

bool somethingListensOn(int port) {
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    bool connected = connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(s);
    return connected;
}

TEST(PlayScript, TheGameRunsAgainstAServerInThePlayersFolderThatStopsWithIt) {
    TempFolder folder;
    auto storage = folder.path() / "player";
    for (const char* frames : {"40", "20"}) {
        SCOPED_TRACE(frames);
        GameRun run = runGame(
            "--headless --frames " + std::string(frames) + " --storage '" + storage.string() + "'", folder);
        ASSERT_EQ(run.code, 0) << run.err;
        EXPECT_NE(run.err.find(std::string(frames) + " frames"), std::string::npos) << run.err;
        std::smatch address;
        ASSERT_TRUE(
            std::regex_search(run.out, address, std::regex(R"(game server at http://127\.0\.0\.1:(\d+))")))
            << run.out;
        EXPECT_FALSE(somethingListensOn(std::stoi(address[1]))) << "the server outlived the game";
        // The same database both times, in the player's folder.
        EXPECT_EQ(servertest::rows((storage / "dromly-server.db").string(),
                                   "SELECT count(*) FROM sqlite_master WHERE name = 'players'"),
                  (std::vector<std::vector<std::string>>{{"1"}}));
    }
}

TEST(PlayScript, AGameThatFailsStillStopsTheServer) {
    TempFolder folder;
    GameRun run =
        runGame("--headless --frames -1 --storage '" + (folder.path() / "p").string() + "'", folder);
    EXPECT_EQ(run.code, 2) << "the game's own exit status";
    std::smatch address;
    ASSERT_TRUE(
        std::regex_search(run.out, address, std::regex(R"(game server at http://127\.0\.0\.1:(\d+))")));
    EXPECT_FALSE(somethingListensOn(std::stoi(address[1])));
}

}  // namespace

// The store of a played game sells the server catalogue's products (all
// nine of them, at its prices); a file of the player's own replaces that.
TEST(PlayScript, TheStoreSellsTheServerCatalogueUnlessTheArgumentsScriptItThemselves) {
    TempFolder folder;
    const std::string storage = " --storage '" + (folder.path() / "player").string() + "'";
    GameRun played = runGame("--headless --frames 120" + storage, folder);
    ASSERT_EQ(played.code, 0) << played.err;
    EXPECT_NE(played.err.find("billing products: 9 of 9 sold"), std::string::npos) << played.err;

    const auto own = folder.path() / "own.json";
    std::ofstream(own)
        << R"({"billing": {"openPrice": "", "products": [{"id": "com.tolvane.dromly.coins1", "price": "$1"}]}})";
    GameRun scripted = runGame("--headless --frames 120 --sandbox '" + own.string() + "'" + storage, folder);
    ASSERT_EQ(scripted.code, 0) << scripted.err;
    EXPECT_NE(scripted.err.find("billing products: 1 of 9 sold"), std::string::npos) << scripted.err;
}
