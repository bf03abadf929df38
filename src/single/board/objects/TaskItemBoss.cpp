/*
 * Turns hits, throws and lives of a two by two boss into timed animation. incMatchCount lets the
 * base class count a hit, then picks the sequence, plays it at once or after a wait, and starts
 * the death when no lives remain. _playing tells onAnimationComplete which sequence has ended, and
 * _waitingHits counts the hits still to be shown; together they decide whether the boss stays
 * busy. updateLives and showImmunity keep what they draw in fields too, so those values hold
 * without a view.
 */
#include "single/board/objects/TaskItemBoss.h"

#include <cmath>

#include "core/managers/SoundsManager.h"
#include "platform/anim/GAFClip.h"
#include "platform/display/TextField.h"
#include "platform/tween/DisplayProperty.h"
#include "platform/tween/Tweener.h"
#include "single/Context.h"
#include "single/board/managers/GameBoardManager.h"
#include "single/board/runtime/BoardRuntime.h"
#include "single/board/runtime/GafClipPort.h"
#include "single/board/types/GameConsts.h"
#include "single/board/types/GameObjectId.h"
#include "single/events/ScoreEvent.h"
#include "single/model/LevelsModel.h"
#include "single/model/UserModel.h"
#include "single/model/vos/LevelVO.h"

