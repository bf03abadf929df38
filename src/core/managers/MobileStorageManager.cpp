#include "core/managers/MobileStorageManager.h"

#include <utility>

#include "core/utils/LogUtil.h"
#include "core/utils/ValueConvert.h"
#include "platform/codec/Amf3.h"
#include "platform/codec/Amf3Kind.h"

namespace dromly {

namespace {

// What a users file must look like for the records to be handed out: owners
// change their keys in place, which needs objects where objects belong.
std::string usersShapeError(const platform::Value& root) {
    if (auto active = root.find("activeUser"); active != root.end() && !active->is_string()) {
        return "activeUser is not a text";
    }
    auto users = root.find("users");
    if (users == root.end())
        return {};
    if (!users->is_object())
        return "users is not an object";
    for (const auto& [id, record] : users->items()) {
        if (!record.is_object())
            return "the record of " + id + " is not an object";
    }
    return {};
}

}  // namespace

const MobileStorageManager::FileKind MobileStorageManager::USERS = {"Cannot read users data from file: ",
                                                                    "Cannot write users data to file: "};
const MobileStorageManager::FileKind MobileStorageManager::GAME_DATA = {"Cannot read game data from file: ",
                                                                        "Cannot write game data to file: "};

MobileStorageManager::MobileStorageManager(std::string storageName, platform::AppStorage storage)
    : StorageManager(std::move(storageName)),
      _storage(std::move(storage)),
      _protected(platform::ProtectedStore::inside(_storage)) {
    openUsers();
    _protected.restore(_data);
    if (auto gameData = readObject(gameDataFileName(), GAME_DATA))
        _gameDataFile = std::move(*gameData);
}

// The current users file, else its previous generation; a new player only
// when the device had records and neither reads.
void MobileStorageManager::openUsers() {
    const bool hadCurrent = _storage.occupied(usersFileName());
    if (auto root = readUsers(usersFileName(), &_usersOnDevice)) {
        _data = std::move(*root);
        return;
    }
    const bool hadPrevious = _storage.occupied(previousUsersFileName());
    if (auto previous = readUsers(previousUsersFileName(), nullptr)) {
        LogUtil::log("Continuing from " + previousUsersFileName() + ", the previous generation of " +
                     (hadCurrent ? "the unreadable " : "the missing ") + usersFileName());
        _data = std::move(*previous);
        return;
    }
    if (hadCurrent || hadPrevious) {
        _recordsLost = true;
        LogUtil::log("Neither " + usersFileName() + " nor " + previousUsersFileName() +
                     " could be read: the player starts over");
    }
}

std::optional<platform::Value> MobileStorageManager::readUsers(const std::string& name,
                                                               platform::Bytes* bytesRead) {
    platform::Bytes bytes;
    auto root = readObject(name, USERS, &bytes);
    if (!root)
        return std::nullopt;
    if (std::string error = usersShapeError(*root); !error.empty()) {
        LogUtil::log(USERS.readFailure + error);
        keepAside(name);
        return std::nullopt;
    }
    if (bytesRead)
        *bytesRead = std::move(bytes);
    return root;
}

std::optional<platform::Value> MobileStorageManager::readObject(const std::string& name, const FileKind& kind,
                                                                platform::Bytes* bytesRead) {
    // Something that is no file under the name (a folder, say) is damage
    // too: left there, it would make every write fail.
    if (!_storage.occupied(name))
        return std::nullopt;
    std::string error;
    auto bytes = _storage.read(name, &error);
    if (!bytes) {
        LogUtil::log(kind.readFailure + error);
        keepAside(name);
        return std::nullopt;
    }
    auto decoded = platform::Amf3::decode(*bytes);
    if (!decoded) {
        LogUtil::log(kind.readFailure + decoded.error());
        keepAside(name);
        return std::nullopt;
    }
    // No class is registered: records another writer stored typed, or with
    // sealed members, come back as plain objects of their members.
    platform::Value root = platform::Amf3Kind::untyped(std::move(decoded).value());
    if (!root.is_object()) {
        LogUtil::log(kind.readFailure + std::string("the file holds no object"));
        keepAside(name);
        return std::nullopt;
    }
    if (bytesRead)
        *bytesRead = std::move(*bytes);
    return root;
}

void MobileStorageManager::keepAside(const std::string& name) {
    for (int n = 1;; ++n) {
        std::string aside = name + CORRUPT_SUFFIX + std::to_string(n);
        if (_storage.occupied(aside))
            continue;
        std::string error;
        if (_storage.rename(name, aside, &error)) {
            LogUtil::log("Kept the unreadable " + name + " as " + aside);
        } else {
            LogUtil::log("Cannot keep the unreadable " + name + " aside: " + error);
        }
        return;
    }
}

void MobileStorageManager::writeObject(const std::string& name, const platform::Value& object,
                                       const FileKind& kind) {
    if (auto encoded = platform::Amf3::encode(object))
        writeBytes(name, encoded.value(), kind);
    else
        noteWrite(false, kind.writeFailure + encoded.error());
}

bool MobileStorageManager::writeBytes(const std::string& name, const platform::Bytes& bytes,
                                      const FileKind& kind) {
    std::string error;
    const bool written = _storage.write(name, bytes, &error);
    noteWrite(written, kind.writeFailure + error);
    return written;
}

// The new generation is made whole on the device before the one it replaces
// is kept as the previous: each file is written atomically, so a flush cut
// short at any point leaves the current file old or new, never missing, and
// the previous one whole.
void MobileStorageManager::writeRoot() {
    auto encoded = platform::Amf3::encode(_protected.stripped(_data));
    if (!encoded) {
        noteWrite(false, USERS.writeFailure + encoded.error());
        return;
    }
    if (!writeBytes(usersFileName(), encoded.value(), USERS))
        return;
    keepGeneration(std::exchange(_usersOnDevice, std::move(encoded).value()));
}

// An unchanged write keeps the generation before it; an unreadable file
// was kept aside at opening and never becomes the previous one.
void MobileStorageManager::keepGeneration(const platform::Bytes& replaced) {
    if (replaced.empty() || replaced == _usersOnDevice)
        return;
    writeBytes(previousUsersFileName(), replaced, USERS);
}

void MobileStorageManager::cacheGameData(const platform::Value& remoteData, int32_t rev,
                                         const std::string& version, const platform::Value& additionalData) {
    auto storedVersion = gameDataVersion();
    if (storedVersion && *storedVersion == version && cached("rev") && gameDataRev() == rev)
        return;
    _gameDataFile = platform::Value::object();
    _gameDataFile["additionalData"] = additionalData;
    _gameDataFile["rev"] = rev;
    _gameDataFile["version"] = version;
    _gameDataFile["data"] = remoteData;
    if (isFlushingSuspended())
        return;
    writeObject(gameDataFileName(), _gameDataFile, GAME_DATA);
}

const platform::Value* MobileStorageManager::cached(const char* key) const {
    auto it = _gameDataFile.find(key);
    return it == _gameDataFile.end() ? nullptr : &*it;
}

const platform::Value& MobileStorageManager::gameData() const {
    static const platform::Value NOTHING;
    const platform::Value* data = cached("data");
    return data ? *data : NOTHING;
}

int32_t MobileStorageManager::gameDataRev() const {
    const platform::Value* rev = cached("rev");
    return rev ? ValueConvert::toInt32(*rev) : 0;
}

std::optional<std::string> MobileStorageManager::gameDataVersion() const {
    const platform::Value* version = cached("version");
    if (!version || version->is_null())
        return std::nullopt;
    return ValueConvert::textForm(*version);
}

platform::Value MobileStorageManager::additionalData() const {
    const platform::Value* additional = cached("additionalData");
    return additional ? *additional : platform::Value();
}

int32_t MobileStorageManager::experimentRev() const {
    const platform::Value* additional = cached("additionalData");
    if (!additional || !additional->is_object() || !additional->contains("experimentRev"))
        return 0;
    return ValueConvert::toInt32((*additional)["experimentRev"]);
}

bool MobileStorageManager::hasBoolProperty(const std::string& name) const {
    auto it = _data.find(name);
    return it != _data.end() && ValueConvert::truthy(*it);
}

void MobileStorageManager::setBoolProperty(const std::string& name) {
    _data[name] = true;
    flushData();
}

void MobileStorageManager::unsetBoolProperty(const std::string& name) {
    _data[name] = false;
    flushData();
}

}  // namespace dromly
