#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/display/TextField.h"
#include "platform/signal/Lifetime.h"
#include "platform/tween/Easing.h"

namespace platform {
class Tween;
}

namespace dromly {

// Counts the number shown in a text field up or down over time.
class TweenedTextField {
public:
    static inline const std::string VARIABLE_DELAY = "variableDelay";
    static inline const std::string FIXED_DELAY = "fixedDelay";
    // Seconds per unit of change.
    static inline double VARIABLE_TWEEN_DURATION = 0.003;
    // Seconds of every count, read when a counter is made.
    static inline double FIXED_TWEEN_DURATION = 1.5;

    using Transform = std::function<std::string(int32_t)>;
    using Complete = std::function<void()>;
    // Plays a sound by its id; the sound manager's playSound.
    using SoundPlayer = std::function<void(const std::string& id)>;

    explicit TweenedTextField(std::shared_ptr<platform::TextField> target,
                              const std::string& delayType = VARIABLE_DELAY, double duration = 0,
                              Transform transform = {}, Complete complete = {});
    ~TweenedTextField();
    TweenedTextField(const TweenedTextField&) = delete;
    TweenedTextField& operator=(const TweenedTextField&) = delete;

    int32_t currentValue() const { return _currentValue; }
    void setCurrentValue(int32_t value) { _currentValue = value; }

    std::shared_ptr<platform::Tween> setQueuedText(double value);
    int32_t text() const { return _currentValue; }
    std::shared_ptr<platform::Tween> setText(double value) { return setQueuedText(value); }
    void setInitialText(double value);
    void clear();

    // The easing carries its own parameters (e.g. Easing::backOutWith(s)).
    void setEasing(platform::Ease method) { _easing = std::move(method); }
    void setSound(std::string countSound, SoundPlayer soundManager);
    const std::shared_ptr<platform::TextField>& targetTextField() const { return _target; }
    const std::string& delayType() const { return _delayType; }
    double duration() const { return _duration; }

    void dispose();

private:
    void setCounted(double value);
    void updateText();

    std::shared_ptr<platform::TextField> _target;
    std::string _delayType;
    double _duration;
    Transform _transform;
    Complete _complete;
    platform::Ease _easing = platform::Easing::linear;
    std::string _countSound;
    SoundPlayer _soundManager;
    int32_t _currentValue = 0;
    platform::Lifetime _lifetime;
};

}  // namespace dromly
