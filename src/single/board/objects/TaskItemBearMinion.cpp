/*
 * Runs the bear minion's turn: taking a hit, or walking to a neighbouring cell and leaving a cone.
 * doPrepareTurn opens the move for one hit, incMatchCount takes it and blocks the walk, and
 * doFinishTurn walks if nothing blocked it. SpreadManager makes the actual move on the board,
 * while this code slides the picture after it. Hit, death and jump sequences all start through
 * startOwnSequence, and onAnimationComplete uses the flags to tell which one ended.
 */
#include "single/board/objects/TaskItemBearMinion.h"

#include "core/managers/SoundsManager.h"
#include "platform/display/TextField.h"
#include "platform/tween/DisplayProperty.h"
#include "platform/tween/Tweener.h"
#include "single/Context.h"
#include "single/board/controllers/GameController.h"
#include "single/board/managers/SpreadManager.h"
#include "single/board/objects/TaskItemCone.h"
#include "single/board/runtime/BoardRuntime.h"
#include "single/board/types/GameConsts.h"
#include "single/board/types/GameObjectId.h"
#include "single/events/ScoreEvent.h"
#include "single/model/LevelsModel.h"
#include "single/model/UserModel.h"
#include "single/model/vos/LevelVO.h"

namespace dromly {

namespace {

void playSound(const std::string& id) {
    Context::soundsManager().playSound(id);
}

}  // namespace

TaskItemBearMinion::TaskItemBearMinion() {
    _objectType = GameObjectId::OBJECT_TASKITEM_BEAR_MINION;
    setIsFixed(false);
    setIsTopZ(true);
    setScoreEventName(ScoreEvent::BEAR_MINION);
    declare({Capability::ITaskItem, Capability::ILivesObject, Capability::IMatchNearObject,
             Capability::ISpreadObject, Capability::ITaskItemDisposableObject, Capability::IOnExplodeObject});
    setMaxLives(levelLives());
}

// Falls back to 3 lives when there is no context, no level, or a level count of zero or less.
int32_t TaskItemBearMinion::levelLives() {
    if (!Context::hasInstance())
        return DEFAULT_LIVES;
    const auto level = Context::levelsModel().getLevel(Context::userModel().currentLevel());
    const int32_t lives = level ? level->littleBearLives() : 0;
    return lives > 0 ? lives : DEFAULT_LIVES;
}

int32_t TaskItemBearMinion::createdSpreadObjectType() const {
    return GameObjectId::OBJECT_TASKITEM_CONE;
}

// The count shows once the level starts; a minion that comes onto the board
// during play never shows it.
void TaskItemBearMinion::createChildren() {
    AbstractTaskItemBoss::createChildren();
    if (platform::TextField* text = txtLives()) {
        text->setX((GameConsts::BLOCK_SIZE - text->width()) / 2);
        text->setY((GameConsts::BLOCK_SIZE - text->height()) / 2 + LIVES_TEXT_DROP);
        text->setVisible(false);
    }
    setIdleAnimationByTimer(IDLE_MIN_TIME, IDLE_MAX_TIME);
}

void TaskItemBearMinion::doUpdateBeforeStart() {
    AbstractTaskItemBoss::doUpdateBeforeStart();
    if (platform::TextField* text = txtLives())
        text->setVisible(true);
}

void TaskItemBearMinion::incMatchCount() {
    // One hit a move: further ones are ignored until doPrepareTurn clears the flag.
    if (_isHit)
        return;
    AbstractTaskItemBoss::incMatchCount();
    setInAction(true);
    _canMove = false;
    _isHit = true;
    _isHitAnimation = true;
    const bool beaten = checkMaxMatchCount();
    startOwnSequence(beaten ? DIE_SEQUENCE : HIT_SEQUENCE);
    playSound(beaten ? DEATH_SOUND : HIT_SOUND);
}

void TaskItemBearMinion::onAnimationComplete() {
    AbstractTaskItemBoss::onAnimationComplete();
    setInAction(false);
    // With no sequence of its own running, the end belongs to another animation, such as the idle
    // one, and changes nothing more.
    if (_animationFinished)
        return;
    _animationFinished = true;
    if (_isHitAnimation) {
        _isHitAnimation = false;
        if (checkMaxMatchCount()) {
            // A beaten minion goes back in action, undoing the release above, and holds its rest
            // frame.
            setInAction(true);
            stopAnimationAtFrame(REST_LABEL);
        }
    } else if (_isJumpAnimation) {
        // Only the end of a jump restarts the idle timer here. After a hit it keeps waiting until
        // a later walk, which restarts it at once if there is nowhere to go, or when the jump
        // ends.
        _isJumpAnimation = false;
        setIgnoreIdleAnimationByTimer(false);
    }
}

// A blast on its way keeps it in its cell at this move's end; once it has
// landed the minion may walk again.
void TaskItemBearMinion::onBeforeExplode() {
    AbstractTaskItemBoss::onBeforeExplode();
    _canMove = false;
}

void TaskItemBearMinion::onExplode() {
    AbstractTaskItemBoss::onExplode();
    // Set after the base call, so it overrides a block left by anything the base handling did.
    _canMove = true;
}

void TaskItemBearMinion::doPrepareTurn() {
    AbstractTaskItemBoss::doPrepareTurn();
    _isHit = false;
}

void TaskItemBearMinion::doFinishTurn() {
    AbstractTaskItemBoss::doFinishTurn();
    if (!isFirstTurn() && _canMove)
        walk();
    // Restored after the check, so a hit blocks the walk of its own move only.
    _canMove = true;
}

void TaskItemBearMinion::walk() {
    // Taken before doSpread, which moves the minion itself; afterwards x() and y() give the new
    // cell.
    const double fromX = x();
    const double fromY = y();
    SpreadManager* spreads = GameController::getSpreadManager();
    const GameObjectPtr left = spreads ? spreads->doSpread(*this) : nullptr;
    if (!left) {
        stopAnimationAtFrame(REST_LABEL);
        setIgnoreIdleAnimationByTimer(false);
        return;
    }
    if (auto* cone = dynamic_cast<TaskItemCone*>(left.get()))
        cone->playSpawn();
    playSound(CONE_SOUND);
    _isJumpAnimation = true;
    startOwnSequence(JUMP_SEQUENCE);
    slideFrom(fromX, fromY);
}

void TaskItemBearMinion::slideFrom(double fromX, double fromY) {
    platform::Sprite* box = container();
    if (!box)
        return;
    // Stops an earlier slide from pulling the picture while the new offset is set.
    BoardRuntime::tweener().killTweensOf(box);
    // The node is already in the new cell, so the container is shifted back by the distance
    // walked. Going from x 100 to x 140 starts it at -40, and the tween brings it to 0.
    box->setX(static_cast<float>(fromX - x()));
    box->setY(static_cast<float>(fromY - y()));
    platform::TweenVars vars;
    vars.owner = lifetime();
    BoardRuntime::tweener().to(static_cast<platform::DisplayObject&>(*box), WALK_TIME,
                               {platform::DisplayProperty::x(*box, 0), platform::DisplayProperty::y(*box, 0)},
                               std::move(vars));
}

void TaskItemBearMinion::startOwnSequence(const std::string& sequence) {
    // Cleared before the sequence starts, so that onAnimationComplete treats its end as the
    // minion's own.
    _animationFinished = false;
    setIgnoreIdleAnimationByTimer(true);
    playAnimationSequence(sequence);
}

}  // namespace dromly
