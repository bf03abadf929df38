#include "single/board/registry/BoardText.h"

#include <optional>
#include <sstream>
#include <vector>

#include "single/Context.h"
#include "single/board/registry/GameFieldView.h"
#include "single/board/types/GameConsts.h"
#include "single/board/types/GameObjectId.h"
#include "single/model/GameModel.h"
#include "single/model/vos/TaskVO.h"

namespace dromly {

namespace {

// The occupant of each cell; where a hole and an object share a cell (an
// object passing through), the object.
std::vector<const AbstractGameObject*> occupants(int32_t columns, int32_t rows) {
    std::vector<const AbstractGameObject*> cells(static_cast<std::size_t>(columns * rows), nullptr);
    for (const GameObjectPtr& object : GameFieldView::objects()) {
        if (!object || !object->isOnBoard())
            continue;
        const int32_t column = object->hashX();
        const int32_t row = object->getCellY();
        if (column < 0 || column >= columns || row < 0 || row >= rows)
            continue;
        const AbstractGameObject*& cell = cells[static_cast<std::size_t>(row * columns + column)];
        if (!cell || GameConsts::isHole(cell->objectType()))
            cell = object.get();
    }
    return cells;
}

// The count an obstacle shows from outside: a time bomb's moves, or the
// lives of an obstacle that has lives left (a cage's bars and an anchor's
// single life too, though a level cannot give them others); none for the
// others.
std::optional<int32_t> countOf(const AbstractGameObject& object) {
    if (GameObjectId::isInFamily(object.objectType(), GameObjectId::Family::TimeBomb))
        return object.timeToLive();
    if (object.getRestLives() >= 1)
        return object.getRestLives();
    return std::nullopt;
}

}  // namespace

std::string BoardText::heading(int tapNumber, int column, int row, const std::string& booster) {
    if (tapNumber == 0)
        return "board build";
    std::ostringstream text;
    text << "board tap " << tapNumber << " " << column << "," << row;
    if (!booster.empty())
        text << " " << booster;
    return text.str();
}

std::string BoardText::grid() {
    const int32_t columns = GameFieldView::gameFieldColumns();
    const int32_t rows = GameFieldView::gameFieldRows();
    const std::vector<const AbstractGameObject*> cells = occupants(columns, rows);
    std::ostringstream text;
    for (int32_t row = 0; row < rows; ++row) {
        for (int32_t column = 0; column < columns; ++column) {
            if (column > 0)
                text << ' ';
            if (GameFieldView::getJellyFromCell(column, row))
                text << 'j';
            const AbstractGameObject* object = cells[static_cast<std::size_t>(row * columns + column)];
            text << (object ? object->objectType() : 0) << ':' << (object ? object->objectColor() : 0);
            if (const std::optional<int32_t> count = object ? countOf(*object) : std::nullopt)
                text << '#' << *count;
            if (object && object->markObjectType() == GameObjectId::OBJECT_MARK_CRAB)
                text << 'm';
        }
        text << '\n';
    }
    return text.str();
}

std::string BoardText::counters() {
    const GameModel& model = Context::gameModel();
    std::ostringstream text;
    text << "score " << model.score() << " movesLeft " << model.movesLeft() << " goals";
    for (const auto& task : model.tasks())
        text << ' ' << task->target() << ':' << task->achieved() << '/' << task->amount();
    return text.str();
}

std::string BoardText::print(const std::string& heading) {
    return heading + "\n" + grid() + counters() + "\n";
}

}  // namespace dromly
