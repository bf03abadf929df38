#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "DrawSource.h"
#include "GameDataFile.h"
#include "Player.h"
#include "platform/value/Value.h"

namespace dromly::server {

class PlayerStore;

// The server's side of every call: what a queued call changes in the
// player's records, and the answers of the immediate calls. The client
// changes its own copy first and tells the server afterwards, so these
// rules mirror the client's (the same game data tables and settings) to
// keep both copies equal; the next start-up reply hands the server's copy
// back. Times are server seconds unless named in milliseconds.
class GameRules {
public:
    // What one queued call came to, stored beside it.
    static inline const std::string APPLIED = "applied";
    static inline const std::string UNKNOWN = "unknownEndpoint";
    // A device's own booking of an accepted gift, paid by the gift's record.
    static inline const std::string GIFT_BOOKING = "kept: booked by the gift's acceptance";

    // Every draw of an outcome comes from `draws`, in the order asked.
    GameRules(const GameDataFile& data, platform::Value content, DrawSource& draws);

    Player newPlayer(const std::string& userId, std::int64_t nowMs) const;
    // Time passed since the records were last touched: lives regenerate,
    // unlimited lives and the daily bonus countdown run down.
    void catchUp(Player& player, std::int64_t nowMs) const;

    bool knowsQueued(const std::string& endpoint) const { return _queued.contains(endpoint); }
    // APPLIED, UNKNOWN, or "refused: why" (the call is kept, nothing changes).
    std::string apply(Player& player, const std::string& endpoint, const platform::Value& params,
                      std::int64_t nowMs, PlayerStore& store) const;

    // The positions of the batch's calls that book an accepted gift on the
    // device (see GIFT_BOOKING); they are kept and never applied.
    static std::set<std::size_t> giftAcceptCalls(const platform::Value& calls);

    // A booster the catalogue lets friends send each other (the fifth value
    // of its row of the game data's HELPERS).
    bool isGiftable(const std::string& name) const;

    // The daily bonus spin: the awarded pay-table id, drawn and credited
    // here; 0 when the spin is refused: no free spin waits for a free one,
    // a paid one cannot be paid for (no draw is taken, nothing changes).
    std::int64_t spin(Player& player, bool paid, std::int64_t nowMs) const;
    // A pay-table row's id read as the device reads it (numeric text too).
    static std::int64_t payTableId(const platform::Value& row);
    // The catalogue's product of that id, or none.
    const platform::Value* product(const std::string& packageId) const;
    // A verified purchase credits the product's award.
    void creditProduct(Player& player, const platform::Value& product) const;

    // "setPlacement": the placement's awards, at most once per its duration.
    std::string setPlacement(Player& player, const std::string& name, std::int64_t nowSeconds) const;
    // The start-up reply's `ads_profile`: the content's placements, each
    // `cooldown` the seconds still to run on this server.
    platform::Value adsProfile(const Player& player, std::int64_t nowMs) const;
    // The cross-promotion document, its addresses on this server in full.
    platform::Value crossPromotion(const std::string& baseUrl) const;

    platform::Value helpersList(const Player& player) const;
    // The start-up reply's `profile`, the special sale as its seconds left.
    platform::Value profileRecord(const Player& player, std::int64_t nowMs) const;
    platform::Value dailyBonusRecord(const Player& player, std::int64_t nowMs) const;
    const platform::Value& content() const { return _content; }
    // The coins a guest earns by joining a social account (`MERGE_GUEST_BONUS`
    // of the content's configuration), paid to the account it became.
    void payMergeBonus(Player& account) const;

private:
    using Rule = std::function<std::string(const GameRules&, Player&, const platform::Value&, std::int64_t,
                                           PlayerStore&)>;

    std::string saveUserData(Player& player, const platform::Value& params) const;
    std::string alterBalance(Player& player, const char* currency, double amount) const;
    std::string buyValue(Player& player, const platform::Value& params) const;
    std::string openChest(Player& player, const platform::Value& params) const;
    std::string rateGame(Player& player, const platform::Value& params) const;
    std::string changeLives(Player& player, const std::string& endpoint) const;
    void addLifeUpToSlots(Player& player) const;
    std::string buyLives(Player& player, const platform::Value& params) const;
    platform::Value helperRow(const std::string& name) const;
    std::string changeHelper(Player& player, const std::string& name, int amount) const;
    std::string buyHelpers(Player& player, const platform::Value& params, std::int64_t nowMs,
                           PlayerStore& store) const;
    std::optional<std::string> freePackageStep(const Player& player, const std::string& name) const;
    std::string acceptGifts(Player& player, const platform::Value& params, PlayerStore& store) const;
    void payPrize(Player& player, const platform::Value& award) const;
    static std::vector<double> spinWeights(const platform::Value& table);
    std::string changeSale(Player& player, const platform::Value& params, bool enable,
                           std::int64_t nowMs) const;
    bool isDeal(const std::string& productId) const;
    std::int64_t saleDuration() const;
    std::string awardTrophy(Player& player, const platform::Value& params) const;
    std::string endGameCall(Player& player, const std::string& endpoint, const platform::Value& params,
                            std::int64_t nowMs) const;
    std::string completeEndGame(Player& player, const platform::Value& params) const;
    const platform::Value* setInfo(const platform::Value& loop) const;
    platform::Value giftBoxAt(const platform::Value& loop, std::int64_t position) const;
    void creditAwards(Player& player, const platform::Value& awards) const;
    const platform::Value* placement(const std::string& name) const;
    void payPlacementAward(Player& player, const platform::Value& award) const;
    void raiseExperience(Player& player, double score) const;
    void refillLives(Player& player) const;
    double freeLifeTime() const;

    const GameDataFile& _data;
    platform::Value _content;
    DrawSource& _draws;
    std::map<std::string, Rule> _queued;
};

}  // namespace dromly::server
