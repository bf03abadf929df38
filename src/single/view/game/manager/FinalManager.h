#pragma once

namespace dromly {

// The last stage of every move and the level-end bonus that turns the moves
// left into bombs.
class FinalManager {
public:
    // True from the start of the level-end bonus until the next level's
    // manager is made: no souls fly, and the penguins no longer cheer.
    static bool isFinalIteration() { return _isFinalIteration; }

private:
    static inline bool _isFinalIteration = false;
};

}  // namespace dromly
