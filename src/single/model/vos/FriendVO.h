#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/vos/GenericVO.h"
#include "platform/value/Value.h"

namespace dromly {

// One friend from the social network, with the friend's results per level
// read the way the player's own record reads them: the server sends them
// compact, keyed by `levelNums`, and they are kept by level number - 1.
class FriendVO : public GenericVO {
public:
    using LevelList = std::vector<std::optional<int32_t>>;

    const std::string& userId() const { return _userId; }
    const std::string& username() const { return _username; }
    const std::string& photoPath() const { return _photoPath; }
    int32_t xpLevel() const { return _xpLevel; }
    const LevelList& highScores() const { return _highScores; }
    const LevelList& levelStars() const { return _levelStars; }
    const LevelList& levelNums() const { return _levelNums; }
    const LevelList& levelFails() const { return _levelFails; }
    const LevelList& closeAttempts() const { return _closeAttempts; }
    // Seconds before the player may send this friend a life again; may run
    // below 0.
    int32_t sendLifeCooldown() const { return _sendLifeCooldown; }
    void setSendLifeCooldown(int32_t seconds) { _sendLifeCooldown = seconds; }
    bool invitationSent() const { return _invitationSent; }
    void setInvitationSent(bool sent) { _invitationSent = sent; }

    // The best score on a level (from 1); 0 for none.
    int32_t scoreOn(int32_t levelNo) const;
    // The highest level with a result, 0 for none.
    int32_t furthestLevel() const { return static_cast<int32_t>(_highScores.size()); }
    // The levels up to the furthest one that have stars.
    int32_t finishedLevels() const;

    // Expands the compact per-level lists, then copies the declared fields.
    void fromObject(const platform::Value& source) override;
    // What the friends panels pass around: identity, experience, scores,
    // stars and the send and invitation state.
    platform::Value toObject() const override;
    const Fields& fieldTable() const override;

private:
    std::string _userId;
    std::string _username;
    std::string _photoPath;
    int32_t _xpLevel = 0;
    LevelList _highScores;
    LevelList _levelStars;
    LevelList _levelNums;
    LevelList _levelFails;
    LevelList _fuuuFactor;
    LevelList _closeAttempts;
    int32_t _sendLifeCooldown = 0;
    bool _invitationSent = false;
};

}  // namespace dromly
