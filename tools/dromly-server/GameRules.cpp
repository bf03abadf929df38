#include "GameRules.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <optional>
#include <set>

#include "PlayerStore.h"
#include "core/utils/ValueConvert.h"

namespace dromly::server {

namespace {

using platform::Value;

double number(const Value& object, const char* key, double fallback = 0) {
    if (!object.is_object())
        return fallback;
    auto it = object.find(key);
    if (it == object.end())
        return fallback;
    if (it->is_number())
        return it->get<double>();
    if (it->is_boolean())
        return it->get<bool>() ? 1 : 0;
    return fallback;
}

std::string text(const Value& object, const char* key) {
    if (!object.is_object())
        return "";
    auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return "";
    return it->is_string() ? it->get<std::string>() : it->dump();
}

bool flag(const Value& object, const char* key) {
    return number(object, key) != 0;
}

// A whole number as the client stores it: the fraction cut. Converting a
// real beyond the 64-bit range has no defined result, so such a value (only
// ever a stored one: requests are checked by `outOfRange`) saturates.
std::int64_t whole(double value) {
    constexpr double LIMIT = 9.2e18;
    if (!std::isfinite(value))
        return 0;
    return static_cast<std::int64_t>(std::clamp(value, -LIMIT, LIMIT));
}

// What the client's whole-number fields hold.
constexpr double INT32_LOW = -2147483648.0;
constexpr double INT32_HIGH = 2147483647.0;

bool fitsInt32(const Value& number) {
    if (number.is_number_unsigned())
        return number.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT32_HIGH);
    if (number.is_number_integer())
        return number.get<std::int64_t>() >= INT32_LOW && number.get<std::int64_t>() <= INT32_HIGH;
    double value = number.get<double>();
    return std::isfinite(value) && value >= INT32_LOW && value < INT32_HIGH + 1;
}

// The number fields the rules read from a call, each a whole number of the
// client's, and where awards and boosters sit inside one.
const std::set<std::string> WHOLE_FIELDS = {
    "amount",      "currencyAmount", "levelNo",          "score",    "stars",
    "fails",       "fuuu",           "chestNo",          "trophyId", "seed",
    "level_count", "end_game_level", "levels_remaining", "coins",    "cash",
    "lives"};
const char* const AWARDS = "awards_data";
const char* const AWARD_HELPERS = "helpers";
const char* const LIFE_REFILL = "lifeRefill";
const char* const LIFE_GIFT = "life";
// The boosters whose teaching package was given free, kept in the profile.
const char* const FREE_PACKAGES = "freePackages";
// A won level's life is still to come back, kept in the profile.
const char* const LIFE_BACK = "lifeBackDue";
// The placement whose paid video the lives bar tops up with one more life.
const char* const AD_LIVES = "adLives";
const char* const AD_LIFE_DUE = "adLifeDue";

// "name value" of the first number of the call that its field cannot hold,
// or empty. Such a number must never reach a conversion: the call is
// refused whole instead.
std::string outOfRange(const Value& params, bool everyField = false) {
    for (const auto& [key, value] : params.items()) {
        if (value.is_number() && (everyField || WHOLE_FIELDS.contains(key)) && !fitsInt32(value))
            return key + " " + value.dump();
        bool nested = (key == AWARDS || key == AWARD_HELPERS) && value.is_object() && !everyField;
        if (std::string inner = nested ? outOfRange(value, key == AWARD_HELPERS) : ""; !inner.empty())
            return inner;
    }
    return {};
}

Value& list(Value& record, const char* key) {
    Value& entry = record[key];
    if (!entry.is_array())
        entry = Value::array();
    return entry;
}

const char* const LEVEL_LISTS[] = {"highScores", "levelStars", "levelFails", "fuuuFactor"};

// The position of a level in the compact per-level lists, added when new.
std::size_t levelPosition(Value& user, std::int64_t levelNo) {
    Value& levelNums = list(user, "levelNums");
    for (std::size_t i = 0; i < levelNums.size(); ++i) {
        if (levelNums[i].is_number() && whole(levelNums[i].get<double>()) == levelNo)
            return i;
    }
    std::size_t position = levelNums.size();
    levelNums.push_back(levelNo);
    for (const char* key : LEVEL_LISTS) {
        Value& entries = list(user, key);
        while (entries.size() <= position)
            entries.push_back(0);
    }
    return position;
}

Value& lifeRecord(Player& player) {
    if (!player.lives.is_object())
        player.lives = Value::object();
    return player.lives;
}

Value& profile(Player& player) {
    if (!player.profile.is_object())
        player.profile = Value::object();
    return player.profile;
}

// An award's amount: a number or a numeric text, the fraction cut.
std::int64_t amountOf(const Value& award, const char* key) {
    if (!award.is_object() || !award.contains(key))
        return 0;
    const Value& value = award[key];
    if (value.is_string())
        return whole(std::strtod(value.get<std::string>().c_str(), nullptr));
    return whole(number(award, key));
}

// The server's own note of when each placement last paid, in server
// seconds; kept beside the placements list the reply builds.
Value& placementsPaid(Player& player) {
    Value& profile = player.user["ads_profile"];
    if (!profile.is_object())
        profile = Value::object();
    Value& paid = profile["paidAt"];
    if (!paid.is_object())
        paid = Value::object();
    return paid;
}

// The highest level the player has won (stars above 0), as the device
// counts it for a placement's `minLevel`.
std::int64_t highestCompletedLevel(const Player& player) {
    const Value& user = player.user;
    const Value& nums = user.contains("levelNums") ? user["levelNums"] : Value();
    const Value& stars = user.contains("levelStars") ? user["levelStars"] : Value();
    std::int64_t highest = 0;
    for (std::size_t i = 0; nums.is_array() && stars.is_array() && i < nums.size() && i < stars.size(); ++i)
        if (nums[i].is_number() && stars[i].is_number() && stars[i].get<double>() > 0)
            highest = std::max(highest, whole(nums[i].get<double>()));
    return highest;
}

std::string refused(const std::string& why) {
    return "refused: " + why;
}

}  // namespace

