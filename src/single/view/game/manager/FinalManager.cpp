#include "single/view/game/manager/FinalManager.h"

namespace dromly {

FinalManager::FinalManager(GameFieldView* gameFieldView) : _gameFieldView(gameFieldView) {
    _isFinalIteration = false;
}

void FinalManager::processFinalObjects() {
    _completion.startRun();
    _completion.complete();
}

void FinalManager::dispose() {
    _completion.dispose();
    _gameFieldView = nullptr;
}

}  // namespace dromly
