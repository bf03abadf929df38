#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/anim/BundleTimeline.h"
#include "platform/display/Animatable.h"
#include "platform/display/Sprite.h"

namespace platform {

class Bundle;

// The playable clip of one bundle timeline. Its children (images and
// nested clips, named by their ids) take each frame's states; nested clips
// loop on their own frames on the same clock.
//
// A clip moves on the frame clock: once on the stage it advances with the
// stage's juggler (nested clips through their parent), at the bundle's
// frame rate times its speed. It plays a range of frames, a named sequence
// or else the whole timeline, and sends "complete" each time the last frame
// of the range has had its time: a looping clip then starts the range
// again, a clip that does not loop rests on the last frame. Frames are
// counted from 0.
class GAFClip : public Sprite, public Animatable {
public:
    // A new clip shows frame 0 and plays once it is on the stage.
    GAFClip(const Bundle& bundle, std::shared_ptr<const BundleTimeline> timeline);

    const BundleTimeline& timeline() const { return *_timeline; }
    const std::string& timelineId() const { return _timeline->id(); }
    int numFrames() const { return _timeline->numFrames(); }
    int currentFrame() const { return _currentFrame; }
    float frameRate() const { return _frameRate; }
    // The sequence playing; empty while the range is the whole timeline.
    const std::string& currentSequence() const { return _sequence; }

    bool loop() const { return _loop; }
    void setLoop(bool loop) { _loop = loop; }
    double speed() const { return _speed; }
    // A multiple of the frame rate; negative or not a number is ignored.
    void setSpeed(double speed);
    bool isPlaying() const { return _playing; }

    // Plays on from where the clip is; from the range's start when a clip
    // that does not loop had come to its end.
    void play();
    // Stays on the frame it shows.
    void stop();
    // Out-of-range frames are clamped. Both leave any sequence: the range
    // becomes the whole timeline.
    void gotoAndStop(int frame);
    void gotoAndPlay(int frame);
    // False, and nothing changes, for an unknown label.
    bool gotoAndStop(const std::string& label);
    bool gotoAndPlay(const std::string& label);
    // Plays the sequence from its first frame at the speed given; false,
    // and nothing changes, for an unknown sequence or a bad speed.
    bool playSequence(const std::string& id, double speed = 1);

    // The texture of a named custom region of this clip's timeline.
    TexturePtr customRegion(const std::string& name) const { return _timeline->region(name); }
    // A nested clip by child id; none when the child is an image or unknown.
    std::shared_ptr<GAFClip> nestedClip(const std::string& childId) const;

    void advanceTime(double seconds) override;
    void dispose() override;

private:
    struct Part {
        DisplayObjectPtr object;
        std::shared_ptr<GAFClip> nested;
        bool shown = false;
    };

    void setNested() { _nested = true; }
    void onAddedToStage(Event& event);
    void onRemovedFromStage(Event& event);
    void moveTo(int frame);
    void showFrame(int frame);
    // Moves the playhead on by whole frames; true when the range's end passed.
    bool step(long long frames);
    int rangeStart() const { return _rangeStart; }
    int rangeEnd() const { return _rangeEnd; }

    std::shared_ptr<const BundleTimeline> _timeline;
    float _frameRate;
    std::vector<Part> _parts;
    int _currentFrame = 0;
    int _rangeStart = 0;
    int _rangeEnd = 0;
    std::string _sequence;
    double _elapsed = 0;
    double _speed = 1;
    bool _loop = true;
    bool _playing = true;
    bool _ended = false;
    bool _nested = false;
};

using GAFClipPtr = std::shared_ptr<GAFClip>;

}  // namespace platform
