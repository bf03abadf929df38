// The effect sounds the game ships, read from the packaged files as the game
// reads them: every effect the game plays by name is in the sound package and
// in the game data's SOUNDS table, and the table and the package agree, since
// the game registers exactly the table's names. A failure names the sound.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/audio/NullMixer.h"
#include "platform/audio/SoundPackage.h"
#include "platform/value/Value.h"
#include "tests/support/GameDataFile.h"

namespace {

namespace fs = std::filesystem;
using dromly::testing::packagedTable;
using dromly::testing::slurp;
using platform::Value;

// Three lists of names are held against each other: the handwritten one in playedEffects, the
// names defined in the zipped sound package and the keys of the SOUNDS table. The first test goes
// from the handwritten list to the other two and tries to make each sound. The second compares
// table and package in both directions and checks each entry's settings. A sound found in both but
// absent from playedEffects passes.
const fs::path PACKAGE = fs::path(DROMLY_BINARY_DIR) / "data";

// With null as the fallback, a missing table fails the is_object assertion in both tests instead
// of passing for an empty one.
Value packagedSoundsTable() {
    return packagedTable("SOUNDS", nullptr);
}

platform::SoundPackage packagedEffects() {
    // The archive is read whole into a string, then copied byte by byte. Converting char to
    // uint8_t keeps the bits, so a char of -1 becomes 255.
    const std::string bytes = slurp(PACKAGE / "assets" / "sounds" / "Sounds.zip");
    return platform::SoundPackage(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

// Every effect the game plays by name, from the board to the shop.
std::vector<std::string> playedEffects() {
    std::vector<std::string> names = {
        "anchorBreak",
        "birdFree",
        "bombCombineCommon",
        "boosterCursorMove",
        "boosterLanding",
        "boosterSelect",
        "bossDeath",
        "bossHit",
        "bossImmune",
        "bossToss",
        "buttonSound",
        "buyBooster",
        "buyBoosterPanelAppear",
        "cageClose",
        "cageOpen",
        "cannonCursorMove",
        "cannonFire",
        "cannonHitCube",
        "chameleonCubeChangeColor",
        "closePanel",
        "coinsStop",
        "collect",
        "collectAny",
        "collectBabyPenguin",
        "collectCrab",
        "collectElixir",
        "collectFish",
        "colorbombActivate",
        "crabs",
        "crateBreak",
        "crateMystery",
        "crateOpen",
        "firework",
        "freeCoin",
        "giftMoving",
        "giftOpenSmoke",
        "hammer",
        "happy",
        "hint",
        "ice",
        "iglooMelting",
        "iglooRegenerating",
        "levelComplete",
        "levelFailed",
        "makeIceCream",
        "mapAreaUnlock",
        "match",
        "minionBearDeath",
        "minionBearHit",
        "minionBearPilon",
        "movesFlyToBoard",
        "noMatch",
        "oilAppear",
        "oilPop",
        "openPanel",
        "pilonBreak",
        "repairHouse",
        "reshuffle",
        "selection",
        "shipSuckInCubes",
        "slotSpin",
        "slotStart",
        "slotStop",
        "snowballs",
        "snowblower",
        "splash",
        "starAchieve",
        "stoneHit",
        "taskComplete",
        "taskFailed",
        "turnBombCountdown",
        "turnBombExplode",
        "winDailyBonus",
    };
    // Five colours with two effects each add ten names, such as "bombExplode_red" and
    // "bombThrow_red".
    for (const char* colour : {"red", "yellow", "green", "blue", "purple"}) {
        names.push_back(std::string("bombExplode_") + colour);
        names.push_back(std::string("bombThrow_") + colour);
    }
    return names;
}

TEST(ShippedSounds, EveryEffectTheGamePlaysIsPackagedAndInTheSoundsTable) {
    const Value table = packagedSoundsTable();
    ASSERT_TRUE(table.is_object()) << "the game data has a SOUNDS table";
    const platform::SoundPackage package = packagedEffects();
    // Stops here with the package's own error; otherwise an unreadable archive could show up as a
    // long list of lacking sounds.
    ASSERT_FALSE(package.failed()) << package.error();
    platform::NullMixer mixer;
    std::vector<std::string> lacking;
    for (const std::string& name : playedEffects()) {
        // At most one package fault is noted for a name: a sound is made only if it is defined,
        // and its length is read only if it was made. A length of 20 passes, 19 doesn't. The table
        // is checked separately, so one name can give two lines.
        if (!package.defines(name))
            lacking.push_back(name + ": not in the sound package");
        else if (auto sound = package.makeSound(name, mixer); !sound || sound->length() < 20)
            lacking.push_back(name + ": silent or too short to hear");
        if (!table.contains(name))
            lacking.push_back(name + ": not in the SOUNDS table");
    }
    for (const std::string& line : lacking)
        ADD_FAILURE() << line;
    // 73 names written out plus the ten coloured ones. Adding or removing an effect means changing
    // this number too, so that a name can't drop out of the list unnoticed.
    EXPECT_EQ(playedEffects().size(), 83u);
}

TEST(ShippedSounds, TheTableAndThePackageNameTheSameSoundsWithPlayableSettings) {
    const Value table = packagedSoundsTable();
    ASSERT_TRUE(table.is_object());
    const platform::SoundPackage package = packagedEffects();
    std::set<std::string> inTable;
    // This loop must finish before the reverse check below, which relies on inTable holding every
    // name of the table.
    for (const auto& [name, entry] : table.items()) {
        inTable.insert(name);
        EXPECT_TRUE(package.defines(name)) << name << ": in the table without a sound";
        ASSERT_TRUE(entry.is_object()) << name;
        // The type is settled before the value is read as a double. Zero is excluded and one
        // included: 0.5 and 1 pass, 0 and 1.2 fail.
        ASSERT_TRUE(entry.contains("volume") && entry["volume"].is_number()) << name;
        EXPECT_GT(entry["volume"].get<double>(), 0) << name << " would be silent";
        EXPECT_LE(entry["volume"].get<double>(), 1) << name;
        // Only a real boolean will do; 0, 1 or the text "true" fails.
        EXPECT_TRUE(entry.contains("synch") && entry["synch"].is_boolean()) << name;
    }
    // The game registers the table's names only: a sound left out of it
    // would never play.
    for (const std::string& name : package.names())
        EXPECT_TRUE(inTable.contains(name)) << name << ": packaged but never registered";
}

}  // namespace
