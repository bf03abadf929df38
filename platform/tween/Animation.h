#pragma once

#include <memory>
#include <utility>

#include "platform/tween/TweenVars.h"

namespace platform {

class TweenRoot;
class Timeline;

// What tweens, delayed calls and timelines share: a playhead that runs over
// `duration` seconds, `repeat` more times with `repeatDelay` between runs,
// every other run backwards with yoyo; an optional delay before the first
// run; play, pause, reverse, restart, seek and kill; and the notices at both
// ends. Top-level animations get their time from the tweener; animations in
// a timeline get it from the timeline, which alone moves them.
class Animation : public std::enable_shared_from_this<Animation> {
public:
    // Playheads closer than this to a boundary are on it: frame steps of
    // 1/60 s never sum to exact decimal seconds.
    static inline constexpr double EPSILON = 1e-9;

    Animation(const Animation&) = delete;
    Animation& operator=(const Animation&) = delete;
    virtual ~Animation() = default;

    double delay() const { return _vars.delay; }
    double duration() const { return _duration; }
    int repeat() const { return _vars.repeat; }
    double repeatDelay() const { return _vars.repeatDelay; }
    bool yoyo() const { return _vars.yoyo; }
    // Every run and the gaps between; infinite when repeating for ever.
    double totalDuration() const;
    // The playhead, from 0 to totalDuration().
    double totalTime() const { return _time; }

    bool paused() const { return _paused; }
    bool reversed() const { return _reversed; }
    bool killed() const { return _killed; }
    // Moving now: neither paused, killed, waiting out its delay nor ended.
    bool isActive() const;

    // Playback controls; animations inside a timeline follow the timeline
    // and ignore them.
    void play();     // forwards from where the playhead is
    void reverse();  // backwards from where the playhead is
    void pause() { _paused = true; }
    void resume();  // on, in the direction it had
    // Back to the start, playing forwards. The start values read when a
    // tween first ran are kept.
    void restart(bool includeDelay = false);
    // Moves the playhead to a fraction of the whole length (of one run when
    // repeating for ever) and shows that moment. Notices of reaching an end
    // come; the start notice does not.
    void seek(double fraction);
    void setTotalTime(double seconds);
    // Stops for good: no more changes, no more notices.
    virtual void kill();

protected:
    enum class Render { Play, Seek, Silent };

    Animation(std::weak_ptr<TweenRoot> root, TweenVars vars, double duration);

    // First time the playhead is shown: a tween reads its start values.
    virtual void init() {}
    // Leaving the start forwards while playing: a tween takes over properties.
    virtual void starting() {}
    // Shows the moment `time` (0 to duration) of a run.
    virtual void renderCycle(double time, Render mode) = 0;
    // The playhead moved into another run, which it enters at `entryTime`.
    virtual void cycleEntered(double /*entryTime*/) {}
    // Ready to run again from the start, so that zero-length steps fire again.
    virtual void rewind();

    void moveTo(double time, Render mode);
    void advance(double seconds);
    bool needsTime() const { return !_killed && !_paused && !finished(); }
    bool finished() const;
    void attach();
    void setDuration(double duration) { _duration = duration; }
    bool controllable() const { return !_killed && !_nested; }
    static void notify(const std::function<void()>& callback) {
        if (callback)
            callback();
    }

    TweenVars _vars;
    std::weak_ptr<TweenRoot> _root;
    std::weak_ptr<Timeline> _parent;
    double _startTime = 0;  // within the parent timeline
    bool _nested = false;
    bool _attached = false;
    bool _rendered = false;

private:
    friend class TweenRoot;
    friend class Timeline;

    // Which run a playhead falls in and the time within that run.
    std::pair<long long, double> split(double time) const;
    double shown(long long cycle, double local) const;

    double _duration;
    double _time = 0;
    double _delayLeft;
    bool _paused;
    bool _reversed = false;
    bool _killed = false;
    bool _completeFired = false;
};

}  // namespace platform
