/*
 * Turns raw texts, seconds, numbers and store prices into the form shown or compared, and reads
 * numbers back out of them. The functions keep no state here and hand back new strings, so they
 * can be called in any order. Prices share one path: the text is trimmed, keepOnly splits off the
 * amount characters, decimalMark picks the decimal separator, and leadingNumber reads what is left
 * once the grouping marks are gone. leadingNumber finds where the number ends and leaves the
 * conversion to ValueConvert::parseNumber, which accepts a text only when all of it is a number.
 */
#include "core/utils/StringUtil.h"

#include <cctype>
#include <cmath>
#include <limits>
#include <vector>

#include "core/utils/MathUtil.h"
#include "core/utils/RandomSource.h"
#include "core/utils/ValueConvert.h"
#include "platform/codec/Utf8.h"

namespace dromly {

namespace {

constexpr const char* RANDOM_CHARACTERS = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
// Must equal the length of RANDOM_CHARACTERS (26 + 26 + 10), since getRandomString scales its
// index by it.
constexpr int RANDOM_CHARACTER_COUNT = 62;

// The cast matters where char is signed: bytes from 128 up, as in UTF-8 letters, would be negative
// there and count as blanks.
bool isBlank(char c) {
    return static_cast<unsigned char>(c) <= 32;
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Works byte by byte. toupper is undefined for negative values other than EOF, hence the cast to
// unsigned char.
std::string upperCased(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Pads numbers below 10 and leaves longer ones whole. Expects n to be 0 or more, as the zero would
// land in front of a minus sign.
std::string twoDigits(int64_t n) {
    return (n < 10 ? "0" : "") + std::to_string(n);
}

// With the flag set it keeps digits, minus, point and comma; without it, the rest except spaces.
// "$1,234.56" thus splits into "1,234.56" and "$". The bytes of a multi-byte symbol are all
// outside ASCII, so they stay together.
std::string keepOnly(const std::string& text, bool keepAmountCharacters) {
    std::string kept;
    for (char c : text) {
        bool amount = isDigit(c) || c == '-' || c == '.' || c == ',';
        if (amount == keepAmountCharacters && (keepAmountCharacters || c != ' '))
            kept += c;
    }
    return kept;
}

std::string withoutAll(std::string text, char c) {
    std::string result;
    for (char ch : text) {
        if (ch != c)
            result += ch;
    }
    return result;
}

// Which separator of a price is its decimal point: a point or a comma with one
// or two digits after it.
enum class DecimalMark { None, Point, Comma, Neither };

DecimalMark decimalMark(const std::string& kept) {
    // Signed positions, because length - 3 drops below 0 for short texts and would wrap around as
    // a size_t.
    auto point = static_cast<long>(kept.find('.') == std::string::npos ? -1 : kept.find('.'));
    auto comma = static_cast<long>(kept.find(',') == std::string::npos ? -1 : kept.find(','));
    auto length = static_cast<long>(kept.size());
    if (point < 0 && comma < 0)
        return DecimalMark::None;
    // The first point decides. In "1,234.56" (length 8) it sits at 5, at least 5 and below 7, so
    // it is the decimal point. In "1.234.567" (length 9) it sits at 1 and is taken for grouping.
    if (point >= length - 3 && point < length - 1)
        return DecimalMark::Point;
    if (comma >= length - 3 && comma < length - 1)
        return DecimalMark::Comma;
    // "1,234" ends here: three digits follow its comma, so the comma groups thousands.
    return DecimalMark::Neither;
}

// An integer read from the start of a text; NaN when it does not start with one.
double leadingInteger(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    double sign = 1;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        sign = text[i] == '-' ? -1 : 1;
        ++i;
    }
    if (i >= text.size() || !isDigit(text[i]))
        return std::numeric_limits<double>::quiet_NaN();
    double value = 0;
    // Stops at the first character that is no digit, so "680b" gives 680.
    for (; i < text.size() && isDigit(text[i]); ++i)
        value = value * 10 + (text[i] - '0');
    return sign * value;
}

// Cuts out the first occurrence and leaves later ones in place.
std::string withoutFirst(const std::string& text, const std::string& part) {
    size_t at = part.empty() ? std::string::npos : text.find(part);
    if (at == std::string::npos)
        return text;
    return text.substr(0, at) + text.substr(at + part.size());
}

}  // namespace

bool StringUtil::stringsAreEqual(const std::string& a, const std::string& b, bool caseSensitive) {
    return caseSensitive ? a == b : upperCased(a) == upperCased(b);
}

std::string StringUtil::getRandomString(int length) {
    std::string text;
    for (int i = 0; i < length; ++i) {
        // A random number from 0 to below 1 gives an index from 0 to 61; 0.5 gives 31, the letter
        // "F".
        auto index = static_cast<int>(std::floor(RandomSource::random() * RANDOM_CHARACTER_COUNT));
        text += RANDOM_CHARACTERS[index];
    }
    return text;
}

std::string StringUtil::ltrim(const std::string& text) {
    size_t start = 0;
    while (start < text.size() && isBlank(text[start]))
        ++start;
    return text.substr(start);
}

std::string StringUtil::rtrim(const std::string& text) {
    size_t end = text.size();
    while (end > 0 && isBlank(text[end - 1]))
        --end;
    return text.substr(0, end);
}

std::string StringUtil::trim(const std::string& text) {
    return ltrim(rtrim(text));
}

std::string StringUtil::remove(const std::string& text, const std::string& part) {
    return replace(text, part, "");
}

// Goes through the text once from the left and does not search what it has inserted, so a
// replacement may contain the part itself. "aaa" with "aa" replaced by "b" gives "ba".
std::string StringUtil::replace(const std::string& text, const std::string& part,
                                const std::string& replacement) {
    // An empty part is found at any position without moving the search on, so the loop below would
    // not end.
    if (part.empty())
        return text;
    std::string result;
    size_t from = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, from)) {
        result += text.substr(from, at - from) + replacement;
        from = at + part.size();
    }
    return result + text.substr(from);
}

