#pragma once

#include <cstdint>
#include <string>

#include "single/board/objects/AbstractGameObject.h"

namespace dromly {

// The base of the cubes: the board's basic tiles and the chameleon and
// time-bomb cubes built on them. It keeps what the removal of a cube throws
// (debris of its colour, a soul flying to its penguin), shows the highlight
// of a group the player can tap, and names the cube's picture after its type.
class AbstractBlock : public AbstractGameObject {
public:
    static inline const std::string BUNDLE = "game_objects1";
    static inline const std::string ASSET_PREFIX = "dy_block";
    static inline const std::string SCORE_WORD = "cube";
    // Frame labels of a plain cube's picture and of a jewel mark.
    static inline const std::string CUBE_LABEL = "cube";
    static inline const std::string HIGHLIGHT_LABEL = "highlight";
    static inline const std::string MARK_REST_LABEL = "state1";

    AbstractBlock* asBlock() override { return this; }

    // Debris pieces of the cube's colour its removal throws when it does not
    // fly to the goals bar; set by matching and the blasts.
    int32_t smallDebrisCount() const { return _smallDebrisCount; }
    void setSmallDebrisCount(int32_t count) { _smallDebrisCount = count; }
    int32_t bigDebrisCount() const { return _bigDebrisCount; }
    void setBigDebrisCount(int32_t count) { _bigDebrisCount = count; }
    // The removal lets a soul fly from the cube to its colour's penguin.
    bool sendSoul() const { return _sendSoul; }
    void setSendSoul(bool send) { _sendSoul = send; }

    std::string assetName() const override;
    std::string animationAtlasName() const override { return BUNDLE; }
    void createChildren() override;
    // Only a cube on the board, not leaving it, whose penguin stands visible
    // on the podium takes a highlight: a group the player could tap lights
    // up only where tapping it charges someone.
    void setIsHighlight(bool highlight) override;

protected:
    AbstractBlock(int32_t type, int32_t color);
    // What a plain cube can do: group, take near hits, be blasted, be moved
    // and counted by the reshuffle.
    void declarePlainCube();
    bool acceptsHighlight() const;
    // A jewel cube lights its mark, a plain cube its picture; the other
    // cubes keep the flag and show nothing.
    void showHighlight(bool highlight);

private:
    int32_t _smallDebrisCount = 0;
    int32_t _bigDebrisCount = 0;
    bool _sendSoul = false;
};

}  // namespace dromly
