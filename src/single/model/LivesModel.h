#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/value/Value.h"

namespace platform {
class Event;
class Timer;
}  // namespace platform

namespace dromly {

class CallsMap;

// The player's lives, their slots and regeneration. Lives are a real number:
// the whole part is what the player can spend, the fraction the progress of
// the next life, which takes `FREE_LIFE_TIME` seconds (game data). Unlimited
// lives are a count of seconds during which a level costs nothing.
//
// Every change is announced ("livesChange"), written to the device, reported
// to the server and keeps the full-lives notification in step; so does a
// change of language, which rewrites the notification's texts.
class LivesModel {
public:
    // The full-lives local notification is scheduled only while this is on.
    static inline bool ENABLE_LOCAL_NOTIFICATIONS = false;

    // The award words of the store's lives products.
    static inline const std::string WEEK_PACKAGE = "week";
    static inline const std::string DAY_PACKAGE = "day";
    static inline const std::string SLOT_PACKAGE = "slot";
    static inline const std::string REFILL_PACKAGE = "refill";

    // What a player without a lives record has.
    static inline constexpr double DEFAULT_LIVES = 4;
    static inline constexpr int32_t DEFAULT_LIFE_SLOTS = 4;
    // Seconds per life when the game data has no usable `FREE_LIFE_TIME`.
    static inline constexpr int32_t DEFAULT_FREE_LIFE_TIME = 1800;
    static inline constexpr double TICK_MS = 1000;

    // Called with the server's reply, or with null when the call failed.
    using LivesCallback = std::function<void(const platform::Value& reply)>;

    LivesModel();
    ~LivesModel();
    LivesModel(const LivesModel&) = delete;
    LivesModel& operator=(const LivesModel&) = delete;

    // Takes a lives record {lives, lifeSlots, freeLives, timeStamp} (null
    // allowed) and credits the time since its stamp.
    void loadLives(const platform::Value& record);
    // Reloads the lives from the server.
    void getLives(LivesCallback callback = {});

    // A level's cost, at its start.
    void removeLife();
    // With the slot check off (a won level gives its life back) the lives
    // may exceed the slots by one.
    void addLife(bool checkLifeSlots = true);
    // The life of an accepted gift, up to the slots. Its call waits for the
    // gift's other calls, so that the server hears the accept in one batch.
    void addGiftLife();
    void addLifeFromDailyBonus();
    // `localOnly`: the device's copy of a refill the server makes itself.
    void refillLives(bool localOnly = false);
    // Changes the lives by `amount`, up to the slots, without a server call.
    void alterLives(int32_t amount);
    // A reward {type, amount}: "count" adds lives, "duration" unlimited
    // seconds. The second argument has no effect.
    void awardOfflineLives(const platform::Value& award, bool tryToGetLives = true);

    double lives() const { return _lives; }
    // 1 while unlimited lives run, else the whole lives.
    int32_t fullLives() const;
    // Whole seconds until the next life.
    int32_t timeToNextLife() const;
    int32_t lifeSlots() const { return _lifeSlots; }
    int32_t unlimitedLivesLeft() const { return _unlimitedLivesLeft; }
    bool hasUnlimitedLives() const { return _unlimitedLivesLeft > 0; }
    bool hasMaximumLives() const { return fullLives() >= _lifeSlots; }
    bool hasMaximumSlots() const;
    // The unlimited time left, in words ("timeLeft_days", "timeLeft_hours")
    // or as a clock under two hours.
    std::string timeLeftForUnlimitedLives() const;
    bool isTimerRunning() const;

private:
    using ServerCall = void (CallsMap::*)();

    void tick();
    // What follows every change that took effect, in this order.
    void afterChange(ServerCall call);
    void dispatchLivesChange();
    void writeDeviceCopy();
    void updateNotification();
    void onLocaleChange(platform::Event& event);
    double freeLifeTime() const;
    void capAtSlots();
    void dropFractionAtSlots();

    double _lives = 0;
    int32_t _lifeSlots = 0;
    int32_t _unlimitedLivesLeft = 0;
    // The application's clock in ms at the previous tick; 0 for none.
    int32_t _previousTickTime = 0;
    std::unique_ptr<platform::Timer> _timer;
    mutable bool _reportedFreeLifeTime = false;
};

}  // namespace dromly
