/*
 * Feeds timeline descriptions to the dromly-bundle tool and checks the zip it writes, opening it
 * with libzip. The fixture puts a small atlas on disk and supplies one valid description; write
 * saves a description, runs the tool on it and returns the exit code. One test checks the entries
 * and general data of the bundle, another the states worked out for single frames, and the last
 * breaks the description one value at a time and expects a refusal.
 */
#include <gtest/gtest.h>
#include <zip.h>

#include "platform/value/Value.h"
#include "tests/tools/ToolRun.h"

namespace {

using namespace toolrun;
using platform::Value;

// Maps entry names to their contents. An archive that cannot be opened gives an empty map, the
// same as one without entries.
std::map<std::string, std::string> zipEntries(const std::string& path) {
    std::map<std::string, std::string> entries;
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
    if (archive == nullptr)
        return entries;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t stat;
        zip_stat_index(archive, i, 0, &stat);
        // stat.size is the uncompressed length, so the buffer has room for the whole entry in one
        // read.
        std::string bytes(stat.size, '\0');
        zip_file_t* file = zip_fopen_index(archive, i, 0);
        zip_fread(file, bytes.data(), bytes.size());
        zip_fclose(file);
        entries[stat.name] = bytes;
    }
    zip_close(archive);
    return entries;
}

class BundleTool : public testing::Test {
protected:
    void SetUp() override {
        // An atlas of two regions, as the atlas tool writes them.
        Pixels png{4, 2, std::vector<std::uint8_t>(4 * 2 * 4, 200)};
        ASSERT_TRUE(writePng(dir / "parts.png", png));
        // The second name is escaped in the XML, while the description refers to it as plain
        // "a&b", so the tool has to decode entities before it matches names.
        writeText(
            dir / "parts.xml",
            "<?xml version=\"1.0\"?>\n<TextureAtlas imagePath=\"parts.png\" width=\"4\" height=\"2\">\n"
            "  <SubTexture name=\"arm\" x=\"0\" y=\"0\" width=\"2\" height=\"2\"/>\n"
            "  <SubTexture name=\"a&amp;b\" x=\"2\" y=\"0\" width=\"2\" height=\"2\"/>\n</TextureAtlas>\n");
    }

    // The sequences are laid end to end: "wave" takes frames 0 to 10 and "rest" 11 to 13. The
    // tests rely on these numbers and address children and keys by position, so a change here has
    // to be carried over to them.
    Value description() const {
        return Value::parse(R"({
          "frameRate": 30,
          "atlases": ["parts"],
          "timelines": {
            "hero": {
              "width": 50, "height": 60,
              "children": [
                {"id": "arm", "texture": "arm", "pivot": [10, 20]},
                {"id": "flag", "texture": "a&b"},
                {"id": "inner", "timeline": "spin"}
              ],
              "sequences": [
                {"id": "wave", "frames": 11,
                 "keys": {"arm": [{"frame": 0, "x": 10, "rotation": 0}, {"frame": 10, "x": 110, "rotation": 90}],
                          "flag": [{"frame": 0, "visible": false}, {"frame": 4, "visible": true, "alpha": 0.5},
                                   {"frame": 8, "texture": "arm"}]}},
                {"id": "rest", "frames": 3, "order": ["flag", "arm"]}
              ],
              "labels": {"middle": 5},
              "regions": {"prize": "a&b"}
            },
            "spin": {
              "children": [{"id": "dot", "texture": "arm"}],
              "sequences": [{"id": "turn", "frames": 2,
                             "keys": {"dot": [{"frame": 0, "scaleX": 1}, {"frame": 1, "scaleX": 2, "ease": "step"}]}}]
            }
          }
        })");
    }

    // The zip goes to the same path each time, so a check that nothing was written only means
    // something if no earlier call in the test succeeded.
    int write(const Value& desc) {
        writeText(dir / "hero.json", desc.dump());
        return run("dromly-bundle", {"--description", dir / "hero.json", "--atlas-dir", dir.path().string(),
                                     "--out", dir / "hero.zip"});
    }

    // A child without an entry in the frame, such as a hidden one, gives a null value. That value
    // is static so that the returned reference stays valid.
    static const Value& state(const Value& frame, const std::string& child) {
        for (const auto& s : frame) {
            if (s["child"] == child)
                return s;
        }
        static const Value NONE;
        return NONE;
    }

    // GoogleTest builds a new fixture for each test, so each starts with its own empty folder.
    TempDir dir;
};

TEST_F(BundleTool, WritesTheConfigurationAndItsAtlasesIntoTheZip) {
    ASSERT_EQ(write(description()), 0);
    auto entries = zipEntries(dir / "hero.zip");
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries["parts.png"], readText(dir / "parts.png"));
    EXPECT_EQ(entries["parts.xml"], readText(dir / "parts.xml"));
    Value bundle = Value::parse(entries["bundle.json"]);
    EXPECT_EQ(bundle["format"], "dromly-bundle");
    EXPECT_EQ(bundle["version"], 1);
    EXPECT_EQ(bundle["frameRate"], 30);
    EXPECT_EQ(bundle["atlases"], Value::array({"parts"}));
    const Value& hero = bundle["timelines"]["hero"];
    // 11 frames of "wave" plus 3 of "rest".
    EXPECT_EQ(hero["frames"].size(), 14u);
    // Each sequence contributes a label at its first frame, alongside the "middle" label given
    // explicitly.
    EXPECT_EQ(hero["labels"], Value::parse(R"({"wave": 0, "rest": 11, "middle": 5})"));
    EXPECT_EQ(
        hero["sequences"],
        Value::parse(R"([{"id": "wave", "start": 0, "end": 10}, {"id": "rest", "start": 11, "end": 13}])"));
    EXPECT_EQ(hero["regions"], Value::parse(R"({"prize": "a&b"})"));
    // The pivot is not passed on, because the matrices of the frames already include its effect.
    EXPECT_EQ(hero["children"][0], Value::parse(R"({"id": "arm", "texture": "arm"})"));
    EXPECT_EQ(hero["width"], 50);
}

