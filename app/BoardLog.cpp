/*
 * Prints the text of the level's board on the frame it comes to rest, headed once per board by
 * where its cells lie on the stage. Each call compares the settled state and the text with what
 * earlier calls kept, so it needs one call a frame. A frame with no game field clears that memory,
 * which makes the next level start afresh.
 */
#include "BoardLog.h"

#include "single/board/controllers/GameController.h"
#include "single/board/managers/FinalManager.h"
#include "single/board/registry/BoardText.h"
#include "single/board/types/GameConsts.h"
#include "single/view/game/Board.h"

namespace dromly {

void BoardLog::frame(long number) {
    if (!GameController::getGameFieldView()) {
        _boardShown = false;
        _settledBefore = false;
        _last.clear();
        return;
    }
    // A board is logged once the moves its time bombs cost have been taken.
    const bool settled = GameController::wasBoardStable() && GameController::isBoardStable() &&
                         !FinalManager::isMovesDeductionPending();
    // Settled after moving on the frame before: a board that moves on frame 9 and rests on 10, 11
    // and 12 is looked at on 10 alone.
    const bool cameToRest = settled && !_settledBefore;
    _settledBefore = settled;
    if (!cameToRest)
        return;
    if (!_boardShown) {
        // Laid out by now: the board rests on the game screen.
        const platform::Point& origin = GameConsts::GAME_FIELD_INIT_POINT;
        const auto scale = float(GameConsts::GAME_FIELD_SCALE);
        const platform::Point first = Board::cellCentre({0, 0}, origin, scale);
        const platform::Point next = Board::cellCentre({1, 1}, origin, scale);
        _out << "board cell 0,0 at stage " << first.x << "," << first.y << ", cells " << next.x - first.x
             << " apart\n";
        _boardShown = true;
    }
    // The counters are part of the compared text, so the same cells with a changed counter are
    // written again.
    std::string board = BoardText::grid() + BoardText::counters() + "\n";
    if (board == _last)
        return;
    _out << "board settled on frame " << number << "\n" << board << std::flush;
    _last = std::move(board);
}

}  // namespace dromly
