/*
 * Computes MD5 and HMAC-SHA256 with OpenSSL and turns the raw digest into text through one shared
 * hex routine. When OpenSSL reports a failure the result is an empty string, which a real digest
 * cannot be.
 */
#include "platform/codec/Digest.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

namespace platform {

std::string Digest::md5Hex(std::string_view data) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(data.data(), data.size(), digest, &length, EVP_md5(), nullptr) != 1) {
        return {};
    }
    return hex(digest, length);
}

std::string Digest::hmacSha256Hex(std::string_view key, std::string_view message) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    auto* result =
        HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
             reinterpret_cast<const unsigned char*>(message.data()), message.size(), digest, &length);
    if (result == nullptr) {
        return {};
    }
    return hex(digest, length);
}

std::string Digest::hex(const unsigned char* bytes, unsigned int length) {
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string out;
    out.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        // High half first, and leading zeros stay: 0x0A becomes "0a", so MD5 takes 32 characters
        // and HMAC-SHA256 64.
        out += DIGITS[bytes[i] >> 4];
        out += DIGITS[bytes[i] & 0x0F];
    }
    return out;
}

}  // namespace platform
