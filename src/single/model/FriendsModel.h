#pragma once

#include <cstdint>

namespace dromly {

// The player's friends on the social network: those who play and those who can be invited.
class FriendsModel {
public:
    // 0 hides the select-all button of the invite and send-lives panels, 1
    // shows it unselected, 2 selected.
    static inline int32_t SELECT_ALL_FRIENDS_MODE = 0;

    FriendsModel() = default;
    FriendsModel(const FriendsModel&) = delete;
    FriendsModel& operator=(const FriendsModel&) = delete;
};

}  // namespace dromly
