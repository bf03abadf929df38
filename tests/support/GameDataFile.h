#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/codec/Amf3.h"
#include "platform/codec/Zlib.h"
#include "platform/value/Value.h"
#include "tests/support/FileText.h"

namespace dromly::testing {

// A game data file as the game reads it: inflated, then AMF3. A file that
// does not read fails the test and gives null.
inline platform::Value readGameDataFile(const std::filesystem::path& file) {
    const std::string bytes = slurp(file);
    auto inflated = platform::Zlib::inflate(platform::Bytes(bytes.begin(), bytes.end()));
    EXPECT_TRUE(inflated) << file << ": " << inflated.error();
    if (!inflated)
        return nullptr;
    auto decoded = platform::Amf3::decode(inflated.value());
    EXPECT_TRUE(decoded) << file << ": " << decoded.error();
    return decoded ? decoded.value() : platform::Value(nullptr);
}

// The table `name` of the game data the build packages; `missing` when the
// file or the table is not there.
inline platform::Value packagedTable(const std::string& name, const platform::Value& missing) {
    const platform::Value data =
        readGameDataFile(std::filesystem::path(DROMLY_BINARY_DIR) / "data" / "mobileData.bin");
    return data.is_object() && data.contains(name) ? data[name] : missing;
}

}  // namespace dromly::testing
