/*
 * Measures text from its code point count and the format's size alone, looking up no glyphs.
 */
#include "platform/display/FixedWidthFont.h"

namespace platform {

int FixedWidthFont::countCodePoints(std::string_view text) {
    int n = 0;
    for (unsigned char c : text) {
        // Continuation bytes match 10xxxxxx: of 0xC3 0xA9 only the first counts.
        if ((c & 0xc0) != 0x80)
            ++n;
    }
    return n;
}

float FixedWidthFont::measureWidth(std::string_view text, const TextFormat& format) const {
    return countCodePoints(text) * format.size * ADVANCE;
}

float FixedWidthFont::lineHeight(const TextFormat& format) const {
    return format.size * LINE_HEIGHT;
}

}  // namespace platform
