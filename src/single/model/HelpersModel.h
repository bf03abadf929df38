#pragma once

namespace dromly {

// The booster catalogue, the player's boosters and the gift inbox.
class HelpersModel {
public:
    // Lives can be sent as gifts.
    static inline bool ENABLE_LIFE_GIFT = false;

    HelpersModel() = default;
    HelpersModel(const HelpersModel&) = delete;
    HelpersModel& operator=(const HelpersModel&) = delete;
};

}  // namespace dromly
