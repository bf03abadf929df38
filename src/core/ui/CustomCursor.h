#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/EventListener.h"
#include "platform/display/Point.h"

namespace platform {
class TouchEvent;
}

namespace dromly {

// Lets an image follow a hovering mouse pointer over chosen display objects.
// Only a mouse hovers, so on touch screens a cursor never shows.
class CustomCursor {
public:
    // The layer that shows cursors; taken to sit at the stage's origin unscaled.
    static inline std::shared_ptr<platform::DisplayObjectContainer> CURSORS_LAYER;

    static void setCustomCursor(const std::shared_ptr<platform::DisplayObjectContainer>& target,
                                const platform::DisplayObjectPtr& cursor,
                                std::optional<platform::Point> offset = std::nullopt,
                                bool hidePointer = false);
    static void removeCustomCursor(const platform::DisplayObjectContainer* target);

    static bool hasCustomCursor(const platform::DisplayObjectContainer* target);

    struct Record {
        std::weak_ptr<platform::DisplayObjectContainer> target;
        const platform::DisplayObjectContainer* key;
        platform::DisplayObjectPtr cursor;
        std::optional<platform::Point> offset;
        bool hidePointer;
        platform::EventListener listener;
    };
    // The targets with a cursor; the shell binds it, so the cursors of a
    // run go with it.
    static inline std::vector<Record> REGISTRY;

private:
    static void onTouch(platform::Event& event);
    static void show(Record& record, const platform::Point& stagePosition,
                     platform::DisplayObjectContainer& target);
    static void hide(Record& record);
};

}  // namespace dromly
