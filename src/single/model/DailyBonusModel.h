#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/service/ServiceCall.h"
#include "platform/value/Value.h"

namespace platform {
class Clock;
class Timer;
}  // namespace platform

namespace dromly {

// What one credited prize was, for the panel's prize text and its share post.
struct DailyBonusPrize {
    int32_t amount = 0;
    // "booster" or "currency"; empty when nothing was credited.
    std::string category;
    std::string name;
    // Blank when nothing was credited.
    std::string text;
};

// The daily bonus slot machine: its configuration, the free spin, the
// countdown to the next one, and the spin the server decides.
class DailyBonusModel {
public:
    // The bonus for friends who play, and the one for coming back days in a row.
    static inline bool ENABLE_RETURN_BONUS = true;
    static inline bool ENABLE_FRIENDS_BONUS = true;
    // The start-up record's `config`: `payTable`, `spinCost`, `spinCostCurrency`
    // and the keys of the two switched-off bonuses.
    static inline platform::Value DAILY_BONUS_CONFIG = platform::Value::object();

    static constexpr double TICK_MS = 1000;
    // The award type of the prize records, spelled as the analytics expect it.
    static inline const std::string AWARD_TYPE = "daiy_bonus";
    static inline const std::string LIFE_PRIZE = "life";

    explicit DailyBonusModel(platform::Clock& clock);
    ~DailyBonusModel();
    DailyBonusModel(const DailyBonusModel&) = delete;
    DailyBonusModel& operator=(const DailyBonusModel&) = delete;

    // The start-up reply's `dailyBonus` record (null when the reply had none).
    // The first call starts the countdown's timer for the rest of the run.
    void loadDailyBonus(const platform::Value& res);
    // Seconds to the next free spin: fractional, at or below 0 once run
    // out, NaN while unset.
    double getTimeToNextDailyBonus() const { return _timeOut; }

    // Asks the server for a spin; the reply goes to `onSpin`, then to
    // `callback`. A failed call or a refused spin goes to `onError` alone.
    void spinSlots(ReplyHandler callback, FailureHandler onError = {});
    // The answer: the awarded row, the free spin used or the price charged,
    // and the countdown restarted.
    void onSpin(int32_t awardId);
    void resetFreeSpin() { _freeSpin = true; }
    // A rewarded video that pays a free spin: any value but 0 makes the next
    // spin free.
    void alterFreeSpinLocal(int value) { _freeSpin = value != 0; }

    // The first pay-table row of that id (matched by numeric value), or none.
    static const platform::Value* payTableRow(int32_t id);
    // A spin reply read as a decimal integer: the number 7 and the text "7"
    // both give 7; anything else 0.
    static int32_t awardIdOf(const platform::Value& reply);
    // Credits a pay-table row's prize on the device: the booster (or one
    // life) when it names one, otherwise its coins; its cash never.
    static DailyBonusPrize creditPrize(const platform::Value& row);

    static int32_t spinCost();
    static std::string spinCostCurrency();

    bool loaded() const { return _loaded; }
    bool freeSpin() const { return _freeSpin; }
    int32_t returnDays() const { return _returnDays; }
    // Seconds every spin restarts the countdown at.
    double cooldown() const { return _cooldown; }

    // The row of the last answered spin; ids and amounts are 0 before one.
    int32_t spinAwardId() const;
    std::vector<int32_t> spinCombination() const;
    int32_t spinCoinsAward() const;
    int32_t spinCashAward() const;
    std::string spinHelperAward() const;
    int32_t returnBonus() const;
    int32_t friendsBonus() const;

private:
    platform::Clock& _clock;
    double _cooldown = 0;
    bool _freeSpin = false;
    int32_t _returnDays = 0;
    platform::Value _award;
    bool _loaded = false;
    std::unique_ptr<platform::Timer> _dailyBonusTimer;
    double _lastTickTime = 0;
    double _timeOut = std::numeric_limits<double>::quiet_NaN();

    void onTick();
    const platform::Value& awardOf() const;
};

}  // namespace dromly
