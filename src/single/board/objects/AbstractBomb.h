#pragma once

#include <cstdint>
#include <string>

#include "single/board/objects/AbstractGameObject.h"

namespace dromly {

// The base of the five bombs: the state the bomb rules keep on a bomb (set
// off, activation, blast delay, level-end bonus), its target marker and the
// sparkles of its highlight. A bomb never matches and counts for no colour;
// its colour is that of the penguin that throws it.
class AbstractBomb : public AbstractGameObject {
public:
    // Every bomb's clips come from this bundle.
    static inline const std::string BUNDLE = "game_objects1";
    static inline const std::string SPARKLES_ANIMATION = "cube_sparkles";
    // The marker of the cell a bomb is thrown into: this and 120 + its colour.
    static inline const std::string TARGET_ANIMATION_PREFIX = "dy_booster";
    static constexpr int32_t TARGET_TYPE_BASE = 120;
    static constexpr float TARGET_OFFSET_Y = 8;
    static constexpr int32_t ACTIVATE_DURATION_TICKS = 400;
    // The sequence a bomb plays before its blast.
    static inline const std::string ACTIVATE_SEQUENCE = "activate";

    AbstractBomb* asBomb() override { return this; }

    // Set off (tapped, chained, combined, placed to explode): taps, chains
    // and spreading leave it alone, and the board is not stable meanwhile.
    bool isActivated() const { return _isActivated; }
    void setIsActivated(bool activated) { _isActivated = activated; }
    // It plays its activation sequence before its blast.
    bool wantActivation() const { return _wantActivation; }
    void setWantActivation(bool want) { _wantActivation = want; }
    // Engine milliseconds between activation and blast.
    int32_t activateDurationTicks() const { return _activateDurationTicks; }
    void setActivateDurationTicks(int32_t ticks) { _activateDurationTicks = ticks; }
    // Placed by the level-end bonus.
    bool isFinalBomb() const { return _isFinalBomb; }
    void setIsFinalBomb(bool finalBomb) { _isFinalBomb = finalBomb; }

    // Shown while a penguin throws the bomb into its cell.
    ClipPort* bombTargetImage() const { return _bombTargetImage.get(); }
    ClipPort* sparkles() const { return _sparkles.get(); }

    // The penguin whose bomb it is, and the bomb's row and column in the
    // combination tables.
    virtual int32_t bombColor() const { return _identity.bombColor; }
    virtual int32_t indexForPriorityTable() const { return _identity.indexForPriorityTable; }

    std::string animationName() const override { return _identity.animationName; }
    std::string animationAtlasName() const override { return BUNDLE; }
    // Ignored while the bomb is being removed or is off the board.
    void setIsHighlight(bool highlight) override;
    void createChildren() override;
    void dispose() override;

protected:
    // What tells the five bombs apart.
    struct Identity {
        int32_t objectType = 0;
        int32_t bombColor = 0;
        int32_t indexForPriorityTable = -1;
        std::string animationName;
    };
    AbstractBomb() = default;
    explicit AbstractBomb(Identity identity);

private:
    Identity _identity;
    bool _isActivated = false;
    bool _wantActivation = false;
    int32_t _activateDurationTicks = ACTIVATE_DURATION_TICKS;
    bool _isFinalBomb = false;
    ClipPortPtr _bombTargetImage;
    ClipPortPtr _sparkles;
};

}  // namespace dromly
