/*
 * Shared helpers for the codec tests: they load fixture files, turn hex and JSON text into bytes
 * and values, and describe the first place where two values differ. Helpers that cannot do their
 * work throw, which GoogleTest reports as a failure of the running test, so callers need not check
 * for errors.
 */
#pragma once

#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "platform/codec/Bytes.h"
#include "platform/codec/JsonText.h"
#include "platform/value/Value.h"

namespace platform::test {

inline std::string fixturePath(const std::string& name) {
    // The build has to define this macro as the path of the test directory.
    return std::string(DROMLY_TEST_DIR) + "/fixtures/" + name;
}

inline Bytes readFixture(const std::string& name) {
    std::ifstream in(fixturePath(name), std::ios::binary);
    if (!in) {
        throw std::runtime_error("missing fixture " + name);
    }
    // The stream iterators take bytes as they are, without skipping white space, and binary mode
    // keeps line ends unchanged. An empty file gives empty Bytes.
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline Value readJsonFixture(const std::string& name) {
    Bytes bytes = readFixture(name);
    auto parsed = JsonText::parse(std::string(bytes.begin(), bytes.end()));
    if (!parsed) {
        throw std::runtime_error(name + ": " + parsed.error());
    }
    return std::move(parsed).value();
}

inline Bytes fromHex(const std::string& hex) {
    Bytes bytes;
    std::istringstream in(hex);
    std::string pair;
    // Bytes must be set apart by white space. "09 01" gives two bytes, but "0901" would be read as
    // the one number 0x0901 and cut to 0x01. Text that does not start as a hex number makes stoul
    // throw.
    while (in >> pair) {
        bytes.push_back(static_cast<std::uint8_t>(std::stoul(pair, nullptr, 16)));
    }
    return bytes;
}

// Writes two lower-case digits a byte with a space between, the form fromHex reads.
inline std::string toHex(ByteView bytes) {
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string hex;
    for (std::uint8_t byte : bytes) {
        if (!hex.empty()) {
            hex += ' ';
        }
        hex += DIGITS[byte >> 4];
        hex += DIGITS[byte & 0x0F];
    }
    return hex;
}

inline Value parseJson(const std::string& text) {
    auto parsed = JsonText::parse(text);
    if (!parsed) {
        throw std::runtime_error(parsed.error());
    }
    return std::move(parsed).value();
}

// Where two values differ, or "" when they are the same. Stricter than Value's
// own ==: an integer is not a double of the same size, key order counts, and
// NaN equals NaN.
inline std::string difference(const Value& actual, const Value& expected, const std::string& where = "") {
    // The path is empty at the root and grows by a step at each level, as in /list/1/0, so a
    // message names the exact spot.
    auto place = where.empty() ? std::string("(root)") : where;
    // Splits whole numbers from doubles, which share one type name. Signed and unsigned integers
    // both count as "integer".
    auto kind = [](const Value& v) {
        return v.is_number_integer() ? std::string("integer") : std::string(v.type_name());
    };
    if (kind(actual) != kind(expected)) {
        return place + ": " + kind(actual) + " " + actual.dump() + " where " + kind(expected) + " " +
               expected.dump() + " was expected";
    }
    if (actual.is_number_float()) {
        double a = actual.get<double>();
        double e = expected.get<double>();
        // NaN is not equal to itself and 0.0 == -0.0 is true, so both need a check of their own.
        bool same = (std::isnan(a) && std::isnan(e)) || (a == e && std::signbit(a) == std::signbit(e));
        return same ? "" : place + ": " + actual.dump() + " where " + expected.dump() + " was expected";
    }
    if (actual.is_array()) {
        if (actual.size() != expected.size()) {
            return place + ": " + std::to_string(actual.size()) + " items where " +
                   std::to_string(expected.size()) + " were expected";
        }
        for (std::size_t i = 0; i < actual.size(); ++i) {
            auto found = difference(actual[i], expected[i], where + "/" + std::to_string(i));
            if (!found.empty()) {
                return found;
            }
        }
        return "";
    }
    if (actual.is_object()) {
        auto a = actual.items().begin();
        auto e = expected.items().begin();
        // Walks both objects in step, so the same members in another order are a difference. The
        // loop ends with the shorter object.
        for (; a != actual.items().end() && e != expected.items().end(); ++a, ++e) {
            if (a.key() != e.key()) {
                return place + ": member \"" + a.key() + "\" where \"" + e.key() + "\" was expected";
            }
            auto found = difference(a.value(), e.value(), where + "/" + a.key());
            if (!found.empty()) {
                return found;
            }
        }
        // Reached when the shared members match; a difference in size now means that one side has
        // more at its end.
        if (actual.size() != expected.size()) {
            return place + ": " + std::to_string(actual.size()) + " members where " +
                   std::to_string(expected.size()) + " were expected";
        }
        return "";
    }
    // What remains are strings, booleans, null, binary data and integers, where plain equality is
    // enough.
    return actual == expected ? ""
                              : place + ": " + actual.dump() + " where " + expected.dump() + " was expected";
}

}  // namespace platform::test
