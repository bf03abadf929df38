#pragma once

#include <cmath>
#include <concepts>
#include <limits>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "core/vos/FieldTable.h"
#include "platform/display/Point.h"
#include "platform/value/Value.h"

namespace dromly {

// A value record filled from, and turned back into, a plain object: server
// replies, game data rows, device records. A concrete record declares its
// fields with their defaults and lists them once in its field table.
class GenericVO {
public:
    using Fields = FieldTable<GenericVO>;

    virtual ~GenericVO() = default;

    // Defaults first, then the fill through the record's own `fromObject`,
    // then the record's own steps (`onFilled`), which see the filled values.
    template <class Record>
    static Record make(const platform::Value& source = nullptr) {
        Record record;
        static_cast<GenericVO&>(record).build(source);
        return record;
    }
    template <class Record>
    static std::shared_ptr<Record> makeShared(const platform::Value& source = nullptr) {
        auto record = std::make_shared<Record>();
        static_cast<GenericVO&>(*record).build(source);
        return record;
    }

    // Copies the keys of `source` that name fields; the others are dropped and
    // fields the source does not name keep their values.
    virtual void fromObject(const platform::Value& source) { fieldTable().fill(*this, source); }
    // A new map with one key per declared field.
    virtual platform::Value toObject() const { return fieldTable().toObject(*this); }

    // The declared fields, inherited ones included.
    virtual const Fields& fieldTable() const;

protected:
    // A record's own construction steps, such as wrapping nested lists into
    // records.
    virtual void onFilled() {}

private:
    void build(const platform::Value& source) {
        fromObject(source);
        onFilled();
    }
};

// A record nested in another one travels as its plain object.
template <class Record>
requires std::derived_from<Record, GenericVO>
struct FieldCodec<Record> {
    static Record store(const platform::Value& value, const Record&) {
        return GenericVO::make<Record>(value);
    }
    static platform::Value read(const Record& member) { return member.toObject(); }
};

// A list of values of one kind, each entry stored by its kind's rule;
// anything but a list gives an empty one.
template <class Entry>
struct FieldCodec<std::vector<Entry>> {
    static std::vector<Entry> store(const platform::Value& value, const std::vector<Entry>&) {
        std::vector<Entry> list;
        if (!value.is_array())
            return list;
        list.reserve(value.size());
        for (const platform::Value& entry : value)
            list.push_back(FieldCodec<Entry>::store(entry, Entry{}));
        return list;
    }
    static platform::Value read(const std::vector<Entry>& member) {
        platform::Value list = platform::Value::array();
        for (const Entry& entry : member)
            list.push_back(FieldCodec<Entry>::read(entry));
        return list;
    }
};

// A value that may be none: null is none, anything else is stored by its
// kind's rule.
template <class Inner>
struct FieldCodec<std::optional<Inner>> {
    static std::optional<Inner> store(const platform::Value& value, const std::optional<Inner>&) {
        if (value.is_null())
            return std::nullopt;
        return FieldCodec<Inner>::store(value, Inner{});
    }
    static platform::Value read(const std::optional<Inner>& member) {
        return member ? FieldCodec<Inner>::read(*member) : platform::Value();
    }
};

// A point travels as {x, y}; missing or odd coordinates read 0.
template <>
struct FieldCodec<platform::Point> {
    static platform::Point store(const platform::Value& value, const platform::Point&) {
        if (!value.is_object())
            return {};
        return {coordinate(value, "x"), coordinate(value, "y")};
    }
    static platform::Value read(const platform::Point& member) { return {{"x", member.x}, {"y", member.y}}; }

private:
    static float coordinate(const platform::Value& point, const char* key) {
        auto it = point.find(key);
        if (it == point.end())
            return 0;
        double number = ValueConvert::toNumber(*it);
        return std::isfinite(number) ? static_cast<float>(number) : 0;
    }
};

// A real for which null means "no value" (not-a-number) rather than 0: a
// level setting the level's record leaves out.
struct NullIsNaNCodec {
    static double store(const platform::Value& value, const double&) {
        return value.is_null() ? std::numeric_limits<double>::quiet_NaN() : ValueConvert::toNumber(value);
    }
    static platform::Value read(double member) { return member; }
};

}  // namespace dromly
