#pragma once

#include "single/board/objects/AbstractTaskItem.h"

namespace dromly {

// The obstacles that lose one layer of their picture with every hit: their
// picture shows the hits taken as soon as it is built, and they leave the
// board once no life is left.
class AbstractTaskItemLayeringObject : public AbstractTaskItem {
public:
    static inline const std::string BUNDLE = "game_objects1";

    std::string animationAtlasName() const override { return BUNDLE; }
    void createChildren() override;
    bool wantBeDisposed() const override { return checkMaxMatchCount(); }
};

}  // namespace dromly
