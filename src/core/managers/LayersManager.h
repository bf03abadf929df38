#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/display/DisplayObject.h"
#include "platform/display/Point.h"
#include "platform/display/Sprite.h"

namespace platform {
class DisplayObjectContainer;
}

namespace dromly {

// Divides the display root into stacked containers, drawn in number order, so
// that any component can put an object above or below the others by naming a
// layer instead of knowing who else is on screen. A negative layer number
// stands for `defaultLayer`; a number without a layer makes an operation do
// nothing.
class LayersManager {
public:
    static constexpr int32_t BACKGROUND_LAYER = 0;
    static constexpr int32_t SCREENS_LAYER = 1;
    static constexpr int32_t BARS_LAYER = 2;
    static constexpr int32_t GAME_OVERLAY_LAYER = 3;
    static constexpr int32_t GAME_POINTS_LAYER = 4;
    static constexpr int32_t PANELS_LAYER = 5;
    static constexpr int32_t TOP_LAYER = 6;
    static constexpr int32_t STATS_LAYER = 7;

    using Layer = std::shared_ptr<platform::Sprite>;
    using Child = platform::DisplayObjectPtr;

    // Throws std::invalid_argument without a root.
    explicit LayersManager(platform::DisplayObjectContainer* root, int32_t layersNo = 8);

    void initLayers(int32_t layersNo);
    // Empties every layer (nothing disposed) and takes the layers off the root.
    void destroyLayers();

    platform::Sprite* getLayer(int32_t layer) const;
    int32_t getLayerIndex(const platform::DisplayObject* container) const;
    void shiftLayer(int32_t layer, const platform::Point& offsets);

    int32_t defaultLayer() const { return _defaultLayer; }
    void setDefaultLayer(int32_t layer) { _defaultLayer = layer; }

    void addChild(const Child& child, int32_t layer = -1);
    void addChildAt(const Child& child, int index, int32_t layer = -1);
    void removeChild(platform::DisplayObject* child, int32_t layer = -1);
    void removeChildAt(int index, int32_t layer = -1);
    void removeLayerChildren(int32_t layer = -1);
    // -1 when the layer does not hold the child directly, -2 without the layer.
    int getChildIndex(const platform::DisplayObject* child, int32_t layer = -1) const;
    platform::DisplayObject* getChildAt(int index, int32_t layer = -1) const;
    void swapChildren(platform::DisplayObject* child1, platform::DisplayObject* child2, int32_t layer = -1);
    void swapChildrenAt(int index1, int index2, int32_t layer = -1);
    // At any depth below the layer.
    bool contains(const platform::DisplayObject* child, int32_t layer = -1) const;
    // -1 without the layer.
    int numChildren(int32_t layer = -1) const;
    void sendBackwards(platform::DisplayObject* child, int32_t layer = -1);
    void bringForwards(platform::DisplayObject* child, int32_t layer = -1);
    void sendToBack(platform::DisplayObject* child, int32_t layer = -1);
    void bringToFront(platform::DisplayObject* child, int32_t layer = -1);

    // The lowest layer holding the child at any depth, or -1.
    int32_t getChildLayer(const platform::DisplayObject* child) const;
    void removeAllChildren();

private:
    platform::Sprite* resolve(int32_t layer) const;

    platform::DisplayObjectContainer* _root;
    std::vector<Layer> _layers;
    int32_t _defaultLayer = 0;
};

}  // namespace dromly
