// The map as a player who has won level 1 meets it on every stage the game
// is played on: a phone (450 x 800), a tablet (768 x 1024), a short window
// (760 x 700) and the browser's fixed 760 x 700 stage as the web build's
// shell sizes it. The step to the next house points its arrow at house 2 and
// lets a tap on that house through; the side column of buttons stands clear
// of the settings cog with every label whole. Pictures go to
// build/screenshots/map_stage_*.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "Options.h"
#include "core/ui/Button.h"
#include "core/utils/AlignUtil.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Event.h"
#include "platform/display/NativeStage.h"
#include "platform/display/Rectangle.h"
#include "platform/display/TextField.h"
#include "single/Context.h"
#include "single/events/TutorialEvent.h"
#include "single/model/HelpersModel.h"
#include "single/model/TutorialsModel.h"
#include "single/model/UserModel.h"
#include "single/view/GameApp.h"
#include "single/view/bars/ButtonsBar.h"
#include "single/view/components/map/Map3.h"
#include "single/view/components/map/MapLevel3.h"
#include "single/view/panels/LevelStartPanel.h"
#include "single/view/panels/SettingsPanel2.h"
#include "single/view/panels/TutorialPanel.h"
#include "single/view/screens/MapScreen.h"
#include "tests/support/GameRunFixture.h"

namespace dromly {
namespace {

const std::filesystem::path WON_ONE = std::filesystem::path(DROMLY_TEST_DIR) / "fixtures" / "won_one";
const std::string NEXT_HOUSE_STEP = "level2_1_advance";
constexpr int32_t NEXT_HOUSE = 2;

struct StageCase {
    const char* name;
    Options::WindowSize window;
    // The web build's shell: the page's fixed stage, drawn 1:1.
    bool browser;
};

class MapOnTheStage : public testing::GameRunFixture, public ::testing::WithParamInterface<StageCase> {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(writePlayer(WON_ONE));
        startGame(true, GetParam().window);
        ASSERT_NO_FATAL_FAILURE(untilScreen(GameApp::MAP_SCREEN));
        frames(60);
        if (GetParam().browser) {
            ASSERT_NO_FATAL_FAILURE(intoTheBrowsersStage());
        }
    }
    void TearDown() override {
        Context::registerEnvironment(Context::MOBILE_ENVIRONMENT);
        GameRunFixture::TearDown();
    }

    // The web build's document class, its map built as the page builds it,
    // and its shell's resize: the stage takes the page's fixed size.
    void intoTheBrowsersStage() {
        Context::registerEnvironment(Context::WEB_ENVIRONMENT);
        // The page's player comes with the network's token: the column
        // shows the gifts too.
        game->device().setNetworkOverride(true);
        Context::userModel().setToken("sandbox-token");
        HelpersModel::ENABLE_LIFE_GIFT = true;
        MapScreen::forceCreateChildren = true;
        changeScreen(GameApp::MAP_SCREEN);
        ASSERT_NO_FATAL_FAILURE(untilScreen(GameApp::MAP_SCREEN));
        game->nativeStage().dispatchEventWith(platform::Event::RESIZE);
        seconds(1);
        ASSERT_EQ(AlignUtil::STAGE_WIDTH, GetParam().window.width);
        ASSERT_EQ(AlignUtil::STAGE_HEIGHT, GetParam().window.height);
    }

    // The step on screen, as the map shows it on the player's return.
    void untilTheNextHouseStep() {
        if (!Context::tutorialsModel().isTutorialDisplayed(NEXT_HOUSE_STEP)) {
            TutorialEvent trigger(TutorialEvent::TRIGGER_TUTORIAL,
                                  {{"trigger", "returnToMap"}, {"triggerValue", NEXT_HOUSE}});
            Context::dispatcher()->dispatchEvent(trigger);
        }
        ASSERT_TRUE(until([] { return Context::tutorialsModel().isTutorialDisplayed(NEXT_HOUSE_STEP); }, 300))
            << ::testing::PrintToString(console);
        std::shared_ptr<TutorialPanel> overlay = Context::tutorialsModel().tutorialPanel();
        ASSERT_TRUE(overlay);
        ASSERT_TRUE(until([&] { return overlay->alpha() >= 1; }, 120));
    }

    platform::Rectangle houseOnStage(int32_t number) {
        const MapLevel3Ptr house = map().map()->getMapLevel(number);
        EXPECT_TRUE(house && house->level()) << "no house " << number;
        return house && house->level() ? house->level()->getBounds(nullptr) : platform::Rectangle{};
    }

