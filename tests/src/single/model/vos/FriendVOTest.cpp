/*
 * Checks how a friend's record is read from JSON and which part of it is written back. As with the
 * player's own record, compact lists are spread out by level number, and lookups by level then
 * work on the result. The last case watches the LogUtil console to see that a list of the wrong
 * kind is reported and read as empty.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "core/utils/LogUtil.h"
#include "single/model/vos/FriendVO.h"

namespace dromly {
namespace {

using platform::Value;

TEST(FriendVO, CompactListsAreKeptByLevelNumberAsThePlayersOwnAre) {
    auto friendVO = GenericVO::makeShared<FriendVO>(Value::parse(R"({"userId": "fb1", "username": "Al",
        "levelNums": [5, 2], "highScores": [900, 300], "levelStars": [2, 0], "levelFails": [0, 4],
        "fuuuFactor": [1, 0], "sendLifeCooldown": 60, "unknown": true})"));
    EXPECT_EQ(friendVO->scoreOn(2), 300);
    EXPECT_EQ(friendVO->scoreOn(5), 900);
    EXPECT_EQ(friendVO->scoreOn(1), 0);
    // Level 1 is a gap and level 6 lies past the end of the list; both give 0.
    EXPECT_EQ(friendVO->scoreOn(6), 0);
    EXPECT_EQ(friendVO->furthestLevel(), 5);
    // Two levels have scores, but level 2 has 0 stars and does not count as finished.
    EXPECT_EQ(friendVO->finishedLevels(), 1);
    ASSERT_EQ(friendVO->closeAttempts().size(), 5u);
    // Index 4 is level 5.
    EXPECT_EQ(friendVO->closeAttempts()[4], 1);
    EXPECT_EQ(friendVO->levelFails()[1], 4);
    EXPECT_EQ(friendVO->sendLifeCooldown(), 60);
}

TEST(FriendVO, ItsPlainFormCarriesIdentityScoresAndTheSendState) {
    auto friendVO = GenericVO::makeShared<FriendVO>(
        Value::parse(R"({"userId": "fb1", "username": "Al", "photoPath": "p", "xpLevel": 3,
                         "levelNums": [1], "highScores": [50], "levelStars": [1], "invitationSent": true})"));
    // The level numbers are left out, and a cooldown that was never given is written as 0.
    EXPECT_EQ(friendVO->toObject(), Value::parse(R"({"userId": "fb1", "username": "Al", "photoPath": "p",
        "xpLevel": 3, "highScores": [50], "levelStars": [1], "sendLifeCooldown": 0, "invitationSent": true})"));
}

TEST(FriendVO, AListOfTheWrongKindIsLoggedAndReadsAsEmpty) {
    std::vector<std::string> lines;
    LogUtil::setConsole([&](const std::string& line) { lines.push_back(line); });
    auto friendVO = GenericVO::makeShared<FriendVO>(
        Value::parse(R"({"userId": "fb1", "highScores": "lots", "levelStars": {"1": 3}})"));
    // The callback refers to the local list of lines, so it must be removed before the test ends.
    LogUtil::setConsole(nullptr);
    EXPECT_TRUE(friendVO->highScores().empty());
    EXPECT_TRUE(friendVO->levelStars().empty());
    EXPECT_EQ(friendVO->furthestLevel(), 0);
    EXPECT_THAT(lines, ::testing::Contains(::testing::HasSubstr("FriendVO,highScores")));
}

}  // namespace
}  // namespace dromly
