#pragma once

namespace dromly {

// The removal pipeline every object leaves the board through.
class DirtyManager {
public:
    // The busy counter: removal steps, obstacles waiting to hand over their
    // last hit and objects around their own animations hold it above 0, and
    // the board is not stable meanwhile. Every write is logged.
    static int counter() { return _counter; }
    static void setCounter(int counter);
    static bool isBusy() { return _counter > 0; }

private:
    static inline int _counter = 0;
};

}  // namespace dromly
