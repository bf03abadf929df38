#pragma once

#include "platform/signal/Signal.h"

namespace dromly {

// The completion of a move's stage: a manager whose stage the move awaits
// signals exactly once per run, possibly before the call that started the run
// returns. The move subscribes for one notification before it starts the
// stage; the results travel in shared state, not in the signal.
class StageCompletion {
public:
    platform::Signal<>& signal() { return _signal; }
    // A run starts: it may signal again.
    void startRun() { _completed = false; }
    // The run is done; a second call in the same run does nothing.
    void complete() {
        if (_completed)
            return;
        _completed = true;
        _signal.dispatch();
    }
    void dispose() { _signal.removeAll(); }

private:
    platform::Signal<> _signal;
    bool _completed = false;
};

}  // namespace dromly
