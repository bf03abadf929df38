#pragma once

#include <string>

#include "single/board/objects/AbstractTaskItem.h"

namespace dromly {

// A wooden fish basket of one layer. A match of any colour next to it (one
// hit however many members touch it) or a blast breaks it; when the level
// asks for fish it releases one, which flies to the fish goal, and the basket
// leaves after it. Baskets fall like cubes.
class TaskItemBasket1x : public AbstractTaskItem {
public:
    static inline const std::string BUNDLE = "game_objects1";
    static inline const std::string CLIP = "dy_crate_fish";
    static inline const std::string FIRST_LAYER_SEQUENCE = "state1";
    static inline const std::string BREAK_SEQUENCE = "state2";
    static inline const std::string BREAK_SOUND = "crateBreak";
    static inline const std::string OPEN_SOUND = "crateOpen";
    // Seconds from the break to the release of the fish, and to the
    // basket's own departure.
    static constexpr double RELEASE_DELAY = 0.3;
    static constexpr double REMOVAL_DELAY = 0.6;

    TaskItemBasket1x();

    std::string assetName() const override { return {}; }
    std::string animationName() const override { return CLIP; }
    std::string animationAtlasName() const override { return BUNDLE; }
    void createChildren() override;
    void onAnimationComplete() override;

    // The fish, only while a fish goal is open.
    int32_t createObjectType() override;
    // A broken basket that has not left yet.
    bool wantBeDisposed() const override;
    bool addToDirtyOnDispose() const override { return wantBeDisposed(); }

protected:
    // The layers differ in their lives and look at rest.
    TaskItemBasket1x(int32_t type, int32_t lives, std::string restLabel);

    int32_t preWinObjectType() const override;
    void incMatchCount() override;
    double getRigValue() const override { return rigValue(); }

private:
    void breakBasket();

    std::string _restLabel;
};

}  // namespace dromly