// "a&b<c" becomes "a|amp|b<c", then "a|amp|b&lt;c", and at last "a&amp;b&lt;c". The marker has to
// be resolved last.
std::string StringUtil::escapeHTMLText(const std::string& text) {
    // The ampersands go through a marker so the entities written next are not
    // escaped again.
    std::string result = replace(text, "&", "|amp|");
    result = replace(result, "<", "&lt;");
    result = replace(result, ">", "&gt;");
    result = replace(result, "'", "&apos;");
    result = replace(result, "\"", "&quot;");
    return replace(result, "|amp|", "&amp;");
}

std::string StringUtil::stripHtml(const std::string& text) {
    std::string result;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            // A "<" that meets a line break or the end of the text before a ">" is ordinary text
            // and is kept, as in "1 < 2".
            size_t close = text.find_first_of(">\n\r", i + 1);
            if (close != std::string::npos && text[close] == '>') {
                i = close + 1;
                continue;
            }
        }
        result += text[i++];
    }
    return result;
}

std::string StringUtil::capitalize(const std::string& text) {
    if (text.empty())
        return text;
    std::string result = text;
    result[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(result[0])));
    return result;
}

std::string StringUtil::formatTime(int32_t seconds, const std::string& pattern) {
    const int64_t t = seconds;
    // Rounds down rather than toward zero, which keeps the remainders taken below at 0 or above.
    auto floorDiv = [](int64_t a, int64_t b) {
        return static_cast<int64_t>(std::floor(static_cast<double>(a) / b));
    };
    const int64_t weeks = floorDiv(t, 604800);
    const int64_t days = floorDiv(t, 86400);
    // From here on the hours count within the day; whole days are held in days alone.
    int64_t rest = t - days * 86400;
    const int64_t hours = floorDiv(rest, 3600);
    rest -= hours * 3600;
    const int64_t minutes = floorDiv(rest, 60);
    const int64_t secs = rest - minutes * 60;

    // 700000 seconds give "1w". Below an hour the call passes itself a clock format: 754 gives
    // "12:34" and 45 gives "45". Nothing left gives an empty text.
    if (pattern == LIVES_FORMAT) {
        if (weeks > 0)
            return std::to_string(weeks) + "w";
        if (days > 0)
            return std::to_string(days) + "d";
        if (hours > 0)
            return std::to_string(hours) + "h";
        if (minutes > 0)
            return formatTime(seconds, MM_SS_FORMAT);
        if (secs > 0)
            return formatTime(seconds, SS_FORMAT);
        return "";
    }
    if (pattern == HH_MM_SS_FORMAT)
        return twoDigits(hours) + ":" + twoDigits(minutes) + ":" + twoDigits(secs);
    // Hours show up when there are some, and unpadded: 3725 gives "1:02:05", 125 gives "02:05".
    if (pattern == MM_SS_FORMAT) {
        std::string prefix = hours > 0 ? std::to_string(hours) + ":" : "";
        return prefix + twoDigits(minutes) + ":" + twoDigits(secs);
    }
    // Grows to the left as needed, all parts padded: 5 gives "05", 65 "01:05" and 3725 "01:02:05".
    if (pattern == SS_FORMAT) {
        std::string prefix;
        if (hours > 0) {
            prefix = twoDigits(hours) + ":" + twoDigits(minutes) + ":";
        } else if (minutes > 0) {
            prefix = twoDigits(minutes) + ":";
        }
        return prefix + twoDigits(secs);
    }
    return "";
}

