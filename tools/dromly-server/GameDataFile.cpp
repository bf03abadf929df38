/*
 * Loads the packed game data in stages, read, inflate, decode, and serves lookups over the result.
 * A stage that fails writes the reason to problem and returns an empty object, so lookups then
 * find nothing and configNumber gives its fallback.
 */
#include "GameDataFile.h"

#include <zlib.h>

#include <fstream>
#include <iterator>

#include "platform/codec/Amf3.h"
#include "platform/codec/Zlib.h"

namespace dromly::server {

namespace {

// table returns a reference to this when a name is missing, so it has to outlive the call.
const platform::Value NONE;

// A positive 31-bit revision from the content; never 0, which would mean
// "no revision" to the client.
std::int64_t contentRevision(const platform::Bytes& bytes) {
    uLong crc = crc32(0L, Z_NULL, 0);
    crc = crc32(crc, bytes.data(), static_cast<uInt>(bytes.size()));
    // Clearing the top bit turns a checksum of 0x80000001 into 1.
    std::int64_t revision = static_cast<std::int64_t>(crc & 0x7fffffffu);
    return revision == 0 ? 1 : revision;
}

}  // namespace

GameDataFile GameDataFile::load(const std::string& path, std::int64_t revision, std::string& problem) {
    GameDataFile file;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        problem = "no game data file at " + path;
        return file;
    }
    platform::Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto inflated = platform::Zlib::inflate(bytes);
    if (!inflated) {
        problem = "the game data file " + path + " is not a zlib stream: " + inflated.error();
        return file;
    }
    auto decoded = platform::Amf3::decode(inflated.value());
    if (!decoded || !decoded.value().is_object()) {
        problem = "the game data file " + path + " holds no object" + (decoded ? "" : ": " + decoded.error());
        return file;
    }
    file._bytes = std::move(bytes);
    file._tables = std::move(decoded).value();
    // The checksum covers the compressed bytes, and reads _bytes because the local copy has just
    // been moved from.
    file._revision = revision > 0 ? revision : contentRevision(file._bytes);
    return file;
}

const platform::Value& GameDataFile::table(const std::string& name) const {
    auto it = _tables.find(name);
    return it == _tables.end() ? NONE : *it;
}

double GameDataFile::configNumber(const std::string& key, double fallback) const {
    const platform::Value& config = table("CONFIG");
    if (!config.is_object())
        return fallback;
    auto it = config.find(key);
    return it != config.end() && it->is_number() ? it->get<double>() : fallback;
}

}  // namespace dromly::server
