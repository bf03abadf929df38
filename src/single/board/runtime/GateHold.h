#pragma once

namespace dromly {

// The board's three shared gates held for a fixed time: the board lock (no
// tap), the physics pause (no falling, no refill) and the removal's busy
// count (the board is not stable). Blasts and combinations take them and give
// each back after their own time, from a call that is not cancelled with the
// board's managers, so that every hold keeps its one release.
//
// A release that comes after a new level has started finds counters that
// level reset: it is logged and ignored, as is a release that would take a
// counter below 0.
class GateHold {
public:
    struct Gates {
        bool lockBoard = false;
        bool forcePause = false;
        bool dirtyCounter = false;
    };

    // Takes the gates now and gives them back `seconds` from now.
    static void holdFor(const Gates& gates, double seconds);
    // A new level begins: releases of the levels before lapse.
    static void beginLevel() { ++_level; }

private:
    static void take(const Gates& gates);
    static void give(const Gates& gates, unsigned level);
    static inline unsigned _level = 0;
};

}  // namespace dromly
