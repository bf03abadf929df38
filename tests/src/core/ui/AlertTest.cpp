/*
 * Builds alerts from a generic record, from parts a subclass made itself, or from both, and checks
 * the child list and the geometry that result. The alert used here opens the protected build step
 * and runs an optional hook just before the base builds, so a test can decide what already exists
 * at that moment. Positions are worked out from one layout entry, a support at (10, 20) of 400 x
 * 300. The record or the hook has to be filled in before the build, because the build reads them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/events/PanelEvent.h"
#include "core/managers/LayoutManager.h"
#include "core/ui/Alert.h"
#include "core/ui/Button.h"
#include "core/utils/AlignUtil.h"
#include "platform/display/Image.h"
#include "platform/display/Scale9Image.h"
#include "platform/display/Sprite.h"

namespace dromly::testing {
namespace {

using platform::Point;
using platform::Rectangle;
using platform::Value;

// An alert that sets its fields the way concrete alerts do, and may build a
// part of its own before the base adds what is missing.
class NoteAlert : public Alert {
public:
    // Runs at the start of createChildren. Left empty, the alert is built from its generic record
    // alone.
    std::function<void(NoteAlert&)> prepare;

    using Alert::contentRect;
    // Calls the build step directly, so these tests need no stage.
    void build() { createChildren(); }
    // Stores the texture and grid without making a display object; the base does that during the
    // build, so this has to be called before the base's createChildren.
    void setSupportTexture(platform::TexturePtr texture, std::optional<Rectangle> grid = std::nullopt) {
        _supportTexture = std::move(texture);
        _supportGrid = grid;
    }
    // Without a position the build puts the icon on the support's top left corner.
    void setIcon(platform::TexturePtr icon, std::optional<Point> position) {
        _icon = std::move(icon);
        _iconPosition = position;
    }
    // Sets the field and adds the child, since the base looks at the field to learn that a support
    // exists. The field is what gets added, because the parameter is empty after the move.
    void setOwnSupport(std::shared_ptr<platform::DisplayObject> support) {
        _support = std::move(support);
        addChild(_support);
    }
    // Adds the button at once, so it lies below whatever the base adds later until the base places
    // it by its offset.
    void setOwnCloseButton(ButtonPtr button, std::optional<Point> offset) {
        _closeButton = std::move(button);
        addChild(_closeButton);
        _closeButtonOffset = offset;
    }

protected:
    void createChildren() override {
        if (prepare)
            prepare(*this);
        // The base has to come after the hook: it keeps the parts it finds and makes those still
        // missing.
        Alert::createChildren();
    }
};

// The button takes its size from the empty texture, so rows can be calculated from these numbers.
ButtonPtr buttonOf(float width, float height) {
    return Button::createButton(platform::Texture::empty(width, height));
}

// Fills in the box alone; the other style fields keep their defaults.
TextStyle boxStyle(int x, int y, int width, int height) {
    TextStyle style;
    style.x = x;
    style.y = y;
    style.width = width;
    style.height = height;
    return style;
}

class AlertTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The layout data is static and read by the path "Note.support", so it must be in place
        // before an alert is built.
        LayoutManager::LAYOUT_DATA = Value::parse(R"({"Note": {"support": {"x": 10, "y": 20, "width": 400,
                                                                            "height": 300}}})");
        alert->addEventListener(PanelEvent::ON_CONTENT_READY,
                                platform::EventListener([this](platform::Event&) { ++announced; }));
    }
    // The layout is shared by the whole process; left in place it would reach tests that run
    // later.
    void TearDown() override { LayoutManager::LAYOUT_DATA = Value::object(); }

    // A record with every part filled in; tests reset the fields they want to leave out. The grid
    // leaves a border of 20 around the 100 x 100 texture, and the negative y offset lifts the
    // button row.
    Alert::GenericRecord record(std::vector<ButtonPtr> buttons) const {
        Alert::GenericRecord generic;
        generic.supportTexture = back;
        generic.supportGrid = Rectangle(20, 20, 60, 60);
        generic.supportLayout = "Note.support";
        generic.title = "Hello";
        generic.titleStyle = boxStyle(30, 10, 340, 50);
        generic.message = "A message";
        generic.messageStyle = boxStyle(40, 80, 320, 120);
        generic.buttons = std::move(buttons);
        generic.buttonsGap = 12;
        generic.buttonsOffset = Point(0, -20);
        return generic;
    }

    // Its size differs from the layout's 400 x 300, so a support's width shows whether the layout
    // was applied.
    platform::TexturePtr back = platform::Texture::empty(100, 100);
    std::shared_ptr<NoteAlert> alert = std::make_shared<NoteAlert>();
    int announced = 0;
};

TEST_F(AlertTest, GenericRecordBuildsSupportTextsAndTheButtonRowThenAnnounces) {
    auto ok = buttonOf(100, 40), yes = buttonOf(120, 40);
    alert->genericAlert = record({ok, yes});
    alert->build();
    EXPECT_EQ(announced, 1);
    ASSERT_EQ(alert->numChildren(), 4);
    auto* support = dynamic_cast<platform::Scale9Image*>(alert->getChildAt(0));
    ASSERT_NE(support, nullptr) << "a grid makes a nine-slice support";
    EXPECT_EQ(alert->support(), support);
    EXPECT_EQ(support->x(), 10);
    EXPECT_EQ(support->width(), 400);
    EXPECT_EQ(support->height(), 300);
    EXPECT_EQ(alert->getChildAt(1), alert->txtTitle());
    EXPECT_EQ(alert->txtTitle()->text(), "Hello");
    EXPECT_EQ(alert->txtTitle()->x(), 30);
    EXPECT_EQ(alert->getChildAt(2), alert->txtBody());
    EXPECT_EQ(alert->txtBody()->text(), "A message");
    EXPECT_EQ(alert->txtBody()->y(), 80);
    // The row: left to right with its gap, centred on the support's bottom
    // edge and lifted by the offset.
    Group* row = alert->buttonsContainer();
    ASSERT_EQ(alert->getChildAt(3), row);
    ASSERT_EQ(row->numChildren(), 2);
    EXPECT_EQ(row->getChildAt(0), ok.get());
    // The first button's width plus the gap: 100 + 12.
    EXPECT_EQ(yes->x(), 112);
    // 100 + 12 + 120, with no gap after the last button.
    EXPECT_EQ(row->width(), 232);
    // Half of the 168 units left over is 84, so the row starts at 94.
    EXPECT_EQ(row->x(), 10 + (400 - 232) / 2);
    EXPECT_EQ(row->y() + row->height(), 20 + 300 - 20);
}

TEST_F(AlertTest, SupportWithoutGridIsAPlainImageAndNoStyleMeansNoText) {
    Alert::GenericRecord generic = record({});
    generic.supportGrid.reset();
    generic.supportLayout.reset();
    // The title keeps its text but loses its style, while the message below keeps its style and
    // loses its text. Either gap is enough to leave the field out.
    generic.titleStyle.reset();
    generic.message.reset();
    generic.buttons.reset();
    alert->genericAlert = generic;
    alert->build();
    ASSERT_EQ(alert->numChildren(), 1);
    EXPECT_EQ(dynamic_cast<platform::Scale9Image*>(alert->support()), nullptr);
    // With no layout the support keeps its texture's own width.
    EXPECT_EQ(alert->support()->width(), 100);
    EXPECT_EQ(alert->txtTitle(), nullptr);
    EXPECT_EQ(alert->txtBody(), nullptr);
    EXPECT_EQ(alert->buttonsContainer(), nullptr);
    EXPECT_EQ(announced, 1);
}

// A support that already exists wins over a support texture set beside it, so no second one is
// added.
TEST_F(AlertTest, WhatTheSubclassBuiltStays) {
    auto own = std::make_shared<platform::Image>(platform::Texture::empty(50, 60));
    alert->prepare = [&](NoteAlert& self) {
        self.setOwnSupport(own);
        self.setSupportTexture(back);
    };
    alert->build();
    EXPECT_EQ(alert->support(), own.get());
    EXPECT_EQ(alert->numChildren(), 1);
}

TEST_F(AlertTest, IconAtItsPositionOrOnTheSupportsCorner) {
    struct Case {
        std::optional<Point> position;
        Point expected;
    };
    for (const auto& [position, expected] :
         {Case{Point(7, 8), Point(7, 8)}, Case{std::nullopt, Point(10, 20)}}) {
        // A fresh alert per case, since a built one already holds its children.
        auto note = std::make_shared<NoteAlert>();
        note->prepare = [&](NoteAlert& self) {
            self.setSupportTexture(back);
            self.setIcon(platform::Texture::empty(30, 30), position);
        };
        note->genericAlert = Alert::GenericRecord{};
        note->genericAlert->supportTexture = back;
        note->genericAlert->supportLayout = "Note.support";
        note->build();
        ASSERT_NE(note->iconImage(), nullptr);
        EXPECT_EQ(note->getChildAt(1), note->iconImage());
        EXPECT_EQ(note->iconImage()->x(), expected.x);
        EXPECT_EQ(note->iconImage()->y(), expected.y);
    }
}

TEST_F(AlertTest, CloseButtonMovesToTheSupportsCornerOnlyWithAnOffset) {
    struct Case {
        std::optional<Point> offset;
        float x, y;
    };
    for (const auto& [offset, x, y] :
         {Case{Point(-5, 6), 10 + 400 - 40 - 5, 20 + 6}, Case{std::nullopt, 3, 4}}) {
        // With an offset, x is the support's right edge 410 less the button's width 40 and then
        // -5, giving 365. Without one the button keeps the place set here.
        auto note = std::make_shared<NoteAlert>();
        auto close = buttonOf(40, 40);
        close->setX(3);
        close->setY(4);
        note->prepare = [&](NoteAlert& self) { self.setOwnCloseButton(close, offset); };
        note->genericAlert = record({});
        // With no button row, support, title and body take indexes 0 to 2 and a placed close
        // button gets 3.
        note->genericAlert->buttons.reset();
        note->build();
        EXPECT_EQ(close->x(), x);
        EXPECT_EQ(close->y(), y);
        // Placed, it is added again on top of the texts; unplaced, it stays below.
        const int expectedIndex = offset ? 3 : 0;
        EXPECT_EQ(note->getChildIndex(close.get()), expectedIndex) << (offset ? "offset" : "none");
    }
}

TEST_F(AlertTest, ContentRectUnitesEverythingButTheSupport) {
    alert->genericAlert = record({});
    alert->genericAlert->title.reset();
    alert->genericAlert->message.reset();
    alert->genericAlert->buttons.reset();
    alert->build();
    EXPECT_EQ(alert->contentRect(), Rectangle()) << "only the support";
    auto first = std::make_shared<platform::Image>(platform::Texture::empty(20, 10));
    first->setX(-5);
    first->setY(30);
    alert->addChild(first);
    auto second = std::make_shared<platform::Image>(platform::Texture::empty(40, 40));
    second->setX(100);
    second->setY(200);
    alert->addChild(second);
    alert->addChild(std::make_shared<platform::Sprite>());  // no size
    // The images span x -5 to 140 and y 30 to 240, hence 145 x 210. Counting the sprite without a
    // size as a point at the origin would pull the top up to 0.
    EXPECT_EQ(alert->contentRect(), Rectangle(-5, 30, 145, 210));
}

TEST_F(AlertTest, SetButtonsAddsANewRowEachCallAndNothingWithoutButtons) {
    alert->genericAlert = record({buttonOf(50, 20)});
    alert->build();
    Group* first = alert->buttonsContainer();
    // Without a list the call changes nothing, so the earlier row is still the current one.
    alert->setButtons(std::nullopt);
    EXPECT_EQ(alert->buttonsContainer(), first);
    alert->setButtons(std::vector<ButtonPtr>{buttonOf(30, 30), buttonOf(30, 30)}, 10, Point(0, 0),
                      Group::VERTICAL_LAYOUT);
    Group* second = alert->buttonsContainer();
    ASSERT_NE(second, first);
    // The earlier row stays a child just below the new one; the accessor now returns the newer
    // row.
    EXPECT_EQ(alert->getChildIndex(first), alert->numChildren() - 2);
    EXPECT_EQ(second->layout(), Group::VERTICAL_LAYOUT);
    // Two buttons of 30 and the gap of 10.
    EXPECT_EQ(second->height(), 70);
    EXPECT_EQ(second->y() + second->height(), 320);
}

TEST_F(AlertTest, DisposeReleasesTheAlertsParts) {
    alert->genericAlert = record({buttonOf(50, 20)});
    alert->build();
    alert->dispose();
    EXPECT_EQ(alert->txtBody(), nullptr);
    EXPECT_EQ(alert->buttonsContainer(), nullptr);
    EXPECT_FALSE(alert->genericAlert.has_value());
    EXPECT_FALSE(alert->buttons().has_value());
    EXPECT_EQ(alert->numChildren(), 0);
    // Disposing again has to be harmless, with the parts already released.
    alert->dispose();
}

}  // namespace
}  // namespace dromly::testing