GameRules::GameRules(const GameDataFile& data, Value content, DrawSource& draws)
    : _data(data), _content(std::move(content)), _draws(draws) {
    auto simple = [](std::string (GameRules::*rule)(Player&, const Value&) const) {
        return [rule](const GameRules& rules, Player& player, const Value& params, std::int64_t,
                      PlayerStore&) { return (rules.*rule)(player, params); };
    };
    auto spend = [](const char* currency) {
        return [currency](const GameRules& rules, Player& player, const Value& params, std::int64_t,
                          PlayerStore&) {
            // What the player wins is paid by what it was won with (a level
            // result, a video, a purchase), never on the device's word.
            if (number(params, "amount") < 0)
                return refused("a negative spending credits nothing");
            return rules.alterBalance(player, currency, -number(params, "amount"));
        };
    };
    auto lives = [](const std::string& endpoint) {
        return [endpoint](const GameRules& rules, Player& player, const Value&, std::int64_t, PlayerStore&) {
            return rules.changeLives(player, endpoint);
        };
    };
    auto helper = [](int amount) {
        return [amount](const GameRules& rules, Player& player, const Value& params, std::int64_t,
                        PlayerStore&) { return rules.changeHelper(player, text(params, "helper"), amount); };
    };
    auto sale = [](bool enable) {
        return [enable](const GameRules& rules, Player& player, const Value& params, std::int64_t nowMs,
                        PlayerStore&) { return rules.changeSale(player, params, enable, nowMs); };
    };
    auto endGame = [](const std::string& endpoint) {
        return [endpoint](const GameRules& rules, Player& player, const Value& params, std::int64_t nowMs,
                          PlayerStore&) { return rules.endGameCall(player, endpoint, params, nowMs); };
    };
    auto kept = [](const GameRules&, Player&, const Value&, std::int64_t, PlayerStore&) { return APPLIED; };
    _queued = {
        {"single/saveUserData", simple(&GameRules::saveUserData)},
        {"removeCoins", spend("coins")},
        {"removeCash", spend("cash")},
        {"single/buyValue", simple(&GameRules::buyValue)},
        {"single/openChest", simple(&GameRules::openChest)},
        {"rateGame", simple(&GameRules::rateGame)},
        {"changeLocale",
         [](const GameRules&, Player& player, const Value& params, std::int64_t, PlayerStore&) {
             std::string locale = text(params, "locale");
             if (locale.empty())
                 return refused("no locale");
             player.user["locale"] = locale;
             return APPLIED;
         }},
        {"setTutorialStep",
         [](const GameRules&, Player& player, const Value& params, std::int64_t, PlayerStore&) {
             std::string step = text(params, "tutorialStep");
             if (step.empty())
                 return refused("no tutorial step");
             player.tutorials[step] = true;
             return APPLIED;
         }},
        {"single/removeLife", lives("single/removeLife")},
        {"single/addLife", lives("single/addLife")},
        {"single/buyLives", simple(&GameRules::buyLives)},
        {"enableSpecialSale", sale(true)},
        {"disableSpecialSale", sale(false)},
        {"awardTrophy", simple(&GameRules::awardTrophy)},
        {"removeHelper", helper(-1)},
        {"addHelper",
         [](const GameRules&, Player&, const Value&, std::int64_t, PlayerStore&) {
             return refused("a booster is paid by its purchase or its gift, not on the device's word");
         }},
        {"single/buyHelpers",
         [](const GameRules& rules, Player& player, const Value& params, std::int64_t nowMs,
            PlayerStore& store) { return rules.buyHelpers(player, params, nowMs, store); }},
        {"deleteMessages", [](const GameRules& rules, Player& player, const Value& params, std::int64_t,
                              PlayerStore& store) { return rules.acceptGifts(player, params, store); }},
        {"oneSignalId",
         [](const GameRules&, Player& player, const Value& params, std::int64_t, PlayerStore&) {
             player.device["oneSignalId"] = text(params, "oneSignalId");
             return APPLIED;
         }},
        {"sendPushNotification", kept},
        {"setPlacement",
         [](const GameRules& rules, Player& player, const Value& params, std::int64_t nowMs, PlayerStore&) {
             return rules.setPlacement(player, text(params, "name"), nowMs / 1000);
         }},
        {"single/sendLives", kept},
        {"single/startEndGame", endGame("single/startEndGame")},
        {"single/completeEndGame", endGame("single/completeEndGame")},
        {"single/failEndGame", endGame("single/failEndGame")},
        {"single/setEndGameExpire", endGame("single/setEndGameExpire")},
        {"single/removeEndGameExpire", endGame("single/removeEndGameExpire")},
        {"single/setEndGameActive", endGame("single/setEndGameActive")},
    };
}

double GameRules::freeLifeTime() const {
    double seconds = _data.configNumber("FREE_LIFE_TIME", number(_content, "freeLifeTime", 1800));
    return seconds > 0 ? seconds : 1800;
}

Player GameRules::newPlayer(const std::string& userId, std::int64_t nowMs) const {
    const Value& start = _content["newPlayer"];
    Player player;
    player.userId = userId;
    player.user = {{"userId", userId},
                   {"username", text(start, "username")},
                   {"photoPath", text(start, "photoPath")},
                   {"locale", text(start, "locale")},
                   {"points", 0},
                   {"xpLevel", 1},
                   {"coins", whole(number(start, "coins"))},
                   {"cash", whole(number(start, "cash"))},
                   {"value", 0},
                   {"highScores", Value::array()},
                   {"levelStars", Value::array()},
                   {"levelNums", Value::array()},
                   {"levelFails", Value::array()},
                   {"fuuuFactor", Value::array()},
                   {"chests", Value::array()},
                   {"ratings", Value::object()},
                   {"ads_profile", {{"placements", Value::array()}}}};
    player.lives = {{"lives", number(start, "lives", 5)},
                    {"lifeSlots", whole(number(start, "lifeSlots", 5))},
                    {"freeLives", 0},
                    {"timeStamp", nowMs}};
    player.profile = {{"tournamentCooldown", 0}, {"trophies", Value::array()}, {"specialSale", nullptr}};
    player.dailyBonus = {{"freeSpin", true}, {"nextFreeSpin", 0}};
    return player;
}

