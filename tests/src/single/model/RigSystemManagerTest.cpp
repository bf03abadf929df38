/*
 * Checks how the rig configuration is read and how a mode is chosen for an attempt at a level. A
 * mode test puts a player at a level, sets the attempt history, loads a configuration, queues the
 * random draws where the outcome depends on them and then selects the mode. It then reads the mode
 * of this attempt, the mode and time stored in the user's data, and the statistics text. The
 * manager's settings are static, so the fixture restores the defaults before and after each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/value/Value.h"
#include "single/Context.h"
#include "single/model/LevelsModel.h"
#include "single/model/RigSystemManager.h"
#include "single/model/UserModel.h"
#include "single/model/vos/UserVO.h"
#include "tests/src/single/model/ModelFixture.h"

namespace dromly::testing {
namespace {

using platform::Value;
using Rig = RigSystemManager;

// Lies inside the levels 10 to 20 that the test segment covers; adding 20 gives a level outside
// it.
constexpr int32_t LEVEL = 12;
// A time in seconds: the statistics text turns a difference of 600 into 10 minutes.
constexpr double NOW = 1'800'000'000;

// One segment over the test level: with the stored mode "regular", any
// attempt is tuned ("regular") with the rule's chance; the stored mode turns
// "easy" only after many failures, and an easy stored mode is kept easy.
Value segment(
    Value attempts = Value::array({{{"range", {1, 99}}, {"rigChance", 1}, {"closeChance", {0, 1}}}}),
    Value easyMode = {{"failedAttempts", 99},
                      {"attempts", Value::array({{{"range", {1, 99}}, {"easyModeChance", 1}}})}}) {
    // A rule's range is matched against the number of the attempt, which is the failures so far
    // plus one, and its closeChance against the share of failures that were close. The default
    // rule of 1 to 99 and 0 to 1 therefore fits a first attempt as well as one after many
    // failures.
    return {{"levelsRange", {10, 20}}, {"attempts", std::move(attempts)}, {"easyMode", std::move(easyMode)}};
}

Value configWith(Value segments) {
    // Both price lists are present but empty, so loading does not log them as missing. Passing
    // null for the segments gives a configuration without any.
    return {{"RIG_SYSTEM_ENABLED", true},
            {"REQUIRED_MOVES", Value::array()},
            {"RIG_ANIMAL_CHARGES", Value::array()},
            {"RIG_SYSTEM_SEGMENTS", std::move(segments)}};
}

class RigSystemManagerTest : public ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        // Settings loaded by an earlier test would otherwise still hold here, because they live in
        // static members.
        Rig::restoreDefaults();
    }
    void TearDown() override {
        Rig::restoreDefaults();
        ModelFixture::TearDown();
    }

    // The player at the test level, which is rigged unless told otherwise.
    void playerAt(bool rigged = true, Value settings = Value::object()) {
        // The start runs once per test, yet the method can be called for each case of a loop. The
        // level and the user are loaded again at each call, which drops the mode stored by the
        // case before; a stored "easy" would otherwise stick and decide the next case.
        if (!_started)
            start();
        _started = true;
        // Written after the caller's settings, so these moves and goals replace any passed in.
        settings["moves"] = 20;
        settings["tasks"] = Value::array({{{"target", 1}, {"amount", 10}}});
        if (rigged)
            settings["isRigged"] = true;
        // The row holds the level number, mode, star limits, settings and layout, in that order.
        Context::levelsModel().loadLevels(
            Value::array({Value::array({LEVEL, "tasks", {30, 60, 100}, settings, {"1 2", "2 1"}})}));
        Context::userModel().loadUserData({{"userId", "player"}});
        Context::userModel().setCurrentLevel(LEVEL);
        // The clock and the first attempt are set after the user data is loaded, as they belong to
        // the user object in use after that load.
        user()->setCurrentTime(NOW);
        UserVO::setLevelEntry(user()->levelFirstAttempts(), LEVEL, NOW);
    }
    // Counts console lines that contain the text, so a line with the text twice counts once.
    long countLogged(const std::string& part) const {
        return std::count_if(console.begin(), console.end(),
                             [&](const std::string& line) { return line.find(part) != std::string::npos; });
    }
    bool logged(const std::string& part) const { return countLogged(part) > 0; }
    bool _started = false;
    static const std::shared_ptr<UserVO>& user() { return Context::userModel().user(); }
    // Empty when nothing was stored for the level, which the tests tell apart from a stored
    // "regular" or "disabled".
    static std::optional<std::string> storedMode() {
        return UserVO::levelEntry(user()->levelRigMode(), LEVEL);
    }
    static std::optional<double> lastAttempt() {
        return UserVO::levelEntry(user()->levelLastAttempts(), LEVEL);
    }
    // Sets the history before the attempt about to start: 3 failures make the coming attempt the
    // fourth.
    static void attempts(int32_t failed, int32_t close) {
        UserVO::setLevelEntry(user()->levelFails(), LEVEL, failed);
        UserVO::setLevelEntry(user()->closeAttempts(), LEVEL, close);
    }
};

// --- Configuration ---------------------------------------------------------------------

TEST_F(RigSystemManagerTest, WithoutItsConfigurationTheBuiltInDefaultsHold) {
    playerAt();
    // The whole configuration of the rig is absent here, which keeps the built-in values. A
    // configuration that is present but lacks a key behaves differently: that key reads as empty.
    SetupMap::loadData(Value::object({{"CONFIG", defaultConfig()}}), Value::object());
    EXPECT_FALSE(Rig::RIG_SYSTEM_ENABLED);
    EXPECT_FALSE(Rig::DEBUG_RIG_SYSTEM);
    EXPECT_EQ(Rig::AHEAD_PERCENT, 10);
    EXPECT_EQ(Rig::RIG_KICK_START_MOVES_PERCENT, 20);
    EXPECT_EQ(std::vector<double>({Rig::RIG_KICK_5_COLORS, Rig::RIG_STEP_5_COLORS, Rig::RIG_KICK_4_COLORS,
                                   Rig::RIG_STEP_4_COLORS, Rig::RIG_KICK_3_COLORS, Rig::RIG_STEP_3_COLORS}),
              std::vector<double>({5, 5, 2, 2, 6, 5}));
    EXPECT_FALSE(Rig::RIG_ANIMAL_CHARGES_ENABLED);
    EXPECT_TRUE(Rig::segments().empty());
}

TEST_F(RigSystemManagerTest, AKeyMissingFromThePresentConfigurationReadsEmpty) {
    // Each value differs both from the built-in default and from the empty value, so a key that
    // kept its old value or fell back on its default would fail the check.
    const Value full = {{"RIG_SYSTEM_ENABLED", true},
                        {"DEBUG_RIG_SYSTEM", true},
                        {"AHEAD_PERCENT", 15},
                        {"RIG_KICK_START_MOVES_PERCENT", 30},
                        {"RIG_KICK_5_COLORS", 7},
                        {"RIG_STEP_5_COLORS", 8},
                        {"RIG_KICK_4_COLORS", 3},
                        {"RIG_STEP_4_COLORS", 4},
                        {"RIG_KICK_3_COLORS", 9},
                        {"RIG_STEP_3_COLORS", 6},
                        {"RIG_ANIMAL_CHARGES_ENABLED", true},
                        {"REQUIRED_MOVES", Value::array()},
                        {"RIG_ANIMAL_CHARGES", Value::array()}};
    // The settings are flags, whole numbers and reals; reading each through a function that
    // returns a double lets one loop compare them.
    struct Case {
        const char* key;
        std::function<double()> read;
        double full;
    };
    const std::vector<Case> cases = {
        {"RIG_SYSTEM_ENABLED", [] { return double(Rig::RIG_SYSTEM_ENABLED); }, 1},
        {"DEBUG_RIG_SYSTEM", [] { return double(Rig::DEBUG_RIG_SYSTEM); }, 1},
        {"AHEAD_PERCENT", [] { return double(Rig::AHEAD_PERCENT); }, 15},
        {"RIG_KICK_START_MOVES_PERCENT", [] { return double(Rig::RIG_KICK_START_MOVES_PERCENT); }, 30},
        {"RIG_KICK_5_COLORS", [] { return Rig::RIG_KICK_5_COLORS; }, 7},
        {"RIG_STEP_5_COLORS", [] { return Rig::RIG_STEP_5_COLORS; }, 8},
        {"RIG_KICK_4_COLORS", [] { return Rig::RIG_KICK_4_COLORS; }, 3},
        {"RIG_STEP_4_COLORS", [] { return Rig::RIG_STEP_4_COLORS; }, 4},
        {"RIG_KICK_3_COLORS", [] { return Rig::RIG_KICK_3_COLORS; }, 9},
        {"RIG_STEP_3_COLORS", [] { return Rig::RIG_STEP_3_COLORS; }, 6},
        {"RIG_ANIMAL_CHARGES_ENABLED", [] { return double(Rig::RIG_ANIMAL_CHARGES_ENABLED); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // The full configuration is loaded again for each key, so the erased key has an old value
        // to lose.
        Rig::loadData(full);
        EXPECT_EQ(c.read(), c.full);
        Value without = full;
        without.erase(c.key);
        Rig::loadData(without);
        const double empty = c.read();
        // A real reads not-a-number, so every comparison with it fails.
        const bool isReal = std::string(c.key).find("COLORS") != std::string::npos;
        // Not-a-number is unequal even to itself, so it needs its own check. The keys with COLORS
        // in their name are the reals; the others read 0 or false.
        if (isReal)
            EXPECT_TRUE(std::isnan(empty));
        else
            EXPECT_EQ(empty, 0);
    }
}

// Id 2 appears twice in the first list and ends with 3, the later entry. Ids 1 and 2 survive the
// second load, which adds id 8; id 4 was not listed and reads 0.
TEST_F(RigSystemManagerTest, RequiredMovesAccumulateOverLoadsAndTheLastEntryOfAnIdWins) {
    Rig::loadData({{"REQUIRED_MOVES", Value::array({{{"ids", {1, 2}}, {"value", 1}, {"offBoardValue", 0}},
                                                    {{"ids", {2}}, {"value", 3}, {"offBoardValue", 5}}})},
                   {"RIG_ANIMAL_CHARGES", Value::array({{{"rigLevel", 2}, {"value", 1.5}}})}});
    Rig::loadData({{"REQUIRED_MOVES", Value::array({{{"ids", {8}}, {"value", 2}}})},
                   {"RIG_ANIMAL_CHARGES", Value::array()}});
    EXPECT_EQ(Rig::getValueForObjectType(1), 1);
    EXPECT_EQ(Rig::getValueForObjectType(2), 3);
    EXPECT_EQ(Rig::getValueForObjectType(8), 2);
    EXPECT_EQ(Rig::getValueForObjectType(4), 0);
    // The off-board price falls back on the value when it is 0 or missing.
    EXPECT_EQ(Rig::getOffBoardValueForObjectType(1), 1);
    // Id 2 has an off-board price of its own, 5, so its value of 3 is not used.
    EXPECT_EQ(Rig::getOffBoardValueForObjectType(2), 5);
    EXPECT_EQ(Rig::getOffBoardValueForObjectType(8), 2);
    // The charge table is rebuilt at each load.
    EXPECT_FALSE(Rig::rigAnimalCharge(2).has_value());
}

// Both missing top-level lists share one line, and segments are numbered from 1 in the log. An
// empty list is not a missing one: the second segment's empty attempts are not reported, but its
// easyMode without attempts is.
TEST_F(RigSystemManagerTest, MissingListsAreLoggedOnceAndReadEmpty) {
    playerAt();
    // Drops the lines written while the level was loaded, so the counts below cover this load
    // alone.
    console.clear();
    Rig::loadData({{"RIG_SYSTEM_ENABLED", true},
                   {"RIG_SYSTEM_SEGMENTS", Value::array({{{"levelsRange", {10, 20}}},
                                                         {{"levelsRange", {21, 30}},
                                                          {"attempts", Value::array()},
                                                          {"easyMode", Value::object()}}})}});
    EXPECT_EQ(countLogged("REQUIRED_MOVES, RIG_ANIMAL_CHARGES"), 1);
    EXPECT_EQ(countLogged("segment 1 has no attempts, easyMode"), 1);
    EXPECT_EQ(countLogged("segment 2 has no easyMode.attempts"), 1);
    ASSERT_EQ(Rig::segments().size(), 2u);
    EXPECT_TRUE(Rig::segments()[0].attempts().empty());
    EXPECT_TRUE(Rig::segments()[0].easyMode().attempts().empty());
    // A segment without rules tunes nothing; "easy" is stored on the empty
    // counts, and its empty rules draw nothing.
    Rig::selectRigMode();
    EXPECT_EQ(Rig::getRigMode(), Rig::RIG_MODE_DISABLED);
    EXPECT_EQ(storedMode(), "easy");
}

// These segments have a list of their own beside the campaign's. An object without the key, or
// null, leaves the list loaded before in place, and the campaign list stays empty throughout.
TEST_F(RigSystemManagerTest, EndGameSegmentsComeFromTheEndGameObject) {
    Rig::loadEndGameData({{"RIG_SYSTEM_SEGMENTS_EGL", Value::array({segment()})}});
    EXPECT_EQ(Rig::segmentsEGL().size(), 1u);
    Rig::loadEndGameData({{"OTHER", 1}});
    Rig::loadEndGameData(nullptr);
    EXPECT_EQ(Rig::segmentsEGL().size(), 1u);
    EXPECT_TRUE(Rig::segments().empty());
}

// --- Mode selection ----------------------------------------------------------------

TEST_F(RigSystemManagerTest, ALevelThatIsNotRiggedIsDisabledAndStoresNothing) {
    // Segments that cover the level are loaded on purpose: the level's own missing isRigged
    // setting is what disables it, before any rule is looked at or anything is stored.
    playerAt(false);
    Rig::loadData(configWith(Value::array({segment()})));
    Rig::selectRigMode();
    EXPECT_EQ(Rig::getRigMode(), Rig::RIG_MODE_DISABLED);
    EXPECT_EQ(Rig::rigModeStats(), "6.Rig mode: disabled");
    EXPECT_FALSE(storedMode());
    EXPECT_FALSE(lastAttempt());
    EXPECT_FALSE(Rig::isAttemptRigged());
}

// Each weight puts copies of its mode into a pool, 100 for a weight of 1, and the draw times the
// pool size gives the index. With 50 and 50, a draw of 0.499 gives index 49, the last disabled,
// and 0.5 gives 50, the first regular. In the 0.29 case 0.283 x 99 is just over 28, past the
// copies 0 to 27; with 29 copies it would still be disabled.
TEST_F(RigSystemManagerTest, APassedLevelDrawsItsModeFromThePoolOfWeights) {
    struct Case {
        const char* name;
        Value weights;
        double draw;
        std::string mode;
    };
    const std::vector<Case> cases = {
        {"50 disabled, then 50 regular: the last disabled",
         {{"disabled", 0.5}, {"regular", 0.5}},
         0.499,
         "disabled"},
        {"50 disabled, then 50 regular: the first regular",
         {{"disabled", 0.5}, {"regular", 0.5}},
         0.5,
         "regular"},
        // 100 x 0.29 lies just below 29: 28 copies, so index 28 of 99 is regular.
        {"a weight of 0.29 gives 28 copies", {{"disabled", 0.29}, {"regular", 0.71}}, 0.283, "regular"},
        {"easy comes last", {{"disabled", 0.5}, {"easy", 0.5}}, 0.75, "easy"},
        {"no weights: even chances, the lower half regular", nullptr, 0.5, "regular"},
        {"no weights: the upper half disabled", nullptr, 0.51, "disabled"},
        {"zero weights count as none", {{"disabled", 0}, {"easy", 0}}, 0.99, "disabled"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        playerAt();
        // One star on the level is what marks it as passed and leads to the pool instead of the
        // segment's rules.
        UserVO::setLevelEntry(user()->levelStars(), LEVEL, 1);
        Value config = configWith(Value::array({segment()}));
        // A null here leaves the key out altogether, which is a different input from the weights
        // of 0 in the last case; both end in even chances.
        if (!c.weights.is_null())
            config["RIG_PROBABILITY_FOR_PASSED_LEVEL"] = c.weights;
        Rig::loadData(config);
        drawing({c.draw});
        Rig::selectRigMode();
        EXPECT_EQ(Rig::getRigMode(), c.mode);
        EXPECT_EQ(Rig::rigModeStats(), "6.Rig mode: " + c.mode);
        // A passed level leaves the user's data alone: no mode is stored and no time is written.
        EXPECT_FALSE(storedMode());
        EXPECT_FALSE(lastAttempt());
    }
}

// Two decisions are checked. The history against easyMode decides the stored mode, and a draw
// against the chance of the matching rule then decides the mode of this attempt. So "easy" can be
// stored while the attempt itself runs as "regular".
TEST_F(RigSystemManagerTest, ThePlayersAttemptsDecideTheStoredModeAndTheDraw) {
    struct Case {
        const char* name;
        int32_t failed;
        int32_t close;
        Value segmentAttempts;
        Value easyMode;
        // Empty where no rule matches, since then nothing is drawn.
        std::vector<double> draws;
        std::string mode;
        std::string stored;
    };
    // The chance is inclusive: a draw of 0.5 tunes the attempt, 0.51 does not.
    const Value regularRule =
        Value::array({{{"range", {1, 99}}, {"rigChance", 0.5}, {"closeChance", {0, 1}}}});
    // With at most 5 failures in the cases, a limit of 99 is out of reach and the stored mode
    // stays "regular".
    const Value neverEasy = {{"failedAttempts", 99}, {"attempts", Value::array()}};
    // In the 0.66 case the fourth attempt meets two rules. 2 / 3 is cut to 0.66, so the first,
    // from 0.67, is passed over and the second has chance 0; rounding up would pick the first with
    // chance 1 and give "regular". With one failure the attempt is number 2, so the rule for
    // attempt 1 is skipped. An easyMode without failedAttempts is already met at 0 failures.
    const std::vector<Case> cases = {
        {"a draw within the chance tunes the attempt",
         0,
         0,
         regularRule,
         neverEasy,
         {0.5},
         "regular",
         "regular"},
        {"a draw above it does not", 0, 0, regularRule, neverEasy, {0.51}, "disabled", "regular"},
        // 2 close attempts in 3 make a close ratio of 0.66, not 0.67.
        {"F 3, C 2: R 0.66",
         3,
         2,
         Value::array({{{"range", {4, 4}}, {"rigChance", 1}, {"closeChance", {0.67, 1}}},
                       {{"range", {4, 4}}, {"rigChance", 0}, {"closeChance", {0.66, 0.66}}}}),
         neverEasy,
         {0.1},
         "disabled",
         "regular"},
        {"the first rule that holds F + 1 is used",
         1,
         0,
         Value::array({{{"range", {1, 1}}, {"rigChance", 1}, {"closeChance", {0, 1}}},
                       {{"range", {2, 2}}, {"rigChance", 0}, {"closeChance", {0, 1}}}}),
         neverEasy,
         {0.1},
         "disabled",
         "regular"},
        {"no rule for the attempt: disabled", 5, 0, Value::array(), neverEasy, {}, "disabled", "regular"},
        {"an easyMode without failedAttempts stores easy",
         0,
         0,
         regularRule,
         {{"attempts", Value::array({{{"range", {1, 1}}, {"easyModeChance", 0.3}}})}},
         {0.3},
         "easy",
         "easy"},
        {"an easy stored mode draws regular above its chance",
         0,
         0,
         regularRule,
         {{"attempts", Value::array({{{"range", {1, 1}}, {"easyModeChance", 0.3}}})}},
         {0.31},
         "regular",
         "easy"},
        {"enough close attempts after a rest store easy",
         2,
         2,
         regularRule,
         {{"failedAttempts", 99},
          {"closeAttempts", 2},
          {"hoursAfterLastAttempt", 0},
          {"attempts", Value::array({{{"range", {1, 9}}, {"easyModeChance", 1}}})}},
         {0.9},
         "easy",
         "easy"},
        {"a missing number of hours makes its condition fail",
         2,
         2,
         regularRule,
         {{"failedAttempts", 99},
          {"closeAttempts", 2},
          {"attempts", Value::array({{{"range", {1, 9}}, {"easyModeChance", 1}}})}},
         {0.5},
         "regular",
         "regular"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        playerAt();
        attempts(c.failed, c.close);
        Rig::loadData(configWith(Value::array({segment(c.segmentAttempts, c.easyMode)})));
        // The draws have to be queued before the selection, which uses them up.
        drawing(c.draws);
        Rig::selectRigMode();
        EXPECT_EQ(Rig::getRigMode(), c.mode);
        EXPECT_EQ(storedMode(), c.stored);
        // Follows the mode of this attempt, not the stored one: a draw of 0.31 against 0.3 leaves
        // "easy" stored but reads false here.
        EXPECT_EQ(Rig::isRigModeEasy(), c.mode == "easy");
        // An easy attempt counts as rigged just as a regular one does.
        EXPECT_EQ(Rig::isAttemptRigged(), c.mode != "disabled");
    }
}

// The first configuration has no failedAttempts and so stores "easy" at once. The second would
// need 99 failures for it, yet the stored "easy" wins.
TEST_F(RigSystemManagerTest, AStoredEasyModeStaysAndNoLongerWritesTheLastAttempt) {
    playerAt();
    Rig::loadData(configWith(Value::array({segment(
        Value::array(), {{"attempts", Value::array({{{"range", {1, 99}}, {"easyModeChance", 1}}})}})})));
    // An older time than the clock, so a write by the selection would show as a change.
    UserVO::setLevelEntry(user()->levelLastAttempts(), LEVEL, NOW - 50);
    Rig::selectRigMode();
    EXPECT_EQ(storedMode(), "easy");
    EXPECT_EQ(lastAttempt(), NOW - 50);
    // Even a configuration that would now decide "regular" keeps it easy.
    Rig::loadData(configWith(Value::array({segment()})));
    // The clock moves on so that a write in the second selection would show as NOW + 100.
    user()->setCurrentTime(NOW + 100);
    Rig::selectRigMode();
    EXPECT_EQ(storedMode(), "easy");
    EXPECT_EQ(lastAttempt(), NOW - 50);
}

// The counterpart of the easy case: while the stored mode is "regular", each selection puts the
// current time in as the last attempt.
TEST_F(RigSystemManagerTest, ARegularStoredModeWritesTheTimeOfTheAttempt) {
    playerAt();
    Rig::loadData(configWith(Value::array({segment()})));
    Rig::selectRigMode();
    EXPECT_EQ(storedMode(), "regular");
    EXPECT_EQ(lastAttempt(), NOW);
}

// 7260 seconds make 121 minutes and 600 make 10. The last attempt reads 10 minutes although this
// selection stores the current time for a regular mode, so the text has to use the time stored
// before. The default rule has chance 1, so no draw needs to be queued.
TEST_F(RigSystemManagerTest, TheStatsTextSaysTheFiguresBehindTheMode) {
    playerAt();
    attempts(3, 2);
    UserVO::setLevelEntry(user()->levelFirstAttempts(), LEVEL, NOW - 7260);
    UserVO::setLevelEntry(user()->levelLastAttempts(), LEVEL, NOW - 600);
    Rig::loadData(configWith(Value::array({segment()})));
    Rig::selectRigMode();
    // The spelling of the labels is part of the comparison; changing the text in the manager means
    // changing it here.
    EXPECT_EQ(Rig::rigModeStats(),
              "1.Failed Attmpts: 3\n2.Close Attmpts: 2\n3.Time since First Attmpt: 121min\n"
              "4.Time since Last Attmpt: 10min\n5.Session Attmpts: 1\n6.Rig mode: regular [regular]");
}

// Level 32 lies outside the segment's 10 to 20. The mode is still set to disabled, but the text is
// not rebuilt and no mode is stored.
TEST_F(RigSystemManagerTest, ALevelInNoSegmentLeavesThePreviousText) {
    playerAt();
    Rig::loadData(configWith(Value::array({segment()})));
    Rig::selectRigMode();
    const std::string before = Rig::rigModeStats();
    Context::levelsModel().loadLevels(Value::array(
        {Value::array({LEVEL + 20, "tasks", {30, 60, 100}, {{"moves", 20}, {"isRigged", true}}, {"1 2"}})}));
    Context::userModel().setCurrentLevel(LEVEL + 20);
    Rig::selectRigMode();
    EXPECT_EQ(Rig::getRigMode(), Rig::RIG_MODE_DISABLED);
    EXPECT_EQ(Rig::rigModeStats(), before);
    EXPECT_FALSE(UserVO::levelEntry(user()->levelRigMode(), LEVEL + 20));
}

TEST_F(RigSystemManagerTest, ARiggedLevelWithoutSegmentsIsDisabled) {
    playerAt();
    Rig::loadData(configWith(nullptr));
    // Clears what the load wrote, so the message has to come from the selection.
    console.clear();
    Rig::selectRigMode();
    EXPECT_EQ(Rig::getRigMode(), Rig::RIG_MODE_DISABLED);
    EXPECT_TRUE(logged("no campaign segments loaded"));
    EXPECT_FALSE(storedMode());
}

}  // namespace
}  // namespace dromly::testing
