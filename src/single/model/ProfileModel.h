#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/value/Value.h"
#include "single/model/vos/ProfileVO.h"

namespace platform {
class Clock;
class Timer;
}  // namespace platform

namespace dromly {

class ProfileEvent;

// The player's profile (trophies, the running special sale) and the
// application's shared one-second tick, which runs for the whole run so
// that every countdown of the game beats together.
class ProfileModel {
public:
    static inline constexpr double TICK_MS = 1000;

    explicit ProfileModel(platform::Clock& clock);
    ~ProfileModel();
    ProfileModel(const ProfileModel&) = delete;
    ProfileModel& operator=(const ProfileModel&) = delete;

    // The record of the start-up reply or of the device (null: an empty one).
    void loadProfile(const platform::Value& data);
    bool hasProfile() const { return _profile.has_value(); }

    // Starts the deal's countdown of `SPECIAL_SALE_COOLDOWN` seconds and
    // tells the server. Nothing before a profile was loaded.
    void enableSpecialSale(const std::string& saleId);
    // The deal was bought: the server learns it, the sale ends.
    void disableSpecialSale(const std::string& saleId);
    // Ends the sale on the device only.
    void resetSales();

    int32_t getSaleCooldown() const;
    std::optional<std::string> getSaleId() const;
    bool isDeal() const { return getSaleCooldown() > 0; }

    void awardTrophy(int32_t trophyId);
    const std::vector<int32_t>& trophies() const;

private:
    void onTick();
    void dispatchSaleTick();
    void dispatchSaleUpdated();
    void writeDeviceCopy();

    platform::Clock& _clock;
    std::optional<ProfileVO> _profile;
    std::unique_ptr<platform::Timer> _idtTick;
    // Sent again every second: a tick allocates nothing while the game rests.
    std::unique_ptr<ProfileEvent> _tickEvent;
    // The clock's milliseconds at the last tick; 0 before the first.
    double _lastTickTime = 0;
};

}  // namespace dromly
