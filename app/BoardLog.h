#pragma once

#include <ostream>
#include <string>

namespace dromly {

// Writes the board of the level being played, with its counters, each time
// it comes to rest looking different from the last time (the text form the
// level runner prints), so that a scripted run can be set beside the
// runner's replay of the same taps. Before a level's first board, where its
// cells are touched on the stage: "board cell 0,0 at stage 138,449, cells 80
// apart".
class BoardLog {
public:
    explicit BoardLog(std::ostream& out) : _out(out) {}
    // After each frame: the frame's number heads the board when it is written.
    void frame(long number);

private:
    std::ostream& _out;
    bool _boardShown = false;
    bool _settledBefore = false;
    std::string _last;
};

}  // namespace dromly
