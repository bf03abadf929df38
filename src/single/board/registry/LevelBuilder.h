#pragma once

#include <cstdint>
#include <string>

#include "platform/value/Value.h"
#include "single/board/objects/AbstractGameObject.h"

namespace dromly {

class BoardCells;
class GameFieldView;
class LevelVO;

// Builds a level's objects into the registry from its record: the layout
// cells (a jelly tile under a leading "j"), then the placed obstacles, then
// the further cells of multi-cell objects.
class LevelBuilder {
public:
    LevelBuilder(GameFieldView& registry, BoardCells& cells) : _registry(registry), _cells(cells) {}

    void build(const LevelVO& level);
    // The jelly and the object of one layout cell; the object, or none.
    GameObjectPtr generateCell(const std::string& code, int32_t column, int32_t row, bool enter);

private:
    void placeLayout(const LevelVO& level);
    void placeTaskItems(const LevelVO& level);
    void placeTaskItem(const platform::Value& record, const platform::Value& bossThrow);
    void addBodyParts();
    void addBodyPart(const GameObjectPtr& master, int32_t column, int32_t row);

    GameFieldView& _registry;
    BoardCells& _cells;
};

}  // namespace dromly
