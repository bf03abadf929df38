#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/codec/Bytes.h"
#include "platform/storage/ProtectedStore.h"
#include "platform/value/Value.h"

namespace dromly {

// The credentials among the user record keys. Owners read and write them in
// the records like any other key, but they never reach the users file: each
// write moves them into the protected store, by user id and key, and each
// read of the file puts them back.
class ProtectedValues {
public:
    static inline const std::vector<std::string> KEYS = {"token", "appleSignIn", "awsAuth"};

    explicit ProtectedValues(platform::ProtectedStore store);

    // The root as the users file may hold it: every record without its
    // credentials, which go to the protected store (only when changed; a key
    // an owner removed is removed there too).
    platform::Value stripped(const platform::Value& root);
    // Puts the stored credentials back into the records of a root just read.
    // A store that cannot be trusted is refused for the run; an entry that
    // cannot be read is kept aside.
    void restore(platform::Value& root);

private:
    using Entry = std::pair<std::string, std::string>;

    void save(const std::string& userId, const std::string& key, const platform::Value& value);
    void forget(const std::string& userId, const std::string& key);
    void keepAside(const std::string& userId, const std::string& key);

    platform::ProtectedStore _store;
    // What the store holds for each entry this run has read or written, so
    // that a flush rewrites only credentials that changed.
    std::map<Entry, platform::Bytes> _known;
    bool _refused = false;
};

}  // namespace dromly
