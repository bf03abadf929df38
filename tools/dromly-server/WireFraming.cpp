/*
 * Turns a framed request into an ApiRequest or the WireError to answer with, and a reply into its
 * body. `read` checks the ids, deciphers, parses, then checks the signature and the message id's
 * presence, stopping at the first failure. Nothing is remembered between calls, so spotting a
 * repeated message id is not done here.
 */
#include "WireFraming.h"

#include <openssl/crypto.h>

#include <algorithm>
#include <cctype>

#include "core/service/DataCipher.h"
#include "platform/codec/Digest.h"
#include "platform/codec/JsonText.h"

namespace dromly::server {

namespace {

// An empty id passes, which lets a request without the header through. The character is taken as
// unsigned because `isalnum` is undefined for negative values.
bool plainId(const std::string& id) {
    return id.size() <= WireFraming::MAX_ID_LENGTH && std::all_of(id.begin(), id.end(), [](unsigned char c) {
               return std::isalnum(c) || c == '_' || c == '-' || c == '.';
           });
}

WireError refused(int status, std::string code, std::string message) {
    return WireError{status, std::move(code), std::move(message)};
}

}  // namespace

// User 42 sending {} without a message id gives 42{}null.
std::string WireFraming::signedText(const std::string& userId, const std::string& json,
                                    const std::string& messageId) {
    return (userId.empty() ? "null" : userId) + json + (messageId.empty() ? "null" : messageId);
}

bool WireFraming::signatureMatches(const std::string& userId, const std::string& json,
                                   const std::string& messageId, const std::string& signature) const {
    std::string expected =
        platform::Digest::hmacSha256Hex(_switches.key, signedText(userId, json, messageId));
    // Lowering the case lets a signature in upper-case hex match too.
    std::string given = signature;
    std::transform(given.begin(), given.end(), given.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    // The sizes must be compared first, as CRYPTO_memcmp reads the full expected length from both
    // buffers. Its running time does not depend on where they differ.
    return given.size() == expected.size() &&
           CRYPTO_memcmp(given.data(), expected.data(), expected.size()) == 0;
}

std::variant<ApiRequest, WireError> WireFraming::read(const std::optional<std::string>& data,
                                                      const std::string& userId, const std::string& signature,
                                                      const std::string& messageId) const {
    if (!data)
        return refused(400, "noData", "the request has no form field data");
    if (!plainId(userId))
        return refused(400, "badUserId", "the USERID header is not a user id");
    if (!plainId(messageId))
        return refused(400, "badMessageId", "the MESSAGEID header is not a message id");
    std::string json = *data;
    if (_switches.useCipher) {
        auto plain = DataCipher::decipher(*data, _switches.cipherKey);
        if (!plain)
            return refused(400, "badCipher", "data is not ciphered with the cipher of this server");
        json = std::move(*plain);
    }
    auto params = platform::JsonText::parse(json);
    if (!params)
        return refused(400, "badJson", "data is not JSON: " + params.error());
    // The signature covers the deciphered text exactly as it came, so it is checked against `json`
    // and not against the parsed params, whose rewritten text could differ in spacing or key
    // order.
    if (_switches.useSignature && !signatureMatches(userId, json, messageId, signature))
        return refused(403, "badSignature", "the signature does not match the request");
    if (_switches.useMessageId && messageId.empty())
        return refused(400, "noMessageId", "the request has no message id");
    ApiRequest request;
    request.userId = userId;
    // A message id that was sent is passed on even when the switch does not require one.
    if (!messageId.empty())
        request.messageId = messageId;
    request.params = std::move(params).value();
    return request;
}

std::string WireFraming::write(const platform::Value& reply) const {
    std::string json = platform::JsonText::write(reply);
    return _switches.useCipher ? DataCipher::cipher(json, _switches.cipherKey) : json;
}

}  // namespace dromly::server
