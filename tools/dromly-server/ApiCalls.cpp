/*
 * Answers the game's requests with a JSON value or a WireError. call logs the message id, loads
 * the player, brings it up to the current time, runs the one handler for the endpoint and saves
 * the player if that handler gave a value. Starting a game and merging a guest branch off before
 * the lookup, because their player may not exist yet, and save for themselves. Gifts, reports and
 * analytics credentials arrive as forms through methods of their own. Most checks come before the
 * first change, so that a refusal leaves nothing half done.
 */
#include "ApiCalls.h"

#include <openssl/crypto.h>
#include <openssl/rand.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <stdexcept>

#include "platform/codec/Digest.h"
#include "platform/codec/JsonText.h"
#include "platform/native/SandboxReceipt.h"

namespace dromly::server {

namespace {

using platform::Value;

// The aliases the browser build may send instead of the names.
const std::map<std::string, std::string> ALIASES = {
    {"hv9y7wm5", "single/initGame"}, {"5X4aMiRq", "single/awardDailyBonus"},
    {"pV19LK6n", "single/getLives"}, {"9c45cNxW", "single/mergeGuestToFb"},
    {"g4Oa8yWa", "verifyPayment"},   {"kUZ0nfn1", "awardActiveTimeBonus"},
    {"C9j7Wq2H", "openGraphPost"},   {"74NCfdRr", "processCalls"}};

// The names endpointOf lets through. call sends whatever it does not test for by name to
// openGraphPost, so a name added here needs a branch there too.
const std::set<std::string> IMMEDIATE = {"single/initGame",      "single/mergeGuestToFb",  "single/getLives",
                                         "awardActiveTimeBonus", "single/awardDailyBonus", "verifyPayment",
                                         "verifyInAppPayment",   "openGraphPost",          "processCalls"};

// Receipt answers of "verifyPayment".
constexpr int ACCEPTED = 800;
// Sent when the order id or the receipt is empty, before the product is looked up.
constexpr int NO_RECEIPT = 801;
// The order was recorded earlier; nothing is credited again.
constexpr int VERIFIED_BEFORE = 802;
constexpr int UNKNOWN_PRODUCT = 803;
// One status covers a receipt that fails verification, one that names another order or product,
// and one not paid for.
constexpr int BAD_RECEIPT = 804;

WireError refused(int status, std::string code, std::string message) {
    return WireError{status, std::move(code), std::move(message)};
}

// A value that is no object, a missing key and an entry of another kind all give the empty string,
// so callers need one test and meet no type error.
std::string text(const Value& object, const char* key) {
    if (!object.is_object())
        return "";
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : "";
}

// True and every number but 0 count; a text, even "true", does not.
bool truthy(const Value& object, const char* key) {
    if (!object.is_object())
        return false;
    auto it = object.find(key);
    if (it == object.end())
        return false;
    return it->is_boolean() ? it->get<bool>() : it->is_number() && it->get<double>() != 0;
}

// A store purchase record whose state is "purchased" (0).
bool paidFor(const Value& purchase) {
    // A record that does not state its state as a number counts as unpaid.
    auto it = purchase.find("purchaseState");
    return it != purchase.end() && it->is_number() && it->get<double>() == 0;
}

// A missing field and an empty one look the same to callers.
std::string field(const std::map<std::string, std::string>& form, const std::string& name) {
    auto it = form.find(name);
    return it == form.end() ? "" : it->second;
}

}  // namespace

// The social accounts are taken from the content once, here; without that key the list is empty.
ApiCalls::ApiCalls(PlayerStore& store, const GameRules& rules, const GameDataFile& data, std::string storeKey)
    : _store(store),
      _rules(rules),
      _data(data),
      _storeKey(std::move(storeKey)),
      _social(rules.content().value("socialAccounts", Value::array())) {}

// Both "pV19LK6n" and "single/getLives" give "single/getLives". Names outside the two tables give
// nothing, including those that are valid only inside a batch.
std::optional<std::string> ApiCalls::endpointOf(const std::string& nameOrAlias) {
    if (auto alias = ALIASES.find(nameOrAlias); alias != ALIASES.end())
        return alias->second;
    if (IMMEDIATE.contains(nameOrAlias))
        return nameOrAlias;
    return std::nullopt;
}

ApiCalls::Result ApiCalls::call(const std::string& endpoint, const ApiRequest& request, std::int64_t nowMs,
                                const std::string& baseUrl, const std::string& assetsPath) {
    // Logging comes first because it is also the test for repeats: a message id seen before is
    // refused before any player is touched, so a batch sent twice is applied once. The request id
    // it fills in ties the batch's calls to this request in the log.
    std::int64_t requestId = 0;
    std::string caller = request.userId.empty() ? UNIDENTIFIED : request.userId;
    if (!_store.logRequest(caller, endpoint, request.messageId, nowMs, requestId))
        return refused(409, "replayedMessage", "this message id was sent before");
    if (endpoint == "single/initGame")
        return initGame(request, nowMs, baseUrl, assetsPath);
    if (endpoint == "single/mergeGuestToFb")
        return mergeGuestToFb(request, nowMs);
    std::optional<Player> player = _store.find(request.userId);
    if (!player)
        return refused(403, "unknownUser", "no player " + caller + " on this server");
    // Done before any handler runs, so that each works on the player as of nowMs.
    _rules.catchUp(*player, nowMs);
    Call current{request, *player, nowMs};
    Result result;
    if (endpoint == "processCalls") {
        // A copy, because processCalls writes an outcome into each entry, which the loop below
        // reads back for the log.
        Value calls = request.params;
        result = processCalls(current, calls);
        if (std::holds_alternative<Value>(result)) {
            int position = 0;
            for (const Value& entry : calls) {
                _store.logCall(requestId, position, player->userId, text(entry, "endpoint"),
                               entry.contains("params") ? entry["params"] : Value(), text(entry, "outcome"));
                ++position;
            }
        }
    } else if (endpoint == "single/getLives") {
        result = player->lives;
    } else if (endpoint == "single/awardDailyBonus") {
        result = awardDailyBonus(current);
    } else if (endpoint == "verifyPayment" || endpoint == "verifyInAppPayment") {
        result = verifyPayment(current);
    } else if (endpoint == "awardActiveTimeBonus") {
        result = awardActiveTimeBonus(current);
    } else {
        result = openGraphPost(current);
    }
    // After a WireError the changes made in memory are dropped. A payment turned down by its
    // status is still a value, so the player is saved then as well.
    if (std::holds_alternative<Value>(result))
        _store.save(*player, nowMs);
    return result;
}

namespace {

// `count` groups of 16 hexadecimal digits from the system's cryptographic
// source: guest ids and credentials must not be guessable from others seen
// before, as a general-purpose generator's outputs are.
std::string randomHex(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        unsigned long long bits = 0;
        // Failing outright is better than giving out an id made from bits that were never filled.
        if (RAND_bytes(reinterpret_cast<unsigned char*>(&bits), sizeof bits) != 1)
            throw std::runtime_error("the system's random source failed");
        // Sixteen digits and the closing zero. Leading zeros are kept, so each group has its full
        // length and a count of 3 gives 48 digits.
        char digits[17];
        std::snprintf(digits, sizeof digits, "%016llx", bits);
        text += digits;
    }
    return text;
}

// The key in the player's device record where initGame leaves the digest and sendGift looks for
// it.
const char* const SESSION_DIGEST = "sessionDigest";

// The same token gives the same text, so sendGift can compute it again and compare.
std::string sessionDigest(const std::string& token) {
    return platform::Digest::hmacSha256Hex("session", token);
}

// Compared in a time that does not tell how much of it matched.
bool sameText(const std::string& a, const std::string& b) {
    // CRYPTO_memcmp reads the same number of bytes from both sides, so the sizes must be compared
    // first.
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

// The token and the user id are joined with nothing between them: token "ab" and user "12" need
// the MD5 of "ab12". A form without a hash fails, since an MD5 text is not empty.
bool hashMatches(const std::map<std::string, std::string>& form) {
    return platform::Digest::md5Hex(field(form, "token") + field(form, "userId")) == field(form, "hash");
}

}  // namespace

// Draws again while the id is taken. The id is not reserved here; it becomes taken when initGame
// inserts the player.
std::string ApiCalls::newGuestId() {
    for (;;) {
        std::string id = GUEST_PREFIX + randomHex(1);
        if (!_store.find(id))
            return id;
    }
}

// Finds or makes the player, refreshes name, picture, session and device details, and answers with
// everything the game starts from. An empty or unidentified id makes a new guest, while a known id
// is loaded without asking for a token.
ApiCalls::Result ApiCalls::initGame(const ApiRequest& request, std::int64_t nowMs, const std::string& baseUrl,
                                    const std::string& assetsPath) {
    std::optional<Player> player;
    bool newcomer = request.userId.empty() || request.userId == UNIDENTIFIED;
    if (!newcomer)
        player = _store.find(request.userId);
    if (!player) {
        // A social-network account arrives with its token; a guest id this
        // server never gave is refused, so a typo cannot make a new player.
        bool socialAccount = !newcomer && request.userId.find(GUEST_PREFIX) == std::string::npos &&
                             !text(request.params, "token").empty();
        if (!newcomer && !socialAccount)
            return refused(403, "unknownUser", "no player " + request.userId + " on this server");
        player = _rules.newPlayer(newcomer ? newGuestId() : request.userId, nowMs);
        // Inserted at once, so the save further down serves new and known players alike.
        _store.insert(*player, nowMs);
    }
    // The network's account names its player, as the network shows it.
    if (std::string name = _social.nameOf(player->userId); !name.empty())
        player->user["username"] = name;
    if (std::string picture = _social.pictureOf(player->userId); !picture.empty())
        player->user["photoPath"] = baseUrl + "/assets/graphics/" + picture + ".png";
    // The session a player starts here with a token is what later proves
    // its plain form posts; only a digest of the token is kept.
    if (const std::string token = text(request.params, "token"); !token.empty())
        player->device[SESSION_DIGEST] = sessionDigest(token);
    _rules.catchUp(*player, nowMs);
    // Only details the request carries are replaced; the others keep their earlier values.
    for (const char* key : {"platform", "os", "manufacturer", "model", "ver"}) {
        if (std::string value = text(request.params, key); !value.empty())
            player->device[key] = value;
    }
    _store.save(*player, nowMs);
    return startupReply(*player, nowMs, baseUrl, assetsPath);
}

Value ApiCalls::startupReply(const Player& player, std::int64_t nowMs, const std::string& baseUrl,
                             const std::string& assetsPath) {
    const Value& content = _rules.content();
    // A copy, because the endpoints depend on this request's base URL and the shared content must
    // stay as it is.
    Value config = content["config"];
    config["loggingEndpoint"] = baseUrl + "/log";
    config["awsRelayEndpoint"] = baseUrl + "/analytics";
    config["awsInitEndpoint"] = baseUrl + "/analyticsInit";
    config["funnelEndpoint"] = "";
    // A first run means that no level result is recorded, not that the player was just made, so it
    // stays true across starts until one is. The key must be present, as the player is const here.
    bool firstRun = player.user["levelNums"].empty();
    // Sent as text, and as "0" when there is no game data.
    std::string revision = std::to_string(_data.present() ? _data.revision() : 0);
    Value user = player.user;
    user["userId"] = player.userId;
    user["ads_profile"] = _rules.adsProfile(player, nowMs);
    if (content.contains("crossPromotion"))
        config["crossPromoEndpoint"] = baseUrl + CROSS_PROMOTION_PATH;
    // A braced list becomes an object only while each element is a pair starting with a string;
    // one element of another shape would turn the whole reply into an array. currentTime is in
    // seconds, while nowMs is in milliseconds.
    return {{"revisions",
             {{"dataRev", revision}, {"dataRevExperiment", "0"}, {"graphicsRev", "0"}, {"soundsRev", "0"}}},
            {"experimentId", "0"},
            {"assetsPath", assetsPath.empty() ? baseUrl + "/" : assetsPath},
            {"debug", false},
            {"firstRun", firstRun},
            {"currentTime", nowMs / 1000},
            {"isBuyer", player.isBuyer},
            {"splitModifier", ""},
            {"showNewPlayerSale", false},
            {"autoPop", content["autoPop"]},
            {"notification", nullptr},
            {"userData", user},
            {"fbData",
             {{"appFriends", appFriends(player, nowMs)},
              {"invitableFriends", invitableFriends(player)},
              {"gifts", _store.pendingGifts(player.userId)}}},
            {"helpers", _rules.helpersList(player)},
            {"lives", player.lives},
            {"dailyBonus", _rules.dailyBonusRecord(player, nowMs)},
            {"tutorials", player.tutorials},
            {"profile", _rules.profileRecord(player, nowMs)},
            {"products", content["products"]},
            {"endGame", player.endGame},
            {"ads", content["ads"]},
            {"config", config}};
}

// Lists the friends who have a player here. invitableFriends makes the opposite choice from the
// same list, so a friend appears in one of the two.
Value ApiCalls::appFriends(const Player& player, std::int64_t nowMs) {
    Value friends = Value::array();
    for (const std::string& id : _social.friendsOf(player.userId)) {
        std::optional<Player> other = _store.find(id);
        if (!other)
            continue;
        Value record = {{"userId", id}, {"sendLifeCooldown", sendLifeCooldown(player.userId, id, nowMs)}};
        // Names what is shown of a friend. The rest of the friend's record, such as the coins, is
        // not sent.
        for (const char* key : {"username", "photoPath", "xpLevel", "levelNums", "highScores", "levelStars",
                                "levelFails", "fuuuFactor"})
            if (other->user.contains(key))
                record[key] = other->user[key];
        friends.push_back(std::move(record));
    }
    return friends;
}

// A friend the network gives no name for is shown by id.
Value ApiCalls::invitableFriends(const Player& player) {
    Value friends = Value::array();
    for (const std::string& id : _social.friendsOf(player.userId)) {
        if (_store.find(id))
            continue;
        const std::string name = _social.nameOf(id);
        friends.push_back({{"userId", id}, {"username", name.empty() ? id : name}});
    }
    return friends;
}

// Seconds until another life may be sent between these two, 0 when none was sent or the wait is
// over. Rounding up keeps the count above 0 until the wait has really ended: with a wait of 24
// hours and 500 ms of it left, 0.5 becomes 1.
double ApiCalls::sendLifeCooldown(const std::string& from, const std::string& to, std::int64_t nowMs) {
    std::optional<std::int64_t> sent = _store.lastGiftSentAt(from, to, "life");
    if (!sent)
        return 0;
    const double waitMs = _data.configNumber("SEND_LIFE_COOLDOWN", 24) * 3600 * 1000;
    return std::max(0.0, std::ceil((*sent + waitMs - static_cast<double>(nowMs)) / 1000));
}

// Replays each level of one record onto the other through the rule that handles saved levels in a
// batch, so that rule alone decides which result is kept.
void ApiCalls::mergeLevels(Value& into, const Value& from) const {
    const Value& nums = from["levelNums"];
    if (!nums.is_array())
        return;
    for (std::size_t i = 0; i < nums.size(); ++i) {
        // The lists run in parallel: entry i of each belongs to level i of levelNums. A list that
        // is too short or holds something other than a number there counts as 0.
        auto at = [&](const char* key) {
            const Value& entries = from[key];
            return entries.is_array() && i < entries.size() && entries[i].is_number()
                       ? entries[i].get<double>()
                       : 0.0;
        };
        // The rule works on a whole player, so the record is lent to an empty one. Only the record
        // is taken back, and anything the rule changes elsewhere in the player is dropped.
        Player holder;
        holder.user = into;
        _rules.apply(holder, "single/saveUserData",
                     {{"levelNo", nums[i]},
                      {"score", at("highScores")},
                      {"stars", at("levelStars")},
                      {"fails", at("levelFails")},
                      {"fuuu", at("fuuuFactor")}},
                     0, _store);
        into = holder.user;
    }
}

ApiCalls::Result ApiCalls::mergeGuestToFb(const ApiRequest& request, std::int64_t nowMs) {
    std::string guestId = text(request.params, "guestId");
    if (request.userId.empty() || request.userId == UNIDENTIFIED ||
        request.userId.find(GUEST_PREFIX) != std::string::npos)
        return refused(400, "badUserId", "a merge is sent under the social-network id");
    if (guestId.find(GUEST_PREFIX) == std::string::npos || text(request.params, "token").empty())
        return refused(400, "badMerge", "a merge names a guest id and carries a token");
    // The guest must exist in both cases below. After a merge its id is gone, so the same merge
    // sent again ends here.
    std::optional<Player> guest = _store.find(guestId);
    if (!guest)
        return refused(403, "unknownUser", "no guest " + guestId + " on this server");
    if (std::optional<Player> account = _store.find(request.userId)) {
        // Both have played: the account keeps its balances and takes the
        // guest's better level results.
        mergeLevels(account->user, guest->user);
        // Paid once: the guest is gone after its merge.
        _rules.payMergeBonus(*account);
        // Saved before the guest is removed, so a stop between the two leaves the guest's results
        // in at least one place.
        _store.save(*account, nowMs);
        _store.remove(guestId);
    } else {
        // With no account yet, the guest's stored player takes over the social id. The copy loaded
        // above still carries the guest id in two places, and both must change before it is saved.
        _store.rename(guestId, request.userId, nowMs);
        guest->userId = request.userId;
        guest->user["userId"] = request.userId;
        _rules.payMergeBonus(*guest);
        _store.save(*guest, nowMs);
    }
    return Value{{"merged", true}, {"userId", request.userId}, {"guestId", guestId}};
}

// Works in two passes. Every entry is checked before the first is applied, so a malformed batch
// changes nothing. The calls then run in order on one player, each seeing what those before it
// did. A call the rules turn down is noted in its outcome and does not stop the rest.
ApiCalls::Result ApiCalls::processCalls(Call call, Value& calls) {
    if (!calls.is_array())
        return refused(400, "badBatch", "a batch is a list of calls");
    for (const Value& entry : calls) {
        if (!entry.is_object() || !entry.contains("endpoint") || !entry["endpoint"].is_string())
            return refused(400, "badBatch", "every call of a batch names its endpoint");
    }
    std::optional<double> expiry;
    Value results = Value::array();
    // Positions whose calls are marked as gift bookings and never reach apply. They are worked out
    // over the whole batch, before any outcome is written into it.
    const std::set<std::size_t> bookings = GameRules::giftAcceptCalls(calls);
    for (std::size_t at = 0; at < calls.size(); ++at) {
        Value& entry = calls[at];
        std::string endpoint = entry["endpoint"].get<std::string>();
        Value params = entry.contains("params") ? entry["params"] : Value();
        std::string outcome = bookings.contains(at)
                                  ? GameRules::GIFT_BOOKING
                                  : _rules.apply(call.player, endpoint, params, call.nowMs, _store);
        // Read back from the player rather than from the parameters, and only if the rule took the
        // call. With several in one batch the last one applied counts.
        if (endpoint == "single/setEndGameExpire" && outcome == GameRules::APPLIED)
            expiry = call.player.endGame["expire"].get<double>();
        entry["outcome"] = outcome;
        results.push_back({{"endpoint", endpoint}, {"outcome", outcome}});
    }
    // The one call whose sender reads the batch reply reads it as the deadline.
    if (expiry)
        return Value(static_cast<std::int64_t>(*expiry));
    return Value{{"processed", results.size()}, {"results", results}};
}

ApiCalls::Result ApiCalls::awardDailyBonus(Call call) {
    // An award of 0 means the spin was refused. Answering with an error then also keeps call from
    // saving the player.
    std::int64_t award = _rules.spin(call.player, truthy(call.request.params, "paid"), call.nowMs);
    if (award == 0)
        return refused(409, "spinRefused", "no free spin is waiting and the spin cannot be paid");
    return Value(award);
}

// Checks run from cheap to costly: the fields, the product, the signed receipt, and last the
// record of orders. Each ends in an ordinary reply whose status tells the game what happened.
ApiCalls::Result ApiCalls::verifyPayment(Call call) {
    const Value& params = call.request.params;
    std::string orderId = text(params, "orderId");
    std::string packageId = text(params, "packageId");
    auto answer = [&](int status) {
        return Value{{"transactionStatus", status}, {"orderId", orderId}, {"packageId", packageId}};
    };
    if (orderId.empty() || text(params, "receipt").empty())
        return answer(NO_RECEIPT);
    const Value* product = _rules.product(packageId);
    if (!product)
        return answer(UNKNOWN_PRODUCT);
    // The store signed what was bought and under which order: a receipt
    // that does not hold, names another order or product, or was not paid
    // for (pending or cancelled), pays nothing.
    std::optional<Value> bought = signedPurchase(params);
    if (!bought || text(*bought, "orderId") != orderId ||
        text(*bought, "productId") != text(*product, "platformId") || !paidFor(*bought))
        return answer(BAD_RECEIPT);
    // The product is credited to a copy first. If that throws, the order is not yet recorded and
    // can be sent again; if the order turns out to be recorded already, the copy is dropped. The
    // player changes only once the order is stored, which keeps one order from paying twice.
    Player trial = call.player;
    _rules.creditProduct(trial, *product);
    if (!_store.addPayment(call.player.userId, orderId, packageId, text(params, "platform"), call.nowMs))
        return answer(VERIFIED_BEFORE);
    call.player = std::move(trial);
    call.player.isBuyer = true;
    return answer(ACCEPTED);
}

// Google Play sends the purchase's JSON text and the store's signature of
// it; the App Store its self-contained receipt.
std::optional<Value> ApiCalls::signedPurchase(const Value& params) const {
    const std::string receipt = text(params, "receipt");
    const std::string signature = text(params, "signature");
    return signature.empty() ? platform::SandboxReceipt::verifyReceipt(receipt, _storeKey)
                             : platform::SandboxReceipt::verifySigned(receipt, signature, _storeKey);
}

ApiCalls::Result ApiCalls::awardActiveTimeBonus(Call call) {
    // The amount comes from the game data, not from the request. Without a positive setting the
    // answer is a plain false and no coins are added.
    double award = _data.configNumber("ACTIVE_TIME_AWARD", 0);
    if (award <= 0)
        return Value(false);
    // A player without a coins entry starts from 0.
    call.player.user["coins"] = call.player.user.value("coins", 0.0) + award;
    return Value{{"awarded", award}};
}

ApiCalls::Result ApiCalls::openGraphPost(Call call) {
    Value post = call.request.params;
    // Removing a key from a value that is not an object throws, hence the test. The token is taken
    // out so that it is not stored with the report.
    if (post.is_object())
        post.erase("token");
    _store.addReport("share", call.player.userId, post, call.nowMs);
    return Value{{"posted", true}};
}

// Queues a gift for each recipient once all checks have passed. Sender, session, shape, count,
// friendship, catalogue, waiting time and quantity are tested before the first gift is stored, so
// a refused request leaves none behind.
ApiCalls::Result ApiCalls::sendGift(const std::map<std::string, std::string>& form, std::int64_t nowMs) {
    std::string sender = field(form, "src_user_id");
    std::optional<Player> player = _store.find(sender);
    if (!player)
        return refused(403, "unknownUser", "no player " + sender + " on this server");
    // The sender is whoever holds the session it started here, not whoever
    // names it.
    const std::string token = field(form, "token");
    // A player who never started a session with a token has no digest and cannot send gifts.
    const std::string digest = text(player->device, SESSION_DIGEST);
    if (token.empty() || digest.empty() || !sameText(sessionDigest(token), digest))
        return refused(403, "notSender", "the gift does not come from the session of " + sender);
    // Both form fields hold JSON text: a list of ids, and an object with the gift's name and
    // perhaps a quantity.
    auto recipients = platform::JsonText::parse(field(form, "dst_users"));
    auto payload = platform::JsonText::parse(field(form, "payload"));
    if (!recipients || !recipients.value().is_array() || !payload || text(payload.value(), "gift").empty())
        return refused(400, "badGift", "a gift names its recipients and its gift");
    // Bounds the loops below, which look up friendships and earlier gifts for each recipient.
    if (recipients.value().size() > MAX_GIFT_RECIPIENTS)
        return refused(400, "badGift", "too many recipients");
    // The network sends a request only to the sender's friends.
    if (_social.knows(sender)) {
        // Reached only for a sender the network knows; others, such as guests, have no friend list
        // to compare with.
        for (const Value& id : recipients.value())
            if (!id.is_string() || !_social.areFriends(sender, id.get<std::string>()))
                return refused(403, "notFriends", "a gift goes to the sender's friends only");
    }
    const Value& gift = payload.value();
    // Without its game data the server cannot tell a gift from any other name.
    if (_data.present() && !_rules.isGiftable(text(gift, "gift")))
        return refused(400, "badGift", "the catalogue offers no such gift");
    // A life goes to a friend once per the game's wait, as the device
    // counts it down: one sent again before is refused whole.
    if (text(gift, "gift") == "life") {
        // Looks at all recipients before any gift is stored, so one friend still waiting holds
        // back the gifts to the others as well.
        for (const Value& id : recipients.value())
            if (id.is_string() && sendLifeCooldown(sender, id.get<std::string>(), nowMs) > 0)
                return refused(409, "lifeCoolingDown",
                               "a life was sent to " + id.get<std::string>() + " before");
    }
    double quantity = gift.contains("qty") && gift["qty"].is_number() ? gift["qty"].get<double>() : 1;
    // Put as a negated range so that a value which is not a number fails too. It must come before
    // the conversion to int below, which is undefined for a double that does not fit.
    if (!(quantity >= -MAX_GIFT_QUANTITY && quantity <= MAX_GIFT_QUANTITY))
        return refused(400, "badGift", "the quantity is out of range");
    std::size_t sent = 0;
    for (const Value& id : recipients.value()) {
        // Entries that are not texts or are empty are passed over and not counted, so the number
        // answered can be smaller than the list.
        if (id.is_string() && !id.get<std::string>().empty()) {
            // The fraction is cut off and the result raised to at least 1: 2.7 gives 2, while 0 or
            // a negative quantity within the range gives 1.
            _store.addGift(sender, id.get<std::string>(), text(gift, "gift"),
                           std::max(static_cast<int>(quantity), 1), nowMs);
            ++sent;
        }
    }
    return Value{{"sent", sent}};
}

ApiCalls::Result ApiCalls::report(const std::string& kind, const std::map<std::string, std::string>& form,
                                  std::int64_t nowMs) {
    // Everything the form carries is kept except the token, which must not end up in a stored
    // report.
    Value fields = Value::object();
    for (const auto& [name, value] : form) {
        if (name != "token")
            fields[name] = value;
    }
    // The relay's own check: the hash proves the sender holds the token.
    if (kind == "analytics" && !hashMatches(form))
        return refused(403, "badHash", "the hash does not match the token");
    // The user id is stored as the form gives it, and may be empty or name no player here.
    _store.addReport(kind, field(form, "userId"), fields, nowMs);
    return Value{{"stored", true}};
}

ApiCalls::Result ApiCalls::analyticsCredentials(const std::map<std::string, std::string>& form,
                                                std::int64_t nowMs) {
    if (!hashMatches(form))
        return refused(403, "badHash", "the hash does not match the token");
    // In seconds, like the expiration: a nowMs of 5000000 gives 5000 + 3600 = 8600.
    constexpr std::int64_t LIFETIME_S = 3600;
    // The values are drawn afresh for each request and not stored here, so nothing in this class
    // can recognise them later.
    return Value{{"AccessKeyId", "DEV" + randomHex(1)},
                 {"SecretAccessKey", randomHex(3)},
                 {"SessionToken", randomHex(4)},
                 {"Expiration", nowMs / 1000 + LIFETIME_S}};
}

}  // namespace dromly::server
