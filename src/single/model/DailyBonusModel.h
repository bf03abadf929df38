#pragma once

namespace dromly {

// The daily bonus slot machine: its pay table, free spin and cooldowns.
class DailyBonusModel {
public:
    // The bonus for friends who play, and the one for coming back days in a row.
    static inline bool ENABLE_FRIENDS_BONUS = true;
    static inline bool ENABLE_RETURN_BONUS = true;

    DailyBonusModel() = default;
    DailyBonusModel(const DailyBonusModel&) = delete;
    DailyBonusModel& operator=(const DailyBonusModel&) = delete;

    // The start-up reply's daily bonus record has been read.
    bool loaded() const { return _loaded; }

private:
    bool _loaded = false;
};

}  // namespace dromly
