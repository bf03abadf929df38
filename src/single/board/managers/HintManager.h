#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "single/board/objects/AbstractGameObject.h"
#include "single/board/runtime/ClipPort.h"

namespace dromly {

class GameFieldView;

// Shows an idle player a move: once 8 seconds have passed since the last
// reset (the level start, a move, an armed booster) and the board has
// settled, sparkles play on every cube of one tappable group, or on a bomb
// when no group exists, with the sound "hint". The hint stays until the next
// reset; meanwhile no other group is chosen.
//
// The choice and the sound happen with or without a view; the sparkles are
// drawn only when the board has one.
class HintManager {
public:
    using Objects = std::vector<GameObjectPtr>;

    static constexpr int32_t HINT_TIME_SECONDS = 8;
    static constexpr int32_t STATE_WAIT = 1;
    static constexpr int32_t STATE_SHOW_HINT = 2;
    static inline const std::string HINT_SOUND = "hint";

    explicit HintManager(GameFieldView* gameFieldView) : _gameFieldView(gameFieldView) {}
    HintManager(const HintManager&) = delete;
    HintManager& operator=(const HintManager&) = delete;
    ~HintManager();

    // Once the board size is known: the rows and columns the search visits.
    void init();
    // Takes the sparkles off and starts the wait again from the engine clock.
    void resetHintTimer();
    // Every settled frame: shows the hint once it is due.
    void processHints();
    // The hint group: the first group worth a hint met in a shuffled order
    // of the rows and of the columns, else the first bomb met, else none.
    Objects processMatchFinder();
    // The same into the caller's list, reusing its room.
    void processMatchFinder(Objects& chosen);

    // The one search for tappable groups, of the hints and of the level
    // runner's candidates: the cells row by row in the given orders, each
    // occupant handed to `visit` with its highlight group (the connected
    // objects of its colour that a tap would take, without the neighbours it
    // would hit) until `visit` answers false.
    using Visit = std::function<bool(const GameObjectPtr& object, const Objects& group)>;
    // An object whose group the caller knows already: its cell is passed by.
    using Known = std::function<bool(const AbstractGameObject& object)>;
    static void searchMatches(GameFieldView& board, const std::vector<int32_t>& rows,
                              const std::vector<int32_t>& columns, const Visit& visit,
                              const Known& known = {});
    // A group worth a hint: more than one object, and not anchored cubes only.
    static bool isHintGroup(const Objects& group);

    // Engine milliseconds at which the hint is due; 0 until the first reset.
    int64_t dueTime() const { return _dueTime; }
    int32_t state() const { return _state; }
    // The objects last chosen.
    const Objects& hintGroup() const { return _hintGroup; }
    // The sparkle clips on screen.
    const std::vector<ClipPortPtr>& sparkles() const { return _sparkles; }

    void dispose();

private:
    void showHint();
    void removeSparkles();

    GameFieldView* _gameFieldView;
    int64_t _dueTime = 0;
    int32_t _state = STATE_WAIT;
    std::vector<int32_t> _rowOrder;
    std::vector<int32_t> _columnOrder;
    Objects _hintGroup;
    std::vector<ClipPortPtr> _sparkles;
};

}  // namespace dromly
