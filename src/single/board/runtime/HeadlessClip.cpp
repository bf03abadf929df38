/*
 * Stands in for an animation with a timer: start() schedules one delayed call for the current
 * sequence's length, and end() turns it into the completion. Starting or stopping kills the
 * pending call first, so an abandoned play never completes.
 */
#include "single/board/runtime/HeadlessClip.h"

#include "platform/tween/Tweener.h"
#include "single/board/runtime/BoardRuntime.h"

namespace dromly {

HeadlessClip::HeadlessClip(std::string name) : _name(std::move(name)) {}

HeadlessClip::~HeadlessClip() {
    cancelEnd();
}

void HeadlessClip::setSequenceLength(const std::string& sequence, double seconds) {
    _lengths[sequence] = seconds;
}

void HeadlessClip::gotoAndStop(int) {
    _sequence.clear();
    stop();
}

void HeadlessClip::gotoAndPlay(int) {
    _sequence.clear();
    start();
}

void HeadlessClip::gotoAndStop(const std::string&) {
    gotoAndStop(1);
}

void HeadlessClip::gotoAndPlay(const std::string&) {
    gotoAndPlay(1);
}

void HeadlessClip::play() {
    // A clip already playing keeps its timer; starting again would push its end back.
    if (!_playing)
        start();
}

void HeadlessClip::stop() {
    cancelEnd();
    _playing = false;
}

void HeadlessClip::playSequence(const std::string& sequence, bool) {
    _sequence = sequence;
    start();
}

void HeadlessClip::dispose() {
    stop();
    ClipPort::dispose();
}

void HeadlessClip::start() {
    cancelEnd();
    if (disposed())
        return;
    _playing = true;
    // A looping play schedules no end and stays playing until stopped.
    if (_loop)
        return;
    auto length = _lengths.find(_sequence);
    // A sequence with no set length ends on the next frame.
    double seconds = length == _lengths.end() ? 0 : length->second;
    _pendingEnd = BoardRuntime::tweener().delayedCall(
        seconds, [this] { end(); }, this, lifetime());
}

void HeadlessClip::cancelEnd() {
    if (_pendingEnd)
        _pendingEnd->kill();
    _pendingEnd.reset();
}

void HeadlessClip::end() {
    _pendingEnd.reset();
    // A loop asked for meanwhile plays on for ever.
    if (_loop)
        return;
    // Cleared before the signal, so a listener may start the next play from inside it.
    _playing = false;
    complete();
}

}  // namespace dromly
