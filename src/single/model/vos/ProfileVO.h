#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/value/Value.h"

namespace dromly {

// The player's profile record: trophies and the running special sale.
// Made from the start-up reply or the device copy; keys of the wrong kind
// are logged and read as absent, so one bad key does not lose the others.
class ProfileVO {
public:
    struct SpecialSale {
        std::string saleId;
        int32_t cooldown = 0;
    };

    static ProfileVO fromObject(const platform::Value& source);
    platform::Value toObject() const;

    int32_t tournamentCooldown = 0;
    std::vector<int32_t> trophies;
    std::optional<SpecialSale> specialSale;
};

}  // namespace dromly
