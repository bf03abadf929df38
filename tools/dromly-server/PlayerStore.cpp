/*
 * Keeps the server's state in SQLite: players, a log of requests and their calls, gifts,
 * purchases, payments and reports. Structured values are stored as JSON text and parsed again on
 * loading. Constructing the store creates the tables; the operations on rows then prepare their
 * statements on the same Database. Requests, payments and purchases may arrive twice: a unique key
 * makes the second insert do nothing, and the count of changed rows tells the caller whether the
 * row was new.
 */
#include "PlayerStore.h"

#include "platform/codec/JsonText.h"

namespace dromly::server {

namespace {

using platform::Value;

std::string json(const Value& value) {
    return platform::JsonText::write(value);
}

// Text that does not parse yields the fallback rather than an error. Valid JSON of another type
// than the fallback's is returned as it is.
Value parsed(const std::string& text, Value fallback) {
    auto value = platform::JsonText::parse(text);
    return value ? value.value() : std::move(fallback);
}

// Runs whenever a store is constructed, hence IF NOT EXISTS. That clause leaves an existing table
// untouched, so a changed column here does not reach databases already created. The index on
// requests is partial: rows without a message id are not held to uniqueness.
const char* SCHEMA = R"sql(
CREATE TABLE IF NOT EXISTS players (
    user_id     TEXT PRIMARY KEY,
    created_at  INTEGER NOT NULL,
    updated_at  INTEGER NOT NULL,
    user_record TEXT NOT NULL,
    helpers     TEXT NOT NULL,
    lives       TEXT NOT NULL,
    tutorials   TEXT NOT NULL,
    profile     TEXT NOT NULL,
    end_game    TEXT NOT NULL,
    daily_bonus TEXT NOT NULL,
    device      TEXT NOT NULL,
    is_buyer    INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS requests (
    id          INTEGER PRIMARY KEY,
    user_id     TEXT NOT NULL,
    endpoint    TEXT NOT NULL,
    message_id  TEXT,
    received_at INTEGER NOT NULL
);
CREATE UNIQUE INDEX IF NOT EXISTS requests_message ON requests (user_id, message_id)
    WHERE message_id IS NOT NULL;
CREATE TABLE IF NOT EXISTS calls (
    id          INTEGER PRIMARY KEY,
    request_id  INTEGER NOT NULL REFERENCES requests (id),
    position    INTEGER NOT NULL,
    user_id     TEXT NOT NULL,
    endpoint    TEXT NOT NULL,
    params      TEXT NOT NULL,
    outcome     TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS gifts (
    id          INTEGER PRIMARY KEY,
    from_user   TEXT NOT NULL,
    to_user     TEXT NOT NULL,
    gift        TEXT NOT NULL,
    quantity    INTEGER NOT NULL,
    sent_at     INTEGER NOT NULL,
    deleted     INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS purchases (
    user_id     TEXT NOT NULL,
    purchase_id TEXT NOT NULL,
    helper      TEXT NOT NULL,
    units       INTEGER NOT NULL,
    price       INTEGER NOT NULL,
    bought_at   INTEGER NOT NULL,
    PRIMARY KEY (user_id, purchase_id)
);
CREATE TABLE IF NOT EXISTS payments (
    order_id    TEXT PRIMARY KEY,
    user_id     TEXT NOT NULL,
    package_id  TEXT NOT NULL,
    platform    TEXT NOT NULL,
    verified_at INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS reports (
    id          INTEGER PRIMARY KEY,
    kind        TEXT NOT NULL,
    user_id     TEXT NOT NULL,
    fields      TEXT NOT NULL,
    received_at INTEGER NOT NULL
);
)sql";

}  // namespace

PlayerStore::PlayerStore(Database& db) : _db(db) {
    createSchema();
}

void PlayerStore::createSchema() {
    Transaction transaction(_db);
    _db.exec(SCHEMA);
    Statement version = _db.prepare("PRAGMA user_version");
    version.step();
    // A new database reports 0, which passes the check below and is then stamped with the current
    // version. A higher number throws before the commit.
    std::int64_t found = version.integer(0);
    if (found > SCHEMA_VERSION)
        throw DatabaseError("the database was written by a newer server (schema " + std::to_string(found) +
                            ")");
    _db.exec("PRAGMA user_version=" + std::to_string(SCHEMA_VERSION));
    transaction.commit();
}

std::optional<Player> PlayerStore::find(const std::string& userId) {
    // The column order here fixes the indexes 0 to 8 read below, so a new column is best added at
    // the end. Columns count from 0, while bound parameters count from 1.
    Statement row = _db.prepare(
        "SELECT user_record, helpers, lives, tutorials, profile, end_game, daily_bonus, device, is_buyer "
        "FROM players WHERE user_id = ?");
    row.bind(1, userId);
    if (!row.step())
        return std::nullopt;
    Player player;
    player.userId = userId;
    player.user = parsed(row.text(0), Value::object());
    player.helpers = parsed(row.text(1), Value::object());
    player.lives = parsed(row.text(2), Value::object());
    player.tutorials = parsed(row.text(3), Value::object());
    player.profile = parsed(row.text(4), Value::object());
    // The fallback is null and not an empty object, since null is what stands for no set started.
    player.endGame = parsed(row.text(5), Value());
    player.dailyBonus = parsed(row.text(6), Value::object());
    player.device = parsed(row.text(7), Value::object());
    player.isBuyer = row.integer(8) != 0;
    return player;
}

// The literals only satisfy the NOT NULL columns; save() then writes the real contents, including
// is_buyer. There is no conflict clause, so an id already present is an error and its row is not
// overwritten.
void PlayerStore::insert(const Player& player, std::int64_t now) {
    _db.prepare(
           "INSERT INTO players (user_id, created_at, updated_at, user_record, helpers, lives, tutorials, "
           "profile, end_game, daily_bonus, device) VALUES (?, ?, ?, '{}', '{}', '{}', '{}', '{}', "
           "'null', '{}', '{}')")
        .bind(1, player.userId)
        .bind(2, now)
        .bind(3, now)
        .run();
    save(player, now);
}

// Writes the whole record, not just what changed, so a Player loaded before another save would
// undo that save. An unknown id matches no row and creates none; new players go through insert().
void PlayerStore::save(const Player& player, std::int64_t now) {
    _db.prepare(
           "UPDATE players SET updated_at = ?, user_record = ?, helpers = ?, lives = ?, tutorials = ?, "
           "profile = ?, end_game = ?, daily_bonus = ?, device = ?, is_buyer = ? WHERE user_id = ?")
        .bind(1, now)
        .bind(2, json(player.user))
        .bind(3, json(player.helpers))
        .bind(4, json(player.lives))
        .bind(5, json(player.tutorials))
        .bind(6, json(player.profile))
        .bind(7, json(player.endGame))
        .bind(8, json(player.dailyBonus))
        .bind(9, json(player.device))
        .bind(10, std::int64_t{player.isBuyer ? 1 : 0})
        .bind(11, player.userId)
        .run();
}

bool PlayerStore::rename(const std::string& fromId, const std::string& toId, std::int64_t now) {
    _db.prepare("UPDATE players SET user_id = ?, updated_at = ? WHERE user_id = ?")
        .bind(1, toId)
        .bind(2, now)
        .bind(3, fromId)
        .run();
    // Has to be read before the next statement, because the count belongs to the latest one.
    if (_db.changes() == 0)
        return false;
    // Only the recipient side moves, so gifts waiting for the guest show up under the new id. Rows
    // in the other tables, and gifts the guest sent, keep the old id.
    _db.prepare("UPDATE gifts SET to_user = ? WHERE to_user = ?").bind(1, toId).bind(2, fromId).run();
    return true;
}

// Deletes the player's row alone; gifts, logs, purchases and payments stay, so an order id already
// used remains taken.
void PlayerStore::remove(const std::string& userId) {
    _db.prepare("DELETE FROM players WHERE user_id = ?").bind(1, userId).run();
}

// The key is player plus message id, whatever the endpoint: "7" sent twice by one player is
// refused the second time, while another player's "7" is accepted. `requestId` is set only when
// the result is true.
bool PlayerStore::logRequest(const std::string& userId, const std::string& endpoint,
                             const std::optional<std::string>& messageId, std::int64_t now,
                             std::int64_t& requestId) {
    Statement insert = _db.prepare(
        "INSERT INTO requests (user_id, endpoint, message_id, received_at) VALUES (?, ?, ?, ?) "
        "ON CONFLICT DO NOTHING");
    insert.bind(1, userId).bind(2, endpoint).bind(4, now);
    if (messageId)
        insert.bind(3, *messageId);
    else
        insert.bindNull(3);
    insert.run();
    // Checked before the id is read: after an ignored insert, SQLite's last insert id still
    // belongs to an earlier row.
    if (_db.changes() == 0)
        return false;
    requestId = _db.lastInsertId();
    return true;
}

// `requestId` is the one logRequest() handed out, so the request must be logged first. `position`
// keeps the call's place within its request.
void PlayerStore::logCall(std::int64_t requestId, int position, const std::string& userId,
                          const std::string& endpoint, const Value& params, const std::string& outcome) {
    _db.prepare(
           "INSERT INTO calls (request_id, position, user_id, endpoint, params, outcome) "
           "VALUES (?, ?, ?, ?, ?, ?)")
        .bind(1, requestId)
        .bind(2, std::int64_t{position})
        .bind(3, userId)
        .bind(4, endpoint)
        .bind(5, json(params))
        .bind(6, outcome)
        .run();
}

// `deleted` takes its default of 0, so the gift is pending at once. Each call adds a row; any
// limit on repeats is for the caller to apply, with lastGiftSentAt().
void PlayerStore::addGift(const std::string& fromId, const std::string& toId, const std::string& gift,
                          int quantity, std::int64_t now) {
    _db.prepare("INSERT INTO gifts (from_user, to_user, gift, quantity, sent_at) VALUES (?, ?, ?, ?, ?)")
        .bind(1, fromId)
        .bind(2, toId)
        .bind(3, gift)
        .bind(4, std::int64_t{quantity})
        .bind(5, now)
        .run();
}

Value PlayerStore::pendingGifts(const std::string& userId) {
    // The LEFT JOIN keeps gifts whose sender has no player row, and COALESCE then shows the
    // sender's id as the name, as it does when the record has no username.
    Statement rows = _db.prepare(
        "SELECT g.id, g.from_user, g.gift, g.quantity, "
        "COALESCE(json_extract(p.user_record, '$.username'), g.from_user) "
        "FROM gifts g LEFT JOIN players p ON p.user_id = g.from_user "
        "WHERE g.to_user = ? AND g.deleted = 0 ORDER BY g.id");
    rows.bind(1, userId);
    Value gifts = Value::array();
    while (rows.step()) {
        // Numbers go out as strings: row 12 with quantity 3 becomes id "12" and qty "3". That id
        // is the text openGift() and deleteGift() expect back.
        gifts.push_back({{"id", std::to_string(rows.integer(0))},
                         {"to", {{"id", userId}, {"name", userId}}},
                         {"from", {{"id", rows.text(1)}, {"name", rows.text(4)}}},
                         {"data", {{"gift", rows.text(2)}, {"qty", std::to_string(rows.integer(3))}}}});
    }
    return gifts;
}

std::optional<PlayerStore::Gift> PlayerStore::openGift(const std::string& userId,
                                                       const std::string& requestId) {
    // Comparing as text demands the exact form: "12" finds row 12, while "012" or "12x" finds
    // nothing. The lookup does not mark the gift, so it stays open until deleteGift() is called.
    Statement row = _db.prepare(
        "SELECT gift, quantity FROM gifts WHERE to_user = ? AND CAST(id AS TEXT) = ? AND deleted = 0");
    row.bind(1, userId).bind(2, requestId);
    if (!row.step())
        return std::nullopt;
    return Gift{row.text(0), static_cast<int>(row.integer(1))};
}

// Only flags the row, because lastGiftSentAt() still has to count gifts that were already
// accepted.
void PlayerStore::deleteGift(const std::string& userId, const std::string& requestId) {
    _db.prepare("UPDATE gifts SET deleted = 1 WHERE to_user = ? AND CAST(id AS TEXT) = ?")
        .bind(1, userId)
        .bind(2, requestId)
        .run();
}

std::optional<std::int64_t> PlayerStore::lastGiftSentAt(const std::string& fromId, const std::string& toId,
                                                        const std::string& gift) {
    Statement rows =
        _db.prepare("SELECT MAX(sent_at) FROM gifts WHERE from_user = ? AND to_user = ? AND gift = ?");
    rows.bind(1, fromId).bind(2, toId).bind(3, gift);
    // MAX without GROUP BY gives one row even when nothing matches, so the null test is what
    // detects a gift never sent.
    if (!rows.step() || rows.isNull(0))
        return std::nullopt;
    return rows.integer(0);
}

// The order id alone is the key, so an order recorded for one player is also refused for another.
// The first row stays unchanged.
bool PlayerStore::addPayment(const std::string& userId, const std::string& orderId,
                             const std::string& packageId, const std::string& platform, std::int64_t now) {
    _db.prepare(
           "INSERT INTO payments (order_id, user_id, package_id, platform, verified_at) "
           "VALUES (?, ?, ?, ?, ?) ON CONFLICT DO NOTHING")
        .bind(1, orderId)
        .bind(2, userId)
        .bind(3, packageId)
        .bind(4, platform)
        .bind(5, now)
        .run();
    return _db.changes() > 0;
}

// The key is player plus purchase id, so two players may use the same id. A repeat is refused even
// if its helper or price differs. Only the record is written here; the coins are not touched.
bool PlayerStore::addPurchase(const std::string& userId, const std::string& purchaseId,
                              const std::string& helper, std::int64_t units, std::int64_t price,
                              std::int64_t now) {
    _db.prepare(
           "INSERT INTO purchases (user_id, purchase_id, helper, units, price, bought_at) "
           "VALUES (?, ?, ?, ?, ?, ?) ON CONFLICT DO NOTHING")
        .bind(1, userId)
        .bind(2, purchaseId)
        .bind(3, helper)
        .bind(4, units)
        .bind(5, price)
        .bind(6, now)
        .run();
    return _db.changes() > 0;
}

// Reports have no unique key besides the row id, so the same report sent twice is stored twice.
void PlayerStore::addReport(const std::string& kind, const std::string& userId, const Value& fields,
                            std::int64_t now) {
    _db.prepare("INSERT INTO reports (kind, user_id, fields, received_at) VALUES (?, ?, ?, ?)")
        .bind(1, kind)
        .bind(2, userId)
        .bind(3, json(fields))
        .bind(4, now)
        .run();
}

}  // namespace dromly::server
