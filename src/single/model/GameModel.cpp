#include "single/model/GameModel.h"

#include "single/Context.h"
#include "single/model/LevelsModel.h"
#include "single/model/UserModel.h"

namespace dromly {

bool GameModel::isAllLevelsPassed() const {
    return Context::userModel().maxCompletedLevel() >= Context::levelsModel().maxBatchedLevel();
}

}  // namespace dromly
