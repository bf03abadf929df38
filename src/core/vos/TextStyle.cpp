/*
 * Describes how a text looks and where it sits, and carries that description between plain
 * objects, C++ fields and a live text field. One static field table drives the constructor, the
 * export and the filter part of createStyle, so a key converts the same way on each of those
 * paths. applyStyle then pushes the finished style into a text field, building fresh filters on
 * the way. The offsets stay apart from the box until that moment, when they are added to the
 * position.
 */
#include "core/vos/TextStyle.h"

#include "platform/display/DropShadowFilter.h"
#include "platform/display/GlowFilter.h"
#include "platform/display/TextField.h"

namespace dromly {

// A position record {x, y}; anything that is not a record is no offset.
template <>
struct FieldCodec<std::optional<platform::Point>> {
    static std::optional<platform::Point> store(const platform::Value& value,
                                                const std::optional<platform::Point>&) {
        // Null, a list or a number all end up as "no offsets", which applyStyle tells apart from a
        // present offset.
        if (!value.is_object())
            return std::nullopt;
        return platform::Point(
            static_cast<float>(ValueConvert::toNumber(value.value("x", platform::Value()))),
            static_cast<float>(ValueConvert::toNumber(value.value("y", platform::Value()))));
    }
    static platform::Value read(const std::optional<platform::Point>& member) {
        // "None" is written as {0, 0}, so a style read back from its own export holds a zero
        // offset instead of none. applyStyle then adds 0 to both coordinates, and the text lands
        // in the same place.
        platform::Point point = member.value_or(platform::Point());
        return {{"x", point.x}, {"y", point.y}};
    }
};

const TextStyle::Fields& TextStyle::fieldTable() {
    // Built on the first call and shared by all styles afterwards. The strings are the keys of the
    // records, and createStyle looks twelve of them up by name and uses the result unchecked, so a
    // filter key renamed here must be renamed there too.
    static const Fields fields = [] {
        Fields table;
        table.add("font", &TextStyle::font)
            .add("size", &TextStyle::size)
            .add("color", &TextStyle::color)
            .add("alpha", &TextStyle::alpha)
            .add("bold", &TextStyle::bold)
            .add("italic", &TextStyle::italic)
            .add("underline", &TextStyle::underline)
            .add("hAlign", &TextStyle::hAlign)
            .add("vAlign", &TextStyle::vAlign)
            .add("kerning", &TextStyle::kerning)
            .add("letterSpacing", &TextStyle::letterSpacing)
            .add("leading", &TextStyle::leading)
            .add("autoScale", &TextStyle::autoScale)
            .add("border", &TextStyle::border)
            .add("x", &TextStyle::x)
            .add("y", &TextStyle::y)
            .add("width", &TextStyle::width)
            .add("height", &TextStyle::height)
            .add("offsets", &TextStyle::offsets)
            .add("glowColor", &TextStyle::glowColor)
            .add("glowAlpha", &TextStyle::glowAlpha)
            .add("glowBlur", &TextStyle::glowBlur)
            .add("glowStrength", &TextStyle::glowStrength)
            .add("glowQuality", &TextStyle::glowQuality)
            .add("shadowAngle", &TextStyle::shadowAngle)
            .add("shadowDistance", &TextStyle::shadowDistance)
            .add("shadowColor", &TextStyle::shadowColor)
            .add("shadowAlpha", &TextStyle::shadowAlpha)
            .add("shadowBlur", &TextStyle::shadowBlur)
            .add("shadowStrength", &TextStyle::shadowStrength)
            .add("shadowQuality", &TextStyle::shadowQuality);
        return table;
    }();
    return fields;
}

TextStyle::TextStyle(const platform::Value& record, const platform::Value& base) {
    // The order decides who wins: with a base of {size: 20, bold: true} and a record of {size:
    // 14}, the style ends bold at size 14.
    fieldTable().fill(*this, base);
    fieldTable().fill(*this, record);
}

TextStyle TextStyle::createStyle(const std::string& font, double size, uint32_t color,
                                 const platform::Value& filters, const std::string& align, bool bold,
                                 const std::optional<platform::Rectangle>& bounds,
                                 const std::optional<platform::Point>& offsets, double alpha,
                                 double letterSpacing, double leading) {
    // Starts from the header's defaults, so what no argument covers (italic, underline, vAlign,
    // kerning, autoScale, border) keeps them. Without filters both strengths stay 0 and the style
    // has neither glow nor shadow.
    TextStyle style;
    style.font = font;
    style.size = size;
    style.color = color;
    if (filters.is_object()) {
        // Only the filter fields: a filters record never moves or resizes the text.
        for (const char* name : {"glowColor", "glowAlpha", "glowBlur", "glowStrength", "glowQuality",
                                 "shadowAngle", "shadowDistance", "shadowColor", "shadowAlpha", "shadowBlur",
                                 "shadowStrength", "shadowQuality"}) {
            // A filter key that is absent leaves the default of its field in place.
            if (auto found = filters.find(name); found != filters.end())
                fieldTable().find(name)->store(style, *found);
        }
    }
    style.hAlign = align;
    style.bold = bold;
    // Without bounds the box stays 0 by 0 at the origin.
    if (bounds) {
        style.x = ValueConvert::toInt32(bounds->x);
        style.y = ValueConvert::toInt32(bounds->y);
        style.width = ValueConvert::toInt32(bounds->width);
        style.height = ValueConvert::toInt32(bounds->height);
    }
    style.offsets = offsets;
    style.alpha = alpha;
    style.letterSpacing = letterSpacing;
    style.leading = leading;
    return style;
}

platform::FragmentFilterList TextStyle::filtersFor(bool bitmapFont) const {
    platform::FragmentFilterList filters;
    if (bitmapFont)
        return filters;
    // The strength alone switches a filter on: a glow colour or blur given with a strength of 0
    // has no effect.
    if (glowStrength != 0) {
        filters.push_back(std::make_shared<platform::GlowFilter>(
            glowColor, static_cast<float>(glowAlpha), static_cast<float>(glowBlur),
            static_cast<float>(glowStrength), glowQuality));
    }
    if (shadowStrength != 0) {
        filters.push_back(std::make_shared<platform::DropShadowFilter>(
            static_cast<float>(shadowDistance), static_cast<float>(shadowAngle), shadowColor,
            static_cast<float>(shadowAlpha), static_cast<float>(shadowBlur),
            static_cast<float>(shadowStrength), shadowQuality));
    }
    return filters;
}

platform::FragmentFilterList TextStyle::nativeFilters() const {
    // The font name must be one that getFont can resolve, as its result is used at once.
    return filtersFor(platform::TextField::getFont(font)->isBitmap());
}

void TextStyle::applyStyle(platform::TextField& field, const TextStyle& style) {
    field.setFontName(style.font);
    field.setFontSize(static_cast<float>(style.size));
    field.setColor(style.color);
    field.setAlpha(static_cast<float>(style.alpha));
    field.setBold(style.bold);
    field.setItalic(style.italic);
    field.setUnderline(style.underline);
    // An empty alignment means "leave the field's own", so a reused field keeps what it had.
    if (!style.hAlign.empty())
        field.setHAlign(style.hAlign);
    if (!style.vAlign.empty())
        field.setVAlign(style.vAlign);
    field.setKerning(style.kerning);
    field.setAutoScale(style.autoScale);
    field.setBorder(style.border);
    field.setNativeFilters(style.nativeFilters());
    field.setX(static_cast<float>(style.x));
    field.setY(static_cast<float>(style.y));
    field.setWidth(static_cast<float>(style.width));
    field.setHeight(static_cast<float>(style.height));
    // The position was set afresh just above, so applying a style twice does not drift: x 10 with
    // an offset of 3 gives 13 both times.
    if (style.offsets) {
        field.setX(field.x() + style.offsets->x);
        field.setY(field.y() + style.offsets->y);
    }
}

platform::Value TextStyle::toObject() const {
    return fieldTable().toObject(*this);
}

}  // namespace dromly
