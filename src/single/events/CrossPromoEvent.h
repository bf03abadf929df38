/*
 * Declares an event with one type constant and no fields; its content is the generic data.
 */
#pragma once

#include <string>

#include "core/events/GenericEvent.h"
#include "platform/value/Value.h"

namespace dromly {

// The cross-promotion document.
class CrossPromoEvent : public GenericEvent {
public:
    static inline const std::string CROSS_PROMO_DATA_LOADED = "crossPromoDataLoaded";

    explicit CrossPromoEvent(std::string type, const platform::Value& data = nullptr);
};

}  // namespace dromly
