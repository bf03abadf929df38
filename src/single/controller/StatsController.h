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
    // A booster used for a price, or a package of it bought, at `cost`
    // ("helper").
    void helperStat(const std::string& helperName, int32_t cost, bool sendNow = true);
    // The "helper" record as `helperStat` hands it on, before the fields
    // every record carries: the level being played, the booster (its name
    // ending in "2" when bought at its special price), what it cost in which
    // currency, and whether it came soon after a purchase of that currency.
    platform::Value helperRecord(const std::string& helperName, int32_t cost) const;

    // Values of the current attempt that later records carry: "movesAdded",
    // "movesLeftAtEnding", and the after-purchase flags
    // "buyAfterCoinsPurchase" and "buyAfterCashPurchase".
    void setStatsData(const std::string& key, platform::Value value);
    // The value kept under the key, else `defaultValue`.
    platform::Value getStatsData(const std::string& key, const platform::Value& defaultValue = nullptr) const;
    // The after-purchase flag of a currency.
    static std::string afterPurchaseKey(const std::string& currency);

    // Completes the record with the fields every record carries and keeps it.
    // Nothing is recorded while statistics are off or before the service's
    // endpoints are known.
    void addStatsEvent(const std::string& type, platform::Value record, bool sendNow = false);

private:
    static std::string gameId();
    // The fields of the records about a level attempt.
    platform::Value levelFields() const;

    // The analytics service's address, which the start-up reply names; none
    // until the service is set up, and nothing is recorded meanwhile.
    std::string _initEndpoint;
    platform::Value _statsData = platform::Value::object();
};

}  // namespace dromly
