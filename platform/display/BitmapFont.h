#pragma once

#include <map>
#include <string>
#include <utility>

#include "platform/display/Font.h"
#include "platform/display/Texture.h"

namespace platform {

// A font whose glyphs are pictures on one texture page, read from the
// common BMFont descriptor in its text form ("char id=65 x=2 ...") or its
// XML form (<char id="65" x="2" .../>). Glyphs are drawn white-tinted by
// the text colour and scaled from the size the font was made at. Its look
// is in the texture, so it takes no filters.
class BitmapFont : public Font {
public:
    struct Glyph {
        Rectangle region;  // on the page, in the page's points
        float xOffset = 0;
        float yOffset = 0;
        float xAdvance = 0;
        TexturePtr texture;
    };

    // What a descriptor holds; false with a message when it cannot be read.
    struct Descriptor {
        std::string face;
        float size = 0;
        float lineHeight = 0;
        float base = 0;
        std::string pageFile;
        std::map<unsigned, Glyph> glyphs;
        std::map<std::pair<unsigned, unsigned>, float> kernings;
    };
    static bool parse(const std::string& text, Descriptor& out, std::string& error);

    BitmapFont(TexturePtr page, Descriptor descriptor);

    const std::string& name() const { return _d.face; }
    float size() const { return _d.size; }
    // The picture the glyphs are cut from.
    const TexturePtr& page() const { return _page; }
    const Glyph* glyph(unsigned codePoint) const;
    float kerning(unsigned first, unsigned second) const;

    float measureWidth(std::string_view text, const TextFormat& format) const override;
    float lineHeight(const TextFormat& format) const override;
    std::vector<TextQuad> render(const TextLayout& layout, const TextFormat& format) const override;
    bool isBitmap() const override { return true; }

    // Decodes UTF-8; a broken sequence counts as one U+FFFD.
    static std::vector<unsigned> codePoints(std::string_view text);

private:
    float scaleFor(const TextFormat& format) const { return _d.size > 0 ? format.size / _d.size : 1; }
    // Calls back with each drawn glyph and its pen position, in font units.
    template <typename F>
    float walk(std::string_view text, bool kerning, F&& each) const;

    TexturePtr _page;
    Descriptor _d;
};

using BitmapFontPtr = std::shared_ptr<BitmapFont>;

}  // namespace platform