void GameRules::catchUp(Player& player, std::int64_t nowMs) const {
    Value& lives = lifeRecord(player);
    double stamp = number(lives, "timeStamp", static_cast<double>(nowMs));
    double elapsed = std::max(0.0, std::floor((static_cast<double>(nowMs) - stamp) / 1000));
    double slots = number(lives, "lifeSlots", 5);
    double current = number(lives, "lives", slots);
    if (current < slots)
        current = std::min(slots, current + elapsed / freeLifeTime());
    lives["lives"] = current;
    lives["freeLives"] = std::max<std::int64_t>(0, whole(number(lives, "freeLives") - elapsed));
    lives["timeStamp"] = nowMs;
}

std::string GameRules::apply(Player& player, const std::string& endpoint, const Value& params,
                             std::int64_t nowMs, PlayerStore& store) const {
    auto rule = _queued.find(endpoint);
    if (rule == _queued.end())
        return UNKNOWN;
    if (!params.is_object() && !params.is_null())
        return refused("params are no object");
    if (std::string field = params.is_null() ? "" : outOfRange(params); !field.empty())
        return refused(field + " is out of range");
    return rule->second(*this, player, params.is_null() ? Value::object() : params, nowMs, store);
}

std::string GameRules::saveUserData(Player& player, const Value& params) const {
    std::int64_t levelNo = whole(number(params, "levelNo"));
    if (levelNo < 1)
        return refused("no level number");
    Value& user = player.user;
    std::size_t at = levelPosition(user, levelNo);
    double score = number(params, "score");
    std::int64_t stars = std::clamp<std::int64_t>(whole(number(params, "stars")), 0, 3);
    std::int64_t oldStars = whole(user["levelStars"][at].get<double>());
    user["highScores"][at] = std::max(whole(user["highScores"][at].get<double>()), whole(score));
    user["levelStars"][at] = std::max(oldStars, stars);
    user["levelFails"][at] = whole(number(params, "fails"));
    user["fuuuFactor"][at] = whole(number(params, "fuuu"));
    // The star prize and experience are the client's rules, paid on its
    // side without a call of their own.
    const Value& config = _data.table("CONFIG");
    if (stars > oldStars && config.is_object() && config.contains("STARS_PRIZE") &&
        config["STARS_PRIZE"].is_array()) {
        const Value& prizes = config["STARS_PRIZE"];
        std::size_t index = static_cast<std::size_t>(stars - oldStars - 1);
        if (index < prizes.size() && prizes[index].is_number())
            alterBalance(player, "coins", prizes[index].get<double>());
    }
    raiseExperience(player, score);
    // The device gives a won level's life back next.
    if (stars > 0)
        profile(player)[LIFE_BACK] = true;
    else
        profile(player).erase(LIFE_BACK);
    return APPLIED;
}

void GameRules::raiseExperience(Player& player, double score) const {
    const Value& rows = _data.table("EXPERIENCE_LEVELS");
    if (!rows.is_array())
        return;
    Value& user = player.user;
    double points = number(user, "points") + whole(score / 10);
    user["points"] = whole(points);
    // Row k is level k + 1, as the client reads the table: the level is one
    // more than the rows from row 1 on whose points are reached, and the
    // award is the row of the level reached.
    std::int64_t level = 1;
    for (std::size_t k = 1; k < rows.size(); ++k) {
        const Value& row = rows[k];
        if (!row.is_array() || row.empty() || !row[0].is_number() || points < row[0].get<double>())
            break;
        ++level;
    }
    std::int64_t before = whole(number(user, "xpLevel", 1));
    user["xpLevel"] = level;
    if (level <= before)
        return;
    const Value& award = rows[static_cast<std::size_t>(level) - 1];
    if (award.is_array() && award.size() >= 3) {
        alterBalance(player, "cash", award[1].is_number() ? award[1].get<double>() : 0);
        alterBalance(player, "coins", award[2].is_number() ? award[2].get<double>() : 0);
    }
    refillLives(player);
}

std::string GameRules::alterBalance(Player& player, const char* currency, double amount) const {
    double balance = number(player.user, currency) + amount;
    // The client spends only what it holds; a server copy that fell behind
    // never goes below zero, nor above what the client's field holds.
    player.user[currency] = whole(std::clamp(balance, 0.0, INT32_HIGH));
    return balance < 0 ? refused("balance would go below zero; set to 0") : APPLIED;
}

std::string GameRules::buyValue(Player& player, const Value& params) const {
    double amount = number(params, "currencyAmount");
    if (amount < 0)
        return refused("negative amount");
    if (number(player.user, "coins") < amount)
        return refused("not enough coins");
    alterBalance(player, "coins", -amount);
    player.user["value"] =
        whole(number(player.user, "value") + amount * _data.configNumber("CURRENCY_VALUE", 1));
    return APPLIED;
}

std::string GameRules::openChest(Player& player, const Value& params) const {
    std::int64_t chestNo = whole(number(params, "chestNo"));
    Value& chests = list(player.user, "chests");
    for (const Value& opened : chests) {
        if (opened.is_number() && whole(opened.get<double>()) == chestNo)
            return refused("chest opened before");
    }
    chests.push_back(chestNo);
    // CHESTS rows: [chestNo, stars, {coins, cash}, position, map].
    const Value& table = _data.table("CHESTS");
    if (table.is_array()) {
        for (const Value& row : table) {
            if (row.is_array() && row.size() > 2 && row[0].is_number() &&
                whole(row[0].get<double>()) == chestNo) {
                alterBalance(player, "coins", number(row[2], "coins"));
                alterBalance(player, "cash", number(row[2], "cash"));
                break;
            }
        }
    }
    return APPLIED;
}

