/*
 * Holds the stored records as one value tree in memory: the active user's id, a record per id
 * under `users`, and the cached game data. Missing or mistyped parts are created when first asked
 * for. The changes made here end in flushData, which passes the root to the virtual writeRoot
 * unless flushing is suspended. Separately, noteWrite turns the outcomes of writes into a count of
 * consecutive failures.
 */
#include "core/managers/StorageManager.h"

#include "core/utils/LogUtil.h"

namespace dromly {

namespace {

// gameData returns a reference, so its empty answer needs an object that outlives the call.
const platform::Value NOTHING;

}  // namespace

StorageManager::StorageManager(std::string storageName) : _storageName(std::move(storageName)) {}

void StorageManager::noteWrite(bool written, const std::string& failureLine) {
    if (written) {
        if (_failedWrites > 0)
            LogUtil::log("Writing to the device storage works again after " + std::to_string(_failedWrites) +
                         " failed writes");
        _failedWrites = 0;
        return;
    }
    // Only the step from 0 to 1 goes on to log and call the handler: for fail, fail, success, fail
    // it runs at the first and the last.
    if (++_failedWrites > 1)
        return;
    LogUtil::log(failureLine);
    if (_onWritesFailing)
        _onWritesFailing();
}

void StorageManager::flushData() {
    if (_isFlushingSuspended)
        return;
    writeRoot();
}

void StorageManager::setIsFlushingSuspended(bool suspended) {
    _isFlushingSuspended = suspended;
    if (!suspended)
        flushData();
}

std::string StorageManager::activeUser() {
    auto it = _data.find("activeUser");
    if (it == _data.end() || !it->is_string()) {
        _data["activeUser"] = UNIDENTIFIED_ACCOUNT;
        flushData();
        return UNIDENTIFIED_ACCOUNT;
    }
    return it->get<std::string>();
}

void StorageManager::setActiveUser(const std::string& id) {
    auto it = _data.find("activeUser");
    if (it != _data.end() && it->is_string() && it->get<std::string>() == id)
        return;
    _data["activeUser"] = id;
    flushData();
}

platform::Value& StorageManager::getUserData() {
    // A `users` entry of another type is replaced too, because the lookups by id below need an
    // object.
    if (!_data.contains("users") || !_data["users"].is_object()) {
        _data["users"] = platform::Value::object();
        flushData();
    }
    // Read the id before taking any reference: storing a missing id adds a
    // key to the root, which may move its members.
    std::string id = activeUser();
    platform::Value& users = _data["users"];
    if (!users.contains(id) || !users[id].is_object()) {
        users[id] = platform::Value::object();
        flushData();
    }
    return _data["users"][id];
}

void StorageManager::cacheGameData(const platform::Value& remoteData, int32_t, const std::string&,
                                   const platform::Value&) {
    _data["remoteData"] = remoteData;
    flushData();
}

const platform::Value& StorageManager::gameData() const {
    auto it = _data.find("remoteData");
    return it == _data.end() ? NOTHING : *it;
}

}  // namespace dromly
