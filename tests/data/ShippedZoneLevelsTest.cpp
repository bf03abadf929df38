// The first zone's two hundred levels as the build packages them: the data
// tool lists every row, and among them every kind of object the zone brings
// stands on some board (or comes with the refill its share names), every goal
// kind the game counts is some level's goal, every mode is played and each
// level's mode is the one of its goals (a level played for its score has
// none). Each failure names what is missing.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/codec/JsonText.h"
#include "platform/value/Value.h"
#include "tests/support/GameDataFile.h"

namespace {

namespace fs = std::filesystem;
using dromly::testing::packagedTable;
using dromly::testing::slurp;
using platform::Value;

// One test runs the data tool as a separate process and checks the rows it prints; the others read
// the same table in-process through levels(). In a row, cell 0 is the level number, 1 the mode, 3
// an object of settings and 4 the lines of the layout, and the small helpers turn these into sets
// of ids. Most coverage tests first gather such sets over all levels and then look for each
// expected id, so it may turn up on any level. The remaining checks compare cells within one row.
constexpr int LAST_LEVEL = 200;

// The table is read on the first call and kept for the rest of the run, so the tests share one
// copy and references to its rows stay valid.
const Value& levels() {
    static const Value rows = packagedTable("LEVELS", Value::array());
    return rows;
}

// Every type id a level places: its layout cells (past a leading "j") and
// its task items.
std::set<int> placedTypes(const Value& row) {
    // The line "j421 9 x" gives 421 and 9. Being a set, it tells whether a type occurs, not how
    // often.
    std::set<int> types;
    for (const Value& line : row[4]) {
        std::istringstream cells(line.get<std::string>());
        for (std::string code; cells >> code;) {
            // Only one "j" is dropped. A cell that is just "j" becomes empty here, which is why
            // emptiness is tested again below.
            if (!code.empty() && code[0] == 'j')
                code.erase(0, 1);
            // A code that isn't all digits is skipped, not reported; without this test std::stoi
            // would throw on a letter, or silently read only the leading digits of a mixed code.
            if (!code.empty() && code.find_first_not_of("0123456789") == std::string::npos)
                types.insert(std::stoi(code));
        }
    }
    // Task items are kept outside the layout, so an object placed only this way would otherwise be
    // missed. An item without a type adds 0.
    for (const Value& item : row[3].value("taskitems", Value::array()))
        types.insert(item.value("objectType", 0));
    return types;
}

// A level without "tasks" gives an empty set, which the mode checks read as a level played for its
// score. A task without a target adds 0, which is none of the known goals.
std::set<int> goalTargets(const Value& row) {
    std::set<int> targets;
    for (const Value& task : row[3].value("tasks", Value::array()))
        targets.insert(task.value("target", 0));
    return targets;
}

// A setting that is missing or isn't a number reads as 0, so a caller's check for "greater than 0"
// catches it together with a real zero.
double setting(const Value& row, const std::string& key) {
    const Value& settings = row[3];
    return settings.contains(key) && settings[key].is_number() ? settings[key].get<double>() : 0.0;
}

TEST(ShippedZoneLevels, TheDataToolListsTwoHundredLevelsInOrder) {
    const fs::path packaged = fs::path(DROMLY_BINARY_DIR) / "data" / "mobileData.bin";
    const fs::path out = fs::path(DROMLY_BINARY_DIR) / "test-scratch" / "zone-levels-decoded.json";
    // The shell's redirection creates the file but not its directory.
    fs::create_directories(out.parent_path());
    // The quotes keep paths with spaces in one piece. The redirection empties the file before the
    // tool starts, so output left by an earlier run can't be mistaken for this one's.
    const std::string command = "'" + std::string(DROMLY_BINARY_DIR) + "/tools/dromly-data' decode '" +
                                packaged.string() + "' > '" + out.string() + "'";
    const int raw = std::system(command.c_str());
    // std::system returns a wait status, not an exit code: the first macro tells whether the
    // process ended normally, and only then does the second have a meaning. A tool that can't be
    // found fails here too, as the shell then exits with 127.
    ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << command;
    auto printed = platform::JsonText::parse(slurp(out));
    ASSERT_TRUE(printed) << printed.error();
    const Value& rows = printed.value()["LEVELS"];
    // Must stop the test on a mismatch, because the loop below indexes up to row 199.
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(LAST_LEVEL));
    // Level n has to stand at index n - 1: level 1 at 0, level 200 at 199. This catches gaps,
    // duplicates and a wrong order alike.
    for (int n = 1; n <= LAST_LEVEL; ++n)
        EXPECT_EQ(rows[static_cast<std::size_t>(n - 1)][0], n) << "row " << n;
}