    std::string shotName(const std::string& what) const {
        return "map_stage_" + what + "_" + GetParam().name;
    }
};

// Where the arrow's point is on the stage: the arrow stands on its point.
platform::Point tipOf(const platform::DisplayObject& arrow) {
    return arrow.parent() ? arrow.parent()->localToGlobal({arrow.x(), arrow.y()})
                          : platform::Point{arrow.x(), arrow.y()};
}

platform::Rectangle widened(const platform::Rectangle& box, float by) {
    return {box.x - by, box.y - by, box.width + 2 * by, box.height + 2 * by};
}

bool holds(const platform::Rectangle& box, platform::Point point) {
    return point.x >= box.left() && point.x <= box.right() && point.y >= box.top() && point.y <= box.bottom();
}

TEST_P(MapOnTheStage, TheNextHouseStepPointsAtHouseTwoAndLetsItsTapThrough) {
    ASSERT_NO_FATAL_FAILURE(untilTheNextHouseStep());
    const std::shared_ptr<TutorialPanel> overlay = Context::tutorialsModel().tutorialPanel();
    const platform::Rectangle house = houseOnStage(NEXT_HOUSE);
    ASSERT_GT(house.width, 0);
    ASSERT_TRUE(holds(AlignUtil::stageRect(), {house.x + house.width / 2, house.y + house.height / 2}))
        << "house 2 is in view";
    ASSERT_TRUE(overlay->arrow()) << "the step has its arrow";
    const platform::Point tip = tipOf(*overlay->arrow());
    // The arrow bobs along its length by a little.
    EXPECT_TRUE(holds(widened(house, house.height / 4), tip))
        << "the arrow's point at " << tip.x << "," << tip.y << ", house 2 at " << house.x << "," << house.y
        << " " << house.width << "x" << house.height;
    const platform::Rectangle arrow = overlay->arrow()->getBounds(nullptr);
    EXPECT_TRUE(AlignUtil::stageRect().intersects(arrow)) << "the arrow is on the stage";
    screenshot(shotName("next_house") + ".png");

    // The step's opening lies on the house: its tap reaches the house.
    tapAt({house.x + house.width / 2, house.y + house.height / 2});
    ASSERT_TRUE(until([] { return shown<LevelStartPanel>() != nullptr; }, 120)) << "house 2 opens its panel";
    EXPECT_EQ(shown<LevelStartPanel>()->levelNo(), NEXT_HOUSE);
    EXPECT_FALSE(Context::tutorialsModel().isTutorialDisplayed(NEXT_HOUSE_STEP));
}

// The drawn glyphs of a label, on the stage.
platform::Rectangle drawnText(const platform::TextField& label) {
    const platform::Rectangle box = label.textBounds();
    const platform::Point from = label.localToGlobal({box.left(), box.top()});
    const platform::Point to = label.localToGlobal({box.right(), box.bottom()});
    return {from.x, from.y, to.x - from.x, to.y - from.y};
}

bool inside(const platform::Rectangle& part, const platform::Rectangle& whole) {
    constexpr float ROUNDING = 0.5f;
    return part.left() >= whole.left() - ROUNDING && part.right() <= whole.right() + ROUNDING &&
           part.top() >= whole.top() - ROUNDING && part.bottom() <= whole.bottom() + ROUNDING;
}

std::string shownText(const platform::Rectangle& box) {
    return std::to_string(box.x) + "," + std::to_string(box.y) + " " + std::to_string(box.width) + "x" +
           std::to_string(box.height);
}

TEST_P(MapOnTheStage, TheSideColumnStandsClearOfTheCogWithEveryLabelWholeOnItsBoard) {
    ButtonsBar* column = map().buttonsBar();
    SettingsPanel2* menu = map().settingsPanel2();
    ASSERT_TRUE(column && column->background() && column->ice());
    ASSERT_TRUE(menu && menu->settingsButton());
    const platform::Rectangle cog = menu->settingsButton()->getBounds(nullptr);
    const platform::Rectangle bar = column->getBounds(nullptr);
    EXPECT_FALSE(bar.intersects(cog))
        << "the column " << shownText(bar) << " over the cog " << shownText(cog);
    // It rests a little beyond the left edge by design.
    EXPECT_GE(bar.top(), 0) << "the column " << shownText(bar);
    EXPECT_LE(bar.bottom(), float(AlignUtil::STAGE_HEIGHT)) << "the column " << shownText(bar);

    const platform::Rectangle board = column->background()->getBounds(nullptr);
    const float iceTop = column->ice()->getBounds(nullptr).top();
    int labels = 0;
    for (Button* button : {column->giftsButton(), column->storyButton(), column->dailyBonusButton(),
                           column->moreGamesButton(), column->saleButton()}) {
        if (!button || !button->visible() || !button->labelField())
            continue;
        const platform::TextField& label = *button->labelField();
        if (label.text().find_first_not_of(' ') == std::string::npos)
            continue;
        ++labels;
        const platform::Rectangle text = drawnText(label);
        EXPECT_TRUE(inside(text, board))
            << '"' << label.text() << "\" at " << shownText(text) << " beyond the board " << shownText(board);
        EXPECT_LE(text.bottom(), iceTop + 0.5f) << '"' << label.text() << "\" under the ice";
    }
    EXPECT_GE(labels, GetParam().browser ? 3 : 2)
        << "story and more games at least, and the gifts in the browser";
    screenshot(shotName("column") + ".png");
}

INSTANTIATE_TEST_SUITE_P(Stages, MapOnTheStage,
                         ::testing::Values(StageCase{"phone", {450, 800}, false},
                                           StageCase{"tablet", {768, 1024}, false},
                                           StageCase{"short", {760, 700}, false},
                                           StageCase{"browser", {760, 700}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dromly
