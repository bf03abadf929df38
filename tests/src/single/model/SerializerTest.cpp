/*
 * Checks how a level row, a JSON array, becomes a level: its fields, star limits, layout, cell
 * codes and map position. Whole rows go through the deserializer into a record and from there into
 * a level object, while layouts, cells and points are also tried alone. Badly formed parts are
 * repaired and logged, which the fixture sees by catching the console lines. Rows that cannot be a
 * level at all are left to a separate check that returns the reason.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "core/utils/LogUtil.h"
#include "single/model/Serializer.h"
#include "single/model/vos/LevelVO.h"

namespace dromly {
namespace {

using platform::Value;

// Gives the raw text of the cells, so a row can be compared with a plain list of strings.
std::vector<std::string> contentsOf(const std::vector<SlotVO>& row) {
    std::vector<std::string> contents;
    for (const SlotVO& slot : row)
        contents.push_back(slot.content());
    return contents;
}

class SerializerTest : public ::testing::Test {
protected:
    void SetUp() override {
        LogUtil::setConsole([this](const std::string& line) { console.push_back(line); });
    }
    // The console function holds a pointer to this test object, so it must be removed before the
    // object is destroyed.
    void TearDown() override { LogUtil::setConsole(nullptr); }

    // Two steps: the deserializer turns the row into a record with named fields, and the value
    // object is then filled from that record.
    static LevelVO levelOf(const Value& row) {
        return GenericVO::make<LevelVO>(Serializer::deserializeLevel(row));
    }

    std::vector<std::string> console;
};

// The row is read by position: number, mode, stars, settings, layout, map position and an optional
// map index, here left out and read as 0. Repeated spaces in the layout produce no empty cells,
// and the lone "-" is a cell that does not exist.
TEST_F(SerializerTest, ReadsARowIntoEveryLevelField) {
    const Value row = Value::parse(
        R"([7,"tasks",[20,50],{"score":1000,"moves":25,"objectTypes":[1,2,3]},["  1  2   3 ","j3 - 9"],"10,20"])");
    const LevelVO level = levelOf(row);
    EXPECT_EQ(level.number(), 7);
    EXPECT_EQ(level.mode(), "tasks");
    EXPECT_EQ(level.stars(), (std::vector<double>{20, 50, 100}));
    EXPECT_EQ(level.score(), 1000);
    EXPECT_EQ(level.moves(), 25);
    EXPECT_EQ(level.objectTypes(), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(level.pos(), platform::Point(10, 20));
    EXPECT_EQ(level.map(), 0);
    EXPECT_FALSE(level.tasks().has_value());
    ASSERT_EQ(level.layout().size(), 2u);
    EXPECT_EQ(contentsOf(level.layout()[0]), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(contentsOf(level.layout()[1]), (std::vector<std::string>{"j3", "-", "9"}));
    std::vector<bool> exists;
    for (const SlotVO& slot : level.layout()[1])
        exists.push_back(slot.exists());
    EXPECT_EQ(exists, (std::vector<bool>{true, false, true}));
    EXPECT_TRUE(console.empty());
}

// The row's record names every field, so settings it leaves out replace the
// level's declared defaults with no value.
TEST_F(SerializerTest, AMissingSettingArrivesAsNoValue) {
    // Shows the declared defaults, 2 and true, so that the 0 and false below prove they were
    // overwritten.
    const LevelVO defaults;
    EXPECT_EQ(defaults.mapPos(), 2);
    EXPECT_TRUE(defaults.mapNextRow());
    const LevelVO level = levelOf(Value::parse(R"([3,"score",[10,20,30],{},["1"]])"));
    EXPECT_EQ(level.movesBombTimer(), 0);
    EXPECT_FALSE(level.autoreshuffle());
    // Missing reals become not-a-number, whereas missing whole numbers become 0 and missing flags
    // false.
    EXPECT_TRUE(std::isnan(level.time()));
    EXPECT_TRUE(std::isnan(level.snowmanPercent()));
    EXPECT_TRUE(std::isnan(level.maxDropPenguinCount()));
    EXPECT_EQ(level.mapPos(), 0);
    EXPECT_FALSE(level.mapNextRow());
    EXPECT_FALSE(level.sliceAnim().has_value());
    EXPECT_TRUE(level.taskitems().is_null());
    EXPECT_TRUE(level.dropColumns().empty());
    // No map position and no map index.
    EXPECT_EQ(level.pos(), platform::Point(0, 0));
    EXPECT_EQ(level.map(), 0);
}

// The map position takes fractions and a sign, and the map index is the seventh element of the
// row.
TEST_F(SerializerTest, SettingsAndGoalsAreCopiedByName) {
    const LevelVO level = levelOf(Value::parse(R"([12,"tasks",[30,60,100],
        {"score":500,"time":60.5,"movesBombTimer":7,"autoreshuffle":true,"mapNextRow":true,"sliceAnim":"a,b",
         "dropColumns":[2,5],"unknownKey":1,
         "tasks":[{"taskType":"colorTask","target":3,"amount":20},{"taskType":"specialTask","target":300,"amount":4}]},
        ["1 2"],"-5.5,7",4])"));
    EXPECT_DOUBLE_EQ(level.time(), 60.5);
    EXPECT_EQ(level.movesBombTimer(), 7);
    EXPECT_TRUE(level.autoreshuffle());
    EXPECT_TRUE(level.mapNextRow());
    EXPECT_EQ(level.sliceAnim(), "a,b");
    EXPECT_EQ(level.dropColumns(), (std::vector<int32_t>{2, 5}));
    EXPECT_EQ(level.pos(), platform::Point(-5.5f, 7));
    EXPECT_EQ(level.map(), 4);
    ASSERT_TRUE(level.tasks().has_value());
    ASSERT_EQ(level.tasks()->size(), 2u);
    EXPECT_EQ((*level.tasks())[0].taskType(), TaskVO::COLOR_TASK);
    EXPECT_EQ((*level.tasks())[0].target(), 3);
    EXPECT_EQ((*level.tasks())[0].amount(), 20);
    EXPECT_EQ((*level.tasks())[1].taskType(), TaskVO::SPECIAL_TASK);
    EXPECT_EQ((*level.tasks())[1].target(), 300);
    // Looks at the record itself, because the level object has no field in which an unknown
    // setting could show.
    EXPECT_FALSE(Serializer::deserializeLevel(Value::parse(R"([1,"m",[],{"unknownKey":1},[]])"))
                     .contains("unknownKey"));
}

// One 100 is added when fewer than three limits are given; the list is not filled up to three. So
// [30] becomes 30 and 100, and an empty list just 100.
TEST_F(SerializerTest, StarListsOfFewerThanThreeGetOneHundred) {
    struct Case {
        const char* stars;
        std::vector<double> expected;
    };
    const std::vector<Case> cases = {
        {"[20,50]", {20, 50, 100}},
        {"[20,50,80,90]", {20, 50, 80, 90}},
        {"[30]", {30, 100}},
        {"[]", {100}},
    };
    for (const Case& c : cases) {
        Value row = Value::parse(R"([1,"score",null,{},["1"]])");
        row[2] = Value::parse(c.stars);
        EXPECT_EQ(levelOf(row).stars(), c.expected) << c.stars;
    }
    EXPECT_TRUE(console.empty());
}

// Null is treated unlike an empty list: no 100 is added, and a line with the level number 5 is
// logged.
TEST_F(SerializerTest, AMissingStarListReadsEmptyAndIsLogged) {
    const LevelVO level = levelOf(Value::parse(R"([5,"score",null,{},["1"]])"));
    EXPECT_TRUE(level.stars().empty());
    ASSERT_EQ(console.size(), 1u);
    EXPECT_EQ(console[0], "Serializer,levelWithoutStars,5");
}

// The split is at the space character alone and the trimming follows. "\t5 j5\r\n" splits into two
// pieces that lose their tab and line end, but in "1\t2" the tab stands inside one piece and
// stays.
TEST_F(SerializerTest, LayoutRowsSplitAtSpacesAndTrimEveryPiece) {
    struct Case {
        std::string row;
        std::vector<std::string> cells;
    };
    const std::vector<Case> cases = {
        {"  1  2   3 ", {"1", "2", "3"}},
        {"\t5 j5\r\n", {"5", "j5"}},
        {"", {}},
        {"   ", {}},
        {"1\t2", {"1\t2"}},
        {"j- -", {"j-", "-"}},
    };
    for (const Case& c : cases) {
        const auto layout = Serializer::deserializeLayout(Value::array({c.row}));
        ASSERT_EQ(layout.size(), 1u);
        EXPECT_EQ(contentsOf(layout[0]), c.cells) << c.row;
    }
    // Input that is not a list gives no rows, while an empty string in a list gives one row
    // without cells.
    EXPECT_TRUE(Serializer::deserializeLayout(nullptr).empty());
    EXPECT_TRUE(Serializer::deserializeLayout(Value::object()).empty());
}

// The first row sets the width, here 3. The short row is filled with code 9, a hole, and the long
// one loses its last two cells. The log gives the level, the row counted from 0, the width found
// and the width wanted.
TEST_F(SerializerTest, RowsOfAnotherWidthArePaddedWithHolesOrCut) {
    const LevelVO level = levelOf(Value::parse(R"([9,"score",[1,2,3],{},["1 2 3","4","1 2 3 4 5"]])"));
    ASSERT_EQ(level.layout().size(), 3u);
    EXPECT_EQ(contentsOf(level.layout()[1]), (std::vector<std::string>{"4", "9", "9"}));
    EXPECT_EQ(contentsOf(level.layout()[2]), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(console, (std::vector<std::string>{"Serializer,layoutRowPadded,9,1,1,3",
                                                 "Serializer,layoutRowCut,9,2,5,3"}));
}

// One leading "j" means jelly and is removed; the type is the whole number at the start of the
// rest, or 0 if there is none. So "12x" gives 12, "jj5" gives 0, and a number too large for 32
// bits gives 0. Just the bare "-" is a cell that does not exist; "j-" does exist.
TEST_F(SerializerTest, CellCodesGiveJellyAndTheLeadingId) {
    struct Case {
        std::string code;
        bool jelly;
        int32_t type;
        bool exists;
    };
    const std::vector<Case> cases = {
        {"5", false, 5, true},     {"j5", true, 5, true},           {"j", true, 0, true},
        {"j-", true, 0, true},     {"-", false, 0, false},          {"12", false, 12, true},
        {"12x", false, 12, true},  {"jj5", true, 0, true},          {"x12", false, 0, true},
        {"0", false, 0, true},     {"+7", false, 7, true},          {"-3", false, -3, true},
        {"j436", true, 436, true}, {"99999999999", false, 0, true},
    };
    for (const Case& c : cases) {
        const SlotVO slot(c.code);
        EXPECT_EQ(slot.hasJelly(), c.jelly) << c.code;
        EXPECT_EQ(slot.objectType(), c.type) << c.code;
        EXPECT_EQ(slot.exists(), c.exists) << c.code;
    }
}

// Missing or empty text quietly gives 0,0. A text with one number keeps it as the first coordinate
// and is logged, and a third number is ignored without a log line.
TEST_F(SerializerTest, MapPositionsReadTwoNumbersOrNone) {
    struct Case {
        Value text;
        platform::Point expected;
        bool logged;
    };
    const std::vector<Case> cases = {
        {"10,20", {10, 20}, false}, {" 3 , 4 ", {3, 4}, false}, {"1,2,3", {1, 2}, false},
        {nullptr, {0, 0}, false},   {"", {0, 0}, false},        {"15", {15, 0}, true},
        {"a,b", {0, 0}, true},
    };
    for (const Case& c : cases) {
        // Cleared for each case so that a line logged by the previous one is not counted.
        console.clear();
        EXPECT_EQ(Serializer::deserializePoint(c.text), c.expected) << c.text.dump();
        EXPECT_EQ(!console.empty(), c.logged) << c.text.dump();
    }
}

// A row needs at least five elements, an object as settings and a list as layout. The number must
// be whole and above 0 and may be written as text, as in "12"; 100000 passes while 2000000000 is
// refused.
TEST_F(SerializerTest, RowsThatCannotBeALevelSayWhy) {
    struct Case {
        const char* row;
        bool fault;
    };
    const std::vector<Case> cases = {
        {R"([1,"score",[1,2,3],{},[]])", false},
        {R"(["12","score",[1,2,3],{},[]])", false},
        {R"([100000,"score",[1,2,3],{},[]])", false},
        {R"({"number":1})", true},
        {R"("1 2 3")", true},
        {R"([0,"score",[1,2,3],{},[]])", true},
        {R"([-4,"score",[1,2,3],{},[]])", true},
        {R"([2.5,"score",[1,2,3],{},[]])", true},
        {R"([2000000000,"score",[1,2,3],{},[]])", true},
        {R"([null,"score",[1,2,3],{},[]])", true},
        {R"(["x","score",[1,2,3],{},[]])", true},
        {R"([1,"score",[1,2,3]])", true},
        {R"([1,"score",[1,2,3],[],[]])", true},
        {R"([1,"score",[1,2,3],{},"1 2"])", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Serializer::findRowFault(Value::parse(c.row)).has_value(), c.fault) << c.row;
}

// The game screen shows at most nine cells each way; the board is as wide as
// the layout's first row.
TEST_F(SerializerTest, ALayoutLargerThanTheBoardCanShowIsRefusedSayingItsSize) {
    // The rows after the first stay two cells wide, so the columns reported can come from the
    // first row alone.
    auto rowOf = [](std::size_t rows, const std::string& firstRow) {
        Value layout = Value::array({firstRow});
        for (std::size_t r = 1; r < rows; ++r)
            layout.push_back("1 2");
        return Value::array({47, "tasks", {30, 60, 100}, Value::object(), layout});
    };
    const std::string nine = "1 2 3 4 5 1 2 3 4";
    struct Case {
        Value row;
        const char* fault;
    };
    // 9 by 9 just fits. One row more or one column more is refused even when the other measure is
    // small, as with 10 rows by 2 columns.
    const std::vector<Case> cases = {
        {rowOf(9, nine), nullptr},
        {rowOf(16, nine),
         "level 47: its layout of 16 rows by 9 columns is larger than the 9 by 9 the board can show"},
        {rowOf(10, "1 2"),
         "level 47: its layout of 10 rows by 2 columns is larger than the 9 by 9 the board can show"},
        {rowOf(3, nine + " 5"),
         "level 47: its layout of 3 rows by 10 columns is larger than the 9 by 9 the board can show"},
    };
    for (const Case& c : cases) {
        const std::optional<std::string> fault = Serializer::findRowFault(c.row);
        // A null expectation means the row is accepted. Otherwise "none" stands in for a missing
        // fault, so the comparison fails with a readable text.
        if (!c.fault)
            EXPECT_FALSE(fault) << *fault;
        else
            EXPECT_EQ(fault.value_or("none"), c.fault);
    }
}

}  // namespace
}  // namespace dromly
