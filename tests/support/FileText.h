#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace dromly::testing {

// A file's bytes whole; empty when it cannot be read.
inline std::string slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace dromly::testing
