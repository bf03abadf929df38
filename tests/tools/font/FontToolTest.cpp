/*
 * Runs the dromly-font program on a real TrueType font and reads back the two files it writes, the
 * .fnt description and the .png page. The main test compares the two with each other, character by
 * character, once without and once with an outline. The others look at the outline's colours, at a
 * face name that differs from the file name, and at arguments that must be refused without leaving
 * a description behind.
 */
#include <gtest/gtest.h>

#include "tests/tools/ToolRun.h"

namespace {

using namespace toolrun;

// The tests need the DejaVu fonts installed at this path.
const std::string FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The outline is kept as text because it goes onto the command line and is compared with the
// description as it stands; it is parsed only where a number is needed.
struct FontCase {
    const char* name;
    const char* outline;
};

class FontTool : public testing::TestWithParam<FontCase> {};

TEST_P(FontTool, DescribesEveryCharacterWhereItIsOnThePage) {
    TempDir dir;
    ASSERT_EQ(run("dromly-font", {"--font", FONT, "--size", "20", "--outline", GetParam().outline, "--chars",
                                  "32-126", "--name", "f", "--out", dir / "out", "--page-width", "256"}),
              0);
    std::string fnt = readText(dir / "out/f.fnt");
    Pixels page = readPng(dir / "out/f.png");
    auto common = records(fnt, "common");
    ASSERT_EQ(common.size(), 1u);
    // The page size in the description must be that of the real picture, since the regions below
    // are checked against the picture.
    EXPECT_EQ(std::stoi(common[0]["scaleW"]), page.width);
    EXPECT_EQ(std::stoi(common[0]["scaleH"]), page.height);
    int lineHeight = std::stoi(common[0]["lineHeight"]);
    int base = std::stoi(common[0]["base"]);
    EXPECT_GT(lineHeight, 18);
    EXPECT_GT(base, 10);
    EXPECT_LT(base, lineHeight);
    auto pages = records(fnt, "page");
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0]["file"], "f.png");
    EXPECT_EQ(records(fnt, "info")[0]["outline"], GetParam().outline);
    EXPECT_EQ(records(fnt, "info")[0]["face"], "f") << "fonts register under the name the game asks for";

    auto chars = records(fnt, "char");
    // The range 32-126 includes both ends: 126 - 32 + 1 = 95.
    ASSERT_EQ(chars.size(), 95u);
    EXPECT_EQ(records(fnt, "chars")[0]["count"], "95");
    std::vector<Box> boxes;
    for (auto& c : chars) {
        Box box{std::stoi(c["x"]), std::stoi(c["y"]), std::stoi(c["width"]), std::stoi(c["height"])};
        int id = std::stoi(c["id"]);
        EXPECT_GT(std::stoi(c["xadvance"]), 0) << id;
        // A blank has an advance but no picture, so it is left out of the ink and overlap checks,
        // which need a region with pixels.
        if (id == ' ') {
            EXPECT_EQ(box.width, 0);
            continue;
        }
        // These are fatal because the pixel reads below would otherwise go outside the page.
        ASSERT_GT(box.width, 0) << id;
        ASSERT_LE(box.x + box.width, page.width);
        ASSERT_LE(box.y + box.height, page.height);
        // Offsets keep the glyph within its line, up to the outline.
        int outline = std::stoi(GetParam().outline);
        // An outline of 2 may start a glyph at -2 and let it end at most 4 below the line height;
        // with 0 it has to stay within the line.
        EXPECT_GE(std::stoi(c["yoffset"]), -outline) << id;
        EXPECT_LE(std::stoi(c["yoffset"]) + box.height, lineHeight + 2 * outline) << id;
        // Compared with the earlier regions only, which covers every pair once.
        for (const auto& other : boxes)
            EXPECT_FALSE(overlap(box, other)) << id;
        boxes.push_back(box);
        // A region is cut to what is drawn: its edges hold ink.
        bool leftInk = false, topInk = false;
        // Index 3 is the alpha channel, so one pixel that is not fully clear in the first column,
        // and one in the first row, is enough.
        for (int y = 0; y < box.height; ++y)
            leftInk |= page.at(box.x, box.y + y)[3] > 0;
        for (int x = 0; x < box.width; ++x)
            topInk |= page.at(box.x + x, box.y)[3] > 0;
        EXPECT_TRUE(leftInk && topInk) << id;
    }
    // Returns a copy of the record; an unknown id gives an empty map, on which std::stoi would
    // throw.
    auto byId = [&](int id) {
        for (auto& c : chars) {
            if (std::stoi(c["id"]) == id)
                return c;
        }
        return std::map<std::string, std::string>{};
    };
    // Capitals sit higher than lower-case letters, and 'W' is wider than 'i'.
    EXPECT_LT(std::stoi(byId('H')["yoffset"]), std::stoi(byId('x')["yoffset"]));
    EXPECT_GT(std::stoi(byId('W')["xadvance"]), std::stoi(byId('i')["xadvance"]));
    EXPECT_FALSE(records(fnt, "kernings").empty());
}

