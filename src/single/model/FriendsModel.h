#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/value/Value.h"

namespace platform {
class Clock;
}  // namespace platform

namespace dromly {

class FriendVO;
class SecondTicker;

// The player's friends on the social network: those who play, with their
// results per level, and those who can be invited. It answers the score
// questions of the level start panel, the map and the high-score strips,
// decides who may be sent a life, and counts down the wait after a life was
// sent to a friend.
class FriendsModel {
public:
    using FriendPtr = std::shared_ptr<FriendVO>;

    static inline constexpr int32_t NO_SELECT_ALL = 0;
    static inline constexpr int32_t SELECT_ALL_UNCHECKED = 1;
    static inline constexpr int32_t SELECT_ALL_CHECKED = 2;
    // 0 hides the select-all button of the invite and send-lives panels, 1
    // shows it unselected, 2 selected.
    static inline int32_t SELECT_ALL_FRIENDS_MODE = NO_SELECT_ALL;

    // The send-life waits count down on this clock, one tick a second from
    // now on.
    explicit FriendsModel(platform::Clock& clock);
    ~FriendsModel();
    FriendsModel(const FriendsModel&) = delete;
    FriendsModel& operator=(const FriendsModel&) = delete;

    // Collections of plain friend objects; entries without a user id are
    // skipped. No collection changes nothing.
    void loadGameFriends(const platform::Value& friends);
    void loadInvitableFriends(const platform::Value& friends);
    // Both lists emptied, without an event (social network logout).
    void clearAllFriends();

    // Starts the send-life wait of each of these friends.
    void sendLifeCooldown(const std::vector<std::string>& ids);
    // Sends a life to those of the friends who may receive one; `ids` itself
    // is left holding only them.
    void sendLife(std::vector<std::string>& ids);
    bool canSendLife(const FriendPtr& friendVO) const;
    bool areFriendsForLives() const;

    const std::vector<FriendPtr>& gameFriends() const { return _gameFriends; }
    const std::vector<FriendPtr>& invitableFriends() const { return _invitableFriends; }
    int32_t gameFriendsCount() const { return static_cast<int32_t>(_gameFriends.size()); }
    std::vector<FriendPtr> allFriends() const;
    // The player as a friend, from the user record, so the player can stand
    // in score lists beside the friends.
    FriendPtr myself();

    // The player's own id gives the player; else the game friend of that id.
    FriendPtr getFriendById(const std::string& id);
    FriendPtr getInvitableFriendById(const std::string& id) const;
    bool isGameFriend(const std::string& id) { return getFriendById(id) != nullptr; }
    std::string getFriendPhoto(const std::string& id);

    // Levels count from 1; a missing or 0 score is no score.
    int32_t getBestScore(const std::string& id, int32_t levelNo);
    // The friend with the best score on the level, the first of equals.
    FriendPtr getLevelOpponent(int32_t levelNo) const;
    // The friends with a score on the level, best first, equals in list
    // order, the player after the friends with an equal score.
    std::vector<FriendPtr> getTopScoresProvider(int32_t levelNo, bool includeMyself = true);
    // The friends whose furthest level is this one, best first.
    std::vector<FriendPtr> getLevelFriends(int32_t levelNo) const;
    // The same friends in list order.
    std::vector<FriendPtr> getPassedFriendsByLevel(int32_t levelNo) const;
    int32_t getTotalFinishedLevels(const std::string& id);
    // The invitable friends not invited yet; the flag has no effect.
    std::vector<FriendPtr> getFriendsToInvite(bool filterAlreadyInvited = true) const;

private:
    static std::vector<FriendPtr> friendsOf(const platform::Value& friends);
    static void sortByName(std::vector<FriendPtr>& friends);
    // Puts the friend before the first entry with a lower score on the level.
    static void insertByScore(std::vector<FriendPtr>& ranked, const FriendPtr& friendVO, int32_t levelNo);
    std::vector<FriendPtr> reachingLevel(int32_t levelNo) const;
    void rebuildMyself();
    void sendLifeTick(int32_t elapsedSeconds);
    static void notify(const std::string& type);

    std::unique_ptr<SecondTicker> _ticker;
    std::vector<FriendPtr> _gameFriends;
    std::vector<FriendPtr> _invitableFriends;
    FriendPtr _myself;
};

}  // namespace dromly
