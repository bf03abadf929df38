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

    // Every frame.
    void processHighlightObjects() {}
    void dispose() { _gameFieldView = nullptr; }

private:
    GameFieldView* _gameFieldView;
};

}  // namespace dromly
