/*
 * Reads, converts and merges loosely typed values, and moves data between plain maps and typed
 * records. The lookups tolerate values that are no maps, so callers need not check each level.
 * Merging into a record goes through its field table, which decides the keys that are accepted,
 * while a plain map takes new keys as well.
 */
#include "core/utils/ObjectUtil.h"

#include <cctype>
#include <chrono>
#include <cmath>

#include "core/utils/RandomSource.h"
#include "core/utils/ValueConvert.h"
#include "core/vos/GenericVO.h"

namespace dromly {

platform::Value ObjectUtil::cloneObject(const platform::Value& value) {
    if (ValueConvert::isFalseLike(value))
        return nullptr;
    return value;
}

platform::Value ObjectUtil::cloneObject(const GenericVO& record) {
    return record.toObject();
}

// The pointer refers into the record, so it must not outlive it or be kept across changes to it.
const platform::Value* ObjectUtil::presentField(const platform::Value& record, const char* name) {
    if (!record.is_object())
        return nullptr;
    auto found = record.find(name);
    return found != record.end() && !found->is_null() ? &*found : nullptr;
}

const platform::Value& ObjectUtil::member(const platform::Value& record, const char* name) {
    // Static, so the reference returned for a missing member stays valid after the call.
    static const platform::Value NONE;
    if (!record.is_object())
        return NONE;
    auto found = record.find(name);
    return found == record.end() ? NONE : *found;
}

// Null counts as empty; an empty list or an empty string does not.
bool ObjectUtil::isEmptyObject(const platform::Value& map) {
    return map.is_null() || (map.is_object() && map.empty());
}

std::string ObjectUtil::getGUID() {
    auto now = std::chrono::system_clock::now().time_since_epoch();
    auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
    // Takes one draw from the rules stream. A draw of 0.5 gives 49999999.
    auto suffix = static_cast<int64_t>(std::trunc(RandomSource::random() * 99999999));
    return std::to_string(millis) + "-" + std::to_string(suffix);
}

std::string ObjectUtil::toString(const platform::Value& text, const std::string& defaultValue) {
    // Only null and the empty string are replaced; zero and false keep their own text.
    if (text.is_null() || (text.is_string() && text.get_ref<const std::string&>().empty()))
        return defaultValue;
    return ValueConvert::textForm(text);
}

bool ObjectUtil::toBoolean(const platform::Value& value, bool defaultValue) {
    if (value.is_null())
        return defaultValue;
    // Judging the text form lets booleans, numbers and strings share the same comparisons.
    std::string text = ValueConvert::textForm(value);
    // The cast to unsigned char is needed because tolower is undefined for negative char values.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (text == "true" || text == "1")
        return true;
    if (text == "false" || text == "0")
        return false;
    return defaultValue;
}

void ObjectUtil::fromObject(GenericVO& target, const platform::Value& source, bool overrideExisting) {
    if (!source.is_object())
        return;
    const GenericVO::Fields& table = target.fieldTable();
    for (auto it = source.begin(); it != source.end(); ++it) {
        const GenericVO::Fields::Field* field = table.find(it.key());
        // Keys the record does not declare are skipped without an error.
        if (!field)
            continue;
        if (overrideExisting || ValueConvert::isFalseLike(field->read(target)))
            field->store(target, it.value());
    }
}

void ObjectUtil::fromObject(platform::Value& target, const platform::Value& source, bool overrideExisting) {
    if (!source.is_object() || !target.is_object())
        return;
    for (auto it = source.begin(); it != source.end(); ++it) {
        auto existing = target.find(it.key());
        // The end check must come before the dereference. Without override, merging {b: 7, c: 1}
        // into {b: 2} gives {b: 2, c: 1}.
        if (overrideExisting || existing == target.end() || ValueConvert::isFalseLike(*existing)) {
            target[it.key()] = it.value();
        }
    }
}

platform::Value ObjectUtil::toObject(const GenericVO& target) {
    return target.toObject();
}

}  // namespace dromly
