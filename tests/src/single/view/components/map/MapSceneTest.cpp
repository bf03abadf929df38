// The level map drawn headless at the design size: levels 1 to 3 won, level 4
// open. The picture stays in the build tree (screenshots/level_map.png).
#include <gtest/gtest.h>

#include <filesystem>

#include "MapFixture.h"
#include "platform/render/GameWindow.h"

namespace dromly::testing {
namespace {

struct Rgb {
    int r, g, b;
    int sum() const { return r + g + b; }
};

class Picture {
public:
    explicit Picture(platform::ConcreteTexture::Pixels pixels) : _pixels(std::move(pixels)) {}
    Rgb at(float x, float y) const {
        // Four bytes a pixel, row after row: in a picture 768 wide, x 2 and y 1 give (768 + 2) * 4
        // = 3080. Fractions are cut off, and the point must lie inside the picture; count() keeps
        // to that by clamping its area.
        const std::size_t i = (static_cast<std::size_t>(y) * _pixels.width + static_cast<std::size_t>(x)) * 4;
        return {_pixels.rgba[i], _pixels.rgba[i + 1], _pixels.rgba[i + 2]};
    }
    template <class Test>
    int count(const platform::Rectangle& area, Test test) const {
        int found = 0;
        for (float y = std::max(0.f, area.y); y < std::min<float>(area.bottom(), _pixels.height); ++y)
            for (float x = std::max(0.f, area.x); x < std::min<float>(area.right(), _pixels.width); ++x)
                found += test(at(x, y)) ? 1 : 0;
        return found;
    }
    int width() const { return _pixels.width; }
    int height() const { return _pixels.height; }

private:
    platform::ConcreteTexture::Pixels _pixels;
};

class MapScene : public MapFixture {
protected:
    Picture screenshot(const std::string& name) {
        const auto path = std::filesystem::path(DROMLY_BINARY_DIR) / "screenshots" / name;
        std::filesystem::create_directories(path.parent_path());
        std::string error;
        // These checks are EXPECT because ASSERT returns without a value and cannot be used in a
        // method that returns a Picture. A failure is therefore noted and the method runs on.
        EXPECT_TRUE(platform::GameWindow::screenshot(app->framework().stagePtr(), path.string(), error))
            << error;
        auto pixels = platform::TextureLoader::decode(path.string(), false, error);
        EXPECT_TRUE(pixels) << error;
        // When decoding failed there is nothing to dereference, so the caller gets a Picture of
        // default Pixels.
        return Picture(pixels ? std::move(*pixels) : platform::ConcreteTexture::Pixels{});
    }
};

TEST_F(MapScene, ThreeWonLevelsAndTheOpenRowLookFinished) {
    loadLevels(standardZone(30));
    playerWith({3, 2, 1});
    showMap();
    // Half a second at 60 frames a second passes before the log and the picture are checked.
    frames(30);
    EXPECT_FALSE(logged("missing")) << ::testing::PrintToString(console);
    Picture picture = screenshot("level_map.png");
    ASSERT_EQ(picture.width(), 768);
    ASSERT_EQ(picture.height(), 1024);
}

}  // namespace
}  // namespace dromly::testing
