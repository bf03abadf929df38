#pragma once

#include <set>
#include <string>

namespace tools {

// The region names of an XML texture atlas descriptor.
class AtlasNames {
public:
    // Empty with a message in `error` when the text holds no TextureAtlas.
    static std::set<std::string> read(const std::string& xml, std::string& error);
};

}  // namespace tools
