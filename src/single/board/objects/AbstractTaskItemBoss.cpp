/*
 * Runs the lives display, the throw cycle and the body parts of a large obstacle. Each change of
 * lives passes through update, which refreshes the text at once or after a delay. The text is kept
 * as a string apart from its field, so lives set before createChildren still show once the field
 * is built. Finished turns drive the move counter that wantThrow compares with the interval.
 */
#include "single/board/objects/AbstractTaskItemBoss.h"

#include "core/managers/LayoutManager.h"
#include "core/utils/LogUtil.h"
#include "core/utils/ViewUtil.h"
#include "platform/display/TextField.h"

namespace dromly {

AbstractTaskItemBoss::AbstractTaskItemBoss() {
    setIsFixed(true);
    AbstractTaskItem::setMaxLives(INITIAL_LIVES);
    _livesText = std::to_string(INITIAL_LIVES);
}

void AbstractTaskItemBoss::createChildren() {
    AbstractTaskItem::createChildren();
    GameObjectView* objectView = view();
    if (!objectView)
        return;
    _txtLives = ViewUtil::createTextFieldFromStyle(LayoutManager::askStyle(LIVES_STYLE));
    _txtLives->setText(_livesText);
    objectView->addToContainer(_txtLives, false);
}

// A record without lives would leave an obstacle no hit can finish: it keeps
// the lives it was made with.
void AbstractTaskItemBoss::setMaxLives(int32_t lives) {
    if (lives < 1) {
        LogUtil::log("ERROR", "AbstractTaskItemBoss", "lives", lives, "for", objectType(), "kept at",
                     _maxLives);
        lives = _maxLives;
    }
    AbstractTaskItem::setMaxLives(lives);
    // Written directly because updateLives only lowers the number: going from 3 to 5 lives would
    // otherwise leave "3" on show.
    showLivesText(std::to_string(lives));
    updateLives(lives);
    update();
}

void AbstractTaskItemBoss::update() {
    AbstractTaskItem::update();
    const int32_t restLives = _maxLives - _matchCount;
    const int32_t change = ++_livesChange;
    if (_delayUpdateLives <= 0) {
        updateLives(restLives);
        return;
    }
    // The call keeps the lives and change number of its own moment. If two hits fall within the
    // delay, the first call finds a newer number and does nothing, so only the second changes the
    // text.
    delayedCall(_delayUpdateLives, [this, restLives, change] {
        if (change == _livesChange)
            updateLives(restLives);
    });
}

void AbstractTaskItemBoss::updateLives(int32_t restLives) {
    if (restLives <= 0) {
        showLivesText({});
        return;
    }
    if (!_livesText.empty() && restLives < std::stoi(_livesText))
        showLivesText(std::to_string(restLives));
}

void AbstractTaskItemBoss::showLivesText(std::string text) {
    _livesText = std::move(text);
    if (_txtLives)
        _txtLives->setText(_livesText);
}

void AbstractTaskItemBoss::addBodyPartRef(const GameObjectPtr& part) {
    if (part)
        _bodyParts.push_back(part);
}

int32_t AbstractTaskItemBoss::thrownObjectType() {
    if (_throwInterval <= 0 || _throwObjectTypes.empty())
        return 0;
    // The list can be replaced by a shorter one while the index stays where it was.
    if (_throwIndex >= _throwObjectTypes.size())
        _throwIndex = 0;
    const int32_t type = _throwObjectTypes[_throwIndex];
    _throwIndex = (_throwIndex + 1) % _throwObjectTypes.size();
    return type;
}

// With an interval of 3 the counter runs 1, 2, 3 and back to 1. With 0 it stays at 1, so wantThrow
// is never true.
void AbstractTaskItemBoss::doFinishTurn() {
    AbstractTaskItem::doFinishTurn();
    if (++_movesCounter > _throwInterval)
        _movesCounter = 1;
}

void AbstractTaskItemBoss::setIsOnBoard(bool onBoard) {
    AbstractTaskItem::setIsOnBoard(onBoard);
    for (const GameObjectPtr& part : _bodyParts)
        part->setIsOnBoard(onBoard);
}

void AbstractTaskItemBoss::dispose() {
    if (isDisposed())
        return;
    // Makes delayed lives updates still pending lapse.
    ++_livesChange;
    if (_txtLives)
        _txtLives->removeFromParent();
    _txtLives.reset();
    _bodyParts.clear();
    _throwObjectTypes.clear();
    AbstractTaskItem::dispose();
}

}  // namespace dromly
