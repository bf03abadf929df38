/*
 * Runs the daily spin: it holds the server's configuration, counts down to the next free spin and
 * applies a spin's answer to the user's balance. loadDailyBonus fills the state and starts a
 * one-second timer, whose ticks lower _timeOut and announce it on the dispatcher. A spin goes out
 * through CallsMap and comes back to onSpin, which keeps the awarded row for the getters, charges
 * a paid spin and restarts the countdown. onSpin does not credit the prize; creditPrize does that
 * as a separate call. The configuration is static, so the static helpers can read it without an
 * instance.
 */
#include "single/model/DailyBonusModel.h"

#include <algorithm>
#include <cmath>

#include "core/managers/LangManager.h"
#include "core/utils/LogUtil.h"
#include "core/utils/ObjectUtil.h"
#include "core/utils/ValueConvert.h"
#include "core/vos/FieldTable.h"
#include "platform/clock/Clock.h"
#include "platform/clock/Timer.h"
#include "platform/display/EventDispatcher.h"
#include "single/Context.h"
#include "single/controller/CallsMap.h"
#include "single/controller/StatsController.h"
#include "single/events/DailyBonusEvent.h"
#include "single/model/FriendsModel.h"
#include "single/model/HelpersModel.h"
#include "single/model/LivesModel.h"
#include "single/model/UserModel.h"

