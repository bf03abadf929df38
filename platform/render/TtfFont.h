#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "platform/display/Font.h"

struct _TTF_Font;

namespace platform {

// A vector font read by SDL_ttf. Each line of a layout is rendered into a
// texture of its own, white, so the text field's colour tints it; bold,
// italic, underline and kerning follow the format. Filters (glow, shadow)
// are the text field's and act on the rendered lines.
class TtfFont : public Font {
public:
    // None, with a logged message, when the file cannot be read as a font.
    static std::shared_ptr<TtfFont> load(const std::string& path);
    // Loads and registers with the text fields under the name.
    static std::shared_ptr<TtfFont> registerFile(const std::string& name, const std::string& path);

    explicit TtfFont(std::string path) : _path(std::move(path)) {}
    ~TtfFont() override;
    TtfFont(const TtfFont&) = delete;
    TtfFont& operator=(const TtfFont&) = delete;

    const std::string& path() const { return _path; }
    float measureWidth(std::string_view text, const TextFormat& format) const override;
    float lineHeight(const TextFormat& format) const override;
    std::vector<TextQuad> render(const TextLayout& layout, const TextFormat& format) const override;

private:
    // The face at the format's size and style; none when it cannot be opened.
    _TTF_Font* face(const TextFormat& format) const;

    std::string _path;
    mutable std::map<std::pair<int, int>, _TTF_Font*> _faces;
};

using TtfFontPtr = std::shared_ptr<TtfFont>;

}  // namespace platform
