// Every command and option the README's tables name works as written: each
// tool answers --help with its usage, and each option of the game runs a
// short headless run (or its own short run) with a value like the table's.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/DromlyBinary.h"
#include "tests/support/TempFolder.h"

namespace {

// Reads the README's tables from the source tree and runs the built programs with what the tables
// name, so that the document and the programs are held to each other. `firstCells` turns the table
// under a heading into a list, and `optionOf` cuts a cell down to the bare option. One test runs
// the tools, one looks each option up in a map of prepared runs, and the last goes from the game's
// own help back to the table. Each test passes the path of its own temporary folder to the
// programs it starts.
const std::filesystem::path SOURCE = DROMLY_SOURCE_DIR;
const std::filesystem::path BUILD = DROMLY_BINARY_DIR;

// The first cells of the rows of the README's table under a heading, the
// backticks dropped: "--window WxH", "dromly-bot".
std::vector<std::string> firstCells(const std::string& heading) {
    const std::string readme = dromly::testing::slurp(SOURCE / "README.md");
    // The line breaks on both sides make the heading match as a whole line, so "Tools" finds
    // neither "### Tools" nor "## Tools for levels". A missing heading gives an empty list, which
    // the callers' checks then report.
    const auto at = readme.find("\n## " + heading + "\n");
    if (at == std::string::npos)
        return {};
    // The search starts one past `at`, since the text at `at` itself begins with the same "\n## ".
    // The last section has no heading after it and runs to the end of the text.
    const auto end = readme.find("\n## ", at + 1);
    std::istringstream section(readme.substr(at, end == std::string::npos ? std::string::npos : end - at));
    std::vector<std::string> cells;
    // A row counts only when its first cell is a single span in backticks: "| `--window WxH` |
    // size |" gives "--window WxH". The table's title row and its row of dashes do not match and
    // drop out.
    const std::regex row(R"(^\| `([^`]+)` \|)");
    for (std::string line; std::getline(section, line);) {
        std::smatch found;
        if (std::regex_search(line, found, row))
            cells.push_back(found[1]);
    }
    return cells;
}

std::string optionOf(const std::string& cell) {
    // "--window WxH" becomes "--window". Without a space `find` gives `npos`, and the whole cell
    // is kept.
    return cell.substr(0, cell.find(' '));
}

TEST(ReadmeCommands, EveryToolInTheTableAnswersHelpWithItsUsage) {
    const std::vector<std::string> tools = firstCells("Tools");
    // Without this floor an empty list would skip the loop, and the test would pass with nothing
    // checked.
    ASSERT_GE(tools.size(), 8u) << "the README's table of tools";
    TempFolder folder;
    for (const std::string& tool : tools) {
        const dromly::testing::BinaryRun run =
            dromly::testing::runProgram(BUILD / "tools" / tool, "--help", folder.path());
        EXPECT_EQ(run.code, 0) << tool << ": " << run.err;
        // `rfind` with position 0 tries the start of the output only, so the usage must be the
        // very first thing printed.
        EXPECT_EQ(run.out.rfind("usage: " + tool, 0), 0u) << tool << ": " << run.out;
    }
}

TEST(ReadmeCommands, EveryOptionOfTheGameInTheTableRunsAsWritten) {
    const std::vector<std::string> options = firstCells("Options of `dromly`");
    ASSERT_GE(options.size(), 18u) << "the README's table of options";
    TempFolder folder;
    // `storage` and `shot` carry their quotes from here on. The three paths below stay bare
    // because `std::ofstream` opens two of them, and all three are quoted where a command uses
    // them.
    const std::string storage = "'" + (folder.path() / "player").string() + "'";
    const std::string shot = "'" + (folder.path() / "shot.png").string() + "'";
    const std::string taps = (folder.path() / "taps.txt").string();
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // run reads it. The tap is the one the `--tap` run makes, and both runs must print the same
    // line.
    std::ofstream(taps) << "# the middle of the stage\n384,640@2\n";
    const std::string sandbox = (folder.path() / "sandbox.json").string();
    std::ofstream(sandbox) << R"({"ads": {"noFill": true}})";
    const std::string stats = (folder.path() / "stats.jsonl").string();
    // A short run for each option, with a value of the form the table gives,
    // and what it must print.
    const std::map<std::string, std::pair<std::string, std::string>> runs = {
        {"--window", {"--headless --frames 2 --window 768x1024", "in a 768x1024 window"}},
        {"--storage", {"--headless --frames 2", "2 frames"}},
        {"--server", {"--headless --frames 2 --server http://127.0.0.1:9", "2 frames"}},
        {"--offline", {"--headless --frames 2 --offline", "2 frames"}},
        {"--level", {"--headless --frames 30 --level 1", "30 frames"}},
        {"--level-row",
         {"--headless --seed 5 --frames 200 --log-board --level-row '" + std::string(DROMLY_SOURCE_DIR) +
              "/tests/app/fixtures/score_level.json'",
          "board settled on frame"}},
        {"--boosters", {"--headless --frames 30 --level 2 --boosters stripes,areaBomb", "30 frames"}},
        {"--seed", {"--headless --frames 2 --seed 7", "2 frames"}},
        {"--sandbox", {"--headless --frames 2 --sandbox '" + sandbox + "'", "2 frames"}},
        {"--board-taps", {"--headless --level 1 --seed 5 --board-taps '3,3'", "board tap 1 (3,3)"}},
        {"--headless", {"--headless --frames 2", "2 frames, 2 drawn"}},
        {"--frames", {"--headless --frames 3", "3 frames"}},
        {"--screenshot", {"--headless --frames 2 --screenshot " + shot, "2 frames"}},
        {"--tap", {"--headless --frames 3 --tap 384,640@2", "touch began at 384,640 on frame 2"}},
        {"--tap X,Y@FRAME+N",
         {"--headless --frames 5 --tap 384,640@2+2", "touch ended at 384,640 on frame 4"}},
        {"--taps", {"--headless --frames 3 --taps '" + taps + "'", "touch began at 384,640 on frame 2"}},
        {"--log-board", {"--headless --level 1 --seed 5 --frames 200 --log-board", "board settled on frame"}},
        {"--no-tutorials",
         {"--headless --level 1 --seed 5 --frames 600 --no-tutorials --tap 384,683@280",
          "endSuccess,level,1"}},
        {"--stats", {"--headless --frames 3 --stats '" + stats + "'", "3 frames"}},
        {"--draw-gl", {"--headless --frames 3 --draw-gl", "3 frames"}},
        {"--version", {"--version", "v"}},
        {"--help", {"--help", "--board-taps"}},
        {"--render-demo", {"--render-demo " + shot, ""}},
    };
    for (const std::string& cell : options) {
        // A row of another form of an option has a run of its own.
        const std::string option = runs.contains(cell) ? cell : optionOf(cell);
        // "--tap X,Y@FRAME+N" is a key of the map and keeps its own run, while "--window WxH" is
        // not and is looked up as "--window".
        const auto found = runs.find(option);
        // This must end the test, as `found` is dereferenced on the next line.
        ASSERT_NE(found, runs.end()) << option << " is in the README: give it a short run here";
        const auto& [arguments, said] = found->second;
        // Three options run alone. The others get the storage folder added here, which is why the
        // `--storage` entry does not name it. They share that folder and run in the table's order.
        const std::string command = option == "--help" || option == "--version" || option == "--render-demo"
                                        ? arguments
                                        : arguments + " --storage " + storage;
        const dromly::testing::BinaryRun run = dromly::testing::runDromly(command, folder.path());
        EXPECT_EQ(run.code, 0) << command << ": " << run.err;
        // The expected words may come on either stream, so both are searched as one text.
        EXPECT_NE((run.out + run.err).find(said), std::string::npos) << command << ": " << run.out << run.err;
    }
}

// The other way round: every option `dromly --help` lists has its row.
TEST(ReadmeCommands, EveryOptionTheGameListsIsInTheTable) {
    std::vector<std::string> inTable;
    for (const std::string& cell : firstCells("Options of `dromly`"))
        inTable.push_back(optionOf(cell));
    TempFolder folder;
    const dromly::testing::BinaryRun help = dromly::testing::runDromly("--help", folder.path());
    ASSERT_EQ(help.code, 0) << help.err;
    std::istringstream lines(help.out);
    // Exactly two spaces must stand before the option, and the capture ends at the first character
    // that is neither a small letter nor a hyphen: "  --window WxH" gives "--window".
    const std::regex listed(R"(^  (--[a-z-]+))");
    int options = 0;
    for (std::string line; std::getline(lines, line);) {
        std::smatch found;
        if (!std::regex_search(line, found, listed))
            continue;
        ++options;
        // An option without a row does not stop the loop, so one run names all that are absent.
        EXPECT_NE(std::find(inTable.begin(), inTable.end(), found[1].str()), inTable.end())
            << found[1] << " is in `dromly --help` but not in the README's table";
    }
    // If the help's layout changed and the pattern matched nothing, the loop would check nothing;
    // this count catches that.
    EXPECT_GE(options, 18) << help.out;
}

}  // namespace