std::string GameRules::rateGame(Player& player, const Value& params) const {
    std::string platform = text(params, "platform");
    Value& ratings = player.user["ratings"];
    if (!ratings.is_object())
        ratings = Value::object();
    if (platform.empty() || ratings.contains(platform))
        return refused("rated before on this platform");
    ratings[platform] = true;
    alterBalance(player, "coins", _data.configNumber("RATE_PANEL_BONUS", 0));
    return APPLIED;
}

void GameRules::payMergeBonus(Player& account) const {
    const Value& config = _content.contains("config") ? _content["config"] : Value();
    alterBalance(account, "coins", std::max(0.0, number(config, "MERGE_GUEST_BONUS")));
}

void GameRules::refillLives(Player& player) const {
    Value& lives = lifeRecord(player);
    lives["lives"] = std::max(number(lives, "lives"), number(lives, "lifeSlots", 5));
}

std::string GameRules::changeLives(Player& player, const std::string& endpoint) const {
    Value& lives = lifeRecord(player);
    double current = number(lives, "lives");
    if (endpoint == "single/removeLife") {
        if (current < 1 && number(lives, "freeLives") <= 0)
            return refused("no life left");
        // A level starts: a life back left unclaimed is no longer due.
        profile(player).erase(LIFE_BACK);
        if (number(lives, "freeLives") <= 0)
            lives["lives"] = current - 1;
    } else if (endpoint == "single/addLife" && profile(player).value(LIFE_BACK, false)) {
        // As the device adds it: the life a won level gives back may stand
        // one past the slots (a level-up refilled them during the level),
        // its fraction dropped there; any other stops at the slots.
        const double slots = number(lives, "lifeSlots", 5);
        const double added = current + 1;
        lives["lives"] = added < slots ? added : std::max(current, std::min(std::floor(added), slots + 1));
        profile(player).erase(LIFE_BACK);
    } else if (endpoint == "single/addLife" && profile(player).value(AD_LIFE_DUE, false)) {
        // The life the lives bar adds after its paid video, up to the slots.
        addLifeUpToSlots(player);
        profile(player).erase(AD_LIFE_DUE);
    } else if (endpoint == "single/addLife") {
        // Every other life the device adds is paid by its own call (a gift's
        // accept, a purchase) or grows with time here: one on its word alone
        // pays nothing.
        return refused("no life is due");
    }
    return APPLIED;
}

void GameRules::addLifeUpToSlots(Player& player) const {
    Value& lives = lifeRecord(player);
    const double current = number(lives, "lives");
    lives["lives"] = std::min(current + 1, std::max(current, number(lives, "lifeSlots", 5)));
}

// The refill the device bought: an owned refill is used up first, as the
// device does, else its price in the game data is charged. A player who
// cannot pay gets nothing, and nothing changes.
std::string GameRules::buyLives(Player& player, const Value&) const {
    auto owned = player.helpers.find(LIFE_REFILL);
    if (owned != player.helpers.end() && whole(number(*owned, "amount")) > 0) {
        changeHelper(player, LIFE_REFILL, -1);
    } else {
        const Value row = helperRow(LIFE_REFILL);
        if (row.is_null())
            return refused("no lifeRefill in the game data");
        const char* currency = row[3] == "cash" ? "cash" : "coins";
        const double cost = row[2].is_number() ? row[2].get<double>() : 0;
        if (number(player.user, currency) < cost)
            return refused(std::string("not enough ") + currency);
        alterBalance(player, currency, -cost);
    }
    refillLives(player);
    return APPLIED;
}

// The row [name, type, cost, currency, ...] of the game data's HELPERS, or
// null.
Value GameRules::helperRow(const std::string& name) const {
    const Value& table = _data.table("HELPERS");
    for (const Value& row : table.is_array() ? table : Value::array())
        if (row.is_array() && row.size() > 3 && row[0] == name)
            return row;
    return nullptr;
}

std::string GameRules::changeHelper(Player& player, const std::string& name, int amount) const {
    if (name.empty())
        return refused("no booster named");
    if (name == LIFE_GIFT && amount > 0) {
        addLifeUpToSlots(player);
        return APPLIED;
    }
    if (name == LIFE_GIFT)
        return changeLives(player, "single/removeLife");
    auto held = player.helpers.find(name);
    std::int64_t owned = held == player.helpers.end() ? 0 : whole(number(*held, "amount"));
    if (owned + amount < 0)
        return refused("no unit of " + name + " left");
    Value& record = player.helpers[name];
    if (!record.is_object())
        record = {{"amount", 0}, {"cooldown", 0}};
    record["amount"] = owned + amount;
    return APPLIED;
}

// A booster package bought with coins, or a permanent booster (one unit,
// in its own currency). The server's catalogue (the game data's HELPERS)
// sets the units and the price; the call names what was bought and the
// price the device paid, so that a teaching step's free package is told
// from a forged one. A purchase id pays once, however often its batch is
// sent.
std::string GameRules::buyHelpers(Player& player, const Value& params, std::int64_t nowMs,
                                  PlayerStore& store) const {
    const std::string name = text(params, "helper");
    const Value row = helperRow(name);
    if (row.is_null())
        return refused("no booster " + name);
    const std::string purchaseId = text(params, "purchaseId");
    if (purchaseId.empty())
        return refused("no purchase id");
    const bool permanent = row[1] == "permanent";
    if (!permanent && row[1] != "preLevel" && row[1] != "inGame")
        return refused(name + " is not sold in packages");
    const std::int64_t units =
        permanent ? 1 : whole(row.size() > 8 && row[8].is_number() ? row[8].get<double>() : 0);
    if (!params.contains("inPackage") || whole(number(params, "inPackage")) != units)
        return refused("a package of " + name + " holds " + std::to_string(units));
    const char* currency = permanent && row[3] == "cash" ? "cash" : "coins";
    const std::int64_t price =
        std::max<std::int64_t>(0, whole(row[2].is_number() ? row[2].get<double>() : 0));
    const std::int64_t paid = whole(number(params, "cost", static_cast<double>(price)));
    const bool free = paid == 0 && price != 0;
    const std::optional<std::string> teaching = free ? freePackageStep(player, name) : std::nullopt;
    if (free && !teaching)
        return refused("no free package of " + name + " is due");
    if (!free && paid != price)
        return refused("the price of " + name + " is " + std::to_string(price));
    if (permanent && player.helpers.contains(name) && whole(number(player.helpers[name], "amount")) > 0)
        return refused(name + " is owned");
    const std::int64_t charged = free ? 0 : price;
    if (number(player.user, currency) < static_cast<double>(charged))
        return refused(std::string("not enough ") + currency);
    if (!store.addPurchase(player.userId, purchaseId, name, units, charged, nowMs))
        return refused("purchase " + purchaseId + " was paid before");
    alterBalance(player, currency, -static_cast<double>(charged));
    changeHelper(player, name, static_cast<int>(units));
    if (free)
        list(profile(player), FREE_PACKAGES).push_back(*teaching);
    return APPLIED;
}

