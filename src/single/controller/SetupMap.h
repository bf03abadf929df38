#pragma once

#include <string>

namespace dromly {

// Build and game switches of the current run, set before first use.
class SetupMap {
public:
    static inline const std::string VERSION = "v10.0.680";
};

}  // namespace dromly
