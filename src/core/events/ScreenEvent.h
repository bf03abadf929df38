/*
 * Carries screen changes and stage-size news as an event type plus four optional payload fields.
 * The constructor fills them from data, and listeners read them through the getters or as a plain
 * object through toObject().
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/events/GenericEvent.h"
#include "platform/value/Value.h"

namespace dromly {

// Screen switching and stage size: what the screens manager, the display root and
// the scrolling sheet tell each other.
class ScreenEvent : public GenericEvent {
public:
    static inline const std::string CHANGE_SCREEN = "changeScreen";
    static inline const std::string LOAD_SCREEN = "loadScreen";
    static inline const std::string ON_SHOW = "onShow";
    static inline const std::string SCREEN_READY = "screenReady";
    static inline const std::string ON_HIDE = "onHide";
    static inline const std::string RESIZE = "resize";
    // This value has a class prefix, unlike its neighbours, so match it through the constant.
    static inline const std::string CONTENT_BOUNDS_ADJUSTED = "ScreenEvent::contentBoundsAdjusted";

    explicit ScreenEvent(std::string type, const platform::Value& data = nullptr, bool bubbles = false);

    // Empty unless the data supplied a screen name.
    const std::optional<std::string>& screenName() const { return _screenName; }
    const platform::Value& initObj() const { return _initObj; }
    int32_t vBoundsCode() const { return _vBoundsCode; }
    int32_t hBoundsCode() const { return _hBoundsCode; }

protected:
    const Fields& fieldTable() const override;

private:
    std::optional<std::string> _screenName;
    platform::Value _initObj;
    // Stays 0 when the data has no such key.
    int32_t _vBoundsCode = 0;
    int32_t _hBoundsCode = 0;
};

}  // namespace dromly
