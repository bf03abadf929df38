#include "BoardLog.h"

#include "single/board/controllers/GameController.h"
#include "single/board/registry/BoardText.h"

namespace dromly {

void BoardLog::frame(long number) {
    if (!GameController::getGameFieldView()) {
        _settledBefore = false;
        _last.clear();
        return;
    }
    const bool settled = GameController::wasBoardStable() && GameController::isBoardStable();
    const bool cameToRest = settled && !_settledBefore;
    _settledBefore = settled;
    if (!cameToRest)
        return;
    std::string board = BoardText::grid() + BoardText::counters() + "\n";
    if (board == _last)
        return;
    _out << "board settled on frame " << number << "\n" << board << std::flush;
    _last = std::move(board);
}

}  // namespace dromly
