/*
 * Owns a row of sprites under one display root and forwards child operations to the one picked by
 * number. Most operations go through resolve, which maps a negative number to the default layer
 * and yields null for a number out of range, and the caller then does nothing or returns a marker
 * value. The four depth operations also use directIndex, so they throw for an object that is not a
 * direct child. Layers are built by initLayers, which the constructor calls, and the root must
 * stay alive as long as they are managed.
 */
#include "core/managers/LayersManager.h"

#include <stdexcept>

#include "platform/display/DisplayObjectContainer.h"

namespace dromly {

namespace {

// The depth operations are only meant for direct children; anything else is
// the caller's error, reported the way the display framework reports it.
int directIndex(const platform::Sprite& layer, const platform::DisplayObject* child) {
    const int index = layer.getChildIndex(child);
    if (index < 0)
        throw std::invalid_argument("LayersManager: not a child of this layer");
    return index;
}

}  // namespace

LayersManager::LayersManager(platform::DisplayObjectContainer* root, int32_t layersNo) : _root(root) {
    if (!root)
        throw std::invalid_argument("LayersManager: Invalid root level");
    initLayers(layersNo);
}

void LayersManager::initLayers(int32_t layersNo) {
    // Old layers go first, so a second call replaces the set instead of stacking a new one on it.
    // Pointers from getLayer should not be kept across this call. A count of zero or less leaves
    // no layers.
    destroyLayers();
    for (int32_t i = 0; i < layersNo; ++i) {
        auto layer = std::make_shared<platform::Sprite>();
        _layers.push_back(layer);
        _root->addChild(layer);
    }
}

void LayersManager::destroyLayers() {
    for (const auto& layer : _layers) {
        layer->removeChildren();
        // A layer may have been taken off the root or moved elsewhere meanwhile, so it is removed
        // only where the root is still its parent.
        if (layer->parent() == _root)
            _root->removeChild(layer.get());
    }
    _layers.clear();
}

platform::Sprite* LayersManager::getLayer(int32_t layer) const {
    if (layer < 0 || layer >= static_cast<int32_t>(_layers.size()))
        return nullptr;
    return _layers[static_cast<size_t>(layer)].get();
}

platform::Sprite* LayersManager::resolve(int32_t layer) const {
    // The default number is range-checked by getLayer too, so a default without a layer also gives
    // null.
    return getLayer(layer < 0 ? _defaultLayer : layer);
}

int32_t LayersManager::getLayerIndex(const platform::DisplayObject* container) const {
    for (size_t i = 0; i < _layers.size(); ++i)
        if (_layers[i].get() == container)
            return static_cast<int32_t>(i);
    return -1;
}

void LayersManager::shiftLayer(int32_t layer, const platform::Point& offsets) {
    // Uses getLayer and not resolve, so a negative number does nothing here instead of meaning the
    // default layer. The offsets are set, not added: shifting twice by 10 leaves the layer at 10.
    if (auto* target = getLayer(layer)) {
        target->setX(offsets.x);
        target->setY(offsets.y);
    }
}

void LayersManager::addChild(const Child& child, int32_t layer) {
    if (auto* target = resolve(layer))
        target->addChild(child);
}

void LayersManager::addChildAt(const Child& child, int index, int32_t layer) {
    if (auto* target = resolve(layer))
        target->addChildAt(child, index);
}

void LayersManager::removeChild(platform::DisplayObject* child, int32_t layer) {
    auto* target = resolve(layer);
    // An object held by another parent is left there without an error, unlike in the depth
    // operations, which throw.
    if (target && child && child->parent() == target)
        target->removeChild(child);
}

void LayersManager::removeChildAt(int index, int32_t layer) {
    if (auto* target = resolve(layer))
        target->removeChildAt(index);
}

void LayersManager::removeLayerChildren(int32_t layer) {
    if (auto* target = resolve(layer))
        target->removeChildren();
}

int LayersManager::getChildIndex(const platform::DisplayObject* child, int32_t layer) const {
    auto* target = resolve(layer);
    return target ? target->getChildIndex(child) : -2;
}

platform::DisplayObject* LayersManager::getChildAt(int index, int32_t layer) const {
    auto* target = resolve(layer);
    return target ? target->getChildAt(index) : nullptr;
}

void LayersManager::swapChildren(platform::DisplayObject* child1, platform::DisplayObject* child2,
                                 int32_t layer) {
    if (auto* target = resolve(layer))
        target->swapChildren(child1, child2);
}

void LayersManager::swapChildrenAt(int index1, int index2, int32_t layer) {
    if (auto* target = resolve(layer))
        target->swapChildrenAt(index1, index2);
}

bool LayersManager::contains(const platform::DisplayObject* child, int32_t layer) const {
    auto* target = resolve(layer);
    return target && child && target->contains(child);
}

int LayersManager::numChildren(int32_t layer) const {
    auto* target = resolve(layer);
    return target ? target->numChildren() : -1;
}

void LayersManager::sendBackwards(platform::DisplayObject* child, int32_t layer) {
    auto* target = resolve(layer);
    if (!target)
        return;
    const int index = directIndex(*target, child);
    // Index 0 is already at the back. A child at 3 trades places with the one at 2, and the others
    // keep their order.
    if (index > 0)
        target->swapChildrenAt(index, index - 1);
}

void LayersManager::bringForwards(platform::DisplayObject* child, int32_t layer) {
    auto* target = resolve(layer);
    if (!target)
        return;
    const int index = directIndex(*target, child);
    // With 4 children the front one has index 3, so only indexes 0 to 2 have a neighbour above to
    // swap with.
    if (index < target->numChildren() - 1)
        target->swapChildrenAt(index, index + 1);
}

void LayersManager::sendToBack(platform::DisplayObject* child, int32_t layer) {
    if (auto* target = resolve(layer)) {
        // The index is checked before anything changes, so a foreign object throws with the layer
        // intact. The held pointer keeps the child alive between removal and insertion, when the
        // layer may have been its only owner.
        auto held = target->getChildPtrAt(directIndex(*target, child));
        target->removeChild(child);
        target->addChildAt(held, 0);
    }
}

void LayersManager::bringToFront(platform::DisplayObject* child, int32_t layer) {
    if (auto* target = resolve(layer)) {
        auto held = target->getChildPtrAt(directIndex(*target, child));
        target->removeChild(child);
        // Appending after the removal makes it the last child, drawn above its siblings.
        target->addChild(held);
    }
}

int32_t LayersManager::getChildLayer(const platform::DisplayObject* child) const {
    if (!child)
        return -1;
    for (size_t i = 0; i < _layers.size(); ++i)
        if (_layers[i]->contains(child))
            return static_cast<int32_t>(i);
    return -1;
}

void LayersManager::removeAllChildren() {
    // The layers stay on the root and keep their numbers, unlike in destroyLayers.
    for (const auto& layer : _layers)
        layer->removeChildren();
}

}  // namespace dromly
