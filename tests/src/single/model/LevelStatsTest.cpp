/*
 * Plays level attempts over a fake HTTP client and checks the analytics records that arrive at the
 * relay: one when an attempt starts and one when it ends in a loss, an exit or a win. A test first
 * calls startWithStats, which loads a player record and gives the stats service its relay address,
 * and then drives the game model. The records are read back out of the posted form bodies, so the
 * checks cover what was really sent, in posting order. Without the stats initialisation nothing
 * reaches the relay.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameModelFixture.h"
#include "platform/codec/Digest.h"
#include "platform/codec/JsonText.h"
#include "single/controller/StatsController.h"
#include "single/model/HelpersModel.h"
#include "single/model/RigSystemManager.h"
#include "tests/src/core/service/ServiceTestSupport.h"
#include "tests/src/single/board/RiggedAttempt.h"

namespace dromly::testing {
namespace {

using platform::Value;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

const std::string RELAY = "https://stats.dromly.test/relay";

// The analytics of a level attempt, as the relay receives them.
class LevelStatsTest : public GameModelFixture {
protected:
    // The callback has to run before initStats returns, because ready is a local checked right
    // after the call. The default record holds 2 fails for level 1, which the tests meet again as
    // attempt_number 2.
    void startWithStats(const Value& record = playerRecord(1, 0, 0, 2)) {
        startLevels(record);
        bool ready = false;
        stats().initStats("https://stats.dromly.test/init", RELAY, false, [&] { ready = true; });
        ASSERT_TRUE(ready);
    }

    StatsController& stats() { return Context::statsController(); }

    // Every record posted to the relay, in order.
    std::vector<Value> posted() const {
        // The data field of a request is a JSON array and is flattened here. Requests to other
        // addresses and bodies without an array are passed over, so an index into the result
        // counts records, not requests.
        std::vector<Value> records;
        for (const auto& request : http->requests()) {
            if (request.url != RELAY)
                continue;
            auto data = platform::JsonText::parse(formField(request.body, "data"));
            if (!data || !data.value().is_array())
                continue;
            for (const Value& record : data.value())
                records.push_back(record);
        }
        return records;
    }
    std::vector<std::string> postedTypes() const {
        std::vector<std::string> types;
        for (const Value& record : posted())
            types.push_back(record["type"].get<std::string>());
        return types;
    }
};

TEST_F(LevelStatsTest, AStartSendsTheAttemptAtOnce) {
    startWithStats();
    game().startGame(1);

    ASSERT_THAT(postedTypes(), ElementsAre("attempts"));
    const Value record = posted()[0];
    EXPECT_EQ(record["level_id"], 1);
    EXPECT_EQ(record["attempt_number"], 2) << "the stored fails";
    EXPECT_EQ(record["movesAdded"], 0);
    EXPECT_EQ(record["r"], false) << "the level is not tuned";
    EXPECT_EQ(record["em"], false);
    EXPECT_EQ(record["gameId"], "dromly_android");
    EXPECT_EQ(record["uid"], user().userId());
    ASSERT_TRUE(record["round_hash"].is_string());
    EXPECT_EQ(record["round_hash"].get<std::string>().size(), 32u);
    EXPECT_EQ(record["round_hash"], stats().roundHash().value());
    // Passes when the key is absent or no array, and also when the array has no entries left.
    EXPECT_FALSE(Context::storageManager().getUserData().value("awsStats", Value()).is_array() &&
                 !Context::storageManager().getUserData()["awsStats"].empty())
        << "nothing left waiting";

    const auto& request = http->requests().back();
    const std::string token = formField(request.body, "token");
    EXPECT_EQ(formField(request.body, "userId"), user().userId());
    // The token is read from the request itself; the hash is the MD5 of the token followed by the
    // user id, in that order.
    EXPECT_EQ(formField(request.body, "hash"), platform::Digest::md5Hex(token + user().userId()));
}

TEST_F(LevelStatsTest, TheRecordsOfATunedAttemptSaySo) {
    startWithStats();
    // The level is current before the rigged attempt is set up, and both come before startGame,
    // which sends the record during the call.
    Context::userModel().setCurrentLevel(1);
    startRiggedAttempt();
    game().startGame(1);
    ASSERT_THAT(postedTypes(), ElementsAre("attempts"));
    EXPECT_EQ(posted()[0]["r"], true);
    EXPECT_EQ(posted()[0]["em"], false);
}

TEST_F(LevelStatsTest, ARoundHashSetBeforeTheStartIsKept) {
    startWithStats();
    stats().setRoundHash();
    const std::string hash = stats().roundHash().value();
    game().startGame(1);
    EXPECT_EQ(posted()[0]["round_hash"], hash);
}

TEST_F(LevelStatsTest, ALossSendsItsReasonWithTheFailsBeforeTheSave) {
    startWithStats();
    RigSystemManager::setWinIn4MovesFlag(true);
    play(1);
    game().endGame(GameModel::END_MOVESOUT);

    ASSERT_THAT(postedTypes(), ElementsAre("attempts", "fail_reason"));
    const Value record = posted()[1];
    EXPECT_EQ(record["fail_id"], "endMovesOut");
    EXPECT_EQ(record["is_fuuu"], true);
    EXPECT_EQ(record["mode"], "score");
    // The record still carries the 2 fails from before the loss, while the user model already
    // reads 3 once endGame has returned.
    EXPECT_EQ(record["attempt_number"], 2);
    EXPECT_EQ(user().getLevelFailCount(1), 3) << "the save counted this fail";
}

TEST_F(LevelStatsTest, LeavingTheLevelIsAFailReasonToo) {
    startWithStats();
    play(1);
    game().endGame(GameModel::END_EXIT);
    EXPECT_THAT(postedTypes(), ElementsAre("attempts", "fail_reason"));
    EXPECT_EQ(posted()[1]["fail_id"], "endExit");
}

TEST_F(LevelStatsTest, AWinSendsItsScoreStarsAndTheMovesLeft) {
    startWithStats();
    play(1);
    // This value comes back as num_bubbles, and the helper flag below as is_buyer.
    stats().setStatsData("movesLeftAtEnding", 6);
    Context::helpersModel().setIsAnyHelperUsed(true);
    game().setScore(700);
    game().endGame(GameModel::END_SUCCESS);

    ASSERT_THAT(postedTypes(), ElementsAre("attempts", "moves_left"));
    const Value record = posted()[1];
    EXPECT_EQ(record["score"], 700);
    EXPECT_EQ(record["stars_ach"], 2);
    EXPECT_EQ(record["num_bubbles"], 6);
    EXPECT_EQ(record["is_buyer"], true);
}

// With 4 stored fails level 3 starts with 2 added moves. The rise of 5 makes 2 + 5 = 7; the drop
// of 1 is not subtracted, or 6 would be posted.
TEST_F(LevelStatsTest, MovesAddedCountTheLosersMovesAndEveryRise) {
    startWithStats(playerRecord(3, 0, 0, 4));
    play(3);
    EXPECT_EQ(posted()[0]["movesAdded"], 2);
    game().setMovesLeft(game().movesLeft() + 5);
    game().setMovesLeft(game().movesLeft() - 1);
    game().endGame(GameModel::END_MOVESOUT);
    EXPECT_EQ(posted()[1]["movesAdded"], 7);

    game().startGame(1);
    EXPECT_EQ(posted()[2]["movesAdded"], 0) << "a new attempt starts from 0";
    // The fallback of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(stats().getStatsData("movesLeftAtEnding", -1), 0);
}

TEST_F(LevelStatsTest, NothingIsRecordedBeforeTheServiceIsKnown) {
    startLevels();
    play(1);
    game().endGame(GameModel::END_MOVESOUT);
    EXPECT_THAT(posted(), IsEmpty());
}

}  // namespace
}  // namespace dromly::testing