TEST_F(BundleTool, ExpandsKeysIntoEveryFrame) {
    ASSERT_EQ(write(description()), 0);
    Value bundle = Value::parse(zipEntries(dir / "hero.zip")["bundle.json"]);
    const Value& frames = bundle["timelines"]["hero"]["frames"];
    // Half way: the pivot (10, 20) at x 60, turned 45 degrees about it.
    const Value& arm = state(frames[5], "arm");
    double c = std::cos(M_PI / 4), s = std::sin(M_PI / 4);
    // Frame 5 is midway between the keys, so x is 10 + 0.5 * 100 = 60; y has no key and stays at
    // the pivot's 20. The last two numbers move the turned pivot back onto (60, 20): with c and s
    // at 0.7071 they come to 60 - (7.071 - 14.142) = 67.071 and 20 - (7.071 + 14.142) = -1.213.
    std::vector<double> expected = {c, s, -s, c, 60 - (c * 10 - s * 20), 20 - (s * 10 + c * 20)};
    ASSERT_EQ(arm["matrix"].size(), 6u);
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(arm["matrix"][i].get<double>(), expected[i], 1e-3) << i;
    // Visibility and textures hold from their key on; alpha before its first key takes that key's value.
    EXPECT_TRUE(state(frames[3], "flag").is_null());
    EXPECT_EQ(state(frames[4], "flag")["alpha"], 0.5);
    // A state names a texture only once a key has set one, here from frame 8 on.
    EXPECT_FALSE(state(frames[7], "flag").contains("texture"));
    EXPECT_EQ(state(frames[8], "flag")["texture"], "arm");
    // Unkeyed children stay as drawn; draw order follows the sequence.
    EXPECT_EQ(state(frames[0], "inner")["matrix"], Value::parse("[1, 0, 0, 1, 0, 0]"));
    // Frame 12 lies in "rest", whose order puts the flag before the arm, the reverse of the
    // children list.
    EXPECT_EQ(frames[12][0]["child"], "flag");
    EXPECT_EQ(frames[12][1]["child"], "arm");
    const Value& spin = bundle["timelines"]["spin"]["frames"];
    // The keys sit on neighbouring frames, so nothing is interpolated and both scales come out
    // exactly.
    EXPECT_EQ(spin[0][0]["matrix"][0], 1);
    EXPECT_EQ(spin[1][0]["matrix"][0], 2);
}

TEST_F(BundleTool, RefusesBrokenDescriptionsAndWritesNothing) {
    struct Broken {
        const char* why;
        const char* pointer;
        Value value;
    };
    // Several values sit just past a limit: frames run from 0 to 13, so label 14 is the first one
    // outside, and a key at 11 is the first beyond the 11 frames of "wave". A second key at frame
    // 0 equals the one before it, so keys must strictly increase. The nesting case is a loop of
    // two, with "hero" holding "spin" and "spin" holding "hero".
    for (const auto& broken :
         std::vector<Broken>{{"missing texture", "/timelines/hero/children/0/texture", "leg"},
                             {"missing atlas", "/atlases/0", "other"},
                             {"missing nested timeline", "/timelines/hero/children/2/timeline", "none"},
                             {"nested in itself", "/timelines/spin/children/0",
                              Value::parse(R"({"id": "dot", "timeline": "hero"})")},
                             {"unknown key property", "/timelines/hero/sequences/0/keys/arm/0/colour", 3},
                             {"keys out of order", "/timelines/hero/sequences/0/keys/arm/1/frame", 0},
                             {"key past the sequence", "/timelines/hero/sequences/0/keys/arm/1/frame", 11},
                             {"keys for no child", "/timelines/hero/sequences/0/keys/leg", Value::array()},
                             {"label past the end", "/timelines/hero/labels/middle", 14},
                             {"unknown ease", "/timelines/hero/sequences/0/keys/arm/1/ease", "bounce"},
                             {"wrong type", "/timelines/hero/sequences/0/keys/arm/1/x", "far"},
                             {"empty sequence", "/timelines/hero/sequences/1/frames", 0},
                             {"two children of one id", "/timelines/hero/children/1/id", "arm"},
                             {"bad region", "/timelines/hero/regions/prize", "nothing"}}) {
        // A new copy for each case keeps the faults from adding up.
        Value desc = description();
        // Assigning through the pointer replaces an existing value or, as with "colour", adds one
        // that was absent.
        desc[Value::json_pointer(broken.pointer)] = broken.value;
        EXPECT_NE(write(desc), 0) << broken.why;
        EXPECT_FALSE(fs::exists(dir / "hero.zip")) << broken.why;
    }
    // Written by hand because write can only produce well-formed JSON.
    writeText(dir / "hero.json", "{ not json");
    EXPECT_NE(run("dromly-bundle", {"--description", dir / "hero.json", "--atlas-dir", dir.path().string(),
                                    "--out", dir / "hero.zip"}),
              0);
}

}  // namespace
