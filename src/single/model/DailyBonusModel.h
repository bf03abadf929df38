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
    // The next spin is free.
    bool freeSpin() const { return _freeSpin; }
    // A rewarded video that pays a free spin: any value but 0 makes the next
    // spin free.
    void alterFreeSpinLocal(int value) { _freeSpin = value != 0; }

private:
    bool _loaded = false;
    bool _freeSpin = false;
};

}  // namespace dromly
