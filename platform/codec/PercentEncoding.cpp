/*
 * Escapes text one byte at a time, so a multi-byte UTF-8 character becomes several escapes: "é"
 * gives "%C3%A9".
 */
#include "platform/codec/PercentEncoding.h"

namespace platform {

std::string PercentEncoding::encode(std::string_view text, std::string_view keep, bool spaceAsPlus) {
    static const char* HEX = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                     keep.find(static_cast<char>(c)) != std::string_view::npos;
        // `keep` is tested before the space rule, so a space listed there stays a space even with
        // `spaceAsPlus`.
        if (plain) {
            out += static_cast<char>(c);
        } else if (c == ' ' && spaceAsPlus) {
            out += '+';
        } else {
            out += '%';
            out += HEX[c >> 4];
            out += HEX[c & 15];
        }
    }
    return out;
}

}  // namespace platform
