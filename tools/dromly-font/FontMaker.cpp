/*
 * Draws characters with SDL_ttf, cuts each to its visible pixels, packs them in rows on one PNG
 * page and writes a BMFont text descriptor beside it. write drives the work: render fills the
 * glyph list, layOut gives every glyph its place and returns the page height, and page and
 * descriptor are then made from that same list. layOut must come before both, since they use the
 * places it sets. Glyphs add up in the object until it is destroyed, so one object makes one font.
 */
#include "FontMaker.h"

#include <SDL_image.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace tools {
namespace {

// The outline width is a setting of the font, not of one call, so it is put back to 0 for whatever
// is drawn or measured next. The caller owns the surface returned. RGBA32 fixes the byte order,
// which lets drawnPart read alpha as the fourth byte.
SDL_Surface* renderLayer(TTF_Font* font, Uint32 codepoint, int outline, SDL_Color colour) {
    TTF_SetFontOutline(font, outline);
    SDL_Surface* rendered = TTF_RenderGlyph32_Blended(font, codepoint, colour);
    TTF_SetFontOutline(font, 0);
    if (rendered == nullptr)
        return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    return rgba;
}

// The smallest rectangle holding every pixel that is not clear; empty when none.
SDL_Rect drawnPart(SDL_Surface* s) {
    // The box starts inside out, so the first drawn pixel sets all four edges and a right edge
    // still at -1 means there was none.
    int left = s->w, top = s->h, right = -1, bottom = -1;
    for (int y = 0; y < s->h; ++y) {
        // Rows are pitch bytes apart, which can be more than four times the width.
        const Uint8* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < s->w; ++x) {
            if (row[x * 4 + 3] == 0)
                continue;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
    }
    if (right < 0)
        return {0, 0, 0, 0};
    // Both edges belong to the box: columns 3 to 7 are 5 wide.
    return {left, top, right - left + 1, bottom - top + 1};
}

}  // namespace

// SDL_FreeSurface ignores null, so glyphs that draw nothing need no test. The font is left open,
// as it belongs to the caller.
FontMaker::~FontMaker() {
    for (auto& glyph : _glyphs)
        SDL_FreeSurface(glyph.pixels);
}

bool FontMaker::render(Uint32 codepoint, std::string& error) {
    // Of these only the advance is used; size and offsets come from the pixels actually drawn.
    int minX, maxX, minY, maxY, advance;
    if (TTF_GlyphMetrics32(_font, codepoint, &minX, &maxX, &minY, &maxY, &advance) != 0) {
        error = TTF_GetError();
        return false;
    }
    Glyph glyph{codepoint, nullptr, 0, 0, advance};
    int outline = _options.outline;
    SDL_Surface* fill = renderLayer(_font, codepoint, 0, _options.fill);
    if (fill == nullptr) {
        // SDL_ttf refuses to draw what has no width (a space); it only advances the pen.
        _glyphs.push_back(glyph);
        return true;
    }
    SDL_Surface* whole = fill;
    if (outline > 0) {
        // The outline is drawn larger by its width on every side; the fill goes on top.
        whole = renderLayer(_font, codepoint, outline, {20, 16, 40, 255});
        if (whole == nullptr) {
            SDL_FreeSurface(fill);
            error = TTF_GetError();
            return false;
        }
        SDL_SetSurfaceBlendMode(fill, SDL_BLENDMODE_BLEND);
        SDL_Rect at{outline, outline, fill->w, fill->h};
        SDL_BlitSurface(fill, nullptr, whole, &at);
        SDL_FreeSurface(fill);
    }
    // A glyph whose pixels are all clear keeps a null surface but stays in the list for its
    // advance.
    SDL_Rect drawn = drawnPart(whole);
    if (drawn.w > 0) {
        glyph.pixels = SDL_CreateRGBSurfaceWithFormat(0, drawn.w, drawn.h, 32, SDL_PIXELFORMAT_RGBA32);
        // Without blending the copy takes colour and alpha unchanged; blending onto the clear
        // surface would darken soft edges.
        SDL_SetSurfaceBlendMode(whole, SDL_BLENDMODE_NONE);
        SDL_BlitSurface(whole, &drawn, glyph.pixels, nullptr);
        // Taking the outline off keeps the fill where it would be without one: with an outline of
        // 2, a drawn part starting at 0 gets the offset -2.
        glyph.xOffset = drawn.x - outline;
        glyph.yOffset = drawn.y - outline;
    }
    // Without an outline this is the fill itself, so one call frees the last surface in both
    // cases.
    SDL_FreeSurface(whole);
    _glyphs.push_back(glyph);
    return true;
}

