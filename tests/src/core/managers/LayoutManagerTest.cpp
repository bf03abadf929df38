/*
 * Checks the static helpers that look up layout records by a dotted key and put them on display
 * objects. The records live in one tree, LAYOUT_DATA, which ask() walks part by part; the other
 * helpers convert what is found there to points, rectangles or text styles, or set position, scale
 * and size from it. Several of them take a ready record in place of a key. Since the tree is
 * static, the fixture fills it before each test and empties it afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "core/managers/LayoutManager.h"
#include "platform/display/Quad.h"
#include "platform/display/Scale9Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/Texture.h"
#include "platform/value/Value.h"

namespace dromly {
namespace {

using platform::Point;
using platform::Rectangle;
using platform::Value;

// Remembers what it was sized to: an empty sprite has no size to scale.
class SizedSprite : public platform::Sprite {
public:
    // Stores the request without calling the base class, so the scale stays as it was and a test
    // can tell sizing from scaling.
    void setWidth(float v) override { askedWidth = v; }
    void setHeight(float v) override { askedHeight = v; }
    // Empty until a setter is called, which tells an axis that was left alone from one that was
    // set to 0.
    std::optional<float> askedWidth;
    std::optional<float> askedHeight;
};

class LayoutManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The tree includes values that are hard to convert or easy to take for missing: numbers
        // kept as text, one of them hexadecimal, flags used as coordinates, a zero, an empty text
        // and a null.
        LayoutManager::LAYOUT_DATA = Value::parse(R"({
            "LayoutSize": [768, 1024],
            "GenericAlert": {
                "support": {"grid": {"x": 10, "y": 12, "width": 30, "height": 20}},
                "title": {"x": 5, "y": 6, "font": "font_bold", "size": 30, "width": 200},
                "gap": 14, "zero": 0, "off": false, "empty": "", "nothing": null,
                "textPos": {"x": "12", "y": "0x10"}, "bad": {"x": "twelve"},
                "flagPos": {"x": true, "y": false},
                "list": [{"x": 1}, {"x": 2}]
            },
            "MapScreen": {"mapAdButton": {"x": 700, "y": 20, "scaleX": 2, "scaleY": 0.5,
                                          "width": 90, "height": 40, "rotation": 1.5, "alpha": 0.25}}
        })");
    }
    // Static data would otherwise stay behind for whatever test runs next in the same process.
    void TearDown() override { LayoutManager::LAYOUT_DATA = Value::object(); }
};

TEST_F(LayoutManagerTest, AskWalksTheDottedKey) {
    // The expected pointers lead into the tree itself, so the test also shows that ask() returns
    // the address of the stored value and not a copy.
    const Value& tree = LayoutManager::LAYOUT_DATA;
    struct Case {
        const char* key;
        const Value* expected;
    };
    // An empty part ends the walk at the node reached so far, so GenericAlert..gap gives
    // GenericAlert and never gets to gap. A number picks an element of a list. A stored null
    // counts as missing, and so does a step into a number or a text.
    for (const Case& c : {
             Case{"", &tree},
             Case{"GenericAlert..gap", &tree["GenericAlert"]},
             Case{"GenericAlert.", &tree["GenericAlert"]},
             Case{"GenericAlert.support.grid", &tree["GenericAlert"]["support"]["grid"]},
             Case{"GenericAlert.gap", &tree["GenericAlert"]["gap"]},
             Case{"GenericAlert.zero", &tree["GenericAlert"]["zero"]},
             Case{"GenericAlert.list.1.x", &tree["GenericAlert"]["list"][1]["x"]},
             Case{"GenericAlert.missing.grid", nullptr},
             Case{"GenericAlert.missing", nullptr},
             Case{"GenericAlert.nothing", nullptr},
             Case{"GenericAlert.gap.x", nullptr},
             Case{"GenericAlert.title.font.x", nullptr},
             Case{"GenericAlert.list.7", nullptr},
             Case{"Nobody.a.b.c", nullptr},
         }) {
        EXPECT_EQ(LayoutManager::ask(c.key), c.expected) << c.key;
    }
    // Stored values come back untouched: a number kept as text stays text.
    EXPECT_EQ(*LayoutManager::ask("GenericAlert.textPos.x"), Value("12"));
}

TEST_F(LayoutManagerTest, HasWantsAPresentTruthyValue) {
    struct Case {
        const char* key;
        bool expected;
    };
    // This is stricter than ask(): a zero, a false or an empty text is found there but does not
    // count here. Keys with an empty part are refused too, although ask() resolves some of them to
    // an object.
    for (const Case& c :
         {Case{"GenericAlert.gap", true}, Case{"GenericAlert.support.grid", true},
          Case{"GenericAlert.textPos.x", true}, Case{"GenericAlert.zero", false},
          Case{"GenericAlert.off", false}, Case{"GenericAlert.empty", false},
          Case{"GenericAlert.nothing", false}, Case{"GenericAlert.missing", false},
          Case{"GenericAlert.missing.deeper", false}, Case{"", false}, Case{"GenericAlert.", false},
          Case{"GenericAlert..gap", false}, Case{".GenericAlert", false}}) {
        EXPECT_EQ(LayoutManager::has(c.key), c.expected) << c.key;
    }
}

TEST_F(LayoutManagerTest, PointsAndRectanglesConvertWhatIsStored) {
    struct Case {
        const char* key;
        Rectangle expected;
    };
    // The text 0x10 converts to 16 and true to 1, and a field that is not there gives 0. A missing
    // record, or one that is a plain number such as gap, gives an empty rectangle.
    for (const Case& c :
         {Case{"GenericAlert.support.grid", {10, 12, 30, 20}}, Case{"GenericAlert.textPos", {12, 16, 0, 0}},
          Case{"GenericAlert.flagPos", {1, 0, 0, 0}}, Case{"GenericAlert.title", {5, 6, 200, 0}},
          Case{"GenericAlert.missing", {}}, Case{"GenericAlert.gap", {}}}) {
        EXPECT_EQ(LayoutManager::askRectangle(c.key), c.expected) << c.key;
        EXPECT_EQ(LayoutManager::askPoint(c.key), Point(c.expected.x, c.expected.y)) << c.key;
    }
    // Text that is no number gives NaN and not 0. NaN is unequal even to itself, so it has to be
    // tested with isnan.
    EXPECT_TRUE(std::isnan(LayoutManager::askPoint("GenericAlert.bad").x));
    EXPECT_EQ(LayoutManager::askPoint(Value{{"x", 3}, {"y", "4"}}), Point(3, 4));
    // A text given as the record is a key.
    EXPECT_EQ(LayoutManager::askPoint(Value("GenericAlert.textPos")), Point(12, 16));
}

TEST_F(LayoutManagerTest, ApplyScalesOrSizesFromPresentFields) {
    platform::Quad quad(10, 10);
    // The record has both a scale and a size for each axis, and the scale wins: a width of 90 on a
    // quad 10 wide would have given a scaleX of 9, not 2.
    LayoutManager::apply(&quad, "MapScreen.mapAdButton");
    EXPECT_EQ(quad.x(), 700);
    EXPECT_EQ(quad.y(), 20);
    EXPECT_FLOAT_EQ(quad.scaleX(), 2);
    EXPECT_FLOAT_EQ(quad.scaleY(), 0.5f);
    EXPECT_FLOAT_EQ(quad.rotation(), 1.5f);
    EXPECT_FLOAT_EQ(quad.alpha(), 0.25f);

    // Only the fields that are there; a zero is there.
    platform::Quad moved(10, 10);
    moved.setX(50);
    moved.setY(60);
    // The null x counts as absent, so 50 stays, while the zero y is applied. With no scale in the
    // record the width is used.
    LayoutManager::apply(&moved, Value{{"y", 0}, {"width", 30}, {"x", nullptr}});
    EXPECT_EQ(moved.x(), 50);
    EXPECT_EQ(moved.y(), 0);
    EXPECT_FLOAT_EQ(moved.width(), 30);
    EXPECT_FLOAT_EQ(moved.height(), 10);

    // A text stored for a position is put as its number.
    platform::Quad fromText(10, 10);
    LayoutManager::apply(&fromText, "GenericAlert.textPos");
    EXPECT_EQ(fromText.x(), 12);
    EXPECT_EQ(fromText.y(), 16);

    // Missing object or record: nothing happens.
    LayoutManager::apply(nullptr, "MapScreen.mapAdButton");
    // The 12 checked below is left from the apply before, so a missing record does not reset the
    // position.
    LayoutManager::apply(&fromText, "MapScreen.missing");
    EXPECT_EQ(fromText.x(), 12);
}

TEST_F(LayoutManagerTest, SlicedImagesAndEmptyObjectsAreSizedNotScaled) {
    auto texture = platform::Texture::empty(40, 40);
    auto panel = std::make_shared<platform::Scale9Image>(
        std::make_shared<platform::Scale9Textures>(texture, Rectangle(10, 10, 20, 20)));
    // The scale fields are ignored here even on an axis with no size given: scaleY 2 does not fall
    // back to scaling, and the height stays at the 40 of the texture.
    LayoutManager::apply(panel.get(), Value{{"scaleX", 3}, {"width", 90}, {"scaleY", 2}});
    EXPECT_FLOAT_EQ(panel->scaleX(), 1);
    EXPECT_FLOAT_EQ(panel->width(), 90);
    EXPECT_FLOAT_EQ(panel->scaleY(), 1);
    EXPECT_FLOAT_EQ(panel->height(), 40);  // no height given: left alone

    SizedSprite empty;
    // An object without any extent gets the same treatment: the width goes to its setter, and the
    // scale fields are dropped.
    LayoutManager::scale(&empty, Value{{"scaleX", 3}, {"width", 25}, {"scaleY", 2}});
    EXPECT_FLOAT_EQ(empty.scaleX(), 1);
    EXPECT_EQ(empty.askedWidth, 25.0f);
    EXPECT_FLOAT_EQ(empty.scaleY(), 1);
    EXPECT_FALSE(empty.askedHeight.has_value());
}

TEST_F(LayoutManagerTest, PositionAndDimensionAddTheirOffsets) {
    platform::Quad quad(10, 10);
    // The record's 5 and 6 plus the offset 1 and -2 give 6 and 4.
    LayoutManager::position(&quad, "GenericAlert.title", Point(1, -2));
    EXPECT_EQ(quad.x(), 6);
    EXPECT_EQ(quad.y(), 4);
    LayoutManager::dimension(&quad, "GenericAlert.support.grid", Point(5, 5));
    EXPECT_FLOAT_EQ(quad.width(), 35);
    EXPECT_FLOAT_EQ(quad.height(), 25);
    // The size is set afresh from the record, so it returns to 30 and does not build on the 35
    // from the call before.
    LayoutManager::dimension(&quad, "GenericAlert.support.grid");
    EXPECT_FLOAT_EQ(quad.width(), 30);
}

TEST_F(LayoutManagerTest, RoundingTakesHalvesUp) {
    // A half goes towards the larger number on both sides of zero: -10.5 becomes -10 and -2.5
    // becomes -2, where std::round would give -11 and -3.
    Rectangle box(10.5f, -10.5f, 2.4f, -2.5f);
    LayoutManager::roundParameters(box);
    EXPECT_EQ(box, Rectangle(11, -10, 2, -2));
    platform::Quad quad(20.5f, 3.2f);
    quad.setX(-0.5f);
    quad.setY(7.49f);
    LayoutManager::roundParameters(quad);
    EXPECT_FLOAT_EQ(quad.width(), 21);
    EXPECT_FLOAT_EQ(quad.height(), 3);
    EXPECT_EQ(quad.x(), 0);
    EXPECT_EQ(quad.y(), 7);
}

TEST_F(LayoutManagerTest, DefaultLayoutSizeTurnsForPortrait) {
    // By default the stored pair comes back in its own order; passing false swaps it.
    EXPECT_EQ(LayoutManager::getDefaultLayoutSize(), Point(768, 1024));
    EXPECT_EQ(LayoutManager::getDefaultLayoutSize(false), Point(1024, 768));
    // A tree without the LayoutSize entry gives a zero size.
    LayoutManager::LAYOUT_DATA = Value::object();
    EXPECT_EQ(LayoutManager::getDefaultLayoutSize(), Point(0, 0));
}

TEST_F(LayoutManagerTest, AskStyleOverlaysTheBaseWithTheLayoutRecord) {
    // The layout record wins over the base, so the width is 200 and not 300. It has no height, so
    // the 40 of the base remains.
    TextStyle style = LayoutManager::askStyle("GenericAlert.title", Value{{"width", 300}, {"height", 40}});
    EXPECT_EQ(style.width, 200);
    EXPECT_EQ(style.height, 40);
    EXPECT_EQ(style.font, "font_bold");
    EXPECT_EQ(style.size, 30);
    EXPECT_EQ(style.x, 5);

    // Without a record the base stands alone, and a field that neither of them sets keeps the
    // default of TextStyle, here the font.
    TextStyle fallback = LayoutManager::askStyle("GenericAlert.missing", Value{{"width", 300}});
    EXPECT_EQ(fallback.width, 300);
    EXPECT_EQ(fallback.font, "Times New Roman");
    EXPECT_EQ(LayoutManager::askStyle("GenericAlert.textPos").x, 12);
}

}  // namespace
}  // namespace dromly
