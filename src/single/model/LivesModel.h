#pragma once

namespace dromly {

// The player's lives, their slots and regeneration.
class LivesModel {
public:
    // The full-lives local notification is scheduled only while this is on.
    static inline bool ENABLE_LOCAL_NOTIFICATIONS = false;

    LivesModel() = default;
    LivesModel(const LivesModel&) = delete;
    LivesModel& operator=(const LivesModel&) = delete;
};

}  // namespace dromly