// The steps that teach a booster (the content's `tutorialBoosters`: one id
// or a list of them, in the order a player meets them) give one package of
// it free each: the first step the player has not completed gives it while
// it shows, and only once.
std::optional<std::string> GameRules::freePackageStep(const Player& player, const std::string& name) const {
    const Value& taught = _content.contains("tutorialBoosters") ? _content["tutorialBoosters"] : Value();
    const auto found = taught.is_object() ? taught.find(name) : taught.end();
    if (!taught.is_object() || found == taught.end())
        return std::nullopt;
    std::vector<std::string> steps;
    for (const Value& step : found->is_array() ? *found : Value::array({*found}))
        if (step.is_string())
            steps.push_back(step.get<std::string>());
    const auto open = std::find_if(steps.begin(), steps.end(), [&](const std::string& step) {
        return !player.tutorials.is_object() || !player.tutorials.contains(step);
    });
    if (open == steps.end())
        return std::nullopt;
    const Value& given = player.profile.is_object() && player.profile.contains(FREE_PACKAGES)
                             ? player.profile[FREE_PACKAGES]
                             : Value();
    // Records made when one step taught each booster name the booster for
    // its first step's package.
    const auto was = [&](const std::string& entry) {
        return given.is_array() && std::find(given.begin(), given.end(), Value(entry)) != given.end();
    };
    if (was(*open) || (open == steps.begin() && was(name)))
        return std::nullopt;
    return *open;
}

// An accepted gift pays what the server sent, once: every request named
// must be addressed to the player and still open, or the call pays nothing
// and every request stays as it was (a batch sent again finds them closed).
std::string GameRules::acceptGifts(Player& player, const Value& params, PlayerStore& store) const {
    auto requests = params.find("requests");
    if (requests == params.end() || !requests->is_array())
        return refused("no request list");
    std::vector<std::pair<std::string, PlayerStore::Gift>> accepted;
    std::set<std::string> named;
    for (const Value& id : *requests) {
        const std::string requestId = id.is_string() ? id.get<std::string>() : id.dump();
        std::optional<PlayerStore::Gift> gift = store.openGift(player.userId, requestId);
        if (!gift || !named.insert(requestId).second)
            return refused("request " + requestId + " is not an open gift to this player");
        if (!isGiftable(gift->gift))
            return refused(gift->gift + " is not given as a gift");
        accepted.emplace_back(requestId, *gift);
    }
    for (const auto& [requestId, gift] : accepted) {
        // A life, up to the slots, as the device adds it; a booster by units.
        if (gift.gift == LIFE_GIFT)
            addLifeUpToSlots(player);
        else
            changeHelper(player, gift.gift, std::max(gift.quantity, 1));
        store.deleteGift(player.userId, requestId);
    }
    return APPLIED;
}

bool GameRules::isGiftable(const std::string& name) const {
    const Value row = helperRow(name);
    return row.is_array() && row.size() > 4 && row[4] == true;
}

// The device books an accepted gift as its own calls just before the
// request's "deleteMessages": the gift's units ("addHelper" of one booster)
// and, for a life, the life ("single/addLife") before them. The gift's
// record pays the accept, so these are kept, never paid again.
std::set<std::size_t> GameRules::giftAcceptCalls(const Value& calls) {
    auto endpoint = [&calls](std::size_t at) { return text(calls[at], "endpoint"); };
    auto helper = [&calls](std::size_t at) {
        const Value& entry = calls[at];
        return text(entry.is_object() && entry.contains("params") ? entry["params"] : Value(), "helper");
    };
    std::set<std::size_t> parts;
    for (std::size_t at = 0; calls.is_array() && at < calls.size(); ++at) {
        if (endpoint(at) != "deleteMessages")
            continue;
        std::size_t first = at;
        std::string gift;
        while (first > 0 && !parts.contains(first - 1) && endpoint(first - 1) == "addHelper" &&
               (gift.empty() || helper(first - 1) == gift)) {
            gift = helper(--first);
            parts.insert(first);
        }
        if (gift == LIFE_GIFT && first > 0 && !parts.contains(first - 1) &&
            endpoint(first - 1) == "single/addLife")
            parts.insert(first - 1);
    }
    return parts;
}

// A sale is kept with its start, so that each start-up reply hands back the
// seconds still to run. Only a deal of the catalogue can be started.
std::string GameRules::changeSale(Player& player, const Value& params, bool enable,
                                  std::int64_t nowMs) const {
    const Value& id = params.is_object() && params.contains("saleId") ? params["saleId"] : Value();
    if (!id.is_number_integer())
        return refused("no sale id");
    const std::string saleId = id.dump();
    Value& record = profile(player);
    if (enable) {
        if (!isDeal(saleId))
            return refused("no deal " + saleId);
        record["specialSale"] = {
            {"saleId", saleId}, {"startedAt", nowMs / 1000}, {"duration", saleDuration()}};
    } else if (record["specialSale"].is_object() && text(record["specialSale"], "saleId") == saleId) {
        record["specialSale"] = nullptr;
    }
    return APPLIED;
}

