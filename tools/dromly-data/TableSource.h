#pragma once

#include <filesystem>
#include <string>

#include "platform/codec/CodecResult.h"
#include "platform/value/Value.h"

namespace dromly::datatool {

// One table of the game data read from its JSON file. What is wrong with a
// source is said with the file and the line: "LAYOUT.json:12:5: ...".
class TableSource {
public:
    // A table name is upper case: letters, digits and underscores.
    static bool isTableName(const std::string& name);

    static platform::CodecResult<platform::Value> read(const std::filesystem::path& file);

private:
    static std::string where(const std::filesystem::path& file, const std::string& text, size_t offset);
};

}  // namespace dromly::datatool
