/*
 * Moves the values under KEYS between the tree of user records and the protected store. On the way
 * out, stripped() works on a copy and writes or removes store entries as it goes; on the way in,
 * restore() opens the store and puts the decoded values back. Both share _known, the encoded bytes
 * last read or written per user id and key, which lets an unchanged value skip its write.
 * restore() belongs first: it opens the store, and it fills _known, which forget() needs to
 * recognise an entry.
 */
#include "core/managers/ProtectedValues.h"

#include "core/utils/LogUtil.h"
#include "platform/codec/Amf3.h"

namespace dromly {

ProtectedValues::ProtectedValues(platform::ProtectedStore store) : _store(std::move(store)) {}

platform::Value ProtectedValues::stripped(const platform::Value& root) {
    platform::Value copy = root;
    auto users = copy.find("users");
    if (users == copy.end() || !users->is_object())
        return copy;
    for (auto& [userId, record] : users->items()) {
        if (!record.is_object())
            continue;
        for (const std::string& key : KEYS) {
            auto it = record.find(key);
            if (it != record.end()) {
                // Saving comes first because the erase invalidates the iterator and the value
                // behind it. The key leaves the copy even when save() fails or the store is
                // refused; the value then remains in the caller's tree.
                save(userId, key, *it);
                record.erase(it);
            } else {
                forget(userId, key);
            }
        }
    }
    return copy;
}

void ProtectedValues::keepAside(const std::string& userId, const std::string& key) {
    std::string error;
    if (_store.keepAside(userId, key, &error)) {
        LogUtil::log("Kept the unreadable protected value " + key + " of " + userId + " aside");
    } else {
        LogUtil::log("Cannot keep the unreadable protected value " + key + " of " + userId +
                     " aside: " + error);
    }
}

void ProtectedValues::save(const std::string& userId, const std::string& key, const platform::Value& value) {
    if (_refused)
        return;
    auto encoded = platform::Amf3::encode(value);
    if (!encoded) {
        // Never the value itself: it is a credential.
        LogUtil::log("Cannot write protected value: " + key + " of " + userId + ": " + encoded.error());
        return;
    }
    Entry entry{userId, key};
    auto known = _known.find(entry);
    if (known != _known.end() && known->second == encoded.value())
        return;
    std::string error;
    if (!_store.write(userId, key, encoded.value(), &error)) {
        LogUtil::log("Cannot write protected value: " + key + " of " + userId + ": " + error);
        // The failed write may have left the store in another state. Were the old bytes kept,
        // going back to the old value would look unchanged and skip its write.
        _known.erase(entry);
        return;
    }
    _known[entry] = std::move(encoded).value();
}

void ProtectedValues::forget(const std::string& userId, const std::string& key) {
    if (_refused)
        return;
    auto known = _known.find({userId, key});
    if (known == _known.end())
        return;
    std::string error;
    if (!_store.remove(userId, key, &error)) {
        LogUtil::log("Cannot remove protected value: " + key + " of " + userId + ": " + error);
        // The entry stays in _known, so the next stripped() without this key tries the removal
        // again.
        return;
    }
    _known.erase(known);
}

void ProtectedValues::restore(platform::Value& root) {
    std::string refusal;
    if (!_store.open(&refusal)) {
        // Nothing is read through it and nothing written to it: credentials
        // live for this run only, and the player signs in again.
        LogUtil::log("Refused the protected store: " + refusal);
        _refused = true;
        return;
    }
    auto users = root.find("users");
    if (users == root.end() || !users->is_object())
        return;
    for (auto& [userId, record] : users->items()) {
        if (!record.is_object())
            continue;
        for (const std::string& key : KEYS) {
            // A missing entry is no error. A value still in the record stays there until the next
            // stripped() moves it into the store.
            if (!_store.occupied(userId, key))
                continue;
            std::string error;
            auto bytes = _store.read(userId, key, &error);
            // A failed read becomes a failed decode result, so one branch handles both.
            auto decoded = bytes ? platform::Amf3::decode(*bytes)
                                 : platform::CodecResult<platform::Value>::failure(error);
            if (!decoded) {
                LogUtil::log("Cannot read protected value: " + key + " of " + userId + ": " +
                             decoded.error());
                keepAside(userId, key);
                continue;
            }
            // A value still in the file (written before credentials moved
            // out) gives way to the protected one.
            record[key] = decoded.value();
            // Moved only after decoding, which still needs the bytes. Recording them lets save()
            // recognise the same value as unchanged.
            _known[{userId, key}] = std::move(*bytes);
        }
    }
}

}  // namespace dromly