// Fills rows from left to right in list order, each as tall as its tallest glyph. On a page 512
// wide with padding 1, glyphs 20 wide take 21 each: 24 of them reach 504, and the next starts a
// new row because 525 is too far.
int FontMaker::layOut() {
    int x = 0, y = 0, rowHeight = 0;
    for (auto& glyph : _glyphs) {
        int w = glyph.width() + _options.padding, h = glyph.height() + _options.padding;
        if (x + w > _options.pageWidth) {
            x = 0;
            y += rowHeight;
            rowHeight = 0;
        }
        glyph.x = x;
        glyph.y = y;
        x += w;
        rowHeight = std::max(rowHeight, h);
    }
    // The height is a power of two, at least 16: rows ending at 70 give 128.
    int height = 16;
    while (height < y + rowHeight)
        height *= 2;
    return height;
}

bool FontMaker::write(const std::string& dir, const std::string& name, std::string& error) {
    // Characters the font lacks are skipped, but a failure to render one it has ends the whole
    // run.
    for (Uint32 codepoint : _options.codepoints) {
        if (!TTF_GlyphIsProvided32(_font, codepoint))
            continue;
        if (!render(codepoint, error))
            return false;
    }
    if (_glyphs.empty()) {
        error = "the font provides none of the characters";
        return false;
    }
    int height = layOut();
    // layOut still places a glyph that is too wide, at the start of a row, where the page would
    // cut it off.
    for (const auto& glyph : _glyphs) {
        if (glyph.width() > _options.pageWidth) {
            error = "a glyph is wider than the page";
            return false;
        }
    }
    SDL_Surface* page =
        SDL_CreateRGBSurfaceWithFormat(0, _options.pageWidth, height, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(page, nullptr, 0);
    for (const auto& glyph : _glyphs) {
        if (glyph.pixels == nullptr)
            continue;
        SDL_SetSurfaceBlendMode(glyph.pixels, SDL_BLENDMODE_NONE);
        SDL_Rect at{glyph.x, glyph.y, glyph.width(), glyph.height()};
        SDL_BlitSurface(glyph.pixels, nullptr, page, &at);
    }
    // The page is saved first, so no descriptor is written for a page that failed.
    bool saved = IMG_SavePNG(page, (dir + "/" + name + ".png").c_str()) == 0;
    SDL_FreeSurface(page);
    if (!saved) {
        error = IMG_GetError();
        return false;
    }
    std::ofstream out(dir + "/" + name + ".fnt");
    out << descriptor(name, height);
    // A stream that never opened is already in a failed state, so this one test covers opening and
    // writing.
    if (!out.flush()) {
        error = "cannot write " + dir + "/" + name + ".fnt";
        return false;
    }
    return true;
}

std::string FontMaker::descriptor(const std::string& name, int pageHeight) const {
    std::ostringstream out;
    // The face is the game's own font name, not the TrueType family: two sizes
    // or weights of one family are two fonts the game asks for by name.
    int o = _options.outline;
    const std::string& face = _options.face.empty() ? name : _options.face;
    out << "info face=\"" << face << "\" size=" << _options.size << " bold=0 italic=0 charset=\"\""
        << " unicode=1 stretchH=100 smooth=1 aa=1 padding=0,0,0,0 spacing=" << _options.padding << ","
        << _options.padding << " outline=" << o << "\n";
    out << "common lineHeight=" << TTF_FontLineSkip(_font) << " base=" << TTF_FontAscent(_font)
        << " scaleW=" << _options.pageWidth << " scaleH=" << pageHeight
        << " pages=1 packed=0 alphaChnl=0 redChnl=0 greenChnl=0 blueChnl=0\n";
    out << "page id=0 file=\"" << name << ".png\"\n";
    out << "chars count=" << _glyphs.size() << "\n";
    for (const auto& g : _glyphs) {
        out << "char id=" << g.codepoint << " x=" << g.x << " y=" << g.y << " width=" << g.width()
            << " height=" << g.height() << " xoffset=" << g.xOffset << " yoffset=" << g.yOffset
            << " xadvance=" << g.advance << " page=0 chnl=15\n";
    }
    // The count comes before the lines in the format, so they are gathered first. Every ordered
    // pair is asked for: 191 glyphs make 36481 lookups.
    std::vector<std::string> kernings;
    for (const auto& first : _glyphs) {
        for (const auto& second : _glyphs) {
            int amount = TTF_GetFontKerningSizeGlyphs32(_font, first.codepoint, second.codepoint);
            if (amount == 0)
                continue;
            kernings.push_back("kerning first=" + std::to_string(first.codepoint) + " second=" +
                               std::to_string(second.codepoint) + " amount=" + std::to_string(amount) + "\n");
        }
    }
    out << "kernings count=" << kernings.size() << "\n";
    for (const auto& line : kernings)
        out << line;
    return out.str();
}

}  // namespace tools
