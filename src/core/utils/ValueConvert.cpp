/*
 * Converts dynamic values to numbers, 32-bit integers, flags and text by the loose rules of a
 * scripting runtime. A switch on the value's type picks the rule; texts end up in parseNumber and
 * reals in numberText. The integer conversions build on each other: a value becomes a double, is
 * wrapped to unsigned 32 bits and is then reinterpreted as signed. Input that cannot be converted
 * gives NaN or 0 rather than an exception. No state is kept.
 */
#include "core/utils/ValueConvert.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace dromly {

namespace {

// The modulus of the 32-bit wrap, kept as a double because it does not fit into 32 bits.
constexpr double TWO_TO_32 = 4294967296.0;

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// The result is a view into the caller's text and is valid just as long as that text.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// The digits after "0x": "1F" gives 1 * 16 + 15 = 31. One foreign character makes the whole text
// NaN. The sum is a double, so long inputs lose precision instead of wrapping.
double parseHex(std::string_view digits) {
    if (digits.empty())
        return std::numeric_limits<double>::quiet_NaN();
    double result = 0;
    for (char c : digits) {
        int digit;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else if (c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        } else {
            return std::numeric_limits<double>::quiet_NaN();
        }
        result = result * 16 + digit;
    }
    return result;
}

// Keeps letters other than e away from from_chars, which would also accept words such as "inf" and
// "nan".
bool isDecimalChar(char c) {
    return (c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-';
}

}  // namespace

double ValueConvert::parseNumber(const std::string& text) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::string_view body = trimmed(text);
    if (body.empty())
        return 0;
    // Tested before the sign is taken off, so "-0x10" is not hexadecimal and gives NaN. A bare
    // "0x" falls through and fails on its "x".
    if (body.size() > 2 && body[0] == '0' && (body[1] == 'x' || body[1] == 'X'))
        return parseHex(body.substr(2));
    double sign = 1;
    // The sign is handled here because from_chars does not accept a leading plus.
    if (body.front() == '+' || body.front() == '-') {
        sign = body.front() == '-' ? -1 : 1;
        body.remove_prefix(1);
    }
    if (body == "Infinity")
        return sign * std::numeric_limits<double>::infinity();
    // from_chars does accept a minus, so a second sign as in "+-5" has to be refused here.
    if (body.empty() || body.front() == '+' || body.front() == '-')
        return nan;
    for (char c : body) {
        if (!isDecimalChar(c))
            return nan;
    }
    double result = 0;
    auto [end, error] = std::from_chars(body.data(), body.data() + body.size(), result);
    // The number has to reach the end of the text: "1-2" stops after the "1" and gives NaN.
    if (error != std::errc() || end != body.data() + body.size())
        return nan;
    return sign * result;
}

double ValueConvert::toNumber(const platform::Value& value) {
    switch (value.type()) {
        case platform::Value::value_t::null:
            return 0;
        case platform::Value::value_t::boolean:
            return value.get<bool>() ? 1 : 0;
        case platform::Value::value_t::number_integer:
            return static_cast<double>(value.get<int64_t>());
        case platform::Value::value_t::number_unsigned:
            return static_cast<double>(value.get<uint64_t>());
        case platform::Value::value_t::number_float:
            return value.get<double>();
        case platform::Value::value_t::string:
            return parseNumber(value.get_ref<const std::string&>());
        default:
            return std::numeric_limits<double>::quiet_NaN();
    }
}

// 2^32 + 5 gives 5, and -1 gives 4294967295.
uint32_t ValueConvert::toUint32(double number) {
    // fmod of an infinity is NaN, and casting NaN to an integer is undefined.
    if (!std::isfinite(number))
        return 0;
    double wrapped = std::fmod(std::trunc(number), TWO_TO_32);
    // fmod keeps the sign of its first argument, so negative results are lifted into 0 to 2^32 -
    // 1, where the cast is defined.
    if (wrapped < 0)
        wrapped += TWO_TO_32;
    return static_cast<uint32_t>(wrapped);
}

int32_t ValueConvert::toInt32(double number) {
    // Values from 2^31 up come out negative: 3000000000 gives -1294967296.
    return static_cast<int32_t>(toUint32(number));
}

uint32_t ValueConvert::toUint32(const platform::Value& value) {
    // Whole numbers wrap exactly, also those beyond the exact range of a real.
    if (value.is_number_integer())
        return static_cast<uint32_t>(value.get<uint64_t>());
    return toUint32(toNumber(value));
}

int32_t ValueConvert::toInt32(const platform::Value& value) {
    return static_cast<int32_t>(toUint32(value));
}

bool ValueConvert::truthy(const platform::Value& value) {
    switch (value.type()) {
        case platform::Value::value_t::null:
        case platform::Value::value_t::discarded:
            return false;
        case platform::Value::value_t::boolean:
            return value.get<bool>();
        case platform::Value::value_t::number_integer:
        case platform::Value::value_t::number_unsigned:
        case platform::Value::value_t::number_float: {
            double number = toNumber(value);
            return number != 0 && !std::isnan(number);
        }
        case platform::Value::value_t::string:
            // Just emptiness counts for texts, so "0" and "false" are true.
            return !value.get_ref<const std::string&>().empty();
        default:
            // Lists and maps are true even when they are empty.
            return true;
    }
}

std::string ValueConvert::numberText(double number) {
    if (std::isnan(number))
        return "NaN";
    if (std::isinf(number))
        return number > 0 ? "Infinity" : "-Infinity";
    // Also catches negative zero, which to_chars would write as "-0".
    if (number == 0)
        return "0";
    // The shortest form of a double takes at most 24 characters, so the buffer cannot run out.
    char buffer[64];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, number);
    return std::string(buffer, end);
}

std::string ValueConvert::textForm(const platform::Value& value) {
    switch (value.type()) {
        case platform::Value::value_t::null:
        case platform::Value::value_t::discarded:
            return "null";
        case platform::Value::value_t::boolean:
            return value.get<bool>() ? "true" : "false";
        case platform::Value::value_t::number_integer:
            return std::to_string(value.get<int64_t>());
        case platform::Value::value_t::number_unsigned:
            return std::to_string(value.get<uint64_t>());
        case platform::Value::value_t::number_float:
            return numberText(value.get<double>());
        case platform::Value::value_t::string:
            return value.get<std::string>();
        // Nested lists flatten into the same row of commas: [1,[2,3],null] gives "1,2,3,".
        case platform::Value::value_t::array: {
            std::string joined;
            for (size_t i = 0; i < value.size(); ++i) {
                if (i > 0)
                    joined += ",";
                // Missing elements of a list read as nothing, not as "null".
                if (!value[i].is_null())
                    joined += textForm(value[i]);
            }
            return joined;
        }
        default:
            return "[object Object]";
    }
}

}  // namespace dromly
