#pragma once

#include <cstdint>

#include "platform/display/Event.h"

namespace platform {

// A key pressed while the application window has the focus, sent on the
// stage. The character code is the key's character as typed (a letter with
// Shift held is the capital), 0 for a key without one.
class KeyboardEvent : public Event {
public:
    static inline const std::string KEY_DOWN = "keyDown";

    KeyboardEvent(std::string type, uint32_t charCode, bool ctrlKey = false, bool shiftKey = false)
        : Event(std::move(type)), _charCode(charCode), _ctrlKey(ctrlKey), _shiftKey(shiftKey) {}

    uint32_t charCode() const { return _charCode; }
    bool ctrlKey() const { return _ctrlKey; }
    bool shiftKey() const { return _shiftKey; }

private:
    uint32_t _charCode;
    bool _ctrlKey;
    bool _shiftKey;
};

}  // namespace platform
