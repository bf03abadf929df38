/*
 * Keeps the boat's picture in step with the state its base holds. The lives text and the cube's
 * frame are copied into clips nested in the picture, at creation and again after the base updates
 * them. Those clips are looked up afresh each time and skipped when absent. Matches and blasts set
 * their own delays before the base handles the hit.
 */
#include "single/board/objects/TaskItemShip.h"

#include "core/managers/SoundsManager.h"
#include "platform/anim/GAFClip.h"
#include "platform/display/TextField.h"
#include "single/Context.h"
#include "single/board/runtime/GafClipPort.h"
#include "single/board/types/GameConsts.h"
#include "single/board/types/GameObjectId.h"
#include "single/events/ScoreEvent.h"

namespace dromly {

TaskItemShip::TaskItemShip() {
    _objectType = GameObjectId::OBJECT_TASKITEM_SHIP;
    setIsTopZ(true);
    setScoreEventName(ScoreEvent::SHIP);
    declare({Capability::ITaskItem, Capability::IVulnerability, Capability::ILivesObject,
             Capability::IComplexBodyObject2x1, Capability::ITaskItemObjectCreator,
             Capability::ITaskItemDisposableObject, Capability::IOnExplodeObject});
}

// The boat shows its own count; it appears once the level starts.
void TaskItemShip::createChildren() {
    AbstractTaskItemBoss::createChildren();
    if (platform::TextField* lives = txtLives())
        lives->setVisible(false);
    if (const auto text = shipTextField()) {
        text->setY(text->y() + TEXT_DROP);
        text->setVisible(false);
    }
    showCubeColor();
    copyLivesText();
}

// Must run once per ship: a second run would turn a mirrored picture back and shift it again.
void TaskItemShip::doUpdateBeforeStart() {
    AbstractTaskItemBoss::doUpdateBeforeStart();
    const auto text = shipTextField();
    if (isMirrored() && image()) {
        // Turned about its left edge, then put back over its own two cells.
        if (const platform::DisplayObjectPtr picture = image()->display()) {
            picture->setScaleX(-picture->scaleX());
            // Turned, the picture reaches two cells left of its x, so x moves right by two cells.
            picture->setX(picture->x() + GameConsts::BLOCK_SIZE * 2);
        }
        if (text) {
            text->setX(MIRRORED_TEXT_X);
            // The text turns with the picture around it; a second turn cancels that, as -1 times
            // -1 is 1.
            text->setScaleX(-text->scaleX());
        }
    }
    if (text)
        text->setVisible(true);
}

// The copy follows the base call to pick up the new count.
void TaskItemShip::updateLives(int32_t restLives) {
    AbstractTaskItemBoss::updateLives(restLives);
    copyLivesText();
}

void TaskItemShip::copyLivesText() {
    if (const auto text = shipTextField())
        text->setText(livesText());
}

void TaskItemShip::setVulnerabilityColor(int32_t color) {
    AbstractTaskItemBoss::setVulnerabilityColor(color);
    showCubeColor();
}

// The cube in its hold: the first frame for any colour, then red to purple.
void TaskItemShip::showCubeColor() {
    // The colour number is used directly as the frame number, so the clip's frames must keep the
    // colours' order.
    if (const auto cube = pictureChild(CUBE_CLIP))
        cube->gotoAndStop(vulnerabilityColor());
}

void TaskItemShip::onMatchNear() {
    _delayUpdateLives = MATCH_DISPLAY_DELAY;
    _delayProcessTaskItemLastLife = MATCH_LAST_LIFE_DELAY;
    AbstractTaskItemBoss::onMatchNear();
}

void TaskItemShip::onExplode() {
    // Clears the delays an earlier match may have left, so a blast shows at once.
    _delayUpdateLives = 0;
    _delayProcessTaskItemLastLife = 0;
    AbstractTaskItemBoss::onExplode();
    Context::soundsManager().playSound(SUCK_IN_SOUND);
}

std::string TaskItemShip::shipText() const {
    const auto text = shipTextField();
    return text ? text->text() : std::string();
}

// Gives null when there is no picture or it is not a GAF clip, so callers must check.
std::shared_ptr<platform::GAFClip> TaskItemShip::pictureChild(const std::string& child) const {
    const auto* picture = dynamic_cast<const GafClipPort*>(image());
    return picture ? picture->clip()->nestedClip(child) : nullptr;
}

std::shared_ptr<platform::TextField> TaskItemShip::shipTextField() const {
    const auto ship = pictureChild(SHIP_CLIP);
    return ship ? ship->textField(TEXT) : nullptr;
}

}  // namespace dromly
