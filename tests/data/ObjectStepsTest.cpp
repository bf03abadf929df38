// The tutorial steps that introduce the zone's objects, read from the packaged
// game data as the game reads it: each chain opens on the level that teaches
// its object, its steps follow one another, every board bubble lies on a cell
// that holds the object when the level starts (or on the entry row of a board
// that falls upwards, or on the heads of the columns jewels drop through), and every step
// has its title and text in each offered language. A failure names the step.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "platform/value/Value.h"
#include "single/model/Serializer.h"
#include "single/model/vos/SlotVO.h"
#include "tests/support/GameDataFile.h"
#include "tests/support/ObjectSteps.h"

namespace {

using dromly::testing::ObjectStep;
using dromly::testing::objectSteps;
using dromly::testing::packagedTable;
using dromly::testing::Shows;
using platform::Value;

// The cells a multi-cell object covers from its top left corner.
std::pair<int64_t, int64_t> sizeOf(int64_t kind) {
    // Any kind not named here counts as a single cell, so a new larger object must be added or
    // StartBoard will mark only its top left corner.
    if (kind == 405)
        return {2, 2};
    if (kind == 408 || kind == 427)
        return {2, 1};
    return {1, 1};
}

// The object kind of every cell at the level start, placed obstacles over
// the layout; 0 for a cell with nothing named.
class StartBoard {
public:
    // Takes one row of the LEVELS table: index 4 holds the layout and index 3 the settings. The
    // layout has to be read first, because the placed items then overwrite its cells and need the
    // grid to exist.
    explicit StartBoard(const Value& row) {
        for (const auto& cells : dromly::Serializer::deserializeLayout(row[4])) {
            _kinds.emplace_back();
            for (const dromly::SlotVO& cell : cells)
                _kinds.back().push_back(cell.objectType());
        }
        // A level without taskitems gives an empty list and keeps its plain layout.
        for (const Value& item : row[3].value("taskitems", Value::array())) {
            const int64_t kind = item["objectType"].get<int64_t>();
            const auto [width, height] = sizeOf(kind);
            // Marks each covered cell with the object's kind. A 408 at column 3, row 5 is two wide
            // and one high, so it fills columns 3 and 4 of row 5.
            for (int64_t y = 0; y < height; ++y)
                for (int64_t x = 0; x < width; ++x)
                    set(item["cellX"].get<int64_t>() + x, item["cellY"].get<int64_t>() + y, kind);
        }
    }
    int64_t rows() const { return static_cast<int64_t>(_kinds.size()); }
    // Takes the width from the first row; a board without rows has no columns.
    int64_t columns() const { return _kinds.empty() ? 0 : static_cast<int64_t>(_kinds.front().size()); }
    // Answers -1 outside the board, which sets it apart from the 0 of an unnamed cell. The column
    // is checked against its own row, so rows of different lengths are handled.
    int64_t at(int64_t column, int64_t row) const {
        if (row < 0 || row >= static_cast<int64_t>(_kinds.size()) || column < 0 ||
            column >= static_cast<int64_t>(_kinds[row].size()))
            return -1;
        return _kinds[row][column];
    }

private:
    void set(int64_t column, int64_t row, int64_t kind) {
        // Drops the part of an object that reaches over the edge, as at() is negative there.
        if (at(column, row) >= 0)
            _kinds[row][column] = kind;
    }
    std::vector<std::vector<int64_t>> _kinds;
};

// Loads the three tables afresh for each test. A fatal failure in SetUp keeps the test body from
// running, so an empty tutorial table is reported once and not step by step.
class ObjectSteps : public ::testing::Test {
protected:
    void SetUp() override {
        tutorials = packagedTable("TUTORIALS", Value::array());
        levels = packagedTable("LEVELS", Value::array());
        locales = packagedTable("LOCALES", Value::array());
        ASSERT_FALSE(tutorials.empty());
    }
    // Points into the fixture's own table, so the result holds only while that table is unchanged.
    // Null means no such step, which callers assert against.
    const Value* step(const std::string& id) const {
        for (const Value& entry : tutorials)
            if (entry.value("id", "") == id)
                return &entry;
        return nullptr;
    }
    // A level is found by the number in its row's first column and not by its position in the
    // table; entries that are not filled arrays are skipped.
    const Value* level(int32_t number) const {
        for (const Value& row : levels)
            if (row.is_array() && !row.empty() && row[0] == number)
                return &row;
        return nullptr;
    }
    Value tutorials, levels, locales;
};

TEST_F(ObjectSteps, EachChainOpensOnItsLevelAndItsStepsFollowOneAnother) {
    // The chain is checked by remembering the step before, so objectSteps() must list the steps of
    // one level together and in playing order.
    std::string previous;
    int32_t previousLevel = 0;
    for (const ObjectStep& expected : objectSteps()) {
        const Value* entry = step(expected.id);
        ASSERT_NE(entry, nullptr) << expected.id;
        const Value& trigger = (*entry)["trigger"];
        ASSERT_TRUE(trigger.is_array() && trigger.size() == 2) << expected.id;
        // A new level number opens a chain, which must start from the level itself. For steps A
        // and B on one level, A is triggered by that level and B by tutorialClosed with A's id.
        if (expected.level != previousLevel) {
            EXPECT_TRUE(trigger[0] == "gameStarted" || trigger[0] == "stableBoard") << expected.id;
            EXPECT_EQ(trigger[1], expected.level) << expected.id;
        } else {
            EXPECT_EQ(trigger[0], "tutorialClosed") << expected.id;
            EXPECT_EQ(trigger[1], previous) << expected.id;
        }
        EXPECT_EQ(entry->value("persistency", false), true) << expected.id << " is seen once";
        previous = expected.id;
        previousLevel = expected.level;
    }
}

TEST_F(ObjectSteps, EveryBubbleLiesOnWhatItsStepShowsWhenTheLevelStarts) {
    for (const ObjectStep& expected : objectSteps()) {
        // A clock step shows nothing that lies on a cell, so there is no bubble position to
        // compare.
        if (expected.shows == Shows::Clock)
            continue;
        const Value* entry = step(expected.id);
        const Value* row = level(expected.level);
        ASSERT_NE(entry, nullptr) << expected.id;
        ASSERT_NE(row, nullptr) << "level " << expected.level;
        EXPECT_EQ(entry->value("boardBubble", false), true) << expected.id;
        const Value& bubbles = (*entry)["bubbles"];
        ASSERT_TRUE(bubbles.is_array() && !bubbles.empty()) << expected.id;
        const StartBoard board(*row);
        const Value& settings = (*row)[3];
        std::set<int64_t> dropColumns;
        // The settings count columns from 1 and the bubbles from 0, so drop column 3 is kept as 2.
        for (const Value& number : settings.value("dropColumns", Value::array()))
            dropColumns.insert(number.get<int64_t>() - 1);
        std::set<int64_t> bubbleColumns;
        for (const Value& bubble : bubbles) {
            ASSERT_TRUE(bubble.is_array() && bubble.size() == 4) << expected.id << ": " << bubble.dump();
            // A bubble is column, row, width and height. On a board of nine by nine this is 0, 8,
            // 9, 1: the full bottom row.
            const Value whole = Value::array({0, board.rows() - 1, board.columns(), 1});
            switch (expected.shows) {
                case Shows::EntryRow:
                    EXPECT_EQ(settings.value("antigravity", false), true) << expected.id;
                    EXPECT_EQ(bubble, whole) << expected.id << ": the bottom row, where new cubes enter";
                    break;
                case Shows::DropColumns:
                    // Compares the bubble with a copy of itself that has row 0 and width 1, so
                    // only those two are fixed while its column and height stay free.
                    EXPECT_EQ(bubble, Value::array({bubble[0], 0, 1, bubble[3]}))
                        << expected.id << ": a column's head";
                    bubbleColumns.insert(bubble[0].get<int64_t>());
                    break;
                default:
                    // Walks all the cells under the bubble: 2, 3, 2, 1 checks columns 2 and 3 of
                    // row 3. One cell holding another kind is enough to fail.
                    for (int64_t y = 0; y < bubble[3].get<int64_t>(); ++y)
                        for (int64_t x = 0; x < bubble[2].get<int64_t>(); ++x) {
                            const int64_t column = bubble[0].get<int64_t>() + x,
                                          line = bubble[1].get<int64_t>() + y;
                            EXPECT_TRUE(expected.kinds.contains(board.at(column, line)))
                                << expected.id << ": cell " << column << "," << line << " holds "
                                << board.at(column, line);
                        }
            }
        }
        // Can only be judged after the last bubble. Comparing the sets finds a drop column without
        // a bubble as well as a bubble over a column that drops nothing.
        if (expected.shows == Shows::DropColumns) {
            EXPECT_FALSE(dropColumns.empty()) << expected.id;
            EXPECT_EQ(bubbleColumns, dropColumns) << expected.id << ": one bubble for each drop column";
        }
    }
}

TEST_F(ObjectSteps, EveryStepHasItsTitleAndTextInEachLanguage) {
    // The number of languages is fixed here, so adding or losing one needs a change to this test.
    ASSERT_EQ(locales.size(), 11u);
    for (const Value& language : locales) {
        const Value& keys = language["keys"];
        // Begins empty for each language, so two languages may share a text but two steps of one
        // language may not.
        std::set<std::string> texts;
        for (const ObjectStep& expected : objectSteps()) {
            for (const std::string& key : {"tutorial_title_" + expected.id, "tutorial_" + expected.id}) {
                ASSERT_TRUE(keys.contains(key)) << language["id"] << ": " << key;
                EXPECT_FALSE(keys[key].get<std::string>().empty()) << language["id"] << ": " << key;
            }
            // The insertion reports false when the text is already there. Titles are not compared,
            // so steps may share one.
            EXPECT_TRUE(texts.insert(keys["tutorial_" + expected.id].get<std::string>()).second)
                << language["id"] << ": " << expected.id << " repeats another step's text";
        }
    }
}

}  // namespace
