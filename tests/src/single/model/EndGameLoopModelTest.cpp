/*
 * Plays the end-game loop model inside a started game context: a numbered set is dealt from a
 * seed, its positions are played with run and endGame, and a claim or a deadline replaces it with
 * a new set. The fixture loads one set description; a test then hands loadData a saved record, or
 * null for a new set, and checks the model, the queued server calls, the device record and the
 * relay's statistics. Draws, clock and answers are fixed, so results can be compared with literal
 * numbers. TearDown resets the static draw and four-moves flag, which would otherwise reach the
 * next test.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ModelFixture.h"
#include "core/utils/LogUtil.h"
#include "core/utils/Rndm.h"
#include "single/controller/StatsController.h"
#include "single/events/GameEvent.h"
#include "single/model/EndGameLoopModel.h"
#include "single/model/GameModel.h"
#include "single/model/HelpersModel.h"
#include "single/model/RigSystemManager.h"
#include "single/model/vos/HelperVO.h"
#include "tests/src/core/service/ServiceTestSupport.h"

namespace dromly::testing {
namespace {

using platform::FakeHttpClient;
using platform::Value;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

const std::string RELAY = "https://stats.dromly.test/relay";

Value numbers(int32_t first, int32_t last) {
    Value list = Value::array();
    for (int32_t n = first; n <= last; ++n)
        list.push_back(n);
    return list;
}

const Value GIFT_1 = {{"coins", 50}, {"helpers", {{{"helper", "booster1"}, {"amount", 1}}}}};
const Value GIFT_2 = {{"lives", 3600}};
// The amount is text here but a number in GIFT_1; the claim test expects it to add two stripes all
// the same.
const Value GIFT_3 = {
    {"coins", 150}, {"lives", 7200}, {"helpers", {{{"helper", "stripes"}, {"amount", "2"}}}}};

// One description for every set: 15 positions, gift boxes at 5, 10 and
// 15, and the weights [60, 30, 10] over all of them.
Value description(Value preset = Value::array()) {
    // The range counts sets, not levels, and covers each positive 32-bit number, so sets 1 and
    // 3647 share this description. Tests that need a gap or a shorter set change their own copy.
    return {{"range", {1, 2147483647}},
            {"numLevels", 15},
            {"rewardLevels", {5, 10, 15}},
            {"rewards", {GIFT_1, GIFT_2, GIFT_3}},
            {"winCoinReward", 20},
            {"exactPreset", std::move(preset)},
            {"difficultyProbability", {{{"levelsRange", {1, 15}}, {"difficultyChance", {60, 30, 10}}}}}};
}

// The three pools share no number, so a dealt level shows where it came from: 7 is easy, 107
// medium, 207 hard.
Value gameData(Value info = Value::array({description()})) {
    return {{"END_GAME", {{"info", std::move(info)}, {"scoreRequireMultiplier", 1.5}}},
            {"LEVEL_POOL",
             {{"EASY", numbers(1, 10)}, {"MEDIUM", numbers(101, 110)}, {"HARD", numbers(201, 210)}}}};
}

// With no completed sets the record belongs to set 1, and the default seed is the digits 123456
// followed by that 1. An expire of -1 means no deadline. If active is false, loadData deals a new
// set instead of restoring this seed.
Value loopRecord(int32_t position, int32_t seed = 1234561, bool active = true, int32_t expire = -1) {
    return {{"current_level", position}, {"complete_sets", 0}, {"seed", seed},
            {"history", Value::array()}, {"active", active},   {"expire", expire}};
}

class EndGameLoopModelTest : public ModelFixture {
protected:
    // The release limit goes into the configuration before start, so a test that changes
    // `released` must run TearDown and SetUp again. The recorded requests are cleared last, which
    // leaves the start-up traffic out of a test's counts.
    void SetUp() override {
        ModelFixture::SetUp();
        Value config = defaultConfig();
        config["LEVELS_BATCHING"] = {{"maxLevel", released}};
        start(config);
        user().loadUserData({{"userId", "p1"}, {"coins", 500}, {"cash", 0}, {"currentTime", NOW}});
        user().setUserId("p1");
        user().setToken("tok-1");
        bool ready = false;
        Context::statsController().initStats("https://stats.dromly.test/init", RELAY, false,
                                             [&] { ready = true; });
        ASSERT_TRUE(ready);
        loop().loadGameData(gameData());
        http->clearRequests();
    }

    void TearDown() override {
        RandomSource::setDraw({}, RandomSource::Stream::Seeds);
        RigSystemManager::setWinIn4MovesFlag(false);
        ModelFixture::TearDown();
    }

    EndGameLoopModel& loop() { return Context::endGameLoopModel(); }

    // The next set's six digits, from the stream that makes seeds.
    static void nextSixDigits(int32_t sixDigits) {
        // Reverses the spreading of a draw from [0, 1) over 100000 to 999999. The 0.5 aims at the
        // middle of a number's slot, so rounding cannot slip to a neighbour: 123456 gives 23456.5
        // / 900000, which scales back to 123456.5.
        const double draw = (sixDigits - 100000 + 0.5) / 900000;
        RandomSource::setDraw([draw] { return draw; }, RandomSource::Stream::Seeds);
    }

    // The levels of positions 1 to `last`, each chosen as the start panel
    // chooses it.
    std::vector<int32_t> levels(int32_t last) {
        std::vector<int32_t> chosen;
        // Restored at the end, so a test can look at the whole deal and then play on from its own
        // position.
        const int32_t position = loop().currentLevel();
        for (int32_t p = 1; p <= last; ++p) {
            loop().setCurrentLevel(p);
            loop().generateLevel();
            chosen.push_back(loop().currentLevelNo());
        }
        loop().setCurrentLevel(position);
        return chosen;
    }

    // Leaves out the first `count` calls, such as those queued by loading. The min keeps the erase
    // range valid if the queue is now shorter than that.
    std::vector<Value> queuedSince(std::size_t count) {
        std::vector<Value> calls = queued();
        calls.erase(calls.begin(),
                    calls.begin() + static_cast<std::ptrdiff_t>(std::min(count, calls.size())));
        return calls;
    }
    // The batches sent to the server.
    std::vector<platform::HttpRequest> batches() const {
        std::vector<platform::HttpRequest> sent;
        for (const auto& request : http->requests())
            if (request.url.find("processCalls") != std::string::npos)
                sent.push_back(request);
        return sent;
    }

    std::vector<Value> specialEvents() const {
        return relayRecords(http->requests(), RELAY, "special_events");
    }

    // In seconds, and given to the user data as the current time, so NOW + 90 is a deadline 90
    // seconds away.
    static constexpr int32_t NOW = 1700000000;
    // Every released level is passed unless a test releases some.
    int32_t released = 0;
};

// --- Seeds --------------------------------------------------------------------------------------

TEST_F(EndGameLoopModelTest, TheSeedIsTheSixDigitsAndTheSetWrappedIntoThirtyTwoBits) {
    struct Case {
        int32_t sixDigits;
        int32_t set;
        int32_t stored;
        uint32_t generator;
    };
    // The set number is written after the six digits. 9999991000 less twice 4294967296 is
    // 1410056408. 3000001000 does not fit a signed 32-bit number, so it is stored as -1294966296
    // while the generator holds the same bits unsigned. 2147483647 is the largest value that still
    // fits unchanged.
    const std::vector<Case> cases = {{123456, 1, 1234561, 1234561u},
                                     {999999, 1000, 1410056408, 1410056408u},
                                     {300000, 1000, -1294966296, 3000001000u},
                                     {214748, 3647, 2147483647, 2147483647u}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.sixDigits) + " set " + std::to_string(c.set));
        EXPECT_EQ(EndGameLoopModel::makeSeed(c.sixDigits, c.set), c.stored);
        // A set of that number, generated with the six digits from the draw.
        nextSixDigits(c.sixDigits);
        // An inactive record with c.set - 1 completed sets makes loadData deal set c.set; the old
        // seed 77 must not survive.
        Value ended = loopRecord(1, 77, false);
        ended["complete_sets"] = c.set - 1;
        loop().loadData(ended);
        EXPECT_EQ(loop().currentSet(), c.set);
        EXPECT_EQ(loop().seed(), c.stored);
        EXPECT_EQ(Rndm::instance().seed(), c.generator);
        EXPECT_EQ(deviceRecord()["egl"]["seed"], c.stored);
    }
}

// Only sets 1 and 2 are described, with 12 levels instead of the usual 15, so the total shows
// which description is in force. Set 3 finds none: the model logs that, keeps the 12 levels and
// still seeds the generator with 555.
TEST_F(EndGameLoopModelTest, ASetNoDescriptionHoldsKeepsTheOneBeforeAndStillSeedsTheGenerator) {
    Value firstSets = description();
    firstSets["range"] = {1, 2};
    firstSets["numLevels"] = 12;
    loop().loadGameData(gameData(Value::array({firstSets})));
    std::vector<std::string> lines;
    LogUtil::setConsole([&lines](const std::string& line) { lines.push_back(line); });
    loop().restoreSet(1234561, 1);
    EXPECT_EQ(loop().totalLevels(), 12);
    loop().restoreSet(555, 3);
    LogUtil::setConsole({});
    EXPECT_EQ(loop().totalLevels(), 12);
    EXPECT_EQ(Rndm::instance().seed(), 555u);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("Wrong _infoVO"), std::string::npos);
}

// --- Levels -------------------------------------------------------------------------------------

TEST_F(EndGameLoopModelTest, APositionAlwaysPlaysTheLevelItsSeedDeals) {
    // Fixed results of seed 1234561: three medium levels, then an easy one. Changing the weights,
    // the pools or the order of the random draws changes them, and so changes what a stored seed
    // replays.
    loop().loadData(loopRecord(1));
    EXPECT_THAT(levels(4), ElementsAre(105, 107, 104, 10));

    // A preset 0 leaves position 1 to the deal, while 55 overrides position 2. The override uses
    // up nothing: 107, dealt to position 2 before, moves on to position 3, and 104 to position 4.
    Value preset = Value::array({0, 55});
    loop().loadGameData(gameData(Value::array({description(preset)})));
    loop().restoreSet(1234561, 1);
    EXPECT_THAT(levels(4), ElementsAre(105, 55, 107, 104));
}

// Position 1 is won, position 2 lost and then won, which leads to position 3. Neither play nor a
// reload from the model's own device record may alter the deal, because it depends on the seed
// alone.
TEST_F(EndGameLoopModelTest, WinsFailsAndAReloadDealTheSameLevels) {
    loop().loadData(loopRecord(1));
    const std::vector<int32_t> dealt = levels(15);
    loop().run();
    loop().endGame(dealt[0], GameModel::END_SUCCESS);
    RigSystemManager::setWinIn4MovesFlag(true);
    loop().run();
    loop().endGame(dealt[1], "endMovesOut");
    loop().run();
    loop().endGame(dealt[1], GameModel::END_SUCCESS);
    EXPECT_EQ(loop().currentLevel(), 3);
    EXPECT_EQ(levels(15), dealt);

    loop().loadData(deviceRecord()["egl"]);
    EXPECT_EQ(loop().currentLevel(), 3);
    EXPECT_EQ(levels(15), dealt);
    EXPECT_THAT(std::vector<int32_t>(dealt.begin(), dealt.begin() + 4), ElementsAre(105, 107, 104, 10));
}

// Sorting puts equal numbers side by side for adjacent_find. As the pools do not overlap, one
// check over all 15 levels covers each pool.
TEST_F(EndGameLoopModelTest, NoLevelRepeatsWithinAPoolOfASet) {
    loop().loadData(loopRecord(1));
    std::vector<int32_t> dealt = levels(15);
    std::sort(dealt.begin(), dealt.end());
    EXPECT_EQ(std::adjacent_find(dealt.begin(), dealt.end()), dealt.end());
}

TEST_F(EndGameLoopModelTest, APositionNoRangeHoldsTakesTheLastRangeAndARunOutPoolStartsAgain) {
    // Positions 1-5 only draw hard ones from a pool of two; 6 on has no range.
    Value sparse = description();
    // Positions 1 and 2 put their whole weight on the first pool, 3 to 5 on the hard one; weights
    // need not add up to 100. Positions 6 to 8 lie in no range and use that of 3 to 5, so six
    // positions share two hard levels and the pool has to start again.
    sparse["difficultyProbability"] = {{{"levelsRange", {1, 2}}, {"difficultyChance", {100, 0, 0}}},
                                       {{"levelsRange", {3, 5}}, {"difficultyChance", {0, 0, 1}}}};
    Value data = gameData(Value::array({sparse}));
    data["LEVEL_POOL"]["HARD"] = {201, 202};
    loop().loadGameData(data);
    std::vector<std::string> lines;
    LogUtil::setConsole([&lines](const std::string& line) { lines.push_back(line); });
    loop().loadData(loopRecord(1));
    const std::vector<int32_t> dealt = levels(8);
    EXPECT_EQ(levels(8), dealt);
    LogUtil::setConsole({});
    for (std::size_t i = 2; i < dealt.size(); ++i)
        EXPECT_TRUE(dealt[i] == 201 || dealt[i] == 202) << "position " << i + 1 << " gave " << dealt[i];
    auto logged = [&lines](const std::string& word) {
        return std::any_of(lines.begin(), lines.end(),
                           [&word](const std::string& line) { return line.find(word) != std::string::npos; });
    };
    EXPECT_TRUE(logged("noDifficultyRange"));
    EXPECT_TRUE(logged("poolRanOut"));
}

TEST_F(EndGameLoopModelTest, TheGiftBoxSegmentsRunBetweenTheRewardPositions) {
    loop().loadData(nullptr);
    struct Case {
        int32_t position;
        int32_t index, start, end;
        bool gift;
    };
    // A segment begins after the previous gift box and ends on its own: 5 closes segment 0 and 6
    // opens segment 1. Past the last box, one segment runs from 16 to 9999999, and it also serves
    // positions beyond that end.
    const std::vector<Case> cases = {{1, 0, 1, 5, false},
                                     {5, 0, 1, 5, true},
                                     {6, 1, 6, 10, false},
                                     {10, 1, 6, 10, true},
                                     {15, 2, 11, 15, true},
                                     {16, 3, 16, 9999999, false},
                                     {20000000, 3, 16, 9999999, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        const EndGameLoopModel::RewardSegment segment = loop().getLevelRewardParamsByLevelNo(c.position);
        EXPECT_EQ(segment.index, c.index);
        EXPECT_EQ(segment.startLevelNo, c.start);
        EXPECT_EQ(segment.endLevelNo, c.end);
        EXPECT_EQ(segment.delta, c.end - c.start);
        EXPECT_EQ(loop().isGiftPosition(c.position), c.gift);
    }
}

// --- endGame ------------------------------------------------------------------------------------

// The server pays the won position's coins with the position itself.
TEST_F(EndGameLoopModelTest, AWonGiftPositionPaysItsCoinsAndTellsTheServerItsGiftBox) {
    loop().loadData(loopRecord(5));
    loop().run();
    loop().endGame(104, GameModel::END_SUCCESS);
    EXPECT_THAT(queued(),
                ElementsAre(Value{
                    {"endpoint", "single/completeEndGame"},
                    {"params", {{"end_game_level", 5}, {"awards_data", GIFT_1}, {"set_complete", false}}}}));
    EXPECT_EQ(loop().currentLevel(), 6);
    EXPECT_EQ(loop().levelRewards(), GIFT_1);
    // Only the 20 win coins are added to the initial 500. The gift box's own 50 stay in
    // levelRewards until the claim.
    EXPECT_EQ(user().coins(), 520);
    EXPECT_FALSE(loop().isSetStarted());
    EXPECT_EQ(deviceRecord()["egl"]["current_level"], 6);
    // The history is indexed by position minus one. A cell holds the position, a won mark, the
    // lost attempts and the close losses.
    EXPECT_EQ(deviceRecord()["egl"]["history"][4], Value::array({5, 1, 0, 0}));
    std::vector<Value> awards = relayRecords(http->requests(), RELAY, "award");
    ASSERT_EQ(awards.size(), 3u);
    EXPECT_EQ(awards[0]["award_type"], "endgame_giftbox1");
    EXPECT_EQ(awards[0]["currency_name"], "coins");
    EXPECT_EQ(awards[1]["currency_name"], "booster1");
    EXPECT_EQ(awards[2]["award_type"], "level_won");
    EXPECT_EQ(awards[2]["level_id"], 104);
}

TEST_F(EndGameLoopModelTest, ALossCountsTheAttemptAndExitChangesNothingButTheRecord) {
    struct Case {
        std::string ending;
        bool close;
        std::vector<Value> calls;
        EndGameLoopModel::HistoryCell cell;
    };
    // A loss adds one attempt and one failEndGame call; the four-moves flag decides is_close and
    // the last number of the cell. An exit queues nothing and leaves both counts at zero, even
    // with the flag set.
    const std::vector<Case> cases = {
        {"endMovesOut",
         true,
         {Value{{"endpoint", "single/failEndGame"}, {"params", {{"end_game_level", 5}, {"is_close", true}}}}},
         {5, 0, 1, 1}},
        {"endTimeOut",
         false,
         {Value{{"endpoint", "single/failEndGame"},
                {"params", {{"end_game_level", 5}, {"is_close", false}}}}},
         {5, 0, 1, 0}},
        {GameModel::END_EXIT, true, {}, {5, 0, 0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ending);
        loop().loadData(loopRecord(5));
        const std::size_t before = queued().size();
        // With the loaded record erased, the final check proves that playing wrote a new one.
        deviceRecord().erase("egl");
        RigSystemManager::setWinIn4MovesFlag(c.close);
        loop().run();
        loop().endGame(104, c.ending);
        EXPECT_THAT(queuedSince(before), ElementsAreArray(c.calls));
        EXPECT_EQ(loop().historyCell(), c.cell);
        EXPECT_EQ(loop().currentLevel(), 5);
        EXPECT_EQ(loop().getAttemptsNo(), c.cell[2]);
        EXPECT_EQ(loop().getCloseNo(), c.cell[3]);
        EXPECT_FALSE(loop().isSetStarted());
        EXPECT_EQ(deviceRecord()["egl"]["current_level"], 5);
    }
}

TEST_F(EndGameLoopModelTest, TheFirstStartOfANewSetTellsTheServerItsSeed) {
    nextSixDigits(123456);
    loop().loadData(nullptr);
    EXPECT_FALSE(loop().active());
    // The first run activates the set and queues the start call. Leaving by exit keeps the set
    // active, so the second run sends neither another call nor another start event.
    loop().run();
    loop().endGame(105, GameModel::END_EXIT);
    loop().run();
    EXPECT_THAT(queued(), ElementsAre(Value{{"endpoint", "single/startEndGame"},
                                            {"params", {{"seed", 1234561}, {"level_count", 15}}}}));
    EXPECT_TRUE(loop().active());
    std::vector<Value> events = specialEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["action"], "start");
    EXPECT_EQ(events[0]["set_num"], 1);
    EXPECT_EQ(events[0]["event_id"], "1");
    EXPECT_EQ(events[0]["total_levels"], 15);
    EXPECT_EQ(events[0]["num_levels_left"], 15);
    EXPECT_TRUE(events[0]["expiry_timestamp"].is_null());
}

// --- The claim ----------------------------------------------------------------------------------

TEST_F(EndGameLoopModelTest, TheLastGiftBoxIsClaimedOnceAndThenTheNextSetIsDealt) {
    Context::helpersModel().loadHelpers(
        Value::parse(R"([["stripes", "preLevel", 900, "coins", false, 0, {}, null, 3]])"));
    loop().loadData(loopRecord(15));
    loop().run();
    loop().endGame(201, GameModel::END_SUCCESS);
    EXPECT_EQ(queued().back()["params"]["set_complete"], true);
    EXPECT_EQ(loop().currentLevel(), 16);
    // Read after the win, so the 20 win coins are already included and the difference below is the
    // gift alone.
    const int32_t coins = user().coins();
    const int32_t stripes = Context::helpersModel().getHelper("stripes")->amount();
    // The claim itself deals the next set, so the digits must be fixed before the dispatch: 400000
    // and set 2 give 4000002.
    nextSixDigits(400000);
    GameEvent claim(GameEvent::END_GAME_LOOP);
    Context::dispatcher()->dispatchEvent(claim);
    // A repeated claim must pay nothing more and must not move on to set 3.
    Context::dispatcher()->dispatchEvent(claim);
    EXPECT_EQ(user().coins(), coins + 150);
    EXPECT_EQ(Context::helpersModel().getHelper("stripes")->amount(), stripes + 2);
    EXPECT_EQ(loop().currentSet(), 2);
    EXPECT_EQ(loop().currentLevel(), 1);
    EXPECT_EQ(loop().seed(), 4000002);
    std::vector<Value> events = specialEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["action"], "end");
    EXPECT_EQ(events[0]["completed"], true);
}

// --- Load and deadline --------------------------------------------------------------------------

TEST_F(EndGameLoopModelTest, APositionBeyondTheSetStretchesItToEndThere) {
    Value ten = description();
    ten["numLevels"] = 10;
    ten["rewardLevels"] = {5, 8, 10};
    loop().loadGameData(gameData(Value::array({ten})));
    // Position 11 lies one past the ten levels described. The model raises the total to 11 and
    // moves the last gift box from 10 to 11, so the saved position becomes the end of the set; the
    // boxes at 5 and 8 stay.
    loop().loadData(loopRecord(11));
    EXPECT_EQ(loop().totalLevels(), 11);
    EXPECT_THAT(loop().rewardLevels(), ElementsAre(5, 8, 11));
    EXPECT_TRUE(loop().isGiftPosition(11));
    EXPECT_EQ(loop().levelsLeft(), 1);
    EXPECT_EQ(deviceRecord()["egl"]["current_level"], 11);
}

TEST_F(EndGameLoopModelTest, ADeadlineAnswerOfNoneOrZeroLeavesNoDeadline) {
    struct Case {
        std::string answer;
        int32_t deadline;
        int32_t secondsLeft;
    };
    // An answer of 0 or null becomes -1, the mark for no deadline, rather than a time long past
    // that would end the set.
    const std::vector<Case> cases = {{"0", -1, 0}, {"null", -1, 0}, {std::to_string(NOW + 90), NOW + 90, 90}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // The fixture is rebuilt so that start sees the new limit. With 10 levels released the
        // player still has some to pass, and loading then asks the server for a deadline.
        TearDown();
        released = 10;
        SetUp();
        // Only the batch is answered: the start-up call stays out.
        http->setResponder(
            [&c](const platform::HttpRequest& request) -> std::optional<FakeHttpClient::Answer> {
                if (request.url.find("processCalls") == std::string::npos)
                    return std::nullopt;
                return FakeHttpClient::Answer::ok(c.answer);
            });
        loop().loadData(loopRecord(3));
        // The call is already sent, but its answer is only delivered by the poll that follows.
        ASSERT_EQ(batches().size(), 1u);
        http->poll();
        http->setResponder({});
        EXPECT_EQ(loop().expireTime(), c.deadline);
        EXPECT_EQ(loop().expireTimeOut(), c.secondsLeft);
    }
}

TEST_F(EndGameLoopModelTest, TheDeadlineEndsTheSetAndDealsAFreshOneOfTheSameNumber) {
    // Without released levels still to pass, loading would remove the deadline this test waits
    // for.
    TearDown();
    released = 10;
    SetUp();
    listen({GameEvent::END_GAME_LOOP_TIME_UPDATE, GameEvent::END_GAME_LOOP_LEVEL_UPDATE});
    loop().loadData(loopRecord(3, 1234561, true, NOW + 3));
    EXPECT_EQ(loop().expireTimeOut(), 3);
    loop().setIsMapActive(true);
    const std::size_t before = queued().size();
    events.clear();
    // Set before the clock moves, because the fresh set is dealt while the time advances.
    nextSixDigits(222222);
    clock.advance(3000);
    EXPECT_FALSE(loop().active());
    EXPECT_EQ(loop().expireTime(), -1);
    EXPECT_EQ(loop().currentLevel(), 1);
    // The set was not completed, so its number stays 1, unlike after a claim. Only the digits are
    // new, which makes the seed 222222 followed by 1.
    EXPECT_EQ(loop().currentSet(), 1);
    EXPECT_EQ(loop().seed(), 2222221);
    EXPECT_FALSE(loop().isAvailable());
    EXPECT_THAT(queuedSince(before),
                ElementsAre(Value{{"endpoint", "single/setEndGameActive"}, {"params", {{"active", false}}}}));
    EXPECT_THAT(events,
                ElementsAre(GameEvent::END_GAME_LOOP_TIME_UPDATE, GameEvent::END_GAME_LOOP_TIME_UPDATE,
                            GameEvent::END_GAME_LOOP_TIME_UPDATE, GameEvent::END_GAME_LOOP_LEVEL_UPDATE,
                            GameEvent::END_GAME_LOOP_TIME_UPDATE));
}

TEST_F(EndGameLoopModelTest, PassingEveryReleasedLevelRemovesTheDeadline) {
    // `released` is 0 here, so no level is left to pass: loading drops the deadline 600 seconds
    // ahead, tells the server and keeps the loop available.
    loop().loadData(loopRecord(3, 1234561, true, NOW + 600));
    EXPECT_EQ(loop().expireTime(), -1);
    EXPECT_THAT(queuedEndpoints(), ElementsAre("single/removeEndGameExpire"));
    EXPECT_TRUE(loop().isAvailable());
}

}  // namespace
}  // namespace dromly::testing