bool GameRules::isDeal(const std::string& productId) const {
    const Value& deals = _content["products"]["dealsPanel"]["packages"];
    for (const Value& deal : deals.is_array() ? deals : Value::array()) {
        if (text(deal, "id") == productId)
            return true;
    }
    return false;
}

std::int64_t GameRules::saleDuration() const {
    return whole(_data.configNumber("SPECIAL_SALE_COOLDOWN", 0));
}

// The start-up reply's profile: a running sale as its seconds left, none
// once it ran out.
Value GameRules::profileRecord(const Player& player, std::int64_t nowMs) const {
    Value record = player.profile.is_object() ? player.profile : Value::object();
    record.erase(FREE_PACKAGES);
    record.erase(LIFE_BACK);
    record.erase(AD_LIFE_DUE);
    const Value sale = record.contains("specialSale") ? record["specialSale"] : Value();
    if (!sale.is_object()) {
        record["specialSale"] = nullptr;
        return record;
    }
    const std::int64_t ends = whole(number(sale, "startedAt")) + whole(number(sale, "duration"));
    const std::int64_t left = ends - nowMs / 1000;
    record["specialSale"] = left > 0 ? Value{{"saleId", text(sale, "saleId")}, {"cooldown", left}} : Value();
    return record;
}

std::string GameRules::awardTrophy(Player& player, const Value& params) const {
    Value& trophies = list(profile(player), "trophies");
    double id = number(params, "trophyId", std::nan(""));
    if (std::isnan(id))
        return refused("no trophy id");
    if (std::find(trophies.begin(), trophies.end(), Value(whole(id))) == trophies.end())
        trophies.push_back(whole(id));
    return APPLIED;
}

namespace {

// An amount as the game reads it: a number or numeric text, the fraction cut.
double wholeAmount(const Value& value) {
    return std::trunc(ValueConvert::toNumber(value));
}

// Equal as the game reads them: numbers by value (numeric text too), maps
// whatever the order of their keys.
bool sameAward(const Value& a, const Value& b) {
    if (a.is_object() && b.is_object()) {
        if (a.size() != b.size())
            return false;
        for (const auto& [key, value] : a.items()) {
            auto other = b.find(key);
            if (other == b.end() || !sameAward(value, *other))
                return false;
        }
        return true;
    }
    if (a.is_array() && b.is_array()) {
        if (a.size() != b.size())
            return false;
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (!sameAward(a[i], b[i]))
                return false;
        }
        return true;
    }
    const bool aNumber = a.is_number() || a.is_string();
    const bool bNumber = b.is_number() || b.is_string();
    if (aNumber && bNumber && (a.is_number() || b.is_number()))
        return wholeAmount(a) == wholeAmount(b);
    return a == b;
}

// The history entry of a position: [position, won, failed, close], the
// device's own form, so the start-up reply restores it as it is.
Value& historyEntry(Value& loop, std::int64_t position) {
    Value& history = list(loop, "history");
    while (history.size() < static_cast<std::size_t>(position))
        history.push_back(Value::array({static_cast<std::int64_t>(history.size()) + 1, 0, 0, 0}));
    Value& entry = history[static_cast<std::size_t>(position - 1)];
    if (!entry.is_array() || entry.size() < 4)
        entry = Value::array({position, 0, 0, 0});
    return entry;
}

}  // namespace

void GameRules::creditAwards(Player& player, const Value& awards) const {
    if (!awards.is_object())
        return;
    alterBalance(player, "coins", number(awards, "coins"));
    alterBalance(player, "cash", number(awards, "cash"));
    Value& lives = lifeRecord(player);
    lives["freeLives"] = whole(number(lives, "freeLives") + number(awards, "lives"));
    auto helpers = awards.find("helpers");
    if (helpers == awards.end())
        return;
    // Boosters by name, or the loop's list of {helper, amount}.
    if (helpers->is_object()) {
        for (const auto& [name, amount] : helpers->items()) {
            if (amount.is_number())
                changeHelper(player, name, static_cast<int>(whole(amount.get<double>())));
        }
    } else if (helpers->is_array()) {
        for (const Value& entry : *helpers) {
            const double amount = wholeAmount(entry.is_object() ? entry.value("amount", Value()) : Value());
            if (!text(entry, "helper").empty() && std::isfinite(amount) && amount != 0)
                changeHelper(player, text(entry, "helper"), static_cast<int>(amount));
        }
    }
}

// The served END_GAME's description of the stored set's number, or null.
const Value* GameRules::setInfo(const Value& loop) const {
    // Entries are handed out by address: read in place, never copied.
    const Value& table = _data.table("END_GAME");
    if (!table.is_object() || !table.contains("info") || !table["info"].is_array())
        return nullptr;
    const std::int64_t set = whole(number(loop, "complete_sets")) + 1;
    for (const Value& entry : table["info"]) {
        const Value& range = entry.is_object() ? entry["range"] : Value();
        if (range.is_array() && range.size() >= 2 && range[0].is_number() && range[1].is_number() &&
            set >= whole(range[0].get<double>()) && set <= whole(range[1].get<double>()))
            return &entry;
    }
    return nullptr;
}

// The gift box of a position of the stored set, as the served END_GAME
// gives it, stretched as the device stretches a set whose stored position
// lies beyond its end. Null for a position without one.
Value GameRules::giftBoxAt(const Value& loop, std::int64_t position) const {
    const Value* entry = setInfo(loop);
    if (!entry)
        return nullptr;
    std::vector<std::int64_t> gifts;
    if (entry->contains("rewardLevels") && (*entry)["rewardLevels"].is_array())
        for (const Value& level : (*entry)["rewardLevels"])
            gifts.push_back(whole(wholeAmount(level)));
    const std::int64_t lastPosition =
        std::max(whole(number(*entry, "numLevels")), whole(number(loop, "level_count")));
    if (position > lastPosition && !gifts.empty())
        gifts.back() = position;
    auto gift = std::find(gifts.begin(), gifts.end(), position);
    const Value& rewards = entry->contains("rewards") ? (*entry)["rewards"] : Value();
    const std::size_t index = static_cast<std::size_t>(gift - gifts.begin());
    if (gift == gifts.end() || !rewards.is_array() || index >= rewards.size())
        return nullptr;
    return rewards[index];
}

