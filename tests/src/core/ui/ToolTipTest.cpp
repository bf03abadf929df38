#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/ui/ToolTip.h"
#include "platform/display/Texture.h"

namespace dromly::testing {
namespace {

using platform::Value;

// Text fields without a registered font measure every character as half the
// size wide and every line as 1.2 sizes high.
class ToolTipTest : public ::testing::Test {
protected:
    void SetUp() override {
        ToolTip::DEFAULT_STYLE = {{"font", "tip"}, {"size", 20}, {"color", 0}, {"autoScale", true}};
        ToolTip::DEFAULT_SCALE9_TEXTURE = texture;
    }
    // SetUp does not touch the padding and tests change it, so it has to be put back here or it
    // would carry over into the next test.
    void TearDown() override {
        ToolTip::DEFAULT_STYLE = {
            {"font", "Times New Roman"}, {"size", 14}, {"color", 0}, {"autoScale", false}};
        ToolTip::DEFAULT_SCALE9_TEXTURE.reset();
        ToolTip::DEFAULT_PADDING = 6;
    }

    platform::Scale9TexturesPtr texture = std::make_shared<platform::Scale9Textures>(
        platform::Texture::empty(40, 40), platform::Rectangle(12, 12, 16, 16));
};

TEST_F(ToolTipTest, TheBackgroundIsTheTextPlusThePaddingEachWay) {
    struct Case {
        int32_t padding;
        int32_t defaultPadding;
        float expected;
    };
    // A padding of 0 stands for the default, while any other value here wins over it: 4 is used
    // although the default is 10.
    for (const auto& [padding, defaultPadding, expected] : {Case{0, 10, 10}, Case{0, 6, 6}, Case{4, 10, 4}}) {
        ToolTip::DEFAULT_PADDING = defaultPadding;
        ToolTip tip(std::string("Hello"), nullptr, 0, padding);
        EXPECT_EQ(tip.padding(), expected);
        ASSERT_NE(tip.support(), nullptr);
        EXPECT_EQ(tip.txtTip()->text(), "Hello");
        EXPECT_EQ(tip.txtTip()->boxWidth(), 50);
        EXPECT_EQ(tip.txtTip()->boxHeight(), 24);
        // Five characters make 50 x 24; with a padding of 10 the background becomes 70 x 44 and
        // the text starts at 10, 10.
        EXPECT_EQ(tip.support()->width(), 50 + 2 * expected);
        EXPECT_EQ(tip.support()->height(), 24 + 2 * expected);
        EXPECT_EQ(tip.txtTip()->x(), expected);
        EXPECT_EQ(tip.txtTip()->y(), expected);
        EXPECT_FALSE(tip.touchable());
    }
}

TEST_F(ToolTipTest, TheStyleLiesOverTheDefaultsAndNeverShrinks) {
    ToolTip tip(std::string("Hi"), Value{{"size", 10}, {"color", 0xff0000}});
    // The font is not in the given style, so it comes from the defaults, while size and color are
    // replaced.
    EXPECT_EQ(tip.textSyle().font, "tip");
    EXPECT_EQ(tip.textSyle().size, 10);
    EXPECT_EQ(tip.textSyle().color, 0xff0000u);
    // autoScale is true in the defaults of this fixture and is still switched off.
    EXPECT_FALSE(tip.textSyle().autoScale);
    EXPECT_EQ(ToolTip::DEFAULT_STYLE["autoScale"], false) << "the defaults themselves lose it for good";
    EXPECT_FALSE(tip.txtTip()->autoScale());
    EXPECT_EQ(tip.txtTip()->color(), 0xff0000u);
    EXPECT_EQ(tip.txtTip()->boxWidth(), 10);
}

TEST_F(ToolTipTest, AFixedWidthWrapsAndGrowsDownwards) {
    // Twenty words of 45 units with a space of 5 after each: ten to a line.
    std::string text = "abcdefghi";
    for (int i = 1; i < 20; ++i)
        text += " abcdefghi";
    // At size 10 a character is 5 wide, which gives a nine-letter word its 45 units.
    ToolTip::DEFAULT_STYLE["size"] = 10;
    ToolTip tip(text, nullptr, 500);
    // Ten words with nine spaces take 10 x 45 + 9 x 5 = 495, so they fit in 500 and an eleventh
    // word does not.
    EXPECT_EQ(tip.txtTip()->boxWidth(), 500);
    EXPECT_EQ(tip.txtTip()->boxHeight(), 24) << "two lines of 12";
    // The 12 is the default padding of 6 on both sides.
    EXPECT_EQ(tip.support()->width(), 500 + 12);
    EXPECT_EQ(tip.support()->height(), 24 + 12);
    // A fixed width of 0 turns wrapping off: 20 words of 9 letters and 19 spaces are 199
    // characters on a single line.
    tip.setFixedWidth(0);
    EXPECT_EQ(tip.txtTip()->boxWidth(), 5 * 199);
    EXPECT_EQ(tip.txtTip()->boxHeight(), 12);
}

TEST_F(ToolTipTest, ATextFunctionIsAskedAtEveryUpdate) {
    int asked = 0;
    ToolTip tip(ToolTip::TextFunction([&] { return "call " + std::to_string(++asked); }));
    EXPECT_TRUE(tip.hasTextFunction());
    // The constructor has already asked once, so the first explicit update brings the second
    // answer.
    EXPECT_EQ(tip.txtTip()->text(), "call 1");
    tip.update();
    EXPECT_EQ(tip.txtTip()->text(), "call 2");
}

TEST_F(ToolTipTest, WithoutABackgroundItStaysEmptyForGood) {
    ToolTip::DEFAULT_SCALE9_TEXTURE.reset();
    ToolTip tip(std::string("Hello"));
    EXPECT_EQ(tip.numChildren(), 0);
    // The background is decided at construction; a texture supplied later does not build the
    // missing children.
    tip.setScale9Texture(texture);
    tip.setText(std::string("Again"));
    EXPECT_EQ(tip.numChildren(), 0);
    EXPECT_EQ(tip.support(), nullptr);
}

TEST_F(ToolTipTest, AnEmptyTextLeavesItAsItWas) {
    ToolTip tip(std::string("Hello"));
    const float width = tip.support()->width();
    // An empty text does not clear the tooltip: both the old words and the old background stay.
    tip.setText(std::string());
    EXPECT_EQ(tip.txtTip()->text(), "Hello");
    EXPECT_EQ(tip.support()->width(), width);
    ToolTip empty;
    EXPECT_EQ(empty.txtTip()->text(), "");
    // With no text to measure, the background is not fitted; text plus padding would have given
    // 12.
    EXPECT_EQ(empty.support()->width(), 40) << "the texture's own size";
}

TEST_F(ToolTipTest, SettersRedrawAndParametersWaitForUpdate) {
    ToolTip tip(std::string("Hello"));
    tip.setPadding(20);
    EXPECT_EQ(tip.support()->width(), 50 + 40);
    // This stores the new values and leaves the drawing alone, unlike the single setters, which
    // redraw straight away.
    tip.setParameters(std::string("Longer text"), nullptr, 0, 1);
    EXPECT_EQ(tip.txtTip()->text(), "Hello") << "not redrawn yet";
    tip.update();
    EXPECT_EQ(tip.txtTip()->text(), "Longer text");
    // Eleven characters of 10 make 110, plus the new padding of 1 on both sides.
    EXPECT_EQ(tip.support()->width(), 110 + 2);
    auto other = std::make_shared<platform::Scale9Textures>(platform::Texture::empty(60, 60),
                                                            platform::Rectangle(20, 20, 20, 20));
    tip.setScale9Texture(other);
    EXPECT_EQ(tip.support()->textures(), other);
}

TEST_F(ToolTipTest, DisposeLetsGoOfEverything) {
    ToolTip tip(std::string("Hello"));
    tip.dispose();
    EXPECT_EQ(tip.numChildren(), 0);
    EXPECT_EQ(tip.support(), nullptr);
    EXPECT_EQ(tip.txtTip(), nullptr);
    // Both calls must put up with a tooltip whose children are gone.
    tip.update();
    tip.dispose();
}

}  // namespace
}  // namespace dromly::testing
