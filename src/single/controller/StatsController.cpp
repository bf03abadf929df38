/*
 * Builds analytics records and gets them to the service by one of two routes. The stat methods
 * assemble their own fields and hand them to addStatsEvent, which adds the common ones, queues the
 * record in the user's stored data and, when asked, has sendStatsEvents empty the queue. A batch
 * goes through the hosting page while credentials are held and the page is usable, otherwise by
 * post to the relay; a post that never reached the server returns to the queue. initStats has to
 * supply a non-empty init endpoint first, because records are dropped without one.
 */
#include "single/controller/StatsController.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <iomanip>
#include <sstream>

#include "core/managers/StorageManager.h"
#include "core/service/ServiceCaller.h"
#include "core/utils/LogUtil.h"
#include "core/utils/ObjectUtil.h"
#include "core/utils/RandomSource.h"
#include "core/utils/ValueConvert.h"
#include "core/utils/ViewUtil.h"
#include "platform/clock/Clock.h"
#include "platform/codec/Digest.h"
#include "platform/codec/JsonText.h"
#include "platform/net/HttpError.h"
#include "platform/page/HostingPage.h"
#include "single/Context.h"
#include "single/controller/SetupMap.h"
#include "single/model/EndGameLoopModel.h"
#include "single/model/HelpersModel.h"
#include "single/model/LevelsModel.h"
#include "single/model/RigSystemManager.h"
#include "single/model/UserModel.h"
#include "single/model/vos/HelperVO.h"
#include "single/model/vos/LevelVO.h"

