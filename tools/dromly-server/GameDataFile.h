#pragma once

#include <cstdint>
#include <string>

#include "platform/codec/Bytes.h"
#include "platform/value/Value.h"

namespace dromly::server {

// The packaged game data file the server hands out, with the revision it
// announces and the tables its own rules read (`CONFIG`, `CHESTS`,
// `EXPERIENCE_LEVELS`). A file that is missing or does not decode leaves the
// server running without one: the client then falls back to its packaged
// copy, and the rules use their defaults.
class GameDataFile {
public:
    GameDataFile() = default;
    // `revision` 0 derives one from the file's content, so a changed file is
    // fetched again by clients that cached the old one.
    static GameDataFile load(const std::string& path, std::int64_t revision, std::string& problem);

    bool present() const { return !_bytes.empty(); }
    const platform::Bytes& bytes() const { return _bytes; }
    std::int64_t revision() const { return _revision; }
    // A table of the decoded object, or null.
    const platform::Value& table(const std::string& name) const;
    // A number of `CONFIG`, or the fallback when absent or not a number.
    double configNumber(const std::string& key, double fallback) const;

private:
    platform::Bytes _bytes;
    std::int64_t _revision = 0;
    platform::Value _tables = platform::Value::object();
};

}  // namespace dromly::server
