/*
 * Keeps a length or an error text, and turns an accepted play request into a channel that counts
 * as started only if the starter takes it.
 */
#include "platform/audio/NullSound.h"

#include <algorithm>

#include "platform/audio/NullChannel.h"

namespace platform {

NullSound::NullSound(double lengthMs, std::string error, Starter starter)
    : _length(error.empty() ? std::max(lengthMs, 0.0) : 0),
      _error(std::move(error)),
      _starter(std::move(starter)) {
    // A given error text is kept; a length of -5 without one is clamped to 0 and fails here.
    if (_error.empty() && _length <= 0)
        _error = "sound holds no samples";
}

std::shared_ptr<SoundChannel> NullSound::play(double startMs, int loops) {
    if (failed() || startMs < 0 || startMs >= _length)
        return nullptr;
    auto channel = std::make_shared<NullChannel>(_length, startMs, std::max(loops, 1));
    return _starter(channel) ? channel : nullptr;
}

}  // namespace platform
