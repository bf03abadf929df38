#pragma once

#include <optional>
#include <string>

#include "core/managers/ProtectedValues.h"
#include "core/managers/StorageManager.h"
#include "platform/storage/AppStorage.h"

namespace dromly {

// The device storage of the mobile build: the users file (named the storage
// name) holds the root, the game-data file (the storage name and "GameData")
// the cached game data; each is one AMF3 object, read whole at construction
// and replaced whole, atomically, on every write. Credentials go to the
// protected store instead of the users file.
//
// A file that cannot be read or decoded is reported, treated as absent and
// renamed aside ("<name>.corrupt-<n>"), so the next write cannot destroy what
// might still be rescued from it. The users file keeps its last good
// generation beside it ("<name>.previous"): each write that changes the file
// keeps the bytes it replaced there, and an unreadable current file gives way
// to it at opening.
class MobileStorageManager : public StorageManager {
public:
    static inline const std::string GAME_DATA_SUFFIX = "GameData";
    static inline const std::string CORRUPT_SUFFIX = ".corrupt-";
    static inline const std::string PREVIOUS_SUFFIX = ".previous";

    explicit MobileStorageManager(std::string storageName,
                                  platform::AppStorage storage = platform::AppStorage());

    const platform::AppStorage& storage() const { return _storage; }
    std::string usersFileName() const { return storageName(); }
    std::string gameDataFileName() const { return storageName() + GAME_DATA_SUFFIX; }
    std::string previousUsersFileName() const { return storageName() + PREVIOUS_SUFFIX; }

    void cacheGameData(const platform::Value& remoteData, int32_t rev, const std::string& version,
                       const platform::Value& additionalData) override;
    const platform::Value& gameData() const override;
    int32_t gameDataRev() const override;
    std::optional<std::string> gameDataVersion() const override;
    platform::Value additionalData() const override;
    int32_t experimentRev() const override;

    bool hasBoolProperty(const std::string& name) const;
    void setBoolProperty(const std::string& name);
    void unsetBoolProperty(const std::string& name);

protected:
    void writeRoot() override;

private:
    struct FileKind {
        const char* readFailure;
        const char* writeFailure;
    };
    static const FileKind USERS;
    static const FileKind GAME_DATA;

    // `bytesRead`, when given, receives the file's bytes if it reads whole.
    std::optional<platform::Value> readObject(const std::string& name, const FileKind& kind,
                                              platform::Bytes* bytesRead = nullptr);
    std::optional<platform::Value> readUsers(const std::string& name, platform::Bytes* bytesRead);
    void openUsers();
    void keepGeneration(const platform::Bytes& replaced);
    void keepAside(const std::string& name);
    void writeObject(const std::string& name, const platform::Value& object, const FileKind& kind);
    bool writeBytes(const std::string& name, const platform::Bytes& bytes, const FileKind& kind);
    const platform::Value* cached(const char* key) const;

    platform::AppStorage _storage;
    ProtectedValues _protected;
    platform::Value _gameDataFile = platform::Value::object();
    // The users file as the device holds it, read or written whole by this
    // run; empty while there is none such (missing, or kept aside).
    platform::Bytes _usersOnDevice;
};

}  // namespace dromly
