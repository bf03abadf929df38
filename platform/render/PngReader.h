#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/display/ConcreteTexture.h"

namespace platform {

// PNG files straight into the pixels a texture keeps: every row is decoded
// into its place in the final buffer and premultiplied there while it is
// still in the cache, with no intermediate picture.
class PngReader {
public:
    struct Size {
        int width = 0;
        int height = 0;
    };

    static bool isPng(std::string_view bytes);
    // The size the header gives, without decoding anything; none for bytes
    // that do not begin like a PNG file.
    static std::optional<Size> size(std::string_view bytes);
    // RGBA, top row first, premultiplied when asked; none, with the reason in
    // `error`, for a broken or truncated file.
    static std::optional<ConcreteTexture::Pixels> decode(std::string_view bytes, bool premultiply,
                                                         std::string& error);
};

}  // namespace platform
