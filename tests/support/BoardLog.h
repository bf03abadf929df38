#pragma once

#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/DromlyBinary.h"
#include "tests/support/PlayerRecord.h"

namespace dromly::testing {

// The board lines of every "board settled" block that `--log-board` wrote
// into a game's log: the rows, top first, and the line of score, moves and
// goals that ends each block.
inline std::vector<std::vector<std::string>> settledBoards(const std::string& log) {
    std::vector<std::vector<std::string>> boards;
    std::istringstream lines(log);
    bool inBoard = false;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("board settled on frame ", 0) == 0) {
            boards.emplace_back();
            inBoard = true;
        } else if (inBoard && line.rfind("score ", 0) == 0) {
            boards.back().push_back(line);
            inBoard = false;
        } else if (inBoard) {
            boards.back().push_back(line);
        }
    }
    return boards;
}

// The board as built and as it settled after the first move, each its rows
// and its score line; none unless the run ended well and logged both whole.
struct FirstMoveBoards {
    std::vector<std::string> built;
    std::vector<std::string> moved;
};
inline std::optional<FirstMoveBoards> firstMoveBoards(const BinaryRun& run, std::size_t rows) {
    const std::vector<std::vector<std::string>> boards = settledBoards(run.err);
    if (run.code != 0 || boards.size() < 2 || boards[0].size() != rows + 1 || boards[1].size() != rows + 1)
        return std::nullopt;
    return FirstMoveBoards{boards[0], boards[1]};
}

// The cells of a logged board row, one token each.
inline std::vector<std::string> cellsOf(const std::string& row) {
    std::vector<std::string> cells;
    std::istringstream words(row);
    for (std::string cell; words >> cell;)
        cells.push_back(cell);
    return cells;
}

// The token of a cell in a logged row of the board.
inline std::string cellOf(const std::string& row, std::size_t column) {
    const std::vector<std::string> cells = cellsOf(row);
    return column < cells.size() ? cells[column] : std::string();
}

// The options that enter a level row of the tests' fixtures
// (tests/app/fixtures/NAME) in place of the game data's row of its number.
inline std::string levelRowOption(const std::string& name) {
    return "--level-row '" + std::string(DROMLY_SOURCE_DIR) + "/tests/app/fixtures/" + name + "'";
}

// A level played headless by the game with seed 4, by a player who has been
// through the objects' tutorial steps, its storage in `folder`, entered by
// `levelOptions` ("--level N" or a level row): the taps
// made on its cells ("col,row;..."), its boards logged as they settle and
// the frame `shotFrame` drawn into `picture`, on a stage of `window`
// ("WxH"; the phone's by default).
inline BinaryRun playLogged(const std::filesystem::path& folder, const std::string& levelOptions,
                            const std::string& taps, int frames, const std::filesystem::path& picture,
                            int shotFrame, const std::string& window = {}) {
    const std::string stage = window.empty() ? "" : " --window " + window;
    return runDromly("--headless --offline" + stage + " " + levelOptions + " --seed 4 --frames " +
                         std::to_string(frames) + " --log-board --board-taps '" + taps + "' --storage '" +
                         taughtStorage(folder).string() + "' --screenshot '" + picture.string() + "@" +
                         std::to_string(shotFrame) + "'",
                     folder);
}

inline BinaryRun playLevelLogged(const std::filesystem::path& folder, int level, const std::string& taps,
                                 int frames, const std::filesystem::path& picture, int shotFrame,
                                 const std::string& window = {}) {
    return playLogged(folder, "--level " + std::to_string(level), taps, frames, picture, shotFrame, window);
}

}  // namespace dromly::testing
