#pragma once

#include <memory>

namespace dromly {

class AbstractGameObject;

// The hand-off of a hit obstacle: what it creates, turns into or leaves
// behind, decided only by its answers to the three hand-off capabilities, in
// this order: creator, reincarnator, disposable.
class TaskItemManager {
public:
    TaskItemManager() = default;
    TaskItemManager(const TaskItemManager&) = delete;
    TaskItemManager& operator=(const TaskItemManager&) = delete;

    // The object it created, or none. An obstacle that holds its hand-off
    // back (`canProcess` false) is refused at once.
    std::shared_ptr<AbstractGameObject> processTaskItem(AbstractGameObject& obstacle);
    void dispose() {}

private:
    static bool wantsCreation(AbstractGameObject& obstacle);
    static bool wantsReincarnation(const AbstractGameObject& obstacle);
    static bool wantsDisposal(const AbstractGameObject& obstacle);
};

}  // namespace dromly
