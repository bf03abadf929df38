#pragma once

#include <charconv>
#include <string_view>
#include <system_error>

namespace platform {

// Numbers to text and back with the results of <charconv>'s floating-point
// forms, on the standard library alone: the shortest text that reads back as
// the same number, and reads that take no leading space, no "+" and no
// hexadecimal. The web build's older standard library lacks those forms;
// there they stand in for them (see platform/web/StdCompat.h).
class FloatChars {
public:
    // Like std::to_chars(first, last, value): fixed or scientific, whichever
    // is shorter (fixed when both are as long).
    static std::to_chars_result shortest(char* first, char* last, double value);
    static std::to_chars_result shortest(char* first, char* last, float value);
    // Like std::to_chars(first, last, value, std::chars_format::scientific).
    static std::to_chars_result shortestScientific(char* first, char* last, double value);
    static std::to_chars_result shortestScientific(char* first, char* last, float value);

    // Like std::from_chars(first, last, value) in the general format.
    static std::from_chars_result read(const char* first, const char* last, double& value);
    static std::from_chars_result read(const char* first, const char* last, float& value);
};

}  // namespace platform
