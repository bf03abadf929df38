#pragma once

#include <optional>
#include <string>

#include "platform/display/BitmapFont.h"
#include "platform/display/ConcreteTexture.h"
#include "platform/display/TextureAtlas.h"

struct SDL_Surface;

namespace platform {

// Textures, atlases and bitmap fonts from files (PNG through libpng, JPG
// through SDL_image), and PNG files from pixels. Textures keep their decoded,
// premultiplied pixels as their source, so a renderer can upload them again
// after losing its context. A file that cannot be read gives none and a
// logged message.
class TextureLoader {
public:
    // A run that draws nothing (the null renderer) needs a picture's size,
    // not its pixels: with this set, PNG and JPEG pictures are decoded only
    // when a renderer first uploads them (a screenshot), so loading costs a
    // read of their header.
    static inline bool DEFER_DECODING = false;

    // RGBA, top row first, premultiplied when asked.
    static std::optional<ConcreteTexture::Pixels> decode(const std::string& path, bool premultiply,
                                                         std::string& error);
    // The same from a file's bytes in memory (a picture inside a zip).
    static std::optional<ConcreteTexture::Pixels> decodeBytes(const std::string& bytes, bool premultiply,
                                                              std::string& error);
    static TexturePtr loadTexture(const std::string& path, float scale = 1, bool mipMapping = false);
    // A texture of a picture file's bytes (premultiplied); none, with the
    // reason in `error`, when they are not a picture.
    // The same bytes again, while the first texture lives, give that texture.
    static TexturePtr fromBytes(std::string bytes, std::string& error, float scale = 1,
                                bool mipMapping = false);
    static TexturePtr fromPixels(ConcreteTexture::Pixels pixels, float scale = 1, bool premultiplied = true);
    // "atlas.png" with the descriptor "atlas.xml" beside it.
    static TextureAtlasPtr loadAtlas(const std::string& imagePath, float scale = 1);
    // A BMFont descriptor (text or XML) with its page beside it, registered
    // with the text fields under the face name it carries.
    static BitmapFontPtr loadBitmapFont(const std::string& descriptorPath, float scale = 1);
    // Straight (not premultiplied) RGBA, top row first.
    static bool savePng(const ConcreteTexture::Pixels& pixels, const std::string& path, std::string& error);
    static void premultiply(ConcreteTexture::Pixels& pixels);
    static void unpremultiply(ConcreteTexture::Pixels& pixels);

    static std::optional<std::string> readFile(const std::string& path);

    // The pixels of any SDL surface, as decode gives them; `what` names the
    // surface in the error. The surface stays the caller's.
    static std::optional<ConcreteTexture::Pixels> toPixels(SDL_Surface* loaded, const std::string& what,
                                                           bool premultiply, std::string& error);

private:
    static TexturePtr decodeOrDefer(std::string bytes, std::string& error, float scale, bool mipMapping);
};

}  // namespace platform
