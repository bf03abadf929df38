/*
 * Builds a booster record either from a positional table row or from a keyed object, and answers
 * questions about its parameters and modes. A row is first turned into a keyed object, so both
 * forms end up described by the same field table.
 */
#include "single/model/vos/HelperVO.h"

#include "core/utils/ValueConvert.h"

namespace dromly {

HelperVO HelperVO::fromRow(const platform::Value& row) {
    platform::Value source = platform::Value::object();
    // Position decides the key: a row of four values sets name, type, cost and currency. Anything
    // but an array leaves the object empty. `amount` and `cooldown` have no place in a row.
    if (row.is_array()) {
        for (std::size_t i = 0; i < ROW_FIELDS.size() && i < row.size(); ++i)
            source[ROW_FIELDS[i]] = row[i];
    }
    return make<HelperVO>(source);
}

int32_t HelperVO::intParam(const char* key) const {
    // `_params` stays null when a booster sets none, so its kind is checked before the lookup.
    if (!_params.is_object())
        return 0;
    auto found = _params.find(key);
    return found == _params.end() ? 0 : ValueConvert::toInt32(*found);
}

int32_t HelperVO::coolDownParam() const {
    return intParam("coolDown");
}

int32_t HelperVO::specialCost() const {
    return intParam("specialCost");
}

bool HelperVO::isOfferedIn(const std::string& mode) const {
    if (!_modes.is_array() || _modes.empty())
        return true;
    // Entries that are not strings are skipped, so a list holding nothing else offers the booster
    // in no mode.
    for (const auto& listed : _modes) {
        if (listed.is_string() && listed.get<std::string>() == mode)
            return true;
    }
    return false;
}

void HelperVO::fromObject(const platform::Value& source) {
    fieldTable().fillChecked(*this, source, "HelperVO");
}

const GenericVO::Fields& HelperVO::fieldTable() const {
    static const Fields table = Fields()
                                    .add("name", &HelperVO::_name)
                                    .add("type", &HelperVO::_type)
                                    .add("minLevel", &HelperVO::_minLevel)
                                    .add("cost", &HelperVO::_cost)
                                    .add("currency", &HelperVO::_currency)
                                    .add("allowAsGift", &HelperVO::_allowAsGift)
                                    .add("amount", &HelperVO::_amount)
                                    .add("cooldown", &HelperVO::_cooldown)
                                    .add("params", &HelperVO::_params)
                                    .add("modes", &HelperVO::_modes)
                                    .add("inPackage", &HelperVO::_inPackage);
    return table;
}

}  // namespace dromly
