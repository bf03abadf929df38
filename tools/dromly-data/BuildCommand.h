#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace dromly::datatool {

// `build DIR OUT`: the game data file from its sources, one JSON file per
// upper-case table (LAYOUT.json is the table LAYOUT). The tables go into one
// object, AMF3-encoded and zlib-compressed, exactly as the server serves it.
class BuildCommand {
public:
    static int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
};

}  // namespace dromly::datatool
