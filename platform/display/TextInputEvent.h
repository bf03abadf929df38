#pragma once

#include <string>

#include "platform/display/Event.h"

namespace platform {

// Text typed into the application window, sent on the stage: what the
// keyboard (or an input method) composed, in UTF-8, with Shift and the
// keyboard layout already applied. Keys that type nothing send none.
class TextInputEvent : public Event {
public:
    static inline const std::string TEXT_INPUT = "textInput";

    explicit TextInputEvent(std::string text) : Event(TEXT_INPUT), _text(std::move(text)) {}
    const std::string& text() const { return _text; }

private:
    std::string _text;
};

}  // namespace platform
