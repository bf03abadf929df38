// Every kind of board object on one board, in the game started the way
// `main` starts a headless run: cubes plain, marked, chameleon, timed, iced
// and anchored, the bombs, penguins, igloos, cages, stones of each layer,
// baskets, snowballs, the ice-cream machine, oil, its fish and rig, crates,
// minions, cones, the boss and both ships. Drawn on a phone's and a tablet's
// stage into build/screenshots/objects_gallery_<size>.png, with no texture,
// clip or sequence missing from the log.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>

#include "single/model/LevelsModel.h"
#include "tests/support/GameRunFixture.h"

namespace dromly {
namespace {

using platform::Value;

const std::filesystem::path GALLERY =
    std::filesystem::path(DROMLY_SOURCE_DIR) / "tests" / "app" / "fixtures" / "objects_gallery.json";

Value galleryRow() {
    std::ifstream file(GALLERY);
    std::stringstream text;
    text << file.rdbuf();
    return Value::parse(text.str());
}

class ObjectsGalleryInTheGame : public testing::GameRunFixture,
                                public ::testing::WithParamInterface<std::pair<int, int>> {
protected:
    void SetUp() override {
        startGame(false, {GetParam().first, GetParam().second});
        ASSERT_NO_FATAL_FAILURE(untilStartUpFed());
        withoutTryAgainAlert();
        Context::popUpManager().closeAllPanels();
        frames(90);
        fullLives();
    }
    std::string size() const {
        return std::to_string(GetParam().first) + "x" + std::to_string(GetParam().second);
    }
};

TEST_P(ObjectsGalleryInTheGame, EveryKindIsDrawnWithNothingMissing) {
    Context::levelsModel().loadLevels(Value::array({galleryRow()}));
    console.clear();
    changeScreen(GameApp::GAME_SCREEN, {{"level", 1}, {"boosters", Value::array()}});
    ASSERT_TRUE(until([] { return levelTakesTaps(); }, 900)) << "the gallery level starts";
    frames(30);
    const testing::Picture picture = screenshot("objects_gallery_" + size() + ".png");
    EXPECT_GT(testing::coloursOf(picture), 200) << "a drawn board, not a blank";
    for (const char* fault : {"missing", "no clip", "GafClipPort", "no texture", "unknown object"})
        EXPECT_FALSE(logged(fault)) << fault;
    for (const std::string& line : console)
        EXPECT_EQ(line.find("missing"), std::string::npos) << line;
}

INSTANTIATE_TEST_SUITE_P(PhoneAndTablet, ObjectsGalleryInTheGame,
                         ::testing::Values(std::make_pair(450, 800), std::make_pair(768, 1024)));

}  // namespace
}  // namespace dromly
