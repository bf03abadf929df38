#pragma once

#include <cstdint>
#include <string>

#include "single/board/objects/AbstractTaskItem.h"

namespace dromly {

// A cube of one of the five colours held down by an anchor. It groups with
// the cubes of its colour and links them across its cell, but a tap on it
// starts nothing and the group it belongs to does not take it away: its one
// hit, a match or a blast, frees the cube. The freed cube takes the anchor's
// cell at once and the anchor token leaves for the goals bar, or, with no
// anchor goal open, the anchor is seen breaking. It falls like a cube and
// passes no hits to the obstacles it touches.
class AbstractTaskItemBlockAnchor : public AbstractTaskItem {
public:
    static inline const std::string BUNDLE = "game_objects1";
    static inline const std::string CLIP = "dy_anchor_cube";
    static inline const std::string BREAK_SOUND = "anchorBreak";
    static constexpr double BREAKING_TIME = 0.5;

    // The plain cube of its colour, under the anchor.
    std::string assetName() const override;
    std::string animationName() const override { return CLIP; }
    std::string animationAtlasName() const override { return BUNDLE; }
    void createChildren() override;

    int32_t createObjectType() override;
    bool wantReincarnate() const override { return checkMaxMatchCount(); }
    int32_t reincarnateObjectType() const override { return freedType(); }

protected:
    explicit AbstractTaskItemBlockAnchor(int32_t color);
    AbstractTaskItemBlockAnchor(int32_t type, int32_t color);
    // The colour of a random member, drawn among the level's colours.
    static int32_t drawColor();
    // What the anchor holds: the plain cube of its colour.
    virtual int32_t freedType() const { return objectColor(); }
    int32_t preWinObjectType() const override;
    void incMatchCount() override;
    double getRigValue() const override;
};

}  // namespace dromly
