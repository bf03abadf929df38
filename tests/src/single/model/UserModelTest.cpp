/*
 * Tests the player's record: loading it, adding level results, experience, coins and cash,
 * language, ratings and an award for active play. A test starts the application, loads a record
 * and calls the model, then checks the values in memory, the copy on the device, the calls queued
 * for the server and the events, since a change may reach some of these and not others. The order
 * among them matters: loading writes before it announces, while a level result is announced, then
 * written, then queued. The fixture's clock drives everything that depends on time.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "ModelFixture.h"
#include "platform/codec/JsonText.h"
#include "platform/display/Stage.h"
#include "platform/display/TouchEvent.h"
#include "single/events/OpenAlertEvent.h"
#include "single/events/UserEvent.h"
#include "single/model/EndGameLoopModel.h"
#include "single/model/LevelsModel.h"
#include "single/model/RigSystemManager.h"
#include "single/model/vos/ChestVO.h"
#include "single/model/vos/UserVO.h"

namespace dromly::testing {
namespace {

using platform::Value;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The lists run in parallel and levelNums says which level a position belongs to: level 5 has 900
// points, two stars and no fails, level 2 has 300 points, one star and four fails. Many expected
// numbers below start from these.
const Value COMPACT = {{"userId", "fb9"},          {"coins", 30},          {"levelNums", {5, 2}},
                       {"highScores", {900, 300}}, {"levelStars", {2, 1}}, {"levelFails", {0, 4}},
                       {"fuuuFactor", {1, 0}},     {"locale", "de"},       {"currentTime", 1700000000}};

// Builds the call a level result should queue. Score and stars are those of the attempt just
// played, while fails and fuuu are the running totals of the level.
Value saved(int32_t level, int32_t score, int32_t stars, int32_t fails, int32_t fuuu) {
    return {{"endpoint", "single/saveUserData"},
            {"params",
             {{"levelNo", level}, {"score", score}, {"stars", stars}, {"fails", fails}, {"fuuu", fuuu}}}};
}

class UserModelTest : public ModelFixture {
protected:
    // The start must come first, because loading needs the models and the device record in place.
    // Tests that listen for events or prepare the device before loading do these two steps
    // themselves.
    void startWith(const Value& record, Value config = defaultConfig()) {
        start(std::move(config));
        user().loadUserData(record);
    }
    // Valid only once a record is loaded; before that the model's user is null.
    const UserVO& record() { return *user().user(); }
    Value deviceCopy() { return deviceRecord()["userData"]; }

    // The users file as the data tool prints it.
    Value decodedUsersFile() {
        // Reads the file through the separate data tool, so the test checks what is really on disk
        // and not what the model remembers. The quotes keep paths with spaces in one piece for the
        // shell.
        std::string file = platform::AppStorage::DIRECTORY + "/" + SetupMap::STORAGE_NAME;
        std::string out = platform::AppStorage::DIRECTORY + "/decoded.json";
        std::string command = "'" + std::string(DROMLY_BINARY_DIR) + "/tools/dromly-data' decode '" + file +
                              "' > '" + out + "'";
        // Must be EXPECT, since ASSERT returns without a value and cannot be used in a function
        // that returns one.
        EXPECT_EQ(std::system(command.c_str()), 0);
        std::ifstream in(out);
        auto parsed = platform::JsonText::parse(std::string(std::istreambuf_iterator<char>(in), {}));
        // Text that does not parse becomes a plain string, which no expected record equals.
        return parsed ? parsed.value() : Value("<not JSON>");
    }
};

// --- Loading -----------------------------------------------------------------------------------

TEST_F(UserModelTest, CompactListsLoadAndTheUsersFileKeepsThemUnderBothNames) {
    startWith(COMPACT);
    EXPECT_EQ(user().getBestScore(2), 300);
    EXPECT_EQ(user().getLevelStars(2), 1);
    EXPECT_EQ(user().getLevelFailCount(2), 4);
    EXPECT_EQ(user().getBestScore(5), 900);
    EXPECT_EQ(user().getLevelStars(5), 2);
    for (int32_t empty : {1, 3, 4})
        EXPECT_FALSE(user().hasFinishedLevel(empty)) << empty;

    // On disk a list is spread out by level, with the entry of level n at position n - 1 and null
    // in the gaps: level 2 has 0 at position 1 and level 5 has 1 at position 4. The time is left
    // out of the file.
    Value stored = decodedUsersFile()["users"]["unidentified"]["userData"];
    EXPECT_EQ(stored["fuuuFactor"], Value({nullptr, 0, nullptr, nullptr, 1}));
    EXPECT_EQ(stored["closeAttempts"], stored["fuuuFactor"]);
    EXPECT_FALSE(stored.contains("currentTime"));

    // Loading the spread-out form again must give the same record, so both forms have to be
    // understood.
    Value before = record().toObject();
    user().loadUserData(stored);
    EXPECT_EQ(record().toObject(), before);
}

// The device copy is read inside the listener, at the moment of the event. Reading it after the
// load would not show which of the two came first.
TEST_F(UserModelTest, LoadingWritesTheDeviceCopyBeforeAnnouncingIt) {
    start();
    listen({UserEvent::USER_DATA_CHANGE});
    Value seenOnDevice;
    onEventSeen = [&](platform::Event& event) {
        auto& change = dynamic_cast<UserEvent&>(event);
        EXPECT_EQ(change.user(), user().user());
        seenOnDevice = deviceCopy();
    };
    user().loadUserData(COMPACT);
    EXPECT_THAT(events, ElementsAre(UserEvent::USER_DATA_CHANGE));
    EXPECT_EQ(seenOnDevice, record().toObject());
    EXPECT_EQ(Context::langManager().locale(), "de");
}

// Null is a valid argument and gives a usable record, not an empty model.
TEST_F(UserModelTest, WithoutARecordTheDefaultOneLoads) {
    startWith(nullptr);
    EXPECT_EQ(record().userId(), "unidentified");
    EXPECT_EQ(record().username(), "Anonymous");
    EXPECT_EQ(user().xpLevel(), 1);
    EXPECT_EQ(user().locale(), "en");
}

// The questions can be asked before anything is loaded and must not read through the missing
// record. A change of coins is refused and queues nothing.
TEST_F(UserModelTest, BeforeAnyRecordTheQueriesAnswerTheirDefaults) {
    start();
    EXPECT_EQ(user().user(), nullptr);
    EXPECT_EQ(user().coins(), 0);
    EXPECT_EQ(user().locale(), "en");
    EXPECT_TRUE(user().hasRated());
    EXPECT_EQ(user().maxCompletedLevel(), 0);
    EXPECT_FALSE(user().alterCoins(10));
    EXPECT_THAT(queued(), IsEmpty());
}

// Loading again must replace the running clock, not add one. With two clocks the last second would
// count twice and give 1700000002.
TEST_F(UserModelTest, TheServerClockAdvancesOneSecondASecond) {
    startWith(COMPACT);
    clock.advance(3000);
    EXPECT_EQ(record().currentTime(), 1700000003);
    user().loadUserData(COMPACT);
    clock.advance(1000);
    EXPECT_EQ(record().currentTime(), 1700000001) << "one clock, on the record just loaded";
}

TEST_F(UserModelTest, OfflineTheClockStartsFromTheDevice) {
    start();
    // Set before the load, since the choice between the time in the record and the device's own
    // time is made there.
    device.setReachable(false);
    user().loadUserData(COMPACT);
    EXPECT_EQ(record().currentTime(), std::floor(clock.wallMilliseconds() / 1000));
}

TEST_F(UserModelTest, TheDevicesAttemptTimesOutliveTheServersRecord) {
    start();
    // The device's lists win over the server's even where both have an entry, so level 1 keeps 100
    // and not 1. A null means no attempt and is read as an empty optional.
    deviceRecord()["userData"] = {{"levelFirstAttempts", {100, 200}},
                                  {"levelLastAttempts", {150, nullptr, 300}}};
    user().loadUserData({{"levelFirstAttempts", {1}}, {"levelLastAttempts", {2}}});
    EXPECT_THAT(record().levelFirstAttempts(), ElementsAre(100, 200));
    EXPECT_THAT(record().levelLastAttempts(), ElementsAre(150, std::nullopt, 300));
    // The manager keeps its own copy of the list, which has to be brought up to date by the load.
    EXPECT_EQ(RigSystemManager::levelLastAttempts(), record().levelLastAttempts());
}

// --- Level results -----------------------------------------------------------------------------

TEST_F(UserModelTest, TwoLossesThenATwoStarWinKeepFailsScoreStarsAndPayThePrize) {
    // Level 7 is not in the record, so the lists have to grow to take it. A result without stars
    // counts as a fail, and the win leaves the count at two.
    startWith(COMPACT);
    user().setCurrentLevel(7);
    user().saveUserScore(0, 0);
    user().saveUserScore(0, 0);
    EXPECT_EQ(user().getLevelFailCount(7), 2);
    EXPECT_EQ(user().getBestScore(7), 0);
    user().saveUserScore(4200, 2);
    EXPECT_EQ(user().getBestScore(7), 4200);
    EXPECT_EQ(user().getLevelStars(7), 2);
    EXPECT_EQ(user().coins(), 30 + 25) << "the STARS_PRIZE entry of two new stars";
    EXPECT_THAT(queued(), ElementsAre(saved(7, 0, 0, 1, 0), saved(7, 0, 0, 2, 0), saved(7, 4200, 2, 2, 0)));

    user().saveUserScore(0, 0);
    EXPECT_EQ(user().getLevelFailCount(7), 2) << "a completed level counts no more fails";
    // The call carries the score and stars of this attempt, both zero, although the best ones are
    // kept in the record.
    EXPECT_EQ(queued().back(), saved(7, 0, 0, 2, 0));
    EXPECT_EQ(UserVO::levelEntry(record().levelNums(), 7), 7);
    EXPECT_EQ(UserVO::levelEntry(record().levelSessionAttempts(), 7), 2);
}

TEST_F(UserModelTest, OnlyNewStarsArePaid) {
    startWith(COMPACT);
    // Level 5 already has two stars, so three stars bring one new one and pay the entry for one,
    // 10 coins. Repeating three stars brings none and pays nothing.
    user().setCurrentLevel(5);
    user().saveUserScore(950, 3);
    EXPECT_EQ(user().coins(), 30 + 10);
    user().saveUserScore(800, 3);
    EXPECT_EQ(user().coins(), 40);
    EXPECT_EQ(user().getBestScore(5), 950);
}

TEST_F(UserModelTest, AWorseReplayKeepsTheBestStarsAndScoreOnTheDevice) {
    startWith(COMPACT);
    user().setCurrentLevel(5);
    user().saveUserScore(950, 3);
    struct Replay {
        int32_t score, stars;
    };
    // Stars and score are kept apart: 960 with two stars raises the score but leaves the stars at
    // three. The level is checked in memory and, at position 4, in the stored list.
    for (const Replay& replay : {Replay{400, 1}, Replay{960, 2}, Replay{100, 0}}) {
        user().saveUserScore(replay.score, replay.stars);
        EXPECT_EQ(user().getLevelStars(5), 3) << replay.stars << " stars after three";
        EXPECT_EQ(deviceCopy()["levelStars"][4], 3) << "the stored record too";
    }
    EXPECT_EQ(user().getBestScore(5), 960) << "a better score counts whatever its stars";
    EXPECT_EQ(deviceCopy()["highScores"][4], 960);
    EXPECT_EQ(user().coins(), 30 + 10) << "three stars were paid once";
}

// Fails are decided by the stars and not by the score, so 150 points are kept as the best while
// the level stays unfinished and its fail count goes up.
TEST_F(UserModelTest, AWinWithoutStarsKeepsTheScoreCountsAFailAndLeavesTheLevelOpen) {
    startWith(COMPACT);
    user().setCurrentLevel(6);
    user().saveUserScore(150, 0);
    EXPECT_EQ(user().getBestScore(6), 150);
    EXPECT_EQ(user().getLevelFailCount(6), 1);
    EXPECT_FALSE(user().hasFinishedLevel(6));
    EXPECT_EQ(user().coins(), 30);
}

TEST_F(UserModelTest, AResultIsAnnouncedThenWrittenThenSent) {
    startWith(COMPACT);
    user().setCurrentLevel(3);
    // Listening starts after the record is loaded, so the event of the load is not in the trace.
    listen({UserEvent::USER_DATA_CHANGE});
    std::vector<std::string> trace;
    // Notes the stored scores and the number of queued calls as a listener finds them. The stored
    // list still lacks the 700 points and no call is queued, so a listener must take new values
    // from the model.
    onEventSeen = [&](platform::Event&) {
        trace.push_back("event device " + deviceCopy()["highScores"].dump() + " calls " +
                        std::to_string(queued().size()));
    };
    user().saveUserScore(700, 1);
    EXPECT_THAT(trace, ElementsAre("event device [null,300,null,null,900] calls 0"));
    EXPECT_EQ(deviceCopy()["highScores"], Value({nullptr, 300, 700, nullptr, 900}));
    EXPECT_EQ(queued().size(), 1u);
}

// Levels count from 1. With level 0 the result is dropped whole: nothing is queued and the list
// keeps its five positions.
TEST_F(UserModelTest, ALevelResultWithoutALevelIsRefused) {
    startWith(COMPACT);
    user().setCurrentLevel(0);
    user().saveUserScore(500, 1);
    EXPECT_THAT(queued(), IsEmpty());
    EXPECT_EQ(record().highScores().size(), 5u);
}

// While the flag is on, an attempt that wins no new stars adds one to the level's fuuu count: the
// loss gives 1, and 350 points with the one star already held give 2. The second star is new, so
// the next attempt does not count, nor does the last one with the flag off. Fails stay at four
// because the level was finished before.
TEST_F(UserModelTest, AnAttemptJudgedCloseCountsWhenItWinsNoNewStars) {
    startWith(COMPACT);
    RigSystemManager::setWinIn4MovesFlag(true);
    user().setCurrentLevel(2);
    user().saveUserScore(0, 0);
    user().saveUserScore(350, 1);
    user().saveUserScore(500, 2);
    // The flag is static, so it is also turned off here for the tests that follow.
    RigSystemManager::setWinIn4MovesFlag(false);
    user().saveUserScore(0, 0);
    EXPECT_THAT(queued(), ElementsAre(saved(2, 0, 0, 4, 1), saved(2, 350, 1, 4, 2), saved(2, 500, 2, 4, 2),
                                      saved(2, 0, 0, 4, 2)));
}

// Results of such a set still reach the record, at position 3 for level 4, but the usual call is
// held back.
TEST_F(UserModelTest, DuringAnEndGameSetResultsAreKeptOnTheDeviceButNotSent) {
    startWith(COMPACT);
    Context::endGameLoopModel().setIsSetStarted(true);
    user().setCurrentLevel(4);
    user().saveUserScore(640, 2);
    EXPECT_EQ(deviceCopy()["highScores"][3], 640);
    EXPECT_THAT(queued(), IsEmpty());
}

TEST_F(UserModelTest, TheLevelListsAnswerTheMapAndTheLevelFlow) {
    // Levels 10001 and 9000 lie on either side of the limit: one question counts them all and
    // gives 10001, the other stops at 10000 and gives 9000. Stars add up to 3 + 1 + 2 + 1 + 1 = 8,
    // and the first level without stars is 3.
    startWith({{"levelNums", {1, 2, 4, 10001, 9000}},
               {"highScores", {100, 200, 400, 5, 7}},
               {"levelStars", {3, 1, 2, 1, 1}},
               {"levelFails", {0, 0, 0, 0, 0}}});
    EXPECT_EQ(user().getTotalStars(), 8);
    EXPECT_EQ(user().getOverallScore(), 712);
    EXPECT_EQ(user().maxCompletedLevel(), 10001);
    EXPECT_EQ(user().getMaxCompletedLevel(), 9000) << "nothing above level 10000";
    EXPECT_EQ(user().getMaxCompletedLevel(1), 0);
    EXPECT_EQ(user().nextNewLevel(), 3);
    // The answer is the stars gained over the best so far: three against one gives 2, one against
    // two gives 0 and not -1, and a level never finished counts from zero.
    EXPECT_EQ(user().getStarsWon(2, 3), 2);
    EXPECT_EQ(user().getStarsWon(4, 1), 0);
    EXPECT_EQ(user().getStarsWon(3, 2), 2);

    // Without levelNums a position is its own level, so the list covers levels 1 and 2.
    user().loadUserData({{"levelStars", {1, 2}}});
    EXPECT_EQ(user().nextNewLevel(), 3) << "one past a list whose levels all have stars";
}

TEST_F(UserModelTest, TheNextLevelIsOfferedWhenTheCatalogueHasItAndNoLockHoldsIt) {
    startWith({{"coins", 200}, {"levelNums", {1, 2}}, {"levelStars", {3, 2}}, {"highScores", {1, 1}}});
    auto row = [](int32_t number) {
        return Value::array({number, "tasks", {30, 60, 100}, Value::object(), {"1 2"}});
    };
    LevelsModel& levels = Context::levelsModel();
    levels.loadLevels({row(1), row(2), row(3)});
    EXPECT_EQ(user().nextLevel(), 3);
    // The lock stands before level 3 and asks for a value of 100. Until then the last finished
    // level is offered again. Fifty coins buy 50 * 2 = 100, which is just enough.
    levels.loadLocks({{1, 3, 100}});
    EXPECT_EQ(user().nextLevel(), 2) << "locked";
    ASSERT_TRUE(user().buyValue(50));
    EXPECT_EQ(user().value(), 100);
    EXPECT_EQ(user().nextLevel(), 3);
    // The lock is open by now, so falling back to level 2 shows that the catalogue is checked on
    // its own.
    levels.loadLevels({row(1), row(2)});
    EXPECT_EQ(user().nextLevel(), 2) << "the catalogue ends";
}

TEST_F(UserModelTest, AChestOpensOnceAndOnlyWhenTheCatalogueHasIt) {
    startWith({{"coins", 5}, {"cash", 1}});
    Context::levelsModel().loadChests({{3, 10, {{"coins", 20}, {"cash", 2}}}});
    // Three attempts are made in this test and one call is queued, so neither an unknown chest nor
    // an opened one reaches the server or pays.
    EXPECT_EQ(user().openChest(9), nullptr);
    const ChestVO* chest = user().openChest(3);
    ASSERT_NE(chest, nullptr);
    EXPECT_EQ(chest->chestNo(), 3);
    EXPECT_EQ(user().coins(), 25);
    EXPECT_EQ(user().cash(), 3);
    EXPECT_TRUE(user().hasOpenedChest(3));
    EXPECT_EQ(deviceCopy()["chests"], Value({3}));
    EXPECT_EQ(user().openChest(3), nullptr);
    EXPECT_EQ(user().coins(), 25);
    EXPECT_EQ(queued(),
              (std::vector<Value>{{{"endpoint", "single/openChest"}, {"params", {{"chestNo", 3}}}}}));
}

// --- Experience --------------------------------------------------------------------------------

TEST_F(UserModelTest, ExperienceRaisesTheLevelAndPaysTheRowOfTheLevelReachedOnce) {
    // A row holds the points needed, then the cash and the coins it pays. Experience is a tenth of
    // the score: 1500 gives 150 points, past 100, so level 2 pays 1 cash and 10 coins.
    UserModel::EXPERIENCE_LEVELS = {{0, 0, 0}, {100, 1, 10}, {300, 2, 20}, {600, 3, 30}};
    startWith({{"coins", 5}, {"cash", 1}});
    lives().loadLives({{"lives", 2}, {"lifeSlots", 5}, {"freeLives", 0}});
    user().setCurrentLevel(1);
    user().saveUserScore(1500, 0);
    EXPECT_EQ(user().points(), 150);
    EXPECT_EQ(user().xpLevel(), 2);
    EXPECT_EQ(user().cash(), 1 + 1);
    EXPECT_EQ(user().coins(), 5 + 10);
    EXPECT_EQ(lives().lives(), 5);

    // Lives are set back to two so that a refill to the five slots can be seen again.
    lives().loadLives({{"lives", 2}, {"lifeSlots", 5}, {"freeLives", 0}});
    // Adds 500 points, 650 in all, which jumps from level 2 to level 4. Only the row of the level
    // reached is paid, 3 cash and 30 coins; the row of level 3 is passed over.
    user().saveUserScore(5000, 0);
    EXPECT_EQ(user().points(), 650);
    EXPECT_EQ(user().xpLevel(), 4);
    EXPECT_EQ(user().cash(), 2 + 3);
    EXPECT_EQ(user().coins(), 15 + 30);
    EXPECT_EQ(lives().lives(), 5);

    lives().loadLives({{"lives", 2}, {"lifeSlots", 5}, {"freeLives", 0}});
    user().saveUserScore(5000, 0);
    EXPECT_EQ(user().xpLevel(), 4) << "past the last row";
    EXPECT_EQ(user().coins(), 45);
    EXPECT_EQ(lives().lives(), 2) << "no level gained, no refill";
}

// The table switches the whole feature: without rows the score earns no points and the level stays
// at 1.
TEST_F(UserModelTest, WithoutAnExperienceTableNoPointsAreCounted) {
    startWith(COMPACT);
    user().setCurrentLevel(1);
    user().saveUserScore(1500, 1);
    EXPECT_EQ(user().points(), 0);
    EXPECT_EQ(user().xpLevel(), 1);
}

// --- Currencies --------------------------------------------------------------------------------

struct CurrencyCase {
    // Becomes the last part of the test's name, so it must be unique and made of letters, digits
    // and underscores.
    std::string name;
    int32_t balance;
    std::function<bool(UserModel&)> change;
    bool result;
    int32_t after;
    // The complete list of expected calls, so an empty one demands that nothing was queued.
    std::vector<Value> queued;
};

class Currencies : public UserModelTest, public ::testing::WithParamInterface<CurrencyCase> {};

// Checks the result, the balance and the queue together, because a change can succeed without
// being reported and a refusal must leave both others untouched.
TEST_P(Currencies, ChangeTheBalanceAndReportWhatTheyMust) {
    startWith({{"coins", GetParam().balance}});
    EXPECT_EQ(GetParam().change(user()), GetParam().result);
    EXPECT_EQ(user().coins(), GetParam().after);
    EXPECT_EQ(queued(), GetParam().queued);
}

// The amount counts coins taken away, so spending 30 is reported as 30 and a credit of 100 as
// -100.
Value removeCoins(int32_t amount) {
    return {{"endpoint", "removeCoins"}, {"params", {{"amount", amount}}}};
}

// By default spending is reported and a credit is not. The three flags of alterCoins change that
// in turn: the first keeps spending local, the second lets the balance go below zero, the third
// reports a credit too. A change that would leave the 32-bit range is refused whole: 2147483600 +
// 100 is above 2147483647.
INSTANTIATE_TEST_SUITE_P(
    User, Currencies,
    ::testing::Values(
        CurrencyCase{"overspend", 30, [](UserModel& u) { return u.alterCoins(-50); }, false, 30, {}},
        CurrencyCase{
            "spendAll", 30, [](UserModel& u) { return u.alterCoins(-30); }, true, 0, {removeCoins(30)}},
        CurrencyCase{"spendLocally", 30, [](UserModel& u) { return u.alterCoins(-30, true); }, true, 0, {}},
        CurrencyCase{"credit", 30, [](UserModel& u) { return u.alterCoins(100); }, true, 130, {}},
        CurrencyCase{"creditReported",
                     30,
                     [](UserModel& u) { return u.alterCoins(100, false, false, true); },
                     true,
                     130,
                     {removeCoins(-100)}},
        CurrencyCase{
            "intoTheRed", 30, [](UserModel& u) { return u.alterCoins(-50, false, true); }, true, -20, {}},
        CurrencyCase{"nothing", 30, [](UserModel& u) { return u.alterCoins(0); }, true, 30, {}},
        CurrencyCase{
            "pastTheTop", 2147483600, [](UserModel& u) { return u.alterCoins(100); }, false, 2147483600, {}},
        CurrencyCase{"currencyByName",
                     30,
                     [](UserModel& u) {
                         // Changing a currency by name does not report the spending, and an
                         // unknown name is passed over without touching the coins.
                         u.alterCurrency(-10, "coins");
                         u.alterCurrency(5, "gems");
                         return true;
                     },
                     true,
                     20,
                     {}},
        CurrencyCase{"valueOfNothing", 30, [](UserModel& u) { return u.buyValue(0); }, true, 30, {}},
        CurrencyCase{"valueBeyondMeans", 30, [](UserModel& u) { return u.buyValue(31); }, false, 30, {}},
        CurrencyCase{"valueBought",
                     30,
                     [](UserModel& u) { return u.buyValue(10); },
                     true,
                     20,
                     {Value{{"endpoint", "single/buyValue"}, {"params", {{"currencyAmount", 10}}}}}}),
    [](const auto& info) { return info.param.name; });

// A balance below zero is never written: after 30 - 50 = -20 the device still has 30. The 25 coins
// then bring it to 5, and the balance is written again.
TEST_F(UserModelTest, ChangesIntoTheRedStayInMemory) {
    startWith({{"coins", 30}});
    user().alterCoins(-50, false, true);
    EXPECT_EQ(deviceCopy()["coins"], 30);
    user().alterCoins(-5);
    EXPECT_EQ(deviceCopy()["coins"], 30) << "refused: still below zero";
    user().alterCoins(25);
    EXPECT_EQ(deviceCopy()["coins"], 5);
}

TEST_F(UserModelTest, CashIsSpentAndReportedLikeCoins) {
    // The refused 13 leave the cash at 12, so 12 - 2 + 4 = 14. The credit is not reported, which
    // leaves a single call.
    startWith({{"cash", 12}});
    EXPECT_FALSE(user().alterCash(-13));
    EXPECT_TRUE(user().alterCash(-2));
    EXPECT_TRUE(user().alterCash(4));
    EXPECT_EQ(user().cash(), 14);
    EXPECT_EQ(queued(), (std::vector<Value>{{{"endpoint", "removeCash"}, {"params", {{"amount", 2}}}}}));
}

// One coin buys two units of value, so ten coins add 20 to the 4 already there, and the sum is
// written to the device.
TEST_F(UserModelTest, LockValueIsBoughtAtTheConfiguredRate) {
    startWith({{"coins", 30}, {"value", 4}});
    user().buyValue(10);
    EXPECT_EQ(user().value(), 4 + 10 * 2);
    EXPECT_EQ(deviceCopy()["value"], 24);
}

// The reward is 40 coins, 30 + 40 = 70, and the rating is stored under the platform's name. The
// second attempt returns false and neither pays nor queues another call.
TEST_F(UserModelTest, RatingPaysOncePerPlatform) {
    startWith({{"coins", 30}});
    EXPECT_FALSE(user().hasRated());
    EXPECT_TRUE(user().rateGame());
    EXPECT_EQ(user().coins(), 70);
    EXPECT_TRUE(user().hasRated());
    EXPECT_EQ(deviceCopy()["ratings"], Value({{"Android", true}}));
    EXPECT_EQ(queued(),
              (std::vector<Value>{{{"endpoint", "rateGame"}, {"params", {{"platform", "Android"}}}}}));
    EXPECT_FALSE(user().rateGame());
    EXPECT_EQ(user().coins(), 70);
    EXPECT_EQ(queued().size(), 1u);
    EXPECT_FALSE(deviceRecord().contains("awsStats")) << "no analytics before the service is set up";
}

// --- Language and identity ---------------------------------------------------------------------

TEST_F(UserModelTest, ANewLanguageIsAnnouncedWrittenAndSent) {
    startWith(COMPACT);
    listen({UserEvent::LOCALE_CHANGE, UserEvent::USER_DATA_CHANGE});
    // Setting the language already in use must do nothing, or each call would trigger another
    // announcement and another write.
    user().setLocale("de");
    EXPECT_THAT(events, IsEmpty()) << "the same language";
    user().setLocale("es");
    // Both kinds of event are listened for, so this also shows that a change of language does not
    // announce a change of the whole record.
    EXPECT_THAT(events, ElementsAre(UserEvent::LOCALE_CHANGE));
    EXPECT_EQ(Context::langManager().locale(), "es");
    EXPECT_EQ(deviceCopy()["locale"], "es");
    EXPECT_EQ(queued(), (std::vector<Value>{{{"endpoint", "changeLocale"}, {"params", {{"locale", "es"}}}}}));
}

// The calls for the server still go out; only the device copy is left out in this mode.
TEST_F(UserModelTest, TheBrowserBuildWritesNothingToTheDevice) {
    startInBrowser();
    user().loadUserData(COMPACT);
    user().alterCoins(-10);
    EXPECT_FALSE(deviceRecord().contains("userData"));
    EXPECT_EQ(queued().size(), 1u);
}

}  // namespace
}  // namespace dromly::testing

namespace dromly::testing {
namespace {

// --- Active-time award (switched off in this game) ---------------------------------------------

class ActiveTimeTest : public UserModelTest {
protected:
    // The flag is static and must be off again for tests that expect no award.
    void TearDown() override {
        UserModel::ENABLE_ACTIVE_TIME_AWARD = false;
        UserModelTest::TearDown();
    }
    // Uses short times so that a few steps of the clock cover them: five seconds of play earn
    // seven coins, and three seconds without a touch count as idle. The flag is on before the
    // record loads, and the progress then runs without waiting for a touch.
    void startAwarding() {
        Value config = defaultConfig();
        config["ACTIVE_TIME_DURATION"] = 5;
        config["ACTIVE_TIME_IDLE"] = 3;
        config["ACTIVE_TIME_AWARD"] = 7;
        config["AWARD_COIN_ALERT_LEVEL"] = 10;
        start(config);
        UserModel::ENABLE_ACTIVE_TIME_AWARD = true;
        user().loadUserData({{"coins", 1}});
    }
    // Sends the touch to the stage, where the model notices it; no display object needs to be hit.
    void touch() {
        platform::TouchEvent event({});
        Context::stage().dispatchEvent(event);
    }
};

// Ten seconds are twice the award time used below, so a progress that ran in secret would have
// asked the server by then.
TEST_F(ActiveTimeTest, OffItNeitherRunsNorPays) {
    startWith({{"coins", 1}});
    clock.advance(10000);
    EXPECT_FALSE(user().activeTimeRunning());
    EXPECT_EQ(user().activeTimeLeft(), 0);
    EXPECT_TRUE(http->requests().empty());
}

TEST_F(ActiveTimeTest, AnIdlePlayerStopsTheProgress) {
    startAwarding();
    clock.advance(2000);
    EXPECT_TRUE(user().activeTimeRunning());
    // The third second reaches the idle limit exactly, so the limit itself already stops the
    // progress. One touch is enough to take it up again.
    clock.advance(1000);
    EXPECT_FALSE(user().activeTimeRunning()) << "three seconds without a touch";
    touch();
    EXPECT_TRUE(user().activeTimeRunning());
}

TEST_F(ActiveTimeTest, ActivePlayPaysTheAwardAndStartsAgain) {
    startAwarding();
    listen({UserEvent::ACTIVE_TIME_AWARD, OpenAlertEvent::AWARD_COIN_ALERT});
    // The answer must be waiting before the request goes out at the end of the fifth second.
    http->queueAnswer(platform::FakeHttpClient::Answer::ok("true"));
    // A touch before each second keeps the idle time at one second, below the limit of three, so
    // all five seconds count.
    for (int second = 0; second < 5; ++second) {
        touch();
        clock.advance(1000);
    }
    // Stops the test if no request was made, because the next line takes the last one from the
    // list.
    ASSERT_FALSE(http->requests().empty());
    EXPECT_EQ(http->requests().back().url, API + "/awardActiveTimeBonus");
    // The award is paid when the answer is delivered, not when the request is sent: 1 + 7 = 8
    // coins.
    http->poll();
    EXPECT_EQ(user().coins(), 8);
    EXPECT_THAT(events, ElementsAre(UserEvent::ACTIVE_TIME_AWARD, OpenAlertEvent::AWARD_COIN_ALERT));
    EXPECT_TRUE(user().activeTimeRunning());
    EXPECT_EQ(user().activeTimeLeft(), 5);
}

}  // namespace
}  // namespace dromly::testing
