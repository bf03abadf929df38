#include "single/view/game/manager/HintManager.h"

#include "single/view/game/controllers/GameController.h"

namespace dromly {

void HintManager::resetHintTimer() {
    _dueTime = GameController::tick() + HINT_TIME_SECONDS * 1000;
    _state = STATE_WAIT;
}

}  // namespace dromly
