#pragma once

namespace dromly {

// The level being played: its start, end and summary.
class GameModel {
public:
    GameModel() = default;
    GameModel(const GameModel&) = delete;
    GameModel& operator=(const GameModel&) = delete;
};

}  // namespace dromly
