/*
 * Declares an event whose type alone tells success from failure; details travel in the generic
 * data, null by default.
 */
#pragma once

#include <string>

#include "core/events/GenericEvent.h"
#include "platform/value/Value.h"

namespace dromly {

// The outcome of an Apple sign-in.
class AppleSignInManagerEvent : public GenericEvent {
public:
    static inline const std::string ON_APPLE_SIGN_IN_SUCCESS = "onAppleSignInSuccess";
    static inline const std::string ON_APPLE_SIGN_IN_FAIL = "onAppleSignInFail";

    explicit AppleSignInManagerEvent(std::string type, const platform::Value& data = nullptr);
};

}  // namespace dromly
