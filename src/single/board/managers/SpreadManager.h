#pragma once

#include <optional>

#include "platform/display/Point.h"
#include "single/board/objects/AbstractGameObject.h"

namespace dromly {

class GameFieldView;

// One step of a spreading object at the end of a move: oil puts a new oil
// object into a neighbouring cell (covering the cube there), the bear minion
// walks into a neighbouring cell and leaves a cone in the cell it left. The
// spreading objects call it from their own end-of-turn hook and animate what
// it made; the three flags with which they keep oil to one spread a move
// live here and are cleared at the start of every move.
class SpreadManager {
public:
    // Seconds a cube covered by oil stays before it is disposed (it is off
    // the board at once).
    static constexpr double COVERED_OBJECT_DISPOSE_DELAY = 1;

    // A new level: nothing has spread yet.
    explicit SpreadManager(GameFieldView* gameFieldView);
    SpreadManager(const SpreadManager&) = delete;
    SpreadManager& operator=(const SpreadManager&) = delete;

    // At the start of every tap: nothing has spread yet in this move.
    void reset();
    // One step of the spreader: the object it made (the new oil, or the cone
    // the minion left behind), marked as made by spreading; none when it has
    // nowhere to go.
    GameObjectPtr doSpread(AbstractGameObject& spreader);
    // The cell a step of the spreader would take: the first neighbour that
    // qualifies, in the order left, right, up, down (shuffled for a random
    // spreader). None when no neighbour qualifies, and none at all while an
    // object is entering that neighbour's column from outside the board.
    std::optional<platform::Point> canSpread(const AbstractGameObject& spreader) const;
    void dispose() { _gameFieldView = nullptr; }

    static inline bool wasSnowblowerAlreadySpread = false;
    static inline bool wasOilAlreadySpread = false;
    static inline bool wasOilDisposed = false;

private:
    static bool checkSpreadPoint(const AbstractGameObject& spreader, int32_t column, int32_t row);
    static bool qualifiesOccupied(const AbstractGameObject& spreader, AbstractGameObject& occupant);
    static bool isEnteringColumn(int32_t column);
    GameObjectPtr moveSpreader(AbstractGameObject& spreader, int32_t column, int32_t row);
    GameObjectPtr coverCell(const AbstractGameObject& spreader, int32_t column, int32_t row);

    GameFieldView* _gameFieldView;
};

}  // namespace dromly
