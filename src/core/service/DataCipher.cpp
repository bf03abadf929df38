/*
 * Combines text with a repeating key and carries the result as Base64; decipher undoes the Base64
 * and runs the same combine again, since applying one key twice restores the bytes.
 */
#include "core/service/DataCipher.h"

#include "platform/codec/Base64.h"

namespace dromly {

std::string DataCipher::combine(std::string_view bytes, std::string_view key) {
    std::string out(bytes);
    // Without this return, the modulo below would divide by zero.
    if (key.empty())
        return out;
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<char>(out[i] ^ key[i % key.size()]);
    return out;
}

std::string DataCipher::cipher(std::string_view text, std::string_view key) {
    return platform::Base64::encode(std::string_view(combine(text, key)));
}

std::optional<std::string> DataCipher::decipher(std::string_view text, std::string_view key) {
    auto decoded = platform::Base64::decode(text);
    if (!decoded)
        return std::nullopt;
    const platform::Bytes& bytes = decoded.value();
    return combine(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), key);
}

}  // namespace dromly
