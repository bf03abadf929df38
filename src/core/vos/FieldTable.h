#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/utils/LogUtil.h"
#include "core/utils/ValueConvert.h"
#include "platform/value/Value.h"

namespace dromly {

// How a stored value suits the field it names, for records read from places
// the game does not control (the device, the server). A value that does not
// fit leaves the field at its default; the note says what was wrong and is
// empty for a value that is merely absent (null).
struct FieldFit {
    bool fits = true;
    std::string note;

    static FieldFit absent() { return {false, {}}; }
    static FieldFit wrong(std::string note) { return {false, std::move(note)}; }
};

// The kinds a checked field accepts: numbers also as numeric texts (the
// runtime the records come from reads "12" as 12); texts also as numbers
// (numeric ids).
struct ValueKinds {
    static bool isNumberLike(const platform::Value& value) {
        if (value.is_number())
            return std::isfinite(value.get<double>());
        if (!value.is_string())
            return false;
        const std::string& text = value.get_ref<const std::string&>();
        return !text.empty() && std::isfinite(ValueConvert::parseNumber(text));
    }
    static FieldFit number(const platform::Value& value) {
        if (value.is_null())
            return FieldFit::absent();
        return isNumberLike(value) ? FieldFit{} : FieldFit::wrong("is not a number");
    }
    static FieldFit text(const platform::Value& value) {
        if (value.is_null())
            return FieldFit::absent();
        return value.is_string() || value.is_number() ? FieldFit{} : FieldFit::wrong("is not a text");
    }
    // A list fits as a whole; entries of the wrong kind read as empty.
    static FieldFit numberList(const platform::Value& value) {
        if (value.is_null())
            return FieldFit::absent();
        if (!value.is_array())
            return FieldFit::wrong("is not a list");
        std::size_t misfits = 0;
        for (const auto& entry : value)
            misfits += entry.is_null() || isNumberLike(entry) ? 0 : 1;
        if (misfits == 0)
            return {};
        return {true, "holds " + std::to_string(misfits) + " entries that are not numbers"};
    }
};

// How a dynamic value is stored into a typed field and read back out of it.
// The store is the fill rule of records and events: numbers are cut and
// wrapped, flags take the value's truth, texts take its text form, and null
// clears what can be cleared.
template <class Member>
struct FieldCodec;

template <>
struct FieldCodec<int32_t> {
    static int32_t store(const platform::Value& value, const int32_t&) {
        return ValueConvert::toInt32(value);
    }
    static platform::Value read(int32_t member) { return member; }
    static FieldFit fit(const platform::Value& value) { return ValueKinds::number(value); }
};

template <>
struct FieldCodec<uint32_t> {
    static uint32_t store(const platform::Value& value, const uint32_t&) {
        return ValueConvert::toUint32(value);
    }
    static platform::Value read(uint32_t member) { return member; }
};

template <>
struct FieldCodec<double> {
    static double store(const platform::Value& value, const double&) { return ValueConvert::toNumber(value); }
    static platform::Value read(double member) { return member; }
    static FieldFit fit(const platform::Value& value) { return ValueKinds::number(value); }
};

template <>
struct FieldCodec<bool> {
    static bool store(const platform::Value& value, const bool&) { return ValueConvert::truthy(value); }
    static platform::Value read(bool member) { return member; }
};

// A text that may be null: null stays null, anything else becomes its text form.
template <>
struct FieldCodec<std::optional<std::string>> {
    static std::optional<std::string> store(const platform::Value& value, const std::optional<std::string>&) {
        if (value.is_null())
            return std::nullopt;
        return ValueConvert::textForm(value);
    }
    static platform::Value read(const std::optional<std::string>& member) {
        if (!member)
            return nullptr;
        return *member;
    }
};

// A text that is never null (device records): null reads as the empty text.
template <>
struct FieldCodec<std::string> {
    static std::string store(const platform::Value& value, const std::string&) {
        return value.is_null() ? std::string() : ValueConvert::textForm(value);
    }
    static platform::Value read(const std::string& member) { return member; }
    static FieldFit fit(const platform::Value& value) { return ValueKinds::text(value); }
};

// A list indexed by position whose entries may be empty (null): per-level
// results, times per level. Entries that are not numbers read as empty.
template <class Number>
struct FieldCodec<std::vector<std::optional<Number>>> {
    using List = std::vector<std::optional<Number>>;
    static List store(const platform::Value& value, const List&) {
        List list;
        if (!value.is_array())
            return list;
        list.reserve(value.size());
        for (const auto& entry : value) {
            if (!ValueKinds::isNumberLike(entry))
                list.emplace_back();
            else if constexpr (std::is_same_v<Number, double>)
                list.emplace_back(ValueConvert::toNumber(entry));
            else
                list.emplace_back(ValueConvert::toInt32(entry));
        }
        return list;
    }
    static platform::Value read(const List& member) {
        platform::Value list = platform::Value::array();
        for (const auto& entry : member)
            list.push_back(entry ? platform::Value(*entry) : platform::Value());
        return list;
    }
    static FieldFit fit(const platform::Value& value) { return ValueKinds::numberList(value); }
};

// A plain list of whole numbers; entries that are not numbers are dropped.
template <>
struct FieldCodec<std::vector<int32_t>> {
    static std::vector<int32_t> store(const platform::Value& value, const std::vector<int32_t>&) {
        std::vector<int32_t> list;
        if (!value.is_array())
            return list;
        for (const auto& entry : value) {
            if (ValueKinds::isNumberLike(entry))
                list.push_back(ValueConvert::toInt32(entry));
        }
        return list;
    }
    static platform::Value read(const std::vector<int32_t>& member) { return member; }
    static FieldFit fit(const platform::Value& value) { return ValueKinds::numberList(value); }
};

// Flags by name (a keyed list): each value read by its truth.
template <>
struct FieldCodec<std::map<std::string, bool>> {
    using Flags = std::map<std::string, bool>;
    static Flags store(const platform::Value& value, const Flags&) {
        Flags flags;
        if (!value.is_object())
            return flags;
        for (auto it = value.begin(); it != value.end(); ++it)
            flags[it.key()] = ValueConvert::truthy(it.value());
        return flags;
    }
    static platform::Value read(const Flags& member) {
        platform::Value object = platform::Value::object();
        for (const auto& [name, flag] : member)
            object[name] = flag;
        return object;
    }
    static FieldFit fit(const platform::Value& value) {
        if (value.is_null())
            return FieldFit::absent();
        return value.is_object() ? FieldFit{} : FieldFit::wrong("is not a keyed list");
    }
};

// Lists, maps, points and values of any kind are kept as given.
template <>
struct FieldCodec<platform::Value> {
    static platform::Value store(const platform::Value& value, const platform::Value&) { return value; }
    static platform::Value read(const platform::Value& member) { return member; }
};

// A live object (a panel, a user record) cannot travel inside a plain value:
// null clears the field, anything else leaves it as it is, and it reads back
// as null. Objects are handed to the event or record through its own setter.
template <class T>
struct FieldCodec<std::shared_ptr<T>> {
    static std::shared_ptr<T> store(const platform::Value& value, const std::shared_ptr<T>& current) {
        return value.is_null() ? nullptr : current;
    }
    static platform::Value read(const std::shared_ptr<T>&) { return nullptr; }
};

// The declared data fields of a class, listed once: filling from a plain object
// and turning back into one both walk this list. `Root` is the base (the event
// or record base) the table is used through; each entry knows its own class.
template <class Root>
class FieldTable {
public:
    struct Field {
        std::string name;
        std::function<void(Root&, const platform::Value&)> store;
        std::function<platform::Value(const Root&)> read;
        // Every value fits a field whose codec has no kind check.
        std::function<FieldFit(const platform::Value&)> fit;
    };

