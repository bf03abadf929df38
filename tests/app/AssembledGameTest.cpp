#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "HeadlessGame.h"
#include "RuntimeServices.h"
#include "core/managers/LayersManager.h"
#include "core/ui/Button.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display/Texture.h"
#include "platform/display/TouchPhase.h"
#include "platform/storage/AppStorage.h"
#include "single/Context.h"
#include "tests/support/GameRunFixture.h"

namespace dromly {
namespace {

// The game started the way `main` starts a headless run, with the desktop
// runtime's services and its own storage folder.
class AssembledGameTest : public testing::GameRunFixture {
protected:
    // On no package: the button is the test's own.
    void start() {
        package = AssetsManager::PACKAGE_PATH;
        startGame();
    }
};

TEST_F(AssembledGameTest, AButtonsPressEffectTweensOnTheFrameClock) {
    start();
    ASSERT_TRUE(Context::hasInstance());
    // Pressed, the content shrinks to 80 % over 0.2 s (12 frames).
    platform::Value effects = {{"down", {{"vars", {{"scaleX", 0.8}, {"scaleY", 0.8}}}, {"duration", 0.2}}}};
    ButtonPtr button = Button::createButton(platform::Texture::empty(100, 40), {}, std::nullopt, {}, effects);
    button->setX(100);
    button->setY(100);
    Context::layersManager().getLayer(LayersManager::PANELS_LAYER)->addChild(button);

    game->stage().touchProcessor().enqueue(0, platform::TouchPhase::Began, 150, 120);
    frames(1);
    ASSERT_EQ(button->currentState(), Button::DOWN_STATE);
    std::vector<float> scales;
    for (int frame = 0; frame < 14; ++frame) {
        scales.push_back(button->container()->scaleX());
        frames(1);
    }
    // Frame by frame on the game's clock, never at once.
    EXPECT_GT(scales[0], 0.8f);
    EXPECT_LT(scales[5], 1.0f);
    EXPECT_GT(scales[5], 0.8f);
    for (size_t i = 1; i < scales.size(); ++i)
        EXPECT_LE(scales[i], scales[i - 1]) << "frame " << i;
    EXPECT_FLOAT_EQ(scales.back(), 0.8f);
}

}  // namespace
}  // namespace dromly
