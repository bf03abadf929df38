#pragma once

#include <functional>
#include <string>

#include "core/events/GenericEvent.h"
#include "platform/value/Value.h"

namespace dromly {

// What an alert or a panel is opened with, the type being its id: the input
// handed to it, where it stands on the screen, and a callback for it.
class OpenPopUpEvent : public GenericEvent {
public:
    const platform::Value& initObj() const { return _initObj; }
    const platform::Value& offset() const { return _offset; }
    bool centerOnScreen() const { return _centerOnScreen; }
    bool fitToScreen() const { return _fitToScreen; }
    // The `callback` of the input: a plain object carries no function, so it
    // travels beside it. It is called with the input as the pop-up leaves it.
    using Callback = std::function<void(const platform::Value& initObj)>;
    const Callback& callback() const { return _callback; }
    void setCallback(Callback callback) { _callback = std::move(callback); }
    // For an opener that needs nothing back.
    void setCallback(std::function<void()> callback);

protected:
    // The concrete class fills the fields from `data` once its own defaults
    // are in place.
    OpenPopUpEvent(std::string type, const platform::Value& data);
    const Fields& fieldTable() const override;

private:
    platform::Value _initObj;
    platform::Value _offset;
    bool _centerOnScreen = true;
    bool _fitToScreen = true;
    Callback _callback;
};

}  // namespace dromly
