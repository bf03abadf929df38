/*
 * Edits one line of text at its end and draws it with a prompt and a blinking caret. A touch
 * ending on the input gives it the focus, which puts its text, key and touch listeners on the
 * stage; losing the focus takes them off. Typed text and backspace both go through setText, which
 * cleans and shortens the text, refreshes the display and then announces the change. Lengths are
 * counted in UTF-8 characters, not bytes.
 */
#include "core/ui/TextInput.h"

#include <cmath>

#include "platform/display/EnterFrameEvent.h"
#include "platform/display/Event.h"
#include "platform/display/KeyboardEvent.h"
#include "platform/display/Stage.h"
#include "platform/display/TextInputEvent.h"
#include "platform/display/TouchEvent.h"

namespace dromly {

namespace {

// UTF-8 continuation bytes have the form 10xxxxxx. In the pair C3 A9, A9 & C0 is 80 and so
// continues a character, while C3 starts one.
bool continuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

std::size_t characterCount(const std::string& text) {
    std::size_t count = 0;
    for (char c : text)
        count += continuationByte(c) ? 0 : 1;
    return count;
}

// The text without its last character (all the bytes of a UTF-8 sequence).
std::string withoutLastCharacter(std::string text) {
    while (!text.empty() && continuationByte(text.back()))
        text.pop_back();
    if (!text.empty())
        text.pop_back();
    return text;
}

// Keeps the first `count` characters.
std::string firstCharacters(const std::string& text, std::size_t count) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only bytes that start a character raise `seen`, and the cut falls before the first one
        // too many. For the bytes 61 C3 A9 62 and a count of 2, the byte at index 3 starts the
        // third character, so the first three bytes are kept.
        if (!continuationByte(text[i]) && seen++ == count)
            return text.substr(0, i);
    }
    return text;
}

// A line of typed text never holds a line break or another control character.
std::string printable(const std::string& text) {
    std::string kept;
    // The unsigned cast matters: where char is signed, the bytes of non-ASCII characters would be
    // negative and be dropped as control characters.
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f)
            kept += c;
    return kept;
}

constexpr float CARET_WIDTH = 2;

}  // namespace

TextInput::TextInput(float width, float height)
    : _width(width),
      _height(height),
      _background(std::make_shared<platform::Quad>(width, height, 0xffffff)),
      _textField(std::make_shared<platform::TextField>(width, height)),
      _promptField(std::make_shared<platform::TextField>(width, height)),
      _caret(std::make_shared<platform::Quad>(CARET_WIDTH, height * 0.7f, 0x000000)) {
    addChild(_background);
    for (const auto& field : {_textField, _promptField}) {
        field->setHAlign(platform::HAlign::LEFT);
        field->setWordWrap(false);
        // Neither the fields nor the caret take touches, so they do not cover the background for
        // them.
        field->setTouchable(false);
        addChild(field);
    }
    _caret->setTouchable(false);
    _caret->setVisible(false);
    addChild(_caret);
    addEventListener(platform::TouchEvent::TOUCH, this, &TextInput::onTouch);
    addEventListener(platform::Event::ENTER_FRAME, this, &TextInput::onEnterFrame);
    addEventListener(platform::Event::REMOVED_FROM_STAGE, this, &TextInput::onRemovedFromStage);
    // Typed text, keys and touches elsewhere reach the display tree on the stage.
    _stageListeners.add(platform::TextInputEvent::TEXT_INPUT,
                        platform::EventListener(this, &TextInput::onTextInput));
    _stageListeners.add(platform::KeyboardEvent::KEY_DOWN,
                        platform::EventListener(this, &TextInput::onKeyDown));
    _stageListeners.add(platform::TouchEvent::TOUCH, platform::EventListener(this, &TextInput::onStageTouch));
    showState();
}

void TextInput::setText(std::string text) {
    text = printable(text);
    // A limit of 0 means no limit. Cleaning comes first, so dropped control characters do not use
    // up the allowance.
    if (_maxChars > 0 && characterCount(text) > _maxChars)
        text = firstCharacters(text, _maxChars);
    // Typing into a full field gives the same text after the cut, so no CHANGE is sent.
    if (text == _text)
        return;
    _text = std::move(text);
    showState();
    dispatchEventWith(platform::Event::CHANGE);
}

