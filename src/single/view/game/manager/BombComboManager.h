#pragma once

namespace dromly {

class GameFieldView;

// The effects of bombs set off together. Each effect locks the board for its
// length; the combinations come with the bomb patterns.
class BombComboManager {
public:
    explicit BombComboManager(GameFieldView* gameFieldView) : _gameFieldView(gameFieldView) {}
    BombComboManager(const BombComboManager&) = delete;
    BombComboManager& operator=(const BombComboManager&) = delete;

    void dispose() { _gameFieldView = nullptr; }

private:
    GameFieldView* _gameFieldView;
};

}  // namespace dromly
