/*
 * Turns the text form of a cell list into cells and back. Parsing is all or nothing: one malformed
 * entry discards the whole list, while empty text gives an empty list rather than none.
 */
#include "core/utils/CellList.h"

#include <charconv>
#include <sstream>

#include "core/utils/StringUtil.h"

namespace dromly {

namespace {

std::optional<int32_t> wholeNumber(const std::string& text) {
    const std::string digits = StringUtil::trim(text);
    int32_t value = 0;
    const char* end = digits.data() + digits.size();
    // Parsing stops at the first character that is no digit, so the end check is what rejects "3x"
    // and "3.5". A leading minus is accepted, a plus is not, and a number too large for 32 bits
    // comes back as an error.
    auto [at, error] = std::from_chars(digits.data(), end, value);
    if (digits.empty() || error != std::errc() || at != end)
        return std::nullopt;
    return value;
}

}  // namespace

std::optional<std::vector<Cell>> CellList::parse(const std::string& text) {
    std::vector<Cell> cells;
    std::istringstream list(text);
    std::string entry;
    while (std::getline(list, entry, ';')) {
        if (StringUtil::trim(entry).empty())
            continue;
        std::string booster;
        if (const auto colon = entry.find(':'); colon != std::string::npos) {
            booster = StringUtil::trim(entry.substr(0, colon));
            if (booster.empty())
                return std::nullopt;
            // Only the first colon splits off the name; a second one stays in the column text and
            // fails there as a number.
            entry = entry.substr(colon + 1);
        }
        const auto comma = entry.find(',');
        if (comma == std::string::npos)
            return std::nullopt;
        const auto column = wholeNumber(entry.substr(0, comma));
        const auto row = wholeNumber(entry.substr(comma + 1));
        if (!column || !row)
            return std::nullopt;
        cells.push_back({*column, *row, std::move(booster)});
    }
    return cells;
}

std::string CellList::text(const std::vector<Cell>& cells) {
    std::ostringstream text;
    // The separator goes before each entry but the first, giving "1,2;booster1:3,4".
    for (std::size_t i = 0; i < cells.size(); ++i)
        text << (i > 0 ? ";" : "") << (cells[i].booster.empty() ? "" : cells[i].booster + ":")
             << cells[i].column << ',' << cells[i].row;
    return text.str();
}

}  // namespace dromly
