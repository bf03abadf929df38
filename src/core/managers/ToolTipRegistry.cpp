/*
 * Ties tooltips to display objects and shows them as touch events arrive. Assigning one stores a
 * record keyed by the target's address and hooks two listeners to the target; onTouch then shows
 * and places the tooltip or fades it out, and leaving the stage fades it as well. Targets are held
 * weakly, so a record can outlive its target: lookups check for that, and each assignment of a new
 * tooltip sweeps such records out. The map of running fades is keyed by tooltip address and has to
 * be cleared together with the record.
 */
#include "core/managers/ToolTipRegistry.h"

#include <cmath>
#include <utility>
#include <vector>

#include "core/utils/AlignUtil.h"
#include "core/utils/LogUtil.h"
#include "platform/display/Event.h"
#include "platform/display/Stage.h"
#include "platform/display/Touch.h"
#include "platform/display/TouchEvent.h"
#include "platform/tween/Tweener.h"

namespace dromly {

namespace {

// Cuts the fraction toward zero, so 12.7 gives 12 and -3.7 gives -3.
float whole(float value) {
    return std::trunc(value);
}

// One axis of the placement: the pointer's coordinate, the offset on that
// axis and the tooltip's extent.
float alongAxis(const std::string& part, const std::string& before, const std::string& middle,
                const std::string& after, float pointer, float offset, float size) {
    // With the pointer at 200, an offset of 10 and a size of 80, the three cases give 110, 160 and
    // 210. The middle case ignores the offset, and an unknown part gives 0.
    if (part == before)
        return pointer - size - offset;
    if (part == middle)
        return pointer - size / 2;
    if (part == after)
        return pointer + offset;
    return 0;
}

platform::TweenProperty alphaOf(platform::DisplayObject& object, double value) {
    return platform::TweenProperty::of(object, "alpha", &platform::DisplayObject::alpha,
                                       &platform::DisplayObject::setAlpha, value);
}

}  // namespace

ToolTipRegistry::ToolTipRegistry(platform::DisplayObjectContainer& placement, platform::Tweener& tweener)
    : _placement(placement), _tweener(tweener) {}

ToolTipRegistry::~ToolTipRegistry() {
    // Targets already destroyed cannot be locked and have no listeners left to take off.
    for (auto& [key, record] : _records)
        if (auto target = record.target.lock())
            listenTo(*target, false);
}

// The pointer is only compared, never followed, so the address of an object that is gone simply
// gives null.
ToolTipRegistry::Record* ToolTipRegistry::recordOf(const platform::DisplayObject* target) {
    auto found = _records.find(target);
    if (found == _records.end())
        return nullptr;
    // An address alone may have been taken over by a newer object.
    if (found->second.target.lock().get() != target)
        return nullptr;
    return &found->second;
}

void ToolTipRegistry::dropVanishedTargets() {
    for (auto it = _records.begin(); it != _records.end();) {
        if (it->second.target.expired()) {
            // The fade entry goes before the tooltip is released, since its key is the tooltip's
            // raw address and a later object could be given the same one.
            _fadingOut.erase(it->second.tooltip.get());
            it->second.tooltip->dispose();
            it = _records.erase(it);
        } else {
            ++it;
        }
    }
}

void ToolTipRegistry::assignToolTip(ToolTip::Text text, const platform::DisplayObjectPtr& target,
                                    const ToolTipPlacement& placement, const ToolTipLook& look) {
    if (!target) {
        LogUtil::log("PopUpManager", "tooltip without a target");
        return;
    }
    // Only a text tooltip can be updated in place, and then `placement` is not used. The cast
    // fails for a picture set through assignCustomToolTip; a new ToolTip then replaces it, with
    // the placement passed here.
    if (Record* record = recordOf(target.get())) {
        if (auto* tooltip = dynamic_cast<ToolTip*>(record->tooltip.get())) {
            tooltip->setParameters(std::move(text), look.textStyle, look.fixedWidth, look.padding,
                                   look.scale9Texture);
            tooltip->update();
            return;
        }
    }
    auto tooltip = std::make_shared<ToolTip>(std::move(text), look.textStyle, look.fixedWidth, look.padding,
                                             look.scale9Texture);
    assignCustomToolTip(tooltip, target, placement);
}

void ToolTipRegistry::assignCustomToolTip(const platform::DisplayObjectPtr& tooltip,
                                          const platform::DisplayObjectPtr& target,
                                          const ToolTipPlacement& placement) {
    if (!tooltip || !target) {
        LogUtil::log("PopUpManager", "tooltip without a target or a picture");
        return;
    }
    dropVanishedTargets();
    // Clearing first takes the old listeners off the target, so the listenTo call at the end
    // leaves it with one pair and not two.
    clearToolTip(target.get());
    Record record;
    record.target = target;
    record.tooltip = tooltip;
    // Defaults are copied into the record now, so changing them later affects only tooltips
    // assigned afterwards.
    record.align = placement.align.value_or(ToolTip::DEFAULT_ALIGN);
    record.offset = placement.offset.value_or(ToolTip::DEFAULT_OFFSET);
    record.allowClick = placement.allowClick;
    record.parent = placement.parent ? std::weak_ptr(placement.parent) : ToolTip::DEFAULT_PARENT;
    record.delay = placement.delay;
    // The tooltip sits close to the pointer and can be pushed under it at a stage edge; if
    // touchable, it could take the touch away from its own target.
    tooltip->setTouchable(false);
    tooltip->removeFromParent();
    _records[target.get()] = std::move(record);
    listenTo(*target, true);
}

platform::DisplayObjectPtr ToolTipRegistry::getToolTip(const platform::DisplayObject* target) const {
    // The cast only gets past recordOf being non-const; nothing is changed. A non-null result also
    // proves the key exists, so `at` cannot throw.
    return const_cast<ToolTipRegistry*>(this)->recordOf(target) ? _records.at(target).tooltip : nullptr;
}

void ToolTipRegistry::clearToolTip(const platform::DisplayObject* target) {
    auto found = _records.find(target);
    if (found == _records.end())
        return;
    // The record is moved out and erased before the tooltip is detached and disposed, so code that
    // runs during those steps no longer finds it, while the local copy keeps the tooltip alive.
    Record record = std::move(found->second);
    _records.erase(found);
    _fadingOut.erase(record.tooltip.get());
    record.tooltip->removeFromParent();
    record.tooltip->dispose();
    if (auto live = record.target.lock(); live.get() == target)
        listenTo(*live, false);
}

// Both branches must name the same events and methods, or a listener would stay behind after
// removal.
void ToolTipRegistry::listenTo(platform::DisplayObject& target, bool add) {
    if (add) {
        target.addEventListener(platform::TouchEvent::TOUCH, this, &ToolTipRegistry::onTouch);
        target.addEventListener(platform::Event::REMOVED_FROM_STAGE, this,
                                &ToolTipRegistry::onRemovedFromStage);
    } else {
        target.removeEventListener(platform::TouchEvent::TOUCH, this, &ToolTipRegistry::onTouch);
        target.removeEventListener(platform::Event::REMOVED_FROM_STAGE, this,
                                   &ToolTipRegistry::onRemovedFromStage);
    }
}

void ToolTipRegistry::onTouch(platform::TouchEvent& event) {
    auto* target = dynamic_cast<platform::DisplayObject*>(event.currentTarget());
    Record* record = target ? recordOf(target) : nullptr;
    if (!record)
        return;
    // The record may go while the tooltip shows (a text function that
    // clears it): work on copies.
    const Record shown = *record;
    const std::optional<platform::Touch> touch = event.getTouch(*target);
    if (touch && touch->phase() == platform::TouchPhase::Ended) {
        fadeOut(shown.tooltip);
        return;
    }
    // No touch means the pointer is no longer over the target, and a dragged finger can still
    // report from outside it, hence the hit test.
    const bool onTarget = touch && target->hitTest(touch->getLocation(*target)) != nullptr;
    const platform::TouchPhase phase = touch ? touch->phase() : platform::TouchPhase::Ended;
    // With allowClick every phase that gets this far counts as showing, because a lifted finger
    // has already returned above.
    const bool showing = shown.allowClick || phase == platform::TouchPhase::Hover ||
                         phase == platform::TouchPhase::Began || phase == platform::TouchPhase::Moved;
    if (onTarget && showing) {
        // show comes first because it may refresh the text, and place needs the resulting size.
        // Both run on each event: show does nothing once the tooltip is up, while place makes it
        // follow the pointer.
        show(shown);
        place(shown, *touch, *target);
    } else {
        fadeOut(shown.tooltip);
    }
}

void ToolTipRegistry::onRemovedFromStage(platform::Event& event) {
    auto* target = dynamic_cast<platform::DisplayObject*>(event.currentTarget());
    // The tooltip hangs on the record's parent and not on the target, so it does not leave the
    // stage along with the target by itself.
    if (Record* record = target ? recordOf(target) : nullptr)
        fadeOut(record->tooltip);
}

void ToolTipRegistry::show(const Record& record) {
    auto parent = record.parent.lock();
    if (!parent) {
        LogUtil::log("PopUpManager", "tooltip without a parent");
        return;
    }
    platform::DisplayObject& tooltip = *record.tooltip;
    // Already on display: further moves must not restart the delay and the fade.
    if (tooltip.parent() == parent.get())
        return;
    parent->addChild(record.tooltip);
    // An earlier fade-out leaves alpha at 0, and `from` runs from the given value to the current
    // one. Without this reset it would go from 0 to 0 and the tooltip would stay invisible.
    tooltip.setAlpha(1);
    platform::TweenVars vars;
    // A delay of 0 counts as unset and takes the default.
    vars.delay = record.delay != 0 ? record.delay : ToolTip::TOOLTIP_DELAY;
    vars.ease = ToolTip::TOOLTIP_FADE_EASING;
    _tweener.from(tooltip, ToolTip::TOOLTIP_FADE_TIME, {alphaOf(tooltip, 0)}, std::move(vars));
    if (auto* text = dynamic_cast<ToolTip*>(&tooltip); text && text->hasTextFunction())
        text->update();
}

void ToolTipRegistry::place(const Record& record, const platform::Touch& touch,
                            const platform::DisplayObject& target) {
    platform::DisplayObject& tooltip = *record.tooltip;
    // The part before the first dash is horizontal and the rest vertical. Without a dash the whole
    // string is horizontal and the vertical part is empty.
    const auto separator = record.align.find('-');
    const std::string horizontal = record.align.substr(0, separator);
    const std::string vertical =
        separator == std::string::npos ? std::string() : record.align.substr(separator + 1);
    const float width = tooltip.width();
    const float height = tooltip.height();
    const float gx = whole(touch.globalX()), gy = whole(touch.globalY());
    const float ox = whole(record.offset.x), oy = whole(record.offset.y);
    platform::Point at{alongAxis(horizontal, AlignUtil::ALIGN_LEFT, AlignUtil::ALIGN_CENTER,
                                 AlignUtil::ALIGN_RIGHT, gx, ox, width),
                       alongAxis(vertical, AlignUtil::ALIGN_TOP, AlignUtil::ALIGN_MIDDLE,
                                 AlignUtil::ALIGN_BOTTOM, gy, oy, height)};
    // Alignment is worked out in global coordinates, the ones the touch reports, and converted
    // afterwards.
    at = _placement.globalToLocal(at);
    const platform::Stage* stage = target.stage();
    const float stageWidth = stage ? stage->stageWidth() : static_cast<float>(AlignUtil::STAGE_WIDTH);
    const float stageHeight = stage ? stage->stageHeight() : static_cast<float>(AlignUtil::STAGE_HEIGHT);
    // On a stage 800 wide, a tooltip 200 wide at 700 moves back to 600. The check against 0 comes
    // last, so one 900 wide, pushed to -100, ends at 0 and keeps its left edge visible.
    if (at.x + width > stageWidth)
        at.x = stageWidth - width;
    if (at.x < 0)
        at.x = 0;
    if (at.y + height > stageHeight)
        at.y = stageHeight - height;
    if (at.y < 0)
        at.y = 0;
    tooltip.setX(at.x);
    tooltip.setY(at.y);
}

void ToolTipRegistry::fadeOut(const platform::DisplayObjectPtr& tooltip) {
    if (!tooltip->parent())
        return;
    platform::DisplayObject& picture = *tooltip;
    // A finger dragged off the target keeps reporting; the tooltip leaves
    // once, instead of starting its fade again at every move.
    std::weak_ptr<platform::Tween>& leavingNow = _fadingOut[&picture];
    if (auto running = leavingNow.lock();
        running && !running->killed() && running->totalTime() < running->totalDuration())
        return;
    // A fade-in, perhaps still waiting out its delay, drives the same alpha and would compete with
    // this fade. It has to be killed before the new tween is made, or that one would be killed
    // too.
    _tweener.killTweensOf(&picture);
    platform::TweenVars vars;
    vars.ease = ToolTip::TOOLTIP_FADE_EASING;
    // Held weakly so that the pending fade does not keep a cleared tooltip alive.
    std::weak_ptr<platform::DisplayObject> leaving = tooltip;
    vars.onComplete = [leaving] {
        if (auto gone = leaving.lock())
            gone->removeFromParent();
    };
    leavingNow = _tweener.to(picture, ToolTip::TOOLTIP_FADE_TIME, {alphaOf(picture, 0)}, std::move(vars));
}

}  // namespace dromly
