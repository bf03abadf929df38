#include "platform/codec/Utf8.h"

#include <unicode/ubrk.h>
#include <unicode/ustring.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

namespace {

std::u16string toUtf16(std::string_view text) {
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strFromUTF8(nullptr, 0, &length, text.data(), static_cast<int32_t>(text.size()), &status);
    std::u16string out(static_cast<std::size_t>(length), u'\0');
    status = U_ZERO_ERROR;
    u_strFromUTF8(out.data(), length, nullptr, text.data(), static_cast<int32_t>(text.size()), &status);
    return U_SUCCESS(status) ? out : std::u16string();
}

std::string toUtf8(const std::u16string& text) {
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strToUTF8(nullptr, 0, &length, text.data(), static_cast<int32_t>(text.size()), &status);
    std::string out(static_cast<std::size_t>(length), '\0');
    status = U_ZERO_ERROR;
    u_strToUTF8(out.data(), length, nullptr, text.data(), static_cast<int32_t>(text.size()), &status);
    return U_SUCCESS(status) ? out : std::string();
}

// The first user-perceived character: a base letter with its combining marks.
std::u16string firstCharacter(const std::u16string& text) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UBreakIterator, decltype(&ubrk_close)> characters(
        ubrk_open(UBRK_CHARACTER, "", text.data(), static_cast<int32_t>(text.size()), &status), &ubrk_close);
    if (U_FAILURE(status))
        return text.substr(0, 1);
    int32_t end = ubrk_following(characters.get(), 0);
    return text.substr(0, end == UBRK_DONE ? text.size() : static_cast<std::size_t>(end));
}

}  // namespace

std::string Utf8::capitalInitial(std::string_view text, const std::string& language) {
    const std::u16string initial = firstCharacter(toUtf16(repaired(text)));
    if (initial.empty())
        return "";
    // Title case, not upper case: an initial keeps the accent a capitalised
    // Greek word keeps ("Ά"), where Greek upper case drops it.
    std::vector<UChar> capital(initial.size() * 4 + 4);
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = u_strToTitle(capital.data(), static_cast<int32_t>(capital.size()), initial.data(),
                                  static_cast<int32_t>(initial.size()), nullptr, language.c_str(), &status);
    if (U_FAILURE(status))
        return toUtf8(initial);
    return toUtf8(std::u16string(capital.begin(), capital.begin() + length));
}

bool Utf8::valid(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        std::size_t length = sequenceLength(text, at);
        if (length == 0) {
            return false;
        }
        at += length;
    }
    return true;
}

std::string Utf8::repaired(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        std::size_t length = sequenceLength(text, at);
        if (length == 0) {
            out += "\xEF\xBF\xBD";
            ++at;
        } else {
            out.append(text.substr(at, length));
            at += length;
        }
    }
    return out;
}

std::size_t Utf8::sequenceLength(std::string_view text, std::size_t at) {
    auto lead = static_cast<std::uint8_t>(text[at]);
    if (lead < 0x80) {
        return 1;
    }
    std::size_t length = 0;
    std::uint32_t code = 0;
    std::uint32_t smallest = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, code = lead & 0x1F, smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, code = lead & 0x0F, smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, code = lead & 0x07, smallest = 0x10000;
    } else {
        return 0;
    }
    if (text.size() - at < length) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        auto next = static_cast<std::uint8_t>(text[at + i]);
        if ((next & 0xC0) != 0x80) {
            return 0;
        }
        code = (code << 6) | (next & 0x3F);
    }
    bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    if (code < smallest || code > 0x10FFFF || surrogate) {
        return 0;
    }
    return length;
}

}  // namespace platform
