/*
 * Turns a friend's record into per-level lists, answers questions about them and writes a shorter
 * record back. The lists are expanded and read through UserVO, so a friend's results follow the
 * same indexing as the player's own. The length of the score list decides how far the friend has
 * come.
 */
#include "single/model/vos/FriendVO.h"

#include <algorithm>

#include "single/model/vos/UserVO.h"

namespace dromly {

int32_t FriendVO::scoreOn(int32_t levelNo) const {
    return UserVO::levelEntry(_highScores, levelNo).value_or(0);
}

// With scores for three levels and stars of 3, none and 1, the result is 2. Stars stored past the
// last score are not counted.
int32_t FriendVO::finishedLevels() const {
    int32_t finished = 0;
    for (int32_t level = 1; level <= furthestLevel(); ++level)
        finished += UserVO::levelEntry(_levelStars, level).value_or(0) != 0 ? 1 : 0;
    return finished;
}

void FriendVO::fromObject(const platform::Value& source) {
    // The lists have to be expanded before the copy, since the table takes them as they come.
    fieldTable().fillChecked(*this, UserVO::processLevelsData(source), "FriendVO");
}

platform::Value FriendVO::toObject() const {
    platform::Value object = platform::Value::object();
    // Each key here must also stand in `fieldTable`, because the result of `find` is used without
    // a check.
    for (const char* key : {"userId", "username", "photoPath", "xpLevel", "highScores", "levelStars",
                            "sendLifeCooldown", "invitationSent"})
        object[key] = fieldTable().find(key)->read(*this);
    return object;
}

const GenericVO::Fields& FriendVO::fieldTable() const {
    static const Fields table = Fields()
                                    .add("userId", &FriendVO::_userId)
                                    .add("username", &FriendVO::_username)
                                    .add("photoPath", &FriendVO::_photoPath)
                                    .add("xpLevel", &FriendVO::_xpLevel)
                                    .add("highScores", &FriendVO::_highScores)
                                    .add("levelStars", &FriendVO::_levelStars)
                                    .add("levelNums", &FriendVO::_levelNums)
                                    .add("levelFails", &FriendVO::_levelFails)
                                    .add("fuuuFactor", &FriendVO::_fuuuFactor)
                                    .add("closeAttempts", &FriendVO::_closeAttempts)
                                    .add("sendLifeCooldown", &FriendVO::_sendLifeCooldown)
                                    .add("invitationSent", &FriendVO::_invitationSent);
    return table;
}

}  // namespace dromly
