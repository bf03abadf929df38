#include "single/board/runtime/GafClipPort.h"

#include <utility>

#include "core/utils/LogUtil.h"
#include "platform/clock/Clock.h"
#include "platform/display/Event.h"
#include "platform/display/EventListener.h"
#include "single/board/runtime/BoardRuntime.h"

namespace dromly {

GafClipPort::GafClipPort(platform::GAFClipPtr clip) : _clip(std::move(clip)), _standIn(_clip->timelineId()) {
    _clip->setOwnerDriven(true);
    _clip->addEventListener(platform::Event::COMPLETE,
                            platform::EventListener(this, &GafClipPort::onClipComplete));
    _frame = BoardRuntime::clock().onFrame().add(
        [this](double seconds) {
            // clip() hands the clip out, so it may be disposed elsewhere while this subscription
            // still runs.
            if (!_clip->disposed())
                _clip->advanceTime(seconds);
        },
        lifetime());
    _standIn.onComplete().add([this] { complete(); }, lifetime());
}

GafClipPort::~GafClipPort() {
    _frame.disconnect();
}

void GafClipPort::gotoAndStop(int frame) {
    stopStandIn();
    _clip->gotoAndStop(clipFrame(frame));
}

void GafClipPort::gotoAndPlay(int frame) {
    stopStandIn();
    // Forward play is promised even after a sequence played in reverse.
    _clip->setReversed(false);
    _clip->gotoAndPlay(clipFrame(frame));
}

void GafClipPort::gotoAndStop(const std::string& label) {
    stopStandIn();
    if (!_clip->gotoAndStop(label))
        reportMissing("label", label);
}

void GafClipPort::gotoAndPlay(const std::string& label) {
    stopStandIn();
    _clip->setReversed(false);
    if (_clip->gotoAndPlay(label))
        return;
    reportMissing("label", label);
    _clip->stop();
    playStandIn("");
}

void GafClipPort::play() {
    if (_standInActive) {
        _standIn.play();
        return;
    }
    _clip->play();
}

void GafClipPort::stop() {
    _standIn.stop();
    _clip->stop();
}

void GafClipPort::setLoop(bool loop) {
    _clip->setLoop(loop);
    _standIn.setLoop(loop);
}

// Asking 60 of a clip made at 30 gives speed 2. A rate of zero or below, on either side, leaves
// the speed alone.
void GafClipPort::setFrameRate(double framesPerSecond) {
    // The bundle says at what rate its frames were made; the clip plays a
    // multiple of it.
    if (framesPerSecond > 0 && _clip->frameRate() > 0)
        _clip->setSpeed(framesPerSecond / _clip->frameRate());
}

void GafClipPort::clearSequence() {
    stopStandIn();
    // Leaving the sequence without moving: the clip's range becomes its whole timeline.
    const bool playing = _clip->isPlaying();
    // The current frame already counts from 0, so clipFrame is not applied.
    _clip->gotoAndPlay(_clip->currentFrame());
    if (!playing)
        _clip->stop();
}

const std::string& GafClipPort::currentSequence() const {
    return _standInActive ? _standIn.currentSequence() : _clip->currentSequence();
}

void GafClipPort::playSequence(const std::string& sequence, bool reverse) {
    stopStandIn();
    // The present speed is handed back in, so a rate set through setFrameRate holds for the
    // sequence.
    if (_clip->playSequence(sequence, _clip->speed(), reverse))
        return;
    reportMissing("sequence", sequence);
    _clip->stop();
    playStandIn(sequence);
}

void GafClipPort::dispose() {
    if (disposed())
        return;
    // Frames are cut off first so nothing advances the clip during teardown. The base comes last:
    // it ends the lifetime that disposed() reads.
    _frame.disconnect();
    _standIn.dispose();
    _clip->removeEventListeners(platform::Event::COMPLETE);
    _clip->removeFromParent();
    _clip->dispose();
    ClipPort::dispose();
}

void GafClipPort::onClipComplete(platform::Event&) {
    complete();
}

void GafClipPort::reportMissing(const std::string& kind, const std::string& what) const {
    if (BoardRuntime::firstReport(name() + "/" + kind + "/" + what))
        LogUtil::log("GafClipPort", "missing " + kind, name(), what);
}

void GafClipPort::playStandIn(const std::string& sequence) {
    _standInActive = true;
    // Must come before playSequence, which reads the loop flag to decide whether to schedule an
    // end.
    _standIn.setLoop(_clip->loop());
    _standIn.playSequence(sequence);
}

void GafClipPort::stopStandIn() {
    _standInActive = false;
    _standIn.stop();
}

}  // namespace dromly
