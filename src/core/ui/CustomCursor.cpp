/*
 * Keeps one record per target in the shared REGISTRY and serves the touch events of all targets
 * through one static handler. Setting a cursor adds a record and a listener; onTouch walks the
 * records in the order they were set and acts on the first one touched. A cursor counts as shown
 * exactly while it has a parent, and both show and hide rely on that.
 */
#include "core/ui/CustomCursor.h"

#include <algorithm>

#include "platform/display/MousePointer.h"
#include "platform/display/TouchEvent.h"

namespace dromly {

void CustomCursor::setCustomCursor(const std::shared_ptr<platform::DisplayObjectContainer>& target,
                                   const platform::DisplayObjectPtr& cursor,
                                   std::optional<platform::Point> offset, bool hidePointer) {
    if (!target || !cursor)
        return;
    // One record per target: an earlier cursor is hidden and its listener dropped before the new
    // one goes in.
    removeCustomCursor(target.get());
    // The cursor lies under the pointer, so a touchable one could take the touches meant for the
    // target.
    cursor->setTouchable(false);
    // The listener lapses with the target, so a target disposed without
    // removing its cursor is never called into.
    platform::EventListener listener(&CustomCursor::onTouch, target->lifetime());
    target->addEventListener(platform::TouchEvent::TOUCH, listener);
    REGISTRY.push_back({target, target.get(), cursor, offset, hidePointer, listener});
}

void CustomCursor::removeCustomCursor(const platform::DisplayObjectContainer* target) {
    auto& records = REGISTRY;
    auto it = std::find_if(records.begin(), records.end(), [&](const Record& r) { return r.key == target; });
    if (it == records.end())
        return;
    hide(*it);
    if (auto live = it->target.lock())
        live->removeEventListener(platform::TouchEvent::TOUCH, it->listener);
    records.erase(it);
}

bool CustomCursor::hasCustomCursor(const platform::DisplayObjectContainer* target) {
    const auto& records = REGISTRY;
    return std::any_of(records.begin(), records.end(), [&](const Record& r) { return r.key == target; });
}

void CustomCursor::onTouch(platform::Event& event) {
    auto* touchEvent = dynamic_cast<platform::TouchEvent*>(&event);
    if (!touchEvent)
        return;
    // Drop records whose target is gone before looking at the rest.
    auto& records = REGISTRY;
    std::erase_if(records, [](const Record& r) { return r.target.expired(); });
    for (Record& record : records) {
        auto target = record.target.lock();
        auto touch = touchEvent->getTouch(*target);
        if (!touch)
            continue;
        if (touch->phase() == platform::TouchPhase::Hover)
            show(record, {touch->globalX(), touch->globalY()}, *target);
        else
            hide(record);
        return;
    }
    // The pointer is over none of the targets: no cursor shows.
    for (Record& record : records)
        hide(record);
}

void CustomCursor::show(Record& record, const platform::Point& stagePosition,
                        platform::DisplayObjectContainer& target) {
    // Without a layer the cursor becomes a child of the target and needs local coordinates. A
    // pointer at stage (200, 100) over an unscaled target at (180, 90) gives (200, 100) on the
    // layer but (20, 10) in the target, before the offset.
    platform::DisplayObjectContainer* holder = CURSORS_LAYER ? CURSORS_LAYER.get() : &target;
    platform::Point position = CURSORS_LAYER ? stagePosition : target.globalToLocal(stagePosition);
    if (record.cursor->parent() != holder)
        holder->addChild(record.cursor);
    if (record.offset)
        position = position + *record.offset;
    record.cursor->setX(position.x);
    record.cursor->setY(position.y);
    if (record.hidePointer)
        platform::MousePointer::hide();
}

void CustomCursor::hide(Record& record) {
    // Also called for records that show nothing; the check keeps them from bringing the pointer
    // back. The cursor is detached undisposed, so the next hover can show it again.
    if (record.cursor->parent()) {
        record.cursor->removeFromParent(false);
        if (record.hidePointer)
            platform::MousePointer::show();
    }
}

}  // namespace dromly
