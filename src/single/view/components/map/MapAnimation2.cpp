/*
 * Runs one map creature in one of three ways: fixed in place, popping up at random spots of a box,
 * or walking about inside it. The constructor builds the armature and starts the behaviour, which
 * then keeps itself going as a chain: a tween, a COMPLETE event or a timer ends, and its callback
 * begins the next step. The walk tween, the stored callback and the delay timer hold the pending
 * link, so a stop has to clear all three. disabled() breaks the chain; enabled() fades the
 * creature in and starts it again. When the data or assets are lacking, the sprite stays empty.
 */
#include "single/view/components/map/MapAnimation2.h"

#include <array>
#include <cmath>
#include <limits>
#include <utility>

#include "core/managers/AssetsManager.h"
#include "core/utils/LogUtil.h"
#include "core/utils/MathUtil.h"
#include "core/utils/RandomSource.h"
#include "platform/tween/Easing.h"
#include "platform/tween/Tweener.h"
#include "single/Context.h"

namespace dromly {

namespace {

// Armature plays: for ever, or as often as the animation's data says.
constexpr int FOREVER = 0;
constexpr int AS_THE_DATA_SAYS = -1;

double draw() {
    return RandomSource::random(RandomSource::Stream::Pictures);
}

int sign() {
    return draw() < 0.5 ? -1 : 1;
}

// A draw read as a whole number: not a number (an empty range) reads as 0.
int32_t wholeDraw(const std::vector<double>& range) {
    const double value = MapAnimation2::getValueInRange(range);
    return std::isnan(value) ? 0 : static_cast<int32_t>(value);
}

// The art names its animations in more than one way.
const std::vector<std::string>& namesFor(const std::string& name) {
    static const std::vector<std::string> idle{"idle", "indle", "ani"};
    static const std::vector<std::string> walk{"walk", "move"};
    static const std::vector<std::string> none;
    if (name == "idle")
        return idle;
    return name == "walk" ? walk : none;
}

// Towards the far side when a step would leave the box at the near one; the
// test of the far edge comes second and wins; either way at random when
// both ways fit.
int direction(double at, double step, double low, double high) {
    // In a box from 0 to 100, a step of 20 from 90 would reach 110, so it goes left; from 10 it
    // would reach -10, so it goes right.
    const bool leavesLow = at - step<low, leavesHigh = at + step> high;
    if (leavesHigh)
        return -1;
    return leavesLow ? 1 : sign();
}

}  // namespace

double MapAnimation2::getValueInRange(const std::vector<double>& range) {
    if (range.size() < 2)
        return std::numeric_limits<double>::quiet_NaN();
    // The range {10, 20} with a draw of 0.5 gives 15.
    return MathUtil::roundHalfUp(range[0] + draw() * (range[1] - range[0]));
}

MapAnimation2::MapAnimation2(std::optional<MapAnimationVO2> vo, int32_t sliceX, int32_t sliceY)
    : _vo(std::move(vo)), _sliceX(sliceX), _sliceY(sliceY) {
    setTouchable(false);
    createChildren();
}

MapAnimation2::Kind MapAnimation2::kind() const {
    // Tested first, so irregular() wins when irregularDynamic() holds as well.
    if (!_vo || _vo->irregular())
        return Kind::Standing;
    return _vo->irregularDynamic() ? Kind::Popping : Kind::Walking;
}

void MapAnimation2::createChildren() {
    if (!_vo || _anim || !_vo->type())
        return;
    AssetsManager& assets = Context::assetsManager();
    // Leaving here keeps _anim null, which enabled() and stopAll() check for; start() and the
    // behaviours it runs use _anim unchecked.
    if (!assets.hasArmature(*_vo->type()) || !assets.hasSkeletalAtlas(ATLAS))
        return;
    _anim = assets.createArmature(*_vo->type(), ATLAS);
    if (!_anim)
        return;
    _anim->setTouchable(false);
    _anim->addEventListener(platform::Event::COMPLETE, this, &MapAnimation2::onAnimationComplete);
    addChild(_anim);
    start(false);
}

// Life cycle --------------------------------------------------------------------

void MapAnimation2::start(bool restart) {
    switch (kind()) {
        case Kind::Standing:
            stand();
            break;
        case Kind::Popping:
            pop(restart);
            break;
        case Kind::Walking:
            // A restarted walker goes on from where it was stopped. The scale is set here because
            // moveAbout() returns before setting it when the data is out of limits or no step
            // fits.
            if (!restart) {
                placeAtRandomInBox();
                _anim->setScale(static_cast<float>(_vo->scale()));
            }
            moveAbout();
            break;
    }
}

void MapAnimation2::disabled() {
    // stopAll() leaves the fade alone, so it is killed separately.
    kill(_fadeIn);
    stopAll();
    _wasDisabled = true;
}

void MapAnimation2::enabled() {
    if (!_anim)
        return;
    kill(_fadeIn);
    // createChildren() has already started the creature, so without a disabled() in between there
    // is nothing to restart.
    if (!_wasDisabled)
        return;
    _wasDisabled = false;
    platform::DisplayObject& shown = *_anim;
    using DO = platform::DisplayObject;
    shown.setAlpha(0);
    platform::TweenVars vars;
    vars.ease = platform::Easing::linear;
    _fadeIn = Context::tweener().to(
        shown, FADE_IN_SECONDS, {platform::TweenProperty::of(shown, "alpha", &DO::alpha, &DO::setAlpha, 1)},
        std::move(vars));
    // Brings the creature to full opacity even if a second enabled() call has killed the fade
    // halfway.
    kill(_alphaTimer);
    _alphaTimer = Context::tweener().delayedCall(
        FULL_OPACITY_SECONDS, [this] { _anim->setAlpha(1); }, nullptr, lifetime());
    start(true);
}

void MapAnimation2::stopAll() {
    kill(_walk);
    kill(_delayTimer);
    kill(_alphaTimer);
    // A COMPLETE event that still arrives after the stop then finds nothing to run.
    _afterAnimation = nullptr;
    if (_anim)
        _anim->stop();
}

void MapAnimation2::kill(std::shared_ptr<platform::Tween>& tween) {
    if (tween)
        tween->kill();
    tween.reset();
}

void MapAnimation2::dispose() {
    if (disposed())
        return;
    // The tweens and timers call back into this object and use _anim, so they are stopped before
    // it is released.
    kill(_fadeIn);
    stopAll();
    if (_anim) {
        _anim->removeEventListener(platform::Event::COMPLETE, this, &MapAnimation2::onAnimationComplete);
        Context::assetsManager().disposeArmature(_anim);
    }
    _anim.reset();
    _vo.reset();
    platform::Sprite::dispose();
}

// Kinds --------------------------------------------------------------------------

void MapAnimation2::stand() {
    _anim->setX(static_cast<float>(_sliceX + _vo->x()));
    _anim->setY(static_cast<float>(_sliceY + _vo->y()));
    _anim->setScale(static_cast<float>(_vo->scale()));
    // With a delay, idle plays its own number of times, pauses and starts over. A delay of fewer
    // than two values draws as 0 seconds.
    if (_vo->delay().empty()) {
        playAnimationByName("idle", FOREVER);
        return;
    }
    playAnimationByName("idle", AS_THE_DATA_SAYS);
    onCompleted([this] { waitDelay([this] { stand(); }); });
}

void MapAnimation2::pop(bool restart) {
    if (!restart)
        placeAtRandomInBox();
    const auto scale = static_cast<float>(_vo->scale());
    _anim->setScaleX(_vo->allowRevert() && sign() < 0 ? -scale : scale);
    _anim->setScaleY(scale);
    // Checked after placing and scaling, so a creature with a broken delay still stands in its
    // box, idling without further pops.
    if (outOfLimits()) {
        playAnimationByName("idle", FOREVER);
        return;
    }
    playAnimationByName("idle", AS_THE_DATA_SAYS);
    onCompleted([this] { waitDelay([this] { pop(false); }); });
}

void MapAnimation2::placeAtRandomInBox() {
    _anim->setX(static_cast<float>(_sliceX + getValueInRange({double(_vo->x0()), double(_vo->x1())})));
    _anim->setY(static_cast<float>(_sliceY + getValueInRange({double(_vo->y0()), double(_vo->y1())})));
}

// One straight step inside the box, then perhaps a pause to idle.
void MapAnimation2::moveAbout() {
    if (outOfLimits()) {
        playAnimationByName("idle", FOREVER);
        return;
    }
    const double px = _anim->x(), py = _anim->y();
    const double left = _sliceX + _vo->x0(), right = _sliceX + _vo->x1();
    const double top = _sliceY + _vo->y0(), bottom = _sliceY + _vo->y1();
    const int32_t dy = wholeDraw(_vo->deltaY());
    const std::optional<int32_t> dx = drawStep(px, left, right);
    // Checked before the direction is chosen, since direction() would send a step that fits
    // neither way to the left, out of the box.
    if (!dx) {
        if (!_faultLogged)
            LogUtil::log("MapAnimation2", "noStepFits", _vo->id().value_or(""));
        _faultLogged = true;
        restInPlace();
        return;
    }
    const int across = direction(px, *dx, left, right);
    const int down = dy > 0 ? direction(py, dy, top, bottom) : 0;
    const auto scale = static_cast<float>(_vo->scale());
    // The art is mirrored for a step to the left, and reverted art once more: across -1 with
    // reverted gives a positive scale.
    _anim->setScaleX(static_cast<float>(across) * scale * (_vo->reverted() ? -1.f : 1.f));
    _anim->setScaleY(scale);
    const double dv = down != 0 ? dy : 0;
    // A step of 30 across and 40 down is 50 long and takes 2 seconds at speed 25, if the minimum
    // is not longer. The minimum also gives a step of length 0 a duration. outOfLimits() has ruled
    // out a speed of 0 or less.
    const double seconds = std::max(SHORTEST_STEP_SECONDS, std::hypot(double(*dx), dv) / _vo->speed());
    platform::DisplayObject& shown = *_anim;
    using DO = platform::DisplayObject;
    platform::TweenVars vars;
    vars.ease = platform::Easing::linear;
    vars.onComplete = [this] { afterStep(); };
    _walk = Context::tweener().to(
        shown, seconds,
        {platform::TweenProperty::of(shown, "x", &DO::x, &DO::setX, static_cast<float>(px + *dx * across)),
         platform::TweenProperty::of(shown, "y", &DO::y, &DO::setY, static_cast<float>(py + dy * down))},
        std::move(vars));
    playAnimationByName("walk", FOREVER);
}

std::optional<int32_t> MapAnimation2::drawStep(double px, double left, double right) const {
    for (int drawn = 0; drawn < MAX_STEP_DRAWS; ++drawn) {
        const int32_t dx = wholeDraw(_vo->deltaX());
        // Rejects a step that leaves the box both ways: from 50 in a box of 0 to 100, 60 is drawn
        // again (-10 and 110) while 40 is kept. The limit on draws ends the search when the range
        // holds no fitting step.
        if (!(px - dx < left && px + dx > right))
            return dx;
    }
    return std::nullopt;
}

void MapAnimation2::afterStep() {
    _walk.reset();
    const bool wantsIdle = draw() < IDLE_CHANCE;
    const int32_t times = wholeDraw(_vo->idleCount());
    // A count of 0 would mean playing for ever and -1 the data's own count, so neither may reach
    // play() as a number of idles; the creature walks on instead.
    if (!wantsIdle || times <= 0) {
        moveAbout();
        return;
    }
    playAnimationByName("idle", times);
    onCompleted([this] {
        if (_vo->delay().empty())
            moveAbout();
        else
            waitDelay([this] { moveAbout(); });
    });
}

// No step fits: idle where it stands, rest, and try again.
void MapAnimation2::restInPlace() {
    // The fixed rest matters when there is no delay: without it, a creature lacking an idle
    // animation would go from moveAbout() to here and back without end.
    auto tryAgain = [this] {
        if (_vo->delay().empty())
            wait(NO_STEP_REST_SECONDS, [this] { moveAbout(); });
        else
            waitDelay([this] { moveAbout(); });
    };
    // If no idle could be played, no COMPLETE is awaited and the rest begins at once.
    if (playAnimationByName("idle", AS_THE_DATA_SAYS))
        onCompleted(tryAgain);
    else
        tryAgain();
}

bool MapAnimation2::outOfLimits() {
    const bool broken = (kind() == Kind::Popping && _vo->delay().size() < 2) ||
                        (kind() == Kind::Walking && _vo->speed() <= 0);
    if (broken && !_faultLogged)
        LogUtil::log("MapAnimation2", "outOfLimits", _vo->id().value_or(""));
    // The flag is shared with the step check in moveAbout(), so a creature logs one fault at most,
    // however often it is restarted.
    _faultLogged = _faultLogged || broken;
    return broken;
}

// Animations and waits ----------------------------------------------------------

bool MapAnimation2::playAnimationByName(const std::string& name, int times) {
    // The first name the armature has is played, so art with just "ani" idles with that. An
    // unknown name has no candidates and gives false.
    for (const std::string& candidate : namesFor(name)) {
        if (_anim->hasAnimation(candidate))
            return _anim->play(candidate, times);
    }
    return false;
}

void MapAnimation2::onCompleted(std::function<void()> next) {
    _afterAnimation = std::move(next);
}

void MapAnimation2::onAnimationComplete(platform::Event&) {
    // The slot is emptied before the call because next() may store a new callback, which clearing
    // afterwards would wipe out.
    if (auto next = std::exchange(_afterAnimation, nullptr))
        next();
}

void MapAnimation2::wait(double seconds, std::function<void()> next) {
    kill(_delayTimer);
    _delayTimer = Context::tweener().delayedCall(
        seconds,
        [this, next = std::move(next)] {
            // Let go before next(), which may begin another wait and store its own timer here.
            _delayTimer.reset();
            next();
        },
        nullptr, lifetime());
}

// Pauses are whole seconds.
void MapAnimation2::waitDelay(std::function<void()> next) {
    wait(static_cast<double>(wholeDraw(_vo->delay())), std::move(next));
}

}  // namespace dromly
