#pragma once

#include <optional>
#include <string>
#include <variant>

#include "WireError.h"
#include "platform/value/Value.h"

namespace dromly::server {

// One API request as the game frames it: the form field `data` holding the
// JSON text of the params (ciphered when the cipher is on) and the headers
// USERID, SIGNATURE and MESSAGEID, empty when their feature is off.
struct ApiRequest {
    std::string userId;
    std::optional<std::string> messageId;
    platform::Value params;
};

// Reads and checks requests and writes replies by the switches the server
// runs with, which must be those of its clients.
class WireFraming {
public:
    struct Switches {
        std::string key;
        std::string cipherKey;
        bool useSignature = false;
        bool useMessageId = false;
        bool useCipher = false;
    };

    static inline constexpr std::size_t MAX_ID_LENGTH = 128;

    explicit WireFraming(Switches switches) : _switches(std::move(switches)) {}

    std::variant<ApiRequest, WireError> read(const std::optional<std::string>& data,
                                             const std::string& userId, const std::string& signature,
                                             const std::string& messageId) const;
    // The reply body: the JSON text, ciphered when the cipher is on.
    std::string write(const platform::Value& reply) const;

    // What the game signs: user id, JSON text and message id joined, an
    // absent id standing as "null".
    static std::string signedText(const std::string& userId, const std::string& json,
                                  const std::string& messageId);

private:
    bool signatureMatches(const std::string& userId, const std::string& json, const std::string& messageId,
                          const std::string& signature) const;

    Switches _switches;
};

}  // namespace dromly::server
