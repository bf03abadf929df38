/*
 * Checks the build command of dromly-data, which compiles a folder of JSON files into one binary
 * game data file. A test writes sources into its scratch folder or takes the real ones, runs the
 * tool through the shell, then reads the result back and compares it with tables put together here
 * straight from the JSON. The other tests make the build fail and look at the status, the place
 * named in the error and what is left of the output file.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/codec/JsonText.h"
#include "platform/value/Value.h"
#include "tests/support/GameDataFile.h"

namespace {

namespace fs = std::filesystem;
using dromly::testing::readGameDataFile;
using dromly::testing::slurp;
using platform::Value;

const std::string TOOL = std::string(DROMLY_BINARY_DIR) + "/tools/dromly-data";
// The real game data sources, only read here; made-up sources go into the scratch folder.
const fs::path SOURCES = fs::path(DROMLY_SOURCE_DIR) / "data" / "gamedata";

// Every NAME.json of a folder as the table NAME, in name order.
Value tablesOf(const fs::path& dir) {
    // A directory iterator gives its entries in no set order, so the paths are collected and
    // sorted before they are read.
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
        if (entry.path().extension() == ".json")
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    Value tables = Value::object();
    // The stem drops the extension, so CONFIG.json becomes the table CONFIG.
    for (const fs::path& file : files)
        tables[file.stem().string()] = Value::parse(slurp(file));
    return tables;
}

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

class GameDataBuildTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        // The parent folder differs from the one DataToolTest uses, so the two suites cannot wipe
        // each other's files. Nothing is removed after a test; the next run of the same test
        // clears it.
        _dir = fs::path(DROMLY_BINARY_DIR) / "test-scratch" / "dromly-data-build" / test->name();
        fs::remove_all(_dir);
        // The sources folder starts out empty, which the test for empty folders uses as it is.
        fs::create_directories(_dir / "sources");
    }

    // The shell splits args, so callers put quotes around the paths in it.
    Outcome run(const std::string& args) {
        std::string command = "'" + TOOL + "' " + args + " > '" + (_dir / "out").string() + "' 2> '" +
                              (_dir / "err").string() + "'";
        int raw = std::system(command.c_str());
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(_dir / "out"), slurp(_dir / "err")};
    }

    // Writing the same name again replaces the source, which is how a test turns a good table into
    // a broken one.
    void source(const std::string& name, const std::string& text) {
        std::ofstream(_dir / "sources" / name, std::ios::binary) << text;
    }

    // Ends after the output path, so a test can append options such as --list.
    std::string buildArgs() const {
        return "build '" + (_dir / "sources").string() + "' '" + (_dir / "game.bin").string() + "'";
    }

    fs::path _dir;
};

TEST_F(GameDataBuildTest, BuildThenDecodeGivesBackTheTables) {
    const fs::path output = _dir / "mobileData.bin";
    Outcome built = run("build '" + SOURCES.string() + "' '" + output.string() + "'");
    ASSERT_EQ(built.status, 0) << built.err;
    const Value expected = tablesOf(SOURCES);
    // Makes sure the real sources were found; otherwise two empty sets of tables would compare
    // equal below.
    for (const char* table : {"CONFIG", "LAYOUT", "LOCALES"})
        EXPECT_TRUE(expected.contains(table)) << table;

    Outcome decoded = run("decode '" + output.string() + "'");
    ASSERT_EQ(decoded.status, 0) << decoded.err;
    auto printed = platform::JsonText::parse(decoded.out);
    ASSERT_TRUE(printed) << printed.error();
    // The file is read in two ways, by the tool's own decode and by the test reader, and both must
    // give the tables of the sources.
    EXPECT_EQ(printed.value(), expected);
    EXPECT_EQ(readGameDataFile(output), expected);
}

// The JSON files of a folder as a list, in name order.
Value listOf(const fs::path& dir) {
    // Drops the table names and keeps the contents, the shape a --list table has in the built
    // file.
    Value list = Value::array();
    const Value tables = tablesOf(dir);
    for (const auto& [name, entry] : tables.items())
        list.push_back(entry);
    return list;
}

TEST_F(GameDataBuildTest, ThePackagedCopyIsTheCompiledSourcesWithTheSkeletonDataSets) {
    // This file is not made by the test: it has to be in the build folder already, along with the
    // skeletal JSON files its ANIMATIONS list is compared with.
    const fs::path packaged = fs::path(DROMLY_BINARY_DIR) / "data" / "mobileData.bin";
    ASSERT_TRUE(fs::exists(packaged)) << packaged;
    Value expected = tablesOf(SOURCES);
    expected["ANIMATIONS"] = listOf(fs::path(DROMLY_BINARY_DIR) / "data" / "skeletal");
    EXPECT_GE(expected["ANIMATIONS"].size(), 2u);
    EXPECT_EQ(readGameDataFile(packaged), expected);
}

TEST_F(GameDataBuildTest, AListTableGathersTheFilesOfAFolderInNameOrder) {
    source("CONFIG.json", "{}");
    fs::create_directories(_dir / "sets");
    // Written with b before a, so the order in the result has to come from the names; the text
    // file must be left out.
    std::ofstream(_dir / "sets" / "b.json") << R"({"name": "b"})";
    std::ofstream(_dir / "sets" / "a.json") << R"({"name": "a"})";
    std::ofstream(_dir / "sets" / "notes.txt") << "not an entry";
    const std::string sets = " --list SETS '" + (_dir / "sets").string() + "'";
    Outcome built = run(buildArgs() + sets);
    ASSERT_EQ(built.status, 0) << built.err;
    EXPECT_EQ(readGameDataFile(_dir / "game.bin"),
              Value::parse(R"({"CONFIG": {}, "SETS": [{"name": "a"}, {"name": "b"}]})"));

    // A broken entry fails the whole build, and the error names the entry's own file and line.
    std::ofstream(_dir / "sets" / "c.json") << "{";
    Outcome broken = run(buildArgs() + sets);
    EXPECT_EQ(broken.status, 1);
    EXPECT_NE(broken.err.find("c.json:1:"), std::string::npos) << broken.err;
    EXPECT_EQ(run(buildArgs() + " --list sets '" + (_dir / "sets").string() + "'").status, 1) << "upper case";
    EXPECT_EQ(run(buildArgs() + " --list SETS '" + (_dir / "none").string() + "'").status, 1);
    // The option lacks its folder, which is a bad command line and so gives 2, while a folder that
    // does not exist gives 1.
    EXPECT_EQ(run(buildArgs() + " --list SETS").status, 2);
}

TEST_F(GameDataBuildTest, TablesMayBeObjectsOrLists) {
    source("LOCALES.json", R"([{"id": "en", "keys": {"button_ok": "OK"}}])");
    // 4294967296 is 2 to the power 32, one more than 32 bits can hold, so it shows that large
    // numbers survive the build, as 0.5 does for fractions.
    source("CONFIG.json", "{\n  \"FREE_LIFE_TIME\": 1800, \"RATE\": 0.5, \"BIG\": 4294967296\n}\n");
    source("README.md", "not a table");
    Outcome built = run(buildArgs());
    ASSERT_EQ(built.status, 0) << built.err;
    EXPECT_EQ(readGameDataFile(_dir / "game.bin"),
              Value::parse(R"({"CONFIG": {"FREE_LIFE_TIME": 1800, "RATE": 0.5, "BIG": 4294967296},
                              "LOCALES": [{"id": "en", "keys": {"button_ok": "OK"}}]})"));
}

TEST_F(GameDataBuildTest, AMalformedSourceFailsWithItsFileAndLine) {
    struct Case {
        const char* file;
        const char* text;
        const char* where;
        const char* what;
    };
    for (const Case& c : {
             Case{"LAYOUT.json", "{\n  \"a\": 1,\n  \"b\": ,\n}\n", "LAYOUT.json:3:", "bad JSON"},
             Case{"LAYOUT.json", "{\n  \"a\": 1\n", "LAYOUT.json:3:", "bad JSON"},
             Case{"CONFIG.json", "\n\n  42\n", "CONFIG.json:3:3:", "is a number, not an object or a list"},
             Case{"CONFIG.json", "\"text\"", "CONFIG.json:1:1:", "is a text, not an object or a list"},
             Case{"CONFIG.json", "", "CONFIG.json:1:", "bad JSON"},
             Case{"LAYOUT.json", "{\n  \"GenericAlert\": {\"\": 3}\n}",
                  "LAYOUT.json:1:1:", "cannot be written"},
             Case{"layout.json", "{}", "layout.json:1:1:", "not an upper-case table name"},
         }) {
        // Each case starts from a fresh folder with one good table beside the bad one, so a file
        // of the case before cannot cause the failure.
        fs::remove_all(_dir / "sources");
        fs::create_directories(_dir / "sources");
        source("LOCALES.json", "[]");
        source(c.file, c.text);
        fs::remove(_dir / "game.bin");
        Outcome built = run(buildArgs());
        EXPECT_EQ(built.status, 1) << c.file << c.text;
        const std::string file = (_dir / "sources").string() + "/";
        // The error must begin with the full path and the place, right after the program's name.
        EXPECT_EQ(built.err.rfind("dromly-data: " + file + c.where, 0), 0u) << built.err;
        EXPECT_NE(built.err.find(c.what), std::string::npos) << built.err;
        EXPECT_EQ(built.err.find('\n'), built.err.size() - 1) << built.err;
        EXPECT_FALSE(fs::exists(_dir / "game.bin")) << c.file;
    }
}

TEST_F(GameDataBuildTest, AFailedBuildKeepsThePreviousFile) {
    source("CONFIG.json", "{}");
    ASSERT_EQ(run(buildArgs()).status, 0);
    const std::string before = slurp(_dir / "game.bin");
    source("CONFIG.json", "{");
    EXPECT_EQ(run(buildArgs()).status, 1);
    // A failed build must leave the old output byte for byte, neither emptied nor half written.
    EXPECT_EQ(slurp(_dir / "game.bin"), before);
}

TEST_F(GameDataBuildTest, MissingFoldersAndEmptyFoldersAreRefused) {
    // No source has been written yet, so the folder exists but holds no table; the next run names
    // a folder that does not exist and must get a different message.
    Outcome empty = run(buildArgs());
    EXPECT_EQ(empty.status, 1);
    EXPECT_NE(empty.err.find("no table sources"), std::string::npos) << empty.err;
    Outcome missing =
        run("build '" + (_dir / "nowhere").string() + "' '" + (_dir / "game.bin").string() + "'");
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("not a folder"), std::string::npos) << missing.err;
    EXPECT_EQ(run("build onlyone").status, 2);
}

}  // namespace
