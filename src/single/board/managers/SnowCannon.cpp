/*
 * Runs a clip-driven state machine that opens the cannon, throws one snowball per target, closes
 * and then calls the caller back. fire() loads the targets and takes the first step; after that
 * each completed sequence of the clip calls processCannonState() again. The landings run beside
 * that chain, on timed calls that hand the target to the bomb manager. The clip's listener and the
 * pending landings hang on the cannon's lifetime, while each snowball is a clip of its own, kept
 * alive by the calls that hold it.
 */
#include "single/board/managers/SnowCannon.h"

#include "core/managers/SoundsManager.h"
#include "core/utils/AlignUtil.h"
#include "platform/display/Sprite.h"
#include "platform/tween/DisplayProperty.h"
#include "platform/tween/Tweener.h"
#include "single/Context.h"
#include "single/board/controllers/GameController.h"
#include "single/board/managers/BombManager.h"
#include "single/board/runtime/BoardRuntime.h"
#include "single/board/runtime/EffectLayers.h"
#include "single/board/runtime/HeadlessClip.h"

namespace dromly {

namespace {

// Without a context the sound is dropped and the cannon runs on in silence.
void playSound(const std::string& name) {
    if (Context::hasInstance())
        Context::soundsManager().playSound(name);
}

// Where the cannon stands on the overlay layer, which lies at the board's
// origin at the board's scale: its place on the stage in the layer's own
// coordinates.
platform::Point cannonPlace() {
    // STAGE_BOTTOM counts up from the bottom edge while y grows downwards: on a stage 700 high, y
    // would be 700 - 143 = 557.
    const platform::Point onStage(SnowCannon::STAGE_X,
                                  static_cast<float>(AlignUtil::STAGE_HEIGHT) - SnowCannon::STAGE_BOTTOM);
    const platform::Sprite* layer = EffectLayers::gameOverlayLayer.get();
    return layer ? layer->globalToLocal(onStage) : onStage;
}

void placeOnOverlay(const ClipPort& clip, const platform::Point& at) {
    const platform::DisplayObjectPtr picture = clip.display();
    if (!picture || !EffectLayers::gameOverlayLayer)
        return;
    picture->setX(at.x);
    picture->setY(at.y);
    EffectLayers::gameOverlayLayer->addChild(picture);
}

}  // namespace

SnowCannon::~SnowCannon() {
    dispose();
}

void SnowCannon::prepare() {
    // An existing clip is kept: fire() comes here at every use, and the listener below must be
    // added once per clip.
    if (_clip)
        return;
    _clip = BoardRuntime::createClip(CLIP, BUNDLE);
    if (auto* headless = dynamic_cast<HeadlessClip*>(_clip.get())) {
        // The rates are doubles, so the fractions survive: 12 / 24 = 0.5 s to open, 18 / 60 = 0.3
        // s a shot, 0.5 s to close. Two targets take 0.5 + 2 x 0.3 + 0.5 = 1.6 s.
        headless->setSequenceLength(OPEN_SEQUENCE, OPEN_FRAMES / OPEN_FPS);
        headless->setSequenceLength(SHOT_SEQUENCE, SHOT_FRAMES / SHOT_FPS);
        headless->setSequenceLength(CLOSE_SEQUENCE, CLOSE_FRAMES / CLOSE_FPS);
    }
    _clip->setLoop(false);
    _clip->gotoAndStop(1);
    _clip->setVisible(false);
    _clip->onComplete().add([this] { processCannonState(); }, _lifetime.ref());
}

void SnowCannon::fire(std::vector<GameObjectPtr> targets, std::function<void()> done) {
    prepare();
    _targets = std::move(targets);
    _done = std::move(done);
    placeOnOverlay(*_clip, cannonPlace());
    _clip->setVisible(true);
    // Set before the first step, which would do nothing in Idle. With no targets the cannon still
    // opens, closes and calls done.
    _state = State::Opening;
    processCannonState();
}

// Called on every end of a sequence: each state does its step and waits for
// the next end.
void SnowCannon::processCannonState() {
    switch (_state) {
        // The state names the step due at the next end, not the sequence now playing: it is
        // already Shooting during the opening and Closed during the closing.
        case State::Opening:
            _state = State::Shooting;
            playSequence(OPEN_SEQUENCE, OPEN_FPS);
            return;
        case State::Shooting:
            // No sequence starts here, so no end would arrive to carry on from; the closing step
            // is taken directly.
            if (_targets.empty()) {
                _state = State::Closing;
                processCannonState();
                return;
            }
            // The landing call copies the target pointer before the element passed by reference is
            // erased. The state stays Shooting, so the next end fires at the new front.
            doSnowballFlight(_targets.front());
            _targets.erase(_targets.begin());
            playSequence(SHOT_SEQUENCE, SHOT_FPS);
            playSound(FIRE_SOUND);
            return;
        case State::Closing:
            _state = State::Closed;
            playSequence(CLOSE_SEQUENCE, CLOSE_FPS);
            return;
        case State::Closed:
            endCannon();
            return;
        case State::Idle:
            return;
    }
}

void SnowCannon::playSequence(const std::string& sequence, double framesPerSecond) {
    _clip->setFrameRate(framesPerSecond);
    _clip->playSequence(sequence);
}

void SnowCannon::doSnowballFlight(const GameObjectPtr& target) {
    const platform::Point cannon = cannonPlace();
    ClipPortPtr ball = BoardRuntime::createClip(BALL_CLIP, BUNDLE);
    ball->setLoop(false);
    ball->gotoAndStop(1);
    placeOnOverlay(*ball, {cannon.x + MUZZLE_X, cannon.y + MUZZLE_Y});
    // The tween heads for where the target stands at launch and does not follow it afterwards.
    if (const platform::DisplayObjectPtr picture = ball->display()) {
        platform::TweenVars vars;
        vars.owner = ball->lifetime();
        BoardRuntime::tweener().to(*picture, FLIGHT_TIME,
                                   {platform::DisplayProperty::x(*picture, target->x()),
                                    platform::DisplayProperty::y(*picture, target->y())},
                                   std::move(vars));
    }
    // The landing is the rule's: it comes on time with or without a picture.
    BoardRuntime::tweener().delayedCall(
        FLIGHT_TIME, [target, ball] { hitBlock(target, ball); }, nullptr, _lifetime.ref());
}

// Static and without the cannon's lifetime: once a ball has landed, its blast and burst no longer
// depend on the cannon.
void SnowCannon::hitBlock(const GameObjectPtr& target, const ClipPortPtr& ball) {
    if (BombManager* bombs = GameController::getBombManager())
        bombs->addObjectToExplodeVisual(target, GameController::tick() + BLAST_DELAY);
    ball->playSequence(BALL_HIT_SEQUENCE);
    playSound(HIT_SOUND);
    BoardRuntime::delayedCall(BALL_HOLD, [ball] {
        if (const platform::DisplayObjectPtr picture = ball->display())
            picture->removeFromParent();
        ball->dispose();
    });
}

void SnowCannon::endCannon() {
    _state = State::Idle;
    _clip->gotoAndStop(1);
    _clip->setVisible(false);
    // The callback leaves the member before it runs, with the cannon already Idle, so a done that
    // calls fire() again does not have its new callback cleared here.
    if (auto done = std::exchange(_done, nullptr))
        done();
}

void SnowCannon::dispose() {
    // The lifetime ends first, so neither the clip nor a pending landing calls back during the
    // teardown; done is dropped uncalled. A repeated call stops at the missing clip.
    _lifetime.end();
    _targets.clear();
    _done = nullptr;
    _state = State::Idle;
    if (!_clip)
        return;
    if (const platform::DisplayObjectPtr picture = _clip->display())
        picture->removeFromParent();
    _clip->dispose();
    _clip.reset();
}

}  // namespace dromly
