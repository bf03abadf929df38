#pragma once

namespace dromly {

class GameFieldView;

// Collects the toys that reach their place: baby penguins on the lowest
// cell of their column, goal tokens anywhere, once they rest. The toys come
// with their own kinds; until then there is nothing to collect.
class ToyManager {
public:
    explicit ToyManager(GameFieldView* gameFieldView) : _gameFieldView(gameFieldView) {}
    ToyManager(const ToyManager&) = delete;
    ToyManager& operator=(const ToyManager&) = delete;

    // Every frame in which physics is not held.
    void processToyObjects() {}
    void dispose() { _gameFieldView = nullptr; }

private:
    GameFieldView* _gameFieldView;
};

}  // namespace dromly
