#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace dromly {

// The request cipher: every byte of the UTF-8 text combined by exclusive or
// with the key byte at the same position (the key repeated end to end), then
// Base64. It hides the wire text from a casual look; it is not encryption.
class DataCipher {
public:
    static std::string cipher(std::string_view text, std::string_view key);
    // nullopt when the text is not Base64.
    static std::optional<std::string> decipher(std::string_view text, std::string_view key);

private:
    // An empty key leaves the bytes as they are.
    static std::string combine(std::string_view bytes, std::string_view key);
};

}  // namespace dromly
