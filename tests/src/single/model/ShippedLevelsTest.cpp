// The first zone of levels as the build packages it (build/data/mobileData.bin):
// every level row, the map's tables and the pictures they name. Each failure
// names the level and the cell or key at fault.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "ModelFixture.h"
#include "platform/display/TextureAtlas.h"
#include "single/board/managers/GameObjectFactory.h"
#include "single/board/types/GameObjectId.h"
#include "single/controller/LoadController.h"
#include "single/model/LevelsModel.h"
#include "single/model/vos/TaskVO.h"

namespace dromly::testing {
namespace {

using platform::Value;

// The packaged output in the build tree, not the source tables, so the package has to be built
// before these tests can read anything.
const std::filesystem::path PACKAGE = std::filesystem::path(DROMLY_BINARY_DIR) / "data";
constexpr int FIRST_LEVEL = 1;
constexpr int LAST_LEVEL = 60;
// The last level of the map's first zone.
constexpr int ZONE_LAST_LEVEL = 200;
// Limits both the rows and the columns of a layout.
constexpr std::size_t BOARD_LIMIT = 9;
// Each level must set all of these. They are listed again in SETTINGS_KEYS, so a new map key has
// to be added to both sets.
const std::set<std::string> MAP_KEYS = {"mapPos",       "mapSlice",         "mapNextRow",
                                        "emptyRowNext", "emptyRowSliceNum", "sliceAnim"};
// What a level of this zone may set: no refill share but the jewels', no
// obstacle, no other mode's keys.
const std::set<std::string> SETTINGS_KEYS = {"score",    "moves",      "colors",           "objectTypes",
                                             "tasks",    "isRigged",   "blackMarkPercent", "mapPos",
                                             "mapSlice", "mapNextRow", "emptyRowNext",     "emptyRowSliceNum",
                                             "sliceAnim"};

std::string readFile(const std::filesystem::path& path) {
    // Binary mode keeps the packed bytes as they are on platforms that translate line ends. A file
    // that does not open reads as an empty string, and it is left to the caller's decoding to
    // report it.
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

const Value& packagedData() {
    // Decoded once, on the first call, and shared by the tests of the process. The check is an
    // EXPECT because gtest's fatal assertions need a function returning void. After a failure the
    // data is an empty object, and the error text appears only in the test that called first.
    static const Value data = [] {
        std::string error;
        auto decoded = LoadController::decodeGameData(readFile(PACKAGE / "mobileData.bin"), true, error);
        EXPECT_TRUE(decoded) << error;
        return decoded ? *decoded : Value::object();
    }();
    return data;
}

// The region names of a packaged atlas; empty when it is missing.
std::set<std::string> regionsOf(const std::string& atlas) {
    std::map<std::string, platform::TextureAtlas::Region> regions;
    std::string imagePath, error;
    // The outcome of the parse is not looked at here: an unreadable atlas gives no names, and the
    // callers then fail on the pictures they look up.
    platform::TextureAtlas::parse(readFile(PACKAGE / "atlases" / (atlas + ".xml")), regions, imagePath,
                                  error);
    std::set<std::string> names;
    for (const auto& [name, region] : regions)
        names.insert(name);
    return names;
}

std::string levelName(int number) {
    return "level " + std::to_string(number);
}

// A cell code of a layout: an optional "j" for jelly, then a type id.
struct Cell {
    // Kept even when the rest of the code cannot be read.
    bool jelly = false;
    // Stays -1 for a code that is not a number, which no layout may hold.
    int type = -1;
};

// Takes the jelly mark off first, then demands digits only: "j12" gives jelly and type 12, "12"
// the same type without jelly, while "j", "-" and "3x" give type -1. The digit check comes before
// std::stoi because that would throw on "-" and would read "3x" as 3.
Cell readCode(const std::string& code) {
    Cell cell;
    std::string rest = code;
    if (!rest.empty() && rest[0] == 'j') {
        cell.jelly = true;
        rest.erase(0, 1);
    }
    if (rest.empty() || rest.find_first_not_of("0123456789") != std::string::npos)
        return {cell.jelly, -1};
    cell.type = std::stoi(rest);
    return cell;
}

// Splits at any run of white space, so extra blanks between codes that line up columns do not
// count as cells, and a blank row has no codes at all.
std::vector<std::string> codesOf(const std::string& row) {
    std::vector<std::string> codes;
    std::istringstream text(row);
    for (std::string code; text >> code;)
        codes.push_back(code);
    return codes;
}

// The integer test comes before the conversion, so an entry of another type is passed over instead
// of being converted.
bool hasColour(const Value& colours, int colour) {
    for (const Value& entry : colours)
        if (entry.is_number_integer() && entry.get<int>() == colour)
            return true;
    return false;
}

// The codes this zone builds: the level's plain cubes and their jewel-marked
// kin, random (marked) cubes, holes and the five bombs.
bool allowedCode(int type, const Value& colours) {
    // Fixed colours must be among the level's own. With colours 1, 2 and 4, code 4 passes and code
    // 3 fails; code 14 is looked up as 14 - 10 = 4 and passes, while 13 fails. The remaining codes
    // do not depend on the colours.
    if (type >= 1 && type <= 5)
        return hasColour(colours, type);
    if (type >= 11 && type <= 15)
        return hasColour(colours, type - 10);
    return type == 6 || type == 16 || type == 9 || (type >= 100 && type <= 104);
}

// The rows of the zone's levels, and the rows after it: test rows of board
// kinds the zone does not have yet, numbered past the released batch so that
// neither the map nor the level flow ever offers them to a player.
Value rowsWhere(bool inZone) {
    Value rows = Value::array();
    for (const Value& row : packagedData()["LEVELS"]) {
        // Only a row with a readable number above 60 counts as outside the zone. A malformed row
        // therefore stays among the zone's levels, where the shape checks report it, instead of
        // slipping into the test rows.
        const bool zone =
            !(row.is_array() && !row.empty() && row[0].is_number_integer() && row[0].get<int>() > LAST_LEVEL);
        if (zone == inZone)
            rows.push_back(row);
    }
    return rows;
}

class ShippedLevelsTest : public ModelFixture {
protected:
    // The filtered copy is made once and lives until the process ends, so tests may hold
    // references into its rows.
    static const Value& levels() {
        static const Value zone = rowsWhere(true);
        return zone;
    }
    static const Value& testRows() {
        static const Value rows = rowsWhere(false);
        return rows;
    }
    // Does not check the row: it relies on the seven-entry shape that the first test asserts.
    static const Value& settingsOf(const Value& row) { return row[3]; }
};

// Checks the row shape that the other tests index into without looking again. When several tests
// fail together, start with this one.
TEST_F(ShippedLevelsTest, LevelsOneToSixtyComeInOrderAsSevenEntryRows) {
    ASSERT_TRUE(levels().is_array());
    ASSERT_EQ(levels().size(), static_cast<std::size_t>(LAST_LEVEL - FIRST_LEVEL + 1));
    // Counted instead of read from the row, so a failure can name the level even if entry 0 is
    // what is wrong. After a gap such as 1, 2, 4 the third row is reported as level 3, and so are
    // the rows behind it, each one off.
    int expected = FIRST_LEVEL;
    for (const Value& row : levels()) {
        const std::string at = levelName(expected);
        ASSERT_TRUE(row.is_array() && row.size() == 7) << at << ": a row of 7 entries";
        ASSERT_TRUE(row[0].is_number_integer()) << at << ": entry 0, the number";
        EXPECT_EQ(row[0].get<int>(), expected) << "levels without gaps";
        EXPECT_EQ(row[1], "tasks") << at << ": entry 1, the mode";
        ASSERT_TRUE(row[2].is_array() && row[2].size() == 3) << at << ": entry 2, three star percents";
        // Strictly rising and above 0, so equal percents fail as well.
        EXPECT_TRUE(row[2][0].get<double>() > 0 && row[2][0].get<double>() < row[2][1].get<double>() &&
                    row[2][1].get<double>() < row[2][2].get<double>())
            << at << ": star percents rise";
        ASSERT_TRUE(settingsOf(row).is_object()) << at << ": entry 3, the settings";
        ASSERT_TRUE(row[4].is_array() && !row[4].empty()) << at << ": entry 4, the layout";
        ASSERT_TRUE(row[5].is_string()) << at << ": entry 5, the map position";
        EXPECT_NE(row[5].get<std::string>().find(','), std::string::npos) << at << ": entry 5 is \"x,y\"";
        EXPECT_TRUE(row[6].is_number_integer()) << at << ": entry 6, the map index";
        ++expected;
    }
}

// The batch releases the whole zone, as far as its rows are written.
TEST_F(ShippedLevelsTest, RowsAfterTheFirstSixtyComeInOrderAndTheBatchReleasesTheZone) {
    start(packagedData()["CONFIG"]);
    // Loads the complete table, later rows included, because the highest batched level is checked
    // against the last row written.
    Context::levelsModel().loadLevels(packagedData()["LEVELS"]);
    EXPECT_EQ(packagedData()["CONFIG"]["LEVELS_BATCHING"]["maxLevel"], ZONE_LAST_LEVEL);
    int expected = LAST_LEVEL + 1;
    for (const Value& row : testRows()) {
        ASSERT_TRUE(row.is_array() && row.size() == 7) << levelName(expected) << ": a row of 7 entries";
        EXPECT_EQ(row[0], expected) << "after the first sixty, without gaps";
        ++expected;
    }
    // After the loop expected is one past the last row. With no later rows it is 61 and the limit
    // is 60; with rows up to 210 the limit stays at 200.
    EXPECT_EQ(Context::levelsModel().maxBatchedLevel(), std::min(expected - 1, ZONE_LAST_LEVEL))
        << "no player goes past the zone";
}

TEST_F(ShippedLevelsTest, EverySettingIsOneThisZoneBuilds) {
    for (const Value& row : levels()) {
        const std::string at = levelName(row[0].get<int>());
        const Value& settings = settingsOf(row);
        // An allow-list: a key that is not in SETTINGS_KEYS fails even if its value is harmless,
        // so a new kind of setting has to be added there first.
        for (const auto& [key, value] : settings.items())
            EXPECT_TRUE(SETTINGS_KEYS.contains(key)) << at << ": key " << key;
        ASSERT_TRUE(settings.contains("score") && settings["score"].is_number_integer()) << at << ": score";
        EXPECT_GT(settings["score"].get<int>(), 0) << at << ": score";
        ASSERT_TRUE(settings.contains("moves") && settings["moves"].is_number_integer()) << at << ": moves";
        EXPECT_GT(settings["moves"].get<int>(), 0) << at << ": moves";
        // The key must be written out as false; leaving it out is a failure too.
        ASSERT_TRUE(settings.contains("isRigged")) << at << ": isRigged";
        EXPECT_EQ(settings["isRigged"], false) << at << ": isRigged";
        // Optional, but when present strictly between 0 and 100: a share of 0 has to be expressed
        // by leaving the key out.
        if (settings.contains("blackMarkPercent")) {
            const double share = settings["blackMarkPercent"].get<double>();
            EXPECT_TRUE(share > 0 && share < 100) << at << ": blackMarkPercent";
        }
        // A missing key comes back as the default value, which is not an array, so the next check
        // stops the test before the entries are read.
        const Value& colours = settings.value("objectTypes", Value());
        ASSERT_TRUE(colours.is_array()) << at << ": objectTypes";
        EXPECT_TRUE(colours.size() >= 3 && colours.size() <= 5) << at << ": objectTypes, 3 to 5 colours";
        std::set<int> distinct;
        for (const Value& colour : colours) {
            ASSERT_TRUE(colour.is_number_integer()) << at << ": objectTypes";
            EXPECT_TRUE(colour.get<int>() >= 1 && colour.get<int>() <= 5) << at << ": objectTypes " << colour;
            distinct.insert(colour.get<int>());
        }
        // The set drops repeats: colours 1, 2, 2 leave two members against three entries.
        EXPECT_EQ(distinct.size(), colours.size()) << at << ": objectTypes twice the same colour";
        // The colour count is stored beside the list itself, so whoever edits objectTypes has to
        // change colors as well.
        EXPECT_EQ(settings.value("colors", Value()), Value(colours.size())) << at << ": colors";
    }
}

TEST_F(ShippedLevelsTest, LayoutsAreRectanglesOfAllowedCodesWithinNineByNine) {
    for (const Value& row : levels()) {
        const std::string at = levelName(row[0].get<int>());
        const Value& colours = settingsOf(row)["objectTypes"];
        const Value& layout = row[4];
        EXPECT_LE(layout.size(), BOARD_LIMIT) << at << ": rows";
        // The first row sets the width that the others must match. The width must be 5 to 9, while
        // the height has only the upper limit here.
        const std::size_t width = codesOf(layout[0].get<std::string>()).size();
        EXPECT_TRUE(width >= 5 && width <= BOARD_LIMIT) << at << ": columns";
        for (std::size_t r = 0; r < layout.size(); ++r) {
            ASSERT_TRUE(layout[r].is_string()) << at << ": layout row " << r;
            const auto codes = codesOf(layout[r].get<std::string>());
            EXPECT_EQ(codes.size(), width) << at << ": layout row " << r << " is not as long as the first";
            for (std::size_t c = 0; c < codes.size(); ++c) {
                const Cell cell = readCode(codes[c]);
                EXPECT_TRUE(cell.type >= 0 && allowedCode(cell.type, colours))
                    << at << ": cell (column " << c << ", row " << r << ") holds \"" << codes[c] << "\"";
                // Type 9 is a hole, so "j9" is refused although both of its parts are valid on
                // their own.
                EXPECT_FALSE(cell.jelly && cell.type == 9)
                    << at << ": cell (column " << c << ", row " << r << ") jelly under a hole";
            }
        }
    }
}

TEST_F(ShippedLevelsTest, GoalsCountColoursJellyOrJewelsThatTheLevelHas) {
    for (const Value& row : levels()) {
        const std::string at = levelName(row[0].get<int>());
        const Value& settings = settingsOf(row);
        // Both are counted over the whole layout before the goals are looked at. One cell can add
        // to both: "j12" is a jelly and a jewel.
        int jelly = 0, jewels = 0;
        for (const Value& line : row[4])
            for (const std::string& code : codesOf(line.get<std::string>())) {
                const Cell cell = readCode(code);
                jelly += cell.jelly ? 1 : 0;
                // The range takes in 16, the random marked cube, besides the five marked colours.
                jewels += cell.type >= 11 && cell.type <= 16 ? 1 : 0;
            }
        const Value& tasks = settings.value("tasks", Value());
        ASSERT_TRUE(tasks.is_array() && !tasks.empty()) << at << ": tasks";
        for (const Value& task : tasks) {
            // The defaults are values that fail: a goal without a target ends in the last branch,
            // and one without an amount is not above 0.
            const int target = task.value("target", -1);
            const int amount = task.value("amount", 0);
            EXPECT_GT(amount, 0) << at << ": goal " << target << " amount";
            if (target >= 1 && target <= 5) {
                EXPECT_EQ(task["taskType"], TaskVO::COLOR_TASK) << at << ": goal " << target;
                EXPECT_TRUE(hasColour(settings["objectTypes"], target))
                    << at << ": goal " << target << " is not a colour of the level";
            } else if (target == 8) {
                EXPECT_EQ(task["taskType"], TaskVO::SPECIAL_TASK) << at << ": jelly goal";
                // The layout's own jelly is the upper limit for the goal, so ten jelly cells allow
                // an amount of at most 10.
                EXPECT_LE(amount, jelly) << at << ": more jelly to clear than the board holds";
            } else if (target == 300) {
                EXPECT_EQ(task["taskType"], TaskVO::SPECIAL_TASK) << at << ": jewel goal";
                // Only the presence of jewels is checked, not their number: the board may hold
                // fewer than the goal asks for when blackMarkPercent brings more with the refill.
                EXPECT_TRUE(jewels > 0 || settings.value("blackMarkPercent", 0.0) > 0)
                    << at << ": a jewel goal without jewels";
            } else {
                // Records the failure without leaving the test, so the remaining goals and levels
                // are still checked.
                ADD_FAILURE() << at << ": goal target " << target << " is none of 1-5, 8 and 300";
            }
        }
    }
}

// A win below the first threshold earns no star and does not pass the level,
// so the goals alone, cleared in the cheapest way, reach threshold 1.
TEST_F(ShippedLevelsTest, ClearingTheGoalsAloneReachesTheFirstStar) {
    start(packagedData()["CONFIG"]);
    // Only the zone's sixty rows are loaded here, which is why the highest batched level at the
    // end of this test is 60 and not the last row of the package.
    Context::levelsModel().loadLevels(levels());
    const Value& scoring = packagedData()["SCORING"];
    // The lowest points per cube over all group sizes, 2 to 11. The minimum is searched for
    // instead of taking match2, so this bound does not rest on larger groups paying more.
    int cheapestCube = scoring["match11"].get<int>();
    for (int size = 2; size <= 11; ++size)
        cheapestCube = std::min(cheapestCube, scoring["match" + std::to_string(size)].get<int>());
    for (int number = FIRST_LEVEL; number <= LAST_LEVEL; ++number) {
        auto level = Context::levelsModel().getLevel(number);
        ASSERT_TRUE(level) << levelName(number);
        ASSERT_TRUE(level->tasks()) << levelName(number);
        int least = 0;
        // A lower bound on what the goals pay. If jelly paid 100 and the cheapest cube 10, goals
        // of 20 cubes and 5 jelly would give 20 * 10 + 5 * 100 = 700, and threshold 1 could be at
        // most 700. Jewel goals count as cubes.
        for (const TaskVO& task : *level->tasks())
            least += task.amount() * (task.target() == 8 ? scoring["jelly"].get<int>() : cheapestCube);
        const LevelsModel& catalogue = Context::levelsModel();
        EXPECT_LE(catalogue.getLevelThreshold(1, number), least) << levelName(number);
        // Compares the thresholds as the catalogue returns them, whereas the row test compares the
        // raw percents.
        EXPECT_LT(catalogue.getLevelThreshold(1, number), catalogue.getLevelThreshold(2, number))
            << levelName(number);
        EXPECT_LT(catalogue.getLevelThreshold(2, number), catalogue.getLevelThreshold(3, number))
            << levelName(number);
    }
    EXPECT_EQ(Context::levelsModel().maxBatchedLevel(), LAST_LEVEL);
    EXPECT_NE(Context::levelsModel().batchedLevelsReleaseDate(), "...") << "LEVELS_BATCHING releaseDate";
}

// Level 1 teaches the tap: a fixed board whose big group clears the goal.
TEST_F(ShippedLevelsTest, LevelOneIsAFixedBoardWhoseBigGroupIsTheGoal) {
    const Value& row = levels()[0];
    for (const Value& line : row[4])
        for (const std::string& code : codesOf(line.get<std::string>())) {
            // Random cubes, holes, bombs and unreadable codes all fall outside 1 to 5, so the
            // board looks the same on each start. The jelly mark is not examined.
            const int type = readCode(code).type;
            EXPECT_TRUE(type >= 1 && type <= 5) << "level 1: cell \"" << code << "\" is not a fixed cube";
        }
    // Fatal, because the next line reads goal 0.
    ASSERT_EQ(settingsOf(row)["tasks"].size(), 1u);
    EXPECT_EQ(settingsOf(row)["tasks"][0]["taskType"], TaskVO::COLOR_TASK);
}

// The map's keys: a missing one arrives as 0 or false, which would pile the
// houses into one row.
TEST_F(ShippedLevelsTest, EveryLevelPlacesItsHouseOnAWindingPath) {
    const std::set<std::string> slices = [] {
        std::set<std::string> names;
        // This is the highest atlas index, not a count: a value of 2 reads mapslices0, mapslices1
        // and mapslices2. An atlas that is missing adds no names, and the levels that use its
        // slices fail below.
        const int atlases = packagedData()["MAPDATA"]["MAX_MAP_SLICE_ATLAS_NO"].get<int>();
        for (int i = 0; i <= atlases; ++i)
            for (const std::string& name : regionsOf("mapslices" + std::to_string(i)))
                names.insert(name);
        return names;
    }();
    ASSERT_FALSE(slices.empty()) << "the slice atlases MAX_MAP_SLICE_ATLAS_NO names";
    // Holds the columns taken in the current row of houses and is emptied when a level ends the
    // row.
    std::set<int> columnsOfRow;
    // Not reset between rows, since the path must also stay connected from one row to the next.
    // The -1 marks that no house has been placed yet.
    int previousColumn = -1;
    for (const Value& row : levels()) {
        const std::string at = levelName(row[0].get<int>());
        const Value& settings = settingsOf(row);
        for (const std::string& key : MAP_KEYS)
            ASSERT_TRUE(settings.contains(key)) << at << ": map key " << key;
        const int column = settings["mapPos"].get<int>();
        EXPECT_TRUE(column >= 0 && column <= 4) << at << ": mapPos";
        EXPECT_TRUE(settings["mapNextRow"].is_boolean()) << at << ": mapNextRow";
        EXPECT_TRUE(settings["emptyRowNext"].is_boolean()) << at << ": emptyRowNext";
        EXPECT_TRUE(settings["sliceAnim"].is_string()) << at << ": sliceAnim";
        EXPECT_TRUE(slices.contains("map_slice" + std::to_string(settings["mapSlice"].get<int>())))
            << at << ": mapSlice " << settings["mapSlice"];
        EXPECT_TRUE(slices.contains("map_slice" + std::to_string(settings["emptyRowSliceNum"].get<int>())))
            << at << ": emptyRowSliceNum " << settings["emptyRowSliceNum"];
        // Has to run before the column is inserted, or each house would collide with itself.
        EXPECT_FALSE(columnsOfRow.contains(column)) << at << ": two houses of a row in column " << column;
        if (previousColumn >= 0) {
            // Together with the check for repeated columns this means a path within a row moves
            // exactly one column to the side. Staying in the same column is possible only across a
            // row break, for example 1, 2, 3 and then 3, 2.
            EXPECT_LE(std::abs(column - previousColumn), 1) << at << ": the path jumps from its last house";
        }
        columnsOfRow.insert(column);
        previousColumn = column;
        if (settings["mapNextRow"].get<bool>()) {
            // The current house is already in the set, so the count covers the complete row.
            EXPECT_LE(columnsOfRow.size(), 3u) << at << ": more than three houses in its row";
            columnsOfRow.clear();
        } else {
            // An empty row may follow only a level that also ends its own row.
            EXPECT_FALSE(settings["emptyRowNext"].get<bool>()) << at << ": an empty row inside a row";
        }
    }
    // Columns left over mean that level 60 did not set mapNextRow.
    EXPECT_TRUE(columnsOfRow.empty()) << "the last level ends its row";
}

TEST_F(ShippedLevelsTest, EveryLevelHasAFinishedHousePictureOfItsZone) {
    const Value& mapData = packagedData()["MAPDATA"];
    const Value& ranges = mapData["LEVELPH2ZONEMAP"];
    ASSERT_TRUE(ranges.is_array() && ranges.size() > 1) << "LEVELPH2ZONEMAP";
    ASSERT_TRUE(mapData["BOSSPLACEHOLDERS"].is_array()) << "BOSSPLACEHOLDERS";
    // The houses are packed with the pieces their numbers and stars draw from.
    const std::set<std::string> pictures = regionsOf("common");
    for (int number = FIRST_LEVEL; number <= LAST_LEVEL; ++number) {
        int picture = 0;
        // Entry 0 is skipped, and the search ends at the first range that contains the level and
        // gives a picture other than 0. Where ranges overlap, the earlier one decides.
        for (std::size_t i = 1; i < ranges.size() && picture == 0; ++i)
            if (ranges[i]["min"].get<int>() <= number && number <= ranges[i]["max"].get<int>())
                picture = ranges[i]["PL"].get<int>();
        ASSERT_GT(picture, 0) << levelName(number) << ": in no LEVELPH2ZONEMAP range from index 1";
        char name[32];
        // The number is padded to three digits as in the atlas: picture 7 becomes
        // level/levelPlaceholder007. That is 25 characters and the terminator, which fits the
        // buffer of 32.
        std::snprintf(name, sizeof name, "level/levelPlaceholder%03d", picture);
        EXPECT_TRUE(pictures.contains(name)) << levelName(number) << ": " << name;
    }
}

TEST_F(ShippedLevelsTest, EveryLevelHasABackgroundInThePackage) {
    const Value& backgrounds = packagedData()["BACKGROUNDS"];
    ASSERT_TRUE(backgrounds.is_array() && !backgrounds.empty()) << "BACKGROUNDS";
    // Each entry's level is the last one its background serves. Entries at 20, 40 and 60 would
    // cover the zone, while a list ending at 50 fails the check after the loop.
    int coveredUpTo = 0;
    for (const Value& entry : backgrounds) {
        ASSERT_TRUE(entry.contains("level") && entry.contains("bg")) << entry;
        EXPECT_GT(entry["level"].get<int>(), coveredUpTo) << "BACKGROUNDS in rising levels: " << entry;
        coveredUpTo = entry["level"].get<int>();
        const std::string file = "back" + std::to_string(entry["bg"].get<int>()) + ".jpg";
        EXPECT_TRUE(std::filesystem::is_regular_file(PACKAGE / "backgrounds" / file)) << file;
    }
    EXPECT_GE(coveredUpTo, LAST_LEVEL) << "levels up to " << LAST_LEVEL << " have a background";
}

// The level tooltip's board preview draws every cell as its object's icon:
// every object a shipped level places has one in the common atlas, a random
// member in each of the level's colours.
TEST_F(ShippedLevelsTest, EveryObjectTheLevelsPlaceHasAnIcon) {
    const std::set<std::string> icons = regionsOf("common");
    const auto iconOf = [](int32_t type) { return GameObjectFactory::getIconAssetNameById(type); };
    // A set, because the same objects recur over many boards and each icon needs checking only
    // once.
    std::set<int32_t> placed;
    for (const Value& row : levels()) {
        const std::string at = levelName(row[0].get<int>());
        for (const Value& line : row[4]) {
            std::stringstream cells(line.get<std::string>());
            for (std::string code; cells >> code;) {
                // Has no digits, so it must be skipped before std::stoi, which would throw on it.
                if (code == "-")
                    continue;
                if (code.front() == 'j') {
                    // Jelly is an object with an icon of its own, so a cell such as "j12" places
                    // two objects: the jelly and type 12.
                    placed.insert(GameObjectId::OBJECT_BLOCK_JELLY);
                    code.erase(0, 1);
                }
                const int32_t type = std::stoi(code);
                const GameObjectId::Entry* entry = GameObjectId::find(type);
                ASSERT_TRUE(entry) << at << ": " << code;
                if (entry->member != GameObjectId::RANDOM_MEMBER) {
                    placed.insert(type);
                    continue;
                }
                // A random member is not looked up itself but replaced by its family's member in
                // each colour of this level. A random cube in a level with colours 1, 2 and 4
                // therefore asks for three icons.
                for (const Value& colour : settingsOf(row)["objectTypes"])
                    placed.insert(GameObjectId::memberOf(entry->family, colour.get<int32_t>()));
            }
        }
    }
    // Guards against a pass on next to nothing, should the layouts yield hardly any objects.
    EXPECT_GE(placed.size(), 10u);
    for (int32_t type : placed)
        EXPECT_TRUE(icons.contains(iconOf(type))) << iconOf(type);
}

// Every creature a level row names is in the catalogue, drawn by an armature
// of the packaged skeleton data for the creatures' atlas, and keeps the
// limits of its kind: a walker moves and has room for its shortest step, a
// popping one pauses between pops.
TEST_F(ShippedLevelsTest, EveryCreatureTheLevelsNameIsInTheCatalogueWithinItsLimits) {
    std::map<std::string, Value> catalogue;
    for (const Value& record : packagedData()["MAP_ANIMATIONS"])
        catalogue[record["id"].get<std::string>()] = record;
    std::set<std::string> armatures;
    for (const Value& data : packagedData()["ANIMATIONS"]) {
        // An armature of the same name in another atlas does not count, since the creatures are
        // drawn from this one.
        if (data.value("atlas", "") != "mapsanim")
            continue;
        for (const Value& armature : data["armatures"])
            armatures.insert(armature["name"].get<std::string>());
    }
    std::set<std::string> named;
    for (const Value& row : levels()) {
        // The ids are separated by commas and taken as written, so a blank after a comma becomes
        // part of the id and fails the lookup. An empty string names no creature and is allowed.
        std::stringstream ids(settingsOf(row)["sliceAnim"].get<std::string>());
        for (std::string id; std::getline(ids, id, ',');) {
            EXPECT_TRUE(catalogue.contains(id)) << levelName(row[0].get<int>()) << " names " << id;
            named.insert(id);
        }
    }
    EXPECT_GE(named.size(), 3u) << "the first zone's rows name creatures";
    std::set<std::string> kinds;
    // Goes through the whole catalogue, so a record that no level names must keep the limits too.
    for (const auto& [id, record] : catalogue) {
        EXPECT_TRUE(armatures.contains(record["type"].get<std::string>())) << id;
        // A missing key gives an empty array, so the size checks below fail with the creature's id
        // instead of reading an absent entry.
        const auto range = [&](const char* key) {
            return record.contains(key) ? record[key] : Value::array();
        };
        // Tested first, so a record with both flags is held to the rules of a standing creature.
        // One with neither flag counts as a walker.
        if (record.value("irregular", false)) {
            kinds.insert("stands");
            EXPECT_TRUE(record.contains("x") && record.contains("y")) << id << ": its spot";
        } else if (record.value("irregularDynamic", false)) {
            kinds.insert("pops");
            EXPECT_EQ(range("delay").size(), 2u) << id << ": its pause";
        } else {
            kinds.insert("walks");
            EXPECT_GT(record.value("speed", 0), 0) << id;
            // Fatal, because the next check reads entry 0 as the shortest step. With deltaX 30 to
            // 60 and x0 at 100, x1 must be at least 100 + 2 * 30 = 160.
            ASSERT_EQ(range("deltaX").size(), 2u) << id;
            EXPECT_GE(record.value("x1", 0) - record.value("x0", 0), 2 * range("deltaX")[0].get<int>()) << id;
        }
    }
    // Each of the three kinds must occur at least once, otherwise its branch above would have
    // checked nothing.
    EXPECT_EQ(kinds, (std::set<std::string>{"pops", "stands", "walks"}));
}

}  // namespace
}  // namespace dromly::testing