    // A class that derives from another record starts from a copy of its
    // ancestor's table and adds its own fields after them.
    template <class Owner, class Member>
    FieldTable& add(std::string name, Member Owner::*member) {
        return addWith<FieldCodec<Member>>(std::move(name), member);
    }

    // A field stored and read by a codec of its own instead of its type's.
    template <class Codec, class Owner, class Member>
    FieldTable& addWith(std::string name, Member Owner::*member) {
        static_assert(std::is_base_of_v<Root, Owner>);
        Field field;
        field.name = std::move(name);
        field.store = [member](Root& target, const platform::Value& value) {
            auto& slot = static_cast<Owner&>(target).*member;
            slot = Codec::store(value, slot);
        };
        field.read = [member](const Root& target) {
            return Codec::read(static_cast<const Owner&>(target).*member);
        };
        field.fit = [](const platform::Value& value) {
            if constexpr (requires { Codec::fit(value); })
                return Codec::fit(value);
            else
                return FieldFit{};
        };
        _fields.push_back(std::move(field));
        return *this;
    }

    const std::vector<Field>& fields() const { return _fields; }

    const Field* find(std::string_view name) const {
        for (const Field& field : _fields) {
            if (field.name == name)
                return &field;
        }
        return nullptr;
    }

    // Copies every key of `source` that names a field into it, overwriting the
    // field's value; other keys are dropped. A missing or non-map source
    // changes nothing.
    void fill(Root& target, const platform::Value& source) const {
        if (!source.is_object())
            return;
        for (auto it = source.begin(); it != source.end(); ++it) {
            if (const Field* field = find(it.key()))
                field->store(target, it.value());
        }
    }

    // The fill for records from outside: a value of the wrong kind is logged
    // under the record's name and leaves its field at the default; the rest
    // of the record is kept.
    void fillChecked(Root& target, const platform::Value& source, const std::string& recordName) const {
        if (!source.is_object())
            return;
        for (auto it = source.begin(); it != source.end(); ++it) {
            const Field* field = find(it.key());
            if (!field)
                continue;
            FieldFit fit = field->fit(it.value());
            if (!fit.note.empty())
                LogUtil::log(recordName, field->name, fit.note);
            if (fit.fits)
                field->store(target, it.value());
        }
    }

    // A new map with one key per field, in declaration order.
    platform::Value toObject(const Root& target) const {
        platform::Value result = platform::Value::object();
        for (const Field& field : _fields)
            result[field.name] = field.read(target);
        return result;
    }

private:
    std::vector<Field> _fields;
};

}  // namespace dromly
