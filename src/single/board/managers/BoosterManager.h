#pragma once

#include <string>
#include <vector>

#include "platform/display/Point.h"
#include "platform/signal/Signal.h"
#include "single/board/objects/AbstractGameObject.h"
#include "single/board/runtime/StageCompletion.h"

namespace dromly {

class GameFieldView;

// The boosters of a level: those chosen before it, landed on the board as it
// starts, and the one the player arms during it, applied to the tapped cell.
// Each run ends with one `signalComplete`; the move waits on it.
//
// Landing and applying boosters come with the boosters themselves: for now
// both runs complete at once, as with nothing chosen and nothing armed.
class BoosterManager {
public:
    explicit BoosterManager(GameFieldView* gameFieldView);
    BoosterManager(const BoosterManager&) = delete;
    BoosterManager& operator=(const BoosterManager&) = delete;

    // Once per run, possibly before the call that started the run returns.
    platform::Signal<>& signalComplete() { return _completion.signal(); }

    // Lands the boosters chosen before the level; the taps wait for its end.
    void processPreLevelBoosters();
    // Applies the armed in-game booster to the tapped object (or the cell
    // alone when nothing tappable is there).
    void processHelpersInGame(const GameObjectPtr& touched, const platform::Point& cell);

    // The armed in-game booster refused the tapped object in this move; the
    // move then ends after this stage.
    static bool isBoosterInGameIgnored() { return _isBoosterInGameIgnored; }
    static void resetClassState() { _isBoosterInGameIgnored = false; }

    // The boosters chosen before the level, filled by the game screen.
    static inline std::vector<std::string> selectedBoosters;

    void dispose();

private:
    void startRun();

    GameFieldView* _gameFieldView;
    StageCompletion _completion;
    static inline bool _isBoosterInGameIgnored = false;
};

}  // namespace dromly
