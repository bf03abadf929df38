#pragma once

#include <string>

namespace dromly::testing {

// The account a headless run gives with a picture: from its line to the
// next picture's.
inline std::string shownWith(const std::string& log, const std::string& picture) {
    const std::size_t from = log.find("dromly: screenshot " + picture);
    if (from == std::string::npos)
        return "";
    const std::size_t to = log.find("dromly: screenshot ", from + 1);
    return log.substr(from, to == std::string::npos ? std::string::npos : to - from);
}

}  // namespace dromly::testing