void TextInput::setPrompt(std::string prompt) {
    _promptField->setText(std::move(prompt));
}

void TextInput::setTextFormat(const platform::TextFormat& format) {
    platform::TextFormat left = format;
    // Forced to the left whatever the format asks, because the caret is placed at the right edge
    // of the typed text.
    left.hAlign = platform::HAlign::LEFT;
    _textField->setFormat(left);
    _caret->setColor(format.color);
    placeCaret();
}

void TextInput::setPromptFormat(const platform::TextFormat& format) {
    platform::TextFormat left = format;
    left.hAlign = platform::HAlign::LEFT;
    _promptField->setFormat(left);
}

void TextInput::setFocus(bool focus) {
    if (focus == _hasFocus)
        return;
    _hasFocus = focus;
    // Restarting the blink makes the caret visible as soon as the focus arrives.
    _blinkTime = 0;
    _stageListeners.attachTo(focus ? stage() : nullptr);
    showState();
    dispatchEventWith(focus ? FOCUS_IN : FOCUS_OUT);
}

void TextInput::showState() {
    _textField->setText(_text);
    _promptField->setVisible(_text.empty());
    // Shown for the first half of each cycle: if CARET_BLINK were 0.5, it would show from 0 to 0.5
    // and hide from 0.5 to 1.
    _caret->setVisible(_hasFocus && std::fmod(_blinkTime, 2 * CARET_BLINK) < CARET_BLINK);
    // Comes after setText above, since the caret's place is measured from the text in the field.
    placeCaret();
}

void TextInput::placeCaret() {
    const platform::Rectangle typed = _textField->textBounds();
    const float x = _text.empty() ? 0 : typed.right();
    // Long text holds the caret at the right edge: in a width of 100, text ending at 120 puts it
    // at 98.
    _caret->setX(std::min(x + 1, _width - CARET_WIDTH));
    _caret->setY((_height - _caret->height()) / 2);
}

void TextInput::onTouch(platform::TouchEvent& event) {
    // Focus comes as the touch ends, whereas onStageTouch takes it away as a touch begins.
    if (event.getTouch(*this, platform::TouchPhase::Ended))
        setFocus(true);
}

// A touch that begins anywhere but here takes the focus away.
void TextInput::onStageTouch(platform::TouchEvent& event) {
    platform::Stage* stage = this->stage();
    if (!stage)
        return;
    auto began = event.getTouch(*stage, platform::TouchPhase::Began);
    if (began && !began->isTouching(*this))
        setFocus(false);
}

void TextInput::onTextInput(platform::TextInputEvent& event) {
    setText(_text + event.text());
}

void TextInput::onKeyDown(platform::KeyboardEvent& event) {
    if (event.keyCode() == platform::KeyboardEvent::BACKSPACE)
        setText(withoutLastCharacter(_text));
}

void TextInput::onEnterFrame(platform::EnterFrameEvent& event) {
    if (!_hasFocus)
        return;
    _blinkTime += event.passedTime();
    _caret->setVisible(std::fmod(_blinkTime, 2 * CARET_BLINK) < CARET_BLINK);
}

void TextInput::onRemovedFromStage(platform::Event&) {
    // Drops the stage listeners and, if the input had the focus, sends FOCUS_OUT.
    setFocus(false);
}

void TextInput::dispose() {
    if (disposed())
        return;
    // Detached directly; going through setFocus would also send FOCUS_OUT.
    _stageListeners.detach();
    removeEventListener(platform::TouchEvent::TOUCH, this, &TextInput::onTouch);
    removeEventListener(platform::Event::ENTER_FRAME, this, &TextInput::onEnterFrame);
    removeEventListener(platform::Event::REMOVED_FROM_STAGE, this, &TextInput::onRemovedFromStage);
    platform::Sprite::dispose();
}

}  // namespace dromly
