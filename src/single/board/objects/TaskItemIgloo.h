#pragma once

#include <string>

#include "single/board/objects/AbstractTaskItem.h"

namespace dromly {

// An igloo that melts a step with every hit: a match hurts it once for every
// member that touches it. When the third melting has played it leaves its
// token behind and goes. A hit while the last melting plays starts it again;
// the token is still left only once.
class TaskItemIgloo : public AbstractTaskItem {
public:
    static inline const std::string BUNDLE = "game_objects1";
    static inline const std::string CLIP = "dy_igloo1";
    static inline const std::string IDLE_PREFIX = "idle";
    static inline const std::string MELTING_PREFIX = "melting";
    static inline const std::string MELTING_SOUND = "iglooMelting";
    static constexpr int32_t LIVES = 3;
    // Seconds between two idle plays, drawn afresh each time.
    static constexpr double IDLE_MIN_TIME = 7;
    static constexpr double IDLE_MAX_TIME = 15;

    TaskItemIgloo();

    std::string animationName() const override { return CLIP; }
    std::string animationAtlasName() const override { return BUNDLE; }
    std::string idleAnimationName() const override;
    void createChildren() override;
    void onAnimationComplete() override;

    int32_t createObjectType() override;

protected:
    int32_t preWinObjectType() const override;
    void incMatchCount() override;
    double getRigValue() const override { return rigValue(); }
    // The kinds differ in their token and score word.
    TaskItemIgloo(int32_t type, int32_t token, std::string scoreWord);

private:
    int32_t _token;
    bool _isMelting = false;
    // The last melting has ended (idle ends find it set and stop there).
    bool _animationFinished = true;
};

}  // namespace dromly
