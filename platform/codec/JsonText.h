#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/codec/CodecResult.h"
#include "platform/value/Value.h"

namespace platform {

// JSON text as the game's runtime writes it (its JSON.stringify): no spaces,
// members in insertion order, numbers in their shortest round-trip form with
// whole numbers bare (3, not 3.0; 1e+21 from 21 digits on), NaN and the
// infinities as null. The text is signed, so it must come out the same each
// time. Ill-formed UTF-8 is written as U+FFFD; a byte array is written in its
// Amf3Kind text form.
class JsonText {
public:
    // parse refuses more arrays and objects inside one another than this: the
    // game's own data is a few levels deep, and deep values overflow the stack
    // of whoever walks them.
    static inline constexpr int MAX_DEPTH = 512;

    static std::string write(const Value& value);
    static void writeNumber(std::string& out, double number);

    static CodecResult<Value> parse(std::string_view text);

private:
    static void writeValue(std::string& out, const Value& value);
    static void writeString(std::string& out, std::string_view text);
};

}  // namespace platform