std::string GameRules::endGameCall(Player& player, const std::string& endpoint, const Value& params,
                                   std::int64_t nowMs) const {
    Value& loop = player.endGame;
    if (endpoint == "single/startEndGame") {
        std::int64_t completed = loop.is_object() ? whole(number(loop, "complete_sets")) : 0;
        loop = {{"current_level", 1},
                {"complete_sets", completed},
                {"seed", whole(number(params, "seed"))},
                {"history", Value::array()},
                {"active", true},
                {"expire", -1},
                {"level_count", whole(number(params, "level_count"))}};
        return APPLIED;
    }
    if (!loop.is_object())
        return refused("no end-game set was started");
    const std::int64_t current = whole(number(loop, "current_level", 1));
    if (endpoint == "single/completeEndGame") {
        return completeEndGame(player, params);
    } else if (endpoint == "single/failEndGame") {
        if (whole(number(params, "end_game_level")) != current)
            return refused("not the current position");
        Value& entry = historyEntry(loop, current);
        entry[2] = whole(wholeAmount(entry[2])) + 1;
        if (flag(params, "is_close"))
            entry[3] = whole(wholeAmount(entry[3])) + 1;
    } else if (endpoint == "single/setEndGameExpire") {
        double perLevel = number(_content, "endGameSecondsPerLevel", 86400);
        double levels = std::max(1.0, number(params, "levels_remaining", 1));
        loop["expire"] = nowMs / 1000 + whole(levels * perLevel);
    } else if (endpoint == "single/removeEndGameExpire") {
        loop["expire"] = -1;
    } else if (endpoint == "single/setEndGameActive") {
        loop["active"] = flag(params, "active");
    }
    return APPLIED;
}

// A won position pays only once, only for the stored current position of an
// active set, and only the gift box the served game data puts there: a
// replayed, early or forged call pays nothing and changes nothing.
std::string GameRules::completeEndGame(Player& player, const Value& params) const {
    Value& loop = player.endGame;
    const std::int64_t current = whole(number(loop, "current_level", 1));
    if (!flag(loop, "active"))
        return refused("the end-game set is not active");
    if (!params.is_object() || !params.contains("end_game_level") ||
        whole(number(params, "end_game_level")) != current)
        return refused("not the current position");
    const Value claimed = params.contains("awards_data") ? params["awards_data"] : Value();
    const Value giftBox = giftBoxAt(loop, current);
    if (!sameAward(claimed, giftBox))
        return refused("awards_data is not the gift box of position " + std::to_string(current));
    const std::int64_t lastPosition = whole(number(loop, "level_count"));
    const bool setComplete = lastPosition > 0 && current >= lastPosition;
    if (params.contains("set_complete") && flag(params, "set_complete") != setComplete)
        return refused("set_complete does not match the position");
    creditAwards(player, giftBox);
    // Every won position pays the set's coins as well, which the device
    // credits on its own copy.
    const Value* info = setInfo(loop);
    alterBalance(player, "coins", info ? std::max(0.0, number(*info, "winCoinReward")) : 0);
    historyEntry(loop, current)[1] = 1;
    loop["current_level"] = current + 1;
    if (setComplete) {
        loop["complete_sets"] = whole(number(loop, "complete_sets")) + 1;
        if (number(loop, "expire", -1) > 0) {
            loop["active"] = false;
            loop["expire"] = -1;
        }
    }
    return APPLIED;
}

// A free spin waits while the stored flag is set (a video paid one) or
// once the cooldown of the last spin has run out. A spin is granted only
// when it is free or paid for, and only then takes its one draw, so a
// refused or replayed call changes nothing and leaves the draws as they were.
std::int64_t GameRules::spin(Player& player, bool paid, std::int64_t nowMs) const {
    const Value& bonus = _content["dailyBonus"];
    const Value& config = bonus["config"];
    Value& state = player.dailyBonus;
    const std::vector<double> weights = spinWeights(config["payTable"]);
    if (std::none_of(weights.begin(), weights.end(), [](double weight) { return weight > 0; }))
        return 0;
    const bool waiting =
        flag(state, "freeSpin") || number(state, "nextFreeSpin") <= static_cast<double>(nowMs / 1000);
    if (!paid && !waiting)
        return 0;
    if (paid) {
        const char* currency = text(config, "spinCostCurrency") == "cash" ? "cash" : "coins";
        const double cost = number(config, "spinCost");
        if (cost <= 0 || number(player.user, currency) < cost)
            return 0;
        alterBalance(player, currency, -cost);
    }
    const Value& row = config["payTable"][_draws.weighted(weights)];
    payPrize(player, row["award"]);
    state["freeSpin"] = false;
    state["nextFreeSpin"] = nowMs / 1000 + whole(number(bonus, "cooldown", 86400));
    return payTableId(row);
}

// The odds are the server's own: `weight`, 1 when absent, never below 0.
std::vector<double> GameRules::spinWeights(const Value& table) {
    std::vector<double> weights;
    if (!table.is_array())
        return weights;
    for (const Value& row : table)
        weights.push_back(std::max(0.0, number(row, "weight", 1)));
    return weights;
}

std::int64_t GameRules::payTableId(const Value& row) {
    return whole(ValueConvert::toNumber(row.is_object() ? row.value("id", Value()) : Value()));
}

