// The podium as the started game draws it: the application made the way
// `main` makes it, the penguins' bundle loaded by the game's asset manager
// from the packaged data, the podium laid out for a level on the board's
// characters layer, drawn headless and written to screenshots/podium_7.png
// (two penguins and three locked places) and podium_2.png (five locked
// places).
#include <gtest/gtest.h>

#include <filesystem>

#include "core/managers/LayersManager.h"
#include "platform/display/Quad.h"
#include "platform/render/GameWindow.h"
#include "platform/render/TextureLoader.h"
#include "tests/src/single/board/PodiumFixture.h"

namespace dromly::testing {
namespace {

struct Rgb {
    int r, g, b;
};

class PodiumOnStage : public PodiumFixture {
protected:
    void SetUp() override {
        PodiumFixture::SetUp();
        // The pictures on, as the started game has them, and the font of the
        // charge displays.
        withView();
        ASSERT_TRUE(platform::TextureLoader::loadBitmapFont(std::string(DROMLY_BINARY_DIR) +
                                                            "/data/fonts/font_bold.fnt"));
    }

    // The podium of the level on the stage, drawn and read back.
    std::optional<platform::ConcreteTexture::Pixels> drawPodium(int32_t level, const std::string& file) {
        platform::Sprite& screens = *Context::layersManager().getLayer(LayersManager::SCREENS_LAYER);
        screens.removeChildren();
        screens.addChild(std::make_shared<platform::Quad>(static_cast<float>(AlignUtil::STAGE_WIDTH),
                                                          static_cast<float>(AlignUtil::STAGE_HEIGHT),
                                                          0x2a4a7c));
        startAt(level, {1, 2, 3, 4, 5});
        screens.addChild(charactersLayer);
        frames(10);
        EXPECT_FALSE(logged("missing")) << "every picture the podium names is in the bundle";
        auto dir = std::filesystem::path(DROMLY_BINARY_DIR) / "screenshots";
        std::filesystem::create_directories(dir);
        const std::string path = (dir / file).string();
        std::string error;
        EXPECT_TRUE(platform::GameWindow::screenshot(app->framework().stagePtr(), path, error)) << error;
        return platform::TextureLoader::decode(path, false, error);
    }

    static Rgb pixelAt(const platform::ConcreteTexture::Pixels& picture, float x, float y) {
        size_t i = (static_cast<size_t>(y) * picture.width + static_cast<size_t>(x)) * 4;
        return {picture.rgba[i], picture.rgba[i + 1], picture.rgba[i + 2]};
    }

    // Whether the colour shows anywhere in the box.
    template <class Test>
    static bool shows(const platform::ConcreteTexture::Pixels& picture, float left, float top, float width,
                      float height, Test test) {
        for (float y = top; y < top + height; y += 2) {
            for (float x = left; x < left + width; x += 2) {
                if (x >= 0 && y >= 0 && x < picture.width && y < picture.height &&
                    test(pixelAt(picture, x, y)))
                    return true;
            }
        }
        return false;
    }

    static bool scarfRed(const Rgb& c) { return c.r > 180 && c.g < 90 && c.b < 90; }
    static bool scarfBlue(const Rgb& c) { return c.b > 180 && c.r < 90 && c.g > 90 && c.g < 170; }
    static bool padlockGold(const Rgb& c) { return c.r > 200 && c.g > 150 && c.b < 80; }
    static bool white(const Rgb& c) { return c.r > 235 && c.g > 235 && c.b > 235; }
    static bool snow(const Rgb& c) { return c.r > 200 && c.g > 220 && c.b > 240; }
};

TEST_F(PodiumOnStage, AtLevelSevenTheBlueAndRedPenguinsStandBesideThreeLockedPlaces) {
    auto picture = drawPodium(7, "podium_7.png");
    ASSERT_TRUE(picture);
    CharacterManager& manager = characters();
    ASSERT_EQ(manager.characters().size(), 2u);
    for (const CharacterPtr& penguin : manager.characters()) {
        const float left = static_cast<float>(penguin->x());
        const float top = static_cast<float>(penguin->y());
        const float width = static_cast<float>(penguin->characterFixedWidth());
        const float height = static_cast<float>(penguin->characterFixedHeight());
        EXPECT_TRUE(shows(*picture, left, top, width, height,
                          penguin->objectColor() == GameConsts::OBJECT_COLOR_RED ? scarfRed : scarfBlue))
            << "the scarf of penguin " << penguin->objectColor();
        EXPECT_TRUE(shows(*picture, left, top, width, height, white)) << "its belly";
        // Its charge display below its feet, with the count.
        const platform::Point soul = penguin->positionForSoul();
        EXPECT_TRUE(shows(*picture, soul.x - 12, soul.y - 10, 24, 20, white))
            << "the count of penguin " << penguin->objectColor();
    }
    int locks = 0;
    for (const ClipPortPtr& plaque : manager.placeholders()) {
        if (!plaque->visible())
            continue;
        const platform::DisplayObjectPtr shown = plaque->display();
        locks +=
            shows(*picture, shown->x(), shown->y(), plaque->width(), plaque->height(), padlockGold) ? 1 : 0;
    }
    EXPECT_EQ(locks, 3);
}

TEST_F(PodiumOnStage, AtLevelTwoEveryPlaceIsLocked) {
    auto picture = drawPodium(2, "podium_2.png");
    ASSERT_TRUE(picture);
    CharacterManager& manager = characters();
    EXPECT_TRUE(manager.characters().empty());
    int locks = 0;
    for (const ClipPortPtr& plaque : manager.placeholders()) {
        const platform::DisplayObjectPtr shown = plaque->display();
        locks +=
            shows(*picture, shown->x(), shown->y(), plaque->width(), plaque->height(), padlockGold) ? 1 : 0;
    }
    EXPECT_EQ(locks, 5);
    // The podium's snow along the bottom of the stage.
    const platform::DisplayObjectPtr podium = manager.podium()->display();
    EXPECT_TRUE(shows(*picture, podium->x() + 300, podium->y(), 60, 40, snow));
}

}  // namespace
}  // namespace dromly::testing
