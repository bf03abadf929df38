#pragma once

#include <cstdint>
#include <string>

namespace dromly {

// Makes every board object from its type id.
class GameObjectFactory {
public:
    // The goal icon of a type: "icons/icon" and the id, at least three digits.
    static std::string getIconAssetNameById(int32_t type);
};

}  // namespace dromly
