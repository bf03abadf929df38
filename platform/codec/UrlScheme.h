#pragma once

#include <string_view>

namespace platform {

// The scheme an address begins with ("http://", "mailto:"), as addresses
// come: in any case.
class UrlScheme {
public:
    // Whether `url` begins with `scheme`, given in lower case.
    static bool matches(std::string_view url, std::string_view scheme);
};

}  // namespace platform
