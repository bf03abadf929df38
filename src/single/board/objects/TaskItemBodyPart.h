#pragma once

#include "single/board/objects/AbstractTaskItem.h"

namespace dromly {

// Fills a cell of a multi-cell object (a boss, a ship) other than its first:
// it draws nothing and passes every hit on to its master. Without a master
// a hit changes nothing.
class TaskItemBodyPart : public AbstractTaskItem {
public:
    TaskItemBodyPart();

    void createChildren() override;
    void onMatchNear() override;
    void onExplode() override;
    void onBeforeExplode() override;
    void doExtraHits(int32_t hits) override;
    void dispose() override;
};

}  // namespace dromly
