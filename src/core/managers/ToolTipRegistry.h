#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "core/ui/ToolTip.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Point.h"
#include "platform/display/Scale9Textures.h"
#include "platform/signal/Lifetime.h"
#include "platform/value/Value.h"

namespace platform {
class Event;
class Touch;
class TouchEvent;
class Tween;
class Tweener;
}  // namespace platform

namespace dromly {

// Where and when a tooltip shows; missing values take the tooltip
// defaults (alignment, offset, parent) and TOOLTIP_DELAY.
struct ToolTipPlacement {
    std::optional<std::string> align = std::nullopt;
    std::optional<platform::Point> offset = std::nullopt;
    // A resting press shows it too.
    bool allowClick = false;
    std::shared_ptr<platform::DisplayObjectContainer> parent = nullptr;
    double delay = 0;
};

// How a text tooltip looks; zero and none take the tooltip defaults.
struct ToolTipLook {
    int32_t fixedWidth = 0;
    platform::Value textStyle = nullptr;
    int32_t padding = 0;
    platform::Scale9TexturesPtr scale9Texture = nullptr;
};

// The pop-up manager's tooltips: one per target, shown near the pointer while
// it hovers over the target (or a finger presses and moves on it), kept on
// the stage, and faded out when the pointer leaves, the finger lifts or the
// target leaves the stage.
class ToolTipRegistry {
public:
    // Tooltips are placed in the coordinates of `placement` (the panels
    // layer) and faded on the tweener.
    ToolTipRegistry(platform::DisplayObjectContainer& placement, platform::Tweener& tweener);
    ~ToolTipRegistry();
    ToolTipRegistry(const ToolTipRegistry&) = delete;
    ToolTipRegistry& operator=(const ToolTipRegistry&) = delete;

    // A target that has a tooltip keeps its placement and gets the new text
    // and look.
    void assignToolTip(ToolTip::Text text, const platform::DisplayObjectPtr& target,
                       const ToolTipPlacement& placement = {}, const ToolTipLook& look = {});
    // Any display object (with a text of its own) as the target's tooltip,
    // replacing the one it had.
    void assignCustomToolTip(const platform::DisplayObjectPtr& tooltip,
                             const platform::DisplayObjectPtr& target,
                             const ToolTipPlacement& placement = {});
    platform::DisplayObjectPtr getToolTip(const platform::DisplayObject* target) const;
    // Detaches and disposes the tooltip and stops listening to the target.
    void clearToolTip(const platform::DisplayObject* target);

    platform::LifetimeRef lifetime() const { return _lifetime.ref(); }

private:
    struct Record {
        std::weak_ptr<platform::DisplayObject> target;
        platform::DisplayObjectPtr tooltip;
        std::string align;
        platform::Point offset;
        bool allowClick = false;
        std::weak_ptr<platform::DisplayObjectContainer> parent;
        double delay = 0;
    };

    Record* recordOf(const platform::DisplayObject* target);
    void dropVanishedTargets();
    void listenTo(platform::DisplayObject& target, bool add);
    void onTouch(platform::TouchEvent& event);
    void onRemovedFromStage(platform::Event& event);
    void show(const Record& record);
    void place(const Record& record, const platform::Touch& touch, const platform::DisplayObject& target);
    void fadeOut(const platform::DisplayObjectPtr& tooltip);

    platform::DisplayObjectContainer& _placement;
    platform::Tweener& _tweener;
    std::map<const platform::DisplayObject*, Record> _records;
    std::map<const platform::DisplayObject*, std::weak_ptr<platform::Tween>> _fadingOut;
    platform::Lifetime _lifetime;
};

}  // namespace dromly
