/*
 * Keeps a board object's position and cached row, builds and releases its pictures, plays its
 * clip, moves its container and shows its estimate text. init() stores the data and runs
 * createChildren(), which makes the view, clip, still, icon and text in that order. Playback goes
 * through mainClip(), and the clip's completion reaches onAnimationComplete(), which runs the one
 * pending callback. Shakes, bounces and pulls move the container inside the node, so the position
 * the rules read stays untouched. The code also runs without a view: timers, not pictures, end the
 * movements. dispose() ends the lifetime that the object's own calls and subscriptions hang on.
 */
#include "single/board/objects/AbstractGameObject.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "core/managers/AssetsManager.h"
#include "core/utils/LogUtil.h"
#include "core/utils/MathUtil.h"
#include "platform/display/GlowFilter.h"
#include "platform/tween/Easing.h"
#include "platform/tween/Timeline.h"
#include "platform/tween/Tweener.h"
#include "single/Context.h"
#include "single/board/controllers/GameController.h"
#include "single/board/managers/GameObjectFactory.h"
#include "single/board/managers/GoalManager.h"
#include "single/board/managers/PhysicsManager.h"
#include "single/board/runtime/BoardRuntime.h"
#include "single/board/runtime/HeadlessClip.h"
#include "single/board/types/GameConsts.h"
#include "single/model/RigSystemManager.h"

