/*
 * Checks which skin, label style and effect a button shows as its state changes, and how resizing,
 * icons, highlights and disposal act on that look. An inner container holds the skin, the label
 * and the icons from bottom to top. State effects change the container's alpha, position or
 * filter, whereas a highlight brightens the container and scales the button itself. Timed tests
 * put the button on the stage and then step frames, 60 of which make one second.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "UiStage.h"
#include "core/ui/Button.h"
#include "platform/display/ColorMatrixFilter.h"
#include "platform/display/Image.h"
#include "platform/display/Scale9Image.h"
#include "platform/display/Texture.h"

namespace dromly {
namespace {

using platform::TouchPhase;
using platform::Value;

// The four textures differ in size, so a support's width is enough to tell which skin it was
// fitted to.
class ButtonLookTest : public testing::UiStage {
protected:
    // The result is a reference, so a support that is not a plain image needs a lasting null
    // texture to refer to.
    const platform::TexturePtr& shown(const Button& b) {
        static const platform::TexturePtr none;
        auto* image = dynamic_cast<platform::Image*>(b.support().get());
        return image ? image->texture() : none;
    }
    // The brightness offset the content's filter adds to red, or 0 without a filter.
    float brightnessOf(const Button& b) {
        // In the 4 x 5 colour matrix, index 4 is the constant added to red on a scale of 0 to 255.
        // A brightness of 0.1 is therefore stored as 25.5 and divided back here.
        auto filter = std::dynamic_pointer_cast<platform::ColorMatrixFilter>(b.container()->filter());
        return filter ? filter->matrix()[4] / 255.0f : 0;
    }

    platform::TexturePtr up = platform::Texture::empty(100, 40);
    platform::TexturePtr over = platform::Texture::empty(110, 44);
    platform::TexturePtr down = platform::Texture::empty(90, 36);
    platform::TexturePtr disabled = platform::Texture::empty(80, 30);
};

TEST_F(ButtonLookTest, StatesWithoutASkinKeepTheTextureShown) {
    ButtonPtr b = Button::createButton(up);
    // There is no over skin yet, so the state changes while the up texture stays.
    b->changeState(Button::OVER_STATE);
    EXPECT_EQ(shown(*b), up);
    b->setOverSkin(over);  // the current state's new skin shows at once
    EXPECT_EQ(shown(*b), over);
    EXPECT_FLOAT_EQ(b->support()->width(), 110);
    b->setDownSkin(down);  // another state's skin waits for it
    EXPECT_EQ(shown(*b), over);
    b->changeState(Button::DOWN_STATE);
    EXPECT_EQ(shown(*b), down);
    EXPECT_FLOAT_EQ(b->support()->width(), 90);
    // No skin is set for this state either. The texture on screen stays, which is the down skin
    // and not the up skin.
    b->changeState(Button::SELECTED_DISABLED_STATE);
    EXPECT_EQ(shown(*b), down);
    b->changeState(Button::UP_STATE);
    EXPECT_EQ(shown(*b), up);
    // The skin changes above must reuse one image; adding an image for each would leave several
    // children here.
    EXPECT_EQ(b->container()->numChildren(), 1);
    EXPECT_EQ(b->numChildren(), 1);
}

TEST_F(ButtonLookTest, StatesButtonsTakeFourSkinsByPositionOrKey) {
    // The list is read by position: up, over, down, disabled.
    ButtonPtr listed = Button::createStatesButton(Button::SkinList{up, over, down, disabled});
    EXPECT_EQ(listed->disabledSkin(), disabled);
    EXPECT_EQ(listed->overSkin(), over);
    listed->setIsEnabled(false);
    EXPECT_EQ(shown(*listed), disabled);
    // No effects are set: nothing fades.
    EXPECT_FLOAT_EQ(listed->container()->alpha(), 1);

    // Named skins may leave gaps. The style list holds one entry, which goes to the up state.
    ButtonPtr keyed = Button::createStatesButton(Button::SkinRecord{{"up", up}, {"down", down}}, {}, "Go",
                                                 Button::StyleList{Value{{"size", 30}}});
    EXPECT_EQ(keyed->downSkin(), down);
    EXPECT_EQ(keyed->overSkin(), nullptr);
    ASSERT_NE(keyed->upLabelStyle(), nullptr);
    EXPECT_EQ(keyed->upLabelStyle()->size, 30);
    // A missing style entry is a plain default style of its own.
    ASSERT_NE(keyed->disabledLabelStyle(), nullptr);
    EXPECT_EQ(keyed->disabledLabelStyle()->size, 14);
    // Separate objects, so changing the style of one state cannot alter another.
    EXPECT_NE(keyed->disabledLabelStyle(), keyed->overLabelStyle());
}

TEST_F(ButtonLookTest, LabelStylesSizeToTheSkinOrKeepTheirOwnBox) {
    // With no style given the label gets the default one, whose box follows the skin: 100 x 40
    // here.
    ButtonPtr sized = Button::createButton(up, {}, "Play");
    ASSERT_NE(sized->labelField(), nullptr);
    EXPECT_EQ(sized->labelField()->text(), "Play");
    EXPECT_FLOAT_EQ(sized->labelField()->boxWidth(), 100);
    EXPECT_FLOAT_EQ(sized->labelField()->boxHeight(), 40);
    EXPECT_EQ(sized->labelField()->fontName(), "Times New Roman");
    EXPECT_EQ(sized->labelField()->fontSize(), 14);
    EXPECT_TRUE(sized->labelField()->bold());
    EXPECT_EQ(sized->container()->getChildIndex(sized->labelField().get()), 1);

    // This style has a box of its own, so a larger skin does not stretch the label.
    auto own =
        std::make_shared<TextStyle>(Value{{"width", 60}, {"height", 20}, {"x", 5}, {"color", 0xff0000}});
    ButtonPtr boxed = Button::createButton(up, {}, "Play", own);
    EXPECT_EQ(boxed->upLabelStyle(), own);  // used as it is, not copied
    boxed->setOverSkin(over);
    // A width and height of 0 ask for the size of the skin shown, which is 110 wide in the over
    // state.
    boxed->setOverLabelStyle(std::make_shared<TextStyle>(Value{{"width", 0}, {"height", 0}, {"size", 20}}));
    boxed->changeState(Button::DOWN_STATE);  // no style of its own: the up style
    EXPECT_FLOAT_EQ(boxed->labelField()->boxWidth(), 60);
    EXPECT_FLOAT_EQ(boxed->labelField()->x(), 5);
    EXPECT_EQ(boxed->labelField()->color(), 0xff0000u);
    boxed->changeState(Button::OVER_STATE);
    EXPECT_FLOAT_EQ(boxed->labelField()->boxWidth(), 110);
    EXPECT_FLOAT_EQ(boxed->labelField()->x(), 0);
    EXPECT_EQ(boxed->labelField()->fontSize(), 20);
    // Going back to up must restore the fixed box of 60, not keep the 110 that the over state
    // calculated.
    boxed->changeState(Button::UP_STATE);
    EXPECT_FLOAT_EQ(boxed->labelField()->boxWidth(), 60);
    // The style drawn is the shared one: a caller that changes it sees it on the next redraw.
    own->y = 9;
    boxed->setLabel("Again");
    EXPECT_FLOAT_EQ(boxed->labelField()->y(), 9);
    EXPECT_EQ(boxed->labelField()->text(), "Again");
}

TEST_F(ButtonLookTest, ALabelSizedToTheSkinWaitsForTheSkin) {
    auto b = std::make_shared<Button>(nullptr, "Later");
    b->setIsEnabled(true);  // a state, but still no skin
    EXPECT_EQ(b->labelField(), nullptr);
    // The label's size depends on the skin, so the field can be made now, with the text given at
    // construction.
    b->setUpSkin(up);
    ASSERT_NE(b->labelField(), nullptr);
    EXPECT_FLOAT_EQ(b->labelField()->boxWidth(), 100);
    EXPECT_EQ(b->labelField()->text(), "Later");
}

TEST_F(ButtonLookTest, WithoutAnyStyleTheLabelIsADefaultBox) {
    ButtonPtr b = Button::createButton(up);
    // Removes the style that the factory supplied, so that no state has one to fall back on.
    b->setUpLabelStyle(nullptr);
    b->setLabel("Plain");
    ASSERT_NE(b->labelField(), nullptr);
    EXPECT_FLOAT_EQ(b->labelField()->boxWidth(), 100);
    // The height is what tells this box apart from one sized to the skin, which would be 40 high;
    // the width is 100 either way.
    EXPECT_FLOAT_EQ(b->labelField()->boxHeight(), 30);
    EXPECT_TRUE(b->labelField()->autoScale());
    EXPECT_EQ(b->labelField()->text(), "Plain");
}

TEST_F(ButtonLookTest, PlainRecordStylesLieOverTheDefaultStyle) {
    // The default style is static and shared by all buttons, so the test changes it briefly and
    // puts it back.
    const Value saved = Button::DEFAULT_STYLE;
    Button::DEFAULT_STYLE["bold"] = false;
    ButtonPtr b = Button::createToggleButton(up, over, {}, "On", Value{{"size", 22}}, "Off",
                                             Value{{"color", 0x00ff00}});
    // Restored before the checks: the button still has bold off, which shows that the defaults
    // were merged when it was created and not looked up later.
    Button::DEFAULT_STYLE = saved;
    EXPECT_EQ(b->upLabelStyle()->size, 22);
    EXPECT_FALSE(b->upLabelStyle()->bold);
    EXPECT_EQ(b->upLabelStyle()->font, "Times New Roman");
    EXPECT_EQ(b->selectedUpLabelStyle()->color, 0x00ff00u);
    // Each record is laid over the defaults separately, so the size of 22 given for the first
    // style does not carry over to this one.
    EXPECT_EQ(b->selectedUpLabelStyle()->size, 14);
    EXPECT_EQ(b->selectedLabel(), "Off");
    b->setSelected(true);
    // The label shown is always the label.
    EXPECT_EQ(b->labelField()->text(), "On");
    EXPECT_EQ(b->labelField()->color(), 0x00ff00u);
}

// With no effects argument the button uses the default ones: brighter when over, brighter and one
// unit lower when down, half transparent when disabled.
TEST_F(ButtonLookTest, DefaultEffectsFollowTheStates) {
    ButtonPtr b = Button::createButton(up);
    stage->addChild(b);
    // The up effect waits for the first state change.
    EXPECT_EQ(b->container()->filter(), nullptr);
    EXPECT_FLOAT_EQ(b->container()->alpha(), 1);

    b->changeState(Button::OVER_STATE);
    EXPECT_NEAR(brightnessOf(*b), 0.1, 1e-6);
    b->changeState(Button::DOWN_STATE);
    EXPECT_NEAR(brightnessOf(*b), 0.1, 1e-6);
    EXPECT_FLOAT_EQ(b->container()->y(), 1);
    b->setIsEnabled(false);  // at once, the up texture kept
    EXPECT_FLOAT_EQ(b->container()->alpha(), 0.5);
    EXPECT_EQ(b->container()->filter(), nullptr);
    EXPECT_EQ(shown(*b), up);
    // A scale set by hand, which no earlier step here applied. Its return to 1 below shows that
    // the up effect resets the content's transform as a whole, not just the values the last effect
    // changed.
    b->container()->setScale(3);
    b->setIsEnabled(true);
    EXPECT_FLOAT_EQ(b->container()->alpha(), 1);
    EXPECT_FLOAT_EQ(b->container()->y(), 0);
    EXPECT_FLOAT_EQ(b->container()->scaleX(), 1);
    EXPECT_EQ(b->container()->filter(), nullptr);
    EXPECT_FLOAT_EQ(b->y(), 0);  // the button itself is left alone
}

TEST_F(ButtonLookTest, EffectsGivenAsListsRecordsOrNone) {
    // Effects in a list are matched by position: up, over, down. The fourth place, for the
    // disabled state, is left out.
    const Value effects = Value::array({Value{{"vars", {{"alpha", 0.9}}}}, Value{{"saturation", -1}},
                                        Value{{"brightness", 0.3}, {"saturation", -1}}});
    ButtonPtr listed = Button::createButton(up, {}, std::nullopt, {}, effects);
    listed->changeState(Button::OVER_STATE);
    auto filter = std::dynamic_pointer_cast<platform::ColorMatrixFilter>(listed->container()->filter());
    ASSERT_NE(filter, nullptr);
    // At full desaturation red becomes the grey value of the pixel, so green feeds into it with
    // its luminance weight of 0.587.
    EXPECT_NEAR(filter->matrix()[1], 0.587f, 1e-5);  // grey: green feeds red
    listed->changeState(Button::DOWN_STATE);         // brightness wins over saturation
    EXPECT_NEAR(brightnessOf(*listed), 0.3, 1e-6);
    listed->changeState(Button::DISABLED_STATE);  // no fourth entry: the up effect
    EXPECT_FLOAT_EQ(listed->container()->alpha(), 0.9f);
    EXPECT_EQ(listed->container()->filter(), nullptr);

    // An add button: a disabled skin and no disabled effect of its own.
    ButtonPtr add = Button::createButton(up);
    add->setDisabledSkin(disabled);
    // Clearing the effect keeps the content opaque; the default one would halve its alpha on top
    // of the disabled skin.
    add->setDisabledEffect(nullptr);
    add->setIsEnabled(false);
    EXPECT_EQ(shown(*add), disabled);
    EXPECT_FLOAT_EQ(add->container()->alpha(), 1);

    // No effects at all: states change the look of nothing.
    ButtonPtr bare = Button::createButton(up, {}, std::nullopt, {}, Value::object());
    bare->changeState(Button::OVER_STATE);
    bare->changeState(Button::DISABLED_STATE);
    EXPECT_EQ(bare->container()->filter(), nullptr);
    EXPECT_FLOAT_EQ(bare->container()->alpha(), 1);
}

TEST_F(ButtonLookTest, EffectsWithADurationTweenTheContent) {
    // A copy, so the edits below stay with this button and do not reach the shared defaults.
    Value effects = Button::DEFAULT_EFFECT;
    effects["down"]["vars"]["y"] = 10;
    effects["down"]["duration"] = 0.5;
    ButtonPtr b = Button::createButton(up, {}, std::nullopt, {}, effects);
    EXPECT_EQ(Button::DEFAULT_EFFECT["down"]["vars"]["y"], 1);  // the defaults are untouched
    stage->addChild(b);
    b->changeState(Button::DOWN_STATE);
    // Half a second is 30 frames, so after 15 the content must be on its way between the two
    // positions.
    frames(15);
    EXPECT_GT(b->container()->y(), 1);
    EXPECT_LT(b->container()->y(), 10);
    frames(15);
    EXPECT_FLOAT_EQ(b->container()->y(), 10);
    // A state change mid-way replaces the running tween.
    b->changeState(Button::OVER_STATE);
    b->changeState(Button::DOWN_STATE);
    b->changeState(Button::UP_STATE);
    // Forty frames outlast the half second of the down effect, so a tween left running would have
    // ended with y at 10 instead of 0.
    frames(40);
    EXPECT_FLOAT_EQ(b->container()->y(), 0);
}

TEST_F(ButtonLookTest, AHighlightPulsesForTimesTwiceItsDurationAndLeavesNoTrace) {
    ButtonPtr b = Button::createButton(up);
    stage->addChild(b);
    // A starting scale other than 1 shows that the pulse returns to the scale it found.
    b->setScale(0.8f);
    // Three pulses, each 0.2 s up and 0.2 s back, take 3 x 2 x 0.2 = 1.2 s, or 72 frames.
    b->highlight(3, 0.2);
    float brightest = 0;
    float largest = 0;
    // Stops after frame 71, one short of the end, so the button must still be tweening after the
    // loop.
    for (int frame = 1; frame < 72; ++frame) {
        frames(1);
        brightest = std::max(brightest, brightnessOf(*b));
        largest = std::max(largest, b->scaleX());
    }
    // The peaks are sampled once per frame, hence the tolerance.
    EXPECT_NEAR(brightest, 0.2, 0.01);
    EXPECT_NEAR(largest, 1.05, 0.01);
    EXPECT_TRUE(tweener.isTweening(static_cast<platform::DisplayObject*>(b.get())));
    frames(1);  // 1.2 s
    EXPECT_FALSE(tweener.isTweening(static_cast<platform::DisplayObject*>(b.get())));
    EXPECT_FLOAT_EQ(b->scaleX(), 0.8f);
    EXPECT_FLOAT_EQ(b->scaleY(), 0.8f);
    EXPECT_EQ(b->container()->filter(), nullptr);
}

TEST_F(ButtonLookTest, AHighlightShowsOnlyInTheUpStateAndDoesNotRestart) {
    ButtonPtr b = Button::createButton(up);
    stage->addChild(b);
    b->changeState(Button::DISABLED_STATE);
    // Started while the button is disabled, the pulse runs but shows no filter until the up state
    // returns.
    b->highlight(1, 0.5, false, true);
    frames(15);
    EXPECT_EQ(b->container()->filter(), nullptr);
    b->changeState(Button::UP_STATE);
    frames(1);
    EXPECT_GT(brightnessOf(*b), 0.1);
    b->highlight(5, 0.5, false, true);  // already pulsing: ignored
    // The first pulse lasts 2 x 0.5 s, or 60 frames, and 15 + 1 + 44 reaches that. Its time counts
    // from the call, hidden frames included. Had the second call restarted it, the filter would
    // still be there.
    frames(44);                         // the first pulse's one second is over
    EXPECT_EQ(b->container()->filter(), nullptr);
}

TEST_F(ButtonLookTest, ResizeMakesANineSliceSkinAtWholeUnits) {
    ButtonPtr b = Button::createButton(up, {}, "Wide");
    // Added before the resize, so the order check below shows that swapping the skin object leaves
    // label and icon above it.
    auto icon = Button::addIcon(*b, platform::Texture::empty(10, 10));
    // Fractions are dropped, so 250.7 x 60.2 becomes 250 x 60. The grid leaves a border of 10 on
    // each side of the 100 x 40 skin.
    b->resize(250.7, 60.2, platform::Rectangle(10, 10, 80, 20));
    auto* nine = dynamic_cast<platform::Scale9Image*>(b->support().get());
    ASSERT_NE(nine, nullptr);
    EXPECT_FLOAT_EQ(nine->width(), 250);
    EXPECT_FLOAT_EQ(nine->height(), 60);
    EXPECT_FLOAT_EQ(b->labelField()->boxWidth(), 250);
    // Bottom to top: skin, label, icons.
    EXPECT_EQ(b->container()->getChildIndex(nine), 0);
    EXPECT_EQ(b->container()->getChildIndex(b->labelField().get()), 1);
    EXPECT_EQ(b->container()->getChildIndex(icon.get()), 2);

    b->setOverSkin(over);
    b->changeState(Button::OVER_STATE);
    EXPECT_EQ(nine->textures()->texture(), over);
    // A later skin of another size fills the resized box; it does not bring back its own 110 x 44.
    EXPECT_FLOAT_EQ(nine->width(), 250);
    EXPECT_FLOAT_EQ(nine->height(), 60);
}

// The disabled state has no skin here, so the resize has to build on the texture shown and not on
// the empty slot of the current state.
TEST_F(ButtonLookTest, ResizeInAStateWithoutASkinKeepsTheSkinShown) {
    ButtonPtr b = Button::createButton(up);
    b->setIsEnabled(false);
    b->resize(200, 50, platform::Rectangle(10, 10, 80, 20));
    auto* nine = dynamic_cast<platform::Scale9Image*>(b->support().get());
    ASSERT_NE(nine, nullptr);
    EXPECT_EQ(nine->textures()->texture(), up);
    EXPECT_FLOAT_EQ(nine->width(), 200);
}

TEST_F(ButtonLookTest, IconsAlignToTheContentOrSitAtTheirOffset) {
    ButtonPtr b = Button::createButton(up, {}, "Buy");
    // By default an icon sits at the left and is centred vertically: (40 - 10) / 2 = 15.
    auto left = Button::addIcon(*b, platform::Texture::empty(20, 10));
    EXPECT_FLOAT_EQ(left->x(), 0);
    EXPECT_FLOAT_EQ(left->y(), 15);
    auto fitted = Button::addIcon(*b, platform::Texture::empty(10, 10), "alignRight-alignTop",
                                  platform::Point(-2, 3), 0.6);
    EXPECT_FLOAT_EQ(fitted->scaleX(), 2.4f);  // 60 % of the 40 high content
    // The scaled icon is 24 wide, so its right alignment gives 76, and the offset of -2 moves it
    // to 74.
    EXPECT_FLOAT_EQ(fitted->x(), 100 - 24 - 2);
    EXPECT_FLOAT_EQ(fitted->y(), 3);
    // With no alignment the offset is the position itself.
    auto placed = Button::addIcon(*b, platform::Texture::empty(8, 8), "alignNone", platform::Point(7, 9));
    EXPECT_FLOAT_EQ(placed->x(), 7);
    EXPECT_FLOAT_EQ(placed->y(), 9);
    // Index -1 means the last child, so the newest icon lies on top.
    EXPECT_EQ(b->container()->getChildAt(-1), placed.get());
    b->changeState(Button::DISABLED_STATE);  // the icons fade with the content
    EXPECT_FLOAT_EQ(b->container()->alpha(), 0.5);
}

TEST_F(ButtonLookTest, DisposeStopsPulsesAndEffectsAndDropsWhatItHeld) {
    Value effects = Button::DEFAULT_EFFECT;
    // A one second effect is still running after the three frames below, as is the highlight, so
    // disposal has two kinds of tween to stop.
    effects["over"]["duration"] = 1;
    effects["over"]["vars"] = Value{{"x", 30}};
    ButtonPtr b = Button::createButton(
        up, [](const Button::Arguments&) {}, "Bye", {}, effects);
    b->setData(Value{{"booster", "bomb"}});
    stage->addChild(b);
    b->changeState(Button::OVER_STATE);
    b->highlight();
    frames(3);
    // Taken before disposal, so the content can still be examined once the button has let go of
    // it.
    auto content = b->container();
    b->dispose();
    EXPECT_EQ(tweener.numRunning(), 0u);
    EXPECT_TRUE(content->disposed());
    EXPECT_EQ(content->filter(), nullptr);
    EXPECT_EQ(b->support(), nullptr);
    EXPECT_EQ(b->labelField(), nullptr);
    EXPECT_EQ(b->upSkin(), nullptr);
    EXPECT_FALSE(b->action());
    EXPECT_TRUE(b->data().is_null());
    // A second of frames after disposal would bring out a callback or tween that had been left
    // behind.
    frames(60);
    b->dispose();
    b->setUpSkin(up);  // a disposed button stays inert
    EXPECT_EQ(b->support(), nullptr);
}

TEST_F(ButtonLookTest, TheNullRendererDrawsSkinAndLabel) {
    ButtonPtr b = Button::createButton(up, {}, "Draw");
    stage->addChild(b);
    frames(1);
    // A lower bound, so the test does not fix how many quads the skin and label take.
    EXPECT_GE(renderer.quads(), 1);
}

}  // namespace
}  // namespace dromly
