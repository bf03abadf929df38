/*
 * Drives a penguin's charge display, its queue of bombs and its mood animations. Creation builds
 * the display, asks the character manager whether the colour is in the level, and starts either
 * breathing with a wait timer or the sleep loop. The timer leads into a run of wait animations and
 * a closing one, after which it is armed again. Throws and cheers break into that chain by
 * replacing the base class's single completion callback, and both hand back through backToIdle(),
 * which restarts the chain if it was cut.
 */
#include "single/board/objects/AbstractCharacter.h"

#include <cmath>

#include "core/managers/SoundsManager.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/tween/Tweener.h"
#include "single/Context.h"
#include "single/board/controllers/GameController.h"
#include "single/board/managers/CharacterManager.h"
#include "single/board/managers/FinalManager.h"
#include "single/board/runtime/BoardRuntime.h"
#include "single/board/types/GameConsts.h"

namespace dromly {

// The base fields are read from the member because the parameter has already been moved from.
AbstractCharacter::AbstractCharacter(Identity identity) : _identity(std::move(identity)) {
    _objectType = _identity.objectType;
    _objectColor = _identity.objectColor;
}

// --- Creation ---------------------------------------------------------------------------

void AbstractCharacter::createChildren() {
    AbstractGameObject::createChildren();
    createChargeDisplay();
    // The count has to be set before update(), which puts it on the label and picks the frame from
    // it.
    setTimeToLive(START_COUNT);
    update();
    _waitCount = 0;
    const CharacterManager* manager = GameController::getCharacterManager();
    // Without a manager the figure counts as inactive and sleeps. The flag must be set before the
    // calls below, since armWaitTimer() and breathe() do nothing while it is false.
    _isActive = manager && manager->isActiveLevelColor(objectColor());
    _chargeDisplay->setVisible(_isActive);
    if (_isActive) {
        armWaitTimer();
        breathe();
    } else {
        playSleepAnimationLoop();
    }
    setRigEnabled(false);
    if (platform::TextField* text = txtRig())
        text->setVisible(false);
}

void AbstractCharacter::createChargeDisplay() {
    _chargeDisplay = BoardRuntime::createClip(DISPLAY_PREFIX + GameConsts::colorWord(objectColor()), BUNDLE);
    _chargeDisplay->gotoAndStop(1);
    if (platform::DisplayObjectPtr picture = _chargeDisplay->display()) {
        // Centred under the figure, three quarters of it below the feet.
        picture->setX(static_cast<float>(characterFixedWidth()) / 2 - _chargeDisplay->width() / 2);
        picture->setY(static_cast<float>(characterFixedHeight()) - _chargeDisplay->height() / 4);
        if (platform::Sprite* box = container())
            box->addChild(picture);
    }
}

// The label is written even when the manager or a positive maximum is lacking; the frame then
// stays as it was, which also keeps the division below from meeting a zero.
void AbstractCharacter::update() {
    if (!_chargeDisplay)
        return;
    const int32_t shown = timeToLive();
    if (auto label = _chargeDisplay->textField(DISPLAY_LABEL))
        label->setText(std::to_string(shown));
    const CharacterManager* manager = GameController::getCharacterManager();
    const int32_t size = manager ? manager->getObjectMaxCounter(objectColor()) : -1;
    if (size <= 0)
        return;
    // The nearest frame, halves going up: empty when nothing is charged, the
    // last frames when one cube is missing.
    const double frame = DISPLAY_FULL_FRAME * (size - shown) / size;
    // With a maximum of 10, a shown count of 10 gives 0, 5 gives 10.35 and so frame 10, 1 gives
    // 18.63 and so frame 19, and 0 gives frame 21.
    _chargeDisplay->gotoAndStop(static_cast<int>(std::floor(frame + 0.5)));
}

platform::Point AbstractCharacter::positionForSoul() const {
    const double scale = CharacterManager::CHARACTER_SCALE_FACTOR;
    // The display's middle: it is centred under the figure and lies three
    // quarters below its feet (see createChargeDisplay).
    const double displayHeight = _chargeDisplay ? _chargeDisplay->height() : 0;
    const double centreX = characterFixedWidth() / 2.0;
    // The display's top is a quarter of its height above the feet, so its middle is a quarter
    // below them: for a figure 100 high and a display 40 high, 90 + 20 = 110.
    const double centreY = characterFixedHeight() + displayHeight / 4;
    return platform::Point(static_cast<float>(x() + scale * (centreX + 2) + _identity.soulOffset.x),
                           static_cast<float>(y() + scale * centreY + _identity.soulOffset.y));
}

// --- Bombs --------------------------------------------------------------------------------

void AbstractCharacter::addBombToPool(GameObjectPtr bomb) {
    if (bomb)
        _bombs.push_back(std::move(bomb));
}

GameObjectPtr AbstractCharacter::getBombFromPool() {
    if (_bombs.empty())
        return nullptr;
    // Moved out before the pop, which destroys the queue's front element.
    GameObjectPtr oldest = std::move(_bombs.front());
    _bombs.pop_front();
    return oldest;
}

// --- Moods --------------------------------------------------------------------------------

void AbstractCharacter::breathe() {
    if (_isActive)
        playAnimationSequence(BREATH, true, false, {}, LOOP_FRAME_RATE);
}

void AbstractCharacter::playSleepAnimationLoop() {
    playAnimationSequence(SLEEPING, true, false, {}, LOOP_FRAME_RATE);
}

// Each call draws a new wait. The flag set at the end tells backToIdle() whether a timer is still
// pending, so that a second one is not started beside it.
void AbstractCharacter::armWaitTimer() {
    if (!_isActive || isDisposed())
        return;
    ClipPort* clip = animation();
    const double wait = BoardRuntime::pictureNumber(WAIT_MIN_SECONDS, WAIT_MAX_SECONDS);
    // Tied to the figure's clip: it lapses when the clip goes.
    BoardRuntime::tweener().delayedCall(
        wait, [this] { onWaitDue(); }, clip, clip ? clip->lifetime() : lifetime());
    _waitTimerArmed = true;
}

// A timer that falls due during a throw or cheer is armed again for another full wait instead of
// cutting that animation short.
void AbstractCharacter::onWaitDue() {
    _waitTimerArmed = false;
    if (_waitsSuppressed)
        armWaitTimer();
    else
        playWait();
}

void AbstractCharacter::playWait() {
    if (_isActive)
        playAnimationSequence(WAIT, false, false, [this] { onWaitEnd(); });
}

// With a maximum of 3 the first two ends bring the count to 1 and 2 and replay the wait; the third
// brings it to 3, resets it and plays the closing sequence.
void AbstractCharacter::onWaitEnd() {
    if (!_isActive)
        return;
    ++_waitCount;
    if (_waitCount < maxWaitAnimCount()) {
        if (_waitsSuppressed)
            armWaitTimer();
        else
            playWait();
        return;
    }
    _waitCount = 0;
    playAnimationSequence(WAIT_END, false, false, [this] { onWaitCycleEnd(); });
}

void AbstractCharacter::onWaitCycleEnd() {
    armWaitTimer();
    breathe();
}

void AbstractCharacter::playDropBombAnimation() {
    if (!_isActive)
        return;
    // A throw still playing ends at once; the new one starts over.
    if (_throwing)
        backToIdle();
    // Set after the possible backToIdle() above, which clears both flags.
    _waitsSuppressed = true;
    _throwing = true;
    playAnimationSequence(TAKES, false, false, [this] { backToIdle(); });
    Context::soundsManager().playSound(THROW_SOUND_PREFIX + GameConsts::colorWord(objectColor()));
}

// A cheer gives way to a running throw, while a throw may replace a cheer. Because _throwing stays
// false here, a second cheer starts the sequence over.
void AbstractCharacter::playHappyAnimation() {
    if (!_isActive || FinalManager::isFinalIteration() || _throwing)
        return;
    _waitsSuppressed = true;
    playAnimationSequence(HAPPY, false, false, [this] { backToIdle(); });
}

void AbstractCharacter::backToIdle() {
    _waitsSuppressed = false;
    _throwing = false;
    // A throw or cheer that cut a wait cycle short took the cycle's timer
    // with it: the waits start over.
    if (!_waitTimerArmed) {
        // A cut cycle would otherwise resume with its old count and play fewer waits.
        _waitCount = 0;
        armWaitTimer();
    }
    breathe();
}

// --- Disposal -----------------------------------------------------------------------------

void AbstractCharacter::dispose() {
    // The flag tested here is set by the base dispose() at the end, so a second call does nothing.
    if (isDisposed())
        return;
    if (_chargeDisplay)
        _chargeDisplay->dispose();
    _chargeDisplay.reset();
    _bombs.clear();
    _waitTimerArmed = false;
    AbstractGameObject::dispose();
}

}  // namespace dromly