namespace dromly {

using platform::Value;

namespace {

const std::string PAGE_POST = "postToAWSKinesis";
const std::string NO_TOKEN = "null";

// Fixed notation without decimals keeps large values out of exponent form: 2.5e15 gives
// 2500000000000000, where the stream's default would give 2.5e+15.
std::string decimalText(double value) {
    std::ostringstream text;
    text << std::fixed << std::setprecision(0) << value;
    return text.str();
}

}  // namespace

StatsController::StatsController() {
    // decimalText drops the fraction, so the draw is scaled up first: 0.25 becomes
    // 2500000000000000 and different draws give different texts to digest.
    const double draw = RandomSource::random(RandomSource::Stream::Pictures) * 1e16;
    _statsData["session_hash"] = platform::Digest::md5Hex(decimalText(draw));
}

void StatsController::initStats(const std::string& initEndpoint, const std::string& relayEndpoint,
                                bool browserCompatible, ReadyCallback onReady) {
    _initEndpoint = initEndpoint;
    _relayEndpoint = relayEndpoint;
    _browserCompatible = browserCompatible;
    _onReady = std::move(onReady);
    // A repeated call must not keep the earlier credentials, nor let their pending refresh fire
    // against the new endpoint.
    _credentials = nullptr;
    _credentialsRefresh.cancel();
    if (!SetupMap::SEND_STATS)
        return;
    // With a relay and no usable page, credentials would serve no purpose, so the callback runs at
    // once. Without a relay the method goes on to the credentials even when the page cannot be
    // used.
    if ((!pageBridgeAvailable() || _initEndpoint.empty() || !_browserCompatible) && !_relayEndpoint.empty()) {
        callReady();
        return;
    }
    const Value& stored = Context::storageManager().getUserData().value(STORED_CREDENTIALS, Value());
    const Value expiration = stored.is_object() ? stored.value("Expiration", Value()) : Value();
    const int64_t now = static_cast<int64_t>(Context::clock().wallMilliseconds());
    // The expiry is in seconds and the clock in milliseconds. An expiry 10,000 s ahead leaves
    // 10,000,000 - 7,200,000 = 2,800,000 ms of use; one 5,000 s ahead gives -2,200,000 and leads
    // to a fetch, as does a missing or non-numeric expiry, which counts as 0.
    const int64_t validFor = expiration.is_number() ? static_cast<int64_t>(expiration.get<double>() * 1000) -
                                                          CREDENTIALS_MARGIN - now
                                                    : 0;
    if (validFor <= 0) {
        fetchCredentials();
        return;
    }
    _credentials = stored;
    // Fires when only the margin is left, so the old credentials can still serve while new ones
    // are on their way.
    _credentialsRefresh = Context::clock().callLater(
        static_cast<double>(validFor), [this] { fetchCredentials(); }, lifetime());
    callReady();
}

void StatsController::callReady() {
    // The callback is taken out of the member before it runs, so it runs at most once per
    // initStats and may itself call initStats without its new callback being wiped afterwards.
    ReadyCallback ready = std::move(_onReady);
    _onReady = nullptr;
    if (ready)
        ready();
}

bool StatsController::pageBridgeAvailable() {
    if (Context::isMobile())
        return false;
    const auto& page = Context::platformServices().hostingPage;
    return page && page->available();
}

// Asked again for each batch: until credentials arrive _credentials is null, which is not an
// object, and the batch takes the relay if there is one.
bool StatsController::sendsThroughPage() const {
    return _credentials.is_object() && _browserCompatible && pageBridgeAvailable();
}

Value StatsController::signedFields() {
    const UserModel& user = Context::userModel();
    const std::optional<std::string> token = user.token();
    // A missing and an empty token both become the text "null", in the field and in the digest
    // alike. User "42" without a token is signed with the digest of "null42".
    const std::string tokenText = token && !token->empty() ? *token : NO_TOKEN;
    return {{"userId", user.userId()},
            {"token", tokenText},
            {"hash", platform::Digest::md5Hex(tokenText + user.userId())}};
}

void StatsController::fetchCredentials() {
    ServiceCaller::call(
        _initEndpoint,
        [this, life = lifetime()](const std::string& reply) {
            // The reply may come after this controller is gone, so the lifetime is checked before
            // any member is touched.
            if (life.alive())
                onCredentials(reply);
        },
        [] {}, signedFields());
}

void StatsController::onCredentials(const std::string& reply) {
    // Parsing is told not to throw; malformed text yields a discarded value, which the object
    // check below turns away along with arrays and plain values.
    Value credentials = Value::parse(reply, nullptr, false);
    if (!credentials.is_object()) {
        LogUtil::log("StatsController", "the credentials reply is not a record");
        return;
    }
    _credentials = credentials;
    StorageManager& storage = Context::storageManager();
    storage.getUserData()[STORED_CREDENTIALS] = std::move(credentials);
    storage.flushData();
    // On a refresh scheduled by initStats this does nothing, since the callback has already been
    // used up there.
    callReady();
}

void StatsController::awardStat(const std::string& currencyName, double value, const std::string& awardType,
                                const std::string& currencyType, bool sendNow, bool paid, int32_t level) {
    // Paid and free awards are recorded alike.
    (void)paid;
    // Only exactly 0 is skipped; a negative value is still recorded.
    if (value == 0 || currencyName.empty())
        return;
    Value record = {{"gameId", gameId()},      {"currency_name", currencyName}, {"currency_val", value},
                    {"award_type", awardType}, {"currency_type", currencyType}, {"level_id", level}};
    addStatsEvent("award", std::move(record), sendNow);
}

void StatsController::awardAdsStat(const Value& placement) {
    addStatsEvent("ad",
                  {{"gameId", gameId()},
                   {"max_level", Context::userModel().maxCompletedLevel()},
                   {"ad_id", ObjectUtil::member(placement, "name")},
                   {"duration", ObjectUtil::member(placement, "duration")}},
                  true);
}

void StatsController::specialEventsStat(const std::string& action, bool completed) {
    const EndGameLoopModel& loop = Context::endGameLoopModel();
    // The loop's NO_DEADLINE marker goes out as null, so that it cannot be taken for a real
    // timestamp.
    const int32_t deadline = loop.expireTime();
    addStatsEvent(
        "special_events",
        {{"gameId", gameId()},
         {"round_hash", _roundHash ? Value(*_roundHash) : Value()},
         {"server", false},
         {"action", action},
         {"reason", ""},
         {"event_type", "endgame"},
         {"event_id", std::to_string(loop.currentSet())},
         {"completed", completed},
         {"expiry_timestamp", deadline == EndGameLoopModel::NO_DEADLINE ? Value() : Value(deadline)},
         {"total_levels", loop.totalLevels()},
         {"num_levels_left", loop.levelsLeft()},
         {"set_num", loop.currentSet()}},
        true);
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
    // The suffix needs a special cost above 0 that equals the price paid. With a special cost of
    // 5, a cost of 5 turns "name" into "name2"; with a special cost of 0 even a free use keeps the
    // plain name.
    const bool atSpecialCost = helper && helper->specialCost() > 0 && cost == helper->specialCost();
    Value record = {{"gameId", gameId()}};
    record.update(levelFields());
    record["helper_id"] = atSpecialCost ? helperName + "2" : helperName;
    record["currencyCost"] = cost;
    record["currencyType"] = currency;
    record["afterPurchase"] = getStatsData(afterPurchaseKey(currency), false);
    return record;
}

// Shared by the start, fail, win and helper records so that they can be matched by round hash and
// attempt number. The hash is null between rounds, and movesAdded counts as 0 until it is set.
Value StatsController::levelFields() const {
    const UserModel& user = Context::userModel();
    return {{"level_id", user.currentLevel()},
            {"attempt_number", user.getCurrentLevelFailCount()},
            {"round_hash", _roundHash ? Value(*_roundHash) : Value()},
            {"movesAdded", getStatsData("movesAdded", 0)},
            {"r", RigSystemManager::isAttemptRigged()},
            {"em", RigSystemManager::isRigModeEasy()}};
}

// Whatever is not cash falls under coins, including the empty currency helperRecord passes for an
// unknown helper.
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
    // These assignments overwrite fields of the same name, so a caller cannot set its own uid,
    // type or timestamp.
    record["uid"] = Context::userModel().userId();
    record["type"] = type;
    // Whole seconds, cut and not rounded: 1700000000999 ms becomes 1700000000.
    record["timestamp"] = std::trunc(Context::clock().wallMilliseconds() / 1000);
    record["platform"] = SetupMap::PLATFORM;
    record["experiment_id"] = SetupMap::EXPERIMENT_ID ? Value(*SetupMap::EXPERIMENT_ID) : Value();
    StorageManager& storage = Context::storageManager();
    Value& stored = storage.getUserData()["awsStats"];
    // A user without a queue yet gets null here, and anything but an array is replaced before the
    // append.
    if (!stored.is_array())
        stored = Value::array();
    stored.push_back(std::move(record));
    // The new record is queued before sending, so it leaves together with older waiting ones.
    // sendStatsEvents writes the storage itself, hence the flush only in the other branch.
    if (sendNow)
        sendStatsEvents();
    else
        storage.flushData();
}

