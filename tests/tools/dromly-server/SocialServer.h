#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/net/CurlHttpClient.h"
#include "platform/value/Value.h"
#include "tests/tools/dromly-server/ReturningPlayer.h"
#include "tests/tools/dromly-server/ServerProcess.h"

namespace servertest {

// The development server of a test, its database and content in the test's
// folder, that knows social accounts: the players who sign in with the
// social network and their friends, as the server's content file lists them
// (each {"id", "name"}, with the ids of its "friends" and a "picture").
class SocialServer : public ServerProcess {
public:
    explicit SocialServer(const std::filesystem::path& folder)
        : ServerProcess((folder / "server.db").string(),
                        {"--data", GAME_DATA, "--content", (folder / "social.json").string()}),
          _content(folder / "social.json") {}

    // Started knowing these accounts, and each of `players` started up once
    // signed in with the network.
    ::testing::AssertionResult startWith(platform::CurlHttpClient& client, const platform::Value& accounts,
                                         const std::vector<std::string>& players) {
        std::ofstream(_content) << platform::Value{{"socialAccounts", accounts}};
        if (!start())
            return ::testing::AssertionFailure() << "the server did not come up";
        for (const std::string& id : players) {
            platform::Value reply = socialStartUp(client, *this, id);
            if (reply["userData"]["userId"] != id)
                return ::testing::AssertionFailure() << id << " did not start up: " << reply.dump();
        }
        return ::testing::AssertionSuccess();
    }
    // The lives and other gifts the server keeps for the player.
    std::size_t giftsTo(const std::string& id) const {
        return rows(database(), "SELECT id FROM gifts WHERE to_user = '" + id + "'").size();
    }

private:
    std::filesystem::path _content;
};

}  // namespace servertest
