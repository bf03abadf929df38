#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "Database.h"
#include "Player.h"
#include "platform/value/Value.h"

namespace dromly::server {

// The tables of the server's database (see README.md for the schema) and
// the few operations the endpoints need. Callers hold the transaction.
class PlayerStore {
public:
    static inline constexpr int SCHEMA_VERSION = 1;

    explicit PlayerStore(Database& db);

    Database& db() { return _db; }

    std::optional<Player> find(const std::string& userId);
    void insert(const Player& player, std::int64_t now);
    void save(const Player& player, std::int64_t now);
    // Moves the guest's row to the new id (a guest merged into a social
    // network account); false when the guest is unknown.
    bool rename(const std::string& fromId, const std::string& toId, std::int64_t now);
    void remove(const std::string& userId);

    // One row per accepted request. With a message id, false when the same
    // player already sent that id (a replay); nothing is written then.
    bool logRequest(const std::string& userId, const std::string& endpoint,
                    const std::optional<std::string>& messageId, std::int64_t now, std::int64_t& requestId);
    void logCall(std::int64_t requestId, int position, const std::string& userId, const std::string& endpoint,
                 const platform::Value& params, const std::string& outcome);

    void addGift(const std::string& fromId, const std::string& toId, const std::string& gift, int quantity,
                 std::int64_t now);
    // Gifts waiting for the player, as the social network would deliver
    // them: {id, to {id, name}, from {id, name}, data {gift, qty}}.
    platform::Value pendingGifts(const std::string& userId);
    // A gift still waiting for the player under that request id, or none
    // (another player's, accepted before, or never sent).
    struct Gift {
        std::string gift;
        int quantity = 1;
    };
    std::optional<Gift> openGift(const std::string& userId, const std::string& requestId);
    void deleteGift(const std::string& userId, const std::string& requestId);
    // When the sender last sent that gift to the recipient, if ever.
    std::optional<std::int64_t> lastGiftSentAt(const std::string& fromId, const std::string& toId,
                                               const std::string& gift);

    // False when the order was verified before (a receipt sent twice).
    bool addPayment(const std::string& userId, const std::string& orderId, const std::string& packageId,
                    const std::string& platform, std::int64_t now);

    // A booster purchase paid in coins. False when the player's purchase of
    // that id was paid before (its batch sent again).
    bool addPurchase(const std::string& userId, const std::string& purchaseId, const std::string& helper,
                     std::int64_t units, std::int64_t price, std::int64_t now);

    void addReport(const std::string& kind, const std::string& userId, const platform::Value& fields,
                   std::int64_t now);

private:
    void createSchema();

    Database& _db;
};

}  // namespace dromly::server
