/*
 * Signs the JSON text of a purchase with a keyed hash, and parses such text only after its
 * signature has matched. A receipt is unpacked into text and signature and then takes the same
 * check as a separately signed record. The hash covers the exact bytes, so the same JSON with
 * other spacing fails.
 */
#include "platform/native/SandboxReceipt.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <vector>

#include "platform/codec/Base64.h"

namespace platform {

std::string SandboxReceipt::sign(const std::string& json, const std::string& key) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
         reinterpret_cast<const unsigned char*>(json.data()), json.size(), digest, &length);
    static const char* HEX = "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        // High half first: the byte 0xa7 becomes "a7", so the 32-byte digest gives 64 characters.
        hex += HEX[digest[i] >> 4];
        hex += HEX[digest[i] & 15];
    }
    return hex;
}

std::string SandboxReceipt::makeReceipt(const std::string& json, const std::string& key) {
    return Base64::encode(json) + "." + sign(json, key);
}

std::optional<Value> SandboxReceipt::verifySigned(const std::string& json, const std::string& signature,
                                                  const std::string& key) {
    std::string expected = sign(json, key);
    // The sizes are compared first because CRYPTO_memcmp reads expected.size() bytes from both
    // sides.
    if (signature.size() != expected.size() ||
        CRYPTO_memcmp(signature.data(), expected.data(), expected.size()) != 0) {
        return std::nullopt;
    }
    Value record = Value::parse(json, nullptr, false);
    if (record.is_discarded() || !record.is_object())
        return std::nullopt;
    return record;
}

std::optional<Value> SandboxReceipt::verifyReceipt(const std::string& receipt, const std::string& key) {
    // The hex signature holds no dot, so the last dot is the separator.
    std::size_t dot = receipt.rfind('.');
    if (dot == std::string::npos)
        return std::nullopt;
    CodecResult<Bytes> json = Base64::decode(std::string_view(receipt).substr(0, dot));
    if (!json)
        return std::nullopt;
    return verifySigned(std::string(json.value().begin(), json.value().end()), receipt.substr(dot + 1), key);
}

}  // namespace platform
