// The files the build makes from data/: every name the first art set, the
// penguin bundle and the sounds promise exists and reads back through the
// runtime's own readers.
#include <gtest/gtest.h>
#include <zip.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <vector>

#include "platform/anim/BundleCheck.h"
#include "platform/audio/NullMixer.h"
#include "platform/audio/SoundPackage.h"
#include "platform/display/TextureAtlas.h"
#include "platform/value/Value.h"

namespace {

// Reads back what the build generated (texture atlases, animation bundles, sounds, fonts) and
// checks names, sizes and labels against lists written out in the tests. Atlases go through
// readFile and regionsOf; animation bundles go through BundleZip, whose checkedBundle parses
// bundle.json, gathers the regions of the named atlases and has BundleCheck look for a problem
// before a test examines the timelines. The tests share only constants and open their own files,
// so they can run in any order. The build has to have produced its data folder first, because the
// files are read from there.
const std::string OUT = std::string(DROMLY_BINARY_DIR) + "/data/";

// A file that cannot be opened gives an empty string and no failure here, so the caller's parse or
// emptiness check has to report it. Binary mode keeps the bytes as they are, which the zips and
// images read through this need.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Uses EXPECT because gtest's ASSERT macros only work in functions returning void. After a failed
// parse the test therefore goes on with whatever regions were read, and the missing names fail in
// turn.
std::map<std::string, platform::TextureAtlas::Region> regionsOf(const std::string& xml) {
    std::map<std::string, platform::TextureAtlas::Region> regions;
    std::string imagePath, error;
    EXPECT_TRUE(platform::TextureAtlas::parse(xml, regions, imagePath, error)) << error;
    return regions;
}

// A region's frame is the size of the drawing before its empty border was trimmed. Checking the
// frame and not the packed region keeps the expected size independent of how tightly each picture
// was cut.
TEST(GeneratedData, BoardAtlasHoldsEveryCubeBombAndTheCellAtTheirSizes) {
    auto regions = regionsOf(readFile(OUT + "atlases/board.xml"));
    for (const char* name : {"cube_red", "cube_yellow", "cube_green", "cube_blue", "cube_purple", "bomb_row",
                             "bomb_column", "bomb_cross", "bomb_area", "bomb_colour"}) {
        // The presence check has to come first: the index operator of std::map adds an empty
        // region for an unknown name, which would hide that the name is missing.
        ASSERT_TRUE(regions.contains(name)) << name;
        // The frame has to be there before the next lines read through it, hence ASSERT, which
        // leaves the test at the first region without one.
        ASSERT_TRUE(regions[name].frame) << name;
        EXPECT_EQ(regions[name].frame->width, 96) << name;
        EXPECT_EQ(regions[name].frame->height, 96) << name;
    }
    ASSERT_TRUE(regions.contains("cell"));
    EXPECT_EQ(regions["cell"].frame->width, 100);
}

// Checks the names first, then the three backgrounds that are stretched by a grid. The grids for
// the alert and the tooltip come from the source tree's LAYOUT.json, so a change to either the
// drawing or the layout can fail this test.
TEST(GeneratedData, CommonAtlasHoldsThePanelFrameAlertAndTooltipPieces) {
    auto regions = regionsOf(readFile(OUT + "atlases/common.xml"));
    for (const char* name : {"panels/panelBack", "panels/header", "panels/closeSupport", "panels/closeButton",
                             "panels/alertBack", "panels/okButton", "toolTip"})
        EXPECT_TRUE(regions.contains(name)) << name;
    // Nine-slice backgrounds keep their whole drawing, and the grid the
    // layout gives them (the panels' own, as drawn) leaves corners on every side.
    auto layout =
        platform::Value::parse(readFile(std::string(DROMLY_SOURCE_DIR) + "/data/gamedata/LAYOUT.json"));
    // Reads the grid at component, support, grid in the layout, so the test follows the numbers in
    // the data file and keeps no second copy of them.
    auto gridAt = [&](const char* component) {
        const platform::Value& grid = layout[component]["support"]["grid"];
        return platform::Rectangle(grid["x"], grid["y"], grid["width"], grid["height"]);
    };
    struct Sliced {
        const char* name;
        platform::Rectangle grid;
    };
    // The panel's grid is written out here, while the other two are looked up by component name.
    // With 48, 48, 64, 64 the right and bottom edges fall at 112, so the panelBack region must be
    // larger than 112 both ways.
    for (const auto& [name, grid] :
         {Sliced{"panels/alertBack", gridAt("GenericAlert")}, Sliced{"panels/panelBack", {48, 48, 64, 64}},
          Sliced{"toolTip", gridAt("ToolTip")}}) {
        ASSERT_TRUE(regions.contains(name)) << name;
        // A trimmed region would shift the grid against the drawing, since the grid is measured
        // from the corner of the whole picture. No frame means nothing was cut away.
        EXPECT_FALSE(regions[name].frame) << name << " is trimmed";
        // The four strict comparisons leave at least some border on each side; a grid touching an
        // edge would leave no corner piece there.
        EXPECT_GT(grid.x, 0) << name;
        EXPECT_GT(grid.y, 0) << name;
        EXPECT_LT(grid.right(), regions[name].region.width) << name;
        EXPECT_LT(grid.bottom(), regions[name].region.height) << name;
    }
}

// The files of a bundle zip by name; an empty text for a missing one.
class BundleZip {
public:
    // A failed open leaves the archive null, which opened() reports. Tests assert opened() before
    // they read an entry, since the reading methods pass the archive straight to libzip.
    explicit BundleZip(const std::string& path) {
        int error = 0;
        _archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
    }
    // The archive belongs to this object, and the null check covers an open that failed.
    ~BundleZip() {
        if (_archive)
            zip_close(_archive);
    }
    bool opened() const { return _archive != nullptr; }
    std::string entry(const std::string& name) const {
        std::string bytes;
        zip_stat_t stat;
        // The lookup gives both the answer to whether the entry exists and its uncompressed size,
        // which sets the length of the buffer before reading.
        if (zip_stat(_archive, name.c_str(), 0, &stat) != 0)
            return bytes;
        bytes.resize(stat.size);
        zip_file_t* file = zip_fopen(_archive, name.c_str(), 0);
        zip_fread(file, bytes.data(), bytes.size());
        zip_fclose(file);
        return bytes;
    }
    // The bundle's description, checked against its atlases.
    platform::Value checkedBundle(const std::vector<std::string>& atlases) const {
        // Returns the parsed description even when a check fails, because these are EXPECTs in a
        // function with a return value. The test that called it still goes on to its own checks.
        auto bundle = platform::Value::parse(entry("bundle.json"));
        std::map<std::string, platform::TextureAtlas::Region> regions;
        for (const std::string& atlas : atlases) {
            // Collects the regions of all the bundle's atlases into one map, since a timeline may
            // draw from any of them. When two atlases share a region name, merge keeps the first
            // one, which is enough here as only the names are used.
            regions.merge(regionsOf(entry(atlas + ".xml")));
            EXPECT_FALSE(entry(atlas + ".png").empty()) << atlas;
        }
        // The list is compared as a whole, so the names a test passes must match the bundle's own
        // list in content and order; an extra atlas in the bundle fails too.
        EXPECT_EQ(bundle["atlases"], platform::Value(atlases));
        // The callback answers whether a texture name exists in the merged regions. An empty
        // string means no problem was found, and comparing with it makes gtest print the problem's
        // text on failure.
        EXPECT_EQ(
            platform::BundleCheck::problem(bundle, [&](const std::string& t) { return regions.contains(t); }),
            "");
        return bundle;
    }

private:
    zip_t* _archive = nullptr;
};

// Returns a set so that tests can compare ids without depending on the order of the sequences in
// the file.
std::set<std::string> sequenceIds(const platform::Value& timeline) {
    std::set<std::string> ids;
    for (const auto& sequence : timeline["sequences"])
        ids.insert(sequence["id"].get<std::string>());
    return ids;
}

// Pins the labels to exact numbers: throw starts at 90, so lengthening or shortening what comes
// before it means changing this test with the art.
TEST(GeneratedData, PenguinBundleIsSoundAndPlaysIdleAndThrow) {
    BundleZip zip(OUT + "anim/penguin.zip");
    ASSERT_TRUE(zip.opened());
    auto bundle = zip.checkedBundle({"penguin"});
    const auto& penguin = bundle["timelines"]["penguin"];
    EXPECT_EQ(bundle["frameRate"], 60);
    EXPECT_EQ(penguin["labels"]["idle"], 0);
    EXPECT_EQ(penguin["labels"]["throw"], 90);
    // The count closes the list: a third sequence fails here even when both labels are right.
    EXPECT_EQ(penguin["sequences"].size(), 2u);
    EXPECT_EQ(penguin["regions"]["ball"], "penguin_ball");
    EXPECT_TRUE(bundle["timelines"].contains("penguin_blink"));
}

// Board clips are made at 24 frames a second, the rate the board plays them
// at, on a cell of 80 pixels.
TEST(GeneratedData, BoardBundleHoldsTheBombsTheirMarkersAndTheHighlight) {
    BundleZip zip(OUT + "anim/game_objects1.zip");
    ASSERT_TRUE(zip.opened());
    auto bundle = zip.checkedBundle({"board", "effects"});
    EXPECT_EQ(bundle["frameRate"], 24);
    const auto& timelines = bundle["timelines"];
    for (const char* bomb :
         {"dy_row_bomb", "dy_column_bomb", "dy_cross_bomb", "dy_area_bomb", "dy_color_bomb"}) {
        ASSERT_TRUE(timelines.contains(bomb)) << bomb;
        EXPECT_EQ(timelines[bomb]["width"], 80) << bomb;
        std::set<std::string> ids = sequenceIds(timelines[bomb]);
        EXPECT_TRUE(ids.contains("rest") && ids.contains("activate")) << bomb;
        // Compares two yes-or-no answers, so it checks both ways: the colour bomb must have the
        // activated sequence and the other four must not.
        EXPECT_EQ(ids.contains("activated"), std::string(bomb) == "dy_color_bomb") << bomb;
        EXPECT_TRUE(timelines[bomb]["labels"].contains("activate")) << bomb;
    }
    EXPECT_TRUE(timelines["dy_color_bomb"]["labels"].contains("activated"));
    // Builds the names dy_booster121 to dy_booster125, one marker for each of the five numbers.
    for (int target = 121; target <= 125; ++target)
        EXPECT_TRUE(timelines.contains("dy_booster" + std::to_string(target))) << target;
    EXPECT_TRUE(timelines.contains("cube_sparkles"));
}

// Each cube clip rests on a label and lights on another; the jewel cubes also
// break, the jelly breaks in two; the goal icons are regions of the atlas.
TEST(GeneratedData, BoardBundleHoldsTheCubesJewelCubesJellyAndTheJewel) {
    BundleZip zip(OUT + "anim/game_objects1.zip");
    ASSERT_TRUE(zip.opened());
    auto bundle = zip.checkedBundle({"board", "effects"});
    const auto& timelines = bundle["timelines"];
    // What a clip is expected to hold. Each sequence name serves twice, as an id in the exact set
    // and as a label that must exist under the same name.
    struct Clip {
        std::string name;
        std::set<std::string> sequences;
    };
    // Starts with the two clips that fit no pattern; the loop adds a cube and a jewel cube for
    // each number from 1 to 5, giving twelve clips in all.
    std::vector<Clip> clips = {{"dy_block008", {"state1", "state2"}}, {"dy_mark300", {"state1"}}};
    for (int colour = 1; colour <= 5; ++colour) {
        clips.push_back({"dy_block00" + std::to_string(colour), {"cube", "highlight"}});
        clips.push_back({"dy_jewel" + std::to_string(colour), {"state1", "state2", "highlight", "breaking"}});
    }
    for (const Clip& clip : clips) {
        ASSERT_TRUE(timelines.contains(clip.name)) << clip.name;
        EXPECT_EQ(timelines[clip.name]["width"], 80) << clip.name;
        // Equality of sets rejects a surplus sequence as well as a missing one, so a new sequence
        // in the art has to be added to the list above.
        EXPECT_EQ(sequenceIds(timelines[clip.name]), clip.sequences) << clip.name;
        for (const std::string& sequence : clip.sequences)
            EXPECT_TRUE(timelines[clip.name]["labels"].contains(sequence)) << clip.name << " " << sequence;
    }
    // The frame counts guard against a break reduced to a few still frames, which the checks on
    // ids and labels would not notice.
    EXPECT_GT(timelines["dy_block008"]["frames"].size(), 8u) << "the jelly's break plays for a while";
    EXPECT_GT(timelines["dy_jewel1"]["frames"].size(), 10u) << "the jewel's break plays for a while";

    // The goal icons are shared with the level panels of the map.
    auto regions = regionsOf(readFile(OUT + "atlases/common.xml"));
    for (const char* icon : {"icons/icon001", "icons/icon002", "icons/icon003", "icons/icon004",
                             "icons/icon005", "icons/icon008", "icons/icon300"})
        EXPECT_TRUE(regions.contains(icon)) << icon;
}

// The boss: a sequence of each state for its rest, its hits with and without
// the change of state and its throw; the bag and the shield nested in every
// frame (so the frame the game holds them at stays), with a frame per colour
// and one without; the health bar's frames and its text; the toy and the ice.
TEST(GeneratedData, BoardBundleHoldsTheBossItsHealthBarToyAndIce) {
    BundleZip zip(OUT + "anim/game_objects1.zip");
    ASSERT_TRUE(zip.opened());
    auto bundle = zip.checkedBundle({"board", "effects"});
    const auto& timelines = bundle["timelines"];
    // Builds sixteen names: idle, hit and drop for each of four states, such as idle1 or drop4,
    // then hit1damage to hit4damage. The boss must have exactly these.
    std::set<std::string> sequences;
    for (const char* kind : {"idle", "hit", "drop"})
        for (int state = 1; state <= 4; ++state)
            sequences.insert(kind + std::to_string(state));
    for (int state = 1; state <= 4; ++state)
        sequences.insert("hit" + std::to_string(state) + "damage");
    ASSERT_TRUE(timelines.contains("dy_boss_all"));
    const auto& boss = timelines["dy_boss_all"];
    EXPECT_EQ(boss["width"], 160);
    EXPECT_EQ(sequenceIds(boss), sequences);
    std::set<std::string> nested;
    // Only children that carry a timeline are nested clips; plain pictures are passed over, so
    // parts of the drawing can change without touching this test.
    for (const auto& child : boss["children"]) {
        if (child.contains("timeline"))
            nested.insert(child["id"].get<std::string>());
    }
    // The extra parentheses keep the preprocessor from splitting the macro's arguments at the
    // comma inside the braces.
    EXPECT_EQ(nested, (std::set<std::string>{"bag", "shield"}));
    for (const auto& frame : boss["frames"]) {
        for (const char* holder : {"bag", "shield"}) {
            // A frame is a list of child states, and the holder may stand at any place in that
            // list, so the whole frame is searched.
            EXPECT_TRUE(std::any_of(frame.begin(), frame.end(), [&](const auto& state) {
                return state["child"] == holder;
            })) << holder;
        }
    }
    for (const char* holder : {"dy_boss_bag", "dy_boss_shield"}) {
        ASSERT_TRUE(timelines.contains(holder)) << holder;
        // Six frames are one for each of the five colours and a last one, index 5, for no colour.
        EXPECT_EQ(timelines[holder]["frames"].size(), 6u) << holder;
    }
    // The two holders differ in that last frame: the shield's draws nothing, while the bag's still
    // has something to draw.
    EXPECT_TRUE(timelines["dy_boss_shield"]["frames"][5].empty()) << "no colour, no shield";
    EXPECT_FALSE(timelines["dy_boss_bag"]["frames"][5].empty()) << "no colour, a plain bag";

    const auto& bar = timelines["dy_progress_bar"];
    EXPECT_GE(bar["frames"].size(), 20u);
    // Looks for a child that has both the id and a text, as a picture of the same name could not
    // show the percentage.
    EXPECT_TRUE(std::any_of(bar["children"].begin(), bar["children"].end(), [](const auto& child) {
        return child["id"] == "txtPercent" && child.contains("text");
    }));
    EXPECT_EQ(sequenceIds(timelines["dy_boss_ice_breaking"]), std::set<std::string>{"breaking"});
    EXPECT_TRUE(timelines.contains("dy_boss_toy"));
    EXPECT_TRUE(regionsOf(readFile(OUT + "atlases/common.xml")).contains("icons/icon405"));
}

// Completes the names of souls, debris, explosion sounds, charge displays and plaques. A change to
// a word here changes the names expected in each of those tests.
const std::vector<std::string> COLOR_WORDS = {"red", "yellow", "green", "blue", "purple"};

// The board's effects: a soul and nine pieces of debris per colour (the
// first four big, the others small), the collect sparkle, the combination
// rings and the colour bomb's rays and bullet.
TEST(GeneratedData, BoardBundleHoldsTheEffects) {
    BundleZip zip(OUT + "anim/game_objects1.zip");
    ASSERT_TRUE(zip.opened());
    // Held by value on purpose: checkedBundle returns a temporary, and a reference to its
    // timelines would dangle after this statement.
    const auto timelines = zip.checkedBundle({"board", "effects"})["timelines"];
    for (const std::string& color : COLOR_WORDS) {
        EXPECT_TRUE(timelines.contains("dy_soul_" + color)) << color;
        for (int piece = 1; piece <= 9; ++piece) {
            const std::string name = "dy_debris_" + color + std::to_string(piece);
            ASSERT_TRUE(timelines.contains(name)) << name;
            // Pieces 5 to 9 must be narrower than piece 1 of the same colour; pieces 2 to 4 are
            // checked only for being there.
            if (piece > 4) {
                EXPECT_LT(timelines[name]["width"], timelines["dy_debris_" + color + "1"]["width"]) << name;
            }
        }
    }
    for (const char* effect :
         {"dy_collect_effect", "dy_combo_circle_effect", "dy_combo_shock_wave_effect", "dy_color_bomb_ray"})
        EXPECT_TRUE(timelines.contains(effect)) << effect;
    ASSERT_TRUE(timelines.contains("dy_color_bomb_bullet"));
    EXPECT_EQ(sequenceIds(timelines["dy_color_bomb_bullet"]), (std::set<std::string>{"fly", "transform"}));
}

// What the blasts and combinations play: a trace, bullets and an explosion
// per line bomb, the area and colour explosions, the three-bomb pictures two
// alike grow from, the colour bomb's beams, and their sounds.
TEST(GeneratedData, BoardBundleAndSoundsHoldTheBlastsAndCombinations) {
    BundleZip zip(OUT + "anim/game_objects1.zip");
    ASSERT_TRUE(zip.opened());
    const auto timelines = zip.checkedBundle({"board", "effects"})["timelines"];
    // These names are checked for presence alone; the sequences of the colour bomb and its bullet
    // are examined in other tests.
    for (const char* clip : {"dy_row_bomb_trace",         "dy_column_bomb_trace",
                             "dy_cross_bomb_trace",       "dy_bullet_row_bomb_right",
                             "dy_bullet_row_bomb_left",   "dy_bullet_column_bomb_bottom",
                             "dy_bullet_column_bomb_top", "dy_bullet_cross_bomb_common",
                             "dy_row_bomb_explosion",     "dy_column_bomb_explosion",
                             "dy_area_bomb_explosion",    "dy_cross_bomb_explosion",
                             "dy_color_bomb_explosion",   "dy_color_bomb_ray",
                             "dy_color_bomb_bullet",      "dy_color_bomb",
                             "dy_column_bomb_3x",         "dy_row_bomb_3x",
                             "dy_area_bomb_3x",           "dy_combo_circle_effect",
                             "dy_combo_shock_wave_effect"})
        EXPECT_TRUE(timelines.contains(clip)) << clip;
    // The package is built from bytes in memory, so the file is read as a string first and copied
    // into unsigned bytes.
    std::string bytes = readFile(OUT + "sounds/sounds.zip");
    platform::SoundPackage package(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    ASSERT_FALSE(package.failed()) << package.error();
    for (const std::string& color : COLOR_WORDS)
        EXPECT_TRUE(package.defines("bombExplode_" + color)) << color;
    for (const char* sound : {"colorbombActivate", "bombCombineCommon", "movesFlyToBoard", "ice"})
        EXPECT_TRUE(package.defines(sound)) << sound;
}

// The penguins at the sizes the podium lays them out by, each with every
// mood; their charge displays (21 frames from empty to full, with the count
// in a text box), the podium and the locked places.
TEST(GeneratedData, CharactersBundleHoldsThePenguinsAndTheirPodium) {
    BundleZip zip(OUT + "anim/game_characters.zip");
    ASSERT_TRUE(zip.opened());
    // One atlas: a penguin's parts and what the podium adds draw in one batch.
    const auto bundle = zip.checkedBundle({"characters"});
    EXPECT_EQ(bundle["frameRate"], 24);
    const auto& timelines = bundle["timelines"];
    // A clip with the exact width and height its timeline must declare.
    struct Penguin {
        const char* clip;
        int width;
        int height;
    };
    // The clip names are written out because they do not follow COLOR_WORDS: the fifth penguin is
    // violet here, while its display and plaque below say purple.
    for (const Penguin& penguin :
         {Penguin{"dy_red_penguin", 125, 150}, Penguin{"dy_yellow_penguin", 100, 154},
          Penguin{"dy_green_penguin", 105, 158}, Penguin{"dy_blue_penguin", 123, 164},
          Penguin{"dy_violet_penguin", 112, 137}}) {
        ASSERT_TRUE(timelines.contains(penguin.clip)) << penguin.clip;
        const auto& timeline = timelines[penguin.clip];
        EXPECT_EQ(timeline["width"], penguin.width) << penguin.clip;
        EXPECT_EQ(timeline["height"], penguin.height) << penguin.clip;
        EXPECT_EQ(sequenceIds(timeline),
                  (std::set<std::string>{"breath", "sleeping", "wait", "wait_end", "takes", "happy"}))
            << penguin.clip;
    }
    for (const std::string& color : COLOR_WORDS) {
        const std::string display = "dy_soul_progress_" + color;
        ASSERT_TRUE(timelines.contains(display)) << display;
        // An empty display plus twenty steps makes 21 frames, so the full one has index 20.
        EXPECT_EQ(timelines[display]["frames"].size(), 21u) << display;
        bool label = false;
        // Joins the answers of all children, so one child with both the id and a text is enough
        // wherever it stands.
        for (const auto& child : timelines[display]["children"])
            label = label || (child["id"] == "label" && child.contains("text"));
        EXPECT_TRUE(label) << display << " has a text box named label";
        EXPECT_TRUE(timelines.contains("dy_" + color + "_plaque")) << color;
    }
    EXPECT_TRUE(timelines.contains("dy_podium"));
}

// The bag's bundle draws from two atlases, and both must be in the zip with their pictures.
TEST(GeneratedData, CommonBundleHoldsTheReshuffleBag) {
    BundleZip zip(OUT + "anim/game_common1.zip");
    ASSERT_TRUE(zip.opened());
    const auto bundle = zip.checkedBundle({"boosters", "effects"});
    EXPECT_EQ(bundle["frameRate"], 24);
    EXPECT_TRUE(bundle["timelines"].contains("dy_reshuffle_bag"));
}

// Effects come out of the package by name, while the two music loops are separate wav files loaded
// through the mixer. NullMixer stands in for real audio output, so lengths can be read without
// playing anything.
TEST(GeneratedData, SoundPackageHoldsTheEffectsAndMusicLoops) {
    std::string bytes = readFile(OUT + "sounds/sounds.zip");
    platform::SoundPackage package(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    ASSERT_FALSE(package.failed()) << package.error();
    platform::NullMixer mixer;
    for (const char* name :
         {"buttonSound", "match", "noMatch", "snowballs", "shipSuckInCubes", "bossImmune", "bombExplode_red",
          "slotSpin", "colorbombActivate", "openPanel", "closePanel", "bombThrow_red", "bombThrow_yellow",
          "bombThrow_green", "bombThrow_blue", "bombThrow_purple"}) {
        // Asserted before the sound is made, as the lines after it use the result through a
        // pointer.
        ASSERT_TRUE(package.defines(name)) << name;
        auto sound = package.makeSound(name, mixer);
        // The two bounds are strict and catch an effect that came out nearly empty or far too
        // long.
        EXPECT_GT(sound->length(), 20) << name;
        EXPECT_LT(sound->length(), 2000) << name;
    }
    for (const char* music : {"menuMusic", "gameMusic"}) {
        auto sound = mixer.loadSound(OUT + "sounds/" + music + ".wav");
        ASSERT_FALSE(sound->failed()) << music;
        // Music has only a lower bound, well above the upper one for effects, so a short effect
        // saved under a music name fails.
        EXPECT_GT(sound->length(), 8000) << music;
    }
}

TEST(GeneratedData, BitmapFontsDescribeTheirPages) {
    for (const char* font : {"font_bold", "font_regular"}) {
        std::string fnt = readFile(OUT + "fonts/" + font + ".fnt");
        // The page line must name the picture beside it, for example font_bold.png in
        // font_bold.fnt, because the description and the image are separate files.
        EXPECT_NE(fnt.find("page id=0 file=\"" + std::string(font) + ".png\""), std::string::npos) << font;
        // Character 65 is the capital A, taken as a sample of the alphabet. The space after the
        // number keeps ids such as 650 from matching.
        EXPECT_NE(fnt.find("char id=65 "), std::string::npos) << font;
        EXPECT_FALSE(readFile(OUT + "fonts/" + font + ".png").empty()) << font;
    }
}

}  // namespace
