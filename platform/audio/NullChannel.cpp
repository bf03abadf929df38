/*
 * Adds up elapsed time against a total fixed at construction.
 */
#include "platform/audio/NullChannel.h"

#include <cmath>

namespace platform {

// Only the first repetition is shortened by the start: length 1000, start 200 and 3 loops give 800
// + 2000 = 2800.
NullChannel::NullChannel(double lengthMs, double startMs, int loops)
    : _length(lengthMs), _start(startMs), _duration(lengthMs - startMs + lengthMs * (loops - 1)) {}

double NullChannel::position() const {
    if (_over)
        return 0;
    return std::fmod(_start + _elapsed, _length);
}

bool NullChannel::advance(double elapsedMs) {
    if (_over)
        return false;
    _elapsed += elapsedMs;
    if (_elapsed < _duration)
        return false;
    _over = true;
    return true;
}

}  // namespace platform
