/*
 * Queues raw touch and wheel input and turns it into events when advanceTime runs. Touch input is
 * split into batches; each batch updates _touches, collects the objects concerned, dispatches one
 * shared event to them and then refreshes the cursor flag. _touches persists between batches,
 * which is how a touch keeps its target and how an ended touch stays visible until the next batch.
 */
#include "platform/display/TouchProcessor.h"

#include <algorithm>
#include <set>

#include "platform/display/MouseWheelEvent.h"
#include "platform/display/Stage.h"
#include "platform/display/TouchEvent.h"

namespace platform {

void TouchProcessor::enqueue(int touchId, TouchPhase phase, float stageX, float stageY) {
    _queue.push_back({touchId, phase, stageX, stageY});
}

void TouchProcessor::enqueueMouseLeftStage() {
    // A hover far outside the stage hits nothing: the hovered object hears
    // that the pointer is gone.
    float outside = -1e6f;
    enqueue(MOUSE_ID, TouchPhase::Hover, outside, outside);
}

void TouchProcessor::enqueueWheel(float stageX, float stageY, float delta) {
    _wheels.push_back({stageX, stageY, delta});
}

void TouchProcessor::setModifiers(bool shiftKey, bool ctrlKey) {
    _shiftKey = shiftKey;
    _ctrlKey = ctrlKey;
}

// Queued wheel turns and the last tap are kept; only touches, their pending input and the cursor
// flag are dropped.
void TouchProcessor::cancelTouches() {
    _queue.clear();
    _touches.clear();
    _handCursor = false;
}

void TouchProcessor::advanceTime(double seconds) {
    _elapsed += seconds;
    while (!_queue.empty()) {
        std::vector<Input> batch;
        std::set<int> ids;
        // A batch ends before an id repeats. Began 1, Moved 2, Ended 1 gives a batch with the
        // first two and another with Ended 1, so listeners see the start before the end.
        while (!_queue.empty() && !ids.count(_queue.front().id)) {
            ids.insert(_queue.front().id);
            batch.push_back(_queue.front());
            _queue.pop_front();
        }
        processTouches(batch);
    }
    // Wheel events go out after all touch batches, whatever order the two kinds arrived in.
    while (!_wheels.empty()) {
        Wheel w = _wheels.front();
        _wheels.pop_front();
        MouseWheelEvent event({w.x, w.y}, w.delta);
        _stage.dispatchEvent(event);
    }
}

void TouchProcessor::processTouches(const std::vector<Input>& batch) {
    // Touches left over from the last batch that ended go now.
    std::erase_if(_touches, [](const Touch& t) { return t.phase() == TouchPhase::Ended; });
    // Touches in this batch get their new phase below; the others stay stationary. Hovering
    // touches keep their phase.
    for (Touch& t : _touches) {
        if (t.phase() == TouchPhase::Began || t.phase() == TouchPhase::Moved)
            t.setPhase(TouchPhase::Stationary);
    }

    std::vector<std::shared_ptr<DisplayObject>> targets;
    for (const Input& input : batch) {
        // This must be asked before touchFor, which adds a missing touch and would make every id
        // look known.
        bool known =
            std::any_of(_touches.begin(), _touches.end(), [&](const Touch& t) { return t.id() == input.id; });
        Touch& touch = touchFor(input.id);
        // The old target is read before update, which may replace it.
        std::shared_ptr<DisplayObject> before = touch.phase() == TouchPhase::Hover ? touch.target() : nullptr;
        update(touch, input, !known);
        // The object a hovering pointer has left hears it once.
        if (before && before != touch.target())
            targets.push_back(before);
    }
    for (const Touch& t : _touches) {
        if (auto target = t.target())
            targets.push_back(target);
    }
    dispatch(targets);
    updateCursor();
}

// The reference points into _touches, so it holds only until the vector next grows or is erased
// from.
Touch& TouchProcessor::touchFor(int id) {
    auto it = std::find_if(_touches.begin(), _touches.end(), [&](const Touch& t) { return t.id() == id; });
    if (it != _touches.end())
        return *it;
    _touches.emplace_back(id);
    return _touches.back();
}

void TouchProcessor::update(Touch& touch, const Input& input, bool fresh) {
    touch.setPosition(input.x, input.y);
    if (fresh)
        touch.setPosition(input.x, input.y);  // no movement from a made-up origin
    touch.setPhase(input.phase);
    touch.setTimestamp(_elapsed);
    // Only these phases look for a new target. Moved and Ended keep the one found at the start,
    // even when the pointer has left it; a miss clears the target.
    if (input.phase == TouchPhase::Hover || input.phase == TouchPhase::Began) {
        DisplayObject* hit = _stage.hitTest(_stage.globalToLocal({input.x, input.y}), true);
        touch.setTarget(hit ? hit->sharedFromThis() : nullptr);
    }
    if (input.phase == TouchPhase::Began) {
        // Each tap is measured from the one before it: nearby starts at 1.0, 1.2 and 1.4 seconds
        // count 1, 2 and 3, and one at 1.8 counts 1 again. The initial _lastTap has a count of 0,
        // so the first touch never continues a series.
        bool again =
            _elapsed - _lastTap.timestamp() < MULTITAP_TIME && _lastTap.tapCount() > 0 &&
            Point::distance({_lastTap.globalX(), _lastTap.globalY()}, {input.x, input.y}) < MULTITAP_DISTANCE;
        touch.setTapCount(again ? _lastTap.tapCount() + 1 : 1);
        _lastTap = touch;
    }
}

void TouchProcessor::dispatch(const std::vector<std::shared_ptr<DisplayObject>>& targets) {
    TouchEvent event(_touches, _shiftKey, _ctrlKey);
    // Every object on the targets' paths hears the event once, even when
    // several touches lead through it.
    std::set<const EventDispatcher*> visited;
    for (const auto& target : targets) {
        // The path is fixed and its objects held before any listener runs, so a listener may
        // remove objects from the tree without disturbing the walk.
        std::vector<std::shared_ptr<DisplayObject>> path;
        for (DisplayObject* o = target.get(); o; o = o->parent()) {
            if (!visited.insert(o).second)
                continue;
            path.push_back(o->sharedFromThis());
        }
        event._target = target.get();
        // One event serves all targets, so a stop on one path is undone before the next.
        event._stopsPropagation = false;
        event._stopsImmediatePropagation = false;
        for (const auto& o : path) {
            o->invokeListeners(event);
            if (event.stopsPropagation())
                break;
        }
    }
}

// Runs after dispatch, so changes made by listeners count. A flag on any ancestor of the mouse's
// target is enough.
void TouchProcessor::updateCursor() {
    _handCursor = false;
    for (const Touch& t : _touches) {
        if (t.id() != MOUSE_ID)
            continue;
        auto target = t.target();
        for (const DisplayObject* o = target.get(); o; o = o->parent()) {
            if (o->useHandCursor()) {
                _handCursor = true;
                return;
            }
        }
    }
}

}  // namespace platform
