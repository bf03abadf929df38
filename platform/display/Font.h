#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/display/TextFormat.h"
#include "platform/display/TextLayout.h"
#include "platform/display/Texture.h"

namespace platform {

// A picture for laid-out text: one glyph of a bitmap font, or the whole text
// rendered by a vector font. The colour tints the texture (white: as it is).
struct TextQuad {
    TexturePtr texture;
    Rectangle bounds;
    unsigned color = 0xffffff;
};

// What a text field needs of a font: measuring to lay text out (wrapping,
// alignment and auto-scaling are the field's), and drawing the result.
class Font {
public:
    virtual ~Font() = default;
    // The advance of a run of UTF-8 text on one line, at the format's size.
    virtual float measureWidth(std::string_view text, const TextFormat& format) const = 0;
    virtual float lineHeight(const TextFormat& format) const = 0;
    // The pictures for a layout, in the text field's space; the format's size
    // is the layout's.
    virtual std::vector<TextQuad> render(const TextLayout& layout, const TextFormat& format) const = 0;
    // A bitmap font carries its look (outline, glow) in its glyph texture and
    // never takes filters.
    virtual bool isBitmap() const { return false; }
};

using FontPtr = std::shared_ptr<Font>;

}  // namespace platform
