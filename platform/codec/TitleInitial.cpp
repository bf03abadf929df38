/*
 * Produces the title-case first character of a text, together with the combining marks that belong
 * to it. The first code point is decoded from UTF-8, looked up among the letters that widen to
 * several code points, and otherwise mapped one to one by script and encoded again. The mappings
 * are built in as ranges and exceptions, so the result does not depend on the system locale. Input
 * is expected to be well-formed UTF-8.
 */
#include "platform/codec/TitleInitial.h"

#include <cstdint>

namespace platform {

namespace {

// Decodes the code point at `at` of well-formed UTF-8 and moves past it.
char32_t decode(std::string_view text, std::size_t& at) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(at);
    int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // A sequence cut off by the end of the text gives U+FFFD and moves `at` to the end, so a loop
    // over the text still finishes.
    if (at + static_cast<std::size_t>(length) > text.size()) {
        at = text.size();
        return 0xFFFD;
    }
    // The mask drops the length bits of the lead byte: 0x1F, 0x0F or 0x07 for 2, 3 or 4 bytes. C3
    // A9 gives 3, then 3 << 6 | 0x29 = 0xE9.
    char32_t code = length == 1 ? lead : lead & (0xFF >> (length + 1));
    for (int i = 1; i < length; ++i)
        code = (code << 6) | (byte(at + static_cast<std::size_t>(i)) & 0x3F);
    at += static_cast<std::size_t>(length);
    return code;
}

// The reverse of decode: the lead byte carries the length and the top bits, each following byte
// six more.
void encode(char32_t code, std::string& out) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

bool within(char32_t code, char32_t first, char32_t last) {
    return code >= first && code <= last;
}

// Blocks where each capital is followed by its small letter.
bool inPairedBlock(char32_t code) {
    // Each range starts on an even code and its capitals are even, so clearing the lowest bit
    // gives the capital: 0x0101 becomes 0x0100, and a capital stays itself.
    return within(code, 0x0100, 0x0137) || within(code, 0x014A, 0x0177) || within(code, 0x01DE, 0x01EF) ||
           within(code, 0x01F8, 0x021F) || within(code, 0x0222, 0x0233) || within(code, 0x0460, 0x0481) ||
           within(code, 0x048A, 0x04BF) || within(code, 0x04D0, 0x052F) || within(code, 0x1E00, 0x1E95) ||
           within(code, 0x1EA0, 0x1EFF);
}

// Blocks where each small letter is followed by its capital.
bool inOffsetPairedBlock(char32_t code) {
    // Here the capitals are the odd codes, so an even code steps back by one: 0x013A becomes
    // 0x0139.
    return within(code, 0x0139, 0x0148) || within(code, 0x0179, 0x017E) || within(code, 0x01CD, 0x01DC) ||
           within(code, 0x04C1, 0x04CE);
}

char32_t latinTitle(char32_t code) {
    if (within(code, 'a', 'z'))
        return code - 0x20;
    // 0x00F7 is the division sign, which sits among the letters but has no case.
    if (within(code, 0x00E0, 0x00FE) && code != 0x00F7)
        return code - 0x20;
    // These exceptions must come before the pair rules: dotless i, 0x0131, lies in a paired block
    // and would otherwise become 0x0130.
    switch (code) {
        case 0x00B5:
            return 0x039C;  // micro sign
        case 0x00FF:
            return 0x0178;
        case 0x0131:
            return 'I';  // dotless i
        case 0x017F:
            return 'S';  // long s
        case 0x0180:
            return 0x0243;
        // These digraphs have a title form of their own, with only the first part capital, so the
        // small and the all-capital form both lead to the middle code.
        case 0x01C4:
        case 0x01C5:
        case 0x01C6:
            return 0x01C5;  // dž
        case 0x01C7:
        case 0x01C8:
        case 0x01C9:
            return 0x01C8;  // lj
        case 0x01CA:
        case 0x01CB:
        case 0x01CC:
            return 0x01CB;  // nj
        case 0x01F1:
        case 0x01F2:
        case 0x01F3:
            return 0x01F2;  // dz
        case 0x01DD:
            return 0x018E;
        case 0x01F5:
            return 0x01F4;
        default:
            break;
    }
    if (inPairedBlock(code))
        return code & ~char32_t{1};
    if (inOffsetPairedBlock(code))
        return (code & 1) ? code : code - 1;
    return code;
}

char32_t greekTitle(char32_t code) {
    // 0x03C2 is left out because subtracting 0x20 would give 0x03A2, which is no letter; the
    // switch sends it to the ordinary capital sigma.
    if (within(code, 0x03B1, 0x03C1) || within(code, 0x03C3, 0x03CB))
        return code - 0x20;
    switch (code) {
        case 0x03C2:
            return 0x03A3;  // final sigma
        case 0x03AC:
            return 0x0386;
        case 0x03AD:
            return 0x0388;
        case 0x03AE:
            return 0x0389;
        case 0x03AF:
            return 0x038A;
        case 0x03CC:
            return 0x038C;
        case 0x03CD:
            return 0x038E;
        case 0x03CE:
            return 0x038F;
        default:
            return code;
    }
}

char32_t cyrillicTitle(char32_t code) {
    if (within(code, 0x0430, 0x044F))
        return code - 0x20;
    // This row lies 0x50 above its capitals: 0x0451 becomes 0x0401.
    if (within(code, 0x0450, 0x045F))
        return code - 0x50;
    // Its capital is not a neighbour, so neither pair rule can find it.
    if (code == 0x04CF)
        return 0x04C0;
    if (inPairedBlock(code))
        return code & ~char32_t{1};
    if (inOffsetPairedBlock(code))
        return (code & 1) ? code : code - 1;
    return code;
}

// Letters whose title case is more than one code point: the sharp s
// starts a word as "Ss".
std::string_view wideTitle(char32_t letter) {
    // titleCase returns a single code point and cannot express these, so `of` asks here first; an
    // empty result means the letter has a one-to-one mapping.
    switch (letter) {
        case 0x00DF:
            return "Ss";
        case 0x0149:
            return "\u02BCN";
        case 0x01F0:
            return "J\u030C";
        case 0x0390:
            return "\u0399\u0308\u0301";
        case 0x03B0:
            return "\u03A5\u0308\u0301";
        default:
            return {};
    }
}

}  // namespace

