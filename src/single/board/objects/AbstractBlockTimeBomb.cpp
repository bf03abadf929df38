/*
 * Runs a cube's countdown from its level timer to its explosion. createChildren and doFinishTurn
 * both end in checkState, which reads the moves left and starts the pulse, sets off the explosion
 * or does nothing. The pulse is a chain of tweens and delayed calls on the counter's text that
 * renews itself, and explode stops it before playing its own effects. The actual removal comes
 * later, from a delayed call that checks the cube again.
 */
#include "single/board/objects/AbstractBlockTimeBomb.h"

#include <memory>

#include "core/managers/LayersManager.h"
#include "core/managers/LayoutManager.h"
#include "core/managers/SoundsManager.h"
#include "platform/display/TextField.h"
#include "platform/tween/Easing.h"
#include "platform/tween/Tweener.h"
#include "single/Context.h"
#include "single/board/managers/DirtyManager.h"
#include "single/board/managers/FinalManager.h"
#include "single/board/managers/GameBoardManager.h"
#include "single/board/managers/GameObjectFactory.h"
#include "single/board/runtime/BoardRuntime.h"
#include "single/board/runtime/GafClipPort.h"
#include "single/board/types/GameConsts.h"
#include "single/model/GameModel.h"
#include "single/model/LevelsModel.h"
#include "single/model/UserModel.h"
#include "single/model/vos/LevelVO.h"

