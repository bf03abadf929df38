/*
 * Covers fields that hold more than a single value: lists, lists of lists of records, optional
 * values and a point. Filling recurses, so an entry deep inside a nested list follows the same
 * conversion rule as a top-level field. The tests go from a full record, through nulls and absent
 * keys, to a round trip through toObject().
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "core/vos/GenericVO.h"

namespace dromly {
namespace {

using platform::Value;

class CellVO : public GenericVO {
public:
    const std::string& code() const { return _code; }
    // A record used as a list entry needs no more than this table; the containing record's field
    // type decides how deep it is nested.
    const Fields& fieldTable() const override {
        static const Fields table = Fields().add("code", &CellVO::_code);
        return table;
    }

private:
    std::string _code = "0";
};

// A record holding lists, nested records, optional values, a point and a real
// that reads null as not-a-number.
class BoardVO : public GenericVO {
public:
    const std::vector<double>& percents() const { return _percents; }
    const std::vector<std::vector<CellVO>>& rows() const { return _rows; }
    const std::optional<std::vector<CellVO>>& extra() const { return _extra; }
    const std::optional<int32_t>& limit() const { return _limit; }
    const platform::Point& pos() const { return _pos; }
    double seconds() const { return _seconds; }

    const Fields& fieldTable() const override {
        // Naming a codec changes the rule for this one field: null becomes NaN, where a real added
        // with plain add() would read null as 0.
        static const Fields table = Fields()
                                        .add("percents", &BoardVO::_percents)
                                        .add("rows", &BoardVO::_rows)
                                        .add("extra", &BoardVO::_extra)
                                        .add("limit", &BoardVO::_limit)
                                        .add("pos", &BoardVO::_pos)
                                        .addWith<NullIsNaNCodec>("seconds", &BoardVO::_seconds);
        return table;
    }

private:
    // A list, limit, point and time that start with visible values let the null test tell a
    // cleared field from one that was skipped.
    std::vector<double> _percents = {1};
    std::vector<std::vector<CellVO>> _rows;
    std::optional<std::vector<CellVO>> _extra;
    std::optional<int32_t> _limit = 5;
    platform::Point _pos{3, 4};
    double _seconds = 10;
};

TEST(NestedFields, ListsAndRecordsFillEntryByEntry) {
    // Entries convert one by one: the text "50" becomes 50 and the null becomes 0 without being
    // dropped. The empty map still yields a cell, with its default code "0", and the empty inner
    // list stays as a row without cells.
    const auto board = GenericVO::make<BoardVO>(Value::parse(
        R"({"percents":[20,"50",null],"rows":[[{"code":"j5"},{}],[]],"extra":[{"code":"9"}],"limit":"7",
            "pos":{"x":10,"y":"20"},"seconds":60})"));
    EXPECT_EQ(board.percents()[0], 20);
    EXPECT_EQ(board.percents()[1], 50);
    EXPECT_EQ(board.percents()[2], 0);
    ASSERT_EQ(board.rows().size(), 2u);
    ASSERT_EQ(board.rows()[0].size(), 2u);
    EXPECT_EQ(board.rows()[0][0].code(), "j5");
    EXPECT_EQ(board.rows()[0][1].code(), "0");
    EXPECT_TRUE(board.rows()[1].empty());
    ASSERT_TRUE(board.extra().has_value());
    EXPECT_EQ((*board.extra())[0].code(), "9");
    EXPECT_EQ(board.limit(), 7);
    EXPECT_EQ(board.pos(), platform::Point(10, 20));
    EXPECT_EQ(board.seconds(), 60);
}

TEST(NestedFields, NullClearsToNoValue) {
    // The rows field gets text instead of a list and ends up empty just as if it had been null.
    const auto board = GenericVO::make<BoardVO>(
        Value::parse(R"({"percents":null,"rows":"x","extra":null,"limit":null,"pos":null,"seconds":null})"));
    EXPECT_TRUE(board.percents().empty());
    EXPECT_TRUE(board.rows().empty());
    EXPECT_FALSE(board.extra().has_value());
    EXPECT_FALSE(board.limit().has_value());
    EXPECT_EQ(board.pos(), platform::Point(0, 0));
    EXPECT_TRUE(std::isnan(board.seconds()));
    // With no keys at all the defaults remain, so NaN and (0, 0) above come from the nulls.
    const auto untouched = GenericVO::make<BoardVO>(Value::object());
    EXPECT_EQ(untouched.seconds(), 10);
    EXPECT_EQ(untouched.pos(), platform::Point(3, 4));
}

TEST(NestedFields, TheObjectReadsBackIntoTheSameRecord) {
    // The source leaves out "seconds", which keeps its default of 10. A null there would give NaN,
    // and since NaN is not equal to itself the final comparison could not succeed.
    const Value source = Value::parse(
        R"({"percents":[20,50],"rows":[[{"code":"1"},{"code":"-"}]],"extra":null,"limit":3,"pos":{"x":1.5,"y":2}})");
    const auto board = GenericVO::make<BoardVO>(source);
    const Value object = board.toObject();
    EXPECT_EQ(object["rows"], source["rows"]);
    EXPECT_TRUE(object["extra"].is_null());
    // The second record is compared with the first one's object and not with the source, because
    // the object also contains fields the source left out.
    const auto again = GenericVO::make<BoardVO>(object);
    EXPECT_EQ(again.toObject(), object);
}

}  // namespace
}  // namespace dromly
