#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace dromly::datatool {

// `encode [--zlib] FILE.json`: the JSON value of the file as AMF3 bytes on
// standard output, zlib-compressed with --zlib. Kinds JSON lacks are written
// in their "@amf3" form (see platform/codec/Amf3Kind.h).
class EncodeCommand {
public:
    static int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
};

}  // namespace dromly::datatool
