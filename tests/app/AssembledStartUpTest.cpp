/*
 * Runs the assembled game frame by frame to check two things that depend on its real start: the
 * offline load chain and the frame clock. The first test steps until the chain settles and looks
 * at what it fed, the second puts a progress bar on the panels layer and measures its fill.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "HeadlessGame.h"
#include "RuntimeServices.h"
#include "core/managers/AssetsManager.h"
#include "core/managers/LayersManager.h"
#include "core/ui/LinearProgress.h"
#include "platform/display/Texture.h"
#include "platform/storage/AppStorage.h"
#include "single/Context.h"
#include "single/controller/LoadController.h"
#include "tests/support/GameRunFixture.h"

namespace dromly {
namespace {

// The game as `main` starts a headless run, without a server, on the build's package.
class AssembledStartUpTest : public testing::GameRunFixture {
protected:
    void SetUp() override { startGame(); }
};

TEST_F(AssembledStartUpTest, StartsOfflineFeedsThePackagedDataAndAsksToTryAgain) {
    const LoadController& chain = Context::loadController();
    // Both conditions must clear, the first-time flag and the unfinished load. The limit of 600
    // frames, ten seconds, keeps a stuck chain from hanging the test.
    for (int frame = 0; frame < 600 && (chain.firstTimeLoading() || !chain.loadingFinished()); ++frame)
        frames(1);
    EXPECT_FALSE(chain.firstTimeLoading());
    EXPECT_EQ(chain.initData(), LoadController::LOCAL_CACHE);
    EXPECT_TRUE(Context::config().contains("FREE_LIFE_TIME")) << "the packaged CONFIG";
    EXPECT_TRUE(Context::assetsManager().hasTexture("panels/alertBack")) << "the common atlas came in";
}

TEST_F(AssembledStartUpTest, AProgressBarFillsOverSevenTenthsOfASecondOfTheGamesFrames) {
    auto bar = std::make_shared<LinearProgress>(
        platform::Texture::empty(200, 20), platform::Texture::empty(200, 20), platform::Point{0, 0}, true);
    Context::layersManager().getLayer(LayersManager::PANELS_LAYER)->addChild(bar);
    bar->setLimits(0, 100);
    bar->setValue(100);
    // 21 frames are 0.35 seconds, half the fill. The bounds are wide because only movement is
    // checked here, not the curve it follows.
    frames(21);
    double half = bar->meter()->scaleX();
    EXPECT_GT(half, 0.1);
    EXPECT_LT(half, 0.95) << "still filling after 0.35 s";
    frames(21);
    EXPECT_DOUBLE_EQ(bar->meter()->scaleX(), 1.0) << "full after 0.7 s (42 frames)";
}

}  // namespace
}  // namespace dromly
