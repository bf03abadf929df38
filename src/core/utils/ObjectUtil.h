#pragma once

#include <string>

#include "core/vos/GenericVO.h"
#include "platform/value/Value.h"

namespace dromly {

// Records and dynamic maps. A typed target is a record with a declared field
// table; an untyped one is a plain map that takes any key.
class ObjectUtil {
public:
    // None for a false-like value, else a deep copy.
    static platform::Value cloneObject(const platform::Value& value);
    // A record comes back as a plain map of its fields.
    static platform::Value cloneObject(const GenericVO& record);
    static bool isEmptyObject(const platform::Value& map);
    // The member of a plain map, present unless it is missing or null (a
    // zero is present); none for anything that is not a map.
    static const platform::Value* presentField(const platform::Value& record, const char* name);
    // The member of a plain map as it is stored; null when it is missing or
    // the value is no map, so lookups chain through absent records.
    static const platform::Value& member(const platform::Value& record, const char* name);
    // The time in milliseconds since 1970, "-", and a random integer from 0 to
    // 99999998.
    static std::string getGUID();
    // The value's text unless it is none or empty, else the default.
    static std::string toString(const platform::Value& text, const std::string& defaultValue = "");
    // "true"/"1" and "false"/"0" in any case; anything else gives the default.
    static bool toBoolean(const platform::Value& value, bool defaultValue = false);

    // Copies the keys of `source` that name fields of the record; without
    // override only into fields whose present value is false-like.
    static void fromObject(GenericVO& target, const platform::Value& source, bool overrideExisting = true);
    // The same into a plain map, which takes every key.
    static void fromObject(platform::Value& target, const platform::Value& source,
                           bool overrideExisting = true);
    static platform::Value toObject(const GenericVO& target);
    static platform::Value toObject(const platform::Value& target) { return cloneObject(target); }
};

}  // namespace dromly
