#include <unicode/ubrk.h>
#include <unicode/ustring.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/codec/Utf8.h"

// The desktop's capital initials come from ICU; the web build, which has no
// ICU, has its own form in platform/web.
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

}  // namespace platform
