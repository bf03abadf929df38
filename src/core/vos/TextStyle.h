#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/vos/FieldTable.h"
#include "platform/display/FragmentFilter.h"
#include "platform/display/Point.h"
#include "platform/display/Rectangle.h"
#include "platform/value/Value.h"

namespace platform {
class TextField;
}

namespace dromly {

// The look and box of a text field, as layout records, buttons and tooltips
// describe it. A plain value: whoever asked for one owns it.
class TextStyle {
public:
    using Fields = FieldTable<TextStyle>;

    std::string font = "Times New Roman";
    double size = 12;
    uint32_t color = 0;
    double alpha = 1;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    std::string hAlign = "center";
    std::string vAlign = "center";
    bool kerning = false;
    // Carried and exported; text fields do not take them.
    double letterSpacing = 0;
    double leading = 0;
    bool autoScale = true;
    bool border = false;
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    // Added to the position once it is set.
    std::optional<platform::Point> offsets;
    uint32_t glowColor = 0xFFFFFF;
    double glowAlpha = 1;
    double glowBlur = 3;
    double glowStrength = 0;  // 0: no glow
    int32_t glowQuality = 1;
    int32_t shadowAngle = 45;
    double shadowDistance = 2;
    uint32_t shadowColor = 0;
    double shadowAlpha = 1;
    double shadowBlur = 3;
    double shadowStrength = 0;  // 0: no shadow
    int32_t shadowQuality = 1;

    // Defaults, then the keys of the base that name fields, then those of the
    // record (the record wins). Other keys are ignored.
    explicit TextStyle(const platform::Value& record = nullptr, const platform::Value& base = nullptr);

    // The twelve glow and shadow fields come from `filters` at once (its keys
    // named as the fields); the bounds give the box.
    static TextStyle createStyle(const std::string& font, double size, uint32_t color,
                                 const platform::Value& filters = nullptr,
                                 const std::string& align = "center", bool bold = false,
                                 const std::optional<platform::Rectangle>& bounds = std::nullopt,
                                 const std::optional<platform::Point>& offsets = std::nullopt,
                                 double alpha = 1, double letterSpacing = 0, double leading = 0);

    // Font, size, colour, alpha, emphasis, alignment (when named), kerning,
    // auto-scaling, border, filters, then the box and the offsets.
    static void applyStyle(platform::TextField& field, const TextStyle& style);

    // New glow (first) and drop-shadow filters as the style asks for them;
    // none for a bitmap font, whose look is in its texture.
    platform::FragmentFilterList filtersFor(bool bitmapFont) const;
    // The same, for the font registered under the style's font name.
    platform::FragmentFilterList nativeFilters() const;

    // Every field; `offsets` as {x, y}, {0, 0} when there are none. A new style
    // made from it is a copy.
    platform::Value toObject() const;

    static const Fields& fieldTable();
};

}  // namespace dromly
