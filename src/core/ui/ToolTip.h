#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>

#include "core/vos/TextStyle.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Point.h"
#include "platform/display/Scale9Image.h"
#include "platform/display/Scale9Textures.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/tween/Easing.h"
#include "platform/value/Value.h"

namespace dromly {

// A small box of styled text on a nine-slice background that explains what
// lies under the pointer. The pop-up manager attaches tooltips to targets,
// shows, places and fades them; the box only draws itself.
class ToolTip : public platform::Sprite {
public:
    // What a tooltip says: a text, or a function asked each time it shows.
    using TextFunction = std::function<std::string()>;
    using Text = std::variant<std::monostate, std::string, TextFunction>;

    static constexpr int32_t DEFAULT_WIDTH = 100;
    static constexpr int32_t DEFAULT_HEIGHT = 30;
    static inline double TOOLTIP_FADE_TIME = 0.2;
    static inline double TOOLTIP_DELAY = 0.1;
    static inline platform::Ease TOOLTIP_FADE_EASING = platform::Easing::linear;
    // The background of tooltips made without one; none until the game data
    // names it, and a tooltip made without any stays empty.
    static inline platform::Scale9TexturesPtr DEFAULT_SCALE9_TEXTURE;
    static inline int32_t DEFAULT_PADDING = 6;
    static inline std::string DEFAULT_ALIGN = "alignRight-alignBottom";
    static inline platform::Point DEFAULT_OFFSET = {70, -90};
    // Where tooltips show; held weakly, so a parent that is gone is none.
    static inline std::weak_ptr<platform::DisplayObjectContainer> DEFAULT_PARENT;
    // The base of every tooltip's text style, as a plain record of style keys.
    static inline platform::Value DEFAULT_STYLE = {
        {"font", "Times New Roman"}, {"size", 14}, {"color", 0}, {"autoScale", false}};

    // A style is a plain record of TextStyle keys laid over DEFAULT_STYLE;
    // padding 0 and no texture take the defaults.
    explicit ToolTip(Text text = {}, const platform::Value& textStyle = nullptr, int32_t fixedWidth = 0,
                     int32_t padding = 0, platform::Scale9TexturesPtr scale9Texture = nullptr);

    // Stores the values without redrawing.
    void setParameters(Text text, const platform::Value& textStyle = nullptr, int32_t fixedWidth = 0,
                       int32_t padding = 0, platform::Scale9TexturesPtr scale9Texture = nullptr);
    // Text and background drawn anew; nothing without a text or a text field.
    void update();

    const Text& text() const { return _text; }
    void setText(Text text);
    bool hasTextFunction() const { return std::holds_alternative<TextFunction>(_text); }
    const TextStyle& textSyle() const { return _textSyle; }
    void setTextSyle(TextStyle style);
    int32_t fixedWidth() const { return _fixedWidth; }
    void setFixedWidth(int32_t width);
    int32_t padding() const { return _padding; }
    void setPadding(int32_t padding);
    const platform::Scale9TexturesPtr& scale9Texture() const { return _scale9Texture; }
    void setScale9Texture(platform::Scale9TexturesPtr texture);

    platform::Scale9Image* support() const { return _support.get(); }
    platform::TextField* txtTip() const { return _txtTip.get(); }

    void dispose() override;

private:
    void createChildren();
    std::string currentText() const;
    bool hasText() const;

    Text _text;
    TextStyle _textSyle;
    int32_t _fixedWidth = 0;
    int32_t _padding = 0;
    platform::Scale9TexturesPtr _scale9Texture;
    std::shared_ptr<platform::Scale9Image> _support;
    std::shared_ptr<platform::TextField> _txtTip;
};

using ToolTipPtr = std::shared_ptr<ToolTip>;

}  // namespace dromly
