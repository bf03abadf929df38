#pragma once

#include <string>

#include "single/board/objects/AbstractTaskItem.h"

namespace dromly {

// The ice-cream machine never leaves the board and counts no hits: every hit
// (a match of any colour next to it, at most one per match, or a blast)
// makes it prepare an ice cream and throw it towards the ice-cream goal. A
// hit during a preparation throws the ice cream being made at once. The
// board stays busy from each hit until its ice cream is thrown.
class TaskItemIceCreamMachine : public AbstractTaskItem {
public:
    static inline const std::string BUNDLE = "game_objects1";
    static inline const std::string CLIP = "dy_ice_cream_machine";
    static inline const std::string PREPARE_SEQUENCE = "state1";
    static inline const std::string THROWN_SEQUENCE = "state2";
    static inline const std::string SOUND = "makeIceCream";
    // Seconds between a throw and the machine's settling after it.
    static constexpr double THROWN_DELAY = 0.8;
    // Where the ice cream leaves the machine, from its position (pixels).
    static constexpr double THROW_OFFSET_X = 8;
    static constexpr double THROW_OFFSET_Y = -5;

    TaskItemIceCreamMachine();

    std::string animationName() const override { return CLIP; }
    std::string animationAtlasName() const override { return BUNDLE; }
    void createChildren() override;
    void onAnimationComplete() override;
    // A blast leaves it where it is, open to the next blast or match.
    void onExplode() override;
    void dispose() override;

    bool isPreparing() const { return _isPreparing; }

protected:
    int32_t preWinObjectType() const override;
    void incMatchCount() override;
    double getRigValue() const override { return rigValue(); }

private:
    void throwIceCream();

    bool _isPreparing = false;
    // The preparation's sequence has ended (the after-throw one finds it set).
    bool _animationFinished = true;
};

}  // namespace dromly
