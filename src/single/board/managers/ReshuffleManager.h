#pragma once

#include <string>
#include <vector>

#include "platform/display/Point.h"
#include "platform/signal/Lifetime.h"
#include "platform/signal/Signal.h"
#include "single/board/objects/AbstractGameObject.h"

namespace dromly {

class GameFieldView;

// Keeps the player from being stuck. When the board settles with no move
// (no two touching pieces of one colour, no bomb to tap), the plain cubes
// are rearranged so that a group of two exists, flying into a bag and back;
// when no such group can be set up the level ends with "endBlow". A level
// that reshuffles at every settling does so whenever its board settles
// without a bomb on it. A level laid out without a move is rearranged at
// once at its build, fast and silently.
//
// A run: the request (the sound), the rearrangement 1 s later, completion
// 1.2 x the run's time after that; every step is a call of the manager's
// own, on the board's clock, and lapses when the manager is disposed. The
// board model is rearranged at once; each moved cube stays blocked until its
// flight back into its cell ends, at the same time with or without a view.
// The bag and the flights are drawn only with one.
class ReshuffleManager {
public:
    using Objects = std::vector<GameObjectPtr>;

    // The run's time scale in seconds: a normal run, a fast one.
    static constexpr double NORMAL_TIME = 4.5;
    static constexpr double FAST_TIME = 0.1;
    // Seconds from the request to the rearrangement.
    static constexpr double REQUEST_DELAY = 1;
    // The run completes this many times its time after the rearrangement.
    static constexpr double COMPLETION_FACTOR = 1.2;
    // A slow flight waits 0.4 s plus up to 0.6 s, then takes 1.2 s to the
    // bag, 1.1 s in it and 1.1 s back.
    static constexpr double FLIGHT_WAIT_MIN = 0.4;
    static constexpr double FLIGHT_WAIT_SPREAD = 0.6;
    static constexpr double FLIGHT_TO_BAG = 1.2;
    static constexpr double FLIGHT_IN_BAG = 1.1;
    static constexpr double FLIGHT_BACK = 1.1;
    // Stage pixels: where the bag stands and where the cubes fly to.
    static inline const platform::Point BAG_POINT{465, 350};
    static inline const platform::Point CUBES_POINT{475, 350};
    static inline const std::string RESHUFFLE_SOUND = "reshuffle";

    explicit ReshuffleManager(GameFieldView* gameFieldView);
    ReshuffleManager(const ReshuffleManager&) = delete;
    ReshuffleManager& operator=(const ReshuffleManager&) = delete;
    ~ReshuffleManager();

    // Every frame in which physics is not held: requests a run when the
    // board has come to rest without a move (or, on a level that reshuffles
    // at every settling, without a bomb).
    void processReshuffleObjects(double seconds = NORMAL_TIME);
    // Some pair of touching pieces makes a move.
    bool hasMatches() const;
    // An unactivated bomb lies on the board: tapping it is a move.
    bool hasBombs() const;
    // The rearrangement; `fast` at the level build, without sound or bag.
    void reshuffleObjects(bool fast);
    platform::Signal<>& signalComplete() { return _signalComplete; }

    // A run is requested or under way: the board is not stable meanwhile.
    static bool isInProgress() { return _isInProgress; }

    void dispose();

private:
    // The cube a of the group of two, its partner b of a's type, and c,
    // the cube that gave b its place beside a.
    struct Pair {
        GameObjectPtr a;
        GameObjectPtr b;
        GameObjectPtr c;
        bool isSetUp() const { return a != nullptr; }
        bool holds(const GameObjectPtr& object) const { return object == a || object == b || object == c; }
    };

    Objects collectPool(Pair& pair);
    void setUpPair(const GameObjectPtr& a, const Objects& sameType, Pair& pair);
    bool mayEndLevel() const;
    static void swapRandomPairs(const Objects& pool, const Pair& pair);
    static void swap(AbstractGameObject& first, AbstractGameObject& second);
    void startFlight(const GameObjectPtr& object, bool fast);
    static void drawSlowFlight(AbstractGameObject& object, double wait);
    void land(const GameObjectPtr& object, platform::DisplayObjectContainerPtr parent);
    void showBag() const;
    void complete();

    GameFieldView* _gameFieldView;
    platform::Signal<> _signalComplete;
    bool _physicsPausedAtRequest = false;
    double _time = NORMAL_TIME;
    bool _completionSignalled = false;
    // The run's calls end with the manager.
    platform::Lifetime _lifetime;
    static inline bool _isInProgress = false;
};

}  // namespace dromly
