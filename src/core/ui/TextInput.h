#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "core/ui/StageListeners.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/display/TextFormat.h"

namespace platform {
class EnterFrameEvent;
class Event;
class KeyboardEvent;
class TextInputEvent;
class TouchEvent;
}  // namespace platform

namespace dromly {

// One line of text the player types. A tap gives it the focus ("focusIn");
// from then on the window's typed text is added at its end and Backspace
// takes the last character away, until a touch lands anywhere else
// ("focusOut"). Every change of the text sends "change". While the text is
// empty the prompt shows in its place; a blinking caret marks the focus.
// It stands on a plain rectangle of its own size, which also takes the taps.
class TextInput : public platform::Sprite {
public:
    static inline const std::string FOCUS_IN = "focusIn";
    static inline const std::string FOCUS_OUT = "focusOut";
    // Seconds the caret is shown, then hidden, while the input has the focus.
    static inline double CARET_BLINK = 0.5;

    TextInput(float width, float height);

    const std::string& text() const { return _text; }
    // Sends "change" when the text is new.
    void setText(std::string text);
    // 0: no limit; counted in characters, not bytes.
    std::size_t maxChars() const { return _maxChars; }
    void setMaxChars(std::size_t count) { _maxChars = count; }

    const std::string& prompt() const { return _promptField->text(); }
    void setPrompt(std::string prompt);
    void setTextFormat(const platform::TextFormat& format);
    void setPromptFormat(const platform::TextFormat& format);

    bool hasFocus() const { return _hasFocus; }
    // Sends "focusIn" or "focusOut" when the focus changes.
    void setFocus(bool focus);

    const std::shared_ptr<platform::Quad>& background() const { return _background; }
    const platform::TextFieldPtr& textField() const { return _textField; }
    const platform::TextFieldPtr& promptField() const { return _promptField; }
    bool caretShown() const { return _caret->visible(); }

    void dispose() override;

private:
    void onTouch(platform::TouchEvent& event);
    void onStageTouch(platform::TouchEvent& event);
    void onTextInput(platform::TextInputEvent& event);
    void onKeyDown(platform::KeyboardEvent& event);
    void onEnterFrame(platform::EnterFrameEvent& event);
    void onRemovedFromStage(platform::Event& event);
    void showState();
    void placeCaret();

    float _width;
    float _height;
    std::string _text;
    std::size_t _maxChars = 0;
    bool _hasFocus = false;
    double _blinkTime = 0;
    std::shared_ptr<platform::Quad> _background;
    platform::TextFieldPtr _textField;
    platform::TextFieldPtr _promptField;
    std::shared_ptr<platform::Quad> _caret;
    StageListeners _stageListeners;
};

using TextInputPtr = std::shared_ptr<TextInput>;

}  // namespace dromly
