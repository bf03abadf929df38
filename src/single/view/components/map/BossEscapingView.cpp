/*
 * Plays a looping run clip while one tween shrinks it and moves it upwards, then removes and
 * disposes the view. Both the end of the tween and a missing clip lead to escaped, so the view has
 * to be owned by a shared_ptr before playAnimation is called.
 */
#include "single/view/components/map/BossEscapingView.h"

#include "core/managers/AssetsManager.h"
#include "core/utils/AlignUtil.h"
#include "core/utils/LogUtil.h"
#include "platform/tween/Easing.h"
#include "platform/tween/Tweener.h"
#include "single/Context.h"
#include "single/view/components/map/Map3.h"

namespace dromly {

void BossEscapingView::playAnimation() {
    _runner = Context::assetsManager().createGAFAnimation(RUNNING_CLIP, Map3::MAP_BUNDLE);
    if (!_runner) {
        LogUtil::log("BossEscapingView", "missingClip", RUNNING_CLIP);
        // On this path the view is already detached and disposed when playAnimation returns.
        escaped();
        return;
    }
    addChild(_runner);
    _runner->setLoop(true);
    _runner->gotoAndPlay(0);
    platform::DisplayObject& runner = *_runner;
    using DO = platform::DisplayObject;
    // The target is one stage height above the view's origin: a stage 800 high gives y = -800.
    const float target = -AlignUtil::stageRect().height;
    platform::TweenVars vars;
    vars.ease = platform::Easing::quadOut;
    // Ties the tween to this view's lifetime, because onComplete captures this.
    vars.owner = lifetime();
    vars.onComplete = [this] { escaped(); };
    Context::tweener().to(
        runner, ESCAPE_SECONDS,
        {platform::TweenProperty::of(runner, "scaleX", &DO::scaleX, &DO::setScaleX, ESCAPE_SCALE),
         platform::TweenProperty::of(runner, "scaleY", &DO::scaleY, &DO::setScaleY, ESCAPE_SCALE),
         platform::TweenProperty::of(runner, "y", &DO::y, &DO::setY, target)},
        std::move(vars));
}

void BossEscapingView::escaped() {
    // The parent may hold the last reference.
    auto self = sharedFromThis();
    removeFromParent();
    dispose();
}

void BossEscapingView::dispose() {
    if (disposed())
        return;
    if (_runner) {
        // The tween was started on a DisplayObject reference, so the clip is cast to that base to
        // pass the same target; it is killed before the clip it moves is disposed.
        Context::tweener().killTweensOf(static_cast<const platform::DisplayObject*>(_runner.get()));
        _runner->stop();
        _runner->dispose();
    }
    _runner.reset();
    platform::Sprite::dispose();
}

}  // namespace dromly
