#include "single/board/managers/BoosterManager.h"

#include "platform/value/Value.h"
#include "single/Context.h"
#include "single/board/controllers/GameController.h"
#include "single/board/managers/PhysicsManager.h"
#include "single/events/GameEvent.h"

namespace dromly {

namespace {

void send(const std::string& type, const platform::Value& data = nullptr) {
    GameEvent event(type, data);
    if (auto* bus = Context::dispatcher())
        bus->dispatchEvent(event);
}

}  // namespace

BoosterManager::BoosterManager(GameFieldView* gameFieldView) : _gameFieldView(gameFieldView) {
    resetClassState();
}

void BoosterManager::startRun() {
    _completion.startRun();
    PhysicsManager::setForcePause(true);
}

void BoosterManager::processPreLevelBoosters() {
    startRun();
    send(GameEvent::DISABLE_IN_GAME_HELPERS_PANEL);
    PhysicsManager::setForcePause(false);
    send(GameEvent::ENABLE_IN_GAME_HELPERS_PANEL, {{"value", true}});
    _completion.complete();
}

void BoosterManager::processHelpersInGame(const GameObjectPtr&, const platform::Point&) {
    _isBoosterInGameIgnored = false;
    startRun();
    PhysicsManager::setForcePause(false);
    GameController::pingEngine();
    _completion.complete();
}

void BoosterManager::dispose() {
    _completion.dispose();
    _gameFieldView = nullptr;
}

}  // namespace dromly
