#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "Options.h"
#include "core/ui/Button.h"
#include "platform/net/CurlHttpClient.h"
#include "platform/value/Value.h"
#include "single/Context.h"
#include "single/controller/SetupMap.h"
#include "single/events/OpenPanelEvent.h"
#include "single/model/GameModel.h"
#include "single/model/HelpersModel.h"
#include "single/model/TutorialsModel.h"
#include "single/model/vos/HelperVO.h"
#include "single/view/bars/HelpersBar.h"
#include "single/view/panels/LevelStartPanel.h"
#include "single/view/panels/TutorialPanel.h"
#include "tests/support/GameRunFixture.h"
#include "tests/support/TempFolder.h"
#include "tests/tools/dromly-server/ReturningPlayer.h"
#include "tests/tools/dromly-server/ServerProcess.h"

namespace dromly::testing {

// The game of this process against a development server of its own, played
// by a returning player the server knows, with the levels up to a number won;
// the game talks to that server for the rest of the test.
class ReturningPlayerRun : public GameRunFixture {
protected:
    void startReturningPlayer(int lives, int won, Options::WindowSize window = {450, 800}) {
        ASSERT_TRUE(server.start());
        userId = servertest::writeReturningPlayer(client, server, storage, folder.path(), lives, won);
        _api = SetupMap::DEPLOYMENT.apiPath;
        SetupMap::DEPLOYMENT.apiPath = server.url();
        ASSERT_NO_FATAL_FAILURE(startWrittenPlayerWithNetwork(window));
    }
    void TearDown() override {
        GameRunFixture::TearDown();
        if (_api)
            SetupMap::DEPLOYMENT.apiPath = *_api;
        servertest::resetCaller();
    }
    // What the server holds for the player now.
    platform::Value serverRecord() { return servertest::heldOnTheServer(client, server, userId); }
    // What the server holds once it has the tutorial step, or after 20 s.
    platform::Value serverRecordWithStep(const std::string& step) {
        platform::Value reply;
        for (int wait = 0; wait < 40; ++wait) {
            seconds(0.5);
            reply = serverRecord();
            if (reply["tutorials"].contains(step))
                break;
        }
        return reply;
    }

    TempFolder folder;
    servertest::ServerProcess server{(folder.path() / "server.db").string(),
                                     {"--data", servertest::GAME_DATA}};
    platform::CurlHttpClient client;
    std::string userId;

private:
    std::optional<std::string> _api;
};

// A returning player meeting a step that teaches an in-game booster.
class BoosterTutorialRun : public ReturningPlayerRun {
protected:
    static TutorialsModel& tutorials() { return Context::tutorialsModel(); }
    // The step shown whole.
    bool untilStep(const std::string& id) {
        return until([&] { return tutorials().isTutorialDisplayed(id) && tutorials().tutorialPanel(); },
                     600) &&
               until([] { return tutorials().tutorialPanel()->alpha() >= 1; }, 60);
    }
    // The house's level started from its start panel, up to its first step.
    void playUpToStep(int32_t house, const std::string& step) {
        tapAt(houseCentre(house));
        auto start = shown<LevelStartPanel>();
        ASSERT_NE(start, nullptr) << "house " << house << " opens its start panel";
        seconds(0.8);
        tapOn(*start->playButton());
        ASSERT_TRUE(untilStep(step)) << ::testing::PrintToString(console);
    }
    // The taught booster is free while its step shows, its button lies in
    // the step's bubble, and a tap on it takes it with no purchase. Expects
    // the purchase panel's openings to be recorded.
    void takeTheTaughtBooster(const std::string& name, const std::string& shot = {}) {
        EXPECT_EQ(Context::helpersModel().getHelper(name)->cost(), 0) << "free while its step shows";
        Button* button = gameScreen().helpersBar()->button(name);
        ASSERT_NE(button, nullptr);
        if (!shot.empty())
            screenshot(shot);
        EXPECT_TRUE(tutorials().tutorialPanel()->isInBubble(centreOf(*button)))
            << "the bubble lies on the button";
        tapOn(*button);
        EXPECT_EQ(count(OpenPanelEvent::PURCHASE_PANEL), 0) << "no purchase: the package is free";
        EXPECT_EQ(Context::gameModel().activeHelper(), std::optional<std::string>(name));
    }
};

}  // namespace dromly::testing
