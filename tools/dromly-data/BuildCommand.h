#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include "platform/value/Value.h"

namespace dromly::datatool {

// `build DIR OUT [--list NAME FOLDER]...`: the game data file from its
// sources, one JSON file per upper-case table (LAYOUT.json is the table
// LAYOUT); each `--list` adds the table NAME as the list of the JSON files of
// FOLDER, in name order (the skeleton data sets, say, each checked in a file
// of its own). The tables go into one object, AMF3-encoded and
// zlib-compressed, exactly as the server serves it.
class BuildCommand {
public:
    static int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

private:
    static bool addListTable(const std::string& name, const std::filesystem::path& dir,
                             platform::Value& tables, std::ostream& err);
};

}  // namespace dromly::datatool
