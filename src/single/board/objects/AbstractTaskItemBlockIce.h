#pragma once

#include <cstdint>
#include <string>

#include "single/board/objects/AbstractTaskItem.h"

namespace dromly {

// A cube of one of the five colours frozen into its cell: it never falls,
// cannot be tapped and joins no group. Its first hit breaks it: a group of
// its own colour next to it, or any blast over its cell. The cube inside is
// then freed into the same cell and an ice token leaves for the ice goal; with
// no ice goal open the token stays hidden and the ice is seen to shatter.
class AbstractTaskItemBlockIce : public AbstractTaskItem {
public:
    static inline const std::string BUNDLE = "game_objects1";
    static inline const std::string CLIP = "dy_ice_cube";
    static inline const std::string BREAK_SOUND = "ice";
    static constexpr double BREAKING_TIME = 0.3;

    void init(ObjectData data) override;
    void createChildren() override;
    // The plain cube of the block's colour, seen through the ice.
    std::string assetName() const override;
    std::string animationName() const override { return CLIP; }
    std::string animationAtlasName() const override { return BUNDLE; }

    int32_t createObjectType() override;
    bool wantReincarnate() const override { return checkMaxMatchCount(); }
    // The plain cube of the block's colour.
    int32_t reincarnateObjectType() const override { return objectColor(); }

protected:
    // A member of an ice family; its colour is the member's.
    explicit AbstractTaskItemBlockIce(int32_t type);
    int32_t preWinObjectType() const override;
    void incMatchCount() override;
    double getRigValue() const override;
};

}  // namespace dromly
