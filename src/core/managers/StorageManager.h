#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/value/Value.h"

namespace dromly {

// The records the game keeps on the device: one per user id that has ever
// been active, and a cached copy of the game data. It knows nothing of what
// the records hold; each key belongs to the component that writes it.
//
// This base keeps its root in memory only, as the web build does when it has
// no shared object to open; the mobile manager persists it to files.
class StorageManager {
public:
    static inline std::string UNIDENTIFIED_ACCOUNT = "unidentified";

    explicit StorageManager(std::string storageName);
    virtual ~StorageManager() = default;
    StorageManager(const StorageManager&) = delete;
    StorageManager& operator=(const StorageManager&) = delete;

    // The root of everything stored: `activeUser`, `users` and the flags.
    platform::Value& data() { return _data; }
    const std::string& storageName() const { return _storageName; }

    // Writes the whole root unless flushing is suspended.
    void flushData();
    bool isFlushingSuspended() const { return _isFlushingSuspended; }
    // Clearing the flag writes once what was held back.
    void setIsFlushingSuspended(bool suspended);

    // The live record of the active user, created on first access. Owners
    // change it in place and then call `flushData`. The reference stays good
    // until the record of another user id is created.
    platform::Value& getUserData();
    platform::Value& userData() { return getUserData(); }

    std::string activeUser();
    void setActiveUser(const std::string& id);

    virtual void cacheGameData(const platform::Value& remoteData, int32_t rev, const std::string& version,
                               const platform::Value& additionalData);
    virtual const platform::Value& gameData() const;
    virtual int32_t gameDataRev() const { return 0; }
    virtual std::optional<std::string> gameDataVersion() const { return std::string(); }
    virtual platform::Value additionalData() const { return platform::Value::object(); }
    virtual int32_t experimentRev() const { return 0; }

    // The device had records it could not read, nor an earlier generation
    // of them: the player starts over as a new one.
    bool recordsLost() const { return _recordsLost; }
    // Writes fail (a folder that cannot be written): the player's progress
    // is not kept. Only the first failure of a run of them is logged.
    bool writesFailing() const { return _failedWrites > 0; }
    int32_t failedWrites() const { return _failedWrites; }
    // Called when writes start failing, and again only after one has worked
    // in between.
    void setOnWritesFailing(std::function<void()> handler) { _onWritesFailing = std::move(handler); }

protected:
    // Every write of a file ends here: a failure is logged when it starts a
    // run of failures and counted either way.
    void noteWrite(bool written, const std::string& failureLine);
    // Persists the root; called by `flushData` only while not suspended.
    virtual void writeRoot() {}

    platform::Value _data = platform::Value::object();
    bool _recordsLost = false;

private:
    std::string _storageName;
    bool _isFlushingSuspended = false;
    int32_t _failedWrites = 0;
    std::function<void()> _onWritesFailing;
};

}  // namespace dromly
