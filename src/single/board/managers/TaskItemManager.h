#pragma once

#include <memory>

#include "single/board/objects/AbstractGameObject.h"

namespace dromly {

class DirtyManager;
class GameFieldView;

// The hand-off of a hit obstacle, decided only by its answers to the three
// hand-off capabilities and carried out in this order: what it creates (a
// goal token that leaves through the removal, or an object that stays), what
// it turns into in its own cell, and whether it leaves the board. An anchor
// that is hit, for one, makes its token and becomes the plain cube of its
// colour. Whatever was queued for removal leaves at once.
class TaskItemManager {
public:
    TaskItemManager(GameFieldView* gameFieldView, DirtyManager* dirtyManager);
    TaskItemManager(const TaskItemManager&) = delete;
    TaskItemManager& operator=(const TaskItemManager&) = delete;

    // The object it created, or none. An obstacle that holds its hand-off
    // back (`canProcess` false) is refused at once and nothing changes.
    GameObjectPtr processTaskItem(AbstractGameObject& obstacle);
    // The removal a match gave one object (its time, delay, movement) passed
    // on to another, or taken up by the object itself.
    static void passDirtyParams(const AbstractGameObject& from, AbstractGameObject& to);
    void dispose();

private:
    GameObjectPtr createObject(AbstractGameObject& obstacle);
    void reincarnate(AbstractGameObject& obstacle);
    void disposeObstacle(AbstractGameObject& obstacle);
    static void takeOverBlast(const GameObjectPtr& predecessor, const GameObjectPtr& successor);
    // A fixed object does not fall into its row: it is put there.
    static void snapToRow(AbstractGameObject& object);

    GameFieldView* _gameFieldView;
    DirtyManager* _dirtyManager;
};

}  // namespace dromly
