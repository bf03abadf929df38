/*
 * Turns floating-point numbers into their shortest text and back, using printf and the strtod
 * family. Writing first finds the shortest scientific text, derives the fixed layout from those
 * digits and picks the shorter of the two, unless scientific was asked for. Reading checks the
 * start of the text itself, since strtod takes more forms than are wanted here, then lets strtod
 * or strtof do the conversion. Both directions report through the <charconv> result types and
 * throw nothing of their own for bad input or a short buffer.
 */
#include "platform/codec/FloatChars.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <type_traits>

namespace platform {

namespace {

// Scientific text of the fewest significant digits that reads back as the
// value ("1.5e+00"); printf rounds correctly, so the first precision that
// reads back is the shortest.
template <class T>
std::string shortestScientificText(T value) {
    char buffer[64];
    // Precision counts the digits after the point, so 0 means one significant digit. 0.1 stops at
    // once with "1e-01"; 12.5 goes on to precision 2, "1.25e+01".
    for (int precision = 0; precision <= std::numeric_limits<T>::max_digits10; ++precision) {
        std::snprintf(buffer, sizeof buffer, "%.*e", precision, static_cast<double>(value));
        T back = 0;
        // A float has to be read back as a float: 0.1f widened to double differs from 0.1, and
        // comparing there would ask for needless digits.
        if constexpr (std::is_same_v<T, float>)
            back = std::strtof(buffer, nullptr);
        else
            back = std::strtod(buffer, nullptr);
        if (back == value)
            break;
    }
    return buffer;
}

// The same digits laid out without an exponent ("12.5", "0.0001").
std::string fixedFromScientific(const std::string& scientific) {
    std::string_view text = scientific;
    std::string sign;
    if (text.front() == '-') {
        sign = "-";
        text.remove_prefix(1);
    }
    std::size_t e = text.find('e');
    std::string digits(1, text[0]);
    // With 'e' at index 1 there is one digit and no point; otherwise the remaining digits start
    // after the point, at index 2.
    if (e > 1)
        digits += text.substr(2, e - 2);
    int exponent = std::atoi(std::string(text.substr(e + 1)).c_str());
    std::string out;
    if (exponent < 0) {
        // "2.5e-03" gives two zeros and then "25": 0.0025.
        out = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    } else {
        // Number of digits before the point. "1e+02" has 3, so "1" is filled up to "100";
        // "1.25e+01" has 2, so "125" is split into "12.5".
        auto whole = static_cast<std::size_t>(exponent) + 1;
        if (digits.size() <= whole) {
            out = digits + std::string(whole - digits.size(), '0');
        } else {
            out = digits.substr(0, whole) + "." + digits.substr(whole);
        }
    }
    return sign + out;
}

// Writes all of the text or nothing, and adds no terminating NUL; the returned pointer is the end
// of what was written.
std::to_chars_result put(char* first, char* last, const std::string& text) {
    if (static_cast<std::size_t>(last - first) < text.size())
        return {last, std::errc::value_too_large};
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc()};
}

// Empty for a finite number, which tells the caller to go on to the digits.
template <class T>
std::string specialText(T value) {
    if (std::isnan(value))
        return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value))
        return value < 0 ? "-inf" : "inf";
    return {};
}

template <class T>
std::to_chars_result writeShortest(char* first, char* last, T value, bool scientificOnly) {
    if (std::string special = specialText(value); !special.empty())
        return put(first, last, special);
    // -0 compares equal to 0, so its sign has to come from signbit. Scientific zero takes the
    // ordinary path and becomes "0e+00".
    if (value == 0 && !scientificOnly)
        return put(first, last, std::signbit(value) ? "-0" : "0");
    std::string scientific = shortestScientificText(value);
    if (scientificOnly)
        return put(first, last, scientific);
    std::string fixed = fixedFromScientific(scientific);
    // A tie goes to fixed: 10000 stays "10000" against "1e+04", while 100000 becomes "1e+05".
    return put(first, last, scientific.size() < fixed.size() ? scientific : fixed);
}

// Only `text` is lowered, so `word` must be given in lower case.
bool startsWithoutCase(std::string_view text, std::string_view word) {
    if (text.size() < word.size())
        return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != word[i])
            return false;
    }
    return true;
}

// What the general format may start with after the sign: a digit, a point
// before a digit, or "inf"/"nan". No space, no "+", and "0x" is read as 0.
bool readableStart(std::string_view text) {
    if (text.empty())
        return false;
    char c = text.front();
    if (std::isdigit(static_cast<unsigned char>(c)))
        return true;
    if (c == '.')
        return text.size() > 1 && std::isdigit(static_cast<unsigned char>(text[1]));
    return startsWithoutCase(text, "inf") || startsWithoutCase(text, "nan");
}

template <class T>
std::from_chars_result readNumber(const char* first, const char* last, T& value) {
    std::string_view text(first, static_cast<std::size_t>(last - first));
    std::size_t signLength = !text.empty() && text.front() == '-' ? 1 : 0;
    std::string_view body = text.substr(signLength);
    if (!readableStart(body))
        return {first, std::errc::invalid_argument};
    // strtod needs a terminating NUL, which the caller's range need not have; the copy also keeps
    // it from reading past `last`.
    std::string copy(text);
    // Cutting the copy after the zero keeps strtod from reading hexadecimal: "-0x1F" gives -0 and
    // stops at the 'x'.
    if (body.size() > 1 && body[0] == '0' && (body[1] == 'x' || body[1] == 'X'))
        copy.resize(signLength + 1);
    errno = 0;
    char* end = nullptr;
    T result = 0;
    if constexpr (std::is_same_v<T, float>)
        result = std::strtof(copy.c_str(), &end);
    else
        result = std::strtod(copy.c_str(), &end);
    const char* stop = first + (end - copy.c_str());
    // `value` is left untouched on a range error, though the returned pointer still moves past the
    // number.
    if (errno == ERANGE)
        return {stop, std::errc::result_out_of_range};
    value = result;
    return {stop, std::errc()};
}

}  // namespace

std::to_chars_result FloatChars::shortest(char* first, char* last, double value) {
    return writeShortest(first, last, value, false);
}

std::to_chars_result FloatChars::shortest(char* first, char* last, float value) {
    return writeShortest(first, last, value, false);
}

std::to_chars_result FloatChars::shortestScientific(char* first, char* last, double value) {
    return writeShortest(first, last, value, true);
}

std::to_chars_result FloatChars::shortestScientific(char* first, char* last, float value) {
    return writeShortest(first, last, value, true);
}

std::from_chars_result FloatChars::read(const char* first, const char* last, double& value) {
    return readNumber(first, last, value);
}

std::from_chars_result FloatChars::read(const char* first, const char* last, float& value) {
    return readNumber(first, last, value);
}

}  // namespace platform
