#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/vos/GenericVO.h"
#include "platform/display/Point.h"
#include "platform/value/Value.h"
#include "single/model/vos/SlotVO.h"
#include "single/model/vos/TaskVO.h"

namespace dromly {

// One level of the catalogue: mode, moves, star percents, the board layout,
// refill shares, goals and where its house stands on the map. Built from the
// record the level reader makes of a row of LEVELS, which names every field:
// a setting the row leaves out arrives as no value (0, not-a-number, false or
// none) and replaces the default declared here.
class LevelVO : public GenericVO {
public:
    int32_t number() const { return _number; }
    const std::optional<std::string>& mode() const { return _mode; }
    int32_t colors() const { return _colors; }
    // Percents of `score` that give one, two and three stars.
    const std::vector<double>& stars() const { return _stars; }
    int32_t score() const { return _score; }
    // Seconds of a "time" level.
    double time() const { return _time; }
    int32_t moves() const { return _moves; }
    void setMoves(int32_t moves) { _moves = moves; }
    // The cube colours the level deals.
    const std::vector<int32_t>& objectTypes() const { return _objectTypes; }
    void setObjectTypes(std::vector<int32_t> types) { _objectTypes = std::move(types); }

    // Shares of special objects in the refill bag, in percent.
    double snowmanPercent() const { return _snowmanPercent; }
    double dropPenguinPercent() const { return _dropPenguinPercent; }
    double blackMarkPercent() const { return _blackMarkPercent; }
    double birdsInCagePercent() const { return _birdsInCagePercent; }
    double toxicBarrel1xPercent() const { return _toxicBarrel1xPercent; }
    double toxicBarrel2xPercent() const { return _toxicBarrel2xPercent; }
    double movesBombPercent() const { return _movesBombPercent; }
    double randomColorBlockPercent() const { return _randomColorBlockPercent; }
    double lockedBlockPercent() const { return _lockedBlockPercent; }
    double mysteryBlockPercent() const { return _mysteryBlockPercent; }
    double maxDropPenguinCount() const { return _maxDropPenguinCount; }
    double mysteryBlockPercentObstacles() const { return _mysteryBlockPercentObstacles; }

    // 0 when the row gives none; the time bomb then uses its own count.
    int32_t movesBombTimer() const { return _movesBombTimer; }
    bool autoreshuffle() const { return _autoreshuffle; }
    // Obstacles with lives placed over the layout, as the row gives them.
    const platform::Value& taskitems() const { return _taskitems; }
    const platform::Value& bossThrow() const { return _bossThrow; }
    bool antigravity() const { return _antigravity; }
    // Counted from 1.
    const std::vector<int32_t>& dropColumns() const { return _dropColumns; }
    int32_t littleBearLives() const { return _littleBearLives; }
    // Moves for paying players, when above 0.
    int32_t buyerMoves() const { return _buyerMoves; }
    const std::vector<int32_t>& addMoves() const { return _addMoves; }
    const std::vector<int32_t>& failedAttempts() const { return _failedAttempts; }
    bool isRigged() const { return _isRigged; }

    const std::optional<std::string>& sliceAnim() const { return _sliceAnim; }
    int32_t mapPos() const { return _mapPos; }
    int32_t mapSlice() const { return _mapSlice; }
    bool mapNextRow() const { return _mapNextRow; }
    bool emptyRowNext() const { return _emptyRowNext; }
    int32_t emptyRowSliceNum() const { return _emptyRowSliceNum; }

    // The level's goals; none for a level without any.
    const std::optional<std::vector<TaskVO>>& tasks() const { return _tasks; }
    const platform::Value& collect() const { return _collect; }
    // Rows from the top, cells from the left.
    const std::vector<std::vector<SlotVO>>& layout() const { return _layout; }
    const platform::Point& pos() const { return _pos; }
    int32_t map() const { return _map; }
    int32_t entryPointsRowThreshold() const { return _entryPointsRowThreshold; }

    const Fields& fieldTable() const override;

private:
    int32_t _number = 0;
    std::optional<std::string> _mode;
    int32_t _colors = 0;
    std::vector<double> _stars;
    int32_t _score = 0;
    double _time = 0;
    int32_t _moves = 0;
    std::vector<int32_t> _objectTypes;
    double _snowmanPercent = 0;
    double _dropPenguinPercent = 0;
    double _blackMarkPercent = 0;
    double _birdsInCagePercent = 0;
    double _toxicBarrel1xPercent = 0;
    double _toxicBarrel2xPercent = 0;
    double _movesBombPercent = 0;
    double _randomColorBlockPercent = 0;
    double _lockedBlockPercent = 0;
    double _mysteryBlockPercent = 0;
    double _maxDropPenguinCount = 0;
    double _mysteryBlockPercentObstacles = 0;
    int32_t _movesBombTimer = 0;
    bool _autoreshuffle = false;
    platform::Value _taskitems;
    platform::Value _bossThrow;
    bool _antigravity = false;
    std::vector<int32_t> _dropColumns;
    int32_t _littleBearLives = 0;
    int32_t _buyerMoves = 0;
    std::vector<int32_t> _addMoves;
    std::vector<int32_t> _failedAttempts;
    bool _isRigged = false;
    std::optional<std::string> _sliceAnim;
    int32_t _mapPos = 2;
    int32_t _mapSlice = 0;
    bool _mapNextRow = true;
    bool _emptyRowNext = false;
    int32_t _emptyRowSliceNum = 0;
    std::optional<std::vector<TaskVO>> _tasks;
    platform::Value _collect;
    std::vector<std::vector<SlotVO>> _layout;
    platform::Point _pos;
    int32_t _map = 0;
    int32_t _entryPointsRowThreshold = 0;
};

}  // namespace dromly
