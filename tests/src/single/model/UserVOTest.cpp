/*
 * Checks how a player's record is built from plain values and written back. Most cases send a
 * Value through GenericVO::make and read the per-level lists, where the entry of level n sits at
 * index n - 1 and an empty optional marks a level without data. The fixture collects the lines
 * LogUtil sends to its console, so a case can also demand that lost input is logged once or that
 * good input stays quiet. The parameterized cases put one bad value into a sound record and
 * compare the whole plain form, which shows that the other fields are untouched.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/utils/LogUtil.h"
#include "single/model/vos/UserVO.h"

namespace dromly::testing {
namespace {

using platform::Value;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using List = UserVO::LevelList;

// Inside ElementsAre this matches a position whose optional is empty, which a 0 would not.
constexpr std::nullopt_t NONE = std::nullopt;

// The five lists of one level, 0 where an entry is empty.
struct LevelResult {
    int32_t best, stars, fails, close;
    // EXPECT_EQ compares whole results through this, so one check covers all four lists of a
    // level.
    bool operator==(const LevelResult&) const = default;
};

// An empty entry and a stored 0 look the same here. A test that must tell them apart asks
// levelEntry directly.
LevelResult resultOf(const UserVO& user, int32_t level) {
    return {UserVO::levelEntry(user.highScores(), level).value_or(0),
            UserVO::levelEntry(user.levelStars(), level).value_or(0),
            UserVO::levelEntry(user.levelFails(), level).value_or(0),
            UserVO::levelEntry(user.closeAttempts(), level).value_or(0)};
}

class UserVOTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The callback holds a pointer to this fixture, so it must not outlive the test; TearDown
        // takes it out again.
        LogUtil::setConsole([this](const std::string& line) { console.push_back(line); });
    }
    void TearDown() override { LogUtil::setConsole(nullptr); }

    // Counts the lines that contain the part, not its occurrences, so a line that has it twice
    // counts once.
    int logLines(const std::string& part) const {
        int count = 0;
        for (const auto& line : console)
            count += line.find(part) != std::string::npos ? 1 : 0;
        return count;
    }

    std::vector<std::string> console;
};

// Position i of every list belongs to the level in levelNums[i]: level 5 has 900, 2, 0, 1 and
// level 2 has 300, 1, 4, 0. The close attempts arrive under the key fuuuFactor.
const Value COMPACT = {{"levelNums", {5, 2}},
                       {"highScores", {900, 300}},
                       {"levelStars", {2, 1}},
                       {"levelFails", {0, 4}},
                       {"fuuuFactor", {1, 0}}};

TEST_F(UserVOTest, CompactListsFromTheServerLandAtTheirLevels) {
    auto user = GenericVO::make<UserVO>(COMPACT);
    EXPECT_EQ(resultOf(user, 2), (LevelResult{300, 1, 4, 0}));
    EXPECT_EQ(resultOf(user, 5), (LevelResult{900, 2, 0, 1}));
    // The levels between the given ones must be empty, not 0, which resultOf could not show.
    for (int32_t empty : {1, 3, 4}) {
        EXPECT_FALSE(UserVO::levelEntry(user.highScores(), empty)) << empty;
        EXPECT_FALSE(UserVO::levelEntry(user.levelStars(), empty)) << empty;
        EXPECT_FALSE(UserVO::levelEntry(user.levelNums(), empty)) << empty;
    }
    // The level numbers are spread out like the other lists, so the list is as long as the highest
    // level and entry n is either n or empty.
    EXPECT_THAT(user.levelNums(), ElementsAre(NONE, 2, NONE, NONE, 5));
    EXPECT_THAT(console, IsEmpty());
}

TEST_F(UserVOTest, TheDeviceCopyCarriesCloseAttemptsUnderBothNamesAndReadsBackTheSame) {
    auto user = GenericVO::make<UserVO>(COMPACT);
    Value copy = user.toObject();
    EXPECT_EQ(copy["fuuuFactor"], copy["closeAttempts"]);
    EXPECT_EQ(copy["levelNums"], Value({nullptr, 2, nullptr, nullptr, 5}));
    // Level 2 keeps its real 0, while the levels without data are written as null.
    EXPECT_EQ(copy["closeAttempts"], Value({nullptr, 0, nullptr, nullptr, 1}));
    // The copy is already spread out, so its level numbers, null or equal to their position, must
    // leave each entry where it is.
    auto again = GenericVO::make<UserVO>(copy);
    EXPECT_EQ(again.toObject(), copy);
    EXPECT_THAT(console, IsEmpty()) << "the gaps of the device copy are no loss";
}

TEST_F(UserVOTest, TheDeviceCopyHoldsTheStoredFieldsInOrderAndNoClock) {
    auto user = GenericVO::make<UserVO>({{"userId", "fb9"}, {"currentTime", 1700000000}});
    std::vector<std::string> keys;
    const Value copy = user.toObject();
    // The expected keys are not in alphabetical order, so this also checks that the fields come
    // out in the order toObject wrote them.
    for (const auto& [key, value] : copy.items())
        keys.push_back(key);
    EXPECT_THAT(keys,
                ElementsAre("userId", "username", "photoPath", "locale", "points", "xpLevel", "coins", "cash",
                            "value", "highScores", "levelStars", "levelNums", "levelFails", "fuuuFactor",
                            "closeAttempts", "chests", "ratings", "levelFirstAttempts", "levelLastAttempts"));
    // The clock was read from the input although the written copy leaves it out.
    EXPECT_EQ(user.currentTime(), 1700000000);
}

TEST_F(UserVOTest, WithoutLevelNumbersTheListsAreTakenAsTheyCome) {
    // With no levelNums, position i is level i + 1. Both names of the close attempts are given
    // with different numbers, and closeAttempts wins: level 2 reads 2, not 7.
    auto user = GenericVO::make<UserVO>({{"highScores", {100, 200}},
                                         {"levelStars", {1, 3}},
                                         {"fuuuFactor", {7, 7}},
                                         {"closeAttempts", {0, 2}}});
    EXPECT_EQ(resultOf(user, 1), (LevelResult{100, 1, 0, 0}));
    EXPECT_EQ(resultOf(user, 2), (LevelResult{200, 3, 0, 2}));
}

TEST_F(UserVOTest, ALaterPositionOfTheSameLevelWinsAndAZeroLevelIsDropped) {
    auto user = GenericVO::make<UserVO>({{"levelNums", {3, 3, 0}},
                                         {"highScores", {10, 20, 30}},
                                         {"levelStars", {1, 2, 3}},
                                         {"levelFails", {5, 6, 7}},
                                         {"fuuuFactor", {0, 1, 2}}});
    // Positions 0 and 1 both name level 3, and the second one gives all the values: 20, 2, 6 and
    // 1.
    EXPECT_EQ(resultOf(user, 3), (LevelResult{20, 2, 6, 1}));
    EXPECT_EQ(user.highScores().size(), 3u);
    // Only the position with level 0 counts as dropped; the overwritten first entry of level 3
    // does not.
    EXPECT_EQ(logLines("dropped positions,1,"), 1);
}

TEST_F(UserVOTest, PositionsWithLevelNumbersThatCannotBeLevelsAreDroppedWithOneLine) {
    // A corrupt number must not grow a list of two thousand million entries.
    auto user = GenericVO::make<UserVO>({{"levelNums", {2000000000, -4, 2.5, "x", 2, nullptr}},
                                         {"highScores", {1, 2, 3, 4, 500, 6}},
                                         {"levelStars", {1, 1, 1, 1, 3, 1}}});
    // Level 2 is the only usable number, so the list ends there.
    EXPECT_EQ(user.highScores().size(), 2u);
    EXPECT_EQ(resultOf(user, 2), (LevelResult{500, 3, 0, 0}));
    // All positions but the fifth are dropped, and one line reports them together although two
    // lists lose entries. The null counts here because its position carries a score, unlike the
    // gaps of a device copy.
    EXPECT_EQ(logLines("dropped positions,5,"), 1);
}

TEST_F(UserVOTest, ANumericTextIsANumber) {
    // Texts are converted in a level number, in a list entry and in a single field alike.
    auto user = GenericVO::make<UserVO>({{"levelNums", {"4"}}, {"highScores", {"120"}}, {"coins", "35"}});
    EXPECT_EQ(resultOf(user, 4).best, 120);
    EXPECT_EQ(user.coins(), 35);
}

TEST_F(UserVOTest, TheDefaultRecord) {
    auto user = GenericVO::make<UserVO>();
    EXPECT_EQ(user.userId(), "unidentified");
    EXPECT_EQ(user.username(), "Anonymous");
    EXPECT_EQ(user.photoPath(), "anonymous");
    EXPECT_EQ(user.locale(), "en");
    EXPECT_EQ(user.xpLevel(), 1);
    EXPECT_EQ(user.coins() + user.cash() + user.points() + user.value(), 0);
    EXPECT_THAT(user.highScores(), IsEmpty());
    EXPECT_THAT(user.chests(), IsEmpty());
}

// The field to spoil, the value put there, and the words the log must hold about it.
struct WrongKind {
    std::string key;
    Value value;
    std::string note;
};

// The fixture base brings the console capture, the interface brings the row under test.
class WrongKinds : public UserVOTest, public ::testing::WithParamInterface<WrongKind> {};

// One bad field is logged and read as its default; the rest of the record stays.
TEST_P(WrongKinds, ReadAsTheDefaultAndKeepTheRest) {
    // Each field that a row spoils has a value here that differs from its default, for example
    // xpLevel 3 against 1. Otherwise a bad value that was ignored and one that was reset would
    // look alike.
    const Value base = {{"username", "Ada"},
                        {"coins", 70},
                        {"xpLevel", 3},
                        {"levelNums", {1}},
                        {"highScores", {40}},
                        {"levelStars", {2}},
                        {"chests", {4}},
                        {"ratings", {{"iOS", true}}},
                        {"levelLastAttempts", {1700000000}}};
    Value without = base;
    without.erase(GetParam().key);
    Value expected = GenericVO::make<UserVO>(base).toObject();
    // The default is taken from a record that lacks the field, so the test need not repeat it.
    expected[GetParam().key] = GenericVO::make<UserVO>(without).toObject()[GetParam().key];
    Value bad = base;
    bad[GetParam().key] = GetParam().value;
    EXPECT_EQ(GenericVO::make<UserVO>(bad).toObject(), expected);
    // For the first row the line must contain "UserVO,coins,is not a number", exactly once.
    EXPECT_EQ(logLines("UserVO," + GetParam().key + "," + GetParam().note), 1);
}

// The key becomes the test's name suffix. GoogleTest wants these unique, so a second row for the
// same key needs another naming rule.
INSTANTIATE_TEST_SUITE_P(UserVO, WrongKinds,
                         ::testing::Values(WrongKind{"coins", "plenty", "is not a number"},
                                           WrongKind{"xpLevel", Value::object(), "is not a number"},
                                           WrongKind{"username", Value::array(), "is not a text"},
                                           WrongKind{"chests", "4", "is not a list"},
                                           WrongKind{"ratings", Value::array({1}), "is not a keyed list"},
                                           WrongKind{"levelLastAttempts", 12, "is not a list"}),
                         [](const auto& info) { return info.param.key; });

TEST_F(UserVOTest, EntriesOfTheWrongKindReadAsEmptyEntries) {
    auto user =
        GenericVO::make<UserVO>({{"highScores", {10, "ten", Value::object(), 40}}, {"chests", {1, "a", 3}}});
    // Bad scores leave a gap, because closing it would move 40 from level 4 to level 2.
    EXPECT_THAT(user.highScores(), ElementsAre(10, NONE, NONE, 40));
    // Chests are not kept by level, so here the bad entry vanishes and 3 moves up.
    EXPECT_THAT(user.chests(), ElementsAre(1, 3));
    EXPECT_EQ(logLines("UserVO,highScores,holds 2 entries that are not numbers"), 1);
    EXPECT_EQ(logLines("UserVO,chests,holds 1 entries that are not numbers"), 1);
}

TEST_F(UserVOTest, ANullFieldReadsAsItsDefaultQuietly) {
    // Null counts as absent rather than as a wrong kind, hence the default without a log line.
    auto user = GenericVO::make<UserVO>({{"userId", nullptr}, {"xpLevel", nullptr}, {"highScores", nullptr}});
    EXPECT_EQ(user.userId(), "unidentified");
    EXPECT_EQ(user.xpLevel(), 1);
    EXPECT_THAT(console, IsEmpty());
}

TEST_F(UserVOTest, ANumericIdReadsAsText) {
    auto user = GenericVO::make<UserVO>({{"userId", 10203040}});
    EXPECT_EQ(user.userId(), "10203040");
}

}  // namespace
}  // namespace dromly::testing