void StatsController::sendStatsEvents(std::optional<Value> records) {
    if (!SetupMap::SEND_STATS || _initEndpoint.empty())
        return;
    if (!records) {
        StorageManager& storage = Context::storageManager();
        Value& data = storage.getUserData();
        // The queue is taken out and the removal written before anything is sent, so an event
        // recorded while a post is under way does not send the same records twice.
        records = data.value(STORED_RECORDS, Value());
        data.erase(STORED_RECORDS);
        storage.flushData();
    }
    if (!records->is_array() || records->empty())
        return;
    if (sendsThroughPage()) {
        // The page function takes its arguments by position: key id, secret, session token, then
        // the records as one JSON text. A credential field that is absent goes as null.
        Value arguments = {_credentials.value("AccessKeyId", Value()),
                           _credentials.value("SecretAccessKey", Value()),
                           _credentials.value("SessionToken", Value()), platform::JsonText::write(*records)};
        Context::platformServices().hostingPage->call(PAGE_POST, arguments);
    } else if (!_relayEndpoint.empty()) {
        postToRelay(*records);
    }
}

void StatsController::postToRelay(const Value& records) {
    Value form = signedFields();
    // The digest covers only the token and user id, so adding the data afterwards leaves it valid.
    form["data"] = platform::JsonText::write(records);
    // Whatever the relay answers is of no interest.
    ServiceCaller::send(
        _relayEndpoint, [](const std::string&) {},
        [this, records, life = lifetime()](const platform::HttpError& error) {
            if (life.alive())
                keepUnsent(records, error);
        },
        form);
}

void StatsController::keepUnsent(const Value& records, const platform::HttpError& error) {
    // Records are put back only when the request never got to the server; after an error answer
    // they are dropped, as they may have been taken in already. The failure can also arrive once
    // the context is gone, when there is no storage to reach.
    if (error.reachedServer || !Context::hasInstance())
        return;
    StorageManager& storage = Context::storageManager();
    Value& stored = storage.getUserData()[STORED_RECORDS];
    // The returned records go in front of those queued meanwhile, which keeps the order of events:
    // A and B failed while C was waiting gives A, B, C.
    Value kept = records;
    if (stored.is_array())
        kept.insert(kept.end(), stored.begin(), stored.end());
    stored = std::move(kept);
    storage.flushData();
}

