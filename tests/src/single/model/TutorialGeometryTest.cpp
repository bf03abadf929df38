/*
 * Checks the static geometry functions that place a tutorial step's bubbles, arrow and panel,
 * mostly through tables of cases with results worked out by hand. Shorthand becomes records first;
 * the records are then moved from board cells or layout units to the stage, and the placed boxes
 * serve touch tests and a bounding box. A table row carries its whole input, so rows do not depend
 * on one another. The shared state replaced here is the static layout data, which the last test
 * swaps and puts back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "core/managers/LayoutManager.h"
#include "platform/value/Value.h"
#include "single/model/TutorialGeometry.h"

namespace dromly::testing {
namespace {

using platform::Value;
using G = TutorialGeometry;

// The four checks do not stop at a mismatch, so a wrong box reports all its wrong fields with the
// label of its case. They allow a few units in the last place and no more, so expected values must
// be exact results, not rounded ones.
void expectBox(const Value& bubble, double x, double y, double width, double height,
               const std::string& what) {
    EXPECT_DOUBLE_EQ(bubble["x"].get<double>(), x) << what;
    EXPECT_DOUBLE_EQ(bubble["y"].get<double>(), y) << what;
    EXPECT_DOUBLE_EQ(bubble["width"].get<double>(), width) << what;
    EXPECT_DOUBLE_EQ(bubble["height"].get<double>(), height) << what;
}

TEST(TutorialGeometryTest, BoardBubblesInCellsBecomeStageUnitsAndLargerOnesStayAsTheyAre) {
    struct Case {
        std::vector<double> given;
        G::Board board;
        std::vector<double> expected;
    };
    // A box counts as cells only while it fits a ten by ten board. A cell is 80 units and the grid
    // begins 8 units down: for cell 2,3 at scale 0.75, x is 40 + 2 * 80 * 0.75 = 160 and y is 200
    // + (3 * 80 + 8) * 0.75 = 386. A width of 11 or an x of 20 cannot be cells, so those boxes
    // pass through unchanged.
    const std::vector<Case> cases = {
        {{2, 3, 1, 1}, {{40, 200}, 0.75}, {160, 386, 60, 60}},
        {{3, 5, 1, 1}, {{10, 150}, 0.5}, {130, 354, 40, 40}},
        {{2, 3, 11, 1}, {{40, 200}, 0.75}, {2, 3, 11, 1}},
        {{20, 3, 1, 1}, {{40, 200}, 0.75}, {20, 3, 1, 1}},
        {{0, 0, 10, 10}, {{0, 0}, 1}, {0, 8, 800, 800}},
    };
    for (const Case& c : cases) {
        // The list form has to go through processBubble first, which gives it the named fields the
        // transform reads and the type roundRect.
        const Value bubble = G::processBubble(Value(c.given));
        EXPECT_EQ(bubble["type"], "roundRect");
        expectBox(G::transformBoardBubble(bubble, c.board), c.expected[0], c.expected[1], c.expected[2],
                  c.expected[3], Value(c.given).dump());
    }
    // A step without a bubble stays without one; null must not turn into an empty box.
    EXPECT_TRUE(G::transformBoardBubble(nullptr, {}).is_null());
}

TEST(TutorialGeometryTest, OffsetScalesByTheStepAndTheOriginThenShiftsByBoth) {
    struct Case {
        std::string what;
        Value record;
        G::Origin origin;
        G::Stage stage;
        std::vector<double> expected;
    };
    const G::Stage portrait{768, 1024, 768, 1024, false};
    const G::Stage wideLandscape{1280, 800, 1024, 768, true};
    // In the first row the step's 2 and the origin's 0.5 cancel out, so the size stays, x is 30 +
    // 10 + 100 = 140 and y is 40 + 0 + 50 = 90. In the fourth, x is 30 + 256 + 5 = 291 and y is 40
    // + 32 + 5 = 77. A scale of zero, in the step or in the origin, is read as one, since
    // multiplying by it would shrink the bubble to nothing.
    const std::vector<Case> cases = {
        {"scaled from an origin",
         {{"bubbles", {{{"x", 30}, {"y", 40}, {"width", 60}, {"height", 20}}}},
          {"bubblesScale", 2},
          {"bubblesOffset", {{"x", 10}, {"y", 0}}}},
         {100, 50, 0.5, 0.5},
         portrait,
         {140, 90, 60, 20}},
        {"no origin, no scale",
         {{"bubbles", {{{"x", 30}, {"y", 40}, {"width", 60}, {"height", 20}}}}},
         {},
         portrait,
         {30, 40, 60, 20}},
        {"a zero scale counts as none",
         {{"bubbles", {{{"x", 30}, {"y", 40}, {"width", 60}, {"height", 20}}}}, {"bubblesScale", 0}},
         {0, 0, 0, 0},
         portrait,
         {30, 40, 60, 20}},
        {"far edges in landscape: 256 right and 32 down first",
         {{"bubbles", {{{"x", 30}, {"y", 40}, {"width", 60}, {"height", 20}}}},
          {"stickToOppositeEdge", {true, false}},
          {"bubblesScale", 1}},
         {5, 5, 1, 1},
         wideLandscape,
         {291, 77, 60, 20}},
        {"the portrait flag does nothing in landscape",
         {{"bubbles", {{{"x", 30}, {"y", 40}, {"width", 60}, {"height", 20}}}},
          {"stickToOppositeEdge", {false, true}}},
         {},
         wideLandscape,
         {30, 40, 60, 20}},
    };
    // Taken by value because offsetBubble changes the record in place and the table is const.
    for (Case c : cases) {
        G::offsetBubble(c.record, c.origin, c.stage);
        expectBox(c.record["bubbles"][0], c.expected[0], c.expected[1], c.expected[2], c.expected[3], c.what);
        // Both fields are filled in even where the row left them out, so code that reads the
        // record afterwards finds the right kind of value.
        EXPECT_TRUE(c.record["bubblesOffset"].is_object()) << c.what;
        EXPECT_TRUE(c.record["stickToOppositeEdge"].is_array()) << c.what;
    }
}

// The two lists hold equal boxes, as they do in a step that gives no touch list of its own. One
// shift by 5 and 7 gives 15 and 17; a second one would give 20 and 24.
TEST(TutorialGeometryTest, TouchBubblesTakenOverFromTheBubblesMoveOnceEach) {
    const Value bubble = {{"x", 10}, {"y", 10}, {"width", 20}, {"height", 20}};
    Value record = {
        {"bubbles", {bubble}}, {"touchBubbles", {bubble}}, {"bubblesOffset", {{"x", 5}, {"y", 7}}}};
    G::offsetBubble(record, {}, {});
    expectBox(record["bubbles"][0], 15, 17, 20, 20, "bubble");
    expectBox(record["touchBubbles"][0], 15, 17, 20, 20, "touch bubble");
}

TEST(TutorialGeometryTest, ArrowsStandOnTheNamedEdgeOfTheBox) {
    const platform::Rectangle box(100, 200, 50, 40);
    struct Case {
        std::string direction;
        double x;
        double y;
        double rotation;
    };
    const double pi = std::numbers::pi;
    // The offset is added as it stands, not mirrored for the opposite edge: left is 100 - 10 = 90
    // and right is 150 - 10 = 140. Side arrows are centred on the height, 200 + 20 = 220, the
    // others on the width, 100 + 25 - 10 = 115. Rotation 0 points up and grows clockwise.
    const std::vector<Case> cases = {{"left", 90, 220, -pi / 2}, {"right", 140, 220, pi / 2},
                                     {"up", 115, 200, 0},        {"top", 115, 200, 0},
                                     {"down", 115, 240, pi},     {"bottom", 115, 240, pi}};
    for (const Case& c : cases) {
        const Value arrow = G::determineArrowByDirection(
            {{"direction", c.direction}, {"offsets", {{"x", -10}, {"y", 0}}}, {"scale", 3}}, box);
        EXPECT_DOUBLE_EQ(arrow["x"].get<double>(), c.x) << c.direction;
        EXPECT_DOUBLE_EQ(arrow["y"].get<double>(), c.y) << c.direction;
        EXPECT_DOUBLE_EQ(arrow["rotation"].get<double>(), c.rotation) << c.direction;
        EXPECT_FALSE(arrow.contains("scale")) << "only the direction and the offsets are carried";
    }
    const Value listed = G::processArrow(Value::array({5, 6, 1.5}));
    EXPECT_EQ(listed, Value({{"x", 5}, {"y", 6}, {"rotation", 1.5}}));
}

// The shift is 1.5 * 40 = 60 units along (sin r, -cos r), so a rotation of -pi/2 gives (-60, 0).
// The tolerance is needed because the cosine of a rounded pi/2 is not exactly zero.
TEST(TutorialGeometryTest, ThePanelMovesAwayAlongItsArrow) {
    const platform::Point up = G::panelShiftAlongArrow(0, 40);
    EXPECT_NEAR(up.x, 0, 1e-4);
    EXPECT_NEAR(up.y, -60, 1e-4) << "an arrow pointing up moves the panel up 1.5 arrow heights";
    const platform::Point left = G::panelShiftAlongArrow(-std::numbers::pi / 2, 40);
    EXPECT_NEAR(left.x, -60, 1e-4);
    EXPECT_NEAR(left.y, 0, 1e-4);
}

TEST(TutorialGeometryTest, APanelStuckToACellStaysOnTheStageOrGoesAboveTheBoard) {
    struct Case {
        int column;
        int row;
        platform::Point boardPos;
        G::Stage stage;
        double x;
        double y;
    };
    // The panel is centred on the cell, 20 units below it: x is 24 + 3 * 80 + 40 - 199.5, given as
    // 104, and y is 300 + 6 * 80 + 20 = 800. On a stage 900 high it would end at 960, so it goes
    // above the board, at 300 - 160 - 20 = 120. Sideways it keeps 20 units from the stage edges,
    // hence 20 on the left and 768 - 399 - 20 = 349 on the right.
    const std::vector<Case> cases = {
        {3, 5, {24, 300}, {768, 1024}, 104, 800},
        {3, 5, {24, 300}, {768, 900}, 104, 120},
        {0, 0, {0, 0}, {768, 1024}, 20, 100},
        {8, 0, {100, 0}, {768, 1024}, 349, 100},
    };
    for (const Case& c : cases) {
        Value panel = {{"width", 399}, {"height", 160}};
        G::stickPanelToCell(panel, c.column, c.row, {c.boardPos, 1}, c.stage);
        EXPECT_DOUBLE_EQ(panel["offsets"]["x"].get<double>(), c.x) << c.column << "," << c.row;
        EXPECT_DOUBLE_EQ(panel["offsets"]["y"].get<double>(), c.y) << c.column << "," << c.row;
    }
}

TEST(TutorialGeometryTest, TouchTestEdgesAndEllipses) {
    const Value rect = {{"type", "rect"}, {"x", 100}, {"y", 100}, {"width", 50}, {"height", 40}};
    const Value ellipse = {{"type", "ellipse"}, {"x", 0}, {"y", 0}, {"width", 100}, {"height", 60}};
    struct Case {
        const Value* bubble;
        platform::Point point;
        bool inside;
    };
    // For the ellipse the squared distances from the centre 50,30, each divided by its half axis,
    // must add up to no more than about one. The point 50,1 gives (29/30)^2 = 0.93 and is inside;
    // 5,5 gives 0.81 + 0.69 = 1.5 and is outside.
    const std::vector<Case> cases = {
        {&rect, {100, 100}, true},                                    // left and top edges inside
        {&rect, {149.9f, 139.9f}, true}, {&rect, {150, 120}, false},  // right edge outside
        {&rect, {120, 140}, false},                                   // bottom edge outside
        {&ellipse, {50, 1}, true},                                    // near the middle of the top edge
        {&ellipse, {1, 30}, true},                                    // near the middle of the left edge
        {&ellipse, {5, 5}, false},                                    // a corner of the rectangle
        {&ellipse, {95, 55}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(G::isInBubble(*c.bubble, c.point), c.inside) << c.point.x << "," << c.point.y;
    // The point misses the rectangle and hits the ellipse, so one hit in the list is enough.
    EXPECT_TRUE(G::isInBubbles(Value::array({rect, ellipse}), {50, 30}));
    EXPECT_FALSE(G::isInBubbles(nullptr, {50, 30}));
}

TEST(TutorialGeometryTest, TheBoundingBoxHoldsEveryBubbleWithAnArea) {
    EXPECT_EQ(G::getBubblesBoundingBox(Value::array()).width, 0);
    // The second bubble has no width and must be skipped, or the box would reach to x 500. The
    // others span x from 10 to 110 and y from 5 to 60, which gives 100 by 55.
    const platform::Rectangle box =
        G::getBubblesBoundingBox(Value::array({Value{{"x", 10}, {"y", 20}, {"width", 30}, {"height", 40}},
                                               Value{{"x", 500}, {"y", 500}, {"width", 0}, {"height", 40}},
                                               Value{{"x", 100}, {"y", 5}, {"width", 10}, {"height", 10}}}));
    EXPECT_EQ(box.x, 10);
    EXPECT_EQ(box.y, 5);
    EXPECT_EQ(box.width, 100);
    EXPECT_EQ(box.height, 55);
}

TEST(TutorialGeometryTest, ShorthandFromLayoutNamesListsAndRecords) {
    // The layout data is static and outlives the test, so it is kept here and restored on the last
    // line.
    const Value saved = LayoutManager::LAYOUT_DATA;
    LayoutManager::LAYOUT_DATA = {
        {"TutorialObjects", {{"button", {{"x", 1}, {"y", 2}, {"width", 3}, {"height", 4}}}}}};
    EXPECT_EQ(G::processBubble("button"), LayoutManager::LAYOUT_DATA["TutorialObjects"]["button"]);
    EXPECT_TRUE(G::processBubble("nothing").is_null());
    // A list gives a panel the four box fields but no type, unlike a bubble list, which also
    // becomes a roundRect.
    EXPECT_EQ(G::processPanel(Value::array({1, 2, 3, 4})),
              Value({{"x", 1}, {"y", 2}, {"width", 3}, {"height", 4}}));
    EXPECT_EQ(G::processPanel(nullptr), Value::object());
    const Value record = {{"type", "ellipse"}, {"x", 7}};
    EXPECT_EQ(G::processBubble(record), record);
    LayoutManager::LAYOUT_DATA = saved;
}

}  // namespace
}  // namespace dromly::testing
