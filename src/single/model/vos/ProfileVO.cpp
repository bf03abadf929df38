/*
 * Reads the player's profile from a loosely typed record and writes it back in the same shape.
 * Each key is checked on its own, so a bad one leaves only its own member at the default. What
 * toObject writes, fromObject accepts, including the null that stands for no sale.
 */
#include "single/model/vos/ProfileVO.h"

#include "core/utils/LogUtil.h"
#include "core/utils/ObjectUtil.h"
#include "core/utils/ValueConvert.h"
#include "core/vos/FieldTable.h"

namespace dromly {

namespace {

using platform::Value;

const char* const LOG_KEY = "ProfileVO";

// Sale ids are numbers on the server and text in the catalogue; both name
// the same deal.
std::optional<std::string> saleIdOf(const Value& value) {
    // Whole numbers become text, so 7 and "7" compare equal afterwards. Other kinds, fractions
    // included, give no id.
    if (value.is_string())
        return value.get<std::string>();
    if (value.is_number_integer())
        return std::to_string(value.get<int64_t>());
    return std::nullopt;
}

std::optional<ProfileVO::SpecialSale> saleOf(const Value& value) {
    // Null is the normal way to say that no sale is running, so it is not logged as malformed.
    if (value.is_null())
        return std::nullopt;
    const auto saleId = value.is_object() ? saleIdOf(ObjectUtil::member(value, "saleId")) : std::nullopt;
    const Value& cooldown = ObjectUtil::member(value, "cooldown");
    // A sale needs both parts; one without a usable id or cooldown is dropped whole rather than
    // kept half filled.
    if (!saleId || !ValueKinds::isNumberLike(cooldown)) {
        LogUtil::log(LOG_KEY, "the special sale of the profile is malformed and is dropped");
        return std::nullopt;
    }
    return ProfileVO::SpecialSale{*saleId, ValueConvert::toInt32(ValueConvert::toNumber(cooldown))};
}

}  // namespace

ProfileVO ProfileVO::fromObject(const Value& source) {
    ProfileVO profile;
    // A null source gives the empty profile silently; only a source of another wrong kind is
    // logged.
    if (!source.is_object()) {
        if (!source.is_null())
            LogUtil::log(LOG_KEY, "the profile is not a record; an empty one is used");
        return profile;
    }
    const Value& cooldown = ObjectUtil::member(source, "tournamentCooldown");
    if (ValueKinds::isNumberLike(cooldown))
        profile.tournamentCooldown = ValueConvert::toInt32(ValueConvert::toNumber(cooldown));
    const Value& trophies = ObjectUtil::member(source, "trophies");
    if (trophies.is_array()) {
        for (const Value& trophy : trophies) {
            // Bad entries are skipped one by one: [4, 2.5, 9] keeps 4 and 9 in their order.
            if (trophy.is_number_integer())
                profile.trophies.push_back(ValueConvert::toInt32(ValueConvert::toNumber(trophy)));
            else
                LogUtil::log(LOG_KEY, "a trophy id is not a whole number and is dropped");
        }
    }
    profile.specialSale = saleOf(ObjectUtil::member(source, "specialSale"));
    return profile;
}

Value ProfileVO::toObject() const {
    // Starts as an explicit array so that a profile without trophies writes an empty list, not
    // null.
    Value trophyList = Value::array();
    for (int32_t trophy : trophies)
        trophyList.push_back(trophy);
    Value sale = nullptr;
    if (specialSale)
        sale = {{"saleId", specialSale->saleId}, {"cooldown", specialSale->cooldown}};
    return {{"tournamentCooldown", tournamentCooldown}, {"trophies", trophyList}, {"specialSale", sale}};
}

}  // namespace dromly
