/*
 * Feeds the dromly-skeleton program a small rig and a matching atlas, and checks that good data
 * comes out unchanged but compact, while data with one fault gives a failing exit code and no
 * output file. Each test takes a new rig(), changes it if needed and hands it to make().
 */
#include <gtest/gtest.h>

#include "platform/value/Value.h"
#include "tests/tools/ToolRun.h"

namespace {

using toolrun::run;
using toolrun::TempDir;

// These two names are the only textures a rig may use here.
const char* ATLAS = R"(<TextureAtlas imagePath="parts.png">
  <SubTexture name="box" x="0" y="0" width="8" height="8"/>
  <SubTexture name="dot" x="0" y="8" width="4" height="4"/>
</TextureAtlas>)";

platform::Value rig() {
    return platform::Value::parse(R"({
      "name": "rig", "atlas": "parts", "frameRate": 12,
      "armatures": [{"name": "arm",
        "bones": [{"name": "root"}],
        "slots": [{"name": "s", "bone": "root", "texture": "box"}],
        "animations": [{"name": "a", "duration": 2,
                        "slots": {"s": [{"frame": 1, "texture": "dot"}]}}]}]
    })");
}

// The atlas is saved as parts.xml to match the rig's "atlas" value. The data is written with an
// indent of 2, so the compact output cannot be a mere copy. Returns the program's exit code.
int make(const TempDir& dir, const platform::Value& data) {
    toolrun::writeText(dir / "parts.xml", ATLAS);
    toolrun::writeText(dir / "rig.json", data.dump(2));
    return run("dromly-skeleton", {"--data", dir / "rig.json", "--atlas-dir", dir.path().string(), "--out",
                                   dir / "out/rig.json"});
}

TEST(SkeletonTool, WritesCheckedDataCompact) {
    TempDir dir;
    ASSERT_EQ(make(dir, rig()), 0);
    std::string written = toolrun::readText(dir / "out/rig.json");
    // Compared as parsed values, so the layout of the text plays no part.
    EXPECT_EQ(platform::Value::parse(written), rig());
    EXPECT_EQ(written.find("\n  "), std::string::npos);
}

TEST(SkeletonTool, RefusesDataTheGameCouldNotShow) {
    struct Case {
        const char* name;
        const char* pointer;
        platform::Value value;
    };
    for (const Case& c : std::vector<Case>{
             {"slot texture not in the atlas", "/armatures/0/slots/0/texture", "gone"},
             {"key texture not in the atlas", "/armatures/0/animations/0/slots/s/0/texture", "gone"},
             {"unknown atlas", "/atlas", "other"},
             {"no atlas", "/atlas", nullptr},
             {"broken data", "/frameRate", -1},
         }) {
        TempDir dir;
        platform::Value data = rig();
        // The pointer replaces one existing value in an otherwise good rig, so the refusal can
        // only come from that change; "no atlas" sets the value to null and keeps the key.
        data[platform::Value::json_pointer(c.pointer)] = c.value;
        EXPECT_NE(make(dir, data), 0) << c.name;
        EXPECT_FALSE(std::filesystem::exists(dir / "out/rig.json")) << c.name;
    }
    // Leaving out the atlas folder and the output path must fail as well.
    EXPECT_NE(run("dromly-skeleton", {"--data", "x.json"}), 0);
}

}  // namespace
