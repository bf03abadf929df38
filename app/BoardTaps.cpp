/*
 * Presses a list of board cells through the stage's touch queue, at most one a frame, and keeps a
 * state the run can end on. frame() waits for a board, checks the whole list against it once, then
 * presses the next cell when atRest() agrees. The cells are held by reference, so the caller's
 * list must outlive this object.
 */
#include "BoardTaps.h"

#include "core/utils/CellList.h"
#include "platform/display/Stage.h"
#include "platform/display/TouchPhase.h"
#include "single/Context.h"
#include "single/board/controllers/GameController.h"
#include "single/board/registry/GameFieldView.h"
#include "single/board/types/GameConsts.h"
#include "single/model/GameModel.h"
#include "single/model/HelpersModel.h"
#include "single/view/game/Board.h"

namespace dromly {

namespace {

constexpr int BOARD_TOUCH_ID = 1;

// Column goes into x and row into y, the order the board's point arguments take.
platform::Point pointOf(const Cell& cell) {
    return {static_cast<float>(cell.column), static_cast<float>(cell.row)};
}

}  // namespace

void BoardTaps::frame(long number, platform::Stage& stage) {
    if (_state != State::Tapping)
        return;
    // _boardSeen tells a board that has gone from one that has not come yet; without it an empty
    // list would count as done before the level starts.
    if (!GameController::current()) {
        // The level is over once its board has gone after the last tap.
        if (_boardSeen && _next == _cells.size())
            _state = State::Done;
        return;
    }
    // The whole list is checked before the first tap, so one cell off the board means that no cell
    // is pressed.
    if (!_boardSeen) {
        _boardSeen = true;
        if (!cellsOnBoard())
            return;
    }
    // The end of the list is tested first, as atRest() would otherwise be given a cell past it.
    if (_next == _cells.size() || !atRest(_cells[_next]))
        return;
    // Moving _next on here makes it the tap's number from 1 in the lines below: the first cell is
    // tap 1. A booster that cannot be armed is logged, and the cell is pressed all the same.
    const Cell& cell = _cells[_next++];
    if (!cell.booster.empty() && !Context::helpersModel().useHelper(cell.booster))
        _log << "dromly: board tap " << _next << " could not arm " << cell.booster << "\n";
    const platform::Point at = Board::cellCentre(pointOf(cell), GameConsts::GAME_FIELD_INIT_POINT,
                                                 float(GameConsts::GAME_FIELD_SCALE));
    _log << "dromly: board tap " << _next << " (" << (cell.booster.empty() ? "" : cell.booster + ":")
         << cell.column << "," << cell.row << ") at " << at.x << "," << at.y << " on frame " << number
         << "\n";
    stage.touchProcessor().enqueue(BOARD_TOUCH_ID, platform::TouchPhase::Began, at.x, at.y);
    stage.touchProcessor().enqueue(BOARD_TOUCH_ID, platform::TouchPhase::Ended, at.x, at.y);
}

bool BoardTaps::cellsOnBoard() {
    for (std::size_t i = 0; i < _cells.size(); ++i) {
        if (GameFieldView::isGameFieldCell(_cells[i].column, _cells[i].row))
            continue;
        _log << "dromly: board tap " << i + 1 << " (" << _cells[i].column << "," << _cells[i].row
             << ") is outside the board of " << GameFieldView::gameFieldColumns() << " columns and "
             << GameFieldView::gameFieldRows() << " rows\n";
        _state = State::OffBoard;
        return false;
    }
    return true;
}

// The moment the level runner taps: the board has settled and the gate
// takes a tap on the cell.
bool BoardTaps::atRest(const Cell& cell) const {
    // current() is not null here because frame() has already returned when there is no board.
    return Context::gameModel().playing() && GameController::wasBoardStable() &&
           GameController::isBoardStable() && GameController::current()->canProcessObjects(pointOf(cell));
}

}  // namespace dromly
