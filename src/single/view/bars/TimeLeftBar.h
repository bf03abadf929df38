#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"

namespace platform {
class Event;
class Timer;
}  // namespace platform

namespace dromly {

// The countdown of a level played against the clock: a one-second timer
// whose limit is the countdown's total and whose ticks are the seconds gone.
// The game screen shows it in place of the moves counter in timed levels and
// switches its listeners on only there.
class TimeLeftBar : public platform::Sprite {
public:
    static inline const std::string EXTRA_TIME = "extraTime";
    static inline const std::string TIME_BONUS = "timeBonus";

    TimeLeftBar();
    ~TimeLeftBar() override;

    // "01:05", or "1:01:05" once there are hours.
    static std::string formatTime(int32_t seconds);

    void setupListeners(bool add);
    // The time left grows by the seconds given and keeps counting down.
    void addExtraTime(int32_t seconds);

    int32_t timeLeft() const;
    bool running() const;
    platform::TextField* lblTimeLeft() const { return _lblTimeLeft.get(); }
    platform::TextField* txtTimeLeft() const { return _txtTimeLeft.get(); }

    void dispose() override;

private:
    void onStartGame(platform::Event& event);
    void onGameStarted(platform::Event& event);
    void onPauseGame(platform::Event& event);
    void onResumeGame(platform::Event& event);
    void onEndGame(platform::Event& event);
    void onActivateHelper(platform::Event& event);
    void onResize(platform::Event& event);

    void start();
    void tick();
    void applyOrientation();

    std::shared_ptr<platform::Image> _support;
    std::shared_ptr<platform::TextField> _lblTimeLeft;
    std::shared_ptr<platform::TextField> _txtTimeLeft;
    std::unique_ptr<platform::Timer> _timer;
    int32_t _total = 0;
    bool _listening = false;
};

}  // namespace dromly