namespace dromly {

namespace {

// The yeti is drawn a little smaller than its two by two cells, off their corner.
constexpr float CLIP_SCALE = 0.9f;
constexpr float CLIP_OFFSET = 6;
// Without a bag the yeti stands further right, alone in its cells.
constexpr float CLIP_X_WITHOUT_BAG = 16;
constexpr float ICE_OFFSET_Y = 8;
constexpr float BODY_SIZE = 2 * GameConsts::BLOCK_SIZE;
constexpr float TOY_SCALE = 0.625f;
constexpr double TOY_OFFSET = 0.325 * GameConsts::BLOCK_SIZE;
constexpr double TOY_FADE_TIME = 0.2;
// The health bar is gone half a second before the toy shows.
constexpr double BAR_FADE_LEAD = 0.5;

void playSound(const std::string& sound) {
    Context::soundsManager().playSound(sound);
}

void show(const ClipPortPtr& clip, bool visible) {
    if (clip)
        clip->setVisible(visible);
}

platform::GAFClip* bundleClip(const ClipPort* clip) {
    // The cast gives null for a null port or another kind of ClipPort, and holdNested then leaves
    // the picture alone.
    const auto* drawn = dynamic_cast<const GafClipPort*>(clip);
    return drawn ? drawn->clip().get() : nullptr;
}

// A child clip of the yeti held at a frame (counted from 1), or hidden.
void holdNested(const ClipPort* main, const std::string& child, int frame, bool visible) {
    platform::GAFClip* clip = bundleClip(main);
    if (!clip)
        return;
    clip->setChildHidden(child, !visible);
    // Callers count frames from 1 and the nested clip from 0, so bag frame 6 is asked for as 5.
    if (auto nested = clip->nestedClip(child))
        nested->gotoAndStop(frame - 1);
}

}  // namespace

TaskItemBoss::TaskItemBoss() {
    _objectType = GameObjectId::OBJECT_TASKITEM_BOSS;
    setScoreEventName(ScoreEvent::BOSS);
    declare({Capability::ITaskItem, Capability::ITaskItemBossThrowObjects, Capability::IImmunity,
             Capability::ILivesObject, Capability::IComplexBodyObject2x2, Capability::ITaskItemObjectCreator,
             Capability::ITaskItemDisposableObject, Capability::IOnExplodeObject});
}

std::string TaskItemBoss::idleAnimationName() const {
    return IDLE_SEQUENCE + std::to_string(bossState());
}

int32_t TaskItemBoss::bossState() const {
    // The bands include their lower bound: damage 24 is state 1, 25 is state 2, 74 is state 3 and
    // 75 is state 4. The number also ends the names of the idle, hit and drop sequences.
    const int32_t damage = damagePercent();
    if (damage >= 75)
        return 4;
    if (damage >= 50)
        return 3;
    if (damage >= 25)
        return 2;
    return 1;
}

void TaskItemBoss::createChildren() {
    AbstractTaskItemBoss::createChildren();
    _toy = BoardRuntime::createClip(TOY, BUNDLE);
    _toy->gotoAndStop(1);
    _toy->setVisible(false);
    _healthBar = BoardRuntime::createClip(HEALTH_BAR, BUNDLE);
    _healthBar->gotoAndStop(1);
    _healthBar->setVisible(false);
    _ice = BoardRuntime::createClip(ICE, BUNDLE);
    _ice->gotoAndStop(1);
    _ice->setVisible(false);
    // The three clips must exist by now, since placeParts reads them without a null test.
    // showImmunity follows because it may replace the x that placeParts gives the yeti.
    placeParts();
    showImmunity();
    setIdleAnimationByTimer(IDLE_MIN_TIME, IDLE_MAX_TIME);
}

// Bottom to top: the ice it stands on, the health bar, the yeti, the toy.
void TaskItemBoss::placeParts() {
    GameObjectView* objectView = view();
    if (!objectView)
        return;
    if (platform::TextField* lives = txtLives())
        lives->setVisible(false);
    if (ClipPort* main = animation(); main && main->display()) {
        main->display()->setScale(CLIP_SCALE);
        main->display()->setX(CLIP_OFFSET);
        main->display()->setY(CLIP_OFFSET);
    }
    if (auto bar = _healthBar->display()) {
        // Centres the bar under the body and lets a third of its height overlap the cells: a bar
        // 30 high starts 10 above their bottom edge.
        bar->setX((BODY_SIZE - _healthBar->width()) / 2);
        bar->setY(BODY_SIZE - _healthBar->height() / 3);
        objectView->addToContainer(bar, true);
    }
    if (auto ice = _ice->display()) {
        ice->setY(ICE_OFFSET_Y);
        objectView->addToContainer(ice, true);
    }
    if (auto toy = _toy->display())
        objectView->addToContainer(toy, false);
}

// --- Hits ---------------------------------------------------------------------------

void TaskItemBoss::incMatchCount() {
    _delayProcessTaskItemLastLife = LAST_LIFE_DELAY;
    // State and count are read before the base class call, which can change both. The old state
    // names the sequence, so a hit taking damage from 20 to 30 plays "hit1damage", while one from
    // 5 to 20 plays "hit1".
    const int32_t stateBefore = bossState();
    const int32_t hitsBefore = _matchCount;
    AbstractTaskItemBoss::incMatchCount();
    const bool counted = _matchCount > hitsBefore;
    const bool beaten = getRestLives() <= 0;
    const std::string sequence = HIT_SEQUENCE + std::to_string(stateBefore) +
                                 (beaten || bossState() != stateBefore ? DAMAGE_SUFFIX : "");
    // The cubes a match sucks in arrive first; a blast hits at once, and a
    // blast on a boss already beaten shows nothing more.
    if (isMatchedNear()) {
        startAction();
        // Counts hits whose sequence has not started, so an animation ending during the wait does
        // not free the boss too early.
        ++_waitingHits;
        delayedCall(MATCH_HIT_DELAY, [this, sequence] {
            --_waitingHits;
            playHit(sequence);
        });
    } else if (counted) {
        startAction();
        playHit(sequence);
    } else {
        return;
    }
    // The wait is already in the longer time: 0.5 for the cubes plus 0.35 makes 0.85, so the toy
    // shows 0.35 seconds after the hit sequence starts in both cases.
    if (beaten)
        playDeath(isMatchedNear() ? DEATH_TIME_AFTER_WAIT : DEATH_TIME);
}

void TaskItemBoss::startAction() {
    _animationCompleted = false;
    setIgnoreIdleAnimationByTimer(true);
    setInAction(true);
}

void TaskItemBoss::playHit(const std::string& sequence) {
    // Set before the sequence starts, so that its end is taken for a hit and not for an idle play.
    _playing = Playing::Hit;
    playAnimationSequence(sequence);
    // The last hit leaves this sound out because playDeath plays its own.
    if (getRestLives() > 0)
        playSound(HIT_SOUND);
}

void TaskItemBoss::playDeath(double seconds) {
    setInAction(true);
    show(_ice, false);
    delayedCall(seconds, [this] { showToy(); });
    // After a match the bar fades over 0.85 - 0.5 = 0.35 seconds. After a blast the result is
    // -0.15, which fadeHealthBar treats as gone at once.
    fadeHealthBar(seconds - BAR_FADE_LEAD);
    GameBoardManager::playBossIceBreakingAnimation(x(), y() + ICE_OFFSET_Y);
    playSound(DEATH_SOUND);
}

void TaskItemBoss::showToy() {
    show(_toy, true);
    auto toy = _toy ? _toy->display() : nullptr;
    if (!toy)
        return;
    toy->setScale(TOY_SCALE);
    toy->setX(static_cast<float>(TOY_OFFSET));
    toy->setY(static_cast<float>(TOY_OFFSET));
    // Starts from transparent, or the tween to 1 would have nothing to fade in.
    toy->setAlpha(0);
    BoardRuntime::tweener().to(*toy, TOY_FADE_TIME, {platform::DisplayProperty::alpha(*toy, 1)});
}

void TaskItemBoss::fadeHealthBar(double seconds) {
    auto bar = _healthBar ? _healthBar->display() : nullptr;
    if (!bar)
        return;
    if (seconds <= 0) {
        bar->setAlpha(0);
        return;
    }
    BoardRuntime::tweener().to(*bar, seconds, {platform::DisplayProperty::alpha(*bar, 0)});
}

void TaskItemBoss::onAnimationComplete() {
    AbstractTaskItemBoss::onAnimationComplete();
    // A hit waiting for its cubes keeps it busy.
    setInAction(_waitingHits > 0);
    // Taken and cleared at once, so an idle play ending later finds Nothing and leaves the idle
    // timer setting as it is.
    const Playing ended = _playing;
    _playing = Playing::Nothing;
    if (ended == Playing::Nothing)
        return;
    if (ended == Playing::Hit && getRestLives() <= 0) {
        // Only the toy is left; the idle timer stays quiet.
        setInAction(true);
        if (ClipPort* main = animation())
            main->setVisible(false);
        return;
    }
    setIgnoreIdleAnimationByTimer(_waitingHits > 0);
}

// --- Throws ---------------------------------------------------------------------------

void TaskItemBoss::playDropAnimation() {
    // A beaten boss must not start a throw, which would replace the Hit that onAnimationComplete
    // needs to hide the yeti.
    if (getRestLives() <= 0)
        return;
    startAction();
    _playing = Playing::Drop;
    playAnimationSequence(DROP_SEQUENCE + std::to_string(bossState()));
    delayedCall(TOSS_SOUND_DELAY, [] { playSound(TOSS_SOUND); });
}

// --- Display ----------------------------------------------------------------------------

void TaskItemBoss::updateLives(int32_t restLives) {
    AbstractTaskItemBoss::updateLives(restLives);
    // One frame for every 5 percent of damage, rounded to the nearest: damage 33 gives 6.6, so
    // frame 7, with the text "67%". Dividing by 5.0 keeps the fraction that lround needs.
    _healthBarFrame = static_cast<int>(std::lround(damagePercent() / 5.0));
    _percentText = std::to_string(100 - damagePercent()) + "%";
    if (_healthBar) {
        _healthBar->setVisible(true);
        _healthBar->gotoAndStop(_healthBarFrame);
        if (auto text = _healthBar->textField(PERCENT_TEXT))
            text->setText(_percentText);
    }
    show(_ice, restLives > 0);
}

bool TaskItemBoss::healthBarVisible() const {
    return _healthBar && _healthBar->visible();
}

bool TaskItemBoss::iceVisible() const {
    return _ice && _ice->visible();
}

bool TaskItemBoss::toyVisible() const {
    return _toy && _toy->visible();
}

void TaskItemBoss::setImmunityColor(int32_t color) {
    AbstractTaskItemBoss::setImmunityColor(color);
    showImmunity();
}

// The shield wears the colour it ignores; the bag holds what it throws.
void TaskItemBoss::showImmunity() {
    const int32_t color = immunityColor();
    // Colour 0 means no immunity. Colour 3 puts bag and shield on frame 3 and shows both; colour 0
    // hides the shield, and keeps the bag on frame 6 only if the level has something to throw.
    _bagFrame = color == 0 ? NO_COLOR_FRAME : color;
    _shieldFrame = _bagFrame;
    _shieldVisible = color != 0;
    _bagVisible = color != 0 || levelHasThrowList();
    ClipPort* main = animation();
    holdNested(main, BAG, _bagFrame, _bagVisible);
    holdNested(main, SHIELD, _shieldFrame, _shieldVisible);
    if (main && main->display())
        main->display()->setX(_bagVisible ? CLIP_OFFSET : CLIP_X_WITHOUT_BAG);
}

bool TaskItemBoss::levelHasThrowList() {
    if (!Context::hasInstance())
        return false;
    // True only when the current level has a throw record whose "throwObjects" is a non-empty
    // array. A missing context, level, record or list gives false, which hides the bag of a boss
    // without immunity.
    const auto level = Context::levelsModel().getLevel(Context::userModel().currentLevel());
    if (!level)
        return false;
    const platform::Value& record = level->bossThrow();
    if (!record.is_object())
        return false;
    const platform::Value throws = record.value("throwObjects", platform::Value::array());
    return throws.is_array() && !throws.empty();
}

void TaskItemBoss::dispose() {
    if (isDisposed())
        return;
    // Walks over the addresses of the members, so reset empties the fields themselves. The
    // visibility getters and show accept the null that is left.
    for (ClipPortPtr* part : {&_toy, &_healthBar, &_ice}) {
        if (*part)
            (*part)->dispose();
        part->reset();
    }
    AbstractTaskItemBoss::dispose();
}

}  // namespace dromly
