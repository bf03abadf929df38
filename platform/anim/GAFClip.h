#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/anim/BundleTimeline.h"
#include "platform/display/Animatable.h"
#include "platform/display/Sprite.h"

namespace platform {

class Bundle;
class TextField;

// The playable clip of one bundle timeline. Its children (images and
// nested clips, named by their ids) take each frame's states; nested clips
// loop on their own frames on the same clock.
//
// A clip moves on the frame clock: once on the stage it advances with the
// stage's juggler (nested clips through their parent), at the bundle's
// frame rate times its speed. It plays a range of frames, a named sequence
// or else the whole timeline, and sends "complete" each time the last frame
// of the range has had its time: a looping clip then starts the range
// again, a clip that does not loop rests on the last frame. Played in
// reverse, the range runs from its last frame to its first, and "complete"
// comes when the first has had its time. Frames are counted from 0.
//
// A clip whose owner drives it (setOwnerDriven) never joins the juggler:
// it moves only by the owner's advanceTime, on the stage or off it.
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
    bool reversed() const { return _reversed; }
    // Turns the direction from the frame shown; the range stays.
    void setReversed(bool reversed) { _reversed = reversed; }
    bool ownerDriven() const { return _ownerDriven; }
    void setOwnerDriven(bool ownerDriven);

    // Plays on from where the clip is; from the range's start (its end, in
    // reverse) when a clip that does not loop had come to its end.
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
    // Plays the sequence from its first frame (its last, in reverse) at the
    // speed given; false, and nothing changes, for an unknown sequence or a
    // bad speed.
    bool playSequence(const std::string& id, double speed = 1, bool reverse = false);

    // The texture of a named custom region of this clip's timeline.
    TexturePtr customRegion(const std::string& name) const { return _timeline->region(name); }
    // A nested clip by child id; none when the child is an image or unknown.
    std::shared_ptr<GAFClip> nestedClip(const std::string& childId) const;
    // Keeps a child hidden whatever the frames say (an owner's choice, such
    // as an accessory the object lacks), or lets the frames show it again.
    void setChildHidden(const std::string& childId, bool hidden);
    // A text box by child id; none when the child is not one. The text stays
    // what the game wrote into it, whatever frame is shown.
    std::shared_ptr<TextField> textField(const std::string& childId) const;

    void advanceTime(double seconds) override;
    void dispose() override;

private:
    struct Part {
        DisplayObjectPtr object;
        std::shared_ptr<GAFClip> nested;
        bool shown = false;
        bool hidden = false;
    };

    void setNested() { _nested = true; }
    void onAddedToStage(Event& event);
    void onRemovedFromStage(Event& event);
    void moveTo(int frame);
    void showFrame(int frame);
    // Moves the playhead on by whole frames; true when the range's end passed.
    bool step(long long frames);
    // The frames a play starts from and ends on, in the playing direction.
    int firstFrame() const { return _reversed ? _rangeEnd : _rangeStart; }
    int lastFrame() const { return _reversed ? _rangeStart : _rangeEnd; }
    bool joinsJuggler() const { return !_nested && !_ownerDriven; }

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
    bool _reversed = false;
    bool _nested = false;
    bool _ownerDriven = false;
};

using GAFClipPtr = std::shared_ptr<GAFClip>;

}  // namespace platform
