/*
 * Compares the address with the scheme byte by byte, lowering only the address, so a scheme given
 * in capitals never matches.
 */
#include "platform/codec/UrlScheme.h"

#include <cctype>

namespace platform {

bool UrlScheme::matches(std::string_view url, std::string_view scheme) {
    if (url.size() < scheme.size())
        return false;
    for (std::size_t i = 0; i < scheme.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i])
            return false;
    }
    return true;
}

}  // namespace platform
