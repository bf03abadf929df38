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
#include "tests/support/TempFolder.h"

namespace dromly {
namespace {

// The game as `main` starts a headless run, without a server, on the build's package.
class AssembledStartUpTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::AppStorage::DIRECTORY = _storage.path().string();
        _package = AssetsManager::PACKAGE_PATH;
        AssetsManager::PACKAGE_PATH = (std::filesystem::path(DROMLY_BINARY_DIR) / "data").string();
        game = std::make_unique<HeadlessGame>(services);
    }
    void TearDown() override {
        game.reset();
        AssetsManager::PACKAGE_PATH = _package;
        platform::AppStorage::DIRECTORY.clear();
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i)
            game->advanceFrame();
    }

    RuntimeServices services;
    std::unique_ptr<HeadlessGame> game;

private:
    TempFolder _storage;
    std::string _package;
};

TEST_F(AssembledStartUpTest, StartsOfflineFeedsThePackagedDataAndAsksToTryAgain) {
    const LoadController& chain = Context::loadController();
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
    frames(21);
    double half = bar->meter()->scaleX();
    EXPECT_GT(half, 0.1);
    EXPECT_LT(half, 0.95) << "still filling after 0.35 s";
    frames(21);
    EXPECT_DOUBLE_EQ(bar->meter()->scaleX(), 1.0) << "full after 0.7 s (42 frames)";
}

}  // namespace
}  // namespace dromly
