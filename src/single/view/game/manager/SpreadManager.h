#pragma once

namespace dromly {

class GameFieldView;

// Spreading obstacles (oil, the snow blower, the bear minion) taking over a
// neighbouring cell at the end of a move. The spreading itself comes with
// those obstacles; the once-per-move flags they share live here.
class SpreadManager {
public:
    explicit SpreadManager(GameFieldView* gameFieldView) : _gameFieldView(gameFieldView) {}
    SpreadManager(const SpreadManager&) = delete;
    SpreadManager& operator=(const SpreadManager&) = delete;

    // At the start of every tap: nothing has spread yet in this move.
    void reset();
    void dispose() { _gameFieldView = nullptr; }

    static inline bool wasSnowblowerAlreadySpread = false;
    static inline bool wasOilAlreadySpread = false;
    static inline bool wasOilDisposed = false;

private:
    GameFieldView* _gameFieldView;
};

}  // namespace dromly
