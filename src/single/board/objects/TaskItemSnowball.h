#pragma once

#include <string>

#include "single/board/objects/AbstractTaskItem.h"

namespace dromly {

// A snowball. Touching snowballs group among themselves only (their colour
// is their own kind), and the match that takes them makes half snowmen;
// matches next to them never touch them. A blast rolls it into a half
// snowman, left in its cell.
class TaskItemSnowball : public AbstractTaskItem {
public:
    static inline const std::string BUNDLE = "game_objects1";
    static inline const std::string CLIP = "dy_snowball";
    static inline const std::string SOUND = "snowballs";

    TaskItemSnowball();

    std::string assetName() const override { return {}; }
    std::string animationName() const override { return CLIP; }
    std::string animationAtlasName() const override { return BUNDLE; }
    std::string idleAnimationName() const override { return _idle; }
    void createChildren() override;
    void onAnimationComplete() override;

    int32_t createObjectType() override { return _madeType; }
    // The half snowman stays on the board; the snowman leaves for its goal.
    bool disposeCreatedObject() const override;
    bool wantBeDisposed() const override { return true; }
    bool addToDirtyOnDispose() const override { return true; }

protected:
    // The kinds differ in what a blast makes of them and how it shows.
    struct Kind {
        int32_t type;
        int32_t madeType;
        std::string idle;
        std::string transformation;
        std::string scoreWord;
    };
    explicit TaskItemSnowball(const Kind& kind);

    // A blast hit; matches never reach it.
    void incMatchCount() override;

private:
    // The transformation ended: the made object takes over and this one goes.
    void finishTransformation();

    int32_t _madeType;
    std::string _idle;
    std::string _transformation;
    std::string _transformedWord;
    bool _isTransformation = false;
    // The transformation has ended (idle ends find it set and stop there).
    bool _animationFinished = true;
};

}  // namespace dromly
