/*
 * Checks the boosters of a game started offline against the packaged data that the start-up feeds
 * into the helpers model. The fixture waits for that feed and then reads the same packaged data a
 * second time, so a test can compare the model with its source. One test goes through the table of
 * boosters, the other accepts a gift and runs frames to watch its cooldown fall. Cooldowns are
 * shared through the model's class and are cleared after each test.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "HeadlessGame.h"
#include "RuntimeServices.h"
#include "core/managers/AssetsManager.h"
#include "platform/storage/AppStorage.h"
#include "single/Context.h"
#include "single/controller/LoadController.h"
#include "single/model/HelpersModel.h"
#include "single/model/vos/HelperVO.h"
#include "tests/support/GameRunFixture.h"

namespace dromly {
namespace {

using platform::Value;

// The game started the way `main` starts a headless run, with no server:
// the start-up feeds the booster table and the configuration of the packaged
// game data.
class AssembledBoostersTest : public testing::GameRunFixture {
protected:
    void SetUp() override {
        startGame();
        ASSERT_NO_FATAL_FAILURE(untilStartUpFed());
        // Data that cannot be read becomes a null value, which the next check turns into a clear
        // failure before a test indexes it.
        data = LoadController::readPackagedGameData().value_or(Value());
        ASSERT_TRUE(data.is_object()) << "no packaged game data";
    }
    void TearDown() override {
        GameRunFixture::TearDown();
        // The cooldowns are static and outlive the game, so a gift accepted in one test would
        // still be cooling down in the next.
        HelpersModel::COOLDOWNS.clear();
    }

    HelpersModel& helpers() { return Context::helpersModel(); }

    Value data;
};

TEST_F(AssembledBoostersTest, EveryBoosterTheGameNamesIsOnSaleInTheShippedTable) {
    struct Expected {
        const std::string& name;
        const std::string& type;
    };
    using H = HelpersModel;
    for (const Expected& booster :
         {Expected{H::TIME_BONUS, H::PRE_LEVEL_TYPE}, Expected{H::MOVES_BONUS, H::PRE_LEVEL_TYPE},
          Expected{H::STRIPES, H::PRE_LEVEL_TYPE}, Expected{H::COLOR_BOMB, H::PRE_LEVEL_TYPE},
          Expected{H::AREA_BOMB, H::PRE_LEVEL_TYPE}, Expected{H::HAMMER_IN_GAME, H::IN_GAME_TYPE},
          Expected{H::ROW_BOMB_IN_GAME, H::IN_GAME_TYPE}, Expected{H::COLUMN_BOMB_IN_GAME, H::IN_GAME_TYPE},
          Expected{H::COLOR_BOMB_IN_GAME, H::IN_GAME_TYPE}, Expected{H::EXTRA_MOVES, H::FIXED_GAME_TYPE},
          Expected{H::EXTRA_TIME, H::FIXED_GAME_TYPE}, Expected{H::LIFE_GIFT, H::FIXED_GAME_TYPE},
          Expected{H::LIFE_REFILL, H::FIXED_GAME_TYPE}}) {
        SCOPED_TRACE(booster.name);
        auto helper = helpers().getHelper(booster.name);
        // Stops here when the booster is missing, because the lines below dereference it.
        ASSERT_TRUE(helper);
        EXPECT_EQ(helper->type(), booster.type);
        EXPECT_GT(helper->cost(), 0);
        EXPECT_THAT(helper->currency(), ::testing::AnyOf("coins", "cash"));
        EXPECT_GE(helper->inPackage(), 1);
    }
    // Equal sizes show that no entry of the packaged table was dropped or added on the way into
    // the model.
    EXPECT_EQ(helpers().helpers().size(), data["HELPERS"].size());
    EXPECT_GT(helpers().getHelper(H::EXTRA_MOVES)->specialCost(),
              helpers().getHelper(H::EXTRA_MOVES)->cost());
    // The life gift must be the only booster that can be given.
    EXPECT_THAT(helpers().giftHelpers(), ::testing::ElementsAre(helpers().getHelper(H::LIFE_GIFT)));
    ASSERT_TRUE(data["CONFIG"]["MAX_GIFT_AMOUNT"].is_number_integer());
    EXPECT_GT(data["CONFIG"]["MAX_GIFT_AMOUNT"].get<int>(), 0);
}

TEST_F(AssembledBoostersTest, AnAcceptedLifeGiftCoolsDownOnTheFrameClock) {
    helpers().acceptGift(HelpersModel::LIFE_GIFT, "");
    const int32_t cooldown = helpers().getCooldown(HelpersModel::LIFE_GIFT);
    ASSERT_GT(cooldown, 0) << "the shipped life gift has an accept cooldown";
    // 180 frames at 60 a second make three seconds, so the cooldown must be exactly 3 lower.
    for (int frame = 0; frame < 3 * 60; ++frame)
        game->advanceFrame();
    EXPECT_EQ(helpers().getCooldown(HelpersModel::LIFE_GIFT), cooldown - 3);
}

}  // namespace
}  // namespace dromly
