#pragma once

#include "single/board/objects/AbstractGameObject.h"

namespace dromly {

// The base of the collectable toys: the baby penguins that are collected on
// the lowest cell of their column and the tokens that are collected as soon
// as they rest on the board. The toy sweep calls `prepareToCollect` just
// before it hands the toy to the removal.
class AbstractToy : public AbstractGameObject {
public:
    AbstractToy* asToy() override { return this; }

    // The toy's own moment before it leaves (a baby penguin's cheer); nothing
    // for most.
    virtual void prepareToCollect() {}
};

}  // namespace dromly
