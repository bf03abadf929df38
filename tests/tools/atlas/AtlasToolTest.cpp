/*
 * Runs the dromly-atlas tool on generated pictures and checks the PNG and XML it writes against
 * the sources. makeFrames writes random frames to disk and also returns their pixels, so a region
 * named in the XML can be compared with the frame it came from. The parameterised test covers
 * combinations of packing options; the others cover extruded edges, scaled SVG input, names from
 * subfolders and input that must be refused. Each test works in its own TempDir, so no output
 * carries over.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <set>

#include "tests/tools/ToolRun.h"

namespace {

using namespace toolrun;

// A frame of its own colour with a clear margin of its own on each side, so
// a region can be checked pixel by pixel against the frame it came from.
struct Frame {
    std::string name;
    Pixels pixels;
    int left, top, right, bottom;  // clear margins
};

std::vector<Frame> makeFrames(const TempDir& dir, int count, unsigned seed) {
    std::mt19937 random(seed);
    auto between = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    std::vector<Frame> frames;
    for (int i = 0; i < count; ++i) {
        // Members in a braced list are initialised left to right, so the four margins draw from
        // the generator in a fixed order and a seed gives repeatable frames.
        Frame f{"frame_" + std::to_string(i), {}, between(0, 6), between(0, 6), between(0, 6), between(0, 6)};
        // The lower bound keeps at least two opaque pixels between the margins: with left 6 and
        // right 6 the width is at least 14. A frame is therefore never fully clear, and trimming
        // always leaves something.
        f.pixels.width = between(f.left + f.right + 2, 70);
        f.pixels.height = between(f.top + f.bottom + 2, 70);
        // All bytes start at zero, so the margins the loops below skip stay fully clear.
        f.pixels.rgba.assign(std::size_t(f.pixels.width) * f.pixels.height * 4, 0);
        for (int y = f.top; y < f.pixels.height - f.bottom; ++y) {
            for (int x = f.left; x < f.pixels.width - f.right; ++x) {
                auto* p = const_cast<std::uint8_t*>(f.pixels.at(x, y));
                // Red depends on the frame number, green and blue on the position, so a pixel from
                // another frame or from a shifted place compares as different. Red wraps at 256
                // (frame 7 gives 259, stored as 3) but stays distinct across the 40 frames,
                // because 37 is odd. The positions stay below 70, so their values do not wrap.
                p[0] = std::uint8_t(i * 37), p[1] = std::uint8_t(x * 3), p[2] = std::uint8_t(y * 3),
                p[3] = 255;
            }
        }
        EXPECT_TRUE(writePng(dir / (f.name + ".png"), f.pixels));
        frames.push_back(std::move(f));
    }
    return frames;
}

// The trimmed flag must agree with the options, since it chooses which set of descriptor
// expectations the test applies.
struct PackCase {
    const char* name;
    std::vector<std::string> options;
    bool trimmed;
};

class AtlasTool : public testing::TestWithParam<PackCase> {};

TEST_P(AtlasTool, PlacesEveryFrameOnceWithoutOverlapAsTheDescriptorSays) {
    TempDir dir;
    auto frames = makeFrames(dir, 40, 7);
    std::vector<std::string> args = {"--name", "sheet", "--out", dir / "out", "--padding", "1"};
    args.insert(args.end(), GetParam().options.begin(), GetParam().options.end());
    args.push_back(dir.path().string());
    ASSERT_EQ(run("dromly-atlas", args), 0);

    Pixels atlas = readPng(dir / "out/sheet.png");
    std::string xml = readText(dir / "out/sheet.xml");
    auto head = records(xml, "TextureAtlas");
    ASSERT_EQ(head.size(), 1u);
    EXPECT_EQ(head[0]["imagePath"], "sheet.png");
    EXPECT_EQ(std::stoi(head[0]["width"]), atlas.width);
    EXPECT_EQ(std::stoi(head[0]["height"]), atlas.height);

    auto regions = records(xml, "SubTexture");
    ASSERT_EQ(regions.size(), frames.size());
    std::vector<Box> boxes;
    std::set<std::string> names;
    for (auto& region : regions) {
        names.insert(region["name"]);
        Box box{std::stoi(region["x"]), std::stoi(region["y"]), std::stoi(region["width"]),
                std::stoi(region["height"])};
        ASSERT_GE(box.x, 0);
        ASSERT_GE(box.y, 0);
        ASSERT_LE(box.x + box.width, atlas.width);
        ASSERT_LE(box.y + box.height, atlas.height);
        // Comparing each box only with those already accepted still covers every pair once.
        for (const auto& other : boxes)
            EXPECT_FALSE(overlap(box, other)) << region["name"];
        boxes.push_back(box);

        // Dropping the six characters of "frame_" leaves the index into frames: "frame_12" gives
        // 12.
        const Frame& frame = frames[std::stoi(region["name"].substr(6))];
        int offsetX = 0, offsetY = 0;
        if (GetParam().trimmed) {
            // The descriptor stores the trimmed margin as a negative offset: a left margin of 4 is
            // written as frameX -4. Negated, it is the place in the source frame where the region
            // begins, which the pixel comparison below adds to its coordinates.
            offsetX = -std::stoi(region["frameX"]), offsetY = -std::stoi(region["frameY"]);
            EXPECT_EQ(std::stoi(region["frameWidth"]), frame.pixels.width);
            EXPECT_EQ(std::stoi(region["frameHeight"]), frame.pixels.height);
            EXPECT_EQ(offsetX, frame.left);
            EXPECT_EQ(offsetY, frame.top);
            EXPECT_EQ(box.width, frame.pixels.width - frame.left - frame.right);
        } else {
            EXPECT_FALSE(region.contains("frameX"));
            EXPECT_EQ(box.width, frame.pixels.width);
            EXPECT_EQ(box.height, frame.pixels.height);
        }
        // Mismatches are counted so that a misplaced region reports one failure instead of one for
        // each pixel.
        int wrong = 0;
        for (int y = 0; y < box.height; ++y) {
            for (int x = 0; x < box.width; ++x) {
                if (std::memcmp(atlas.at(box.x + x, box.y + y), frame.pixels.at(x + offsetX, y + offsetY),
                                4) != 0) {
                    ++wrong;
                }
            }
        }
        EXPECT_EQ(wrong, 0) << region["name"];
    }
    // The number of regions already equals the number of frames, so a set of the same size proves
    // that no name occurs twice.
    EXPECT_EQ(names.size(), frames.size());
}

INSTANTIATE_TEST_SUITE_P(Packers, AtlasTool,
                         testing::Values(PackCase{"maxRects", {}, false},
                                         PackCase{"maxRectsTrimmed", {"--trim"}, true},
                                         PackCase{"shelfTrimmed", {"--shelf", "--trim"}, true},
                                         PackCase{"extrudedTrimmed", {"--extrude", "2", "--trim"}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Two strips tiled edge to edge and drawn scaled sample a little beyond
// their edges: there they find their own edge pixels, never a neighbour or
// the clear gap.
TEST(AtlasTool, ExtrudedFramesRepeatTheirEdgesAroundThem) {
    TempDir dir;
    auto frames = makeFrames(dir, 6, 11);
    ASSERT_EQ(run("dromly-atlas", {"--name", "strips", "--out", dir / "out", "--padding", "1", "--extrude",
                                   "2", "--trim", dir.path().string()}),
              0);
    Pixels atlas = readPng(dir / "out/strips.png");
    for (auto& region : records(readText(dir / "out/strips.xml"), "SubTexture")) {
        const int x = std::stoi(region["x"]), y = std::stoi(region["y"]);
        const int w = std::stoi(region["width"]), h = std::stoi(region["height"]);
        // Two extruded pixels must fit to the left of and above the region; the reads at x - k and
        // y - k below would otherwise fall outside the picture.
        ASSERT_GE(x, 2);
        ASSERT_GE(y, 2);
        // k is the distance from the edge. For a region at x 5 and 10 wide, the last column is 14,
        // and columns 15 and 16 must both equal it.
        for (int k = 1; k <= 2; ++k) {
            for (int row = 0; row < h; ++row) {
                EXPECT_EQ(std::memcmp(atlas.at(x - k, y + row), atlas.at(x, y + row), 4), 0)
                    << region["name"];
                EXPECT_EQ(std::memcmp(atlas.at(x + w - 1 + k, y + row), atlas.at(x + w - 1, y + row), 4), 0);
            }
            // Starting at -2 and ending at w + 1 takes in the corners, where the row being
            // repeated includes the pixels already extended sideways.
            for (int column = -2; column < w + 2; ++column) {
                EXPECT_EQ(std::memcmp(atlas.at(x + column, y - k), atlas.at(x + column, y), 4), 0);
                EXPECT_EQ(
                    std::memcmp(atlas.at(x + column, y + h - 1 + k), atlas.at(x + column, y + h - 1), 4), 0);
            }
        }
    }
}

// Scale 2 turns the 20 by 10 drawing into 40 by 20, with red over x 0 to 19 and nothing beyond.
// The samples at x 5 and x 30 lie well away from that boundary, so smoothing there cannot affect
// them.
TEST(AtlasTool, DrawsVectorFramesAtTheirScale) {
    TempDir dir;
    writeText(dir / "dot.svg",
              R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10" viewBox="0 0 20 10">)"
              R"(<rect x="0" y="0" width="10" height="10" fill="#ff0000"/></svg>)");
    ASSERT_EQ(run("dromly-atlas", {"--name", "v", "--out", dir / "out", "--scale", "2", dir / "dot.svg"}), 0);
    auto regions = records(readText(dir / "out/v.xml"), "SubTexture");
    ASSERT_EQ(regions.size(), 1u);
    EXPECT_EQ(regions[0]["name"], "dot");
    EXPECT_EQ(regions[0]["width"], "40");
    EXPECT_EQ(regions[0]["height"], "20");
    Pixels atlas = readPng(dir / "out/v.png");
    int x = std::stoi(regions[0]["x"]), y = std::stoi(regions[0]["y"]);
    const std::uint8_t* red = atlas.at(x + 5, y + 10);
    const std::uint8_t* clear = atlas.at(x + 30, y + 10);
    EXPECT_EQ(std::vector<int>(red, red + 4), (std::vector<int>{255, 0, 0, 255}));
    EXPECT_EQ(clear[3], 0);
}

TEST(AtlasTool, FramesInSubfoldersKeepTheirFolderPartInTheName) {
    TempDir dir;
    fs::create_directories(dir / "art/panels/deep");
    const std::string dot =
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"><rect width="8" height="8"/></svg>)";
    writeText(dir / "art/toolTip.svg", dot);
    writeText(dir / "art/panels/panelBack.svg", dot);
    writeText(dir / "art/panels/deep/corner.svg", dot);
    // The same file name in two folders makes two regions.
    writeText(dir / "art/panels/toolTip.svg", dot);
    // Names are relative to the folder passed in, so "art" is not part of them, and the file
    // extension is dropped.
    ASSERT_EQ(run("dromly-atlas", {"--name", "ui", "--out", dir / "out", dir / "art"}), 0);
    std::set<std::string> names;
    for (auto& region : records(readText(dir / "out/ui.xml"), "SubTexture"))
        names.insert(region["name"]);
    EXPECT_EQ(names,
              (std::set<std::string>{"toolTip", "panels/panelBack", "panels/deep/corner", "panels/toolTip"}));
    // A file named on its own is named after the file alone.
    ASSERT_EQ(run("dromly-atlas", {"--name", "one", "--out", dir / "out", dir / "art/panels/panelBack.svg"}),
              0);
    auto regions = records(readText(dir / "out/one.xml"), "SubTexture");
    ASSERT_EQ(regions.size(), 1u);
    EXPECT_EQ(regions[0]["name"], "panelBack");
}

TEST(AtlasTool, RefusesWhatItCannotPack) {
    TempDir dir;
    makeFrames(dir, 3, 1);
    fs::create_directories(dir / "twin");
    // The copy sits directly in a folder that is passed as an input itself, so its folder adds
    // nothing to the name and both frames end up as "frame_0".
    fs::copy_file(dir / "frame_0.png", dir / "twin/frame_0.png");
    writeText(dir / "broken.png", "not a picture");
    struct Refusal {
        const char* why;
        std::vector<std::string> args;  // the output folder first
    };
    for (const auto& refusal : std::vector<Refusal>{
             {"too small", {"--name", "a", "--out", dir / "o1", "--max-size", "16", dir / "frame_0.png"}},
             {"two frames of one name",
              {"--name", "a", "--out", dir / "o2", dir / "frame_0.png", dir / "twin"}},
             {"unreadable frame", {"--name", "a", "--out", dir / "o3", dir / "broken.png"}},
             {"missing frame", {"--name", "a", "--out", dir / "o4", dir / "none.png"}},
             {"no name", {"--out", dir / "o5", "--padding", "1", dir / "frame_1.png"}}}) {
        EXPECT_NE(run("dromly-atlas", refusal.args), 0) << refusal.why;
        // The output folder is the argument after "--out", wherever that stands in the list, so
        // every case has to include the option.
        auto out = std::find(refusal.args.begin(), refusal.args.end(), "--out");
        EXPECT_FALSE(fs::exists(*(out + 1) + "/a.xml")) << refusal.why;
    }
}

}  // namespace
