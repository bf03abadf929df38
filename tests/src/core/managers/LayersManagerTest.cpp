/*
 * Checks the manager that stacks numbered layer containers on a root sprite and routes display
 * objects to them by layer number. The fixture builds a root and a manager with its eight default
 * layers, and the tests then add, find, reorder and remove objects through the manager and compare
 * the result with the display tree itself. Two kinds of bad input are kept apart: a layer number
 * that does not exist is ignored or answered with a special value, while a depth change on an
 * object that is not in the layer throws. Removing objects or layers detaches them and does not
 * dispose of them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "core/managers/LayersManager.h"
#include "platform/display/Painter.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"

namespace dromly::testing {
namespace {

using platform::DisplayObjectPtr;
using platform::Sprite;

// The order of the members matters: root is built first because layers takes its raw pointer, and
// it is destroyed last, so the pointer stays valid for the manager's whole life.
class LayersManagerTest : public ::testing::Test {
protected:
    std::shared_ptr<Sprite> root = std::make_shared<Sprite>();
    LayersManager layers{root.get()};

    static DisplayObjectPtr object() { return std::make_shared<Sprite>(); }
};

TEST(LayersManagerConstruction, RefusesAMissingRoot) {
    // The message is compared as well as the type, which EXPECT_THROW alone cannot do. FAIL()
    // reports a constructor that lets the null root through.
    try {
        LayersManager layers(nullptr);
        FAIL() << "constructed without a root";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "LayersManager: Invalid root level");
    }
}

TEST_F(LayersManagerTest, EightLayersStackedOnTheRootInNumberOrder) {
    // Listed from the bottom layer to the top one. The loop compares each constant with its
    // position here, so renumbering a layer fails the test.
    const std::vector<int32_t> constants = {
        LayersManager::BACKGROUND_LAYER,   LayersManager::SCREENS_LAYER,     LayersManager::BARS_LAYER,
        LayersManager::GAME_OVERLAY_LAYER, LayersManager::GAME_POINTS_LAYER, LayersManager::PANELS_LAYER,
        LayersManager::TOP_LAYER,          LayersManager::STATS_LAYER};
    ASSERT_EQ(root->numChildren(), 8);
    for (int32_t i = 0; i < 8; ++i) {
        EXPECT_EQ(constants[static_cast<size_t>(i)], i);
        auto* layer = layers.getLayer(i);
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(root->getChildAt(i), layer) << "layer " << i;
        EXPECT_EQ(layers.getLayerIndex(layer), i);
        EXPECT_EQ(layer->numChildren(), 0);
        EXPECT_EQ(layer->x(), 0);
        EXPECT_EQ(layer->scaleX(), 1);
    }
    // 8 is the first number past the end. An object that is not a layer, such as the root itself,
    // has the layer index -1.
    EXPECT_EQ(layers.getLayer(8), nullptr);
    EXPECT_EQ(layers.getLayer(-1), nullptr);
    EXPECT_EQ(layers.getLayerIndex(root.get()), -1);
    EXPECT_EQ(layers.defaultLayer(), 0);
}

TEST_F(LayersManagerTest, AHigherLayerIsDrawnAboveALowerOne) {
    platform::Stage stage(100, 100);
    stage.addChild(root);
    auto top = std::make_shared<platform::Quad>(10, 10, 0xFF0000);
    auto screen = std::make_shared<platform::Quad>(10, 10, 0x00FF00);
    // The object for the upper layer is added first, so the order of adding would give the
    // opposite picture and only the layer number can put it on top.
    layers.addChild(top, LayersManager::TOP_LAYER);
    layers.addChild(screen, LayersManager::SCREENS_LAYER);
    auto frame = platform::Painter::drawFrame(stage);
    ASSERT_EQ(frame.batches.size(), 1u);  // one colour batch, quads in drawing order
    const auto& vertices = frame.batches[0].vertices;
    // Two quads with four vertices each: 0 to 3 belong to the one drawn first, 4 to 7 to the one
    // drawn over it.
    ASSERT_EQ(vertices.size(), 8u);
    EXPECT_EQ(vertices[0].g, 255);  // the screen's quad first ...
    EXPECT_EQ(vertices[0].r, 0);
    EXPECT_EQ(vertices[4].r, 255);  // ... the top layer's over it
    EXPECT_EQ(vertices[4].g, 0);
}

TEST_F(LayersManagerTest, AddChildMovesAnObjectBetweenLayers) {
    auto child = object();
    layers.addChild(child, 6);
    EXPECT_EQ(layers.getChildLayer(child.get()), 6);
    // The second add takes the object out of layer 6 by itself; the caller does not have to remove
    // it first.
    layers.addChild(child, 5);
    EXPECT_EQ(layers.getChildLayer(child.get()), 5);
    EXPECT_FALSE(layers.contains(child.get(), 6));
    EXPECT_EQ(layers.numChildren(6), 0);
    EXPECT_EQ(layers.getChildIndex(child.get(), 5), 0);
}

TEST_F(LayersManagerTest, NegativeLayerStandsForTheDefaultLayer) {
    auto first = object();
    // With no layer given the object goes to the default layer, which is 0 at the start.
    layers.addChild(first);
    EXPECT_EQ(layers.getChildLayer(first.get()), 0);
    layers.setDefaultLayer(3);
    auto second = object();
    layers.addChild(second, -1);
    EXPECT_EQ(layers.getChildLayer(second.get()), 3);
    // Calls without a layer now answer for layer 3. It holds second alone, so changing the default
    // did not move first along.
    EXPECT_EQ(layers.numChildren(), 1);
    EXPECT_EQ(layers.getChildAt(0), second.get());
}

TEST_F(LayersManagerTest, AMissingLayerDoesNothingAndAnswersItsOwnValue) {
    auto child = object();
    layers.addChild(child, 2);
    // Calls that would change something pass silently, and the child in layer 2 must come through
    // all of them untouched.
    for (int32_t missing : {8, 42}) {
        layers.addChild(object(), missing);
        layers.addChildAt(object(), 0, missing);
        layers.removeChild(child.get(), missing);
        layers.removeChildAt(0, missing);
        layers.removeLayerChildren(missing);
        layers.swapChildrenAt(0, 1, missing);
        layers.sendToBack(child.get(), missing);
        // The answers differ from those of a layer that exists: there -1 means the child is not
        // directly in it and a count of 0 means it is empty, so a missing layer gives -2 and -1.
        EXPECT_EQ(layers.getChildIndex(child.get(), missing), -2);
        EXPECT_EQ(layers.getChildAt(0, missing), nullptr);
        EXPECT_FALSE(layers.contains(child.get(), missing));
        EXPECT_EQ(layers.numChildren(missing), -1);
    }
    EXPECT_EQ(layers.getChildLayer(child.get()), 2);
    // A default layer that does not exist is accepted when it is set; the calls that rely on it
    // then behave as for any missing layer.
    layers.setDefaultLayer(9);
    EXPECT_EQ(layers.numChildren(), -1);
}

TEST_F(LayersManagerTest, DeepChildIsContainedButHasNoIndex) {
    auto holder = std::make_shared<Sprite>();
    auto deep = object();
    holder->addChild(deep);
    layers.addChild(holder, 4);
    // getChildIndex and removeChild look at direct children, while contains and getChildLayer also
    // find objects deeper down. Here deep sits inside holder, so it has no index in layer 4 and
    // yet belongs to it.
    EXPECT_EQ(layers.getChildIndex(deep.get(), 4), -1);
    EXPECT_TRUE(layers.contains(deep.get(), 4));
    EXPECT_EQ(layers.getChildLayer(deep.get()), 4);
    layers.removeChild(deep.get(), 4);  // not a direct child: stays
    EXPECT_EQ(deep->parent(), holder.get());
}

TEST_F(LayersManagerTest, GetChildLayerGivesTheLowestHolderOrMinusOne) {
    // The temporary object lives until the end of the whole statement, so its raw pointer is valid
    // during the call.
    EXPECT_EQ(layers.getChildLayer(object().get()), -1);
    EXPECT_EQ(layers.getChildLayer(nullptr), -1);
    auto child = object();
    layers.addChild(child, 6);
    auto* outer = layers.getLayer(6);
    // Both layer 2 and layer 6 now hold the child, one of them through the other, and the lower
    // number is the answer.
    layers.getLayer(2)->addChild(root->getChildPtrAt(6));  // layer 6 now lies inside layer 2
    EXPECT_EQ(layers.getChildLayer(child.get()), 2);
    EXPECT_EQ(outer->parent(), layers.getLayer(2));
}

// One depth operation and its expected result. The operations under test share a signature, so a
// pointer to member lets one test body run them all.
struct DepthCase {
    const char* name;
    void (LayersManager::*operation)(platform::DisplayObject*, int32_t);
    int moved;                       // which of a, b, c is moved
    std::vector<int> expectedOrder;  // indices of a, b, c after the move
};

// Joins the parameter to the shared fixture, so each case starts with a fresh root and empty
// layers.
class LayersDepthTest : public LayersManagerTest, public ::testing::WithParamInterface<DepthCase> {};

TEST_P(LayersDepthTest, MovesOneChildWithinItsLayer) {
    std::vector<DisplayObjectPtr> children = {object(), object(), object()};
    for (auto& child : children)
        layers.addChild(child, 5);
    const auto& c = GetParam();
    (layers.*c.operation)(children[static_cast<size_t>(c.moved)].get(), 5);
    // Reads the order back as numbers: for each position i it looks for the child k found there.
    // Sending the third of a, b, c to the back gives c, a, b, which reads 2, 0, 1.
    std::vector<int> order;
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 3; ++k)
            if (layers.getChildAt(i, 5) == children[static_cast<size_t>(k)].get())
                order.push_back(k);
    EXPECT_EQ(order, c.expectedOrder) << c.name;
}

// A child already at the bottom or the top stays where it is when moved further that way; the
// order does not wrap round and nothing is thrown.
INSTANTIATE_TEST_SUITE_P(
    Depth, LayersDepthTest,
    ::testing::Values(DepthCase{"backwards from the middle", &LayersManager::sendBackwards, 1, {1, 0, 2}},
                      DepthCase{"backwards from the bottom", &LayersManager::sendBackwards, 0, {0, 1, 2}},
                      DepthCase{"forwards from the middle", &LayersManager::bringForwards, 1, {0, 2, 1}},
                      DepthCase{"forwards from the top", &LayersManager::bringForwards, 2, {0, 1, 2}},
                      DepthCase{"to the back", &LayersManager::sendToBack, 2, {2, 0, 1}},
                      DepthCase{"to the front", &LayersManager::bringToFront, 0, {1, 2, 0}}));

TEST_F(LayersManagerTest, DepthOperationsReportAStrayChild) {
    auto stray = object();
    // The layer exists and holds another object, so the exceptions below come from the stray child
    // and not from a missing or empty layer.
    layers.addChild(object(), 5);
    EXPECT_THROW(layers.sendBackwards(stray.get(), 5), std::invalid_argument);
    EXPECT_THROW(layers.bringForwards(stray.get(), 5), std::invalid_argument);
    EXPECT_THROW(layers.sendToBack(stray.get(), 5), std::invalid_argument);
    EXPECT_THROW(layers.bringToFront(stray.get(), 5), std::invalid_argument);
    EXPECT_THROW(layers.swapChildren(stray.get(), layers.getChildAt(0, 5), 5), std::invalid_argument);
    // The failed calls must not have added the stray object.
    EXPECT_EQ(layers.numChildren(5), 1);
}

TEST_F(LayersManagerTest, SwapsAndRemovalsWithinALayer) {
    auto a = object(), b = object(), c = object();
    layers.addChild(a, 1);
    layers.addChild(b, 1);
    layers.addChildAt(c, 0, 1);                // c a b
    layers.swapChildren(c.get(), b.get(), 1);  // b a c
    EXPECT_EQ(layers.getChildAt(0, 1), b.get());
    layers.swapChildrenAt(0, 1, 1);  // a b c
    EXPECT_EQ(layers.getChildAt(0, 1), a.get());
    // Index 2 is c. It loses its parent but is not disposed, so its owner could add it again.
    layers.removeChildAt(2, 1);
    EXPECT_EQ(c->parent(), nullptr);
    EXPECT_FALSE(c->disposed());
    layers.removeChild(a.get(), 1);
    EXPECT_EQ(layers.numChildren(1), 1);
    layers.removeLayerChildren(1);
    EXPECT_EQ(layers.numChildren(1), 0);
    EXPECT_FALSE(b->disposed());
}

TEST_F(LayersManagerTest, ShiftLayerMovesItsContainer) {
    // The container starts at 0, 0 and therefore ends exactly at the given point.
    layers.shiftLayer(3, {12.5f, -4});
    EXPECT_EQ(layers.getLayer(3)->x(), 12.5f);
    EXPECT_EQ(layers.getLayer(3)->y(), -4);
    layers.shiftLayer(11, {1, 1});  // nothing to move
}

TEST_F(LayersManagerTest, RemoveAllChildrenEmptiesEveryLayerWithoutDisposing) {
    // Holds a reference to each object, so they can still be inspected after the layers have let
    // go of them.
    std::vector<DisplayObjectPtr> children;
    for (int32_t i = 0; i < 8; ++i) {
        children.push_back(object());
        layers.addChild(children.back(), i);
    }
    layers.removeAllChildren();
    for (int32_t i = 0; i < 8; ++i)
        EXPECT_EQ(layers.numChildren(i), 0);
    for (auto& child : children)
        EXPECT_FALSE(child->disposed());
    // Only the contents go; the eight containers stay on the root, ready for use.
    EXPECT_EQ(root->numChildren(), 8);
}

TEST_F(LayersManagerTest, DestroyAndInitAgain) {
    auto child = object();
    layers.addChild(child, 2);
    auto* oldLayer = layers.getLayer(2);
    // Held, so a new layer cannot take the old one's address.
    auto heldLayer = root->getChildPtrAt(2);
    ASSERT_EQ(heldLayer.get(), oldLayer);
    layers.destroyLayers();
    EXPECT_EQ(root->numChildren(), 0);
    EXPECT_EQ(layers.getLayer(0), nullptr);
    // The old container is still alive through heldLayer, so a null parent proves that the child
    // was taken out and not just dropped together with its container.
    EXPECT_EQ(child->parent(), nullptr);
    EXPECT_FALSE(child->disposed());
    layers.destroyLayers();  // again: nothing
    // The argument is the number of layers, so 0 to 2 exist and 3 does not.
    layers.initLayers(3);
    EXPECT_EQ(root->numChildren(), 3);
    EXPECT_NE(layers.getLayer(2), nullptr);
    EXPECT_EQ(layers.getLayer(3), nullptr);
    EXPECT_EQ(layers.getLayerIndex(oldLayer), -1);
}

TEST_F(LayersManagerTest, DestroyLeavesALayerThatWasMovedElsewhere) {
    auto elsewhere = std::make_shared<Sprite>();
    auto* layer = layers.getLayer(7);
    // Moves the container off the root behind the manager's back. destroyLayers() must then leave
    // it with its new parent while it clears the others from the root.
    elsewhere->addChild(root->getChildPtrAt(7));
    layers.destroyLayers();
    EXPECT_EQ(elsewhere->getChildAt(0), layer);
    EXPECT_EQ(root->numChildren(), 0);
}

}  // namespace
}  // namespace dromly::testing
