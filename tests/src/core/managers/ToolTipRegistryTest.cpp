/*
 * Tests how the pop-up manager ties a tooltip to a target: where it appears, when it fades in and
 * out, and what happens once the target is cleared, removed or disposed. Each test assigns a
 * tooltip, sends touches through the fixture, lets frames pass and looks at the tooltip's parent,
 * alpha and position. The default look lives in static members of ToolTip, so SetUp fixes it to
 * get a known size, which the expected positions rely on. Touch id 0 is used for the hovering
 * pointer, 1 and 2 for fingers.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PopUpFixture.h"
#include "platform/display/Quad.h"
#include "platform/display/TouchPhase.h"

namespace dromly::testing {
namespace {

using platform::Point;
using platform::TouchPhase;

// Tooltips of the pop-up manager on a target that covers the stage; a tooltip
// of "Hi" at size 20 with padding 10 is 40 by 44.
class ToolTipRegistryTest : public PopUpFixture {
protected:
    void SetUp() override {
        // The base comes first because it prepares the layers used below.
        PopUpFixture::SetUp();
        ToolTip::DEFAULT_STYLE = {{"font", "tip"}, {"size", 20}, {"autoScale", false}};
        ToolTip::DEFAULT_SCALE9_TEXTURE = std::make_shared<platform::Scale9Textures>(
            platform::Texture::empty(40, 40), platform::Rectangle(12, 12, 16, 16));
        ToolTip::DEFAULT_PADDING = 10;
        layers.addChild(target, LayersManager::SCREENS_LAYER);
    }
    void TearDown() override {
        ToolTip::DEFAULT_STYLE = {
            {"font", "Times New Roman"}, {"size", 14}, {"color", 0}, {"autoScale", false}};
        PopUpFixture::TearDown();
    }

    platform::DisplayObjectPtr tipOf(const platform::DisplayObjectPtr& of) {
        // The manager finds a tooltip by the address of its target.
        return manager->getToolTip(of.get());
    }
    bool shown(const platform::DisplayObjectPtr& tip) {
        // Being on the top layer is what counts here, not being visible: during its delay a
        // tooltip is already shown with alpha 0.
        return tip && tip->parent() == layers.getLayer(LayersManager::TOP_LAYER);
    }
    void hover(float x, float y) { touch(0, TouchPhase::Hover, x, y); }
    Point at(const platform::DisplayObjectPtr& tip) { return {tip->x(), tip->y()}; }

    std::shared_ptr<platform::Quad> target = std::make_shared<platform::Quad>(768, 1024);
};

TEST_F(ToolTipRegistryTest, ItIsPlacedByItsAlignmentAndKeptOnTheStage) {
    struct Case {
        const char* align;
        // Its meaning depends on the alignment: it is added to the right and below, but subtracted
        // to the left and above.
        Point offset;
        Point pointer;
        Point expected;
    };
    // The first rows show the sums: centred and on top at (200, 300), x is 200 - 20 = 180,
    // ignoring the 30, and y is 300 - 44 - 20 = 236. The fractions are cut from pointer and offset
    // before adding: 200 + 0 and 300 + 9, where adding first would give 201 and 310. An unknown
    // alignment gives 0 on its axis. The remaining rows are held inside the stage, such as 760
    // moved back to 768 - 40 = 728.
    for (const auto& c : {
             Case{"alignRight-alignBottom", {0, 100}, {200, 300}, {200, 400}},
             Case{"alignCenter-alignTop", {30, 20}, {200, 300}, {180, 236}},
             Case{"alignLeft-alignMiddle", {5, 0}, {200, 300}, {155, 278}},
             Case{"alignRight-alignBottom", {0.9f, 9.7f}, {200.6f, 300.8f}, {200, 309}},
             Case{"alignSideways-alignBottom", {0, 0}, {200, 300}, {0, 300}},
             Case{"alignRight-alignBottom", {0, 0}, {760, 300}, {768 - 40, 300}},
             Case{"alignCenter-alignTop", {0, 20}, {200, 10}, {180, 0}},
             Case{"alignRight-alignBottom", {0, 100}, {200, 1000}, {200, 1024 - 44}},
             Case{"alignLeft-alignTop", {0, 0}, {10, 10}, {0, 0}},
         }) {
        // Each case gets its own target, as a tooltip keeps the placement of its first assignment.
        auto spot = std::make_shared<platform::Quad>(768, 1024);
        layers.addChild(spot, LayersManager::SCREENS_LAYER);
        manager->assignToolTip(std::string("Hi"), spot, {.align = c.align, .offset = c.offset});
        hover(c.pointer.x, c.pointer.y);
        auto tip = tipOf(spot);
        ASSERT_TRUE(shown(tip)) << c.align;
        EXPECT_EQ(tip->width(), 40);
        EXPECT_EQ(at(tip), c.expected) << c.align << " at " << c.pointer.x << "," << c.pointer.y;
        manager->clearToolTip(spot.get());
        spot->removeFromParent();
    }
}

TEST_F(ToolTipRegistryTest, HoverFadesInAfterTheDelayAndLeavingFadesOut) {
    manager->assignToolTip(std::string("Hi"), target);
    hover(300, 300);
    auto tip = tipOf(target);
    ASSERT_TRUE(shown(tip));
    EXPECT_EQ(at(tip), Point(300 + 70, 300 - 90)) << "the default placement";
    frames(6);
    // It is on its layer and placed from the first hover on; only the alpha waits.
    EXPECT_EQ(tip->alpha(), 0) << "invisible during the delay";
    frames(12);
    EXPECT_EQ(tip->alpha(), 1);
    hover(310, 320);
    EXPECT_EQ(at(tip), Point(310 + 70, 320 - 90)) << "it follows the pointer";
    touch(0, TouchPhase::Hover, -1e6f, -1e6f);  // the pointer leaves the window
    // Six frames are about half of the fade, so it must be partly visible and still on its layer;
    // the next six finish it.
    frames(6);
    EXPECT_GT(tip->alpha(), 0);
    EXPECT_LT(tip->alpha(), 1);
    EXPECT_TRUE(shown(tip));
    frames(6);
    EXPECT_FALSE(shown(tip));
    // The faded tooltip is only taken off the stage, as the next hover shows the same object
    // again.
    EXPECT_FALSE(tip->disposed());
}

TEST_F(ToolTipRegistryTest, AFingerShowsItWhilePressingAndMovingAndTheLiftFadesIt) {
    manager->assignToolTip(std::string("Hi"), target, {.offset = Point(0, 0)});
    touch(1, TouchPhase::Began, 100, 100);
    auto tip = tipOf(target);
    ASSERT_TRUE(shown(tip));
    touch(1, TouchPhase::Moved, 120, 130);
    // With no offset the default alignment puts the corner of the tooltip right on the finger.
    EXPECT_EQ(at(tip), Point(120, 130));
    // Long enough for the delay and the whole fade in, so the lift starts from full visibility.
    seconds(0.3);
    touch(1, TouchPhase::Ended, 120, 130);
    seconds(0.2);
    EXPECT_FALSE(shown(tip));
}

TEST_F(ToolTipRegistryTest, AFingerDraggedOffTheTargetFadesItOnce) {
    auto small = std::make_shared<platform::Quad>(100, 100);
    layers.addChild(small, LayersManager::BARS_LAYER);
    manager->assignToolTip(std::string("Hi"), small);
    touch(1, TouchPhase::Began, 50, 50);
    seconds(0.3);
    auto tip = tipOf(small);
    ASSERT_EQ(tip->alpha(), 1);
    // Every move off the target reports to it; the fade still ends in time.
    for (int i = 0; i < 13; ++i)
        touch(1, TouchPhase::Moved, 300 + i, 300);
    // No further frames are run after the moves, so the fade had to finish while they came in. Had
    // each move started it afresh, the tooltip would still be here.
    EXPECT_FALSE(shown(tip));
}

TEST_F(ToolTipRegistryTest, ARestingPressShowsItOnlyWithAllowClick) {
    // It lies on a higher layer than the target, so the second finger touches this and not the
    // target.
    auto elsewhere = std::make_shared<platform::Quad>(100, 100);
    elsewhere->setX(450);
    elsewhere->setY(450);
    layers.addChild(elsewhere, LayersManager::BARS_LAYER);
    for (bool allowClick : {false, true}) {
        auto spot = std::make_shared<platform::Quad>(768, 1024);
        layers.addChild(spot, LayersManager::SCREENS_LAYER);
        manager->assignToolTip(std::string("Hi"), spot, {.allowClick = allowClick});
        touch(1, TouchPhase::Began, 100, 100);
        seconds(0.3);
        // Another finger moves elsewhere: the first rests on the target.
        touch(2, TouchPhase::Began, 500, 500);
        touch(2, TouchPhase::Moved, 510, 510);
        seconds(0.2);
        // With the first finger merely resting, the tooltip stays only if allowClick permits it;
        // otherwise it has faded during the wait.
        EXPECT_EQ(shown(tipOf(spot)), allowClick) << allowClick;
        // Both fingers are lifted and the fade is over before the next round, so no touch carries
        // over into it.
        touch(1, TouchPhase::Ended, 100, 100);
        touch(2, TouchPhase::Ended, 510, 510);
        seconds(0.2);
        manager->clearToolTip(spot.get());
        spot->removeFromParent();
    }
}

TEST_F(ToolTipRegistryTest, ACustomTooltipWithItsOwnDelay) {
    auto custom = std::make_shared<platform::Quad>(30, 30);
    // Switched on and given a parent so that the test can see the assignment undo both.
    custom->setTouchable(true);
    auto holder = std::make_shared<platform::Sprite>();
    holder->addChild(custom);
    manager->assignCustomToolTip(custom, target, {.delay = 0.1});
    EXPECT_EQ(custom->parent(), nullptr) << "taken off where it was";
    EXPECT_FALSE(custom->touchable());
    hover(100, 100);
    frames(6);
    EXPECT_EQ(custom->alpha(), 0);
    // The six frames before were still within the delay of 0.1; the next one is the first to raise
    // the alpha.
    frame();
    EXPECT_GT(custom->alpha(), 0);
    frames(11);
    EXPECT_EQ(custom->alpha(), 1);
}

TEST_F(ToolTipRegistryTest, ATextFunctionSaysWhatItSaysNowEachTimeItShows) {
    int shows = 0;
    manager->assignToolTip(ToolTip::TextFunction([&] { return "shown " + std::to_string(++shows); }), target);
    auto* tip = dynamic_cast<ToolTip*>(tipOf(target).get());
    ASSERT_NE(tip, nullptr);
    // The text from the assignment itself. The checks compare for difference only, so they do not
    // depend on how often the function is called for one show.
    const std::string before = tip->txtTip()->text();
    hover(100, 100);
    const std::string first = tip->txtTip()->text();
    EXPECT_NE(first, before);
    touch(0, TouchPhase::Hover, -1e6f, -1e6f);
    seconds(0.3);
    hover(100, 100);
    EXPECT_NE(tip->txtTip()->text(), first);
}

TEST_F(ToolTipRegistryTest, AssigningAgainChangesTheTextButNotThePlace) {
    manager->assignToolTip(std::string("Hi"), target,
                           {.align = "alignRight-alignBottom", .offset = Point(0, 0)});
    auto first = tipOf(target);
    manager->assignToolTip(std::string("Hello"), target,
                           {.align = "alignLeft-alignTop", .offset = Point(0, 0)});
    // The same object is kept and only its text changes; the new alignment is ignored.
    EXPECT_EQ(tipOf(target), first);
    EXPECT_EQ(dynamic_cast<ToolTip&>(*first).txtTip()->text(), "Hello");
    hover(300, 300);
    // Right and below with no offset is the pointer itself, so the first placement still holds.
    EXPECT_EQ(at(first), Point(300, 300));
    manager->clearToolTip(target.get());
    EXPECT_TRUE(first->disposed());
    EXPECT_FALSE(shown(first));
    // After clearing there is no record left, so this assignment starts afresh and its alignment
    // counts.
    manager->assignToolTip(std::string("Hello"), target,
                           {.align = "alignLeft-alignTop", .offset = Point(0, 0)});
    hover(301, 300);
    auto second = tipOf(target);
    // The size is read from the tooltip, as "Hello" need not be as wide as the "Hi" the fixture is
    // measured for.
    EXPECT_EQ(at(second), Point(301 - second->width(), 300 - second->height()));
}

TEST_F(ToolTipRegistryTest, AClearedTargetShowsNothing) {
    manager->assignToolTip(std::string("Hi"), target);
    manager->clearToolTip(target.get());
    hover(100, 100);
    EXPECT_EQ(tipOf(target), nullptr);
    EXPECT_EQ(layers.getLayer(LayersManager::TOP_LAYER)->numChildren(), 0);
    // Clearing a target that has no tooltip any more must do no harm.
    manager->clearToolTip(target.get());
}

TEST_F(ToolTipRegistryTest, ATargetLeavingTheStageFadesItsTooltipAndComesBackWithIt) {
    auto button = std::make_shared<platform::Quad>(100, 100);
    auto panel = std::make_shared<platform::Sprite>();
    panel->addChild(button);
    layers.addChild(panel, LayersManager::PANELS_LAYER);
    manager->assignToolTip(std::string("Hi"), button);
    hover(50, 50);
    auto tip = tipOf(button);
    seconds(0.3);
    panel->removeFromParent();  // its panel goes: the button leaves the stage
    seconds(0.2);
    // The tooltip sits on the top layer and not inside the panel, so it does not leave with the
    // panel; the manager has to fade it when the target goes.
    EXPECT_FALSE(shown(tip));
    layers.addChild(panel, LayersManager::PANELS_LAYER);
    hover(60, 50);
    // The assignment outlives the absence: the same tooltip shows again without a new call.
    EXPECT_TRUE(shown(tip));
}

TEST_F(ToolTipRegistryTest, ATargetDisposedWhileItsTooltipShows) {
    auto button = std::make_shared<platform::Quad>(100, 100);
    layers.addChild(button, LayersManager::BARS_LAYER);
    manager->assignToolTip(std::string("Hi"), button);
    hover(50, 50);
    auto tip = tipOf(button);
    seconds(0.3);
    button->dispose();
    seconds(0.2);
    EXPECT_FALSE(shown(tip));
    hover(60, 60);
    // A disposed target no longer brings its tooltip up, even with the pointer over its old place.
    EXPECT_FALSE(shown(tip));
    // Once the target itself is gone its record goes with the next assignment.
    const platform::DisplayObject* address = button.get();
    button.reset();
    manager->assignToolTip(std::string("Other"), target);
    EXPECT_EQ(manager->getToolTip(address), nullptr);
    EXPECT_TRUE(tip->disposed());
}

TEST_F(ToolTipRegistryTest, NoParentOrNoTargetIsLogged) {
    // Without a default parent there is nowhere to put the tooltip, so hovering leaves it off the
    // stage and one line is logged.
    ToolTip::DEFAULT_PARENT.reset();
    manager->assignToolTip(std::string("Hi"), target);
    hover(100, 100);
    EXPECT_FALSE(tipOf(target)->parent());
    manager->assignToolTip(std::string("Hi"), nullptr);
    EXPECT_EQ(console,
              (Log{"PopUpManager,tooltip without a parent", "PopUpManager,tooltip without a target"}));
}

TEST_F(ToolTipRegistryTest, ItNeverTakesTheTouchesOfWhatLiesBelow) {
    manager->assignToolTip(std::string("Hi"), target, {.offset = Point(0, 0)});
    hover(100, 100);
    // The tooltip has its corner at (100, 100) and is 40 by 44, so this point lies inside it. If
    // it took touches, the target would lose the pointer as soon as the tooltip came up.
    hover(110, 110);  // now over the tooltip itself
    EXPECT_TRUE(shown(tipOf(target)));
}

}  // namespace
}  // namespace dromly::testing