void StatsController::startOnlinePinging() {
    const double period = ValueConvert::toNumber(Context::configValue("ONLINE_USER_PING"));
    // Written this way round so that NaN is refused too, along with zero and negative periods. A
    // timer already running is then left as it was.
    if (!(period > 0))
        return;
    // The first record goes now because the timer ticks only after a full period; a setting of 60
    // gives ticks 60,000 ms apart.
    logOnlineUsersStat(true);
    _pingTimer.reset();
    _pingTimer.emplace(Context::clock(), period * 1000);
    _pingTimer->onTick().add([this] { logOnlineUsersStat(false); }, lifetime());
    _pingTimer->start();
}

void StatsController::statsCallback(const Value& value) {
    LogUtil::log("StatsController", "statsCallback", platform::JsonText::write(value));
}

void StatsController::setRoundHash() {
    const double now = Context::clock().wallMilliseconds();
    // The user id is mixed in so that two players starting in the same millisecond get different
    // hashes.
    _roundHash = platform::Digest::md5Hex(decimalText(now) + Context::userModel().userId());
}

void StatsController::setRoundHashIfNotSet() {
    if (!_roundHash)
        setRoundHash();
}

void StatsController::clearRoundHash() {
    _roundHash.reset();
}

// The session hash lives among these values too, so it survives only when its key is listed.
void StatsController::clearStatsData(const std::vector<std::string>& keep) {
    Value kept = Value::object();
    for (const std::string& key : keep) {
        if (auto found = _statsData.find(key); found != _statsData.end())
            kept[key] = *found;
    }
    _statsData = std::move(kept);
}

void StatsController::levelStartStat() {
    Value record = {{"gameId", gameId()}};
    record.update(levelFields());
    addStatsEvent("attempts", std::move(record), true);
}

void StatsController::levelFailedStat(const std::string& ending, bool closeAttempt) {
    Value record = {{"gameId", gameId()}};
    record.update(levelFields());
    record["fail_id"] = ending;
    record["is_fuuu"] = closeAttempt;
    auto level = Context::levelsModel().getLevel(Context::userModel().currentLevel());
    // Null stands for both an unknown level and a level without a mode.
    record["mode"] = level && level->mode() ? Value(*level->mode()) : Value();
    addStatsEvent("fail_reason", std::move(record), true);
}

void StatsController::levelCompleteStat(int32_t score, int32_t stars) {
    Value record = {{"gameId", gameId()}};
    record.update(levelFields());
    record["is_buyer"] = Context::helpersModel().isAnyHelperUsed();
    // Null unless the value was put in with setStatsData before this call and not cleared since.
    record["num_bubbles"] = getStatsData("movesLeftAtEnding");
    record["score"] = score;
    record["stars_ach"] = stars;
    addStatsEvent("moves_left", std::move(record), true);
}

void StatsController::logOnlineUsersStat(bool initialLogin) {
    addStatsEvent("log_online_users",
                  {{"gameId", gameId()},
                   {"initialLogin", initialLogin},
                   {"kochava_device_id", ""},
                   {"app_version", SetupMap::VERSION}},
                  true);
}

void StatsController::mobileMergeStat(const std::string& guestId) {
    addStatsEvent("mobile_merge", {{"gameId", gameId()}, {"guestId", guestId}}, true);
}

void StatsController::xPromoStat(const std::string& destinationGame, const std::string& slot) {
    // One kind serves as both source and destination, since a promotion is followed on the same
    // sort of device.
    const std::string platformKind = Context::isMobile() ? "mobile" : "desktop";
    addStatsEvent("xpromo_stats",
                  {{"session_hash", getStatsData("session_hash")},
                   {"src_game", SetupMap::GAME_NAME},
                   {"src_platform", platformKind},
                   {"dst_platform", platformKind},
                   {"src_slot", slot},
                   {"dst_game", destinationGame}},
                  true);
}

// Outside mobile the name is used as it is; on mobile the platform is appended and the whole put
// in lower case, so "Game" on "IOS" gives "game_ios".
std::string StatsController::gameId() {
    if (!Context::isMobile())
        return SetupMap::GAME_NAME;
    std::string id = SetupMap::GAME_NAME + "_" + ViewUtil::getPlatform();
    // tolower is undefined for negative values, so each character is taken as unsigned char.
    std::transform(id.begin(), id.end(), id.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return id;
}

}  // namespace dromly
