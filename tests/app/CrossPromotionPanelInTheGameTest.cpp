// The cross-promotion panel in the assembled application: the shell started
// as `main` starts a headless run, without a server, on the build's package.
// The promoted games come from a cross-promotion document handed to the
// model; their pictures are the package's. The pictures of the panel stay in
// the build tree (screenshots/crosspromo_*.png).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "HeadlessGame.h"
#include "RuntimeServices.h"
#include "core/managers/AssetsManager.h"
#include "core/managers/PopUpManager.h"
#include "core/ui/Button.h"
#include "core/utils/LogUtil.h"
#include "core/utils/RandomSource.h"
#include "platform/device/DesktopDevice.h"
#include "platform/display/DisplayFramework.h"
#include "platform/display/EventDispatcher.h"
#include "platform/display/Image.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/display/TouchPhase.h"
#include "platform/storage/AppStorage.h"
#include "single/Context.h"
#include "single/controller/EventsMap.h"
#include "single/controller/LoadController.h"
#include "single/events/OpenAlertEvent.h"
#include "single/events/OpenPanelEvent.h"
#include "single/model/CrossPromotionModel.h"
#include "single/view/panels/CrossPromotionPanel.h"
#include "tests/support/GameRunFixture.h"

namespace dromly {
namespace {

using platform::Value;
using Model = CrossPromotionModel;

// The tests hand the model a document of promoted games, open the panel for one slot and check the
// game's name, the arrows, the log and the brightness of the picture on screen. The document must
// be parsed before the panel is opened, since the panel shows what the slot then holds. The
// store-opening command and the random draw are shared by the whole process, so the fixture
// replaces them for each test and puts them back afterwards.
const std::string SEAL = "assets/graphics/xpromo_sealSlide.png";
// The night scene among the pictures: a bright share under one half tells it from the seal's day,
// which must be over one half.
const std::string AURORA = "assets/graphics/xpromo_auroraGarden.png";
const std::string BAKERY = "assets/graphics/xpromo_polarBakery.png";

// Builds one game's record with equal weight for each game and a different address for each store,
// so a logged address tells which store was chosen. The fields in extra are merged last, so they
// can add to the defaults or replace them, as {"force", true} does.
Value promoted(const std::string& name, const Value& pictures, Value extra = Value::object()) {
    Value record = {{"game_name", name},
                    {"weight", 0.5},
                    {"urls", Value::array({pictures})},
                    {"game_mob_ios_url", "https://apps.example/" + name},
                    {"game_mob_android_url", "https://play.example/" + name},
                    {"game_desktop_url", "https://web.example/" + name}};
    record.update(extra);
    return record;
}

// A list with a single picture. The default is marked for iOS, yet the tests expect it to show on
// this Android-flavoured desktop too, so a game with no picture for the device still has one.
Value pictureOf(const std::string& address, const char* platform = "ios") {
    return Value::array({{{"mobile_platform", platform}, {"url", address}}});
}

class CrossPromotionPanelInTheGame : public testing::GameRunFixture {
protected:
    void SetUp() override {
        // Saved before the swap, because TearDown has to restore the command that was there.
        _opener = platform::DesktopDevice::OPEN_COMMAND;
        // Store pages are asked for, never opened on this machine.
        platform::DesktopDevice::OPEN_COMMAND = "true";
        startGame();
        // These tests look at the panel.
        withoutTryAgainAlert();
        ASSERT_NO_FATAL_FAILURE(untilStartUpFed());
        // The weighted pick takes the first of the slot's games.
        RandomSource::setDraw([] { return 0.0; });
    }
    void TearDown() override {
        // The game is taken down first, while the harmless command and the fixed draw are still in
        // place; only then are the shared settings restored.
        GameRunFixture::TearDown();
        // An empty function takes the fixed draw away, so later tests in the same process don't
        // inherit it.
        RandomSource::setDraw({});
        platform::DesktopDevice::OPEN_COMMAND = _opener;
    }
    std::shared_ptr<CrossPromotionPanel> open(const std::string& slot) {
        OpenPanelEvent event(OpenPanelEvent::CROSS_PROMOTION_PANEL, {{"initObj", {{"slot", slot}}}});
        Context::dispatcher()->dispatchEvent(event);
        frames(60);  // in, settled, the picture read
        return Context::popUpManager().getPanel<CrossPromotionPanel>();
    }
    // The picture on screen, from a screenshot: how many of its pixels are
    // bright sky, snow or icing rather than the dark of a night sky.
    double brightShare(const std::string& name, const platform::Image& picture) {
        testing::Picture shot = screenshot(name);
        const float scale = static_cast<float>(shot.width()) / game->stage().stageWidth();
        const platform::Rectangle box = picture.getBounds(nullptr);
        const platform::Rectangle area{box.x * scale, box.y * scale, box.width * scale, box.height * scale};
        const int bright = shot.count(area, [](testing::Rgb c) { return c.sum() > 3 * 150; });
        return bright / std::max(1.0, static_cast<double>(area.width * area.height));
    }
    // Copies the matching console lines in order. Comparing the list itself, rather than its size,
    // makes a failed check print the lines.
    std::vector<std::string> linesWith(const std::string& part) const {
        std::vector<std::string> found;
        std::copy_if(console.begin(), console.end(), std::back_inserter(found),
                     [&](const std::string& line) { return line.find(part) != std::string::npos; });
        return found;
    }

private:
    std::string _opener;
};

TEST_F(CrossPromotionPanelInTheGame, ThreeGamesShowWithArrowsAndLeftFromTheFirstGivesTheThird) {
    Context::crossPromotionModel().parseCrossPromoData(Value{
        {"more_games",
         {promoted("Seal Slide", pictureOf(SEAL)), promoted("Aurora Garden", pictureOf(AURORA)),
          promoted("Polar Bakery", pictureOf(BAKERY))}}}.dump());
    auto panel = open(Model::MORE_GAMES_SLOT);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->txtTitle()->text(), "More games");
    EXPECT_EQ(panel->txtSubtitle()->text(), "Discover more games from the makers of Dromly!");
    EXPECT_EQ(panel->gameName(), "Seal Slide");
    ASSERT_NE(panel->leftArrow(), nullptr);
    ASSERT_NE(panel->rightArrow(), nullptr);
    EXPECT_EQ(panel->playButton(), nullptr) << "the picture itself plays";
    const platform::Rectangle picture = panel->picture()->getBounds(nullptr);
    EXPECT_LT(panel->leftArrow()->getBounds(nullptr).x, picture.x) << "left of the picture";
    EXPECT_GT(panel->rightArrow()->getBounds(nullptr).right(), picture.right()) << "right of it";
    EXPECT_GT(brightShare("crosspromo_panel.png", *panel->picture()), 0.5) << "the seal's bright day";
    EXPECT_EQ(linesWith("missing"), std::vector<std::string>{});