char32_t TitleInitial::titleCase(char32_t letter, const std::string& language) {
    // Turkish and Azerbaijani keep the dot on the capital. This has to precede latinTitle, which
    // would give a plain 'I'. The language is compared whole, as a bare two-letter code.
    if (letter == 'i' && (language == "tr" || language == "az"))
        return 0x0130;
    if (letter < 0x0370)
        return latinTitle(letter);
    if (letter < 0x0400)
        return greekTitle(letter);
    if (letter < 0x0530)
        return cyrillicTitle(letter);
    if (within(letter, 0x1E00, 0x1EFF))
        return latinTitle(letter);
    // Letters of other scripts, and signs without case, come back unchanged.
    return letter;
}

// Combining marks, variation selectors and the zero-width joiner. The joiner counts, but not the
// character after it.
bool TitleInitial::extendsCharacter(char32_t code) {
    return within(code, 0x0300, 0x036F) || within(code, 0x0483, 0x0489) || within(code, 0x1AB0, 0x1AFF) ||
           within(code, 0x1DC0, 0x1DFF) || within(code, 0x20D0, 0x20FF) || within(code, 0xFE00, 0xFE0F) ||
           within(code, 0xFE20, 0xFE2F) || code == 0x200D;
}

std::string TitleInitial::of(std::string_view text, const std::string& language) {
    if (text.empty())
        return "";
    std::size_t at = 0;
    std::string out;
    char32_t first = decode(text, at);
    if (std::string_view wide = wideTitle(first); !wide.empty())
        out = wide;
    else
        encode(titleCase(first, language), out);
    // Keeps a decomposed letter whole: "e" followed by U+0301 becomes "E" followed by U+0301.
    // Decoding moves `next`, not `at`, so the first code point that does not belong is left out.
    while (at < text.size()) {
        std::size_t next = at;
        if (!extendsCharacter(decode(text, next)))
            break;
        out.append(text.substr(at, next - at));
        at = next;
    }
    return out;
}

}  // namespace platform
