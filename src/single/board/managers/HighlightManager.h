#pragma once

namespace dromly {

class GameFieldView;

// Lights the groups that would charge a penguin enough for a bomb, and what
// an armed booster would hit. Highlighting comes with the boosters; until
// then nothing lights up.
class HighlightManager {
public:
    explicit HighlightManager(GameFieldView* gameFieldView) : _gameFieldView(gameFieldView) {}
    HighlightManager(const HighlightManager&) = delete;
    HighlightManager& operator=(const HighlightManager&) = delete;

    // Every frame, until the highlights stop for the rest of the level.
    void processHighlightObjects() {}
    // The level-end bonus has begun: nothing lights up any more.
    void stopHighlight() { _isStopped = true; }
    bool isStopped() const { return _isStopped; }
    void dispose() { _gameFieldView = nullptr; }

private:
    GameFieldView* _gameFieldView;
    bool _isStopped = false;
};

}  // namespace dromly
