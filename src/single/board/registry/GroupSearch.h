#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/display/Point.h"
#include "single/board/objects/AbstractGameObject.h"

namespace dromly {

class BoardCells;

// The flood fills over the cells of a board: the same-colour group from a
// cell (with the obstacles its members hit next to them) and the touching
// bombs from a cell, and the marks they leave on the objects. The working
// lists are kept between calls, so a search allocates nothing once warm.
class GroupSearch {
public:
    using Objects = std::vector<GameObjectPtr>;

    // The same-colour group from a cell, its first member first; afterwards
    // `nearHits` gives the obstacles it hits, each once per member next to it.
    Objects matchByColor(const BoardCells& cells, const platform::Point& cell, int32_t color);
    // As above but without near hits and without clearing the visit marks,
    // which the caller clears before each call.
    Objects highlightByColor(const BoardCells& cells, const platform::Point& cell, int32_t color);
    // The same into the caller's list, whose room the next search reuses.
    void highlightByColor(const BoardCells& cells, const platform::Point& cell, int32_t color,
                          Objects& members);
    Objects bombsFrom(const BoardCells& cells, const platform::Point& cell);
    const Objects& nearHits() const { return _matchNearList; }
    void clear();

    // An object the searches must not enter: visited, about to explode, off
    // the board, moving or blocked.
    static bool ignoresRecursive(const AbstractGameObject& object);
    // The same without the visit mark, and true for no object.
    static bool ignoresBomb(const AbstractGameObject* object);

    // --- Marks on the listed objects ------------------------------------------------
    static void clearCheckMarks(const Objects& listed);
    // Takes back the marks the last colour search left, and only those: after
    // a full clear, the same as clearing every listed object again.
    void clearLastColorMarks();
    static void clearHighlights(const Objects& listed);
    static void clearMatchMarks(const Objects& listed);
    static void updateMatchedObjects(const Objects& group);
    // Takes the anchor cubes out of the list.
    static void excludeMatchedObjectsExceptions(Objects& group);
    static void updateMatchNearObjects(const Objects& hits, int32_t color);

private:
    struct Visit {
        int32_t column;
        int32_t row;
        const AbstractGameObject* previous;
    };

    template <class Enter>
    void floodFill(const BoardCells& cells, const platform::Point& cell, Enter enter);
    void searchByColor(const BoardCells& cells, const platform::Point& cell, int32_t color,
                       bool skipNearHits);

    Objects _matchList;
    Objects _matchNearList;
    Objects _bombList;
    std::vector<Visit> _visits;
    // What the last colour search marked.
    // Weak: a marked object may leave the board and be freed before the marks are cleared.
    std::vector<std::weak_ptr<AbstractGameObject>> _marked;
};

}  // namespace dromly
