/*
 * Helpers for storage tests: one collects console lines for as long as it lives, the others read a
 * stored entry back as a decoded value or as plain text.
 */
#pragma once

#include <string>
#include <vector>

#include "core/utils/LogUtil.h"
#include "platform/codec/Amf3.h"
#include "platform/storage/AppStorage.h"

// Console lines written while this lives, in order.
class ConsoleLines {
public:
    ConsoleLines() {
        dromly::LogUtil::setConsole([this](const std::string& line) { _lines.push_back(line); });
    }
    // The hook refers to this object, so it has to come off before the lines are gone.
    ~ConsoleLines() { dromly::LogUtil::setConsole({}); }
    const std::vector<std::string>& lines() const { return _lines; }
    bool anyStartsWith(const std::string& prefix) const {
        for (const auto& line : _lines) {
            if (line.rfind(prefix, 0) == 0)
                return true;
        }
        return false;
    }

private:
    std::vector<std::string> _lines;
};

// Failures come back as marker texts, so a failed comparison prints the reason.
inline platform::Value decodeStored(const platform::AppStorage& storage, const std::string& name) {
    auto bytes = storage.read(name);
    if (!bytes)
        return platform::Value("<missing>");
    auto decoded = platform::Amf3::decode(*bytes);
    return decoded ? decoded.value() : platform::Value("<undecodable: " + decoded.error() + ">");
}

inline std::string storedText(const platform::AppStorage& storage, const std::string& name) {
    // A missing entry and an empty one both read as an empty text.
    auto bytes = storage.read(name);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}
