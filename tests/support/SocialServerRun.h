#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Options.h"
#include "core/managers/PopUpManager.h"
#include "platform/native/DesktopNativeServices.h"
#include "platform/native/SandboxSocialNetwork.h"
#include "platform/net/CurlHttpClient.h"
#include "platform/value/Value.h"
#include "single/Context.h"
#include "single/controller/SetupMap.h"
#include "single/view/GameApp.h"
#include "tests/support/GameRunFixture.h"
#include "tests/tools/dromly-server/ReturningPlayer.h"
#include "tests/tools/dromly-server/SocialServer.h"

namespace dromly::testing {

// The game of this process against a development server that knows social
// accounts and the players' progress on it; the player here signs in with
// the sandbox's social network.
class SocialServerRun : public GameRunFixture {
protected:
    // What a player has done on the server before the run.
    struct Played {
        std::string id;
        int won = 0;
        int livesUsed = 0;
    };

    void TearDown() override {
        GameRunFixture::TearDown();
        if (_api)
            SetupMap::DEPLOYMENT.apiPath = *_api;
        servertest::resetCaller();
    }
    // The server started knowing the accounts, each player started up once
    // and its levels won there; the game talks to it for the rest of the test.
    void startServer(const platform::Value& accounts, const std::vector<Played>& players) {
        std::vector<std::string> ids;
        for (const Played& player : players)
            ids.push_back(player.id);
        ASSERT_TRUE(server.startWith(client, accounts, ids));
        for (const Played& player : players)
            servertest::playOnTheServer(client, server, player.id, player.won, player.livesUsed);
        _api = SetupMap::DEPLOYMENT.apiPath;
        SetupMap::DEPLOYMENT.apiPath = server.url();
    }
    // The sandbox's social network holds this account, signed in or not.
    void sandboxAccount(const platform::SandboxSocialNetwork::Account& account, bool signedIn) {
        platform::SandboxSocialNetwork& social = services.natives().socialNetwork();
        social.setAccount(account);
        social.setSignedIn(signedIn);
    }
    // The account signed in, the game started on the map in a window of
    // this size, the panels its start-up opened closed.
    void startSignedIn(const platform::SandboxSocialNetwork::Account& account, Options::WindowSize window) {
        sandboxAccount(account, true);
        startGame(false, window);
        ASSERT_NO_FATAL_FAILURE(untilScreen(GameApp::MAP_SCREEN, 1500));
        frames(120);
        Context::popUpManager().closeAllPanels();
        frames(60);
    }

    servertest::SocialServer server{folder.path()};
    platform::CurlHttpClient client;

private:
    std::optional<std::string> _api;
};

}  // namespace dromly::testing
