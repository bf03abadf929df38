#pragma once

#include <cstdint>
#include <string>

#include "platform/value/Value.h"

namespace dromly {

// The conversions every typed store of a dynamic value goes through: record and
// event fields, game data read into numbers, seeds read back from the device.
// They follow the runtime the game data was written for, so "12" is a number,
// "false" is a true flag and 2^32 + 5 stored into a whole number is 5.
class ValueConvert {
public:
    // A real as a number: text read as a number (NaN when it is none, 0 when
    // blank), flags 1 and 0, null 0, lists and maps NaN.
    static double toNumber(const platform::Value& value);
    // Text read as a number the way the runtime reads it: surrounding white
    // space allowed, "0x" hexadecimal, "Infinity"; NaN for anything else.
    static double parseNumber(const std::string& text);

    // Fraction cut toward zero, then wrapped into the signed or unsigned 32-bit
    // range; NaN and the infinities give 0.
    static int32_t toInt32(double number);
    static int32_t toInt32(const platform::Value& value);
    static uint32_t toUint32(double number);
    static uint32_t toUint32(const platform::Value& value);

    // Truthiness: null, false, 0, NaN and the empty text are false.
    static bool truthy(const platform::Value& value);
    static bool isFalseLike(const platform::Value& value) { return !truthy(value); }

    // The value's text form: texts as they are, numbers in their shortest
    // decimal form (0 gives "0", 1.5 "1.5"), flags "true"/"false", null "null",
    // lists their elements' text forms joined by ",".
    static std::string textForm(const platform::Value& value);
    // The shortest decimal text that reads back to the same real, without a
    // trailing ".0"; "NaN", "Infinity" and "-Infinity" for the odd ones.
    static std::string numberText(double number);
};

}  // namespace dromly
