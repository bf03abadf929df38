#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "core/utils/CellList.h"

namespace platform {
class Stage;
}

namespace dromly {

// Taps cells of the level's board ("--board-taps"), each once the board has
// come to rest and its gate takes a tap, by pressing the stage on the
// middle of the cell as a finger would. The level runner waits for the same
// moments, so a list of taps it printed plays the same moves here. A tap
// with a booster's name arms that booster first, as the boosters bar does
// for a player who owns one or buys one.
class BoardTaps {
public:
    enum class State { Tapping, Done, OffBoard };

    BoardTaps(const std::vector<Cell>& cells, std::ostream& log) : _cells(cells), _log(log) {}

    // At the start of every frame, before the frame's own taps.
    void frame(long number, platform::Stage& stage);
    // Done once every cell has been tapped and the level has ended after it;
    // OffBoard, with its line written, when a cell lies outside the board.
    State state() const { return _state; }

    static bool isInGameBooster(const std::string& name);

private:
    bool cellsOnBoard();
    bool atRest(const Cell& cell) const;

    const std::vector<Cell>& _cells;
    std::ostream& _log;
    State _state = State::Tapping;
    bool _boardSeen = false;
    std::size_t _next = 0;
};

}  // namespace dromly