std::string StringUtil::addDigitSeparators(const platform::Value& value, const std::string& separator) {
    const std::string text = ValueConvert::textForm(value);
    std::string result;
    for (size_t i = 0; i < text.size(); ++i) {
        // Counts characters from the right, whatever they are. In "1234567" a separator goes in
        // where 6 and 3 characters remain, giving "1,234,567".
        if (i > 0 && (text.size() - i) % 3 == 0)
            result += separator;
        result += text[i];
    }
    return result;
}

std::string StringUtil::wholeNumberWithSeparators(int64_t number, const std::string& separator) {
    // The sign is taken off first because addDigitSeparators would count it as a character and
    // turn "-100" into "-,100".
    const std::string digits = addDigitSeparators(std::to_string(number < 0 ? -number : number), separator);
    return number < 0 ? "-" + digits : digits;
}

// Both limits are exclusive, so 1000 stays "1000". Negative numbers are written out in full.
std::string StringUtil::compressNumber(int32_t n) {
    if (n > 1000000)
        return ValueConvert::numberText(MathUtil::roundNumber(n / 1000000.0, 1)) + "M";
    if (n > 1000)
        return ValueConvert::numberText(MathUtil::roundNumber(n / 1000.0, 1)) + "k";
    return std::to_string(n);
}

std::string StringUtil::addLeadingZero(double n) {
    return (n > -1 && n < 10 ? "0" : "") + ValueConvert::numberText(n);
}

std::string StringUtil::addLeadingZeros(uint32_t value, int places) {
    std::string text = std::to_string(value);
    // Compared as int, so that places of 0 or less leave the text alone. 7 with 3 places gives
    // "007"; 1234 with 3 stays "1234".
    if (static_cast<int>(text.size()) < places)
        text.insert(0, static_cast<size_t>(places) - text.size(), '0');
    return text;
}

std::string StringUtil::extractCurrency(const std::string& price) {
    return trim(keepOnly(trim(price), false));
}

std::string StringUtil::getCurrencyCode(const std::string& symbol) {
    if (symbol == "$")
        return "USD";
    if (symbol == "\u20AC")
        return "EUR";
    if (symbol == "\u00A3")
        return "GBP";
    if (symbol == "\u00A5")
        return "JPY";
    // Anything else is passed through, so a text that is already a code comes back as it is.
    return symbol;
}

// "$1,234.56" loses its comma and reads 1234.56. "1.234,56 €" loses its point, then its comma
// becomes a point, giving the same number. A price without digits gives NaN.
double StringUtil::extractAmount(const std::string& price) {
    std::string kept = keepOnly(trim(price), true);
    switch (decimalMark(kept)) {
        case DecimalMark::None:
            return leadingNumber(kept);
        case DecimalMark::Point:
            return leadingNumber(withoutAll(kept, ','));
        case DecimalMark::Comma: {
            std::string text = withoutAll(kept, '.');
            text[text.find(',')] = '.';
            return leadingNumber(text);
        }
        case DecimalMark::Neither:
            break;
    }
    // With no decimal part both marks are grouping, so "1,234" reads 1234.
    return leadingNumber(withoutAll(withoutAll(kept, '.'), ','));
}

std::string StringUtil::getDecimalPoint(const std::string& price) {
    return decimalMark(keepOnly(trim(price), true)) == DecimalMark::Comma ? "," : ".";
}

