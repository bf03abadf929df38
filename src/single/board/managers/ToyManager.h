#pragma once

#include "platform/signal/Signal.h"
#include "single/board/objects/AbstractGameObject.h"

namespace dromly {

class GameFieldView;

// Collects, on every frame on which falling is not held, the toys that have
// reached their place: a baby penguin resting on the lowest cell of its
// column that is not a hole (the highest in a level that falls upwards), and
// every goal token resting anywhere on the board. A collected toy leaves
// through the removal, which takes it off the board, so no sweep finds it
// twice.
class ToyManager {
public:
    // Seconds of a collected toy's flight.
    static constexpr double COLLECT_TIME = 0.77;

    explicit ToyManager(GameFieldView* gameFieldView) : _gameFieldView(gameFieldView) {}
    ToyManager(const ToyManager&) = delete;
    ToyManager& operator=(const ToyManager&) = delete;

    // Once at the end of every sweep; the engine does not wait for it.
    platform::Signal<>& signalComplete() { return _signalComplete; }

    // One sweep: the ground toys, then the tokens.
    void processToyObjects();
    // Baby penguins on the lowest non-hole cell of each column, left to right.
    void checkToysOnGround();
    // The same on the highest non-hole cell, for a level that falls upwards.
    void checkToysOnCeil();
    // Resting tokens, column by column from the left, top to bottom.
    void processCollectedToys();
    void dispose();

private:
    // The toy on the first non-hole cell met from `firstRow` in steps of
    // `step`, when it is a resting baby penguin.
    void checkColumnEnd(int32_t column, int32_t firstRow, int32_t step);
    static bool isResting(const AbstractGameObject& object);
    static void collect(const GameObjectPtr& toy);

    GameFieldView* _gameFieldView;
    platform::Signal<> _signalComplete;
};

}  // namespace dromly
