#pragma once

// Small bundles made on the spot: a zip written with libzip from named
// entries, pictures of one colour as PNG, and a timeline configuration whose
// frames say where they are (child "box" sits at x = 10 * frame).

#include <gtest/gtest.h>
#include <unistd.h>
#include <zip.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/clock/VirtualClock.h"
#include "platform/display/Stage.h"
#include "platform/render/TextureLoader.h"
#include "platform/value/Value.h"

namespace testbundle {

using Entries = std::vector<std::pair<std::string, std::string>>;

inline std::filesystem::path scratch(const std::string& name) {
    static int serial = 0;
    auto dir = std::filesystem::path(DROMLY_BINARY_DIR) / "anim-test";
    std::filesystem::create_directories(dir);
    return dir / (std::to_string(::getpid()) + "-" + std::to_string(++serial) + "-" + name);
}

inline std::string zipOf(const Entries& entries) {
    auto path = scratch("bundle.zip");
    int code = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    EXPECT_NE(archive, nullptr);
    for (const auto& [name, bytes] : entries) {
        zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
        EXPECT_GE(zip_file_add(archive, name.c_str(), source, ZIP_FL_OVERWRITE), 0) << name;
    }
    EXPECT_EQ(zip_close(archive), 0);
    auto read = platform::TextureLoader::readFile(path.string());
    std::filesystem::remove(path);
    return read.value_or("");
}

inline std::string png(int width, int height, std::uint32_t rgba = 0xff3366ff) {
    platform::ConcreteTexture::Pixels p;
    p.width = width;
    p.height = height;
    for (int i = 0; i < width * height; ++i) {
        for (int shift : {24, 16, 8, 0})
            p.rgba.push_back(static_cast<std::uint8_t>(rgba >> shift));
    }
    auto path = scratch("picture.png");
    std::string error;
    EXPECT_TRUE(platform::TextureLoader::savePng(p, path.string(), error)) << error;
    auto read = platform::TextureLoader::readFile(path.string());
    std::filesystem::remove(path);
    return read.value_or("");
}

inline const char* ATLAS_XML = R"(<TextureAtlas imagePath="parts.png">
  <SubTexture name="box" x="0" y="0" width="8" height="8"/>
  <SubTexture name="wide" x="8" y="0" width="16" height="8"/>
  <SubTexture name="dot" x="0" y="8" width="4" height="4"/>
</TextureAtlas>)";

// Timeline "walker", 10 frames: "box" at x = 10 * frame; from frame 3 to 5
// it shows the texture "wide"; "eyes" (the nested "blink", 3 frames, its
// "lid" at x = frame) is shown in frames 0-3 and 6-9; "dot" is drawn behind
// the box in even frames and in front of it in odd ones. Labels "start" 0
// and "middle" 5; sequences "stride" 2-5 and "rest" 8-9; region "ball" is
// the texture "dot".
inline platform::Value walkerConfiguration() {
    using platform::Value;
    Value frames = Value::array();
    for (int f = 0; f < 10; ++f) {
        Value box = {{"child", "box"}, {"matrix", {1, 0, 0, 1, 10 * f, 0}}, {"alpha", 1}};
        if (f >= 3 && f <= 5)
            box["texture"] = "wide";
        Value dot = {{"child", "dot"}, {"matrix", {1, 0, 0, 1, 0, 20}}, {"alpha", 0.5}};
        Value frame = f % 2 == 0 ? Value::array({dot, box}) : Value::array({box, dot});
        if (f <= 3 || f >= 6)
            frame.push_back({{"child", "eyes"}, {"matrix", {1, 0, 0, 1, 0, 40}}});
        frames.push_back(frame);
    }
    Value lidFrames = Value::array();
    for (int f = 0; f < 3; ++f)
        lidFrames.push_back(Value::array({{{"child", "lid"}, {"matrix", {1, 0, 0, 1, f, 0}}}}));
    return {{"format", "dromly-bundle"},
            {"version", 1},
            {"frameRate", 60},
            {"atlases", {"parts"}},
            {"timelines",
             {{"walker",
               {{"width", 100},
                {"height", 50},
                {"children",
                 {{{"id", "box"}, {"texture", "box"}},
                  {{"id", "dot"}, {"texture", "dot"}},
                  {{"id", "eyes"}, {"timeline", "blink"}}}},
                {"frames", frames},
                {"labels", {{"start", 0}, {"middle", 5}}},
                {"sequences",
                 {{{"id", "stride"}, {"start", 2}, {"end", 5}}, {{"id", "rest"}, {"start", 8}, {"end", 9}}}},
                {"regions", {{"ball", "dot"}}}}},
              {"blink", {{"children", {{{"id", "lid"}, {"texture", "dot"}}}}, {"frames", lidFrames}}}}}};
}

inline std::string walkerZip(const platform::Value& configuration = walkerConfiguration()) {
    return zipOf(
        {{"bundle.json", configuration.dump()}, {"parts.png", png(32, 16)}, {"parts.xml", ATLAS_XML}});
}

// A stage whose juggler runs on a virtual clock, as the game's loop runs it.
struct ClockedStage {
    platform::VirtualClock clock;
    platform::StagePtr stage = std::make_shared<platform::Stage>(320, 240);

    ClockedStage() {
        clock.onFrame().add([stage = stage](double seconds) { stage->advanceTime(seconds); });
    }
};

}  // namespace testbundle
