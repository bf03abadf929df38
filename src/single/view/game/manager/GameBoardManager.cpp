#include "single/view/game/manager/GameBoardManager.h"

#include "single/view/game/effects/GameBoardEffects.h"
#include "single/view/game/effects/HeadlessBoardEffects.h"
#include "single/view/game/runtime/BoardRuntime.h"

namespace dromly {

BoardEffects& GameBoardManager::effects() {
    if (_installed)
        return *_installed;
    // Neither keeps state of its own: what they start is owned by the clips
    // and the board.
    static GameBoardEffects drawn;
    static HeadlessBoardEffects headless;
    if (BoardRuntime::HAS_VIEW)
        return drawn;
    return headless;
}

}  // namespace dromly
