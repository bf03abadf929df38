// The sales' and deals' pieces come in an atlas of their own, which the map
// and the game screen load: the application started as `main` starts it, on
// the build's package, finds every atlas those two screens ask for, and the
// pieces the shop's sale dress, the deal and the special offer wear.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "core/managers/AssetsManager.h"
#include "single/Context.h"
#include "single/view/GameApp.h"
#include "tests/support/GameRunFixture.h"

namespace dromly {
namespace {

// The lines of the asset store's log that tell of an asset it could not
// load, or of an atlas descriptor without its picture.
std::vector<std::string> assetFailures(const std::string& log) {
    std::vector<std::string> failures;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);)
        if (line.find("AssetStore: skipped") != std::string::npos ||
            line.find("no texture for the atlas") != std::string::npos)
            failures.push_back(line);
    return failures;
}

class SaleArtInTheGame : public testing::GameRunFixture {
protected:
    static void expectSalePieces(const std::string& where) {
        for (const char* piece :
             {"panels/saleCanopy", "panels/money", "panels/generalBonusTab", "panels/xmasHatDecoration",
              "panels/iceDecoration", "panels/snowDecoration", "panels/giftsDecoration",
              "panels/xmasBonusTab", "panels/specialSaleHolder", "panels/specialSaleCoins",
              "panels/specialSaleLives", "panels/specialSaleTag", "panels/salePanelCoinsIcon"})
            EXPECT_NE(Context::assetsManager().getTexture(piece), nullptr) << piece << " on " << where;
    }
};

TEST_F(SaleArtInTheGame, TheMapAndALevelLoadEveryAtlasTheyAskForWithTheSalesPieces) {
    ::testing::internal::CaptureStderr();
    ASSERT_NO_FATAL_FAILURE(startOnTheMapWithNetwork({760, 700}));
    const std::string mapLog = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(assetFailures(mapLog), std::vector<std::string>{}) << mapLog;
    expectSalePieces("the map");

    ::testing::internal::CaptureStderr();
    playFromHouse(2);
    const std::string levelLog = ::testing::internal::GetCapturedStderr();
    ASSERT_FALSE(HasFatalFailure()) << levelLog;
    EXPECT_EQ(assetFailures(levelLog), std::vector<std::string>{}) << levelLog;
    expectSalePieces("the game screen");

    // An atlas the package does not hold is a line of that log.
    ::testing::internal::CaptureStderr();
    bool loaded = false;
    Context::assetsManager().loadAssets({"/atlases/notPackaged.png", "/atlases/notPackaged.xml"},
                                        [&] { loaded = true; });
    until([&] { return loaded; }, 600);
    const std::vector<std::string> missing = assetFailures(::testing::internal::GetCapturedStderr());
    EXPECT_TRUE(loaded);
    EXPECT_EQ(missing.size(), 2u) << ::testing::PrintToString(missing);
}

}  // namespace
}  // namespace dromly
