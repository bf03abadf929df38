/*
 * Maps the keys of a level record to the members of LevelVO, and chooses for each number whether a
 * missing value can be told apart from zero. The plain entries turn a missing number into 0, while
 * those added with NullIsNaNCodec keep it as not-a-number. The member initializers therefore
 * describe a level that has not been filled yet, not a level whose row leaves settings out.
 */
#include "single/model/vos/LevelVO.h"

namespace dromly {

// The table holds pointers to members, not values, so one table serves every level. It is built on
// the first call and lives until the program ends, which keeps the returned reference valid.
const GenericVO::Fields& LevelVO::fieldTable() const {
    // Not-a-number fails every ordered comparison and also `== 0`, so code reading the time or a
    // percent has to test for it explicitly. A left-out `mapPos` ends as 0 rather than its initial
    // 2, and a left-out `mapNextRow` as false rather than true.
    static const Fields table =
        Fields()
            .add("number", &LevelVO::_number)
            .add("mode", &LevelVO::_mode)
            .add("colors", &LevelVO::_colors)
            .add("stars", &LevelVO::_stars)
            .add("score", &LevelVO::_score)
            .addWith<NullIsNaNCodec>("time", &LevelVO::_time)
            .add("moves", &LevelVO::_moves)
            .add("objectTypes", &LevelVO::_objectTypes)
            .addWith<NullIsNaNCodec>("snowmanPercent", &LevelVO::_snowmanPercent)
            .addWith<NullIsNaNCodec>("dropPenguinPercent", &LevelVO::_dropPenguinPercent)
            .addWith<NullIsNaNCodec>("blackMarkPercent", &LevelVO::_blackMarkPercent)
            .addWith<NullIsNaNCodec>("birdsInCagePercent", &LevelVO::_birdsInCagePercent)
            .addWith<NullIsNaNCodec>("toxicBarrel1xPercent", &LevelVO::_toxicBarrel1xPercent)
            .addWith<NullIsNaNCodec>("toxicBarrel2xPercent", &LevelVO::_toxicBarrel2xPercent)
            .addWith<NullIsNaNCodec>("movesBombPercent", &LevelVO::_movesBombPercent)
            .addWith<NullIsNaNCodec>("randomColorBlockPercent", &LevelVO::_randomColorBlockPercent)
            .addWith<NullIsNaNCodec>("lockedBlockPercent", &LevelVO::_lockedBlockPercent)
            .addWith<NullIsNaNCodec>("mysteryBlockPercent", &LevelVO::_mysteryBlockPercent)
            .addWith<NullIsNaNCodec>("maxDropPenguinCount", &LevelVO::_maxDropPenguinCount)
            .addWith<NullIsNaNCodec>("mysteryBlockPercentObstacles", &LevelVO::_mysteryBlockPercentObstacles)
            .add("movesBombTimer", &LevelVO::_movesBombTimer)
            .add("autoreshuffle", &LevelVO::_autoreshuffle)
            .add("taskitems", &LevelVO::_taskitems)
            .add("bossThrow", &LevelVO::_bossThrow)
            .add("antigravity", &LevelVO::_antigravity)
            .add("dropColumns", &LevelVO::_dropColumns)
            .add("littleBearLives", &LevelVO::_littleBearLives)
            .add("buyerMoves", &LevelVO::_buyerMoves)
            .add("addMoves", &LevelVO::_addMoves)
            .add("failedAttempts", &LevelVO::_failedAttempts)
            .add("isRigged", &LevelVO::_isRigged)
            .add("sliceAnim", &LevelVO::_sliceAnim)
            .add("mapPos", &LevelVO::_mapPos)
            .add("mapSlice", &LevelVO::_mapSlice)
            .add("mapNextRow", &LevelVO::_mapNextRow)
            .add("emptyRowNext", &LevelVO::_emptyRowNext)
            .add("emptyRowSliceNum", &LevelVO::_emptyRowSliceNum)
            .add("tasks", &LevelVO::_tasks)
            .add("collect", &LevelVO::_collect)
            .add("layout", &LevelVO::_layout)
            .add("pos", &LevelVO::_pos)
            .add("map", &LevelVO::_map)
            .add("entryPointsRowThreshold", &LevelVO::_entryPointsRowThreshold);
    return table;
}

}  // namespace dromly