    // The games form a ring of places 0, 1 and 2: left from 0 gives 2, right from 2 gives 0 again,
    // and right once more gives 1.
    tap(*panel->leftArrow(), 4);
    EXPECT_EQ(panel->gameName(), "Polar Bakery") << "left from the first";
    tap(*panel->rightArrow(), 4);
    EXPECT_EQ(panel->gameName(), "Seal Slide");
    tap(*panel->rightArrow(), 4);
    // The name changes at once, but the new picture needs some frames to come in before it is
    // photographed.
    frames(10);
    EXPECT_EQ(panel->gameName(), "Aurora Garden");
    EXPECT_LT(brightShare("crosspromo_panel_next.png", *panel->picture()), 0.5) << "its night sky came in";
}

TEST_F(CrossPromotionPanelInTheGame, OneGameShowsNoArrowsUnderTheOutOfLivesTitle) {
    Context::crossPromotionModel().parseCrossPromoData(
        Value{{"out_of_lives", {promoted("Polar Bakery", pictureOf(BAKERY))}}}.dump());
    auto panel = open(Model::OUT_OF_LIVES_SLOT);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->txtTitle()->text(), "Out of lives?");
    EXPECT_EQ(panel->gameName(), "Polar Bakery");
    // With a single game the arrows aren't made at all, so callers must expect null rather than a
    // hidden button.
    EXPECT_EQ(panel->leftArrow(), nullptr);
    EXPECT_EQ(panel->rightArrow(), nullptr);
}

// The maker pushes one game: only that one shows, with the picture meant for
// this device (the desktop runs the Android build).
TEST_F(CrossPromotionPanelInTheGame, AForcedGameShowsAloneWithTheAndroidPicture) {
    // The iOS picture stands first on purpose: taking simply the first entry would show the bright
    // seal and fail the brightness check below.
    const Value pictures = Value::array(
        {{{"mobile_platform", "ios"}, {"url", SEAL}}, {{"mobile_platform", "android"}, {"url", AURORA}}});
    // The forced game is listed second, while the fixed draw of 0 would pick the first, so seeing
    // Aurora Garden proves that the force flag decided.
    Context::crossPromotionModel().parseCrossPromoData(Value{
        {"more_games",
         {promoted("Seal Slide", pictureOf(SEAL)), promoted("Aurora Garden", pictures, {{"force", true}})}}}
                                                           .dump());
    auto panel = open(Model::MORE_GAMES_SLOT);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->gameName(), "Aurora Garden");
    EXPECT_EQ(panel->leftArrow(), nullptr) << "one game left in the slot";
    EXPECT_LT(brightShare("crosspromo_forced.png", *panel->picture()), 0.5) << "the night sky, not the seal";
}

TEST_F(CrossPromotionPanelInTheGame, PressingThePictureAsksForTheStorePageAndCloses) {
    Context::crossPromotionModel().parseCrossPromoData(Value{
        {"more_games",
         {promoted("Seal Slide", pictureOf(SEAL)),
          promoted("Polar Bakery", pictureOf(BAKERY))}}}.dump());
    auto panel = open(Model::MORE_GAMES_SLOT);
    ASSERT_NE(panel, nullptr);
    tap(*panel->pictureFrame(), 4);
    frames(60);
    // Equality with a list of one line also proves that the page was asked for only once, and with
    // the Android address rather than the iOS or desktop one.
    EXPECT_EQ(
        linesWith("CrossPromotionModel,opening"),
        std::vector<std::string>{"CrossPromotionModel,opening,Seal Slide,https://play.example/Seal Slide"});
    EXPECT_EQ(Context::popUpManager().getPanel<CrossPromotionPanel>(), nullptr) << "closed";
}

}  // namespace
}  // namespace dromly
