#pragma once

#include <string>
#include <string_view>

namespace platform {

// Message digests as the server expects them: lower-case hexadecimal text.
class Digest {
public:
    static std::string md5Hex(std::string_view data);
    static std::string hmacSha256Hex(std::string_view key, std::string_view message);

private:
    static std::string hex(const unsigned char* bytes, unsigned int length);
};

}  // namespace platform
