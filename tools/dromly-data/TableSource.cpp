/*
 * Reads one JSON table and accepts it only when it is an object or a list that AMF3 can hold.
 * Reading, parsing, the kind of the top value and a trial encoding are checked in that order. From
 * parsing on, a failure names the file, line and column, worked out from a byte offset.
 */
#include "TableSource.h"

#include <algorithm>
#include <cctype>

#include "InputFile.h"
#include "platform/codec/Amf3.h"

namespace dromly::datatool {

namespace {

// The one kind of table the file holds, for the message that says why not.
std::string kindOf(const platform::Value& value) {
    // Objects and lists are accepted before this is asked, so what is left for the default is the
    // number kinds.
    switch (value.type()) {
        case platform::Value::value_t::null:
            return "null";
        case platform::Value::value_t::boolean:
            return "a flag";
        case platform::Value::value_t::string:
            return "a text";
        default:
            return "a number";
    }
}

}  // namespace

bool TableSource::isTableName(const std::string& name) {
    // The casts are needed because these functions are undefined for negative values, which bytes
    // above 127 are where char is signed. "LEVEL_2" passes; "2_LEVEL" does not.
    return !name.empty() && std::isupper(static_cast<unsigned char>(name.front())) &&
           std::all_of(name.begin(), name.end(), [](char c) {
               return std::isupper(static_cast<unsigned char>(c)) ||
                      std::isdigit(static_cast<unsigned char>(c)) || c == '_';
           });
}

std::string TableSource::where(const std::filesystem::path& file, const std::string& text, size_t offset) {
    offset = std::min(offset, text.size());
    size_t line = 1 + static_cast<size_t>(std::count(text.begin(), text.begin() + offset, '\n'));
    size_t lineStart = text.rfind('\n', offset == 0 ? 0 : offset - 1);
    size_t column = lineStart == std::string::npos || offset == 0 ? offset + 1 : offset - lineStart;
    return file.string() + ":" + std::to_string(line) + ":" + std::to_string(column);
}

platform::CodecResult<platform::Value> TableSource::read(const std::filesystem::path& file) {
    using Result = platform::CodecResult<platform::Value>;
    auto bytes = InputFile::read(file.string());
    if (!bytes)
        return Result::failure(bytes.error());
    const std::string text(bytes.value().begin(), bytes.value().end());
    platform::Value table;
    try {
        table = platform::Value::parse(text);
    } catch (const platform::Value::parse_error& error) {
        // The parser counts the byte it stopped at from 1.
        size_t offset = error.byte > 0 ? error.byte - 1 : 0;
        std::string what = error.what();
        if (size_t colon = what.rfind(": "); colon != std::string::npos)
            what = what.substr(colon + 2);
        return Result::failure(where(file, text, offset) + ": bad JSON: " + what);
    }
    // Complaints about the table as a whole point at its first character, past any leading blank
    // lines.
    const size_t start = std::min(text.find_first_not_of(" \t\r\n"), text.size());
    if (!table.is_object() && !table.is_array()) {
        return Result::failure(where(file, text, start) + ": the table " + file.stem().string() + " is " +
                               kindOf(table) + ", not an object or a list");
    }
    // The encoded bytes are thrown away; the trial reports what AMF3 cannot hold while the
    // source's name is at hand.
    if (auto encoded = platform::Amf3::encode(table); !encoded)
        return Result::failure(where(file, text, start) +
                               ": cannot be written as game data: " + encoded.error());
    return Result::success(std::move(table));
}

}  // namespace dromly::datatool
