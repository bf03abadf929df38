/*
 * Runs a one-life crate that is replaced by random contents when hit. incMatchCount takes the hit
 * and either completes it at once, when a crate goal is open, or plays the hit sequence first.
 * Both ways lead to onAnimationComplete, then finishHit, whose handOffNow call returns the created
 * object for reveal to show. _hitFinished keeps one hit from being completed twice, and
 * _revealDelay carries the chosen wait from the hit to the reveal.
 */
#include "single/board/objects/AbstractTaskItemMystery.h"

#include <array>
#include <cmath>

#include "core/managers/SoundsManager.h"
#include "core/utils/MathUtil.h"
#include "single/Context.h"
#include "single/board/managers/GameBoardManager.h"
#include "single/board/managers/GameObjectFactory.h"
#include "single/board/managers/GoalManager.h"
#include "single/board/runtime/EffectLayers.h"
#include "single/board/types/GameConsts.h"
#include "single/events/ScoreEvent.h"
#include "single/model/LevelsModel.h"
#include "single/model/UserModel.h"
#include "single/model/vos/LevelVO.h"

namespace dromly {

namespace {

using Id = GameObjectId;

// The obstacles a crate may hide, by the index drawn; the last is the only
// one that can stand between two rows.
constexpr std::array<int32_t, 7> HIDDEN_OBSTACLES = {
    Id::OBJECT_TASKITEM_STONE_1X,     Id::OBJECT_TASKITEM_STONE_2X,  Id::OBJECT_TASKITEM_STONE_3X,
    Id::OBJECT_TASKITEM_BASKET_1X,    Id::OBJECT_TASKITEM_BASKET_2X, Id::OBJECT_TASKITEM_OIL,
    Id::OBJECT_BLOCK_CHAMELEON_RANDOM};

// NaN stands for "no share known", since every comparison with it is false.
double levelObstaclePercent() {
    if (!Context::hasInstance())
        return NAN;
    const auto level = Context::levelsModel().getLevel(Context::userModel().currentLevel());
    return level ? level->mysteryBlockPercentObstacles() : NAN;
}

}  // namespace

AbstractTaskItemMystery::AbstractTaskItemMystery(int32_t color) {
    _objectType = Id::OBJECT_TASKITEM_MYSTERY_RED + color - 1;
    _objectColor = color;
    _maxLives = 1;
    setVulnerabilityColor(color);
    setCanProcess(false);
    setScoreEventName(ScoreEvent::MYSTERY_CRATE);
    declare({Capability::ITaskItem, Capability::ILivesObject, Capability::IVulnerability,
             Capability::IObjectTypeImitatorOnDispose, Capability::ITaskItemObjectCreator,
             Capability::ITaskItemDisposableObject, Capability::IOnExplodeObject,
             Capability::IColorGoalObject});
}

// Turns the drawn type back into a colour counted from 1: the red type plus 2 gives 3.
int32_t AbstractTaskItemMystery::drawColor() {
    return GameObjectFactory::drawFamilyMember(GameConsts::MYSTERY_BLOCKS) - Id::OBJECT_TASKITEM_MYSTERY_RED +
           1;
}

std::string AbstractTaskItemMystery::animationName() const {
    // A negative colour becomes a huge unsigned number, so the one check below covers both ends of
    // the range.
    const auto color = static_cast<std::size_t>(objectColor());
    if (color >= GameConsts::COLORS.size())
        return {};
    return "dy_" + GameConsts::COLORS[color] + "_crate";
}

void AbstractTaskItemMystery::createChildren() {
    AbstractTaskItemLayeringObject::createChildren();
    setIdleAnimationByTimer(IDLE_MIN_TIME, IDLE_MAX_TIME);
}

int32_t AbstractTaskItemMystery::newObjectTypeOnDispose() const {
    return Id::OBJECT_TOY_MYSTERY_CRATE_COMMON;
}

int32_t AbstractTaskItemMystery::preWinObjectType() const {
    return Id::OBJECT_TOY_MYSTERY_CRATE_COMMON;
}

// Draws afresh on each call and stores nothing, so two calls may name different contents.
int32_t AbstractTaskItemMystery::createObjectType() {
    return drawContents(levelObstaclePercent(), y());
}

// With a share of 30, a draw of 0.25 gives 25 and picks an obstacle, while 0.3 gives 30 and picks
// a bomb. A height less than 1 past a row still counts as on the row.
int32_t AbstractTaskItemMystery::drawContents(double obstaclePercent, double y) {
    // A level without the share (NaN) never passes: it hides bombs only.
    if (MathUtil::randomNumber(0, 1) * 100 < obstaclePercent) {
        const auto index = static_cast<std::size_t>(
            MathUtil::randomInt(0, static_cast<int32_t>(HIDDEN_OBSTACLES.size()) - 1));
        // Between two rows only a cube fits: the others are fixed to a row.
        if (std::fmod(y, GameConsts::BLOCK_SIZE) >= 1)
            return Id::OBJECT_BLOCK_CHAMELEON_RANDOM;
        return HIDDEN_OBSTACLES[index];
    }
    const std::vector<int32_t>& bombs = GameConsts::BOMBS;
    return bombs[static_cast<std::size_t>(MathUtil::randomInt(0, static_cast<int32_t>(bombs.size()) - 1))];
}

// The guard lets only the hit that uses up the life through. Interaction stays blocked from here
// until onAnimationComplete lifts it.
void AbstractTaskItemMystery::incMatchCount() {
    if (checkMaxMatchCount())
        return;
    AbstractTaskItemLayeringObject::incMatchCount();
    setInAction(true);
    GameBoardManager::playMysteryCrateCollectSparkle(x(), y(), EffectLayers::gameOverlayLayer.get());
    setIsBlockedForInteraction(true);
    // With a crate goal open no hit clip is played, so the completion is called by hand.
    // _hitFinished must be cleared before that, or the call would return without handing off.
    if (GoalManager::getObjectAmount(Id::OBJECT_TOY_MYSTERY_CRATE_COMMON) > 0) {
        _hitFinished = false;
        _revealDelay = REVEAL_DELAY_WITH_GOAL;
        onAnimationComplete();
        return;
    }
    // The running hit sequence finishes this hit too.
    if (_hitPlaying)
        return;
    setIgnoreIdleAnimationByTimer(true);
    _hitFinished = false;
    _revealDelay = 0;
    _hitPlaying = true;
    playAnimationSequence(HIT_SEQUENCE);
    if (Context::hasInstance())
        Context::soundsManager().playSound(HIT_SOUND);
}

void AbstractTaskItemMystery::onAnimationComplete() {
    AbstractTaskItemLayeringObject::onAnimationComplete();
    _hitPlaying = false;
    setInAction(false);
    // Completions that belong to no pending hit, such as one from an idle clip, end here.
    if (_hitFinished)
        return;
    // Set before finishHit, so a completion arriving during the hand-off cannot start another.
    _hitFinished = true;
    setIgnoreIdleAnimationByTimer(false);
    setIsBlockedForInteraction(false);
    if (checkMaxMatchCount())
        finishHit();
}

// Marks the crate as in action again because onAnimationComplete has just cleared that. A hand-off
// that creates nothing leaves nothing to reveal.
void AbstractTaskItemMystery::finishHit() {
    // The crate holds the board until the removal takes it.
    setInAction(true);
    if (GameObjectPtr contents = handOffNow())
        reveal(contents);
}

// Contents stay hidden and blocked until show runs, directly or after the delay. The timer belongs
// to the contents, not to the crate, which may be gone by then.
void AbstractTaskItemMystery::reveal(const GameObjectPtr& contents) const {
    contents->setIsBlockedForInteraction(true);
    if (platform::Sprite* node = contents->displayObject())
        node->setVisible(false);
    // The weak pointer keeps the waiting call from holding the contents alive, and contents
    // disposed meanwhile are left alone.
    auto show = [weak = std::weak_ptr<AbstractGameObject>(contents)] {
        const GameObjectPtr object = weak.lock();
        if (!object || object->isDisposed())
            return;
        object->setIsBlockedForInteraction(false);
        if (platform::Sprite* node = object->displayObject())
            node->setVisible(true);
        object->growTween();
    };
    if (_revealDelay > 0)
        contents->delayedCall(_revealDelay, show);
    else
        show();
}

}  // namespace dromly
