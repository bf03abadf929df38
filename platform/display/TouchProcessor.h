#pragma once

#include <deque>
#include <memory>
#include <vector>

#include "platform/display/Touch.h"

namespace platform {

class DisplayObject;
class Stage;

// Turns raw input into touch events on the stage's objects. Input is
// injected here (by the window, or directly by tests and bots) in stage
// coordinates and processed on the next advanceTime, one state change per
// touch at a time, so fast sequences keep their order.
class TouchProcessor {
public:
    static inline const int MOUSE_ID = 0;
    static inline double MULTITAP_TIME = 0.3;
    static inline float MULTITAP_DISTANCE = 25;

    explicit TouchProcessor(Stage& stage) : _stage(stage) {}

    void enqueue(int touchId, TouchPhase phase, float stageX, float stageY);
    // The mouse pointer has left the window: whatever it hovered is told.
    void enqueueMouseLeftStage();
    void enqueueWheel(float stageX, float stageY, float delta);
    void setModifiers(bool shiftKey, bool ctrlKey);

    void advanceTime(double seconds);

    const std::vector<Touch>& touches() const { return _touches; }
    // Whether the pointer rests on something that asks for a hand cursor.
    bool handCursor() const { return _handCursor; }
    // Forgets every touch (lost focus, stage cleared).
    void cancelTouches();

private:
    struct Input {
        int id;
        TouchPhase phase;
        float x;
        float y;
    };
    struct Wheel {
        float x;
        float y;
        float delta;
    };

    void processTouches(const std::vector<Input>& batch);
    Touch& touchFor(int id);
    void update(Touch& touch, const Input& input, bool fresh);
    void dispatch(const std::vector<std::shared_ptr<DisplayObject>>& targets);
    void updateCursor();

    Stage& _stage;
    std::deque<Input> _queue;
    std::deque<Wheel> _wheels;
    std::vector<Touch> _touches;
    double _elapsed = 0;
    bool _shiftKey = false;
    bool _ctrlKey = false;
    bool _handCursor = false;
    // Where the last tap began, for counting taps in a row.
    Touch _lastTap{-1};
};

}  // namespace platform
