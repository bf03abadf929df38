/*
 * Checks which asset paths the game asks for at start-up, on the map and in a level, and how
 * platform, loading flag and player progress change them. AssetsMap is driven through global
 * settings: the environment registered in Context and the static fields of SetupMap. Each test
 * therefore sets these before it asks for a list. The lists are compared whole, so the order of
 * the paths counts as well as their presence. The last two tests start a complete phone or browser
 * application, because their answers depend on the platform and the loaded user.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "single/controller/AssetsMap.h"
#include "single/model/UserModel.h"
#include "tests/src/single/ShellFixture.h"

namespace dromly::testing {
namespace {

using List = std::vector<std::string>;

// Puts the highest map slice number back to 5 after each test. The field is static, so a lower
// value set by one test would otherwise shorten the map list in later ones.
class AssetsMapTest : public ShellFixture {
protected:
    void TearDown() override {
        SetupMap::MAX_MAP_SLICE_ATLAS_NO = 5;
        ShellFixture::TearDown();
    }
};

TEST_F(AssetsMapTest, TheStartUpListsNameTheirAtlasesAndBundles) {
    Context::registerEnvironment(Context::MOBILE_ENVIRONMENT);
    EXPECT_EQ(AssetsMap::getCommonAssets(),
              (List{":::remote:::/assets/graphics/f_logo.png", ":::remote:::/assets/graphics/apple_btn.png",
                    "/atlases/common.png", "/atlases/common.xml", "/anim/game_common1.zip",
                    "/anim/game_characters.zip", "/atlases/game.png", "/atlases/game.xml"}));
    EXPECT_EQ(AssetsMap::getStartAssets(), (List{"/atlases/startup.png", "/atlases/startup.xml"}));
    // The number is the highest slice index, not a count: 2 gives the slices 0, 1 and 2. Slice 0
    // stands among the base atlases, and the others follow at the end of the list.
    SetupMap::MAX_MAP_SLICE_ATLAS_NO = 2;
    EXPECT_EQ(AssetsMap::getMapAssets(),
              (List{"/atlases/maps.png", "/atlases/maps.xml", "/anim/game_map1.zip",
                    "/atlases/mapslices0.png", "/atlases/mapslices0.xml", "/atlases/sale.png",
                    "/atlases/sale.xml", "/atlases/slots.png", "/atlases/slots.xml", "/atlases/optional.png",
                    "/atlases/optional.xml", "/atlases/mapslices1.png", "/atlases/mapslices1.xml",
                    "/atlases/mapslices2.png", "/atlases/mapslices2.xml"}));
    EXPECT_EQ(AssetsMap::getMinimalMapAtlases(140), AssetsMap::getMapAssets());
    EXPECT_EQ(AssetsMap::getGameAssets("back3"),
              (List{"/atlases/game.png", "/atlases/game.xml", "/anim/game_objects1.zip", "/atlases/board.png",
                    "/atlases/board.xml", "/backgrounds/back3.jpg", "/atlases/sale.png", "/atlases/sale.xml",
                    "/anim/LevelEndings.zip", "/anim/game_characters.zip"}));
    // The list for back3 has ten entries; without a background name the picture path is left out
    // altogether, not added as an empty path.
    EXPECT_EQ(AssetsMap::getGameAssets().size(), 9u) << "no background picture without a background";
    EXPECT_EQ(AssetsMap::getAllGameBackgrounds().size(), 12u);
    EXPECT_EQ(AssetsMap::getAllGameBackgrounds().back(), "/backgrounds/back12.jpg");
    // The full list is a plain concatenation in the order common, map, game, story. Duplicates
    // stay: /atlases/game.png is in both the common and the game list.
    List all = AssetsMap::getCommonAssets();
    for (const List& more :
         {AssetsMap::getMapAssets(), AssetsMap::getGameAssets(), AssetsMap::getStoryAssets()})
        all.insert(all.end(), more.begin(), more.end());
    EXPECT_EQ(AssetsMap::getAllAssets(), all);
}

TEST_F(AssetsMapTest, TheDataFileIsThePhonesOrTheBrowsersInEitherForm) {
    struct Case {
        std::string environment;
        bool binary;
        std::string path;
    };
    // The environment picks the base name and the flag picks the ending, so each is varied while
    // the other is held.
    for (const Case& c : {Case{Context::MOBILE_ENVIRONMENT, true, "/assets/mobileData.bin"},
                          Case{Context::MOBILE_ENVIRONMENT, false, "/assets/mobileData.json"},
                          Case{Context::WEB_ENVIRONMENT, true, "/assets/webData.bin"}}) {
        Context::registerEnvironment(c.environment);
        SetupMap::OPTIMIZE_LOADING_TIME = c.binary;
        EXPECT_EQ(AssetsMap::DATA_FILE_PATH(), c.path);
    }
    // TearDown of this class restores just the slice number, so the static loading flag is set
    // back to true here.
    SetupMap::OPTIMIZE_LOADING_TIME = true;
}

TEST_F(AssetsMapTest, ThePhoneHasItsFirstRunAssetsPackaged) {
    startMobile(androidFacts(), 1080, 2340);
    firstContext();
    // The first-run flag is on, so the empty lists below come from running on the phone and not
    // from the session being an ordinary one.
    SetupMap::FIRST_RUN_SESSION = true;
    EXPECT_TRUE(AssetsMap::getPreloadingAssets().empty());
    EXPECT_TRUE(AssetsMap::getFirstRunAssets("back1").empty());
    EXPECT_TRUE(AssetsMap::getFirstRunAssetsToUnload().empty());
}

TEST_F(AssetsMapTest, TheBrowserUnloadsTheFirstRunCutsAsThePlayerOutgrowsThem) {
    startWeb(760, 700, 1920, 1080);
    firstContext();
    EXPECT_EQ(AssetsMap::getFirstRunAssets("back1").back(), "/backgrounds/back1.jpg");
    SetupMap::FIRST_RUN_SESSION = true;
    struct Case {
        platform::Value stars;
        List unloaded;
    };
    // The star list grows by one entry per case. No entry unloads nothing, one releases the cut
    // object animations, two the cut characters, and at three nothing is named any more, so each
    // bundle is named at one step rather than on each later call.
    for (const Case& c :
         {Case{platform::Value::array(), {}}, Case{{3}, {"/anim/first_run/game_objects1.zip"}},
          Case{{3, 2}, {"/anim/first_run/game_characters.zip"}}, Case{{3, 2, 1}, {}}}) {
        Context::userModel().loadUserData({{"userId", "u1"}, {"levelStars", c.stars}});
        EXPECT_EQ(AssetsMap::getFirstRunAssetsToUnload(), c.unloaded) << c.stars.dump();
    }
    SetupMap::FIRST_RUN_SESSION = false;
    EXPECT_TRUE(AssetsMap::getFirstRunAssetsToUnload().empty());
}

}  // namespace
}  // namespace dromly::testing
