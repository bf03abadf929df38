#pragma once

#include <string>

#include "core/events/GenericEvent.h"
#include "platform/value/Value.h"

namespace dromly {

// The answer of a generic alert, sent by its buttons just before it closes.
class AlertEvent : public GenericEvent {
public:
    static inline const std::string ON_OK = "onOk";
    static inline const std::string ON_CANCEL = "onCancel";
    static inline const std::string ON_YES = "onYes";
    static inline const std::string ON_NO = "onNo";

    explicit AlertEvent(std::string type, const platform::Value& data = nullptr, bool bubbles = false);
};

}  // namespace dromly
