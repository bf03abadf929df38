/*
 * Converts between bytes and Base64 text through OpenSSL's block functions. Decoding checks the
 * text itself first, because text without padding is accepted too. It then restores the padding,
 * decodes whole groups and cuts off the bytes that the padding stood for.
 */
#include "platform/codec/Base64.h"

#include <openssl/evp.h>

#include <limits>

namespace platform {

namespace {

bool inAlphabet(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

}  // namespace

std::string Base64::encode(ByteView data) {
    // Each started group of 3 bytes gives 4 characters; the extra one takes the NUL that
    // EVP_EncodeBlock appends, and the resize drops it.
    std::string out(4 * ((data.size() + 2) / 3) + 1, '\0');
    int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), data.data(),
                                  static_cast<int>(data.size()));
    out.resize(static_cast<std::size_t>(written));
    return out;
}

std::string Base64::encode(std::string_view text) {
    return encode(ByteView(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

CodecResult<Bytes> Base64::decode(std::string_view text) {
    if (text.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()) / 2) {
        return CodecResult<Bytes>::failure("Base64: text too long");
    }
    std::size_t body = text.size();
    // Takes off at most two '='; a third stays in the body and fails the alphabet check.
    while (body > 0 && text.size() - body < 2 && text[body - 1] == '=') {
        --body;
    }
    for (std::size_t i = 0; i < body; ++i) {
        if (!inAlphabet(text[i])) {
            return CodecResult<Bytes>::failure("Base64: unexpected character at offset " + std::to_string(i));
        }
    }
    // One leftover character holds 6 bits, too few for a byte. Padded text must fill its last
    // group: "QQ==" and "QQ" pass, "QQ=" does not.
    if (body % 4 == 1 || (body != text.size() && text.size() % 4 != 0)) {
        return CodecResult<Bytes>::failure("Base64: text of " + std::to_string(text.size()) +
                                           " characters is not a whole number of groups");
    }
    // OpenSSL wants whole groups and counts the padding as decoded bytes.
    std::string padded(text.substr(0, body));
    std::size_t padding = (4 - body % 4) % 4;
    padded.append(padding, '=');
    Bytes out(padded.size() / 4 * 3);
    int written = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(padded.data()),
                                  static_cast<int>(padded.size()));
    if (written < 0) {
        return CodecResult<Bytes>::failure("Base64: malformed text");
    }
    // "QQ" gets 2 padding characters and decodes to 3 bytes, of which 1 is kept.
    out.resize(static_cast<std::size_t>(written) - padding);
    return CodecResult<Bytes>::success(std::move(out));
}

}  // namespace platform
