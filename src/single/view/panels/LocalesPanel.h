#pragma once

#include <string>
#include <vector>

namespace dromly {

// The choice of language.
class LocalesPanel {
public:
    // The languages offered, in the order shown.
    static inline std::vector<std::string> SUPPORTED_LOCALES;
};

}  // namespace dromly
