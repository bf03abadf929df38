/*
 * Plays a list of textures by time. advanceTime adds the step to _currentTime, wraps or stops it
 * at the total, finds the frame for that time and shows it through Image::setTexture. Edits and
 * jumps keep _currentFrame a valid index, since showFrame uses it unchecked. COMPLETE goes out
 * last, when a listener already sees the new frame and time.
 */
#include "platform/display/MovieClip.h"

#include <algorithm>
#include <stdexcept>

namespace platform {

namespace {

const TexturePtr& firstOf(const std::vector<TexturePtr>& textures) {
    if (textures.empty() || !textures.front())
        throw std::invalid_argument("MovieClip: no frames");
    return textures.front();
}

}  // namespace

// firstOf runs before Image is built, so an empty list or a null first texture throws early; _fps
// must be set before addFrame derives durations from it.
MovieClip::MovieClip(const std::vector<TexturePtr>& textures, float fps)
    : Image(firstOf(textures)), _fps(fps > 0 ? fps : 12) {
    for (const auto& t : textures)
        addFrame(t);
}

void MovieClip::addFrame(TexturePtr texture, double duration) {
    addFrameAt(numFrames(), std::move(texture), duration);
}

void MovieClip::addFrameAt(int index, TexturePtr texture, double duration) {
    if (!texture)
        throw std::invalid_argument("MovieClip: no texture");
    if (index < 0 || index > numFrames())
        throw std::out_of_range("MovieClip: frame index out of range");
    // Zero is a valid duration; such a frame is passed over while advancing unless it is the last.
    if (duration < 0)
        duration = 1.0 / _fps;
    _frames.insert(_frames.begin() + index, Frame{std::move(texture), duration});
    // An insertion at or before the shown frame pushes it up one place, so the index follows; the
    // very first frame has nothing to shift.
    if (index <= _currentFrame && numFrames() > 1) {
        _currentFrame = std::min(_currentFrame + 1, numFrames() - 1);
    }
    showFrame(_currentFrame);
}

void MovieClip::removeFrameAt(int index) {
    if (index < 0 || index >= numFrames())
        throw std::out_of_range("MovieClip: frame index out of range");
    if (numFrames() == 1)
        return;
    _frames.erase(_frames.begin() + index);
    if (_currentFrame >= numFrames())
        _currentFrame = numFrames() - 1;
    showFrame(_currentFrame);
}

TexturePtr MovieClip::getFrameTexture(int index) const {
    if (index < 0 || index >= numFrames())
        return nullptr;
    return _frames[index].texture;
}

void MovieClip::setFrameTexture(int index, TexturePtr texture) {
    if (index < 0 || index >= numFrames() || !texture)
        return;
    _frames[index].texture = std::move(texture);
    if (index == _currentFrame)
        showFrame(index);
}

double MovieClip::getFrameDuration(int index) const {
    if (index < 0 || index >= numFrames())
        return 0;
    return _frames[index].duration;
}

void MovieClip::setFrameDuration(int index, double seconds) {
    if (index < 0 || index >= numFrames() || seconds < 0)
        return;
    _frames[index].duration = seconds;
}

void MovieClip::setFps(float fps) {
    if (fps <= 0)
        return;
    _fps = fps;
    for (Frame& f : _frames)
        f.duration = 1.0 / fps;
    // The old time no longer fits the new durations; going to the frame's start keeps the same
    // frame showing.
    _currentTime = frameStart(_currentFrame);
}

void MovieClip::setCurrentFrame(int frame) {
    frame = std::clamp(frame, 0, numFrames() - 1);
    _currentTime = frameStart(frame);
    showFrame(frame);
}

double MovieClip::totalTime() const {
    double total = 0;
    for (const Frame& f : _frames)
        total += f.duration;
    return total;
}

void MovieClip::stop() {
    _playing = false;
    setCurrentFrame(0);
}

double MovieClip::frameStart(int index) const {
    double t = 0;
    for (int i = 0; i < index; ++i)
        t += _frames[i].duration;
    return t;
}

void MovieClip::showFrame(int index) {
    _currentFrame = index;
    setTexture(_frames[index].texture);
}

void MovieClip::advanceTime(double seconds) {
    double total = totalTime();
    if (!_playing || seconds <= 0 || total <= 0)
        return;
    if (isComplete())
        return;
    // A clip that finished without looping and was then set to loop starts afresh; otherwise the
    // finished round would be counted again.
    if (_loop && _currentTime >= total)
        _currentTime = 0;
    _currentTime += seconds;
    int rounds = 0;
    if (_currentTime >= total) {
        if (_loop) {
            // Three frames of 0.25 s at time 0.5 with a step of 1.25 reach 1.75: two rounds, 0.25
            // left, which shows frame 1.
            rounds = static_cast<int>(_currentTime / total);
            _currentTime -= rounds * total;
        } else {
            _currentTime = total;
            rounds = 1;
        }
    }
    int frame = 0;
    double start = 0;
    // A time exactly on a border belongs to the later frame; the bound keeps a finished clip on
    // its last one.
    while (frame < numFrames() - 1 && start + _frames[frame].duration <= _currentTime) {
        start += _frames[frame].duration;
        ++frame;
    }
    showFrame(frame);
    // Once per call at most, whatever rounds a long step covered: a listener
    // can react to the end without a flood after a stall.
    if (rounds > 0)
        dispatchEventWith(Event::COMPLETE);
}

}  // namespace platform
