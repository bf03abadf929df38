#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace dromly::datatool {

// `decode FILE`: the value of an AMF3 file, or of a zlib stream holding one
// (told by its header), as JSON text on standard output.
class DecodeCommand {
public:
    static int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
};

}  // namespace dromly::datatool
