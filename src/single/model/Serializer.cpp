/*
 * Checks the rows of level data and turns them into level records. A row is a list whose entries
 * are known by position; findRowFault describes the first fault it meets, or returns nothing for a
 * usable row. deserializeLevel does not repeat those checks: it fills gaps with nulls, empty lists
 * or zeros, so a caller that wants bad rows refused has to run findRowFault first. Both split
 * layout rows with the same helper, so the width that is checked is the width that is built.
 */
#include "single/model/Serializer.h"

#include <algorithm>
#include <cmath>

#include "core/utils/LogUtil.h"
#include "core/utils/StringUtil.h"
#include "core/utils/ValueConvert.h"
#include "single/board/types/GameObjectId.h"
#include "single/model/BoardConfig.h"
#include "single/model/vos/TaskVO.h"

namespace dromly {

namespace {

// The order is the data format: each name is the index of its entry in the row, so moving one
// makes every row read wrongly.
enum RowEntry { NUMBER, MODE, STARS, SETTINGS, LAYOUT, POSITION, MAP_INDEX };

// A short row or a value that is not a list yields null instead of an out-of-range read. The null
// is static because the function returns a reference, which must outlive the call.
const platform::Value& entryAt(const platform::Value& row, std::size_t index) {
    static const platform::Value none;
    return row.is_array() && index < row.size() ? row[index] : none;
}

// A row's level number may be written as a number or a numeric text.
std::optional<double> wholeLevelNumber(const platform::Value& value) {
    if (!value.is_number() && !value.is_string())
        return std::nullopt;
    // 12 and "12" both give 12, while 12.5 is refused because cutting its fraction changes it.
    // Infinity would pass that comparison, hence the separate finite check.
    double number = ValueConvert::toNumber(value);
    if (!std::isfinite(number) || std::trunc(number) != number)
        return std::nullopt;
    return number;
}

std::string textOf(const platform::Value& value) {
    return value.is_null() ? std::string() : ValueConvert::textForm(value);
}

// Splits at single spaces and drops empty pieces, so a run of spaces between two cells adds no
// cell and an empty text gives an empty row.
std::vector<SlotVO> cellsOf(const std::string& rowText) {
    std::vector<SlotVO> cells;
    const std::string text = StringUtil::trim(rowText);
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string::npos)
            end = text.size();
        std::string piece = StringUtil::trim(text.substr(start, end - start));
        if (!piece.empty())
            cells.emplace_back(std::move(piece));
        // After the last piece this steps past the text's size, which ends the loop.
        start = end + 1;
    }
    return cells;
}

// A missing piece is treated like an unreadable one: it becomes not-a-number, is logged with the
// whole text and reads as 0.
float coordinateOf(const std::vector<std::string>& pieces, std::size_t index, const std::string& text) {
    double number = index < pieces.size() ? ValueConvert::parseNumber(pieces[index]) : NAN;
    if (std::isfinite(number))
        return static_cast<float>(number);
    LogUtil::log("Serializer", "positionNotANumber", text);
    return 0;
}

}  // namespace

std::optional<std::string> Serializer::findRowFault(const platform::Value& row) {
    if (!row.is_array())
        return "is not a list";
    // The number is settled before the layout is looked at, because the layout's fault message
    // names the level. The range check also keeps the later cast to an integer within bounds.
    std::optional<double> number = wholeLevelNumber(entryAt(row, NUMBER));
    if (!number || *number < 1 || *number > MAX_LEVEL_NUMBER) {
        return "level number " + textOf(entryAt(row, NUMBER)) + " is not a whole number from 1 to " +
               std::to_string(MAX_LEVEL_NUMBER);
    }
    if (!entryAt(row, SETTINGS).is_object())
        return "has no settings record";
    const platform::Value& layout = entryAt(row, LAYOUT);
    if (!layout.is_array())
        return "has no layout list";
    return findLayoutFault(layout, static_cast<int64_t>(*number));
}

// The board is as wide as the layout's first row.
std::optional<std::string> Serializer::findLayoutFault(const platform::Value& layout, int64_t number) {
    const std::size_t rows = layout.size();
    const std::size_t columns = rows == 0 ? 0 : cellsOf(textOf(layout.front())).size();
    // Raising a negative limit to 0 matters because the cast to an unsigned size would turn it
    // into a huge one that lets any layout pass.
    const auto maxRows = static_cast<std::size_t>(std::max(BoardConfig::MAX_LAYOUT_ROWS, 0));
    const auto maxColumns = static_cast<std::size_t>(std::max(BoardConfig::MAX_LAYOUT_COLUMNS, 0));
    // An empty layout counts as 0 by 0 and passes.
    if (rows <= maxRows && columns <= maxColumns)
        return std::nullopt;
    return "level " + std::to_string(number) + ": its layout of " + std::to_string(rows) + " rows by " +
           std::to_string(columns) + " columns is larger than the " + std::to_string(maxRows) + " by " +
           std::to_string(maxColumns) + " the board can show";
}

