/*
 * Runs the built dromly-data program through the shell and judges it by its exit status, its
 * standard output and its error text. Each test works in a scratch folder of its own, where the
 * input it makes up is written and where run() leaves the two output streams as files before
 * reading them back. Decoding is checked against stored fixtures, encoding by going there and
 * back, and failures by their status: 1 for bad input, 2 for a bad command line.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/codec/JsonText.h"

namespace {

namespace fs = std::filesystem;

const std::string TOOL = std::string(DROMLY_BINARY_DIR) + "/tools/dromly-data";
const std::string FIXTURES = std::string(DROMLY_SOURCE_DIR) + "/tests/platform/codec/fixtures/";

// Binary mode keeps the bytes as they are, which the encoder checks need. A file that cannot be
// opened reads as empty text.
std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The stream is a temporary, so the file is closed at the end of the statement and complete before
// the tool reads it.
void spill(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

class DataToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        _dir = fs::path(DROMLY_BINARY_DIR) / "test-scratch" / "dromly-data" / test->name();
        fs::remove_all(_dir);
        fs::create_directories(_dir);
    }

    // The shell splits args into words, so one string can carry a command, a flag and a file; the
    // next run overwrites both output files.
    Outcome run(const std::string& args) {
        std::string command = "'" + TOOL + "' " + args + " > '" + (_dir / "out").string() + "' 2> '" +
                              (_dir / "err").string() + "'";
        int raw = std::system(command.c_str());
        // The raw result packs more than the exit code. A command that did not end by exiting
        // gives -1, which matches no status the tests expect.
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(_dir / "out"), slurp(_dir / "err")};
    }

    std::string path(const std::string& name) const { return (_dir / name).string(); }

    fs::path _dir;
};

// The first line break must also be the last character, so a second line or a missing break fails.
// Empty text already fails the prefix check.
bool isOneLineError(const Outcome& outcome) {
    return outcome.err.rfind("dromly-data: ", 0) == 0 && outcome.err.find('\n') == outcome.err.size() - 1;
}

TEST_F(DataToolTest, DecodesPlainAndCompressedFilesToJson) {
    Outcome plain = run("decode " + FIXTURES + "independent/gamedata.amf3");
    Outcome compressed = run("decode " + FIXTURES + "independent/gamedata.amf3.z");
    ASSERT_EQ(plain.status, 0) << plain.err;
    ASSERT_EQ(compressed.status, 0) << compressed.err;
    EXPECT_EQ(compressed.out, plain.out);
    EXPECT_TRUE(plain.err.empty());

    auto printed = platform::JsonText::parse(plain.out);
    auto described = platform::JsonText::parse(slurp(FIXTURES + "independent/gamedata.json"));
    ASSERT_TRUE(printed && described);
    EXPECT_EQ(printed.value(), described.value()["value"]);
}

TEST_F(DataToolTest, EncodeWritesWhatDecodeReads) {
    const std::string source = FIXTURES + "rocketamf/amf3-dictionary.bin";
    Outcome decoded = run("decode " + source);
    ASSERT_EQ(decoded.status, 0) << decoded.err;
    spill(path("value.json"), decoded.out);

    Outcome encoded = run("encode " + path("value.json"));
    ASSERT_EQ(encoded.status, 0) << encoded.err;
    // Byte for byte, so encoding may not merely give an equal value in another form.
    EXPECT_EQ(encoded.out, slurp(source));

    Outcome compressed = run("encode --zlib " + path("value.json"));
    ASSERT_EQ(compressed.status, 0) << compressed.err;
    ASSERT_GE(compressed.out.size(), 2u);
    // These are the two bytes a zlib stream begins with at the default compression level.
    EXPECT_EQ(compressed.out.substr(0, 2), "\x78\x9c");
    spill(path("value.bin"), compressed.out);
    Outcome again = run("decode " + path("value.bin"));
    EXPECT_EQ(again.out, decoded.out);
}

TEST_F(DataToolTest, BadInputGivesOneLineAndStatusOne) {
    std::string data = slurp(FIXTURES + "independent/gamedata.amf3");
    spill(path("truncated.amf3"), data.substr(0, data.size() / 2));
    std::string compressed = slurp(FIXTURES + "independent/gamedata.amf3.z");
    spill(path("truncated.z"), compressed.substr(0, compressed.size() - 10));
    spill(path("broken.json"), "{\"a\": [1, 2");
    spill(path("unwritable.json"), "{\"\": 1}");
    // Covers input cut short, a missing file, a folder in place of a file, a fixture the decoder
    // refuses, broken JSON, and JSON that parses but cannot be encoded.
    for (const std::string& args : {"decode " + path("truncated.amf3"), "decode " + path("truncated.z"),
                                    "decode " + path("missing.amf3"), "decode " + _dir.string(),
                                    "decode " + FIXTURES + "rocketamf/amf3-externalizable.bin",
                                    "encode " + path("broken.json"), "encode " + path("unwritable.json")}) {
        Outcome outcome = run(args);
        EXPECT_EQ(outcome.status, 1) << args;
        EXPECT_TRUE(isOneLineError(outcome)) << args << ": " << outcome.err;
        EXPECT_TRUE(outcome.out.empty()) << args;
    }
}

TEST_F(DataToolTest, WrongCommandLinesShowTheUsage) {
    // The empty string runs the tool with no arguments. "decode a b" must give 2 and not 1, so the
    // extra argument counts before the missing files do.
    for (const char* args : {"", "unknown", "decode", "decode a b", "encode --zlib"}) {
        Outcome outcome = run(args);
        EXPECT_EQ(outcome.status, 2) << args;
        EXPECT_NE(outcome.err.find("usage: dromly-data"), std::string::npos) << args;
    }
}

}  // namespace