namespace dromly {

namespace {

using Id = GameObjectId;

platform::Sprite* overlayLayer() {
    return Context::hasInstance() ? Context::layersManager().getLayer(LayersManager::GAME_OVERLAY_LAYER)
                                  : nullptr;
}

// Scales the text about its centre, from where it rests.
void scaleAboutCentre(platform::TextField& text, float restX, float restY, double scale) {
    // Dividing by the scale gives the unscaled size. For a text 40 wide at scale 1.2, width() is
    // 48, 48 / 1.2 = 40, and 40 * 0.2 / 2 moves it 4 to the left. The rest position must be the
    // one at scale 1, or the text drifts.
    const auto s = static_cast<float>(scale);
    text.setScaleX(s);
    text.setScaleY(s);
    text.setX(restX - text.width() / s * (s - 1) / 2);
    text.setY(restY - text.height() / s * (s - 1) / 2);
}

}  // namespace

// Colours count from 1 and the types follow in the same order: colour 1 is
// OBJECT_BLOCK_RED_TIME_BOMB itself, colour 3 is that plus 2.
AbstractBlockTimeBomb::AbstractBlockTimeBomb(int32_t color)
    : AbstractBlock(Id::OBJECT_BLOCK_RED_TIME_BOMB + color - 1, color) {
    setScoreEventName(SCORE_WORD);
    declare({Capability::IMatchingObject, Capability::IMatchNearObject, Capability::IOnExplodeObject,
             Capability::ITimeToLiveObject, Capability::IObjectTypeImitatorOnDispose,
             Capability::IColorGoalObject, Capability::IReshuffleCheckObject});
    _timeToLive = levelTimer();
}

int32_t AbstractBlockTimeBomb::drawColor() {
    // The reverse of the constructor's sum: a drawn type of the red one plus 2 gives colour 3.
    return GameObjectFactory::drawFamilyMember(GameConsts::TIME_BOMB_BLOCKS) -
           Id::OBJECT_BLOCK_RED_TIME_BOMB + 1;
}

int32_t AbstractBlockTimeBomb::levelTimer() {
    if (!Context::hasInstance())
        return DEFAULT_TIMER;
    const auto level = Context::levelsModel().getLevel(Context::userModel().currentLevel());
    // A missing level, a zero and a negative timer all end in DEFAULT_TIMER.
    const int32_t timer = level ? level->movesBombTimer() : 0;
    return timer > 0 ? timer : DEFAULT_TIMER;
}

int32_t AbstractBlockTimeBomb::newObjectTypeOnDispose() const {
    return Id::OBJECT_TOY_TIME_BOMB_COMMON;
}

platform::TextField* AbstractBlockTimeBomb::timerText() const {
    // The cast also gives null for a null image, so one test covers both a missing picture and one
    // of another kind. Callers must expect null.
    const auto* still = dynamic_cast<const GafClipPort*>(image());
    if (!still)
        return nullptr;
    auto bomb = still->clip()->nestedClip(BOMB_CLIP);
    return bomb ? bomb->textField(TIMER_TEXT).get() : nullptr;
}

void AbstractBlockTimeBomb::createChildren() {
    AbstractBlock::createChildren();
    // The shift is relative, so it may be applied only once to a picture. It comes before
    // checkState because the pulse takes the text's position as its rest.
    if (platform::TextField* text = timerText())
        text->setY(text->y() + TIMER_DROP);
    update();
    // A cube whose count is already at 1 starts to pulse as soon as it is built.
    checkState();
}

void AbstractBlockTimeBomb::update() {
    if (platform::TextField* text = timerText())
        text->setText(std::to_string(timeToLive()));
}

void AbstractBlockTimeBomb::doFinishTurn() {
    Context::soundsManager().playSound(COUNTDOWN_SOUND);
    checkState();
}

void AbstractBlockTimeBomb::checkState() {
    // A cube waiting for a blast, already blowing up or on its way out ignores its count; the
    // second test keeps a later turn from exploding it twice.
    if (isBeforeExplode() || _isExploding || isDirty())
        return;
    if (timeToLive() == 1)
        startPulse();
    else if (timeToLive() <= 0)
        explode();
}

void AbstractBlockTimeBomb::startPulse() {
    platform::TextField* text = timerText();
    if (!text)
        return;
    // Ends a pulse already running, so that two chains never work on the same text.
    BoardRuntime::tweener().killTweensOf(text);
    pulseOnce();
}

// Grows red, shrinks back white, rests; then again, for as long as the
// counter lives.
void AbstractBlockTimeBomb::pulseOnce() {
    platform::TextField* text = timerText();
    if (!text)
        return;
    const float restX = text->x();
    const float restY = text->y();
    // One value shared by both halves, running from 0 to 1 in each. Halfway through growing the
    // scale is 1 + 0.2 * 0.5 = 1.1; halfway through shrinking it is 1.2 - 0.2 * 0.5, again 1.1.
    auto progress = std::make_shared<double>(0);
    auto scaleBy = [text, restX, restY, progress](double from, double to) {
        return [text, restX, restY, progress, from, to] {
            scaleAboutCentre(*text, restX, restY, from + (to - from) * *progress);
        };
    };
    platform::Tweener& tweener = BoardRuntime::tweener();
    text->setColor(PULSE_COLOR);
    platform::TweenVars grow;
    grow.ease = &platform::Easing::linear;
    grow.owner = lifetime();
    grow.onUpdate = scaleBy(1, PULSE_SCALE);
    tweener.to(text, PULSE_TIME, {platform::TweenProperty::shared("pulse", progress, 1)}, grow);
    // Starts the shrinking when the growing is due to end, at 0.5 s. The shared progress has to go
    // back to 0 first, or the second half would begin at its end value.
    tweener.delayedCall(
        PULSE_TIME,
        [this, text, scaleBy, progress] {
            *progress = 0;
            platform::TweenVars shrink;
            shrink.ease = &platform::Easing::linear;
            shrink.owner = lifetime();
            shrink.onUpdate = scaleBy(PULSE_SCALE, 1);
            shrink.onComplete = [text] { text->setColor(TIMER_COLOR); };
            BoardRuntime::tweener().to(text, PULSE_TIME,
                                       {platform::TweenProperty::shared("pulse", progress, 1)}, shrink);
        },
        text, lifetime());
    // The next round comes 2 * 0.5 + 8 = 9 seconds after this one began. The callback holds a bare
    // this, hence the lifetime passed along.
    tweener.delayedCall(
        2 * PULSE_TIME + PULSE_REST, [this] { pulseOnce(); }, text, lifetime());
}

void AbstractBlockTimeBomb::explode() {
    // Set before anything else, so that checkState turns away from now on.
    _isExploding = true;
    setIsBlockedForInteraction(true);
    if (platform::TextField* text = timerText())
        BoardRuntime::tweener().killTweensOf(text);
    if (image())
        image()->gotoAndPlay(EXPLODE_LABEL);
    GameBoardManager::playTimeBombExplodeAnimation(x(), y(), overlayLayer(), EXPLOSION_TIME, EXPLOSION_DELAY);
    sendSoul();
    // Owned by the board: the cube goes even if a picture of it is released.
    BoardRuntime::delayedCall(STAY_AFTER_EXPLODE, [self = shared_from_this()] {
        // In the half second of waiting the cube may have been disposed, queued for removal or
        // taken off the board; then there is nothing left to do.
        if (!self->isDisposed() && !self->isDirty() && self->isOnBoard())
            DirtyManager::utilizeObject(self);
    });
    GameModel& model = Context::gameModel();
    // Each bomb adds one, so several going off in the same turn add up.
    model.setTimeBombsBlowCount(model.timeBombsBlowCount() + 1);
    Context::soundsManager().playSound(EXPLODE_SOUND);
}

// To the right edge and the middle of the moves bar, in board pixels.
void AbstractBlockTimeBomb::sendSoul() {
    const platform::Rectangle bar =
        LayoutManager::toRectangle(LayoutManager::ask(FinalManager::MOVES_BAR_KEY));
    // A bar at x 100, y 10, 200 wide and 60 high gives the point (300, 40), which is then
    // converted to board pixels.
    const platform::Point target = GameConsts::toBoard({bar.x + bar.width, bar.y + bar.height / 2});
    const double targetX = target.x;
    const double targetY = target.y;
    GameBoardManager::playTimeBombSoulAnimation(x(), y(), targetX, targetY, overlayLayer(), SOUL_TIME,
                                                DirtyManager::calcTimeForDirtyCollectTween(*this) / 2);
}

}  // namespace dromly
