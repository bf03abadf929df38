#pragma once

#include <memory>
#include <vector>

namespace dromly {

class TaskVO;

// The level being played: its start, end and summary.
class GameModel {
public:
    using Tasks = std::vector<std::shared_ptr<TaskVO>>;

    GameModel() = default;
    GameModel(const GameModel&) = delete;
    GameModel& operator=(const GameModel&) = delete;

    // This attempt's copies of the level's goals, counted down by the board.
    const Tasks& tasks() const { return _tasks; }
    void setTasks(Tasks tasks) { _tasks = std::move(tasks); }
    // The goal objects already on their way complete every goal: the level
    // is won before they arrive.
    bool isPreWin() const { return _isPreWin; }
    void setIsPreWin(bool preWin) { _isPreWin = preWin; }

private:
    Tasks _tasks;
    bool _isPreWin = false;
};

}  // namespace dromly
