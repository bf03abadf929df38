#pragma once

#include <cstdint>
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
    // Levels started since the application started.
    int32_t gameSessionsCounter() const { return _gameSessionsCounter; }
    void setGameSessionsCounter(int32_t count) { _gameSessionsCounter = count; }
    // The player has passed every released level.
    bool isAllLevelsPassed() const;
    // A level is being played.
    bool started() const { return _started; }

private:
    Tasks _tasks;
    bool _isPreWin = false;
    int32_t _gameSessionsCounter = 0;
    bool _started = false;
};

}  // namespace dromly
