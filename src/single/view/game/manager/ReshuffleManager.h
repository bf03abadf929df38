#pragma once

#include "platform/signal/Signal.h"

namespace dromly {

class GameFieldView;

// Keeps the player from being stuck: a board that settles with no possible
// move is rearranged. The search and the rearrangement come with the
// reshuffle itself; until then every board counts as having a move and no run
// is ever requested.
class ReshuffleManager {
public:
    explicit ReshuffleManager(GameFieldView* gameFieldView);
    ReshuffleManager(const ReshuffleManager&) = delete;
    ReshuffleManager& operator=(const ReshuffleManager&) = delete;

    // Every frame in which physics is not held.
    void processReshuffleObjects(double /*seconds*/ = 4.5) {}
    // Some pair of touching pieces makes a move.
    bool hasMatches() const { return true; }
    // The rearrangement; `fast` at the level build, without sound or bag.
    void reshuffleObjects(bool /*fast*/) {}
    platform::Signal<>& signalComplete() { return _signalComplete; }

    // A run is requested or under way: the board is not stable meanwhile.
    static bool isInProgress() { return _isInProgress; }

    void dispose();

private:
    GameFieldView* _gameFieldView;
    platform::Signal<> _signalComplete;
    static inline bool _isInProgress = false;
};

}  // namespace dromly