// A kind of object: the type ids of its members, and the refill shares that
// deal it (each must be dealt by some level too).
struct Kind {
    std::string name;
    // One of these on some board is enough: the mystery crates pass if only 443 is ever placed.
    std::vector<int> types;
    // Unlike the types, every one of these is required, though each may be set by a different
    // level.
    std::vector<std::string> shares;
};

// Both ends are included: span(521, 526) gives six ids. If first is above last the result is
// empty.
std::vector<int> span(int first, int last) {
    std::vector<int> types;
    for (int type = first; type <= last; ++type)
        types.push_back(type);
    return types;
}

TEST(ShippedZoneLevels, EveryKindOfTheZoneIsPlacedAndDealtSomewhere) {
    // An empty list of shares means the kind is looked for on the boards only. The shares are keys
    // of a level's settings and must be spelled as there; besides percentages they include counts
    // and timers such as "maxDropPenguinCount" and "movesBombTimer".
    const std::vector<Kind> kinds = {
        {"chameleon cubes", span(521, 526), {"randomColorBlockPercent"}},
        {"time-bomb cubes", span(501, 506), {"movesBombPercent", "movesBombTimer"}},
        {"baby penguins", span(201, 204), {"dropPenguinPercent", "maxDropPenguinCount"}},
        {"anchored cubes", span(431, 436), {"lockedBlockPercent"}},
        {"anchored jewel cubes", span(551, 556), {}},
        {"ice blocks", span(531, 536), {}},
        {"ice-bound jewel cubes", span(541, 546), {}},
        {"mystery crates", span(441, 446), {"mysteryBlockPercent", "mysteryBlockPercentObstacles"}},
        {"oil", {423}, {}},
        {"oil fish", {426, 561, 562, 563, 564, 565}, {}},
        {"oil rig", {422}, {}},
        {"stone of five layers", {410}, {}},
        {"stone of four layers", {411}, {}},
        {"stone of three layers", {412}, {}},
        {"stone of two layers", {413}, {}},
        {"stone of one layer", {414}, {}},
        {"cages", {409}, {"birdsInCagePercent"}},
        {"igloo", {401}, {}},
        {"freezing igloo", {402}, {}},
        {"double basket", {420}, {"toxicBarrel2xPercent"}},
        {"single basket", {421}, {"toxicBarrel1xPercent"}},
        {"snowballs", {406}, {"snowmanPercent"}},
        {"half snowman", {407}, {}},
        {"ice-cream machine", {400}, {}},
        {"boss", {405}, {}},
        {"ship", {408}, {}},
        {"mirrored ship", {427}, {}},
        {"bear minion", {424}, {"littleBearLives"}},
        {"cones", {425}, {}},
    };
    std::set<int> placed;
    std::set<std::string> dealt;
    for (const Value& row : levels()) {
        const std::set<int> types = placedTypes(row);
        placed.insert(types.begin(), types.end());
        // Every positive number among the settings is collected, including ones that are no
        // shares, such as "moves"; that does no harm, since only the names listed in kinds are
        // looked up. A share present with the value 0 counts as not set.
        for (const auto& [key, value] : row[3].items()) {
            if (value.is_number() && value.get<double>() > 0)
                dealt.insert(key);
        }
    }
    for (const Kind& kind : kinds) {
        bool found = false;
        for (int type : kind.types)
            found = found || placed.contains(type);
        EXPECT_TRUE(found) << kind.name << ": on no level's board";
        for (const std::string& share : kind.shares)
            EXPECT_TRUE(dealt.contains(share)) << kind.name << ": no level sets " << share;
    }
}

// The colour numbers a level lists under "objectTypes". Without that list the set is empty, and a
// boss or ship on such a level fails its colour check.
std::set<int> levelColours(const Value& row) {
    std::set<int> colours;
    for (const Value& type : row[3].value("objectTypes", Value::array()))
        colours.insert(type.get<int>());
    return colours;
}

bool isShip(int type) {
    return type == 408 || type == 427;
}

// A crate of one colour (441 red to 445 purple); the random one draws its own.
bool isColouredCrate(int type) {
    return type >= 441 && type <= 445;
}