platform::Value Serializer::deserializeLevel(const platform::Value& row) {
    const int32_t number = ValueConvert::toInt32(entryAt(row, NUMBER));
    const platform::Value& settings = entryAt(row, SETTINGS);
    platform::Value record = platform::Value::object();
    record["number"] = number;
    record["mode"] = entryAt(row, MODE);
    // Each key is written even when the settings lack it, with null as its value, so readers of
    // the record find the same keys for every level.
    for (const std::string& key : SETTINGS_KEYS) {
        auto it = settings.is_object() ? settings.find(key) : settings.end();
        record[key] = settings.is_object() && it != settings.end() ? *it : platform::Value();
    }
    record["stars"] = deserializeStars(entryAt(row, STARS), number);
    record["tasks"] = deserializeTasks(settings.is_object() ? settings.value("tasks", platform::Value())
                                                            : platform::Value());
    record["layout"] = layoutObject(deserializeLayout(entryAt(row, LAYOUT)), number);
    const platform::Point pos = deserializePoint(entryAt(row, POSITION));
    record["pos"] = {{"x", pos.x}, {"y", pos.y}};
    record["map"] = ValueConvert::toInt32(entryAt(row, MAP_INDEX));
    return record;
}

std::vector<std::vector<SlotVO>> Serializer::deserializeLayout(const platform::Value& rows) {
    std::vector<std::vector<SlotVO>> layout;
    if (!rows.is_array())
        return layout;
    for (const platform::Value& row : rows)
        layout.push_back(cellsOf(textOf(row)));
    return layout;
}

platform::Point Serializer::deserializePoint(const platform::Value& text) {
    const std::string written = textOf(text);
    // No position at all gives the default point without a log entry; only a text that is present
    // but unreadable is logged.
    if (written.empty())
        return {};
    std::vector<std::string> pieces;
    std::size_t start = 0;
    // The loop takes the pieces that end in a comma and the line after it adds the rest: "3,4"
    // gives "3", then "4". Pieces after the second are ignored, and "3" alone gives x 3 and y 0.
    for (std::size_t comma; (comma = written.find(',', start)) != std::string::npos; start = comma + 1)
        pieces.push_back(written.substr(start, comma - start));
    pieces.push_back(written.substr(start));
    return {coordinateOf(pieces, 0, written), coordinateOf(pieces, 1, written)};
}

// Fewer than three percents get one 100 appended, so [20, 50] reads as
// [20, 50, 100]; a row without a list has no thresholds at all.
platform::Value Serializer::deserializeStars(const platform::Value& stars, int32_t number) {
    if (!stars.is_array()) {
        LogUtil::log("Serializer", "levelWithoutStars", number);
        return platform::Value::array();
    }
    platform::Value percents = stars;
    // Only one 100 is added, whatever the length: [20] becomes [20, 100] and an empty list [100].
    // Three or more percents stay as they are.
    if (percents.size() < 3)
        percents.push_back(100);
    return percents;
}

platform::Value Serializer::deserializeTasks(const platform::Value& tasks) {
    // Null means the level has no task list, while an empty list stays an empty list.
    if (!tasks.is_array())
        return nullptr;
    platform::Value list = platform::Value::array();
    for (const platform::Value& task : tasks)
        list.push_back(GenericVO::make<TaskVO>(task).toObject());
    return list;
}

// Every row as wide as the first: the board is as wide as its first row.
platform::Value Serializer::layoutObject(std::vector<std::vector<SlotVO>> layout, int32_t number) {
    const std::size_t width = layout.empty() ? 0 : layout.front().size();
    platform::Value rows = platform::Value::array();
    for (std::size_t r = 0; r < layout.size(); ++r) {
        std::vector<SlotVO>& cells = layout[r];
        if (cells.size() != width) {
            // Logged before the resize, so that the entry still shows the row's own length.
            LogUtil::log("Serializer", cells.size() < width ? "layoutRowPadded" : "layoutRowCut", number, r,
                         cells.size(), width);
            // With a first row of 9 cells, a row of 7 gains two hole cells at its end and a row of
            // 11 loses its last two.
            cells.resize(width, SlotVO(std::to_string(GameObjectId::OBJECT_BLOCK_HOLE)));
        }
        platform::Value row = platform::Value::array();
        for (const SlotVO& cell : cells)
            row.push_back(cell.toObject());
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace dromly
