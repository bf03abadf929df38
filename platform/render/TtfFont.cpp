/*
 * Measures and renders text with SDL_ttf. Each call first asks face() for an opened font at the
 * format's size and style; faces are opened on first use and kept in _faces until the destructor
 * closes them. render() turns each line into a white surface, has TextureLoader::toPixels
 * premultiply it, and returns it as a textured quad at the line's position.
 */
#include "platform/render/TtfFont.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <iostream>

#include "platform/display/TextField.h"
#include "platform/render/TextureLoader.h"

namespace platform {

namespace {

// Tried once per process: a failed start is remembered and later calls return false without trying
// again.
bool initTtf() {
    static bool ok = TTF_WasInit() || TTF_Init() == 0;
    return ok;
}

int styleOf(const TextFormat& f) {
    return (f.bold ? TTF_STYLE_BOLD : 0) | (f.italic ? TTF_STYLE_ITALIC : 0) |
           (f.underline ? TTF_STYLE_UNDERLINE : 0);
}

}  // namespace

std::shared_ptr<TtfFont> TtfFont::load(const std::string& path) {
    auto font = std::make_shared<TtfFont>(path);
    TextFormat probe;
    // The constructor reads nothing, so opening a face at the default format is what proves the
    // file usable; that face stays cached.
    if (!font->face(probe)) {
        std::cerr << "TtfFont: cannot read " << path << ": " << TTF_GetError() << "\n";
        return nullptr;
    }
    return font;
}

std::shared_ptr<TtfFont> TtfFont::registerFile(const std::string& name, const std::string& path) {
    auto font = load(path);
    if (font)
        TextField::registerFont(name, font);
    return font;
}

TtfFont::~TtfFont() {
    // Once SDL_ttf has been shut down its fonts must no longer be closed.
    if (!TTF_WasInit())
        return;
    for (auto& [key, f] : _faces) {
        if (f)
            TTF_CloseFont(f);
    }
}

_TTF_Font* TtfFont::face(const TextFormat& format) const {
    if (!initTtf())
        return nullptr;
    // Rounds to whole points, at least 1: 12.5 becomes 13 and 0.3 becomes 1.
    int size = std::max(1, static_cast<int>(std::lround(format.size)));
    auto key = std::make_pair(size, styleOf(format));
    auto it = _faces.find(key);
    if (it == _faces.end()) {
        TTF_Font* f = TTF_OpenFont(_path.c_str(), size);
        if (f)
            TTF_SetFontStyle(f, key.second);
        // A null face is stored too, so a size that failed to open is not retried.
        it = _faces.emplace(key, f).first;
    }
    // Kerning is not in the key, so formats differing only there share a face and it must be set
    // on every call.
    if (it->second)
        TTF_SetFontKerning(it->second, format.kerning ? 1 : 0);
    return it->second;
}

float TtfFont::measureWidth(std::string_view text, const TextFormat& format) const {
    TTF_Font* f = face(format);
    if (!f || text.empty())
        return 0;
    int w = 0, h = 0;
    // A string_view need not end in a null, which SDL_ttf requires.
    std::string s(text);
    if (TTF_SizeUTF8(f, s.c_str(), &w, &h) != 0)
        return 0;
    return static_cast<float>(w);
}

float TtfFont::lineHeight(const TextFormat& format) const {
    TTF_Font* f = face(format);
    return f ? static_cast<float>(TTF_FontLineSkip(f)) : format.size;
}

std::vector<TextQuad> TtfFont::render(const TextLayout& layout, const TextFormat& format) const {
    std::vector<TextQuad> quads;
    TTF_Font* f = face(format);
    if (!f)
        return quads;
    for (const TextLayout::Line& line : layout.lines) {
        if (line.text.empty())
            continue;
        SDL_Surface* rendered = TTF_RenderUTF8_Blended(f, line.text.c_str(), SDL_Color{255, 255, 255, 255});
        if (!rendered)
            continue;
        std::string error;  // a line that cannot be converted is left out, as one that cannot be rendered
        std::optional<ConcreteTexture::Pixels> p = TextureLoader::toPixels(rendered, "of text", true, error);
        // toPixels has copied the pixels and leaves the surface to its caller, so it is freed
        // before the failure check.
        SDL_FreeSurface(rendered);
        if (!p)
            continue;
        float w = static_cast<float>(p->width), h = static_cast<float>(p->height);
        quads.push_back(
            {TextureLoader::fromPixels(std::move(*p)), Rectangle(line.x, line.y, w, h), format.color});
    }
    return quads;
}

}  // namespace platform
