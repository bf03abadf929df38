#pragma once

#include <cstdint>
#include <string>

#include "platform/value/Value.h"

namespace dromly {

// Analytics: builds the records of what players do and keeps them in the
// active user's record (`awsStats`) until they are sent to the analytics
// service the start-up reply names.
class StatsController {
public:
    // The instance every game record goes through.
    static inline const std::string DEFAULT_INSTANCE = "default";
    static inline const std::string STATS_CURRENCY_TYPE_SOFT = "soft";
    static inline const std::string STATS_CURRENCY_TYPE_HARD = "hard";
    static inline const std::string STATS_CURRENCY_TYPE_BOOSTER = "booster";

    StatsController() = default;
    StatsController(const StatsController&) = delete;
    StatsController& operator=(const StatsController&) = delete;

    // Currency or boosters given to the player ("award"); nothing for a value
    // of 0 or an empty name. `level` -1 when no level is concerned.
    void awardStat(const std::string& currencyName, double value, const std::string& awardType,
                   const std::string& currencyType, bool sendNow = true, bool paid = false,
                   int32_t level = -1);
    // Whether the player rated the game ("rating"); sent at once.
    void ratingStat(bool rated);

    // Completes the record with the fields every record carries and keeps it.
    // Nothing is recorded while statistics are off or before the service's
    // endpoints are known.
    void addStatsEvent(const std::string& type, platform::Value record, bool sendNow = false);

private:
    static std::string gameId();

    // The analytics service's address, which the start-up reply names; none
    // until the service is set up, and nothing is recorded meanwhile.
    std::string _initEndpoint;
};

}  // namespace dromly