// The prefix makes this suite "Outlines/FontTool", apart from the plain FontTool tests below, and
// each case's name ends its test's name.
INSTANTIATE_TEST_SUITE_P(Outlines, FontTool,
                         testing::Values(FontCase{"plain", "0"}, FontCase{"outlined", "2"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FontTool, OutlineIsDarkAroundWhiteInk) {
    TempDir dir;
    // Character 73 is the capital I, whose upright stroke puts ink at the centre of its region.
    ASSERT_EQ(run("dromly-font", {"--font", FONT, "--size", "40", "--outline", "3", "--chars", "73", "--name",
                                  "i", "--out", dir / "o"}),
              0);
    Pixels page = readPng(dir / "o/i.png");
    auto c = records(readText(dir / "o/i.fnt"), "char")[0];
    int x = std::stoi(c["x"]), y = std::stoi(c["y"]), w = std::stoi(c["width"]), h = std::stoi(c["height"]);
    const std::uint8_t* middle = page.at(x + w / 2, y + h / 2);
    // With an outline 3 wide, the second column from the left still lies in the outline. The
    // limits are loose, below 60 and above 100, because pixels near an edge may be blended.
    const std::uint8_t* edge = page.at(x + 1, y + h / 2);
    EXPECT_EQ(middle[0], 255);
    EXPECT_EQ(middle[3], 255);
    EXPECT_LT(edge[0], 60);
    EXPECT_GT(edge[3], 100);
}

TEST(FontTool, AFaceWithBlanksNamesTheFontWhileTheFilesKeepTheirName) {
    TempDir dir;
    ASSERT_EQ(run("dromly-font", {"--font", FONT, "--size", "20", "--chars", "48-57", "--name", "Digits",
                                  "--face", "Merge Pro Bold2", "--out", dir / "o"}),
              0);
    std::string fnt = readText(dir / "o/Digits.fnt");
    // Searched in the raw text, so the quotes round a name with blanks are checked too.
    EXPECT_NE(fnt.find("info face=\"Merge Pro Bold2\" size=20"), std::string::npos) << fnt;
    EXPECT_EQ(records(fnt, "page")[0]["file"], "Digits.png");
    EXPECT_TRUE(fs::exists(dir / "o/Digits.png"));
}

TEST(FontTool, RefusesWhatItCannotMake) {
    TempDir dir;
    // Each set spoils one thing: a font file that is not there, a size of zero, a range that runs
    // backwards, a range that is no number, and a missing name. In all of them positions 1 and 3
    // hold the font and the size, which the failure message prints.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"--font", dir / "none.ttf", "--size", "20", "--name", "f", "--out", dir / "o"},
             {"--font", FONT, "--size", "0", "--name", "f", "--out", dir / "o"},
             {"--font", FONT, "--size", "20", "--chars", "90-80", "--name", "f", "--out", dir / "o"},
             {"--font", FONT, "--size", "20", "--chars", "x", "--name", "f", "--out", dir / "o"},
             {"--font", FONT, "--size", "20", "--out", dir / "o"}}) {
        EXPECT_NE(run("dromly-font", args), 0) << args[1] << " " << args[3];
        EXPECT_FALSE(fs::exists(dir / "o/f.fnt"));
    }
}

}  // namespace
