#pragma once

#include <string>

#include "single/board/objects/AbstractTaskItem.h"

namespace dromly {

// The traffic cone a bear minion leaves in the cell it walked out of. It
// falls like a cube and breaks at its first hit of any kind (a match of any
// colour next to it, or a blast), then leaves for the cone goal by itself.
class TaskItemCone : public AbstractTaskItem {
public:
    static inline const std::string BUNDLE = "game_objects1";
    static inline const std::string CLIP = "dy_cone";
    static inline const std::string SPAWN_SEQUENCE = "spawn";
    static inline const std::string HIT_SEQUENCE = "hit";
    static inline const std::string BREAK_SOUND = "pilonBreak";
    // The cone standing, the last frame of its spawn.
    static constexpr int REST_FRAME = 10;

    TaskItemCone();

    std::string animationName() const override { return CLIP; }
    std::string animationAtlasName() const override { return BUNDLE; }
    void createChildren() override;
    // The cone pops up where the minion stood.
    void playSpawn();

protected:
    void incMatchCount() override;
};

}  // namespace dromly
