#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>

#include "GameDataFile.h"
#include "GameRules.h"
#include "Player.h"
#include "PlayerStore.h"
#include "SocialGraph.h"
#include "WireError.h"
#include "WireFraming.h"
#include "platform/value/Value.h"

namespace dromly::server {

// The game server's endpoints: one method per immediate call and the batch
// "processCalls". Each runs inside the caller's transaction; a refused
// request returns a WireError and changes nothing.
class ApiCalls {
public:
    using Result = std::variant<platform::Value, WireError>;

    static inline const std::string UNIDENTIFIED = "unidentified";
    static inline const std::string GUEST_PREFIX = "GUEST";
    // Where the content's cross-promotion document is served.
    static inline const std::string CROSS_PROMOTION_PATH = "/crossPromotion.json";
    // The most recipients one gift post may name, as the client cuts them.
    static inline constexpr std::size_t MAX_GIFT_RECIPIENTS = 50;
    // A gift's quantity is a whole number of the client's.
    static inline constexpr int MAX_GIFT_QUANTITY = 2147483647;

    // Receipts of the sandbox store are checked with `storeKey`.
    ApiCalls(PlayerStore& store, const GameRules& rules, const GameDataFile& data, std::string storeKey);

    // The endpoint an API path names (its alias resolved), or none.
    static std::optional<std::string> endpointOf(const std::string& nameOrAlias);

    // `baseUrl` is this server as the client reaches it, without a slash
    // at the end; the start-up reply names its endpoints under it.
    Result call(const std::string& endpoint, const ApiRequest& request, std::int64_t nowMs,
                const std::string& baseUrl, const std::string& assetsPath);

    // The plain form posts outside the API.
    Result sendGift(const std::map<std::string, std::string>& form, std::int64_t nowMs);
    Result report(const std::string& kind, const std::map<std::string, std::string>& form,
                  std::int64_t nowMs);
    // Temporary credentials for the analytics stream, an hour long; the form
    // proves its token as a relay post does. Nothing is kept.
    Result analyticsCredentials(const std::map<std::string, std::string>& form, std::int64_t nowMs);

private:
    struct Call {
        const ApiRequest& request;
        Player& player;
        std::int64_t nowMs;
    };

    Result initGame(const ApiRequest& request, std::int64_t nowMs, const std::string& baseUrl,
                    const std::string& assetsPath);
    Result mergeGuestToFb(const ApiRequest& request, std::int64_t nowMs);
    // Marks each call of `calls` with its outcome.
    Result processCalls(Call call, platform::Value& calls);
    Result awardDailyBonus(Call call);
    Result verifyPayment(Call call);
    std::optional<platform::Value> signedPurchase(const platform::Value& params) const;
    Result awardActiveTimeBonus(Call call);
    Result openGraphPost(Call call);

    platform::Value startupReply(const Player& player, std::int64_t nowMs, const std::string& baseUrl,
                                 const std::string& assetsPath);
    std::string newGuestId();
    // The player's friends on the social network who play on this server,
    // each as the client's friend record, and those who do not play yet.
    platform::Value appFriends(const Player& player, std::int64_t nowMs);
    platform::Value invitableFriends(const Player& player);
    // Seconds before the player may send the friend the next life.
    double sendLifeCooldown(const std::string& from, const std::string& to, std::int64_t nowMs);
    void mergeLevels(platform::Value& into, const platform::Value& from) const;

    PlayerStore& _store;
    const GameRules& _rules;
    const GameDataFile& _data;
    std::string _storeKey;
    SocialGraph _social;
};

}  // namespace dromly::server
