#pragma once

#include <cstdint>
#include <string>

#include "single/board/objects/AbstractGameObject.h"

namespace dromly {

// The base of the collectable toys: the baby penguins that are collected on
// the lowest cell of their column and the tokens that are collected as soon
// as they rest on the board. The toy sweep calls `prepareToCollect` just
// before it hands the toy to the removal. A toy's picture is "dy_toy" and
// its type unless its class names another (or none).
class AbstractToy : public AbstractGameObject {
public:
    static inline const std::string BUNDLE = "game_objects1";
    static inline const std::string ASSET_PREFIX = "dy_toy";

    AbstractToy* asToy() override { return this; }

    std::string assetName() const override;
    std::string animationAtlasName() const override { return BUNDLE; }

    // The toy's own moment before it leaves (a baby penguin's cheer); nothing
    // for most.
    virtual void prepareToCollect() {}

protected:
    AbstractToy() = default;
    // The type, the score word its removal sends (none: empty) and how it is
    // collected (ICollectedToy, IGroundCollectedToy, or neither).
    AbstractToy(int32_t type, std::string scoreWord, std::initializer_list<Capability> capabilities);
};

}  // namespace dromly
