/*
 * Draws each scene of scenes::all() in the shared headless window and compares the frame with its
 * reference picture. The scene's name picks the reference and serves as the test's suffix. Two
 * plain tests check the checker itself: it must notice a small shift and leave pictures behind
 * when it fails.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "GoldenImage.h"
#include "HeadlessWindow.h"
#include "Scenes.h"

namespace {

using namespace platform;

class GoldenScene : public ::testing::TestWithParam<scenes::Named> {};

TEST_P(GoldenScene, MatchesItsReferencePicture) {
    EXPECT_TRUE(golden::matchesReference(headless::draw(GetParam().make()), GetParam().name));
}

INSTANTIATE_TEST_SUITE_P(Render, GoldenScene, ::testing::ValuesIn(scenes::all()),
                         [](const auto& info) { return info.param.name; });

TEST(GoldenScene, TheComparisonSeesAOnePixelShiftOfTheMarker) {
    // The tolerance must not hide a real fault: moving the marker by one
    // pixel is far over it.
    auto a = scenes::stage();
    a->addChild(scenes::image("marker", 8, 8));
    auto b = scenes::stage();
    b->addChild(scenes::image("marker", 9, 8));
    ConcreteTexture::Pixels pa = headless::draw(a), pb = headless::draw(b);
    EXPECT_FALSE(golden::withinTolerance(golden::compare(pa, pb), pa));
}

}  // namespace

namespace {

TEST(GoldenScene, AFailedComparisonLeavesTheActualAndADifferencePicture) {
    namespace fs = std::filesystem;
    fs::path out = fs::path(DROMLY_BINARY_DIR) / "render-golden";
    // Pictures from an earlier run must go first, or the existence checks below could pass on
    // leftovers.
    fs::remove(out / "atlas_images-actual.png");
    fs::remove(out / "atlas_images-diff.png");
    ConcreteTexture::Pixels spoiled = headless::draw(scenes::atlasImages());
    // Flips the top bit of red, a change of 128, in the first quarter of the pixels, far over the
    // 0.1 % allowed.
    for (size_t i = 0; i < spoiled.rgba.size() / 4; i += 4)
        spoiled.rgba[i] ^= 0x80;
    EXPECT_FALSE(golden::matchesReference(spoiled, "atlas_images"));
    EXPECT_TRUE(fs::exists(out / "atlas_images-actual.png"));
    EXPECT_TRUE(fs::exists(out / "atlas_images-diff.png"));
}

}  // namespace
