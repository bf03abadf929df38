#pragma once

#include <SDL_ttf.h>

#include <string>
#include <vector>

#include "Glyph.h"

namespace tools {

// Renders the characters of a TrueType font with SDL_ttf onto one page and
// describes them in the BMFont text format.
class FontMaker {
public:
    struct Options {
        int size = 32;
        int outline = 0;  // dark outline width in pixels, 0 for none
        int padding = 1;
        int pageWidth = 512;
        // The name the game asks for the font by; empty: the file name.
        std::string face;
        // The colour the glyphs are filled with (the outline stays dark).
        SDL_Color fill{255, 255, 255, 255};
        std::vector<Uint32> codepoints;
    };

    FontMaker(TTF_Font* font, Options options) : _font(font), _options(std::move(options)) {}
    ~FontMaker();
    FontMaker(const FontMaker&) = delete;
    FontMaker& operator=(const FontMaker&) = delete;

    // Writes <dir>/<name>.fnt and <dir>/<name>.png.
    bool write(const std::string& dir, const std::string& name, std::string& error);

private:
    bool render(Uint32 codepoint, std::string& error);
    int layOut();
    std::string descriptor(const std::string& name, int pageHeight) const;

    TTF_Font* _font;
    Options _options;
    std::vector<Glyph> _glyphs;
};

}  // namespace tools
