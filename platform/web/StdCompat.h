#pragma once

// Force-included into every source of the web build: its standard library
// (the compiler's of that SDK) lacks std::bit_cast and the floating-point
// forms of std::to_chars and std::from_chars the game uses. The desktop
// build never sees this header.

#ifdef __cplusplus
#include <algorithm>
#include <charconv>
#include <iterator>
#include <type_traits>

#include "platform/codec/FloatChars.h"

namespace std {

#if !defined(__cpp_lib_bit_cast)
template <class To, class From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> &&
         is_trivially_copyable_v<From>) constexpr To bit_cast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}
#endif

inline to_chars_result to_chars(char* first, char* last, double value) {
    return platform::FloatChars::shortest(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, float value) {
    return platform::FloatChars::shortest(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, double value, chars_format format) {
    return format == chars_format::scientific ? platform::FloatChars::shortestScientific(first, last, value)
                                              : platform::FloatChars::shortest(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format = chars_format::general) {
    return platform::FloatChars::read(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format = chars_format::general) {
    return platform::FloatChars::read(first, last, value);
}

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 15000
// The range algorithms the game uses, which that library has not yet.
namespace ranges {

template <class Range, class Predicate>
bool any_of(Range&& range, Predicate predicate) {
    return std::any_of(std::begin(range), std::end(range), predicate);
}

template <class Range, class T>
auto find(Range&& range, const T& value) {
    return std::find(std::begin(range), std::end(range), value);
}

}  // namespace ranges
#endif

}  // namespace std
#endif
