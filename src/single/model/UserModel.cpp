/*
 * Keeps the player's record in memory and applies level results, currency changes, chests, ratings
 * and language to it. loadUserData comes first: until it has made a record, the queries give
 * neutral answers and the currency changes refuse. A change typically alters the record, announces
 * it with a USER_DATA_CHANGE event, writes the device copy and then tells the server. The private
 * helpers balance, changeBalance, gainExperience and highestWithStars use the record unchecked, so
 * their callers test it first. A separate part measures playing time: stage touches and a
 * one-second timer share the progress values, and a full run asks the server for an award.
 */
#include "single/model/UserModel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "core/managers/LangManager.h"
#include "core/managers/ScreensManager.h"
#include "core/managers/StorageManager.h"
#include "core/service/ServiceCaller.h"
#include "core/utils/LogUtil.h"
#include "core/utils/ValueConvert.h"
#include "core/utils/ViewUtil.h"
#include "core/vos/FieldTable.h"
#include "platform/clock/Clock.h"
#include "platform/clock/Timer.h"
#include "platform/display/EventDispatcher.h"
#include "platform/display/Stage.h"
#include "platform/display/TouchEvent.h"
#include "platform/native/SocialNetwork.h"
#include "single/Context.h"
#include "single/controller/CallsMap.h"
#include "single/controller/StatsController.h"
#include "single/events/OpenAlertEvent.h"
#include "single/events/UserEvent.h"
#include "single/model/EndGameLoopModel.h"
#include "single/model/LevelsModel.h"
#include "single/model/LivesModel.h"
#include "single/model/RigSystemManager.h"
#include "single/model/Serializer.h"
#include "single/model/vos/ChestVO.h"
#include "single/model/vos/UserVO.h"

