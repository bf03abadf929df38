#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/display/Image.h"
#include "platform/display/Point.h"
#include "platform/display/Sprite.h"
#include "platform/display/Texture.h"

namespace platform {
class Tween;
}

namespace dromly {

// A bar whose meter fills in proportion to a value between two limits. The
// meter is cut, not squeezed: its texture coordinates follow its scale, so it
// shows the matching part of its picture.
class LinearProgress : public platform::Sprite {
public:
    static inline const std::string HORIZONTAL_SCALE = "scaleX";
    static inline const std::string VERTICAL_SCALE = "scaleY";
    // Seconds of a tweened change; read at each change.
    static inline double TWEEN_DURATION = 1.5;

    using TweenUpdate = std::function<void()>;

    LinearProgress(platform::TexturePtr barTexture, platform::TexturePtr meterTexture,
                   platform::Point meterPos = {0, 0}, bool tweened = false,
                   std::string axis = HORIZONTAL_SCALE, bool invertDirection = false);

    double value() const { return _value; }
    void setValue(double value);
    void setInitialValue(double value);
    void setLimits(double min, double max, double defaultCurrent = 0);

    bool tweened() const { return _tweened; }
    void setTweened(bool on) { _tweened = on; }
    const TweenUpdate& tweenUpdate() const { return _tweenUpdate; }
    void setTweenUpdate(TweenUpdate update) { _tweenUpdate = std::move(update); }

    double minValue() const { return _minValue; }
    double maxValue() const { return _maxValue; }
    const std::string& axis() const { return _axis; }
    const platform::ImagePtr& meter() const { return _meter; }
    const platform::ImagePtr& bar() const { return _bar; }

    platform::Point getValuePosition(double value);
    platform::Point currentPosition() { return getValuePosition(_value); }
    platform::Point originPosition() const;

    void destroy();

private:
    struct TweenRecord {
        double value = 0;
    };

    void showValue(double value);
    void placeMeter(platform::Point meterPos);
    void cutMeter(double fraction);
    void startTween(double target);

    platform::ImagePtr _bar;
    platform::ImagePtr _meter;
    std::string _axis;
    bool _inverted;
    bool _tweened;
    double _minValue = 0;
    double _maxValue = 1;
    double _value = 0;
    std::shared_ptr<TweenRecord> _record;
    TweenUpdate _tweenUpdate;
};

using LinearProgressPtr = std::shared_ptr<LinearProgress>;

}  // namespace dromly
