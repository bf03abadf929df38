#pragma once

#include <cstdint>

#include "platform/display/Event.h"

namespace platform {

// A key pressed while the application window has the focus, sent on the
// stage. The character code is the key's character as typed (a letter with
// Shift held is the capital), 0 for a key without one. The key code names
// the key itself, whatever it types: the upper-case letter's code for a
// letter, the digit's for a digit, and BACKSPACE, DELETE, ENTER, ESCAPE.
class KeyboardEvent : public Event {
public:
    static inline const std::string KEY_DOWN = "keyDown";

    static inline constexpr uint32_t BACKSPACE = 8;
    static inline constexpr uint32_t ENTER = 13;
    static inline constexpr uint32_t ESCAPE = 27;
    static inline constexpr uint32_t DELETE = 46;

    KeyboardEvent(std::string type, uint32_t charCode, bool ctrlKey = false, bool shiftKey = false,
                  uint32_t keyCode = 0)
        : Event(std::move(type)),
          _charCode(charCode),
          _ctrlKey(ctrlKey),
          _shiftKey(shiftKey),
          _keyCode(keyCode) {}

    uint32_t charCode() const { return _charCode; }
    uint32_t keyCode() const { return _keyCode; }
    bool ctrlKey() const { return _ctrlKey; }
    bool shiftKey() const { return _shiftKey; }

private:
    uint32_t _charCode;
    bool _ctrlKey;
    bool _shiftKey;
    uint32_t _keyCode;
};

}  // namespace platform
