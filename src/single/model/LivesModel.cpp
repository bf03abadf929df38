/*
 * Keeps the player's lives as a fractional count that grows with time, beside a countdown of
 * unlimited lives, both driven by one repeating timer. loadLives should come first, since before
 * it both lives and slots are 0. The methods that change the lives clip the count where needed,
 * and most of them end in afterChange, which announces, ticks, saves, calls the server and
 * reschedules the notification. tick adds the regenerated fraction and stops the timer once the
 * lives are full.
 */
#include "single/model/LivesModel.h"

#include <algorithm>
#include <cmath>

#include "core/managers/LangManager.h"
#include "core/managers/StorageManager.h"
#include "core/utils/LogUtil.h"
#include "core/utils/StringUtil.h"
#include "core/utils/ValueConvert.h"
#include "core/vos/FieldTable.h"
#include "platform/clock/Clock.h"
#include "platform/clock/Timer.h"
#include "platform/display/EventDispatcher.h"
#include "single/Context.h"
#include "single/controller/CallsMap.h"
#include "single/controller/SetupMap.h"
#include "single/events/LifeEvent.h"
#include "single/events/UserEvent.h"
#include "single/managers/PushNotificationsManager.h"

namespace dromly {

namespace {

using platform::Value;

constexpr double SECONDS_PER_DAY = 86400;
constexpr double SECONDS_PER_HOUR = 3600;

// A number of the lives record; a value of the wrong kind is logged and
// reads as the default, so one bad key does not lose the others.
double recordNumber(const Value& record, const char* key, double fallback) {
    auto it = record.find(key);
    // A missing key or a null is an ordinary case and gives the fallback without a log line.
    if (it == record.end() || it->is_null())
        return fallback;
    if (!ValueKinds::isNumberLike(*it)) {
        LogUtil::log("LivesModel", "lives record", key, "is not a number");
        return fallback;
    }
    return ValueConvert::toNumber(*it);
}

}  // namespace

// The timer is built here but not started; that happens once lives are below the slots or
// unlimited seconds run.
LivesModel::LivesModel() : _timer(std::make_unique<platform::Timer>(Context::clock(), TICK_MS)) {
    _timer->onTick().add([this] { tick(); });
    if (auto* bus = Context::dispatcher())
        bus->addEventListener(UserEvent::LOCALE_CHANGE, this, &LivesModel::onLocaleChange);
}

LivesModel::~LivesModel() {
    if (auto* bus = Context::dispatcher())
        bus->removeEventListener(UserEvent::LOCALE_CHANGE, this, &LivesModel::onLocaleChange);
}

// --- Loading -----------------------------------------------------------------------------------

void LivesModel::loadLives(const Value& record) {
    // Anything but an object is replaced by an empty record, so every read below falls back: 4
    // lives, 4 slots, no unlimited seconds, no stamp.
    const Value fields = record.is_object() ? record : Value::object();
    if (!record.is_null() && !record.is_object())
        LogUtil::log("LivesModel", "lives record is not a record; the default lives apply");
    _lives = recordNumber(fields, "lives", DEFAULT_LIVES);
    _lifeSlots = ValueConvert::toInt32(recordNumber(fields, "lifeSlots", DEFAULT_LIFE_SLOTS));
    _unlimitedLivesLeft = ValueConvert::toInt32(recordNumber(fields, "freeLives", 0));
    double stamp = recordNumber(fields, "timeStamp", 0);
    // Without a stamp nothing is credited and nothing is capped, so lives above the slots stay as
    // they were saved.
    if (stamp != 0) {
        // Time spent while the application was closed counts, even with
        // unlimited lives running. A stamp ahead of the device clock takes
        // lives away the same way, but never below none.
        double elapsed = std::trunc((Context::clock().wallMilliseconds() - stamp) / 1000);
        // With 2.5 lives, a stamp 900 seconds old and 1800 seconds per life this gives 3.0. A
        // stamp 3600 seconds ahead turns 1.5 into -0.5, which becomes 0.
        _lives = std::max(0.0, _lives + elapsed / freeLifeTime());
        capAtSlots();
    }
    if (hasUnlimitedLives() || _lives < _lifeSlots)
        _timer->start();
    writeDeviceCopy();
    dispatchLivesChange();
    updateNotification();
}

void LivesModel::getLives(LivesCallback callback) {
    auto shared = std::make_shared<LivesCallback>(std::move(callback));
    ReplyHandler onReply = [this, shared](const Value& reply) {
        // The lives are loaded first, so the callback already sees the new values. On failure they
        // stay as they are.
        loadLives(reply);
        if (*shared)
            (*shared)(reply);
    };
    FailureHandler onFailure = [shared] {
        if (*shared)
            (*shared)(Value());
    };
    Context::callsMap().getLives({onReply}, {onFailure});
}

// --- Changes -----------------------------------------------------------------------------------

void LivesModel::removeLife() {
    // Below 1 there is only the progress of the next life, which cannot be spent.
    if (hasUnlimitedLives() || _lives < 1)
        return;
    _lives -= 1;
    afterChange(&CallsMap::removeLife);
}

void LivesModel::addLife(bool checkLifeSlots) {
    if (hasUnlimitedLives() || (checkLifeSlots && _lives >= _lifeSlots))
        return;
    _lives += 1;
    // With 4 slots, 3.5 lives have just become 4.5, and both branches bring them to 4. They differ
    // when the lives were full: only the unchecked call gets here then, and it keeps 5.
    if (checkLifeSlots)
        capAtSlots();
    else
        dropFractionAtSlots();
    afterChange(&CallsMap::addLife);
}

void LivesModel::addGiftLife() {
    if (hasUnlimitedLives() || _lives >= _lifeSlots)
        return;
    _lives += 1;
    capAtSlots();
    afterChange(&CallsMap::addGiftLife);
}

void LivesModel::addLifeFromDailyBonus() {
    // Applies even with full or unlimited lives, so 4 lives can become 5.
    _lives += 1;
    dropFractionAtSlots();
    afterChange(nullptr);
}

void LivesModel::refillLives(bool localOnly) {
    if (hasUnlimitedLives() || _lives >= _lifeSlots)
        return;
    _lives = _lifeSlots;
    afterChange(localOnly ? nullptr : &CallsMap::refillLives);
}

void LivesModel::alterLives(int32_t amount) {
    if (hasUnlimitedLives() || _lives >= _lifeSlots)
        return;
    _lives += amount;
    capAtSlots();
    afterChange(nullptr);
}

void LivesModel::awardOfflineLives(const Value& award, bool) {
    if (!award.is_object())
        return;
    std::string type = award.contains("type") ? ValueConvert::textForm(award["type"]) : std::string();
    int32_t amount = award.contains("amount") ? ValueConvert::toInt32(award["amount"]) : 0;
    if (type == "count") {
        _lives += amount;
        writeDeviceCopy();
        dispatchLivesChange();
    } else if (type == "duration") {
        // An award during a running countdown extends it: 600 seconds left plus 3600 give 4200.
        _unlimitedLivesLeft = hasUnlimitedLives() ? _unlimitedLivesLeft + amount : amount;
        dispatchLivesChange();
        writeDeviceCopy();
        _timer->start();
        tick();
    }
}

// The tick comes before the save, so that a timer stopped at full lives starts again and the copy
// holds the count the tick left. The notification comes last because its time is worked out from
// that count. A null call skips only the server.
void LivesModel::afterChange(ServerCall call) {
    dispatchLivesChange();
    tick();
    writeDeviceCopy();
    if (call)
        (Context::callsMap().*call)();
    updateNotification();
}

// --- Regeneration ------------------------------------------------------------------------------

void LivesModel::tick() {
    int32_t now = ValueConvert::toInt32(Context::clock().milliseconds());
    // A first tick counts as one second. Later ones use the measured gap, so a late tick loses
    // nothing: after 2500 ms, 2.5 / 1800 of a life is added.
    double elapsed = _previousTickTime != 0 ? (now - _previousTickTime) / 1000.0 : 1;
    _previousTickTime = now;
    // Reaching 0 is announced because fullLives then switches from its fixed 1 to the real count.
    if (hasUnlimitedLives()) {
        // The countdown goes by ticks, not by the time between them.
        if (--_unlimitedLivesLeft == 0)
            dispatchLivesChange();
    } else if (_lives < _lifeSlots) {
        // Only a newly completed life is announced: going from 2.90 to 2.95 is quiet, crossing 3
        // is not.
        double whole = std::floor(_lives);
        _lives += elapsed / freeLifeTime();
        if (std::floor(_lives) > whole)
            dispatchLivesChange();
        capAtSlots();
        _timer->start();
    } else {
        // Full lives earn nothing: the next tick, whenever it comes, counts
        // as a first one.
        _timer->stop();
        _previousTickTime = 0;
    }
    LifeEvent event(LifeEvent::LIVES_TICK);
    if (auto* bus = Context::dispatcher())
        bus->dispatchEvent(event);
}

void LivesModel::capAtSlots() {
    _lives = std::min(_lives, static_cast<double>(_lifeSlots));
}

// With 4 slots, 4.5 becomes 4 and 5.2 becomes 5, while 3.5 keeps its half because that life is
// still growing.
void LivesModel::dropFractionAtSlots() {
    if (_lives >= _lifeSlots)
        _lives = std::floor(_lives);
}

double LivesModel::freeLifeTime() const {
    const Value& config = Context::config();
    if (config.is_object() && config.contains("FREE_LIFE_TIME")) {
        const Value& value = config["FREE_LIFE_TIME"];
        // The value must be above zero because loadLives and tick divide by it.
        if (ValueKinds::isNumberLike(value) && ValueConvert::toNumber(value) > 0)
            return ValueConvert::toNumber(value);
    }
    // tick asks for this value again and again, so the flag limits the log to one line.
    if (!_reportedFreeLifeTime) {
        _reportedFreeLifeTime = true;
        LogUtil::log("LivesModel", "FREE_LIFE_TIME is missing or not a positive number; using",
                     DEFAULT_FREE_LIFE_TIME);
    }
    return DEFAULT_FREE_LIFE_TIME;
}

// --- Side effects ------------------------------------------------------------------------------

void LivesModel::dispatchLivesChange() {
    LifeEvent event(LifeEvent::LIVES_CHANGE);
    if (auto* bus = Context::dispatcher())
        bus->dispatchEvent(event);
}

void LivesModel::writeDeviceCopy() {
    // The browser build keeps no copy of the lives.
    if (!Context::isMobile())
        return;
    // Writes the four keys loadLives reads. The stamp is wall time, unlike the clock in tick, so
    // that a later load can credit the time between.
    StorageManager& storage = Context::storageManager();
    storage.getUserData()["lives"] = {{"lives", _lives},
                                      {"lifeSlots", _lifeSlots},
                                      {"freeLives", _unlimitedLivesLeft},
                                      {"timeStamp", Context::clock().wallMilliseconds()}};
    storage.flushData();
}

// A notification already scheduled was written in the language of that
// moment: it is scheduled again in the new one, for the same time.
void LivesModel::onLocaleChange(platform::Event&) {
    updateNotification();
}

void LivesModel::updateNotification() {
    if (!Context::isMobile() || !SetupMap::ENABLE_PUSH_NOTIFICATIONS || !ENABLE_LOCAL_NOTIFICATIONS)
        return;
    PushNotificationsManager& notifications = PushNotificationsManager::instance();
    // Cancelling first means a new time replaces the old one, and at full lives nothing is
    // scheduled again. With 2.5 of 4 lives the wait is 1.5 * 1800 = 2700 seconds.
    notifications.cancelUpdateLivesNotification();
    if (_lives < _lifeSlots)
        notifications.updateLivesNotification(ValueConvert::toInt32((_lifeSlots - _lives) * freeLifeTime()));
}

// --- Queries -----------------------------------------------------------------------------------

int32_t LivesModel::fullLives() const {
    return hasUnlimitedLives() ? 1 : ValueConvert::toInt32(std::floor(_lives));
}

int32_t LivesModel::timeToNextLife() const {
    // At 2.25 lives this is 0.75 * 1800 = 1350 seconds. A whole count gives the full 1800, even
    // when the timer is stopped.
    return ValueConvert::toInt32(freeLifeTime() * (1 - (_lives - std::floor(_lives))));
}

bool LivesModel::hasMaximumSlots() const {
    const Value& config = Context::config();
    if (!config.is_object() || !config.contains("MAX_LIVES_SLOTS"))
        return false;
    return _lifeSlots == ValueConvert::toInt32(config["MAX_LIVES_SLOTS"]);
}

std::string LivesModel::timeLeftForUnlimitedLives() const {
    // Started units count as whole ones: 90000 seconds are 1.04 days and read as 2 days, 5400
    // seconds are 1.5 hours and read as 2 hours. One hour or less is shown as a clock.
    double days = _unlimitedLivesLeft / SECONDS_PER_DAY;
    double hours = _unlimitedLivesLeft / SECONDS_PER_HOUR;
    const LangManager& lang = Context::langManager();
    if (days > 1)
        return lang.getLang("timeLeft_days", std::floor(days + 1));
    if (hours > 1)
        return lang.getLang("timeLeft_hours", std::floor(hours + 1));
    return StringUtil::formatTime(_unlimitedLivesLeft);
}

bool LivesModel::isTimerRunning() const {
    return _timer->running();
}

}  // namespace dromly
