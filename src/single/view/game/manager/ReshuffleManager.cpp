/*
 * Clears the class-wide progress flag for each new manager and drops listeners and field on
 * disposal.
 */
#include "single/view/game/manager/ReshuffleManager.h"

namespace dromly {

ReshuffleManager::ReshuffleManager(GameFieldView* gameFieldView) : _gameFieldView(gameFieldView) {
    _isInProgress = false;
}

void ReshuffleManager::dispose() {
    _signalComplete.removeAll();
    _gameFieldView = nullptr;
}

}  // namespace dromly
