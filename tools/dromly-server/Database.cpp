/*
 * Wraps the SQLite C interface so that handles are released by destructors and failed calls
 * surface as DatabaseError. A Database opens and configures the connection, statements are
 * prepared on it, bound, stepped and read, and a Transaction brackets the work. Statements and
 * transactions keep only a pointer or reference to the connection, so they must end before it
 * does.
 */
#include "Database.h"

#include <sqlite3.h>

namespace dromly::server {

namespace {

void check(sqlite3* db, int code, const std::string& what) {
    if (code != SQLITE_OK && code != SQLITE_DONE && code != SQLITE_ROW)
        throw DatabaseError(what + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(code)));
}

// A second server on the same file waits this long for the lock instead of
// failing at once.
constexpr int BUSY_TIMEOUT_MS = 5000;

}  // namespace

// When prepare fails the destructor does not run, but SQLite then leaves the statement null, so
// there is nothing to finalize.
Statement::Statement(sqlite3* db, const std::string& sql) : _db(db) {
    check(_db, sqlite3_prepare_v2(_db, sql.c_str(), -1, &_statement, nullptr), "prepare");
}

Statement::~Statement() {
    sqlite3_finalize(_statement);
}

Statement& Statement::bind(int index, const std::string& text) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's string may die before the step.
    check(_db,
          sqlite3_bind_text(_statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT),
          "bind");
    return *this;
}

Statement& Statement::bind(int index, std::int64_t number) {
    check(_db, sqlite3_bind_int64(_statement, index, number), "bind");
    return *this;
}

Statement& Statement::bind(int index, double number) {
    check(_db, sqlite3_bind_double(_statement, index, number), "bind");
    return *this;
}

Statement& Statement::bindNull(int index) {
    check(_db, sqlite3_bind_null(_statement, index), "bind");
    return *this;
}

bool Statement::step() {
    int code = sqlite3_step(_statement);
    check(_db, code, "step");
    return code == SQLITE_ROW;
}

void Statement::run() {
    while (step()) {
    }
}

std::string Statement::text(int column) const {
    const auto* bytes = sqlite3_column_text(_statement, column);
    // The size is asked after the text, since fetching the text may convert the value; NULL
    // becomes an empty string, which isNull tells apart.
    int size = sqlite3_column_bytes(_statement, column);
    return bytes ? std::string(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(size)) : "";
}

std::int64_t Statement::integer(int column) const {
    return sqlite3_column_int64(_statement, column);
}

bool Statement::isNull(int column) const {
    return sqlite3_column_type(_statement, column) == SQLITE_NULL;
}

Database::Database(const std::string& path) {
    int code = sqlite3_open_v2(path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (code != SQLITE_OK) {
        // A failed open usually still yields a handle; its message must be read before the close
        // frees it.
        std::string why = _db ? sqlite3_errmsg(_db) : sqlite3_errstr(code);
        sqlite3_close(_db);
        _db = nullptr;
        throw DatabaseError("cannot open " + path + ": " + why);
    }
    sqlite3_busy_timeout(_db, BUSY_TIMEOUT_MS);
    exec("PRAGMA journal_mode=WAL");
    exec("PRAGMA synchronous=FULL");
    exec("PRAGMA foreign_keys=ON");
}

Database::~Database() {
    sqlite3_close(_db);
}

void Database::exec(const std::string& sql) {
    char* message = nullptr;
    int code = sqlite3_exec(_db, sql.c_str(), nullptr, nullptr, &message);
    std::string why = message ? message : "";
    sqlite3_free(message);
    if (code != SQLITE_OK)
        throw DatabaseError(why.empty() ? sqlite3_errstr(code) : why);
}

std::int64_t Database::lastInsertId() const {
    return sqlite3_last_insert_rowid(_db);
}

int Database::changes() const {
    return sqlite3_changes(_db);
}

Transaction::Transaction(Database& db) : _db(db) {
    // Taking the write lock up front means that waiting for another writer happens here, not
    // midway at the first write.
    _db.exec("BEGIN IMMEDIATE");
}

Transaction::~Transaction() {
    if (!_done) {
        try {
            _db.exec("ROLLBACK");
        } catch (const DatabaseError&) {
            // Nothing was left open to roll back.
        }
    }
}

void Transaction::commit() {
    _db.exec("COMMIT");
    // Set only after COMMIT succeeded; if it throws, the destructor still rolls back.
    _done = true;
}

}  // namespace dromly::server
