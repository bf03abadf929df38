#pragma once

#include <optional>
#include <string>

#include "platform/value/Value.h"

namespace platform {

// The signed purchase records of the sandbox store, and their check, which a
// sandbox game server uses to accept a receipt. The store signs with
// SIGNING_KEY; a server checks with the key it was given, by default the
// same. The key only tells sandbox receipts from forged ones in tests and
// local play; it guards no money.
class SandboxReceipt {
public:
    static inline std::string SIGNING_KEY = "dromly-sandbox-store";

    // Hex HMAC-SHA256 of the purchase's JSON text.
    static std::string sign(const std::string& json, const std::string& key = SIGNING_KEY);
    // A self-contained receipt: Base64 of the JSON text, a dot, its signature.
    static std::string makeReceipt(const std::string& json, const std::string& key = SIGNING_KEY);

    // The purchase record when the signature holds, nullopt otherwise.
    static std::optional<Value> verifySigned(const std::string& json, const std::string& signature,
                                             const std::string& key = SIGNING_KEY);
    static std::optional<Value> verifyReceipt(const std::string& receipt,
                                              const std::string& key = SIGNING_KEY);
};

}  // namespace platform