TEST(ShippedZoneLevels, TheBossesShipsAndCratesHaveTheirColoursAndLivesAndTheBossesThrow) {
    // The checks inside the loop pass trivially if no level has such an item, so these counters
    // and flags prove afterwards that there was something to check.
    int bosses = 0, ships = 0, mirroredShips = 0;
    bool throws = false, crateWithLives = false;
    for (const Value& row : levels()) {
        const std::string level = "level " + std::to_string(row[0].get<int>());
        const std::set<int> colours = levelColours(row);
        for (const Value& item : row[3].value("taskitems", Value::array())) {
            const int type = item.value("objectType", 0);
            // A missing colour reads as 0. That can't match a coloured crate, whose colours start
            // at 1.
            const int colour = item.value("featuredObjectColor", 0);
            const std::string named = level + ", task item " + std::to_string(type);
            if (type == 405) {
                ++bosses;
                EXPECT_TRUE(colours.contains(colour)) << named << ": immune to one of the level's colours";
            } else if (isShip(type)) {
                ++ships;
                // A mirrored ship is counted in ships as well, so ships alone wouldn't show that
                // one exists.
                mirroredShips += type == 427 ? 1 : 0;
                EXPECT_TRUE(colours.contains(colour)) << named << ": filled by one of the level's colours";
            } else if (isColouredCrate(type)) {
                // Crate ids and colours run in step: 441 needs colour 1 and 445 needs colour 5.
                EXPECT_EQ(colour, type - 440) << named << ": hurt by the cubes of its own colour";
                // A crate with one life, or with none given, isn't enough; some level has to set
                // at least two.
                crateWithLives = crateWithLives || item.value("lives", 0) > 1;
            }
        }
        // Each missing step falls back to something empty, so a level without "bossThrow", or with
        // an empty list of objects, leaves the flag as it was. The setting is read whether or not
        // the row has a boss among its task items.
        throws = throws ||
                 !row[3].value("bossThrow", Value::object()).value("throwObjects", Value::array()).empty();
    }
    EXPECT_GT(bosses, 0);
    EXPECT_GT(ships, 0);
    EXPECT_GT(mirroredShips, 0) << "some ship sails mirrored";
    EXPECT_TRUE(throws) << "some boss throws";
    EXPECT_TRUE(crateWithLives) << "some mystery crate placed as a task item with lives of its own";
}

TEST(ShippedZoneLevels, EveryGoalKindIsSomeLevelsGoal) {
    // The keys are the target ids used in "tasks", and the names serve the failure message only.
    // An object standing on a board doesn't count here: some level must ask for it as a goal.
    const std::map<int, std::string> kinds = {{1, "red"},
                                              {2, "yellow"},
                                              {3, "green"},
                                              {4, "blue"},
                                              {5, "purple"},
                                              {8, "jelly"},
                                              {300, "jewels"},
                                              {201, "baby penguin 1"},
                                              {202, "baby penguin 2"},
                                              {203, "baby penguin 3"},
                                              {204, "baby penguin 4"},
                                              {211, "frosty igloo"},
                                              {212, "snowman"},
                                              {213, "ice cream"},
                                              {214, "igloo"},
                                              {215, "bird"},
                                              {216, "mystery"},
                                              {217, "anchor"},
                                              {218, "chameleon"},
                                              {219, "time bomb"},
                                              {220, "ice"},
                                              {221, "fish"},
                                              {414, "stone"},
                                              {422, "oil rig"},
                                              {423, "oil"},
                                              {405, "boss"},
                                              {408, "ship"},
                                              {424, "bear minion"},
                                              {425, "cone"}};
    std::set<int> asked;
    for (const Value& row : levels()) {
        const std::set<int> targets = goalTargets(row);
        asked.insert(targets.begin(), targets.end());
    }
    for (const auto& [target, name] : kinds)
        EXPECT_TRUE(asked.contains(target)) << name << " (" << target << "): no level's goal";
}

// The goal that names a level's mode; "score" when it has none, "tasks" when
// none of its goals does and "collect" when it collects colours only.
std::string modeOfGoals(const Value& row) {
    // The order of the checks decides when goals of several modes meet: {405, 1} is "boss", and
    // {201, 8} is "drop penguins" rather than "jelly". "time" is never returned, as goals don't
    // show a clock, so the caller has to handle that mode first.
    const std::set<int> targets = goalTargets(row);
    if (targets.empty())
        return "score";
    if (targets.contains(405))
        return "boss";
    for (int penguin = 201; penguin <= 204; ++penguin) {
        if (targets.contains(penguin))
            return "drop penguins";
    }
    if (targets.contains(212))
        return "snowman";
    if (targets.contains(8))
        return "jelly";
    // Jewels give the mode its name only when they are the sole goal. {300, 1} falls through,
    // fails the colour test below and ends as "tasks".
    if (targets.contains(300) && targets.size() == 1)
        return "marked cubes";
    // One goal outside 1 to 5 is enough to lose "collect": {1, 4} keeps it, {1, 220} becomes
    // "tasks".
    bool coloursOnly = !targets.empty();
    for (int target : targets)
        coloursOnly = coloursOnly && target >= 1 && target <= 5;
    return coloursOnly ? "collect" : "tasks";
}

