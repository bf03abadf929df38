#pragma once

#include <SDL.h>

namespace tools {

// One rendered character: its pixels cut to what is drawn, and where they go
// relative to the pen and the top of the line.
struct Glyph {
    Uint32 codepoint = 0;
    SDL_Surface* pixels = nullptr;  // RGBA32; null for a glyph that draws nothing
    int xOffset = 0, yOffset = 0, advance = 0;
    int x = 0, y = 0;  // place on the page
    int width() const { return pixels ? pixels->w : 0; }
    int height() const { return pixels ? pixels->h : 0; }
};

}  // namespace tools
