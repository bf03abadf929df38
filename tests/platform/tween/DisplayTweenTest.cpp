// Tweens on real display objects: accessor pairs, and the object's lifetime
// as the owner that makes its tweens and delayed calls lapse on dispose.
#include <gtest/gtest.h>

#include <memory>

#include "TweenTestSupport.h"
#include "platform/display/Sprite.h"

namespace platform {
namespace {

using testing::Frames;

TweenProperty displayX(DisplayObject& o, double v) {
    return TweenProperty::of(o, "x", &DisplayObject::x, &DisplayObject::setX, v);
}
TweenProperty displayAlpha(DisplayObject& o, double v) {
    return TweenProperty::of(o, "alpha", &DisplayObject::alpha, &DisplayObject::setAlpha, v);
}

TEST(DisplayTween, MovesADisplayObjectAndLapsesWhenItIsDisposed) {
    Frames f;
    auto sprite = std::make_shared<Sprite>();
    DisplayObject& object = *sprite;
    int completes = 0, calls = 0;
    TweenVars vars;
    vars.onComplete = [&] { ++completes; };
    f.tweener.to(object, 1.0, {displayX(object, 100), displayAlpha(object, 0)}, vars);
    f.tweener.delayedCall(
        0.5, [&] { ++calls; }, &object, object.lifetime());
    f.run(15);
    EXPECT_GT(sprite->x(), 0);
    EXPECT_LT(sprite->alpha(), 1);
    EXPECT_TRUE(f.tweener.isTweening(&object));
    const float x = sprite->x();
    sprite->dispose();
    f.run(120);
    EXPECT_EQ(sprite->x(), x);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(f.tweener.isTweening(&object));
}

}  // namespace
}  // namespace platform