bool StringUtil::isCurrencyBeforeAmount(const std::string& price) {
    // rfind from position 0 tests for a prefix without searching further: "$5" is true, "5 €"
    // false.
    return trim(price).rfind(extractCurrency(price), 0) == 0;
}

// The fraction is cut toward zero, so "USD9.99" with "USD" gives "USD9". A rest that is not a
// number as a whole becomes 0.
std::string StringUtil::roundCurrency(const std::string& price, const std::string& currencyCode) {
    double amount = ValueConvert::parseNumber(withoutFirst(price, currencyCode));
    return currencyCode + std::to_string(ValueConvert::toInt32(amount));
}

double StringUtil::getVersionNumber(const std::string& version) {
    // "ver" has to go before "v", else "ver2.3.4" would be left as "er2.3.4" and read as NaN.
    std::string text = trim(withoutFirst(withoutFirst(version, "ver"), "v"));
    std::vector<std::string> parts;
    size_t from = 0;
    for (size_t at = text.find('.'); at != std::string::npos; at = text.find('.', from)) {
        parts.push_back(text.substr(from, at - from));
        from = at + 1;
    }
    parts.push_back(text.substr(from));
    // Weights of 1000000, 1000 and 1 keep versions in order as long as the second and third parts
    // stay below 1000: "2.3.4" gives 2003004. A part without a leading number makes the result
    // NaN; parts after the third are ignored.
    double number = leadingInteger(parts[0]) * 1000000;
    if (parts.size() > 1)
        number += leadingInteger(parts[1]) * 1000;
    if (parts.size() > 2)
        number += leadingInteger(parts[2]);
    return number;
}

// Drops the last part only, so "10.0.680" gives "10.0"; without a point the result is empty.
std::string StringUtil::getMajorVersion(const std::string& version) {
    size_t last = version.rfind('.');
    return last == std::string::npos ? "" : version.substr(0, last);
}

std::string StringUtil::getFirstNameAndLastShort(const std::optional<std::string>& fullName,
                                                 const std::string& language) {
    if (!fullName || fullName->empty())
        return "";
    size_t blank = fullName->find(' ');
    if (blank == std::string::npos)
        return *fullName;
    std::string first = fullName->substr(0, blank);
    // The second word ends at the next space, so further words are left out: "Anna Maria Smith"
    // gives an initial for "Maria".
    size_t secondEnd = fullName->find(' ', blank + 1);
    std::string second = fullName->substr(
        blank + 1, secondEnd == std::string::npos ? std::string::npos : secondEnd - blank - 1);
    return first + " " + platform::Utf8::capitalInitial(second, language);
}

std::string StringUtil::joinPath(const std::string& base, const std::string& path) {
    if (base.empty())
        return path;
    const size_t baseEnd = base.find_last_not_of('/');
    const size_t pathStart = path.find_first_not_of('/');
    // A base of slashes only is the root.
    const std::string head = baseEnd == std::string::npos ? "" : base.substr(0, baseEnd + 1);
    return head + "/" + (pathStart == std::string::npos ? "" : path.substr(pathStart));
}

double StringUtil::leadingNumber(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    size_t start = i;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        ++i;
    // The length takes in the sign, if there is one, so "-Infinity" is handed on whole.
    if (text.compare(i, 8, "Infinity") == 0)
        return ValueConvert::parseNumber(text.substr(start, i - start + 8));
    // Digits are counted on both sides of the point, so "5." and ".5" are numbers while "." alone
    // is not.
    size_t digits = 0;
    while (i < text.size() && isDigit(text[i]))
        ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && isDigit(text[i]))
            ++i, ++digits;
    }
    if (digits == 0)
        return std::numeric_limits<double>::quiet_NaN();
    size_t end = i;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        size_t j = i + 1;
        if (j < text.size() && (text[j] == '-' || text[j] == '+'))
            ++j;
        // An exponent belongs to the number only when digits follow: "2e3" is read whole, "2em"
        // stops after the "2".
        if (j < text.size() && isDigit(text[j])) {
            while (j < text.size() && isDigit(text[j]))
                ++j;
            end = j;
        }
    }
    return ValueConvert::parseNumber(text.substr(start, end - start));
}

}  // namespace dromly
