#pragma once

#include <memory>

namespace dromly {

class CharacterManager;
class GameFieldView;
class TaskItemManager;

// Runs one level's board and holds its registry and managers; the managers
// and the board objects reach each other through its class-wide getters,
// since one board exists at a time. Making it starts a new board (the calls
// the previous board owned lapse) and resets the engine's class-wide state.
class GameController {
public:
    GameController();
    GameController(const GameController&) = delete;
    GameController& operator=(const GameController&) = delete;
    ~GameController();

    // Ends the board: the registry goes first, then the managers, and the
    // calls it owned lapse.
    void dispose();

    // None while no board runs.
    static GameFieldView* getGameFieldView();
    static CharacterManager* getCharacterManager();
    static TaskItemManager* getTaskItemManager();

private:
    static void resetClassState();

    static inline GameController* _current = nullptr;
    // Made first of all: the managers work on it.
    std::unique_ptr<GameFieldView> _gameFieldView;
    std::unique_ptr<CharacterManager> _characterManager;
    std::unique_ptr<TaskItemManager> _taskItemManager;
    bool _disposed = false;
};

}  // namespace dromly
