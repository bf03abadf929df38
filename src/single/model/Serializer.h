#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/Point.h"
#include "platform/value/Value.h"
#include "single/model/vos/SlotVO.h"

namespace dromly {

// Reads the rows of the game data's LEVELS. A row is a list read by position:
// number, mode, star percents, settings record, layout rows, map position
// ("x,y") and map index. The record it gives names every level field, so a
// setting the row leaves out arrives as null (no value).
class Serializer {
public:
    // The catalogue is a list indexed by level number, so a number above this
    // is taken for corrupt data rather than allocated.
    static inline int32_t MAX_LEVEL_NUMBER = 100000;
    // The settings copied into the record, each under its own name.
    static inline const std::vector<std::string> SETTINGS_KEYS = {
        "score",
        "moves",
        "time",
        "objectTypes",
        "colors",
        "snowmanPercent",
        "dropPenguinPercent",
        "maxDropPenguinCount",
        "birdsInCagePercent",
        "toxicBarrel1xPercent",
        "toxicBarrel2xPercent",
        "movesBombPercent",
        "randomColorBlockPercent",
        "lockedBlockPercent",
        "mysteryBlockPercent",
        "blackMarkPercent",
        "mysteryBlockPercentObstacles",
        "movesBombTimer",
        "autoreshuffle",
        "taskitems",
        "bossThrow",
        "antigravity",
        "dropColumns",
        "littleBearLives",
        "buyerMoves",
        "addMoves",
        "failedAttempts",
        "isRigged",
        "sliceAnim",
        "mapPos",
        "mapSlice",
        "mapNextRow",
        "emptyRowNext",
        "emptyRowSliceNum",
        "collect",
    };

    // Why the row cannot be a level (not a list, a level number that is not a
    // whole number from 1 to MAX_LEVEL_NUMBER, no settings record, no layout
    // list, a layout larger than the board can show); none for a row that can.
    static std::optional<std::string> findRowFault(const platform::Value& row);
    // The row as a level record. Rows of the layout shorter than the first are
    // padded with holes and longer ones cut, so the board is rectangular.
    static platform::Value deserializeLevel(const platform::Value& row);
    // Row texts, top row first, as rows of cells; anything but a list gives no
    // rows. Cells are separated by spaces; blanks around them do not count.
    static std::vector<std::vector<SlotVO>> deserializeLayout(const platform::Value& rows);
    // A map position written "x,y"; (0, 0) for none or an empty text.
    static platform::Point deserializePoint(const platform::Value& text);

private:
    static std::optional<std::string> findLayoutFault(const platform::Value& layout, int64_t number);
    static platform::Value deserializeStars(const platform::Value& stars, int32_t number);
    static platform::Value deserializeTasks(const platform::Value& tasks);
    static platform::Value layoutObject(std::vector<std::vector<SlotVO>> layout, int32_t number);
};

}  // namespace dromly
