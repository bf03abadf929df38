// The names a board tap may arm, apart from the taps themselves so that
// reading the command line needs nothing else of the game.
#include "BoardTaps.h"
#include "single/model/HelpersModel.h"

namespace dromly {

bool BoardTaps::isInGameBooster(const std::string& name) {
    return name == HelpersModel::HAMMER_IN_GAME || name == HelpersModel::ROW_BOMB_IN_GAME ||
           name == HelpersModel::COLUMN_BOMB_IN_GAME || name == HelpersModel::COLOR_BOMB_IN_GAME;
}

}  // namespace dromly