namespace dromly {

namespace {

constexpr float ICON_FRAME_RATE = 24;
constexpr float RIG_TEXT_WIDTH = 60;
constexpr float RIG_TEXT_HEIGHT = 20;
constexpr float RIG_TEXT_Y = 10;
// Bold and centred over the cell, to be read on a phone; a long value with
// its multiplier shrinks to the field.
constexpr float RIG_TEXT_X = (GameConsts::BLOCK_SIZE - RIG_TEXT_WIDTH) / 2;
constexpr float RIG_TEXT_FONT_SIZE = 16;
constexpr double SUCK_IN_BOUNCE_SCALE = 1.1;
constexpr double SUCK_IN_SCALE = 0.66;
constexpr double SUCK_IN_BOUNCE_END_SCALE = 0.8;
constexpr double SUCK_IN_OUT_SCALE = 0.5;
// The horizontal wobble of a refused tap, in pixels from rest.
// The whole sideways path of a shake, start and end included: twelve equal
// steps of 0.025 s.
const std::vector<double> SHAKE_PATH = {0, -3, 0, 3, 0, -2, 0, 2, 0, -1, 0, 1, 0};

// A picture that ends at scale s is moved by this much so that it shrinks
// toward the cell's centre: the whole part, computed in doubles (0.8 gives 7).
double endOffset(double scale) {
    return std::trunc(GameConsts::BLOCK_SIZE_2 * (1 - scale));
}

// A name other than x, y or scaleX falls through to scaleY, so a misspelt name is not reported but
// changes the height.
platform::TweenProperty containerProperty(platform::DisplayObject& container, const std::string& name,
                                          double value) {
    if (name == "x")
        return platform::TweenProperty::of(container, "x", &platform::DisplayObject::x,
                                           &platform::DisplayObject::setX, value);
    if (name == "y")
        return platform::TweenProperty::of(container, "y", &platform::DisplayObject::y,
                                           &platform::DisplayObject::setY, value);
    if (name == "scaleX")
        return platform::TweenProperty::of(container, "scaleX", &platform::DisplayObject::scaleX,
                                           &platform::DisplayObject::setScaleX, value);
    return platform::TweenProperty::of(container, "scaleY", &platform::DisplayObject::scaleY,
                                       &platform::DisplayObject::setScaleY, value);
}

}  // namespace

AbstractGameObject::AbstractGameObject() = default;

AbstractGameObject::~AbstractGameObject() = default;

// --- Position ----------------------------------------------------------------

void AbstractGameObject::setX(double x) {
    // No listener is told here: the column is worked out on demand by getCellX(), and the listener
    // hears of a column through setHashX().
    _x = x;
    if (_view)
        _view->node()->setX(static_cast<float>(x));
}

void AbstractGameObject::setY(double y) {
    // The old row is kept so that the listener is called only when the object crosses into another
    // row, and only after position, row and picture all hold the new value.
    const int32_t row = _cellY;
    // Objects at rest are set to where they are on every step.
    if (std::memcmp(&y, &_y, sizeof y) != 0) {
        // The comparison above is by bits, so an unchanged value skips the row calculation and the
        // motion notice; 0.0 and -0.0 count as different, and a repeated identical NaN as
        // unchanged.
        _y = y;
        _cellY = nearestRow(y);
        motionChanged();
    }
    if (_view)
        _view->node()->setY(static_cast<float>(y));
    if (_columnListener && _cellY != row)
        _columnListener->cellChanged(*this);
}

// The listener is told only on a real change, and after the member is set, so it reads the new
// state.
void AbstractGameObject::setIsOnBoard(bool onBoard) {
    const bool changed = _isOnBoard != onBoard;
    _isOnBoard = onBoard;
    if (_columnListener && changed)
        _columnListener->cellChanged(*this);
}

// Places the object without a trace of where it was: both earlier heights take the new value, so
// no difference between them and the current one remains after a jump.
void AbstractGameObject::setPosition(double x, double y) {
    setX(x);
    setY(y);
    setPrevY(y);
    setPrev2Y(y);
}

namespace {

// The whole number at or below the value. Every physics step asks every
// object its row several times, so this stays clear of the library's floor.
int32_t wholeCellsBelow(double value) {
    // Far off the board (or not a number): the farthest cell there is.
    constexpr double LIMIT = 2e9;
    // The negated test also catches NaN, for which each comparison is false; it then returns the
    // smallest integer. Converting such values, or ones beyond the integer range, would be
    // undefined behaviour.
    if (!(std::fabs(value) < LIMIT))
        return value > 0 ? std::numeric_limits<int32_t>::max() : std::numeric_limits<int32_t>::min();
    const auto truncated = static_cast<int32_t>(value);
    // The cast cuts toward zero, so negative fractions need one less: 2.7 gives 2, -0.3 is cut to
    // 0 and becomes -1, and -2.0 stays -2.
    return value < truncated ? truncated - 1 : truncated;
}

}  // namespace

// The column is rounded down while the row goes to the nearest: 0.9 of a cell across is still
// column 0, but 0.9 of a cell down is already row 1.
int32_t AbstractGameObject::getCellX() const {
    return wholeCellsBelow(_x / GameConsts::BLOCK_SIZE);
}

// Adding half a cell before rounding down gives the nearest row: 2.4 cells become 2.9 and so row
// 2, while 2.5 become 3.0 and so row 3.
int32_t AbstractGameObject::nearestRow(double y) {
    return wholeCellsBelow(y / GameConsts::BLOCK_SIZE + 0.5);
}

platform::Point AbstractGameObject::cellPosition() const {
    return platform::Point(static_cast<float>(getCellX()), static_cast<float>(getCellY()));
}

platform::Point AbstractGameObject::position() const {
    return platform::Point(static_cast<float>(_x), static_cast<float>(_y));
}

// The listener gets the previous column as well, since the object itself already holds the new
// one. Setting the same column again is silent.
void AbstractGameObject::setHashX(int32_t column) {
    const int32_t previous = _hashX;
    _hashX = column;
    if (_columnListener && previous != column)
        _columnListener->columnChanged(*this, previous);
}

// The previous impulse is overwritten too, so the two do not differ after a direct setting.
void AbstractGameObject::setImpulse(int32_t impulse) {
    setMotion(_impulse, impulse);
    setMotion(_prevImpulse, impulse);
}

// Fixing an object also makes it stable, and releasing it clears the stable flag as well.
void AbstractGameObject::setIsFixed(bool fixed) {
    setMotion(_isFixed, fixed);
    setMotion(_isStable, fixed);
}

std::string AbstractGameObject::iconAssetName() const {
    return GameObjectFactory::getIconAssetNameById(objectType());
}

// --- Life cycle ----------------------------------------------------------------

void AbstractGameObject::init(ObjectData data) {
    // The data is stored first so that createChildren() and its overrides can read it. The node
    // joins its layer last, when its parts are in place; without a layer it stays unattached.
    _objectData = std::move(data);
    createChildren();
    if (_view && _objectData.layer)
        _objectData.layer->addChild(_view->node());
}

// Returns null when the object is disposed without a view or when the runtime has none, so callers
// must check. A new node takes the current position, because the setters skip a missing view and
// earlier moves would otherwise be lost.
GameObjectView* AbstractGameObject::ensureView() {
    if (!_view && !_disposed && BoardRuntime::HAS_VIEW) {
        _view = std::make_unique<GameObjectView>();
        _view->node()->setX(static_cast<float>(_x));
        _view->node()->setY(static_cast<float>(_y));
    }
    return _view.get();
}

void AbstractGameObject::createChildren() {
    ensureView();
    createAnimation();
    createImage();
    // The still picture stands in only where no clip is drawn.
    if (_animation && _animation->display() && image())
        image()->setVisible(false);
    createImageIcon();
    createRigText();
}

// The clip is made even without a view, because rules may wait for a sequence to end. An empty
// name or bundle means no clip.
void AbstractGameObject::createAnimation() {
    const std::string name = animationName();
    const std::string bundle = animationAtlasName();
    if (name.empty() || bundle.empty())
        return;
    _animation = BoardRuntime::createClip(name, bundle);
    if (_view)
        _view->addToContainer(_animation->display(), true);
    // One subscription serves the clip for its whole life; what follows a particular sequence is
    // kept in _animationCallback instead.
    _animation->onComplete().add([this] { onAnimationComplete(); }, lifetime());
}

// Unlike the clip, the still is nothing but a picture, so it is not made without a view.
void AbstractGameObject::createImage() {
    const std::string name = assetName();
    if (name.empty() || !_view)
        return;
    ClipPortPtr still = BoardRuntime::createStill(name, animationAtlasName());
    if (!still)
        return;
    _view->addToContainer(still->display(), true);
    _view->setImage(std::move(still));
}

void AbstractGameObject::createImageIcon() {
    const std::string name = iconAssetName();
    if (!_view || name.empty())
        return;
    std::vector<platform::TexturePtr> textures = Context::assetsManager().getTextures(name);
    if (textures.empty())
        return;
    auto icon = std::make_shared<platform::MovieClip>(textures, ICON_FRAME_RATE);
    // The icon starts paused and hidden, and stays so until other code shows it.
    icon->pause();
    icon->setVisible(false);
    _view->addToContainer(icon, false);
    _view->setImageIcon(std::move(icon));
}

void AbstractGameObject::createRigText() {
    if (!RigSystemManager::isRigActive())
        return;
    // Read before the view check, so the estimate has its value on a board without pictures too.
    _rigValue1 = RigSystemManager::getValueForObjectType(objectType());
    if (!_view)
        return;
    auto text = std::make_shared<platform::TextField>(RIG_TEXT_WIDTH, RIG_TEXT_HEIGHT, " ", "Verdana",
                                                      RIG_TEXT_FONT_SIZE, 0xffffff, true);
    text->setAutoScale(true);
    text->setNativeFilters({std::make_shared<platform::GlowFilter>(0x000000, 1.0f, 6.0f, 5.0f)});
    text->setX(RIG_TEXT_X);
    text->setY(RIG_TEXT_Y);
    // The text goes on the node, above the container, so shaking or shrinking the container does
    // not move it.
    addToNode(text, false);
    _view->setTxtRig(text);
    // An object on its way to a goal shows what it is worth to the estimate.
    if (GoalManager* goals = GameController::getGoalManager()) {
        _rigEnabled = goals->getGoalPosition(*this).has_value();
        text->setVisible(_rigEnabled);
    }
    // Obstacles are enabled whatever the goal lookup above decided.
    if (GameConsts::isObstacle(objectType())) {
        _rigEnabled = true;
        text->setVisible(true);
    }
    // This call settles the visibility: it hides the text first and shows it again only under its
    // own conditions.
    updateRigText();
}

void AbstractGameObject::addToNode(const platform::DisplayObjectPtr& part, bool belowContainer) {
    if (!_view || !part)
        return;
    // Index 0 puts the part behind everything already on the node.
    if (belowContainer)
        _view->node()->addChildAt(part, 0);
    else
        _view->node()->addChild(part);
}

void AbstractGameObject::disposeImage() {
    if (_view)
        _view->disposeImage();
}

// Takes effect once until the finished flag is cleared. The count does not drop in the object's
// first turn: 3 stays 3, then becomes 2, and it stops at 0. doFinishTurn() sees the reduced count
// and still sees the first-turn flag as it was during the turn.
void AbstractGameObject::finishTurn() {
    if (_isTurnFinished)
        return;
    if (_timeToLive > 0 && !_isFirstTurn)
        --_timeToLive;
    doFinishTurn();
    _isTurnFinished = true;
    _isFirstTurn = false;
}

void AbstractGameObject::dispose() {
    if (_disposed)
        return;
    // Set before anything is released, so that ensureView() and mainClip() create nothing new if
    // they are called on the way.
    _disposed = true;
    // Calls and subscriptions the object owns lapse; its tweens are owned by
    // its pictures and lapse with them.
    _lifetime.end();
    // The pending callback is dropped, not called: code waiting for the sequence hears nothing
    // from a disposed object.
    _animationCallback = nullptr;
    if (_animation)
        _animation->dispose();
    _animation.reset();
    if (_markAnimation)
        _markAnimation->dispose();
    _markAnimation.reset();
    if (_view)
        _view->dispose();
    _view.reset();
    _objectData = {};
    _masterObject.reset();
    _dirtyPassParams.reset();
    // The call that would clear this flag belonged to the lifetime ended above.
    _isShaking = false;
}

// --- Animation -------------------------------------------------------------------

ClipPort* AbstractGameObject::mainClip(const std::string& request) {
    // The result is null only once the object is disposed; otherwise there is a clip to play on,
    // made here if need be.
    if (_animation || _disposed)
        return _animation.get();
    // Nothing would ever end the request, and a rule waiting on it would
    // hold the board: a headless clip ends it instead.
    if (BoardRuntime::firstReport("no clip/" + std::to_string(objectType())))
        LogUtil::log("AbstractGameObject", "no clip", objectType(), request);
    // The substitute stays as the object's clip and is wired like a real one, so later requests
    // use it and their callbacks still come.
    _animation = std::make_shared<HeadlessClip>(animationName());
    _animation->onComplete().add([this] { onAnimationComplete(); }, lifetime());
    return _animation.get();
}

// Leaves _animationCallback as it is: a callback stored by playAnimationSequence() that has not
// yet run stays pending through this playback.
void AbstractGameObject::playAnimationFromFrame(int frame, bool looped) {
    if (ClipPort* clip = mainClip("frame " + std::to_string(frame))) {
        _animationCompleted = false;
        clip->setLoop(looped);
        clip->gotoAndPlay(frame);
    }
}

void AbstractGameObject::playAnimationFromFrame(const std::string& label, bool looped) {
    if (ClipPort* clip = mainClip(label)) {
        _animationCompleted = false;
        clip->setLoop(looped);
        clip->gotoAndPlay(label);
    }
}

// The stopping methods look at the clip directly rather than through mainClip(), so an object
// without one does not gain a substitute just by being stopped.
void AbstractGameObject::stopAnimation() {
    if (_animation)
        _animation->stop();
}

void AbstractGameObject::stopAnimationAtFrame(int frame) {
    if (_animation)
        _animation->gotoAndStop(frame);
}

void AbstractGameObject::stopAnimationAtFrame(const std::string& label) {
    if (_animation)
        _animation->gotoAndStop(label);
}

// Without an idle name nothing is played and the callback is dropped, so a caller must not rely on
// it for such objects.
void AbstractGameObject::playIdleAnimation(bool looped, bool reverse, std::function<void()> callback) {
    const std::string idle = idleAnimationName();
    if (!idle.empty())
        playAnimationSequence(idle, looped, reverse, std::move(callback));
}

void AbstractGameObject::playFinalAnimation(bool looped, bool reverse) {
    const std::string sequence = finalAnimationName();
    if (!sequence.empty())
        playAnimationSequence(sequence, looped, reverse);
}

// Each round schedules the next with a freshly drawn wait. While _ignoreIdleAnimationByTimer is
// set the rounds go on but play nothing, so the idle animation returns by itself when the flag is
// cleared.
void AbstractGameObject::setIdleAnimationByTimer(double minSeconds, double maxSeconds, bool skipNow) {
    if (_disposed)
        return;
    if (!skipNow && !_ignoreIdleAnimationByTimer)
        playIdleAnimation();
    // Bound to the main clip: killing the clip's tweens, or releasing it,
    // ends the loop.
    const double wait = BoardRuntime::pictureNumber(minSeconds, maxSeconds);
    BoardRuntime::tweener().delayedCall(
        wait, [this, minSeconds, maxSeconds] { setIdleAnimationByTimer(minSeconds, maxSeconds); },
        _animation.get(), _animation ? _animation->lifetime() : lifetime());
}

// Starting a sequence replaces the pending callback without calling it, which is how one animation
// interrupts another. The new callback is stored after the clip is stopped and before it plays, so
// that even an immediate completion finds the right one.
void AbstractGameObject::playAnimationSequence(const std::string& sequence, bool looped, bool reverse,
                                               std::function<void()> callback, double framesPerSecond) {
    ClipPort* clip = mainClip(sequence);
    if (!clip)
        return;
    clip->stop();
    clip->clearSequence();
    clip->setFrameRate(framesPerSecond);
    _animationCallback = std::move(callback);
    clip->setLoop(looped);
    clip->playSequence(sequence, reverse);
}

// The completed flag is set before the callback runs and also when there is none.
void AbstractGameObject::onAnimationComplete() {
    _animationCompleted = true;
    if (!_animationCallback)
        return;
    // Forgotten first: the callback may start the next sequence with its own.
    auto callback = std::move(_animationCallback);
    // A moved-from function has no defined content, so it is emptied explicitly.
    _animationCallback = nullptr;
    // Comes last and runs from a local copy, because the callback may replace the stored one or
    // dispose the object.
    callback();
}

// An object carries one mark at a time: the earlier clip is disposed before the new one is made.
// The view is created if the object had none, and the mark stands still at the given label.
void AbstractGameObject::addMarkAnimation(const std::string& clip, const std::string& bundle,
                                          int32_t markType, const std::string& label) {
    _markObjectType = markType;
    if (_markAnimation)
        _markAnimation->dispose();
    _markAnimation = BoardRuntime::createClip(clip, bundle);
    if (GameObjectView* view = ensureView())
        view->addToContainer(_markAnimation->display(), false);
    _markAnimation->gotoAndStop(label);
}

// --- Container movements -----------------------------------------------------------

const void* AbstractGameObject::containerTarget() const {
    // Tweens are started on the container as a DisplayObject, and a pointer to a base class can
    // differ from one to the derived class. The cast gives the same address, so that killing by
    // target finds them.
    return static_cast<const platform::DisplayObject*>(container());
}

void AbstractGameObject::resetContainer(bool resetScale) {
    platform::Sprite* box = container();
    if (!box)
        return;
    // Stopped before the values are set; a running tween would move the container away again.
    BoardRuntime::tweener().killTweensOf(containerTarget());
    box->setX(0);
    box->setY(0);
    if (resetScale)
        box->setScale(1);
}

// Shared by the pulls below. The timeline moves the picture while a separate delay of the same
// total length ends the move: steps of 0.1 and 0.2 s with an end delay of 0.05 s call back after
// 0.35 s, with or without a container.
void AbstractGameObject::suckIn(const std::vector<Step>& steps, std::function<void()> callback,
                                const platform::Ease& ease, double endDelay) {
    // The position starts from 0, which the step offsets are reckoned from, but the current scale
    // is kept so that the size does not jump.
    resetContainer(false);
    // completeMoveTween() undoes neither this nor the fixing below; the object stays blocked and
    // fixed after the pull.
    _isBlockedForInteraction = true;
    setIsFixed(true);
    double total = endDelay;
    for (const Step& step : steps)
        total += step.time;
    if (platform::Sprite* box = container()) {
        platform::TweenVars vars;
        // The timeline ends with the container it moves, not with the object's timers.
        vars.owner = box->lifetime();
        auto timeline = BoardRuntime::tweener().timeline(vars);
        for (const Step& step : steps) {
            platform::TweenVars stepVars;
            stepVars.ease = ease;
            timeline->to(
                containerTarget(), step.time,
                {containerProperty(*box, "scaleX", step.scale), containerProperty(*box, "scaleY", step.scale),
                 containerProperty(*box, "x", step.x), containerProperty(*box, "y", step.y)},
                stepVars);
        }
        if (endDelay > 0)
            timeline->appendDelay(endDelay);
    }
    // Owned by the board: the removal that waits on it goes on even when the
    // object is released first.
    BoardRuntime::delayedCall(total, [self = shared_from_this(), callback = std::move(callback)] {
        // The captured pointer keeps the object alive until this call. The object must therefore
        // be held by a shared_ptr when a pull starts, or shared_from_this() throws.
        self->completeMoveTween(callback);
    });
}

// Measured from the target to the object, so it is positive when the object lies to the right or
// below. Fractions are cut toward zero: 210.7 against a target of 70 gives 140.
AbstractGameObject::Distance AbstractGameObject::distanceFrom(int32_t targetX, int32_t targetY) const {
    return {static_cast<double>(static_cast<int32_t>(_x - targetX)),
            static_cast<double>(static_cast<int32_t>(_y - targetY))};
}

// The step goes away from the target, since a positive distance moves the container further in the
// positive direction. The picture swells and backs off by BLOCK_SIZE_2 before the arrival step
// pulls it in.
AbstractGameObject::Step AbstractGameObject::halfwayStep(double time, const Distance& distance) {
    const double half = GameConsts::BLOCK_SIZE_2;
    return {time, SUCK_IN_BOUNCE_SCALE, MathUtil::signum(distance.dx) * half,
            MathUtil::signum(distance.dy) * half};
}

// The node stays where it is, so the container has to cover the whole distance backwards: 140
// pixels to the right of the target means -140, plus the offset that centres the shrunken picture.
AbstractGameObject::Step AbstractGameObject::arrivalStep(double time, double scale,
                                                         const Distance& distance) {
    const double offset = endOffset(scale);
    return {time, scale, -distance.dx + offset, -distance.dy + offset};
}

void AbstractGameObject::suckInTween(int32_t targetX, int32_t targetY, std::function<void()> callback,
                                     platform::Ease ease, double time, double endDelay) {
    const Distance distance = distanceFrom(targetX, targetY);
    suckIn({arrivalStep(time, SUCK_IN_SCALE, distance)}, std::move(callback), ease, endDelay);
}

void AbstractGameObject::suckInTweenBounce(int32_t targetX, int32_t targetY, std::function<void()> callback,
                                           platform::Ease ease, double time, double endDelay) {
    const Distance distance = distanceFrom(targetX, targetY);
    // A third of the time goes to backing off and two thirds to the pull: 0.3 s splits into 0.1
    // and 0.2.
    suckIn({halfwayStep(time / 3, distance), arrivalStep(2 * time / 3, SUCK_IN_BOUNCE_END_SCALE, distance)},
           std::move(callback), ease, endDelay);
}

void AbstractGameObject::suckInOutTween(int32_t targetX, int32_t targetY, std::function<void()> callback,
                                        platform::Ease ease, double time, double endDelay) {
    // For a distance of 140 the container ends its second step at -140 plus the offset and its
    // third at -70, midway between target and start, with the scale staying at 0.5.
    const Distance distance = distanceFrom(targetX, targetY);
    // In, then half-way back out again.
    suckIn({halfwayStep(time / 3, distance),
            arrivalStep(time / 3, SUCK_IN_OUT_SCALE, distance),
            {time / 3, SUCK_IN_OUT_SCALE, -distance.dx / 2, -distance.dy / 2}},
           std::move(callback), ease, endDelay);
}

// May run on an object already disposed, because suckIn() holds it and the call belongs to the
// board; it therefore touches nothing but the flag and the callback.
void AbstractGameObject::completeMoveTween(const std::function<void()>& callback) {
    _isShaking = false;
    if (callback)
        callback();
}

void AbstractGameObject::shakeTween() {
    // A locked container or a running shake or bounce refuses the request rather than queueing it.
    if (_isContainerLocked || _isShaking || _isBouncing)
        return;
    _isShaking = true;
    resetContainer(true);
    if (platform::Sprite* box = container()) {
        // The tween itself starts at the container's 0 and ends at the last
        // offset; only the points between are passed through.
        platform::TweenProperty x = containerProperty(*box, "x", SHAKE_PATH.back());
        // Thirteen offsets without the first and last leave eleven to pass through, which makes
        // twelve steps.
        x.through({SHAKE_PATH.begin() + 1, SHAKE_PATH.end() - 1});
        // At an even pace: each offset is reached on its own 0.025 s step.
        platform::TweenVars vars;
        vars.ease = platform::Easing::linear;
        BoardRuntime::tweener().to(static_cast<platform::DisplayObject&>(*box), SHAKE_TIME, {x}, vars);
    }
    // A timer clears the flag rather than the tween's end, so it is cleared also without a
    // container or when another movement kills the tween.
    delayedCall(SHAKE_TIME, [this] { _isShaking = false; });
}

// Needs an impulse of at least 1, and yields to a locked container or a bounce under way. A
// running shake does not stop it: resetContainer() ends the shake's tween.
void AbstractGameObject::bounceTween(int direction) {
    if (_isContainerLocked || _isBouncing || _impulse < 1)
        return;
    setMotion(_isBouncing, true);
    resetContainer(true);
    // An impulse of 5 with direction 1 takes the container to -5, which is upwards, and back to 0;
    // direction -1 takes it down first.
    const double amplitude = _impulse * direction;
    if (platform::Sprite* box = container()) {
        platform::TweenProperty y = containerProperty(*box, "y", 0);
        y.through({-amplitude});
        BoardRuntime::tweener().to(static_cast<platform::DisplayObject&>(*box), BOUNCE_TIME, {y});
    }
    delayedCall(BOUNCE_TIME, [this] {
        setMotion(_isBouncing, false);
        // The impulse is used up by the bounce, so another one needs a new impulse.
        setMotion(_impulse, int32_t{0});
    });
}

void AbstractGameObject::growTween(double time) {
    if (_isContainerLocked || _isShaking || _isBouncing)
        return;
    platform::Sprite* box = container();
    if (!box)
        return;
    BoardRuntime::tweener().killTweensOf(containerTarget());
    // Scaling works from the container's corner, so it starts half a cell in and moves back to 0
    // as it grows. At half size it is a quarter of a cell in, which keeps the picture centred on
    // the cell throughout.
    box->setScale(0);
    box->setX(box->x() + GameConsts::BLOCK_SIZE_2);
    box->setY(box->y() + GameConsts::BLOCK_SIZE_2);
    BoardRuntime::tweener().to(static_cast<platform::DisplayObject&>(*box), time,
                               {containerProperty(*box, "x", 0), containerProperty(*box, "y", 0),
                                containerProperty(*box, "scaleX", 1), containerProperty(*box, "scaleY", 1)});
}

// --- Difficulty debug text -------------------------------------------------------------

std::string AbstractGameObject::rigNumberText(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.1f", value);
    std::string text = buffer;
    // One decimal is printed, so a match can only be the ending: 3 gives 3.0 and becomes 3, 2.04
    // gives 2.0 and becomes 2, and 2.5 stays.
    if (auto point = text.find(".0"); point != std::string::npos)
        text.erase(point, 2);
    return text;
}

void AbstractGameObject::updateRigText() {
    platform::TextField* text = txtRig();
    if (!text)
        return;
    // Hidden first, so that each early return below leaves no outdated value on show.
    text->setVisible(false);
    if (!RigSystemManager::isRigActive() || objectType() == GameObjectId::OBJECT_BLOCK_HOLE ||
        (!_rigEnabled && !_rigDisplayValue))
        return;
    std::string shown = rigNumberText(getRigValue() * _rigMultiplier);
    // A value of 2 with a multiplier of 1.5 reads 3[1.5]: the product comes first. Multipliers of
    // 1 or less are worked into the product without being listed.
    if (_rigMultiplier > 1)
        shown += "[" + rigNumberText(_rigMultiplier) + "]";
    text->setText(shown);
    // The text is set even if it stays hidden here.
    if (rigMark() || _rigDisplayValue)
        text->setVisible(true);
}

void AbstractGameObject::updateRigMultiplierText() {
    platform::TextField* text = txtRig();
    if (!text || !RigSystemManager::isRigActive() || objectType() == GameObjectId::OBJECT_BLOCK_HOLE)
        return;
    // Fills in only where no value is on show: a multiplier of 0.5 then reads [0.5]. Once visible,
    // the text is not renewed here until updateRigText() has hidden it again.
    if (!text->visible() && _rigMultiplier != 1) {
        text->setText("[" + rigNumberText(_rigMultiplier) + "]");
        text->setVisible(true);
    }
}

// Holds for an object that is part of an active goal, has a rate of exactly 0, was not generated
// and is not of the one type excluded by its id.
bool AbstractGameObject::hasMultiplierAdjustmentCondition() {
    return GoalManager::isActiveTask(*this) && PhysicsManager::getRateByObjectType(objectType()) == 0 &&
           objectType() != GameObjectId::OBJECT_TASKITEM_ICECREAM_MACHINE && !isGenerated();
}

// --- Owned calls and capability members ---------------------------------------------------

std::shared_ptr<platform::Tween> AbstractGameObject::delayedCall(double seconds, std::function<void()> call) {
    // The call is registered under the object, not its container, so resetContainer() does not
    // cancel it. It lapses with the lifetime that dispose() ends, which lets callers capture a
    // bare this.
    return BoardRuntime::tweener().delayedCall(seconds, std::move(call), this, lifetime());
}

// The shared empty list is static because a reference is returned, which has to outlive the call.
const std::vector<int32_t>& AbstractGameObject::throwObjects() const {
    static const std::vector<int32_t> none;
    return none;
}

// A body part is judged by its master's colours, or by its own if it has no master. Returning true
// means that the hit has no effect on the object.
bool AbstractGameObject::ignoresNearHitOfColor(int32_t groupColor) const {
    std::shared_ptr<const AbstractGameObject> master =
        is(Capability::IBodyPartObject) ? masterObject() : nullptr;
    const AbstractGameObject& judged = master ? *master : *this;
    if (judged.is(Capability::IImmunity)) {
        // Zero means that no colour is set. Immunity 3 ignores a hit by group 3 and lets group 4
        // go on to the next test.
        const int32_t immunity = judged.immunityColor();
        if (immunity != 0 && immunity == groupColor)
            return true;
    }
    if (judged.is(Capability::IVulnerability)) {
        // The reverse of immunity: vulnerability 3 ignores group 4 and lets group 3 through, while
        // 0 restricts nothing.
        const int32_t vulnerability = judged.vulnerabilityColor();
        if (vulnerability != 0 && vulnerability != groupColor)
            return true;
    }
    return false;
}

}  // namespace dromly