TEST(ShippedZoneLevels, EveryModeIsPlayedAndTheZonesModesMatchTheirGoals) {
    std::set<std::string> played;
    for (const Value& row : levels()) {
        const int number = row[0].get<int>();
        const std::string mode = row[1].get<std::string>();
        // Recorded before the skip below, so the modes of the first hundred levels count towards
        // the coverage check at the end although their goals aren't compared.
        played.insert(mode);
        if (number <= 100)
            continue;  // the released levels and the zone's first teaching boards keep their rows
        if (mode == "time") {
            EXPECT_GT(setting(row, "time"), 0) << "level " << number << ": seconds";
            // The key itself must be absent; even "moves" set to 0 fails.
            EXPECT_FALSE(row[3].contains("moves")) << "level " << number << ": no moves against the clock";
        } else if (mode == "score") {
            EXPECT_GT(setting(row, "moves"), 0) << "level " << number << ": played for its score on moves";
            EXPECT_GT(setting(row, "score"), 0) << "level " << number << ": a score to reach";
            EXPECT_TRUE(goalTargets(row).empty()) << "level " << number << ": no goal but the score";
        } else {
            // This also catches a level without goals under any mode but "score" or "time",
            // because modeOfGoals then answers "score".
            EXPECT_EQ(mode, modeOfGoals(row)) << "level " << number;
        }
    }
    for (const char* mode :
         {"tasks", "score", "jelly", "collect", "boss", "marked cubes", "drop penguins", "snowman", "time"})
        EXPECT_TRUE(played.contains(mode)) << "no level of the mode \"" << mode << "\"";
}

// Stones keep their layers against the clock as on moves: some level played
// on time has them on its board, from one layer up.
TEST(ShippedZoneLevels, SomeLevelAgainstTheClockHasStonesOfSeveralLayers) {
    // The ids run against the layers: 410 has five and 414 has one. They are gathered over all
    // time levels, so the two kinds required below may stand on different boards.
    std::set<int> stones;
    for (const Value& row : levels()) {
        if (row[1] != "time")
            continue;
        for (int type : placedTypes(row))
            if (type >= 410 && type <= 414)
                stones.insert(type);
    }
    EXPECT_TRUE(stones.contains(414)) << "a stone of one layer on a time level";
    // Together with the check above, this asks for at least one stone thicker than a single layer.
    EXPECT_GE(stones.size(), 2u) << "stones of more than one starting layer on a time level";
}

TEST(ShippedZoneLevels, SomeLevelsFallUpwardsDropInChosenColumnsOrAreRigged) {
    int upwards = 0, columns = 0, rigged = 0;
    for (const Value& row : levels()) {
        // Each of the three counts a level at most once, and a missing setting counts as off. One
        // level may satisfy more than one of them.
        upwards += row[3].value("antigravity", false) ? 1 : 0;
        columns += row[3].value("dropColumns", Value::array()).empty() ? 0 : 1;
        rigged += row[3].value("isRigged", false) ? 1 : 0;
    }
    EXPECT_GE(upwards, 1) << "a level that falls upwards";
    EXPECT_GE(columns, 1) << "a level whose jewels, snowballs or penguins drop in chosen columns";
    EXPECT_GE(rigged, 1) << "a level the difficulty system may tune";
}

TEST(ShippedZoneLevels, TheDifficultySystemPricesEveryTypeOfARiggedLevel) {
    std::set<int> priced;
    const Value rig = packagedTable("RIG_SYSTEM_DATA", Value::object());
    // An entry prices several ids at once, so they are flattened into one set. If the list is
    // missing nothing is priced, and every type on a rigged level is reported.
    for (const Value& entry : rig.value("REQUIRED_MOVES", Value::array())) {
        for (const Value& id : entry.value("ids", Value::array()))
            priced.insert(id.get<int>());
    }
    for (const Value& row : levels()) {
        if (!row[3].value("isRigged", false))
            continue;
        // Goal ids join the placed types because the two can differ: a level that places cube 521
        // and asks for goal 218 needs a price for both.
        std::set<int> types = placedTypes(row);
        const std::set<int> targets = goalTargets(row);
        types.insert(targets.begin(), targets.end());
        types.erase(9);  // a hole is no object to clear
        for (int type : types)
            EXPECT_TRUE(priced.contains(type)) << "level " << row[0] << ": type " << type << " has no price";
    }
}

}  // namespace
