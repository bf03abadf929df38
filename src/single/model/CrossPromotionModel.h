#pragma once

#include <string>

#include "platform/value/Value.h"

namespace dromly {

// The games promoted in the slots of the cross-promotion panel.
class CrossPromotionModel {
public:
    // The automatic pop-ups offer cross-promotion only while this is on.
    static inline bool ENABLE_CROSS_PROMOTION = true;

    CrossPromotionModel() = default;
    CrossPromotionModel(const CrossPromotionModel&) = delete;
    CrossPromotionModel& operator=(const CrossPromotionModel&) = delete;

    // The slot lists at least one game (more than one with `multiple`).
    bool hasPromoGames(const std::string& slot, bool multiple = false) const {
        auto found = _slots.find(slot);
        const std::size_t games = found != _slots.end() && found->is_array() ? found->size() : 0;
        return games > (multiple ? 1u : 0u);
    }

private:
    // The games of each slot, by slot name; empty until the cross-promotion
    // document has loaded.
    platform::Value _slots = platform::Value::object();
};

}  // namespace dromly
