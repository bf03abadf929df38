// The development server's pictures: only plain files of its pictures
// folder, whatever the address tries.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "ServerProcess.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// An answer that never came keeps status 0: a failed connect, a short send or a reply that does
// not open with HTTP/1.1 leaves it so, and no transport failure can pass for a 200 or a 404.
struct Answer {
    int status = 0;
    std::string body;
};

// The request line sent as it stands, so that no client tidies the path.
Answer rawGet(int port, const std::string& path) {
    Answer answer;
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
    if (socket < 0 || connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        if (socket >= 0)
            close(socket);
        return answer;
    }
    const std::string request = "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
    if (send(socket, request.data(), request.size(), 0) != static_cast<ssize_t>(request.size())) {
        close(socket);
        return answer;
    }
    std::string reply;
    char buffer[4096];
    // Reading ends when the server closes the connection, which the `Connection: close` header
    // asks for; on a connection kept open this loop would wait on after the whole reply was in.
    for (ssize_t got; (got = recv(socket, buffer, sizeof buffer, 0)) > 0;)
        reply.append(buffer, static_cast<std::size_t>(got));
    close(socket);
    // The prefix is nine characters long, so the status digits start at index 9: "HTTP/1.1 404 Not
    // Found" gives 404.
    if (reply.rfind("HTTP/1.1 ", 0) == 0)
        answer.status = std::stoi(reply.substr(9, 3));
    if (auto end = reply.find("\r\n\r\n"); end != std::string::npos)
        answer.body = reply.substr(end + 4);
    return answer;
}

void write(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

class ServedPictures : public ::testing::Test {
protected:
    // Everything is laid out before the server starts. The secret lies one step above the pictures
    // folder, where `../secret.png` would reach it; leak.png is inside by name but points outside,
    // and folder.png has a picture's name but is a folder.
    void SetUp() override {
        fs::create_directories(pictures);
        write(pictures / "badge.png", "badge bytes");
        write(folder.path() / "secret.png", "secret bytes");
        fs::create_symlink(folder.path() / "secret.png", pictures / "leak.png");
        fs::create_directories(pictures / "folder.png");
        ASSERT_TRUE(server.start());
    }

    // The order of these members matters: the pictures path is built from the folder and the
    // server's options from both, and on destruction, in reverse order, the server is stopped
    // before its folder goes.
    TempFolder folder;
    fs::path pictures = folder.path() / "graphics";
    servertest::ServerProcess server{(folder.path() / "server.db").string(),
                                     {"--data", servertest::GAME_DATA, "--graphics", pictures.string()}};
};

TEST_F(ServedPictures, APictureOfTheFolderComesUnderTheAssetsPathWithOrWithoutAVersion) {
    for (const std::string path : {"/assets/graphics/badge.png", "/v10.0/assets/graphics/badge.png?rev=3"}) {
        const Answer answer = rawGet(server.port(), path);
        EXPECT_EQ(answer.status, 200) << path;
        EXPECT_EQ(answer.body, "badge bytes") << path;
    }
}

TEST_F(ServedPictures, NothingOutsideTheFolderNorAnythingButAPlainPictureIsServed) {
    // %2F, %2e and %5C are the percent codes of slash, dot and backslash, so `..%2Fsecret.png`
    // turns into `../secret.png` once decoded.
    const std::pair<const char*, const char*> refused[] = {
        {"/assets/graphics/../secret.png", "a step up"},
        {"/assets/graphics/..%2Fsecret.png", "an encoded step up"},
        {"/assets/graphics/%2e%2e%2fsecret.png", "a step up encoded whole"},
        {"/assets/graphics/..%5Csecret.png", "a backslash"},
        {"/assets/graphics/%2Ftmp%2Fsecret.png", "an absolute path"},
        {"/assets/graphics/leak.png", "a link to a file outside"},
        {"/assets/graphics/folder.png", "a folder"},
        {"/assets/graphics/missing.png", "a missing picture"},
        {"/assets/graphics/badge.svg", "another kind of file"},
        {"/assets/graphics/.png", "no name"},
    };
    for (const auto& [path, why] : refused) {
        const Answer answer = rawGet(server.port(), path);
        EXPECT_EQ(answer.status, 404) << why << ": " << path;
        EXPECT_EQ(answer.body.find("secret bytes"), std::string::npos) << why;
        // A bare 404 is not enough: the body has to carry the error code `notFound` as well.
        EXPECT_NE(answer.body.find("notFound"), std::string::npos) << why << ": " << answer.body;
    }
}

}  // namespace
