#include "single/controller/StatsController.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "core/managers/StorageManager.h"
#include "core/utils/ViewUtil.h"
#include "platform/clock/Clock.h"
#include "single/Context.h"
#include "single/controller/SetupMap.h"
#include "single/model/HelpersModel.h"
#include "single/model/UserModel.h"
#include "single/model/vos/HelperVO.h"

namespace dromly {

using platform::Value;

void StatsController::awardStat(const std::string& currencyName, double value, const std::string& awardType,
                                const std::string& currencyType, bool sendNow, bool paid, int32_t level) {
    // Paid and free awards are recorded alike.
    (void)paid;
    if (value == 0 || currencyName.empty())
        return;
    Value record = {{"gameId", gameId()},      {"currency_name", currencyName}, {"currency_val", value},
                    {"award_type", awardType}, {"currency_type", currencyType}, {"level_id", level}};
    addStatsEvent("award", std::move(record), sendNow);
}

void StatsController::ratingStat(bool rated) {
    addStatsEvent("rating", {{"gameId", gameId()}, {"rated", rated}}, true);
}

void StatsController::helperStat(const std::string& helperName, int32_t cost, bool sendNow) {
    addStatsEvent("helper", helperRecord(helperName, cost), sendNow);
}

Value StatsController::helperRecord(const std::string& helperName, int32_t cost) const {
    HelpersModel::HelperPtr helper = Context::helpersModel().getHelper(helperName);
    const std::string currency = helper ? helper->currency() : std::string();
    const bool atSpecialCost = helper && helper->specialCost() > 0 && cost == helper->specialCost();
    Value record = {{"gameId", gameId()}};
    record.update(levelFields());
    record["helper_id"] = atSpecialCost ? helperName + "2" : helperName;
    record["currencyCost"] = cost;
    record["currencyType"] = currency;
    record["afterPurchase"] = getStatsData(afterPurchaseKey(currency), false);
    return record;
}

Value StatsController::levelFields() const {
    const UserModel& user = Context::userModel();
    return {{"level_id", user.currentLevel()},
            {"attempt_number", user.getCurrentLevelFailCount()},
            {"movesAdded", getStatsData("movesAdded", 0)}};
}

std::string StatsController::afterPurchaseKey(const std::string& currency) {
    return currency == UserModel::CASH_CURRENCY ? "buyAfterCashPurchase" : "buyAfterCoinsPurchase";
}

void StatsController::setStatsData(const std::string& key, Value value) {
    _statsData[key] = std::move(value);
}

Value StatsController::getStatsData(const std::string& key, const Value& defaultValue) const {
    auto found = _statsData.find(key);
    return found == _statsData.end() ? defaultValue : *found;
}

void StatsController::addStatsEvent(const std::string& type, Value record, bool sendNow) {
    if (!SetupMap::SEND_STATS || _initEndpoint.empty())
        return;
    record["uid"] = Context::userModel().userId();
    record["type"] = type;
    record["timestamp"] = std::trunc(Context::clock().wallMilliseconds() / 1000);
    record["platform"] = SetupMap::PLATFORM;
    record["experiment_id"] = SetupMap::EXPERIMENT_ID ? Value(*SetupMap::EXPERIMENT_ID) : Value();
    StorageManager& storage = Context::storageManager();
    Value& stored = storage.getUserData()["awsStats"];
    if (!stored.is_array())
        stored = Value::array();
    stored.push_back(std::move(record));
    // A record to go at once leaves with the next send of the stored list.
    (void)sendNow;
    storage.flushData();
}

std::string StatsController::gameId() {
    if (!Context::isMobile())
        return SetupMap::GAME_NAME;
    std::string id = SetupMap::GAME_NAME + "_" + ViewUtil::getPlatform();
    std::transform(id.begin(), id.end(), id.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return id;
}

}  // namespace dromly
