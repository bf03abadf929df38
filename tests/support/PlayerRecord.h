#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/DromlyBinary.h"

namespace dromly::testing {

// The name of the player's record in the storage folder, as the game names it.
inline const std::string RECORD_NAME = "com.tolvane.DromlySO";

// The player of a fixture folder (its users.json) written into `storage` as
// the game writes its record, by `dromly-data encode`; the shell's exit code.
inline int writePlayerRecord(const std::filesystem::path& fixture, const std::filesystem::path& storage) {
    std::filesystem::create_directories(storage);
    const std::string command =
        "'" + (std::filesystem::path(DROMLY_BINARY_DIR) / "tools" / "dromly-data").string() + "' encode '" +
        (fixture / "users.json").string() + "' > '" + (storage / RECORD_NAME).string() + "'";
    return shell(command);
}

// A guest who has been through the tutorial steps of the zone's objects and
// nothing else, so that the levels teaching them take the board taps of a
// run at once.
inline const std::filesystem::path TAUGHT_THE_OBJECTS =
    std::filesystem::path(DROMLY_SOURCE_DIR) / "tests" / "app" / "fixtures" / "taught_the_objects";

// The storage folder in `folder` holding that guest's record.
inline std::filesystem::path taughtStorage(const std::filesystem::path& folder) {
    const std::filesystem::path storage = folder / "storage";
    EXPECT_EQ(writePlayerRecord(TAUGHT_THE_OBJECTS, storage), 0) << storage;
    return storage;
}

}  // namespace dromly::testing
