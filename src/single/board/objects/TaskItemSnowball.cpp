#include "single/board/objects/TaskItemSnowball.h"

#include "core/managers/SoundsManager.h"
#include "single/Context.h"
#include "single/board/managers/DirtyManager.h"
#include "single/board/objects/TaskItemSnowballs.h"
#include "single/board/types/GameObjectId.h"
#include "single/events/ScoreEvent.h"

namespace dromly {

using Id = GameObjectId;

TaskItemSnowball::TaskItemSnowball()
    : TaskItemSnowball(Kind{Id::OBJECT_TASKITEM_SNOWBALL, Id::OBJECT_TASKITEM_SNOWBALLS, "idle1",
                            "transformation1", ScoreEvent::HALF_SNOWMAN}) {}

TaskItemSnowballs::TaskItemSnowballs()
    : TaskItemSnowball(Kind{Id::OBJECT_TASKITEM_SNOWBALLS, Id::OBJECT_TOY_SNOWMAN, "idle2", "transformation2",
                            ScoreEvent::SNOWMAN}) {}

TaskItemSnowball::TaskItemSnowball(const Kind& kind)
    : _madeType(kind.madeType),
      _idle(kind.idle),
      _transformation(kind.transformation),
      _transformedWord(kind.scoreWord) {
    _objectType = kind.type;
    _objectColor = kind.type;
    _maxLives = 1;
    // It hands itself off when its transformation has played.
    setCanProcess(false);
    setScoreEventName(ScoreEvent::CUBE);
    declare({Capability::IMatchingObject, Capability::IOnExplodeObject, Capability::ITaskItemObjectCreator,
             Capability::ITaskItemDisposableObject, Capability::IReshuffleCheckObject});
}

bool TaskItemSnowball::disposeCreatedObject() const {
    return _madeType != Id::OBJECT_TASKITEM_SNOWBALLS;
}

void TaskItemSnowball::createChildren() {
    AbstractTaskItem::createChildren();
    stopAnimationAtFrame(_idle);
}

// No check for a life already gone: a second blast during the
// transformation plays it again, and it still hands off once.
void TaskItemSnowball::incMatchCount() {
    AbstractTaskItem::incMatchCount();
    setInAction(true);
    _isTransformation = true;
    _animationFinished = false;
    setIgnoreIdleAnimationByTimer(true);
    playAnimationSequence(_transformation);
    Context::soundsManager().playSound(SOUND);
    // The blast held the snowball in its cell; its half snowman takes the
    // cell, and what is left of the snowball may fall with it.
    if (objectType() == Id::OBJECT_TASKITEM_SNOWBALL)
        setIsFixed(false);
}

void TaskItemSnowball::onAnimationComplete() {
    AbstractTaskItem::onAnimationComplete();
    setInAction(false);
    if (_animationFinished)
        return;
    _animationFinished = true;
    if (!_isTransformation)
        return;
    _isTransformation = false;
    setIgnoreIdleAnimationByTimer(false);
    if (checkMaxMatchCount())
        finishTransformation();
}

void TaskItemSnowball::finishTransformation() {
    setInAction(true);
    setScoreEventName(_transformedWord);
    handOffNow();
    if (platform::Sprite* picture = displayObject())
        picture->setVisible(false);
    DirtyManager::utilizeObject(shared_from_this());
}

}  // namespace dromly
