/*
 * Writes a Value as compact JSON text that is the same for the same content and member order, and
 * parses text back under a nesting limit. Writing walks the value recursively and appends to a
 * single string, with separate routines for numbers and strings. Numbers take their digits from
 * std::to_chars, but are laid out here by JavaScript's rules. Parsing reports syntax errors and
 * excessive depth alike as a failed result.
 */
#include "platform/codec/JsonText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "platform/codec/Amf3Kind.h"
#include "platform/codec/Utf8.h"

namespace platform {

std::string JsonText::write(const Value& value) {
    std::string out;
    writeValue(out, value);
    return out;
}

void JsonText::writeValue(std::string& out, const Value& value) {
    switch (value.type()) {
        case Value::value_t::null:
        case Value::value_t::discarded:
            out += "null";
            return;
        case Value::value_t::boolean:
            out += value.get<bool>() ? "true" : "false";
            return;
        case Value::value_t::number_integer:
            out += std::to_string(value.get<std::int64_t>());
            return;
        case Value::value_t::number_unsigned:
            out += std::to_string(value.get<std::uint64_t>());
            return;
        case Value::value_t::number_float:
            writeNumber(out, value.get<double>());
            return;
        case Value::value_t::string:
            writeString(out, value.get_ref<const std::string&>());
            return;
        case Value::value_t::binary:
            // The text form goes back through this method, so it gets the same escaping as other
            // text.
            writeValue(out, Amf3Kind::bytesAsText(value.get_binary()));
            return;
        case Value::value_t::array: {
            out += '[';
            bool first = true;
            for (const Value& item : value) {
                if (!first) {
                    out += ',';
                }
                first = false;
                writeValue(out, item);
            }
            out += ']';
            return;
        }
        case Value::value_t::object: {
            out += '{';
            bool first = true;
            for (const auto& [key, member] : value.items()) {
                if (!first) {
                    out += ',';
                }
                first = false;
                writeString(out, key);
                out += ':';
                writeValue(out, member);
            }
            out += '}';
            return;
        }
    }
}

void JsonText::writeNumber(std::string& out, double number) {
    if (!std::isfinite(number)) {
        out += "null";
        return;
    }
    // Handled before the sign is looked at, since to_chars would give "-0e+00" for a negative
    // zero.
    if (number == 0) {
        out += '0';  // -0 too
        return;
    }
    // The shortest digits that read back as the same double, then laid out by
    // the runtime's rules for a number's text.
    char buffer[32];
    // The longest text a double needs here is 24 characters, as in "-1.7976931348623157e+308", so
    // the buffer suffices and the error code is not looked at.
    auto end = std::to_chars(buffer, buffer + sizeof buffer, number, std::chars_format::scientific).ptr;
    std::string_view text(buffer, static_cast<std::size_t>(end - buffer));
    if (text.front() == '-') {
        out += '-';
        text.remove_prefix(1);
    }
    std::size_t e = text.find('e');
    std::string digits(1, text[0]);
    if (e > 1) {
        digits += text.substr(2, e - 2);
    }
    std::string_view exponentText = text.substr(e + 1);
    // std::from_chars accepts a minus but no plus.
    if (exponentText.front() == '+') {
        exponentText.remove_prefix(1);
    }
    int exponent = 0;
    std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);

    int k = static_cast<int>(digits.size());
    int n = exponent + 1;  // the decimal point sits after n digits
    // Whole numbers: 1200 arrives as "1.2e+03", so k is 2 and n is 4, and two zeros follow "12".
    // The limit of 21 keeps 1e20 in full and sends 1e21 to the exponent form.
    if (k <= n && n <= 21) {
        out += digits;
        out.append(static_cast<std::size_t>(n - k), '0');
    } else if (0 < n && n <= 21) {
        // For 12.5 the digits are "125" and n is 2: "12", the point, "5".
        out.append(digits, 0, static_cast<std::size_t>(n));
        out += '.';
        out.append(digits, static_cast<std::size_t>(n));
    } else if (-6 < n && n <= 0) {
        // For 0.0025 n is -2, so two zeros come before "25". The smallest power of ten written
        // this way is 0.000001, with n at -5.
        out += "0.";
        out.append(static_cast<std::size_t>(-n), '0');
        out += digits;
    } else {
        // 1.5e-7 has n at -6 and comes out as "1.5e-7"; the exponent is rebuilt from n because
        // to_chars pads it to two digits ("e-07").
        out += digits[0];
        if (k > 1) {
            out += '.';
            out.append(digits, 1);
        }
        out += n - 1 >= 0 ? "e+" : "e-";
        out += std::to_string(std::abs(n - 1));
    }
}

void JsonText::writeString(std::string& out, std::string_view text) {
    // Declared outside the block because `text` may point into it for the rest of the method.
    std::string mended;
    if (!Utf8::valid(text)) {
        mended = Utf8::repaired(text);
        text = mended;
    }
    static constexpr char HEX[] = "0123456789abcdef";
    out += '"';
    for (char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    out += "\\u00";
                    out += HEX[c >> 4];
                    out += HEX[c & 0x0F];
                } else {
                    out += c;
                }
        }
    }
    out += '"';
}

CodecResult<Value> JsonText::parse(std::string_view text) {
    bool tooDeep = false;
    auto guard = [&tooDeep](int depth, Value::parse_event_t event, Value&) {
        // `depth` counts the containers around the one that starts.
        bool starts =
            event == Value::parse_event_t::array_start || event == Value::parse_event_t::object_start;
        // The 512th nested container starts at depth 511 and is accepted; one more starts at 512
        // and is refused.
        if (starts && depth >= MAX_DEPTH) {
            tooDeep = true;
        }
        // Once the limit is hit everything that follows is turned down too, so no deeper value is
        // built up.
        return !tooDeep;
    };
    try {
        Value value = Value::parse(text.begin(), text.end(), guard);
        // Turning elements down is no error to the parser, which returns normally, so the flag has
        // to be checked before the value is used.
        if (tooDeep) {
            return CodecResult<Value>::failure("JSON: nested deeper than " + std::to_string(MAX_DEPTH));
        }
        return CodecResult<Value>::success(std::move(value));
    } catch (const std::exception& error) {
        return CodecResult<Value>::failure(std::string("JSON: ") + error.what());
    }
}

}  // namespace platform
