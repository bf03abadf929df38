/*
 * Checks a text style on its way from a loosely typed record to a text field. A style is filled
 * from defaults, then a base record, then the record itself, and applying it copies the result to
 * the field and derives the field's filters. Filters depend on two things, the strengths in the
 * style and whether the font is a bitmap one, so the fixture registers a bitmap font. Fonts live
 * in a registry shared by all text fields, which is why the fixture also takes its font out again.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/vos/TextStyle.h"
#include "platform/display/DropShadowFilter.h"
#include "platform/display/FixedWidthFont.h"
#include "platform/display/GlowFilter.h"
#include "platform/display/TextField.h"
#include "platform/value/Value.h"

namespace dromly {
namespace {

using platform::Value;

// Stands for a font whose glyphs come from a texture.
class GlyphSheetFont : public platform::FixedWidthFont {
public:
    // This answer alone makes styles using the font go without filters.
    bool isBitmap() const override { return true; }
};

class TextStyleTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::TextField::registerFont("sheet_font", std::make_shared<GlyphSheetFont>());
    }
    void TearDown() override { platform::TextField::unregisterFont("sheet_font"); }
};

TEST_F(TextStyleTest, FieldsConvertWhatTheRecordHolds) {
    // The values have deliberately mismatched types. Colours read hexadecimal text, and -1 wraps
    // to all 32 bits set; whole-number fields cut the fraction, so 100.7 gives 100 and -3.5 gives
    // -3. The glow quality is 2^32 + 2 and wraps to 2. Null in a text field gives empty text, and
    // empty text in a flag gives false.
    TextStyle style(Value::parse(R"({
        "font": "font_bold", "size": "18", "color": "0xFF8800", "bold": "false", "italic": 0,
        "underline": 1, "hAlign": "left", "x": "12", "width": 100.7, "height": -3.5,
        "glowQuality": 4294967298, "shadowColor": -1, "autoScale": "", "unknown": 5, "vAlign": null})"));
    EXPECT_EQ(style.font, "font_bold");
    EXPECT_EQ(style.size, 18);
    EXPECT_EQ(style.color, 0xFF8800u);
    EXPECT_TRUE(style.bold);  // the text "false" is a true flag
    EXPECT_FALSE(style.italic);
    EXPECT_TRUE(style.underline);
    EXPECT_FALSE(style.autoScale);
    EXPECT_EQ(style.hAlign, "left");
    EXPECT_EQ(style.vAlign, "");
    EXPECT_EQ(style.x, 12);
    EXPECT_EQ(style.width, 100);
    EXPECT_EQ(style.height, -3);
    EXPECT_EQ(style.glowQuality, 2);
    EXPECT_EQ(style.shadowColor, 0xFFFFFFFFu);
}

TEST_F(TextStyleTest, DefaultsThenBaseThenRecord) {
    TextStyle plain;
    EXPECT_EQ(plain.font, "Times New Roman");
    EXPECT_EQ(plain.size, 12);
    EXPECT_EQ(plain.glowColor, 0xFFFFFFu);
    EXPECT_EQ(plain.shadowAngle, 45);
    EXPECT_TRUE(plain.autoScale);
    EXPECT_FALSE(plain.offsets.has_value());

    // The second argument is the base. The record's size of 20 beats the base's 30, while the
    // colour, absent from the record, comes from the base.
    TextStyle style(Value{{"size", 20}}, Value{{"size", 30}, {"color", 255}});
    EXPECT_EQ(style.size, 20);
    EXPECT_EQ(style.color, 255u);
}

TEST_F(TextStyleTest, ToObjectCopiesEveryField) {
    Value object = TextStyle().toObject();
    // The number of fields is fixed here, so adding one to the style means updating this count.
    EXPECT_EQ(object.size(), 31u);
    EXPECT_EQ(object.begin().key(), "font");
    // Unset offsets are written as a zero point, not as null. A style rebuilt from this object
    // therefore has offsets, even though the plain style had none.
    EXPECT_EQ(object["offsets"], (Value{{"x", 0}, {"y", 0}}));

    TextStyle style(Value::parse(R"({"font": "f", "offsets": {"x": 5, "y": -2}, "glowStrength": 2})"));
    TextStyle copy(style.toObject());
    EXPECT_EQ(copy.toObject(), style.toObject());
    ASSERT_TRUE(copy.offsets.has_value());
    EXPECT_EQ(*copy.offsets, platform::Point(5, -2));
}

enum class Kind { Glow, Shadow };

// Reduces filters to their kinds so that lists can be compared. Whatever is not a drop shadow
// counts as a glow, which holds only while styles create just these two.
std::vector<Kind> kindsOf(const platform::FragmentFilterList& filters) {
    std::vector<Kind> kinds;
    for (const auto& filter : filters)
        kinds.push_back(std::dynamic_pointer_cast<platform::DropShadowFilter>(filter) ? Kind::Shadow
                                                                                      : Kind::Glow);
    return kinds;
}

TEST_F(TextStyleTest, FiltersFollowTheStrengthsAndNeverABitmapFont) {
    struct Case {
        const char* record;
        std::vector<Kind> expected;
    };
    // A strength that is not given produces no filter, and with both given the glow comes before
    // the shadow. The last case repeats both strengths with the bitmap font and expects nothing.
    for (const Case& c : {
             Case{R"({"font": "vector_font"})", {}},
             Case{R"({"font": "vector_font", "glowStrength": 2})", {Kind::Glow}},
             Case{R"({"font": "vector_font", "shadowStrength": 1})", {Kind::Shadow}},
             Case{R"({"font": "vector_font", "glowStrength": 2, "shadowStrength": 1})",
                  {Kind::Glow, Kind::Shadow}},
             Case{R"({"font": "sheet_font", "glowStrength": 2, "shadowStrength": 1})", {}},
         }) {
        TextStyle style(Value::parse(c.record));
        EXPECT_EQ(kindsOf(style.nativeFilters()), c.expected) << c.record;
        platform::TextField field(10, 10);
        // The field starts with a filter of its own, so the cases expecting none also prove that
        // applying a style replaces old filters instead of adding to them.
        field.setNativeFilters({std::make_shared<platform::GlowFilter>()});
        TextStyle::applyStyle(field, style);
        EXPECT_EQ(kindsOf(field.nativeFilters()), c.expected) << c.record;
    }

    // The values are all different within each filter, so two swapped settings would be noticed.
    // The single blur value of a filter has to reach both its horizontal and its vertical blur.
    TextStyle style(Value::parse(R"({"glowColor": 255, "glowAlpha": 0.5, "glowBlur": 4, "glowStrength": 2,
        "glowQuality": 3, "shadowAngle": 90, "shadowDistance": 6, "shadowColor": 16, "shadowAlpha": 0.75,
        "shadowBlur": 5, "shadowStrength": 1.5, "shadowQuality": 2})"));
    auto filters = style.filtersFor(false);
    ASSERT_EQ(filters.size(), 2u);
    auto glow = std::dynamic_pointer_cast<platform::GlowFilter>(filters[0]);
    ASSERT_TRUE(glow);
    EXPECT_EQ(glow->color(), 255u);
    EXPECT_FLOAT_EQ(glow->alpha(), 0.5f);
    EXPECT_FLOAT_EQ(glow->blurX(), 4);
    EXPECT_FLOAT_EQ(glow->blurY(), 4);
    EXPECT_FLOAT_EQ(glow->strength(), 2);
    EXPECT_EQ(glow->quality(), 3);
    auto shadow = std::dynamic_pointer_cast<platform::DropShadowFilter>(filters[1]);
    ASSERT_TRUE(shadow);
    EXPECT_FLOAT_EQ(shadow->distance(), 6);
    EXPECT_FLOAT_EQ(shadow->angle(), 90);
    EXPECT_EQ(shadow->color(), 16u);
    EXPECT_FLOAT_EQ(shadow->alpha(), 0.75f);
    EXPECT_FLOAT_EQ(shadow->blurX(), 5);
    EXPECT_FLOAT_EQ(shadow->blurY(), 5);
    EXPECT_FLOAT_EQ(shadow->strength(), 1.5f);
    EXPECT_EQ(shadow->quality(), 2);
}

TEST_F(TextStyleTest, ApplyStyleSetsTheTextField) {
    // The decimal colour 1193046 is 0x123456. Position and offsets differ in sign, so x becomes 10
    // + 5 = 15 and y becomes 10 - 2 = 8.
    TextStyle style(Value::parse(R"({"font": "font_bold", "size": 22, "color": 1193046, "alpha": 0.5,
        "bold": true, "italic": true, "underline": true, "hAlign": "right", "vAlign": "bottom",
        "kerning": true, "autoScale": false, "border": true, "x": 10, "y": 10, "width": 120,
        "height": 30, "offsets": {"x": 5, "y": -2}})"));
    platform::TextField field(10, 10);
    TextStyle::applyStyle(field, style);
    EXPECT_EQ(field.fontName(), "font_bold");
    EXPECT_EQ(field.fontSize(), 22);
    EXPECT_EQ(field.color(), 0x123456u);
    EXPECT_FLOAT_EQ(field.alpha(), 0.5f);
    EXPECT_TRUE(field.bold());
    EXPECT_TRUE(field.italic());
    EXPECT_TRUE(field.underline());
    EXPECT_EQ(field.hAlign(), "right");
    EXPECT_EQ(field.vAlign(), "bottom");
    EXPECT_TRUE(field.kerning());
    EXPECT_FALSE(field.autoScale());
    EXPECT_TRUE(field.border());
    EXPECT_EQ(field.x(), 15);
    EXPECT_EQ(field.y(), 8);
    EXPECT_EQ(field.boxWidth(), 120);
    EXPECT_EQ(field.boxHeight(), 30);

    // Empty alignments leave the field's own.
    platform::TextField other(10, 10);
    other.setHAlign("left");
    // Only the horizontal alignment was changed beforehand, so "center" below is the value a new
    // field starts with.
    TextStyle::applyStyle(other, TextStyle(Value{{"hAlign", ""}, {"vAlign", ""}, {"width", 100.7}}));
    EXPECT_EQ(other.hAlign(), "left");
    EXPECT_EQ(other.vAlign(), "center");
    EXPECT_EQ(other.boxWidth(), 100);
    EXPECT_TRUE(other.autoScale());
}

TEST_F(TextStyleTest, CreateStyleTakesFiltersAndBoundsAtOnce) {
    // The rectangle decides the position: the x of 99 in the filter record is overruled by 1.9,
    // cut to 1. The blur is not given anywhere in the call, so the 3 checked below is the style's
    // default.
    TextStyle style = TextStyle::createStyle(
        "font_regular", 16, 0xFF0000, Value{{"glowStrength", 3}, {"shadowAngle", 10}, {"x", 99}}, "left",
        true, platform::Rectangle(1.9f, 2, 300, 40), platform::Point(4, 4), 0.8, 1.5, 2);
    EXPECT_EQ(style.font, "font_regular");
    EXPECT_EQ(style.size, 16);
    EXPECT_EQ(style.color, 0xFF0000u);
    EXPECT_EQ(style.glowStrength, 3);
    EXPECT_EQ(style.shadowAngle, 10);
    EXPECT_EQ(style.glowBlur, 3);
    EXPECT_EQ(style.hAlign, "left");
    EXPECT_TRUE(style.bold);
    EXPECT_EQ(style.x, 1);
    EXPECT_EQ(style.width, 300);
    EXPECT_EQ(style.offsets, platform::Point(4, 4));
    EXPECT_DOUBLE_EQ(style.alpha, 0.8);
    EXPECT_EQ(style.letterSpacing, 1.5);
    EXPECT_EQ(style.leading, 2);
    // The short form leaves out everything after the colour and falls back to centred text.
    EXPECT_EQ(TextStyle::createStyle("f", 12, 0).hAlign, "center");
}

}  // namespace
}  // namespace dromly
