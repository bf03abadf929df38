#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/value/Value.h"
#include "tests/support/DromlyBinary.h"

namespace servertest {

// The level runner's winning taps on a level of a 7 x 7 board, played with
// `seed` by always taking the largest group, written to `path` as the game's
// taps on the stage, 300 frames apart from `first`: the cells stand 80 units
// apart from the middle of the top left one, which stands at x 140 and at
// `firstRowY` on the stage of the window. The frame of the last.
inline long writeWinningTaps(const std::filesystem::path& path, const std::filesystem::path& scratch,
                             int level, int seed, long first, int firstRowY) {
    const dromly::testing::BinaryRun played = dromly::testing::runProgram(
        std::filesystem::path(DROMLY_BINARY_DIR) / "tools" / "dromly-bot",
        "play --levels " + std::to_string(level) + " --seed " + std::to_string(seed) + " --strategy largest",
        scratch);
    EXPECT_EQ(played.code, 0) << played.err;
    const platform::Value result =
        platform::Value::parse(played.out.substr(0, played.out.find('\n')), nullptr, false);
    EXPECT_EQ(result.value("result", ""), "win") << played.out;
    std::ofstream file(path);
    std::istringstream cells(result.value("taps", ""));
    long frame = first, last = first;
    for (std::string cell; std::getline(cells, cell, ';'); frame += 300) {
        const int column = std::stoi(cell.substr(0, cell.find(',')));
        const int row = std::stoi(cell.substr(cell.find(',') + 1));
        file << 140 + 80 * column << "," << firstRowY + 80 * row << "@" << frame << "\n";
        last = frame;
    }
    return last;
}

}  // namespace servertest
