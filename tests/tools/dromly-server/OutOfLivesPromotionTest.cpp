// The cross-promotion panel as a player out of lives meets it: the game as
// `main` starts it, against the development server, whose start-up reply
// names the cross-promotion document and whose content lists the games. The
// player has won levels 1 to 3 and has two lives; level 4 lost twice in the
// run leaves none, and the pop-ups after the second loss offer the
// "out_of_lives" games, after the daily bonus of the free spin the server
// keeps for the player. Each loss ends with an interstitial. The pictures
// stay in build/screenshots/.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <typeinfo>
#include <vector>

#include "ReturningPlayer.h"
#include "ServerProcess.h"
#include "core/ui/Button.h"
#include "core/utils/RandomSource.h"
#include "platform/native/DesktopNativeServices.h"
#include "single/Context.h"
#include "single/controller/SetupMap.h"
#include "single/model/CrossPromotionModel.h"
#include "single/model/GameModel.h"
#include "single/model/LivesModel.h"
#include "single/view/alerts/OutOfMovesAlert.h"
#include "single/view/panels/CrossPromotionPanel.h"
#include "single/view/panels/DailyBonusPanel.h"
#include "single/view/panels/LevelEndPanel.h"
#include "single/view/screens/StartScreen.h"
#include "tests/support/GameRunFixture.h"

namespace dromly {
namespace {

constexpr int32_t LEVEL = 4;

class OutOfLivesPromotion : public testing::GameRunFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.start());
        servertest::writeReturningPlayer(client, server, storage, folder.path(), 2);
        SetupMap::DEPLOYMENT.apiPath = server.url();
        // The boards refill the same on every run.
        RandomSource::seed(SEED);
    }
    void TearDown() override {
        GameRunFixture::TearDown();
        SetupMap::DEPLOYMENT = {};
        RandomSource::seedFromSystem();
        servertest::resetCaller();
    }

    // The returning guest's way in: the start screen's play button.
    void toTheMap() {
        startGame();
        ASSERT_NO_FATAL_FAILURE(playFromTheStartScreen());
        seconds(1);
    }

    // The kinds of what the panels layer holds, for a reader of a failure.
    static std::string panelsShown() {
        std::string names;
        for (const auto& child : Context::layersManager().getLayer(LayersManager::PANELS_LAYER)->children())
            names += std::string(typeid(*child).name()) + " ";
        return names;
    }

    static constexpr std::uint64_t SEED = 37;
    servertest::ServerProcess server{(folder.path() / "server.db").string()};
    platform::CurlHttpClient client;
};

TEST_F(OutOfLivesPromotion, TheSecondLossOfTheRunLeavesNoLifeAndOffersTheOutOfLivesGames) {
    ASSERT_NO_FATAL_FAILURE(toTheMap());
    ASSERT_EQ(Context::livesModel().fullLives(), 2) << "the server's lives";
    ASSERT_TRUE(Context::crossPromotionModel().hasPromoGames(CrossPromotionModel::OUT_OF_LIVES_SLOT))
        << "the document came from the server";

    ASSERT_NO_FATAL_FAILURE(playFromHouse(LEVEL));
    ASSERT_NO_FATAL_FAILURE(loseTheLevel());
    EXPECT_EQ(Context::livesModel().fullLives(), 1);
    EXPECT_EQ(services.natives().adMediation().interstitialsShown(), 1) << "a lost level ends with one too";
    EXPECT_EQ(shown<CrossPromotionPanel>(), nullptr) << "a life is left";
    tapOn(*shown<LevelEndPanel>()->tryAgainButton());
    ASSERT_TRUE(until([] { return shown<LevelStartPanel>() != nullptr; }, 300)) << "try again";
    seconds(1);
    tapOn(*shown<LevelStartPanel>()->playButton());
    ASSERT_TRUE(until([this] { return levelTakesTaps(); }, 1200)) << "the level again";

    ASSERT_NO_FATAL_FAILURE(loseTheLevel());
    EXPECT_EQ(Context::livesModel().fullLives(), 0);
    EXPECT_EQ(services.natives().adMediation().interstitialsShown(), 2);
    ASSERT_NE(shown<LevelEndPanel>()->closeButton(), nullptr);
    tapOn(*shown<LevelEndPanel>()->closeButton());
    // The free spin the server keeps for a returning player comes first.
    ASSERT_TRUE(until([] { return shown<DailyBonusPanel>() != nullptr; }, 600))
        << "the pop-ups after the level offer the waiting free spin; shown: " << panelsShown();
    EXPECT_EQ(shown<CrossPromotionPanel>(), nullptr) << "one pop-up at a time";
    seconds(1);
    tapOn(*shown<DailyBonusPanel>()->closeButton());
    ASSERT_TRUE(until([] { return shown<CrossPromotionPanel>() != nullptr; }, 600))
        << "the pop-ups after the level offer the maker's games; shown: " << panelsShown();
    auto panel = shown<CrossPromotionPanel>();
    EXPECT_EQ(panel->slot(), CrossPromotionModel::OUT_OF_LIVES_SLOT);
    const std::vector<std::string> served = {"Seal Slide", "Polar Bakery"};
    EXPECT_NE(std::find(served.begin(), served.end(), panel->gameName()), served.end()) << panel->gameName();
    seconds(1);
    screenshot("crosspromo_out_of_lives_after_a_loss.png");
    EXPECT_FALSE(logged("missing")) << ::testing::PrintToString(console);
}

}  // namespace
}  // namespace dromly