namespace dromly {

using platform::Value;

namespace {

const char* const LOG_KEY = "DailyBonusModel";
const std::string COINS = "coins";

int32_t wholeMember(const Value& record, const char* name) {
    return ValueConvert::toInt32(ObjectUtil::member(record, name));
}

// A value that is not text gives an empty string instead of being converted; creditPrize and
// spinCostCurrency take empty as "not given".
std::string textMember(const Value& record, const char* name) {
    const Value& value = ObjectUtil::member(record, name);
    return value.is_string() ? value.get<std::string>() : std::string();
}

}  // namespace

DailyBonusModel::DailyBonusModel(platform::Clock& clock)
    : _clock(clock), _dailyBonusTimer(std::make_unique<platform::Timer>(clock, TICK_MS)) {
    // The configuration belongs to this run's start-up reply only.
    DAILY_BONUS_CONFIG = Value::object();
    _dailyBonusTimer->onTick().add([this] { onTick(); });
}

// Defined here because the header only forward-declares Timer, and unique_ptr needs the full type
// to delete it.
DailyBonusModel::~DailyBonusModel() = default;

void DailyBonusModel::loadDailyBonus(const Value& res) {
    _loaded = true;
    // A reply that is not an object clears the configuration but leaves the free spin, the return
    // days and the countdown as they were.
    if (res.is_object()) {
        const Value& config = ObjectUtil::member(res, "config");
        DAILY_BONUS_CONFIG = config.is_object() ? config : Value::object();
        _freeSpin = ValueConvert::truthy(ObjectUtil::member(res, "freeSpin"));
        _returnDays = wholeMember(res, "returnDays");
        const Value& timeOut = ObjectUtil::member(res, "timeOut");
        // NaN stands for "no countdown" and makes onTick return at once, whereas 0 would read as a
        // countdown that has run out.
        _timeOut = ValueKinds::isNumberLike(timeOut) ? ValueConvert::toNumber(timeOut)
                                                     : std::numeric_limits<double>::quiet_NaN();
        _cooldown = ValueConvert::toNumber(ObjectUtil::member(res, "dailyBonusCooldown"));
        // onSpin copies the cooldown into _timeOut, where NaN would silence onTick, so an
        // unreadable cooldown becomes 0.
        if (std::isnan(_cooldown))
            _cooldown = 0;
    } else {
        DAILY_BONUS_CONFIG = Value::object();
    }
    // The record may be loaded again while the timer runs; the running timer is then left alone.
    if (!_dailyBonusTimer->running())
        _dailyBonusTimer->start();
}

// The elapsed time is measured, not counted: a tick that comes late
// catches up in one step. The countdown is left below 0 once it has run out;
// the buttons bar gives the free spin back when it sees that.
void DailyBonusModel::onTick() {
    if (std::isnan(_timeOut))
        return;
    const double now = _clock.milliseconds();
    // Milliseconds become seconds: ticks at 5000 and 7500 take off 2.5. The first counted tick has
    // no earlier time to measure from and is taken as one second.
    const double elapsed = _lastTickTime != 0 ? (now - _lastTickTime) / 1000 : 1;
    _lastTickTime = now;
    // 0.4 less 1 leaves -0.6, and later ticks keep that value while still sending the update
    // event.
    if (_timeOut > 0)
        _timeOut -= elapsed;
    DailyBonusEvent update(DailyBonusEvent::CURRENT_TIME_UPDATE);
    if (auto* bus = Context::dispatcher())
        bus->dispatchEvent(update);
}

// --- The spin ----------------------------------------------------------------------------------

void DailyBonusModel::spinSlots(ReplyHandler callback, FailureHandler onError) {
    // onSpin stands first in the list so that the caller's callback can already read the new award
    // and countdown from the getters.
    ReplyHandlers answered = {[this](const Value& reply) { onSpin(awardIdOf(reply)); }};
    if (callback)
        answered.push_back(std::move(callback));
    FailureHandlers failed;
    if (onError)
        failed.push_back(std::move(onError));
    // The flag is true for a paid spin. onSpin reads _freeSpin again when the answer arrives, so a
    // change made in between alters what the device charges.
    Context::callsMap().spinSlots(!_freeSpin, std::move(answered), std::move(failed));
}

void DailyBonusModel::onSpin(int32_t awardId) {
    // An id without a row keeps the previous award, yet the spin is still paid for and the
    // countdown still restarts.
    if (const Value* row = payTableRow(awardId))
        _award = *row;
    else
        LogUtil::log(LOG_KEY, "the spin answered", awardId, "which names no pay-table row");
    if (_freeSpin)
        _freeSpin = false;
    else
        Context::userModel().alterCurrency(-spinCost(), spinCostCurrency());
    _timeOut = _cooldown;
}

// The pointer leads into DAILY_BONUS_CONFIG and goes stale once loadDailyBonus replaces it, so
// keep a copy of the row, as onSpin does.
const Value* DailyBonusModel::payTableRow(int32_t id) {
    const Value& table = ObjectUtil::member(DAILY_BONUS_CONFIG, "payTable");
    if (!table.is_array())
        return nullptr;
    auto found = std::find_if(table.begin(), table.end(),
                              [id](const Value& row) { return wholeMember(row, "id") == id; });
    return found == table.end() ? nullptr : &*found;
}

int32_t DailyBonusModel::awardIdOf(const Value& reply) {
    // The resulting 0 is looked up like any other id, so onSpin logs it unless the pay table has a
    // row 0.
    if (!reply.is_number() && !reply.is_string())
        return 0;
    const double number = ValueConvert::toNumber(reply);
    return std::isfinite(number) ? ValueConvert::toInt32(number) : 0;
}

int32_t DailyBonusModel::spinCost() {
    return wholeMember(DAILY_BONUS_CONFIG, "spinCost");
}

std::string DailyBonusModel::spinCostCurrency() {
    const std::string currency = textMember(DAILY_BONUS_CONFIG, "spinCostCurrency");
    return currency.empty() ? COINS : currency;
}

// --- The prize ---------------------------------------------------------------------------------

// A booster is added the way a video's booster award is, announced and
// written to the device, so that it survives the next launch; the server
// has already paid it when it answered the spin.
DailyBonusPrize DailyBonusModel::creditPrize(const Value& row) {
    const Value& award = ObjectUtil::member(row, "award");
    DailyBonusPrize prize;
    LangManager& lang = Context::langManager();
    // The helper wins over coins: an award with helper "life" and 50 coins gives one life and no
    // coins.
    if (const std::string helper = textMember(award, "helper"); !helper.empty()) {
        std::string currencyType = StatsController::STATS_CURRENCY_TYPE_BOOSTER;
        // A life goes to the lives model and is recorded under its own currency type, but the
        // returned category is still "booster".
        if (helper == LIFE_PRIZE) {
            Context::livesModel().addLifeFromDailyBonus();
            currencyType = LIFE_PRIZE;
        } else {
            Context::helpersModel().awardHelper(helper, 1, true);
        }
        prize = {1, "booster", helper, lang.getLang("helper_" + helper)};
        Context::statsController().awardStat(helper, 1, AWARD_TYPE, currencyType);
    } else if (const int32_t coins = wholeMember(award, "coins"); coins != 0) {
        Context::userModel().alterCurrency(coins, COINS);
        prize = {coins, "currency", COINS, lang.getLang("panel_dailyBonus_won_coins", coins)};
        Context::statsController().awardStat(COINS, coins, AWARD_TYPE,
                                             StatsController::STATS_CURRENCY_TYPE_SOFT);
    }
    return prize;
}

// --- Getters -----------------------------------------------------------------------------------

const Value& DailyBonusModel::awardOf() const {
    return ObjectUtil::member(_award, "award");
}

int32_t DailyBonusModel::spinAwardId() const {
    return wholeMember(_award, "id");
}

std::vector<int32_t> DailyBonusModel::spinCombination() const {
    std::vector<int32_t> symbols;
    const Value& combination = ObjectUtil::member(_award, "combination");
    if (combination.is_array())
        for (const Value& symbol : combination)
            symbols.push_back(ValueConvert::toInt32(symbol));
    return symbols;
}

int32_t DailyBonusModel::spinCoinsAward() const {
    return wholeMember(awardOf(), "coins");
}

int32_t DailyBonusModel::spinCashAward() const {
    return wholeMember(awardOf(), "cash");
}

std::string DailyBonusModel::spinHelperAward() const {
    return textMember(awardOf(), "helper");
}

int32_t DailyBonusModel::returnBonus() const {
    if (!ENABLE_RETURN_BONUS)
        return 0;
    const Value& bonuses = ObjectUtil::member(DAILY_BONUS_CONFIG, "returnDays");
    // Days count from 1: day 3 reads bonuses[2]. A day past the end of the list gives 0, not the
    // last bonus.
    if (!bonuses.is_array() || _returnDays < 1 || static_cast<std::size_t>(_returnDays) > bonuses.size())
        return 0;
    return ValueConvert::toInt32(bonuses[static_cast<std::size_t>(_returnDays - 1)]);
}

int32_t DailyBonusModel::friendsBonus() const {
    if (!ENABLE_FRIENDS_BONUS)
        return 0;
    const int32_t bonus =
        wholeMember(DAILY_BONUS_CONFIG, "friendBonus") * Context::friendsModel().gameFriendsCount();
    // With 10 per friend, 7 friends and a cap of 50, the 70 is cut to 50.
    return std::min(bonus, wholeMember(DAILY_BONUS_CONFIG, "maxFriendsBonus"));
}

}  // namespace dromly