namespace dromly {

namespace {

using platform::Value;

// The tick must stay one second long, because each one adds 1 to a record time kept in seconds.
constexpr double SERVER_CLOCK_MS = 1000;
// Also tied to one second: a tick adds 1 / ACTIVE_TIME_DURATION to the progress, and that duration
// is in seconds.
constexpr double ACTIVE_TIMER_MS = 1000;
const std::string RATE_AWARD_TYPE = "rate_game_bonus";
const std::string ACTIVE_TIME_AWARD_TYPE = "free_coin_award";

// A number of the game data's CONFIG; `fallback` with a log line when it is
// missing or not a number.
double configNumber(const char* key, double fallback) {
    // The config is read anew on each call, so a value loaded later takes effect without a restart
    // of the model.
    const Value& config = Context::config();
    if (config.is_object() && config.contains(key) && ValueKinds::isNumberLike(config[key]))
        return ValueConvert::toNumber(config[key]);
    LogUtil::log("UserModel", "CONFIG", key, "is missing or not a number; using", fallback);
    return fallback;
}

// Row k of EXPERIENCE_LEVELS as [points, cash, coins]; none for a row that is
// missing or not three numbers.
std::optional<std::array<int32_t, 3>> experienceRow(std::size_t k) {
    const Value& rows = UserModel::EXPERIENCE_LEVELS;
    // A row past the end gives none without a log line, since gainExperience runs into the end of
    // the table in normal use; only a malformed row is logged.
    if (!rows.is_array() || k >= rows.size())
        return std::nullopt;
    const Value& row = rows[k];
    if (!row.is_array() || row.size() < 3 || !ValueKinds::isNumberLike(row[0]) ||
        !ValueKinds::isNumberLike(row[1]) || !ValueKinds::isNumberLike(row[2])) {
        LogUtil::log("UserModel", "EXPERIENCE_LEVELS row", k, "is not [points, cash, coins]");
        return std::nullopt;
    }
    return std::array<int32_t, 3>{ValueConvert::toInt32(row[0]), ValueConvert::toInt32(row[1]),
                                  ValueConvert::toInt32(row[2])};
}

// Without a dispatcher the event is dropped silently, so the model also works before or after the
// event bus exists.
void dispatch(platform::Event& event) {
    if (auto* bus = Context::dispatcher())
        bus->dispatchEvent(event);
}

}  // namespace

// The id stands for the unidentified account until setUserId gives another.
UserModel::UserModel() : _userId(StorageManager::UNIDENTIFIED_ACCOUNT) {}

// The stage holds this model as a listener and can outlive it, so the listener has to go before
// the model does.
UserModel::~UserModel() {
    // The stage may already be on its way out with the display framework.
    if (auto stage = _touchStage.lock())
        stage->removeEventListener(platform::TouchEvent::TOUCH, this, &UserModel::onStageTouch);
}

// --- Loading -----------------------------------------------------------------------------------

void UserModel::loadUserData(const Value& record) {
    // A null record quietly yields the default record; a value of another kind does too, but is
    // logged.
    _user = GenericVO::makeShared<UserVO>(record.is_object() ? record : Value::object());
    if (!record.is_null() && !record.is_object())
        LogUtil::log("UserModel", "user record is not a record; the default record applies");
    Context::langManager().setLocale(_user->locale());
    // Offline no server time arrives, so the device's wall clock, cut to whole seconds, sets the
    // starting time.
    if (!Context::isOnline())
        _user->setCurrentTime(std::floor(Context::clock().wallMilliseconds() / 1000));
    // Must come before writeUserData, which replaces the device's stored record and with it the
    // attempt times read here.
    restoreAttemptTimes();
    writeUserData();
    dispatchUserData();
    if (ENABLE_ACTIVE_TIME_AWARD) {
        // The watch creates the timer, and restartActiveTimer does nothing without one, so this
        // order matters.
        startActiveTimeWatch();
        restartActiveTimer();
    }
    startServerClock();
}

// The device's own copy knows when each level was last tried; the server's
// record may not.
void UserModel::restoreAttemptTimes() {
    const Value& device = Context::storageManager().getUserData();
    auto stored = device.find("userData");
    if (stored == device.end() || !stored->is_object())
        return;
    // The raw lists pass through a scratch UserVO so that they are converted just as a loaded
    // record's fields are, without touching the other fields of the live record.
    UserVO copy;
    Value times = Value::object();
    for (const char* key : {"levelFirstAttempts", "levelLastAttempts"}) {
        if (stored->contains(key))
            times[key] = (*stored)[key];
    }
    copy.fromObject(times);
    // Each list is replaced only when the device has it; otherwise the loaded record's own list
    // stays.
    if (stored->contains("levelFirstAttempts"))
        _user->levelFirstAttempts() = copy.levelFirstAttempts();
    if (stored->contains("levelLastAttempts"))
        _user->levelLastAttempts() = copy.levelLastAttempts();
    RigSystemManager::setLevelLastAttempts(_user->levelLastAttempts());
}

void UserModel::startServerClock() {
    // One clock serves later loads too: its tick looks up the current record each time, and a
    // second timer would advance the time twice a second.
    if (_serverClock)
        return;
    _serverClock = std::make_unique<platform::Timer>(Context::clock(), SERVER_CLOCK_MS);
    _serverClock->onTick().add(
        [this] {
            if (_user)
                _user->setCurrentTime(_user->currentTime() + 1);
        },
        _lifetime.ref());
    _serverClock->start();
}

// --- Level results -----------------------------------------------------------------------------

void UserModel::saveUserScore(int32_t score, int32_t stars) {
    const int32_t level = _currentLevel;
    if (!_user || level < 1 || level > Serializer::MAX_LEVEL_NUMBER) {
        LogUtil::log("UserModel", "saveUserScore", "no record or no level to keep the result of", level);
        return;
    }
    // Taken before the stored stars are updated below; afterwards the difference to the old result
    // would be lost and no prize paid.
    const int32_t newStars = getStarsWon(level, stars);
    UserVO& user = *_user;
    // The better score wins. An entry that is missing or 0 is written even with a score of 0, so a
    // played level gets its entry.
    if (score > entryOr0(user.highScores(), level) || entryOr0(user.highScores(), level) == 0)
        UserVO::setLevelEntry(user.highScores(), level, score);
    if (stars > entryOr0(user.levelStars(), level) || entryOr0(user.levelStars(), level) == 0)
        UserVO::setLevelEntry(user.levelStars(), level, stars);
    // Reads the stars just stored, so a failure counts only while the level has never been won: a
    // loss on a level that holds 2 stars leaves the fail and session counts alone.
    if (entryOr0(user.levelStars(), level) == 0) {
        UserVO::setLevelEntry(user.levelFails(), level, entryOr0(user.levelFails(), level) + 1);
        UserVO::setLevelEntry(user.levelSessionAttempts(), level,
                              entryOr0(user.levelSessionAttempts(), level) + 1);
    }
    // Marks the level as played by storing its own number once; later results leave the entry as
    // it is.
    if (!UserVO::levelEntry(user.levelNums(), level))
        UserVO::setLevelEntry(user.levelNums(), level, level);
    // No new stars means a loss or a replay that did not beat the stored stars; with 2 stored,
    // winning 2 again also gives 0.
    if (newStars == 0 && RigSystemManager::getWinIn4MovesFlag())
        UserVO::setLevelEntry(user.closeAttempts(), level, entryOr0(user.closeAttempts(), level) + 1);
    // Prize and experience go in before the event and the device write, so that both carry the
    // complete result at once.
    payStarsPrize(newStars);
    gainExperience(score);
    dispatchUserData();
    writeUserData();
    // The server gets this attempt's score and stars, not the stored bests, along with the updated
    // fail and close-attempt counts. Nothing is sent while the end-game loop has a set started.
    if (!Context::endGameLoopModel().isSetStarted())
        Context::callsMap().saveUserData(level, score, stars, entryOr0(user.levelFails(), level),
                                         entryOr0(user.closeAttempts(), level));
}

// The server pays the same prize itself, so nothing is sent for it.
void UserModel::payStarsPrize(int32_t newStars) {
    if (newStars <= 0)
        return;
    const Value& config = Context::config();
    const Value prizes =
        config.is_object() && config.contains("STARS_PRIZE") ? config["STARS_PRIZE"] : Value();
    // Prize k of the list is for k + 1 new stars: going from 1 star to 3 gives 2 new stars and
    // pays entry 1.
    const std::size_t index = static_cast<std::size_t>(newStars) - 1;
    if (!prizes.is_array() || index >= prizes.size() || !ValueKinds::isNumberLike(prizes[index])) {
        LogUtil::log("UserModel", "CONFIG", "STARS_PRIZE has no prize for", newStars, "new stars");
        return;
    }
    changeBalance(STARS_CURRECY, ValueConvert::toInt32(prizes[index]), false);
}

// Adds a tenth of the score as points and works out the level again from the whole table, so one
// result can pass several levels.
void UserModel::gainExperience(int32_t score) {
    if (EXPERIENCE_LEVELS.is_null())
        return;
    UserVO& user = *_user;
    const int32_t before = user.xpLevel();
    // Integer division drops the remainder: a score of 1239 gives 123 points.
    user.setPoints(user.points() + score / 10);
    int32_t level = 1;
    // Row n holds the points needed to leave level n, and row 0 is not compared. With thresholds
    // 0, 100 and 250, 120 points pass row 1 and stop at row 2, giving level 2; 300 points pass
    // both and end at level 3, where the table runs out.
    while (auto row = experienceRow(static_cast<std::size_t>(level))) {
        if (user.points() < (*row)[0])
            break;
        ++level;
    }
    user.setXpLevel(level);
    if (level <= before)
        return;
    // One award for the level reached, however many were gained.
    if (auto award = experienceRow(static_cast<std::size_t>(level) - 1)) {
        changeBalance(CASH_CURRENCY, (*award)[1], false);
        changeBalance(COINS_CURRENCY, (*award)[2], false);
    }
    // The server refills them with the level result; a "single/buyLives"
    // would charge the player for the refill.
    Context::livesModel().refillLives(true);
}

// For a player at level n, row n gives the points at which level n + 1 begins; none past the end
// of the table.
std::optional<int32_t> UserModel::experienceThreshold(int32_t row) {
    if (row < 0)
        return std::nullopt;
    if (auto values = experienceRow(static_cast<std::size_t>(row)))
        return (*values)[0];
    return std::nullopt;
}

// --- Currencies --------------------------------------------------------------------------------

int32_t UserModel::balance(const std::string& currency) const {
    // Any name other than COINS_CURRENCY reads the cash, matching changeBalance, so a check and
    // the change after it concern the same balance.
    return currency == COINS_CURRENCY ? _user->coins() : _user->cash();
}

// Changes the balance of "coins" or of "cash" (any other name) unless it
// would go below 0 (allowed with `allowNegative`) or out of range.
bool UserModel::changeBalance(const std::string& currency, int32_t amount, bool allowNegative) {
    // Only the record changes here. Callers announce and save it, which lets them group several
    // changes into one event and one write.
    const int32_t before = balance(currency);
    // The sum is made in 64 bits so that overflow can be detected: 2147483000 + 1000 is past the
    // 32-bit limit and is refused, where a 32-bit sum would be undefined.
    int64_t result = static_cast<int64_t>(before) + amount;
    if (result > std::numeric_limits<int32_t>::max() || result < std::numeric_limits<int32_t>::min()) {
        LogUtil::log("UserModel", "a balance of", before, "cannot change by", amount);
        return false;
    }
    // A balance of 5 changed by -8 is refused here without a log line; with allowNegative it
    // becomes -3.
    if (result < 0 && !allowNegative)
        return false;
    if (currency == COINS_CURRENCY)
        _user->setCoins(static_cast<int32_t>(result));
    else
        _user->setCash(static_cast<int32_t>(result));
    return true;
}

// Returns false when there is no record or the balance cannot take the change; then nothing is
// announced, saved or sent. A change of 0 succeeds even without a record.
bool UserModel::alterCoins(int32_t amount, bool localOnly, bool allowNegative, bool allowRemoveAsAdd) {
    if (amount == 0)
        return true;
    if (!_user || !changeBalance(COINS_CURRENCY, amount, allowNegative))
        return false;
    // Listeners are told in the allowNegative case as well, although that path ends before the
    // device write and the server call.
    dispatchUserData();
    // A change into the red is the caller's to settle; it stays in memory.
    if (allowNegative)
        return true;
    writeUserData();
    // Gains normally stay local. With allowRemoveAsAdd a gain is sent as a negative removal: +50
    // goes out as -50, while spending 50 goes out as 50.
    if (!localOnly && (amount < 0 || allowRemoveAsAdd))
        Context::callsMap().removeCoins(-static_cast<double>(amount));
    return true;
}

// Works as alterCoins does, except that a gain is never sent to the server.
bool UserModel::alterCash(int32_t amount, bool localOnly, bool allowNegative) {
    if (amount == 0)
        return true;
    if (!_user || !changeBalance(CASH_CURRENCY, amount, allowNegative))
        return false;
    dispatchUserData();
    if (allowNegative)
        return true;
    writeUserData();
    if (!localOnly && amount < 0)
        Context::callsMap().removeCash(-static_cast<double>(amount));
    return true;
}

// Local only, so the server hears nothing of the change. Unlike changeBalance, an unknown currency
// name changes nothing, and a refused change is not reported to the caller.
void UserModel::alterCurrency(int32_t amount, const std::string& currency, bool allowNegative) {
    if (currency == COINS_CURRENCY)
        alterCoins(amount, true, allowNegative);
    else if (currency == CASH_CURRENCY)
        alterCash(amount, true, allowNegative);
}

bool UserModel::buyValue(int32_t amount) {
    if (amount == 0)
        return true;
    // A negative amount must stop here, as it would pass the balance check below and turn the
    // purchase into a gain.
    if (!_user || amount < 0)
        return false;
    if (balance(LOCKS_CURRENCY) < amount)
        return false;
    // With a CURRENCY_VALUE of 10, an amount of 3 adds 30 to the value.
    int32_t valueGained = ValueConvert::toInt32(amount * configNumber("CURRENCY_VALUE", 0));
    // The result needs no check: the amount is positive and covered by the balance, so the new
    // balance lies between 0 and the old one.
    changeBalance(LOCKS_CURRENCY, -amount, false);
    _user->setValue(_user->value() + valueGained);
    dispatchUserData();
    writeUserData();
    Context::callsMap().buyValue(amount);
    return true;
}

// Null means nothing was paid: no record, a chest opened before, or a number the levels model does
// not know.
const ChestVO* UserModel::openChest(int32_t chestNo) {
    if (!_user || hasOpenedChest(chestNo))
        return nullptr;
    const ChestVO* chest = Context::levelsModel().getChest(chestNo);
    if (!chest)
        return nullptr;
    changeBalance(CASH_CURRENCY, chest->cash(), false);
    changeBalance(COINS_CURRENCY, chest->coins(), false);
    // Recording the number is what makes hasOpenedChest refuse a second payout.
    _user->addChest(chestNo);
    dispatchUserData();
    writeUserData();
    Context::callsMap().openChest(chestNo);
    return chest;
}

bool UserModel::rateGame() {
    // hasRated answers true without a record, so this line also guards the uses of the record
    // below.
    if (hasRated())
        return false;
    const std::string platform = ViewUtil::getPlatform(Context::isMobile());
    _user->setRating(platform, true);
    const int32_t bonus = ValueConvert::toInt32(configNumber("RATE_PANEL_BONUS", 0));
    // Any setting but coins becomes cash, as in changeBalance, so the statistic names the currency
    // that was really changed.
    const std::string& currency = RATE_GAME_CURRENCY == COINS_CURRENCY ? COINS_CURRENCY : CASH_CURRENCY;
    changeBalance(currency, bonus, false);
    dispatchUserData();
    writeUserData();
    Context::callsMap().rateGame(platform);
    StatsController& stats = Context::statsController();
    stats.awardStat(currency, bonus, RATE_AWARD_TYPE, StatsController::STATS_CURRENCY_TYPE_HARD, false);
    stats.ratingStat(true);
    return true;
}

// --- Language and identity ---------------------------------------------------------------------

void UserModel::setLocale(const std::string& locale) {
    // Setting the language already in use stops here, without an event, a write or a server call.
    if (!_user || _user->locale() == locale)
        return;
    _user->setLocale(locale);
    // The language manager switches before the event, so listeners that fetch texts in response
    // get the new language.
    Context::langManager().setLocale(locale);
    UserEvent event(UserEvent::LOCALE_CHANGE);
    dispatch(event);
    writeUserData();
    Context::callsMap().changeLocale(locale);
}

void UserModel::setUserId(const std::string& id) {
    _userId = id;
    // An empty id leaves the device's active user as it was, while the service caller and the log
    // still receive it.
    if (Context::isMobile() && !id.empty())
        Context::storageManager().setActiveUser(id);
    Context::serviceCaller().setUserId(id);
    LogUtil::setUserId(id);
}

void UserModel::setToken(const std::string& token) {
    _token = token;
    // An empty token is held in memory only; the token in the device copy is not touched.
    if (!Context::isMobile() || token.empty())
        return;
    StorageManager& storage = Context::storageManager();
    storage.getUserData()["token"] = token;
    storage.flushData();
}

// On mobile a current session token of the social network takes precedence over the stored one,
// which serves as the fallback. None means that no token was ever set.
std::optional<std::string> UserModel::token() const {
    // A cleared token stays cleared even while the social network still
    // holds a session (a refused guest merge leaves one behind).
    if (!Context::isMobile() || !_token || _token->empty())
        return _token;
    if (platform::SocialNetwork* social = Context::callsMap().socialNetwork()) {
        if (auto current = social->currentToken())
            return current->token;
    }
    return _token;
}

// --- Record events and device copy -------------------------------------------------------------

void UserModel::dispatchUserData() {
    UserEvent event(UserEvent::USER_DATA_CHANGE);
    event.setUser(_user);
    dispatch(event);
}

// Stores the whole record, so it also saves earlier changes that were left in memory, such as a
// balance below 0. Off mobile there is no device copy to write.
void UserModel::writeUserData() {
    if (!Context::isMobile() || !_user)
        return;
    StorageManager& storage = Context::storageManager();
    storage.getUserData()["userData"] = _user->toObject();
    storage.flushData();
}

// --- Queries -----------------------------------------------------------------------------------

int32_t UserModel::entryOr0(const LevelList& list, int32_t level) {
    // Treats a missing entry and a stored 0 alike; code that must tell them apart uses levelEntry
    // directly.
    return UserVO::levelEntry(list, level).value_or(0);
}

int32_t UserModel::getBestScore(int32_t level) const {
    return _user ? entryOr0(_user->highScores(), level) : 0;
}

int32_t UserModel::getLevelStars(int32_t level) const {
    return _user ? entryOr0(_user->levelStars(), level) : 0;
}

bool UserModel::hasFinishedLevel(int32_t level) const {
    return getLevelStars(level) > 0;
}

// Counts only the improvement: 3 stars over a stored 2 give 1, and 2 over a stored 3 give 0. With
// no entry all the stars are new.
int32_t UserModel::getStarsWon(int32_t level, int32_t stars) const {
    if (!_user)
        return 0;
    std::optional<int32_t> stored = UserVO::levelEntry(_user->levelStars(), level);
    if (!stored)
        return stars;
    return stars > *stored ? stars - *stored : 0;
}

int32_t UserModel::getTotalStars() const {
    return _user ? sumOf(_user->levelStars()) : 0;
}

int32_t UserModel::getOverallScore() const {
    return _user ? sumOf(_user->highScores()) : 0;
}

int32_t UserModel::maxCompletedLevel() const {
    return _user ? highestWithStars(_user->levelStars().size()) : 0;
}

// Looks only at levels up to MAX_COMPLETED_LEVEL_RANGE, and any flag other than 0 gives 0.
int32_t UserModel::getMaxCompletedLevel(int32_t rangeFlag) const {
    if (rangeFlag != 0 || !_user)
        return 0;
    return highestWithStars(static_cast<std::size_t>(MAX_COMPLETED_LEVEL_RANGE));
}

int32_t UserModel::sumOf(const LevelList& list) {
    // Added up in 64 bits, since the sum of many scores can pass the 32-bit range on the way.
    int64_t total = 0;
    for (const auto& entry : list)
        total += entry.value_or(0);
    return ValueConvert::toInt32(static_cast<double>(total));
}

// The highest level up to `top` that has stars; 0 when none has.
int32_t UserModel::highestWithStars(std::size_t top) const {
    const LevelList& stars = _user->levelStars();
    // Entry i - 1 belongs to level i. The search runs from the top and skips gaps: stars of 3, 0,
    // 2 give level 3. The limit is cut to the list's size, so a larger range is harmless.
    for (std::size_t i = std::min(top, stars.size()); i > 0; --i) {
        if (stars[i - 1].value_or(0) > 0)
            return static_cast<int32_t>(i);
    }
    return 0;
}

// Builds on the highest level with stars and stays there when the following one is not allowed.
// Without a record it is level 1, or 0 if that is not allowed.
int32_t UserModel::nextLevel() const {
    int32_t completed = maxCompletedLevel();
    return Context::levelsModel().isAllowedLevel(completed + 1) ? completed + 1 : completed;
}

// Finds the first level without stars, gaps included: stars of 3, 0, 2 give 2, where nextLevel
// would go on to 4. A list without gaps gives the level after its end.
int32_t UserModel::nextNewLevel() const {
    if (!_user)
        return 1;
    const LevelList& stars = _user->levelStars();
    for (std::size_t i = 0; i < stars.size(); ++i) {
        if (stars[i].value_or(0) <= 0)
            return static_cast<int32_t>(i) + 1;
    }
    return static_cast<int32_t>(stars.size()) + 1;
}

// Ratings are kept per platform, so a rating on one leaves the others open. Without a record the
// answer is true, which keeps rateGame from paying.
bool UserModel::hasRated() const {
    if (!_user)
        return true;
    auto it = _user->ratings().find(ViewUtil::getPlatform(Context::isMobile()));
    return it != _user->ratings().end() && it->second;
}

bool UserModel::hasOpenedChest(int32_t chestNo) const {
    if (!_user)
        return false;
    const auto& chests = _user->chests();
    return std::find(chests.begin(), chests.end(), chestNo) != chests.end();
}

int32_t UserModel::getLevelFailCount(int32_t level) const {
    return _user ? entryOr0(_user->levelFails(), level) : 0;
}

std::string UserModel::username() const {
    return _user ? _user->username() : std::string();
}

std::string UserModel::photoPath() const {
    return _user ? _user->photoPath() : std::string();
}

int32_t UserModel::points() const {
    return _user ? _user->points() : 0;
}

int32_t UserModel::xpLevel() const {
    return _user ? _user->xpLevel() : 0;
}

int32_t UserModel::coins() const {
    return _user ? _user->coins() : 0;
}

int32_t UserModel::cash() const {
    return _user ? _user->cash() : 0;
}

int32_t UserModel::value() const {
    return _user ? _user->value() : 0;
}

std::string UserModel::locale() const {
    return _user ? _user->locale() : DEFAULT_LOCALE;
}

// --- Active-time award -------------------------------------------------------------------------
// Coins for time spent playing: progress runs from 0 to 1 over
// ACTIVE_TIME_DURATION seconds while the player keeps touching the screen.

double UserModel::activeTimeConfig(const char* key) const {
    return configNumber(key, 0);
}

void UserModel::startActiveTimeWatch() {
    // Later loads keep the first timer and listener; a second pair would count the same time
    // twice.
    if (_activeTimer)
        return;
    _activeTimer = std::make_unique<platform::Timer>(Context::clock(), ACTIVE_TIMER_MS);
    _activeTimer->onTick().add([this] { onActiveTimerTick(); }, _lifetime.ref());
    std::shared_ptr<platform::Stage> stage = Context::sharedStage();
    stage->addEventListener(platform::TouchEvent::TOUCH, this, &UserModel::onStageTouch);
    // Kept so that the destructor removes the listener from the very stage it was added to.
    _touchStage = stage;
}

// Time counts only online and away from the start screen. With no screens manager registered, the
// player is taken not to be on the start screen.
bool UserModel::activeTimeAllowed() const {
    auto screens = Context::registry().find<ScreensManager>();
    bool onStartScreen = screens && screens->currentScreenName() == START_SCREEN_NAME;
    return !onStartScreen && Context::isOnline();
}

void UserModel::onStageTouch(platform::Event&) {
    if (!ENABLE_ACTIVE_TIME_AWARD || !_activeTimer || !activeTimeAllowed())
        return;
    // Activity is noted as a progress value, not a clock time, so the idle span is measured in
    // timer ticks.
    _lastActivity = _activeTimeProgress;
    // Resumes a timer stopped for idling. At a progress of 1 an award request is still open, and a
    // touch must not start another run.
    if (!_activeTimer->running() && _activeTimeProgress < 1)
        _activeTimer->start();
}

void UserModel::onActiveTimerTick() {
    if (!ENABLE_ACTIVE_TIME_AWARD)
        return;
    const double duration = activeTimeConfig("ACTIVE_TIME_DURATION");
    // A missing or zero duration would divide by zero, so it counts as complete at once.
    _activeTimeProgress = duration > 0 ? _activeTimeProgress + 1 / duration : 1;
    if (_activeTimeProgress >= 1) {
        _activeTimeProgress = 1;
        _activeTimer->stop();
        // The timer stays stopped until an answer: the reply handler restarts it, and on failure
        // this callback does, beginning again from 0 without an award.
        awardActiveTimeBonus({}, [this] { restartActiveTimer(); });
    } else if (duration * (_activeTimeProgress - _lastActivity) >= activeTimeConfig("ACTIVE_TIME_IDLE") ||
               !activeTimeAllowed()) {
        _activeTimer->stop();
    }
    dispatchActiveTimeTick();
}

void UserModel::dispatchActiveTimeTick() {
    auto screens = Context::registry().find<ScreensManager>();
    // On mobile the tick is announced only on the map screen; elsewhere it goes out on every
    // screen.
    if (Context::isMobile() && !(screens && screens->currentScreenName() == MAP_SCREEN_NAME))
        return;
    UserEvent event(UserEvent::ACTIVE_TIME_TICK);
    dispatch(event);
}

void UserModel::awardActiveTimeBonus(std::function<void()> callback, std::function<void()> errorCallback) {
    if (!ENABLE_ACTIVE_TIME_AWARD)
        return;
    ReplyHandler onReply = [this, callback](const Value& reply) {
        // A false-like reply or an empty record means no award: a new run begins, and neither
        // callback is called.
        if (ValueConvert::isFalseLike(reply) || (reply.is_object() && reply.empty())) {
            restartActiveTimer();
            return;
        }
        UserEvent awarded(UserEvent::ACTIVE_TIME_AWARD);
        dispatch(awarded);
        const int32_t award = ValueConvert::toInt32(activeTimeConfig("ACTIVE_TIME_AWARD"));
        // The alert is limited to players whose next level is at or below the configured one;
        // later players get the coins without it.
        if (nextLevel() <= ValueConvert::toInt32(activeTimeConfig("AWARD_COIN_ALERT_LEVEL"))) {
            OpenAlertEvent alert(OpenAlertEvent::AWARD_COIN_ALERT, {{"initObj", {{"amount", award}}}});
            dispatch(alert);
        }
        // Changes only the local balance, since this runs in answer to the server's own award
        // reply.
        alterCurrency(award, ACTIVE_TIME_CURRENCY);
        Context::statsController().awardStat(ACTIVE_TIME_CURRENCY, award, ACTIVE_TIME_AWARD_TYPE,
                                             StatsController::STATS_CURRENCY_TYPE_HARD);
        restartActiveTimer();
        if (callback)
            callback();
    };
    FailureHandler onFailure = [errorCallback] {
        if (errorCallback)
            errorCallback();
    };
    Context::callsMap().awardActiveTimeBonus({onReply}, {onFailure});
}

// Resets the progress even where time may not count at the moment; the timer then waits for the
// first allowed touch.
void UserModel::restartActiveTimer() {
    if (!ENABLE_ACTIVE_TIME_AWARD || !_activeTimer)
        return;
    _activeTimeProgress = 0;
    _lastActivity = 0;
    if (activeTimeAllowed())
        _activeTimer->start();
}

// Pauses without resetting: the progress stays, and the next allowed touch starts the timer again.
void UserModel::stopActiveTimer() {
    if (!ENABLE_ACTIVE_TIME_AWARD || !_activeTimer)
        return;
    _activeTimer->stop();
    dispatchActiveTimeTick();
}

int32_t UserModel::activeTimeLeft() const {
    if (!ENABLE_ACTIVE_TIME_AWARD)
        return 0;
    // Seconds left in the run: a duration of 600 at progress 0.25 gives 450.
    return ValueConvert::toInt32(activeTimeConfig("ACTIVE_TIME_DURATION") * (1 - _activeTimeProgress));
}

bool UserModel::activeTimeRunning() const {
    return ENABLE_ACTIVE_TIME_AWARD && _activeTimer && _activeTimer->running();
}

}  // namespace dromly
