/*
 * Draws a box of styled text and sizes the background from that text. The constructor stores the
 * parameters and builds the background and text field once; update() then does the drawing.
 * Setters for single values store their value and call update(), so several in a row redraw
 * several times. Without a background texture at construction no children are made, and update()
 * returns early from then on.
 */
#include "core/ui/ToolTip.h"

#include <utility>

#include "core/utils/LogUtil.h"
#include "platform/display/TextFormat.h"

namespace dromly {

ToolTip::ToolTip(Text text, const platform::Value& textStyle, int32_t fixedWidth, int32_t padding,
                 platform::Scale9TexturesPtr scale9Texture) {
    setParameters(std::move(text), textStyle, fixedWidth, padding, std::move(scale9Texture));
    createChildren();
}

void ToolTip::setParameters(Text text, const platform::Value& textStyle, int32_t fixedWidth, int32_t padding,
                            platform::Scale9TexturesPtr scale9Texture) {
    // A tooltip's text sizes its box, so it is never shrunk to fit one.
    if (!DEFAULT_STYLE.is_object())
        DEFAULT_STYLE = platform::Value::object();
    DEFAULT_STYLE["autoScale"] = false;
    _text = std::move(text);
    _textSyle = TextStyle(textStyle.is_object() ? textStyle : platform::Value(nullptr), DEFAULT_STYLE);
    _fixedWidth = fixedWidth;
    // 0 stands for the default only here; setPadding(0) really leaves the box without padding.
    _padding = padding != 0 ? padding : DEFAULT_PADDING;
    _scale9Texture = scale9Texture ? std::move(scale9Texture) : DEFAULT_SCALE9_TEXTURE;
}

void ToolTip::createChildren() {
    setTouchable(false);
    if (!_scale9Texture) {
        LogUtil::log("ToolTip", "no background texture");
        return;
    }
    _support = std::make_shared<platform::Scale9Image>(_scale9Texture);
    addChild(_support);
    _txtTip = std::make_shared<platform::TextField>(static_cast<float>(DEFAULT_WIDTH),
                                                    static_cast<float>(DEFAULT_HEIGHT));
    _txtTip->setAutoScale(false);
    addChild(_txtTip);
    update();
}

// An empty string and an empty function both count as no text, which keeps currentText() from
// calling an empty std::function, where it would throw.
bool ToolTip::hasText() const {
    if (const auto* text = std::get_if<std::string>(&_text))
        return !text->empty();
    if (const auto* function = std::get_if<TextFunction>(&_text))
        return static_cast<bool>(*function);
    return false;
}

// Call only after hasText() has answered true: with no text set, std::get throws.
std::string ToolTip::currentText() const {
    if (const auto* function = std::get_if<TextFunction>(&_text))
        return (*function)();
    return std::get<std::string>(_text);
}

void ToolTip::update() {
    if (!hasText() || !_txtTip)
        return;
    TextStyle::applyStyle(*_txtTip, _textSyle);
    if (_fixedWidth > 0) {
        _txtTip->setWidth(static_cast<float>(_fixedWidth));
        _txtTip->setWordWrap(true);
        _txtTip->setAutoSize(platform::TextFieldAutoSize::VERTICAL);
    } else {
        _txtTip->setAutoScale(false);
        _txtTip->setAutoSize(platform::TextFieldAutoSize::BOTH_DIRECTIONS);
    }
    // Style and sizing mode are set before the text, and the box is measured only after it,
    // because the background follows the final size.
    _txtTip->setText(currentText());
    if (_scale9Texture && _support->textures() != _scale9Texture)
        _support->setTextures(_scale9Texture);
    const float padding = static_cast<float>(_padding);
    // A text box of 80 by 20 with padding 6 gives a background of 92 by 32, with the text at 6, 6.
    _support->setSize(_txtTip->boxWidth() + 2 * padding, _txtTip->boxHeight() + 2 * padding);
    _txtTip->setX(padding);
    _txtTip->setY(padding);
}

void ToolTip::setText(Text text) {
    _text = std::move(text);
    update();
}

void ToolTip::setTextSyle(TextStyle style) {
    _textSyle = std::move(style);
    update();
}

void ToolTip::setFixedWidth(int32_t width) {
    _fixedWidth = width;
    update();
}

void ToolTip::setPadding(int32_t padding) {
    _padding = padding;
    update();
}

void ToolTip::setScale9Texture(platform::Scale9TexturesPtr texture) {
    _scale9Texture = std::move(texture);
    update();
}

void ToolTip::dispose() {
    platform::Sprite::dispose();
    removeChildren();
    _support.reset();
    // update() checks this pointer, so a setter called after disposal stores its value and touches
    // no released child.
    _txtTip.reset();
    _scale9Texture.reset();
    _text = {};
}

}  // namespace dromly
