#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "single/view/game/objects/AbstractGameObject.h"

namespace dromly {

class GameFieldView;

// Shows the player a move after a pause: 8 s after the last move, on a
// settled board. The wait is kept here; choosing and showing the hint come
// with the hints themselves.
class HintManager {
public:
    static constexpr int32_t HINT_TIME_SECONDS = 8;
    static constexpr int32_t STATE_WAIT = 1;
    static constexpr int32_t STATE_SHOW_HINT = 2;

    explicit HintManager(GameFieldView* gameFieldView) : _gameFieldView(gameFieldView) {}
    HintManager(const HintManager&) = delete;
    HintManager& operator=(const HintManager&) = delete;

    // Once the board size is known.
    void init() {}
    // Starts the wait again from the engine clock.
    void resetHintTimer();
    // Every settled frame.
    void processHints() {}

    // The one search for tappable groups, of the hints and of the level
    // runner's candidates: the cells row by row in the given orders, each
    // occupant handed to `visit` with its highlight group (the connected
    // objects of its colour that a tap would take, without the neighbours it
    // would hit) until `visit` answers false.
    using Objects = std::vector<GameObjectPtr>;
    using Visit = std::function<bool(const GameObjectPtr& object, const Objects& group)>;
    static void searchMatches(GameFieldView& board, const std::vector<int32_t>& rows,
                              const std::vector<int32_t>& columns, const Visit& visit);
    // A group worth a hint: more than one object, and not anchored cubes only.
    static bool isHintGroup(const Objects& group);

    // Engine milliseconds at which the hint is due; 0 until the first reset.
    int64_t dueTime() const { return _dueTime; }
    int32_t state() const { return _state; }

    void dispose() { _gameFieldView = nullptr; }

private:
    GameFieldView* _gameFieldView;
    int64_t _dueTime = 0;
    int32_t _state = STATE_WAIT;
};

}  // namespace dromly
