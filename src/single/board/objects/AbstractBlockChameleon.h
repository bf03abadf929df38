#pragma once

#include <cstdint>
#include <string>

#include "single/board/objects/AbstractBlock.h"

namespace dromly {

// A cube that takes a new colour of the level at the end of every move it
// spends on the board untouched. Its type follows its colour (520 plus the
// colour), it groups with the cubes of its current colour, and it counts for
// the chameleon goal as well as for the goal of its colour. Its picture is
// the plain cube of its colour under a clip with a scaly rim and eyes, whose
// shimmer plays at each change.
//
// A chameleon that has been matched, has a blast scheduled on it, or was
// recoloured by a colour-bomb combination keeps its colour to the end of the
// move; one born during a move keeps it at that move's end. On a level of a
// single colour there is no other colour to take, and it keeps its own.
class AbstractBlockChameleon : public AbstractBlock {
public:
    static inline const std::string CLIP = "dy_chameleon_cube";
    static inline const std::string CHANGE_SEQUENCE = "state2";
    static inline const std::string CHANGE_SOUND = "chameleonCubeChangeColor";
    static inline const std::string SCORE_WORD = "chameleon";

    // Recolours now, unless the chameleon is held for this move, and holds it
    // for the rest of the move.
    void forceChangeColor();
    bool canChangeColor() const { return _canChangeColor; }

    // The plain cube of its current colour.
    std::string assetName() const override;
    std::string animationName() const override { return CLIP; }
    std::string finalAnimationName() const override { return CHANGE_SEQUENCE; }
    int32_t newObjectTypeOnDispose() const override;

    void createChildren() override;
    void onMatchOn() override;
    void onBeforeExplode() override;
    void prepareForDirty() override;
    // Rebuilds the picture when the colour changed since it was drawn.
    void update() override;
    void doFinishTurn() override;
    void onAnimationComplete() override;

protected:
    explicit AbstractBlockChameleon(int32_t color);
    // A colour of the level for a chameleon that draws its own; red, logged,
    // when the level has none.
    static int32_t drawColor();

private:
    void changeColor();
    void setColor(int32_t color);

    bool _canChangeColor = true;
    // The colour the picture was built for.
    int32_t _pictureColor = 0;
};

}  // namespace dromly
