#pragma once

#include <string>

#include "single/board/objects/Regeneration.h"
#include "single/board/objects/TaskItemIgloo.h"

namespace dromly {

// The frosty igloo: it melts as the igloo does, but freezes back one step at
// the end of every move that passed without a hit on it.
class TaskItemIgloo2 : public RegeneratingTaskItem<TaskItemIgloo> {
public:
    static inline const std::string CLIP = "dy_igloo2";
    static inline const std::string REGENERATING_SOUND = "iglooRegenerating";

    TaskItemIgloo2();

    std::string animationName() const override { return CLIP; }
    void doRegenerate() override { regenerate(MELTING_PREFIX, REGENERATING_SOUND); }
};

}  // namespace dromly
