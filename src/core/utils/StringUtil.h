#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/value/Value.h"

namespace dromly {

// Texts: trimming, escaping, and the time, number, price and version formats
// the screens show and the loading chain compares.
class StringUtil {
public:
    static inline const std::string SS_FORMAT = "ss";
    static inline const std::string MM_SS_FORMAT = "mmss";
    static inline const std::string HH_MM_SS_FORMAT = "hhmmss";
    static inline const std::string LIVES_FORMAT = "lives";

    static bool stringsAreEqual(const std::string& a, const std::string& b, bool caseSensitive);
    // Each character drawn from the random source out of a-z, A-Z and 0-9.
    static std::string getRandomString(int length);
    // Characters of code 32 or below count as blanks.
    static std::string trim(const std::string& text);
    static std::string ltrim(const std::string& text);
    static std::string rtrim(const std::string& text);
    static std::string remove(const std::string& text, const std::string& part);
    static std::string replace(const std::string& text, const std::string& part,
                               const std::string& replacement);
    static std::string escapeHTMLText(const std::string& text);
    // Removes every shortest run from "<" to the next ">" on the same line.
    static std::string stripHtml(const std::string& text);
    static std::string capitalize(const std::string& text);

    // A clock or countdown text of whole seconds; "lives" gives the largest
    // unit only ("1w", "2h") below which it falls back to minutes and seconds.
    static std::string formatTime(int32_t seconds, const std::string& pattern = MM_SS_FORMAT);
    // Separators every three characters from the right of the value's text.
    static std::string addDigitSeparators(const platform::Value& value, const std::string& separator = ",");
    // The same for a whole number, the sign kept in front of its digits
    // ("-100", "-1,200"), as a balance below 0 must read.
    static std::string wholeNumberWithSeparators(int64_t number, const std::string& separator = ",");
    // "1.5M", "1.9k"; 1000000 is "1000k" as the screens have always shown it.
    static std::string compressNumber(int32_t n);
    static std::string addLeadingZero(double n);
    static std::string addLeadingZeros(uint32_t value, int places);

    // Prices as the stores show them ("$1,234.56", "1.234,56 €").
    static std::string extractCurrency(const std::string& price);
    static std::string getCurrencyCode(const std::string& symbol);
    static double extractAmount(const std::string& price);
    static std::string getDecimalPoint(const std::string& price);
    static bool isCurrencyBeforeAmount(const std::string& price);
    static std::string roundCurrency(const std::string& price, const std::string& currencyCode);

    // "v10.0.680" gives 10000680, so versions compare as numbers.
    static double getVersionNumber(const std::string& version);
    static std::string getMajorVersion(const std::string& version);
    // "Anna élodie" gives "Anna É": the first word and the capital initial of
    // the second, cased by the rules of the language the game shows ("tr"
    // capitalises i as İ).
    static std::string getFirstNameAndLastShort(const std::optional<std::string>& fullName,
                                                const std::string& language = "");

    // An address below a base with exactly one slash between them, however
    // either is typed ("http://host/" and "/initGame" give
    // "http://host/initGame"); an empty base leaves the path as it is.
    static std::string joinPath(const std::string& base, const std::string& path);

    // The longest decimal number at the start of the text; NaN when there is none.
    static double leadingNumber(const std::string& text);
};

}  // namespace dromly
