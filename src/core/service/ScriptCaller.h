#pragma once

#include <functional>
#include <string>

#include "platform/value/Value.h"

namespace dromly {

// A plain form post with no headers of its own, for the few addresses that
// are not API endpoints.
class ScriptCaller {
public:
    using OnComplete = std::function<void(const std::string& response)>;
    using OnError = std::function<void()>;

    static void call(const std::string& url, OnComplete onComplete, OnError onError,
                     const platform::Value& variables = nullptr, const std::string& method = "POST");
};

}  // namespace dromly