// What the device will show and credit: the booster (or one life, past the
// slots as on the device) when the row names one, otherwise its coins. The
// device never credits a prize's cash, so neither does the server.
void GameRules::payPrize(Player& player, const Value& award) const {
    const std::string helper = text(award, "helper");
    if (helper == "life") {
        Value& lives = lifeRecord(player);
        lives["lives"] = number(lives, "lives") + 1;
    } else if (!helper.empty()) {
        changeHelper(player, helper, 1);
    } else {
        alterBalance(player, "coins", number(award, "coins"));
    }
}

const Value* GameRules::product(const std::string& packageId) const {
    for (const auto& [panel, offer] : _content["products"].items()) {
        if (!offer.is_object() || !offer.contains("packages") || !offer["packages"].is_array())
            continue;
        for (const Value& product : offer["packages"]) {
            if (text(product, "id") == packageId)
                return &product;
        }
    }
    return nullptr;
}

void GameRules::creditProduct(Player& player, const Value& product) const {
    const Value award = product.is_object() ? product.value("award", Value()) : Value();
    alterBalance(player, "coins", number(award, "coins"));
    alterBalance(player, "cash", number(award, "cash"));
    if (number(award, "lives") > 0)
        refillLives(player);
}

Value GameRules::helpersList(const Player& player) const {
    Value helpers = Value::array();
    if (player.helpers.is_object()) {
        for (const auto& [name, record] : player.helpers.items()) {
            helpers.push_back({{"name", name},
                               {"amount", whole(number(record, "amount"))},
                               {"cooldown", whole(number(record, "cooldown"))}});
        }
    }
    return helpers;
}

Value GameRules::dailyBonusRecord(const Player& player, std::int64_t nowMs) const {
    const Value& bonus = _content["dailyBonus"];
    double next = number(player.dailyBonus, "nextFreeSpin");
    double left = std::max(0.0, next - static_cast<double>(nowMs / 1000));
    // The client shows the prizes; the odds stay here.
    Value config = bonus["config"];
    if (config.is_object() && config.contains("payTable") && config["payTable"].is_array())
        for (Value& row : config["payTable"])
            if (row.is_object())
                row.erase("weight");
    return {{"config", config},
            {"freeSpin", flag(player.dailyBonus, "freeSpin") || left <= 0},
            {"returnDays", 0},
            {"timeOut", left},
            {"dailyBonusCooldown", whole(number(bonus, "cooldown", 86400))}};
}

}  // namespace dromly::server

namespace dromly::server {

const Value* GameRules::placement(const std::string& name) const {
    const Value& placements = _content["placements"];
    if (!placements.is_array())
        return nullptr;
    for (const Value& record : placements)
        if (text(record, "name") == name)
            return &record;
    return nullptr;
}

// The device credits a video's awards on its own copy; the server pays them
// too, from its own content, so the next start-up reply keeps them. Only a
// placement the player is offered pays, and at most once per its duration: a
// call that comes earlier, forged or replayed, pays nothing.
std::string GameRules::setPlacement(Player& player, const std::string& name, std::int64_t now) const {
    const Value* record = placement(name);
    if (!record)
        return refused("unknown placement");
    const Value& ads = _content["ads"];
    if (!ads.is_object() || !ads.value("switch", false))
        return refused("adverts are off");
    if (highestCompletedLevel(player) < whole(number(*record, "minLevel")))
        return refused("placement not offered yet");
    Value& paid = placementsPaid(player);
    if (paid.contains(name) && now < whole(number(paid, name.c_str())) + whole(number(*record, "duration")))
        return refused("placement cooling down");
    const Value& awards = (*record)["awards"];
    for (const Value& award : awards.is_array() ? awards : Value::array())
        payPlacementAward(player, award);
    paid[name] = now;
    if (name == AD_LIVES)
        profile(player)[AD_LIFE_DUE] = true;
    return APPLIED;
}

void GameRules::payPlacementAward(Player& player, const Value& award) const {
    const std::string name = text(award, "name");
    const std::int64_t amount = amountOf(award, "amount");
    Value& lives = lifeRecord(player);
    if (name == "coins") {
        alterBalance(player, "coins", static_cast<double>(amount));
    } else if (name == "freeSpin") {
        player.dailyBonus["freeSpin"] = amount != 0;
    } else if (name == "life" && award.contains("unlimitedFor")) {
        lives["freeLives"] = whole(number(lives, "freeLives")) + amountOf(award, "unlimitedFor");
    } else if (name == "life") {
        // As on the device: past the slots, with no cap.
        lives["lives"] = number(lives, "lives") + static_cast<double>(amount);
    } else if (text(award, "type") == "helper") {
        changeHelper(player, name, static_cast<int>(amount));
    }
}

Value GameRules::adsProfile(const Player& player, std::int64_t nowMs) const {
    const Value& placements = _content["placements"];
    const Value& profile = player.user.contains("ads_profile") ? player.user["ads_profile"] : Value();
    const Value& paid = profile.is_object() && profile.contains("paidAt") ? profile["paidAt"] : Value();
    Value offered = Value::array();
    for (const Value& record : placements.is_array() ? placements : Value::array()) {
        Value item = record;
        const std::string name = text(record, "name");
        if (paid.is_object() && paid.contains(name)) {
            const std::int64_t ends = whole(number(paid, name.c_str())) + whole(number(record, "duration"));
            item["cooldown"] = std::max<std::int64_t>(0, ends - nowMs / 1000);
        }
        offered.push_back(std::move(item));
    }
    return {{"placements", offered}};
}

// Addresses of the document that begin at the server's root ("/assets/...")
// are given in full, the way the device reached this server.
Value GameRules::crossPromotion(const std::string& baseUrl) const {
    std::function<void(Value&)> expand = [&](Value& value) {
        if (value.is_string()) {
            const std::string& address = value.get_ref<const std::string&>();
            if (!address.empty() && address.front() == '/')
                value = baseUrl + address;
        } else if (value.is_structured()) {
            for (Value& inner : value)
                expand(inner);
        }
    };
    Value document = _content.contains("crossPromotion") ? _content["crossPromotion"] : Value::object();
    expand(document);
    return document;
}

}  // namespace dromly::server
