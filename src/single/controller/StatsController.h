#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/clock/ScheduledCall.h"
#include "platform/clock/Timer.h"
#include "platform/signal/Lifetime.h"
#include "platform/value/Value.h"

namespace platform {
struct HttpError;
}

namespace dromly {

// Analytics: builds the records of what players do and keeps them in the
// active user's record (`awsStats`) until they are sent to the analytics
// service the start-up reply names: on mobile a form post to its relay, in
// the browser through the page with temporary credentials (`awsAuth`, kept
// in the protected store). Nothing waits for it and nothing depends on it.
class StatsController {
public:
    using ReadyCallback = std::function<void()>;

    // The instance every game record goes through.
    static inline const std::string DEFAULT_INSTANCE = "default";
    // The instance of the cross-promotion records.
    static inline const std::string XPROMO_INSTANCE = "xPromo";
    static inline const std::string STORED_RECORDS = "awsStats";
    static inline const std::string STORED_CREDENTIALS = "awsAuth";
    // Credentials are fetched again this long before they expire, in ms.
    static inline constexpr int64_t CREDENTIALS_MARGIN = 7200000;
    // Award types the callers record.
    static inline const std::string AWARD_NEW_USER = "new_user";
    static inline const std::string AWARD_DAILY_BONUS = "daily_bonus";
    // The daily bonus slot machine's prize; the analytics service knows it
    // under this spelling.
    static inline const std::string AWARD_DAILY_BONUS_SLOT = "daiy_bonus";
    static inline const std::string AWARD_PURCHASE = "purchase";
    static inline const std::string AWARD_RATE_GAME_BONUS = "rate_game_bonus";
    static inline const std::string STATS_CURRENCY_TYPE_SOFT = "soft";
    static inline const std::string STATS_CURRENCY_TYPE_HARD = "hard";
    static inline const std::string STATS_CURRENCY_TYPE_BOOSTER = "booster";

    // Draws this run's session hash.
    StatsController();
    StatsController(const StatsController&) = delete;
    StatsController& operator=(const StatsController&) = delete;

    // The analytics service of this run, from the start-up reply. A relay
    // without a page to hand records to sends them at once; otherwise the
    // credentials are fetched first (or taken from the device while they
    // hold for more than two hours). `onReady` runs once the records can go.
    void initStats(const std::string& initEndpoint, const std::string& relayEndpoint, bool browserCompatible,
                   ReadyCallback onReady = {});
    // Sends `records`, or everything waiting on the device.
    void sendStatsEvents(std::optional<platform::Value> records = std::nullopt);
    // Records the player online now and then every `ONLINE_USER_PING`
    // seconds of the frame clock; a second start replaces the first.
    void startOnlinePinging();
    void statsCallback(const platform::Value& value);

    // One attempt's records share the round hash.
    void setRoundHash();
    void setRoundHashIfNotSet();
    void clearRoundHash();
    const std::optional<std::string>& roundHash() const { return _roundHash; }

    // A level started ("attempts"); sent at once.
    void levelStartStat();
    // A level ended without success ("fail_reason"): the ending and whether
    // the attempt came close; sent at once.
    void levelFailedStat(const std::string& ending, bool closeAttempt);
    // A level won ("moves_left"): its score, the stars won, the moves left
    // as the bonus began and whether any booster was used; sent at once.
    void levelCompleteStat(int32_t score, int32_t stars);
    // The player online ("log_online_users"); sent at once.
    void logOnlineUsersStat(bool initialLogin = false);
    // A guest's progress merged into a social account ("mobile_merge").
    void mobileMergeStat(const std::string& guestId);
    // A promoted game followed ("xpromo_stats"), on the cross-promotion
    // instance.
    void xPromoStat(const std::string& destinationGame, const std::string& slot = {});

    // Currency or boosters given to the player ("award"); nothing for a value
    // of 0 or an empty name. `level` -1 when no level is concerned.
    void awardStat(const std::string& currencyName, double value, const std::string& awardType,
                   const std::string& currencyType, bool sendNow = true, bool paid = false,
                   int32_t level = -1);
    // A rewarded video watched, or its placement paid ("ad"): the
    // placement's name and duration; sent at once.
    void awardAdsStat(const platform::Value& placement);
    // A step of the end-game loop's set ("special_events"): "start", "timed"
    // or "end", and whether the set was completed; sent at once.
    void specialEventsStat(const std::string& action, bool completed);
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
    // Drops every prepared value but the listed ones (all without a list).
    void clearStatsData(const std::vector<std::string>& keep = {});

    // Completes the record with the fields every record carries and keeps it.
    // Nothing is recorded while statistics are off or before the service's
    // endpoints are known.
    void addStatsEvent(const std::string& type, platform::Value record, bool sendNow = false);

    platform::LifetimeRef lifetime() const { return _lifetime.ref(); }

private:
    static std::string gameId();
    // The fields of the records about a level attempt.
    platform::Value levelFields() const;
    static bool pageBridgeAvailable();
    bool sendsThroughPage() const;
    void fetchCredentials();
    void onCredentials(const std::string& reply);
    // The fields that prove who posts: user id, token ("null" without one)
    // and the digest of both.
    static platform::Value signedFields();
    void postToRelay(const platform::Value& records);
    // Records of a post that never reached the relay wait for the next one.
    void keepUnsent(const platform::Value& records, const platform::HttpError& error);
    void callReady();

    // The analytics service's addresses, which the start-up reply names;
    // none until the service is set up, and nothing is recorded meanwhile.
    std::string _initEndpoint;
    std::string _relayEndpoint;
    bool _browserCompatible = false;
    platform::Value _credentials;
    ReadyCallback _onReady;
    platform::ScheduledCall _credentialsRefresh;
    std::optional<platform::Timer> _pingTimer;
    platform::Value _statsData = platform::Value::object();
    std::optional<std::string> _roundHash;
    platform::Lifetime _lifetime;
};

}  // namespace dromly
