#pragma once

#include "platform/display/Font.h"

namespace platform {

// A font that only measures: every character is half as wide as the size,
// lines are 1.2 sizes high, nothing is drawn. It stands in for any face
// that no real font was registered for, so headless runs lay text out the
// same way every time.
class FixedWidthFont : public Font {
public:
    static inline float ADVANCE = 0.5f;
    static inline float LINE_HEIGHT = 1.2f;

    float measureWidth(std::string_view text, const TextFormat& format) const override;
    float lineHeight(const TextFormat& format) const override;
    std::vector<TextQuad> render(const TextLayout&, const TextFormat&) const override { return {}; }

    // UTF-8 code points in a text (continuation bytes not counted).
    static int countCodePoints(std::string_view text);
};

}  // namespace platform
