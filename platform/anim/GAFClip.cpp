/*
 * Turns a bundle timeline into live display objects and moves through its frames as time passes.
 * The constructor makes one part per timeline child, in the same order, and showFrame uses a
 * frame's states to place, show and stack those parts. Time arrives in advanceTime, which passes
 * it on to the shown nested clips, gathers it into whole frames and leaves the playhead to step.
 * The goto and sequence methods instead set the range first and then jump through moveTo. Only a
 * clip that is neither nested nor owner driven enters the stage's juggler.
 */
#include "platform/anim/GAFClip.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/Bundle.h"
#include "platform/display/Image.h"
#include "platform/display/SpareList.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"

namespace platform {
namespace {

// Frame times are sums of 1/60 s steps; without a little slack the frame a
// step lands exactly on would come one step late.
constexpr double FRAME_SLACK = 1e-6;
// Steps further than this at once are no different from this many.
constexpr double MAX_STEP_FRAMES = 1e9;

std::shared_ptr<TextField> textFieldOf(const BundleTimeline::Text& text) {
    auto field = std::make_shared<TextField>(text.width, text.height, "", text.font, text.size, text.color);
    field->setHAlign(text.align);
    field->setVAlign(VAlign::CENTER);
    return field;
}

}  // namespace

// The parts must keep the order of the timeline's children, since showFrame uses a state's child
// number as an index into both lists. That is why even a child whose timeline is not found gets a
// part, with an empty sprite in it.
GAFClip::GAFClip(const Bundle& bundle, std::shared_ptr<const BundleTimeline> timeline)
    : _timeline(std::move(timeline)), _frameRate(bundle.frameRate()) {
    // An empty timeline gets the range 0 to 0, so the clamp in gotoAndPlay still has valid bounds;
    // its frame 0 has no states and shows nothing.
    _rangeEnd = std::max(0, numFrames() - 1);
    for (const BundleTimeline::Child& child : _timeline->children()) {
        Part part;
        if (child.texture) {
            part.object = std::make_shared<Image>(child.texture);
        } else if (child.text) {
            part.object = textFieldOf(*child.text);
        } else if (auto nested = bundle.timeline(child.timeline)) {
            part.nested = std::make_shared<GAFClip>(bundle, nested);
            // Set before any stage event can reach the nested clip; otherwise it would join the
            // juggler and be advanced twice, once there and once by this clip.
            part.nested->setNested();
            part.object = part.nested;
        } else {
            // Only a bundle disposed while its clips were made gets here.
            part.object = std::make_shared<Sprite>();
        }
        part.object->setName(child.id);
        part.object->setVisible(false);
        addChild(part.object);
        _parts.push_back(std::move(part));
    }
    showFrame(0);
    addEventListener(Event::ADDED_TO_STAGE, this, &GAFClip::onAddedToStage);
    addEventListener(Event::REMOVED_FROM_STAGE, this, &GAFClip::onRemovedFromStage);
}

void GAFClip::setSpeed(double speed) {
    if (speed >= 0 && std::isfinite(speed))
        _speed = speed;
}

void GAFClip::setOwnerDriven(bool ownerDriven) {
    // The flag is stored even off the stage, where there is no juggler to join or leave;
    // onAddedToStage reads it later.
    _ownerDriven = ownerDriven;
    Stage* s = stage();
    if (!s || _nested)
        return;
    if (ownerDriven)
        s->juggler().remove(static_cast<Animatable*>(this));
    else
        s->juggler().add(std::dynamic_pointer_cast<GAFClip>(sharedFromThis()));
}

void GAFClip::play() {
    // _ended is set only when a clip that does not loop runs out its range, so a clip halted by
    // stop() goes on from its frame with its part of a frame kept.
    if (_ended)
        moveTo(firstFrame());
    _ended = false;
    _playing = true;
}

void GAFClip::stop() {
    _playing = false;
}

void GAFClip::gotoAndStop(int frame) {
    // Goes through gotoAndPlay for the reset of range and sequence. As _ended is cleared too, a
    // later play() continues from this frame.
    gotoAndPlay(frame);
    _playing = false;
}

// Speed, direction and looping stay as they were; only the range, the sequence and the position
// change.
void GAFClip::gotoAndPlay(int frame) {
    _sequence.clear();
    _rangeStart = 0;
    _rangeEnd = std::max(0, numFrames() - 1);
    _ended = false;
    _playing = true;
    moveTo(std::clamp(frame, _rangeStart, _rangeEnd));
}

bool GAFClip::gotoAndStop(const std::string& label) {
    int frame = _timeline->labelFrame(label);
    if (frame < 0)
        return false;
    gotoAndStop(frame);
    return true;
}

bool GAFClip::gotoAndPlay(const std::string& label) {
    int frame = _timeline->labelFrame(label);
    if (frame < 0)
        return false;
    gotoAndPlay(frame);
    return true;
}

bool GAFClip::playSequence(const std::string& id, double speed, bool reverse) {
    const BundleTimeline::Sequence* sequence = _timeline->sequence(id);
    // Written as a negated test so that a NaN speed, which fails every comparison, is refused too.
    // It comes before any assignment, so a refusal leaves the clip untouched.
    if (!sequence || !(speed >= 0 && std::isfinite(speed)))
        return false;
    _sequence = id;
    _rangeStart = sequence->start;
    _rangeEnd = sequence->end;
    _speed = speed;
    _reversed = reverse;
    _ended = false;
    _playing = true;
    // Must follow the range and the direction, because firstFrame() reads both: for a sequence
    // from 10 to 19 it gives 10 forwards and 19 in reverse.
    moveTo(firstFrame());
    return true;
}

std::shared_ptr<GAFClip> GAFClip::nestedClip(const std::string& childId) const {
    for (const Part& part : _parts) {
        if (part.nested && part.object->name() == childId)
            return part.nested;
    }
    return nullptr;
}

std::shared_ptr<TextField> GAFClip::textField(const std::string& childId) const {
    for (const Part& part : _parts) {
        if (part.object->name() == childId)
            return std::dynamic_pointer_cast<TextField>(part.object);
    }
    return nullptr;
}

void GAFClip::setChildHidden(const std::string& childId, bool hidden) {
    for (Part& part : _parts) {
        if (part.object->name() != childId)
            continue;
        // Kept apart from shown, which goes on following the frames, so that lifting the hiding
        // shows the child at once if the current frame has it.
        part.hidden = hidden;
        part.object->setVisible(part.shown && !hidden);
    }
}

void GAFClip::advanceTime(double seconds) {
    double scaled = seconds * _speed;
    // The test on scaled also turns away NaN, and a speed of 0 freezes the nested clips along with
    // this one.
    if (disposed() || !(scaled > 0) || !std::isfinite(scaled))
        return;
    // Nested clips first: one that this step shows again starts on its frame 0.
    for (const Part& part : _parts) {
        // Nested clips get time already scaled by this clip's speed and apply their own on top: 2
        // here and 0.5 there give normal speed. They run even while this clip is stopped, and
        // while an owner hides them.
        if (part.nested && part.shown)
            part.nested->advanceTime(scaled);
    }
    if (!_playing)
        return;
    // At 24 frames per second a step of 1/60 s adds 0.4 of a frame, so the third step reaches 1.2:
    // the clip moves one frame and keeps 0.2.
    _elapsed += scaled * _frameRate;
    double whole = std::floor(_elapsed + FRAME_SLACK);
    if (whole < 1)
        return;
    // With the slack, 0.9999999 counts as a whole frame and would leave a value just below 0,
    // hence the floor at 0.
    _elapsed = std::max(0.0, _elapsed - whole);
    // The cap keeps the cast to an integer within range. The event goes out last, once per call
    // however many times the range wrapped, so a listener may jump elsewhere without its choice
    // being overwritten.
    if (step(static_cast<long long>(std::min(whole, MAX_STEP_FRAMES))))
        dispatchEventWith(Event::COMPLETE);
}

// On a looping range of 0 to 9, three frames from frame 8 go like this: one frame is left before
// the end, two are used up to reach frame 9 and leave it, the playhead returns to 0, and the last
// one moves it to 1.
bool GAFClip::step(long long frames) {
    const long long length = _rangeEnd - _rangeStart + 1;
    const int direction = _reversed ? -1 : 1;
    bool completed = false;
    int frame = _currentFrame;
    while (frames > 0) {
        long long toEnd = (lastFrame() - frame) * direction;
        if (frames <= toEnd) {
            frame += static_cast<int>(frames) * direction;
            break;
        }
        // The last frame has had its time.
        frames -= toEnd + 1;
        completed = true;
        if (!_loop) {
            frame = lastFrame();
            _playing = false;
            _ended = true;
            _elapsed = 0;
            break;
        }
        frame = firstFrame();
        // Whole rounds change nothing, so after this the rest is shorter than the range and one
        // more pass at most ends the loop.
        frames %= length;
    }
    // A wrap that lands on the same frame is not shown again.
    if (frame != _currentFrame) {
        _currentFrame = frame;
        showFrame(frame);
    }
    return completed;
}

void GAFClip::dispose() {
    _playing = false;
    // Done before the base class disposes the object, while the stage can still be asked for.
    if (Stage* s = stage(); s && joinsJuggler())
        s->juggler().remove(static_cast<Animatable*>(this));
    Sprite::dispose();
}

void GAFClip::onAddedToStage(Event&) {
    if (!joinsJuggler())
        return;
    if (Stage* s = stage())
        s->juggler().add(std::dynamic_pointer_cast<GAFClip>(sharedFromThis()));
}

void GAFClip::onRemovedFromStage(Event&) {
    if (Stage* s = stage(); s && joinsJuggler())
        s->juggler().remove(static_cast<Animatable*>(this));
}

void GAFClip::moveTo(int frame) {
    _elapsed = 0;
    _currentFrame = frame;
    showFrame(frame);
}

// Shown flags are saved before they are cleared, so a nested clip present in the previous frame
// too plays on, while one that newly appears restarts at its frame 0.
void GAFClip::showFrame(int frame) {
    SpareList<bool> wasShown;
    for (Part& part : _parts) {
        wasShown->push_back(part.shown);
        part.shown = false;
    }
    int index = 0;
    for (const BundleTimeline::State& state : _timeline->frame(frame)) {
        Part& part = _parts[static_cast<size_t>(state.child)];
        DisplayObject& object = *part.object;
        object.setTransformationMatrix(state.matrix);
        object.setAlpha(state.alpha);
        object.setVisible(!part.hidden);
        if (auto* image = dynamic_cast<Image*>(&object)) {
            // A state without a texture goes back to the child's own, undoing a swap made by an
            // earlier frame.
            const TexturePtr& texture = state.texture
                                            ? state.texture
                                            : _timeline->children()[static_cast<size_t>(state.child)].texture;
            if (texture && image->texture() != texture) {
                image->setTexture(texture);
                image->readjustSize();
            }
        }
        if (part.nested && !(*wasShown)[static_cast<size_t>(state.child)])
            part.nested->gotoAndPlay(0);
        part.shown = true;
        // States come back to front, so counting up stacks them: a frame listing child 2 and then
        // child 0 puts 2 at index 0 and 0 at index 1.
        setChildIndex(&object, index++);
    }
    for (Part& part : _parts) {
        if (!part.shown)
            part.object->setVisible(false);
    }
}

}  // namespace platform
