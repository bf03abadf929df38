/*
 * Keeps the due time of the next hint and walks the board for groups of one colour. The search
 * only reports groups; callers judge them, for instance with isHintGroup.
 */
#include "single/view/game/manager/HintManager.h"

#include <algorithm>

#include "single/view/game/controllers/GameController.h"
#include "single/view/game/views/GameFieldView.h"

namespace dromly {

void HintManager::resetHintTimer() {
    _dueTime = GameController::tick() + HINT_TIME_SECONDS * 1000;
    _state = STATE_WAIT;
}

void HintManager::searchMatches(GameFieldView& board, const std::vector<int32_t>& rows,
                                const std::vector<int32_t>& columns, const Visit& visit) {
    for (int32_t row : rows) {
        for (int32_t column : columns) {
            GameObjectPtr object = GameFieldView::getObjectFromCell(column, row);
            if (!object)
                continue;
            // Marks from the previous cell's search must not carry into this one. As each cell
            // starts afresh, one group can be reported once per member.
            board.clearCheckMarks();
            const Objects group = board.getHighlightObjectsByColor(
                platform::Point(static_cast<float>(column), static_cast<float>(row)), object->objectColor());
            // A false answer ends the whole search, not just the row.
            if (!visit(object, group))
                return;
        }
    }
}

// Anchored cubes join groups but a tap on them takes nothing.
bool HintManager::isHintGroup(const Objects& group) {
    // One free cube among anchored ones is enough; two anchored cubes alone are not.
    return group.size() > 1 && !std::all_of(group.begin(), group.end(), [](const GameObjectPtr& member) {
               return member->is(Capability::IUntouchableObject);
           });
}

}  // namespace dromly
