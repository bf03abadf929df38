// The settings menu over a level in play, in the game as `main` starts a
// headless run: its cog fans out the exit level, sound, music and help
// buttons over the dimmed level, each does what its tooltip says, and a won
// level leaves the menu deaf until the level ends.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/events/ScreenEvent.h"
#include "core/managers/AssetsManager.h"
#include "core/managers/LangManager.h"
#include "core/managers/LayoutManager.h"
#include "core/ui/Button.h"
#include "core/ui/ToolTip.h"
#include "core/utils/AlignUtil.h"
#include "core/utils/RandomSource.h"
#include "platform/display/Quad.h"
#include "platform/display/TextField.h"
#include "single/Context.h"
#include "single/board/controllers/GameController.h"
#include "single/controller/SoundsMap.h"
#include "single/events/GameEvent.h"
#include "single/model/GameModel.h"
#include "single/model/TutorialsModel.h"
#include "single/view/GameApp.h"
#include "single/view/alerts/ExitGameAlert.h"
#include "single/view/bars/HelpersBar.h"
#include "single/view/panels/SettingsPanel2.h"
#include "single/view/screens/GameScreen.h"
#include "tests/support/GameRunFixture.h"
#include "tests/support/SettingsFan.h"

namespace dromly {
namespace {

// The house SetUp enters from the map. It is the one after the three levels the player has won, so
// change it only together with what writePlayer stores.
constexpr int32_t NEXT_HOUSE = 4;
// A fan of fewer than five buttons opens this much lower.
constexpr float SMALL_FAN_SHIFT = 80;
// Frames for the fan to open or fold and the dim to fade.
constexpr int FAN_FRAMES = 40;

// Strict comparisons, so boxes that only share an edge do not overlap: spans 0 to 10 and 10 to 20
// give 10 < 10, which is false.
bool overlap(const platform::Rectangle& a, const platform::Rectangle& b) {
    return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
}

// Each test starts in a level with the fan folded and the event log empty. Tests press the menu
// through taps and touches, or send an event on the bus, then read the result from the panel, the
// sound state and count().
class GameMenuInTheGame : public testing::GameRunFixture {
protected:
    // A player who has won three levels walks from the map into the next.
    void SetUp() override {
        // Seeded before the game starts, so the board and its refills do not depend on what
        // earlier tests drew.
        RandomSource::seed(7);
        // A fatal failure inside a helper leaves only that helper; the macro makes SetUp stop as
        // well.
        ASSERT_NO_FATAL_FAILURE(writePlayer());
        ASSERT_NO_FATAL_FAILURE(startOnTheMap());
        fullLives();
        record({GameEvent::PAUSE_GAME, GameEvent::RESUME_GAME, GameEvent::END_GAME});
        ASSERT_NO_FATAL_FAILURE(playFromHouse(NEXT_HOUSE));
        // Drops what was heard on the way into the level, so the counts of 0 and 1 in the tests
        // cover only their own actions.
        heard.clear();
    }
    void TearDown() override {
        GameRunFixture::TearDown();
        // Comes after the game is torn down, so the whole run stays on the fixed seed and the next
        // test does not inherit it.
        RandomSource::seedFromSystem();
    }

    // Looked up on the game screen at each call and dereferenced unchecked, so it needs a level on
    // the screen.
    static SettingsPanel2& menu() { return *gameScreen().settingsPanel(); }
    // Expects a folded fan and waits until it has opened. Its assertions end only this helper;
    // wrap the call in ASSERT_NO_FATAL_FAILURE where the test must stop too.
    void openFan() {
        ASSERT_FALSE(menu().isOpen());
        tap(*menu().settingsButton(), FAN_FRAMES);
        ASSERT_TRUE(menu().isOpen()) << "the cog opens the fan";
    }
    // Where a fan button stands open: the centre of its layout place, lowered
    // as a small fan is.
    static platform::Point openPlace(const std::string& layout, const std::string& texture) {
        // A level's fan has four buttons, which is under five, so the shift of a small fan
        // applies.
        return testing::fanButtonPlace(layout, texture, SMALL_FAN_SHIFT);
    }
    static platform::Rectangle stageBounds(const platform::DisplayObject& object) {
        return object.getBounds(nullptr);
    }
    // A fan button's picture on the stage, without the wider touch area the
    // exit level button has. Fan buttons are pivoted at their pictures' centres.
    static platform::Rectangle pictureBounds(const Button& button) {
        const platform::Point topLeft = button.localToGlobal({0, 0});
        // With the pivot at the centre, twice the pivot is the far corner: a pivot of (40, 40)
        // gives local corners (0, 0) and (80, 80). Both corners go through localToGlobal, so a
        // button scaled to 0.5 comes out 40 wide.
        const platform::Point bottomRight = button.localToGlobal({2 * button.pivotX(), 2 * button.pivotY()});
        return {topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y};
    }
    using GameRunFixture::centreOf;
    // Declaring this overload would hide the centreOf of the base class, which takes a display
    // object; the using line above keeps both callable.
    static platform::Point centreOf(const platform::Rectangle& box) {
        return {box.x + box.width / 2, box.y + box.height / 2};
    }
    // Measures the letters and not the whole text field, so a button over an empty part of the
    // field does not count as covering the number.
    static platform::Rectangle levelTextBounds() {
        const platform::TextField& text = *gameScreen().txtLevel();
        const platform::Rectangle inside = text.textBounds();
        const platform::Point topLeft = text.localToGlobal({inside.x, inside.y});
        const platform::Point bottomRight = text.localToGlobal({inside.right(), inside.bottom()});
        return {topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y};
    }
};

TEST_F(GameMenuInTheGame, TheCogFansOutExitSoundMusicAndHelpLowerOverTheDimmedLevel) {
    SettingsPanel2& settings = menu();
    // The map has a menu of the same class, so this checks that the tutorials' name leads to the
    // level's own.
    EXPECT_EQ(Context::tutorialsModel().origin("settingsPanel2").get(), &settings);
    EXPECT_FALSE(settings.localeButton()) << "no language over a level";
    EXPECT_FALSE(settings.logOutButton()) << "no log-out over a level";
    // Fatal, because the buttons are dereferenced further down.
    ASSERT_TRUE(settings.closeButton() && settings.soundButton() && settings.musicButton() &&
                settings.helpButton());
    EXPECT_EQ(settings.fan(), (std::vector<ButtonPtr>{settings.closeButton(), settings.soundButton(),
                                                      settings.musicButton(), settings.helpButton()}));
    ASSERT_TRUE(settings.exitButton());
    EXPECT_TRUE(settings.exitButton()->visible()) << "the exit button beside the cog stays";

    // The level number stands on the folded menu, and stays there whatever
    // the fan does.
    const platform::TextField& number = *gameScreen().txtLevel();
    // Taken while the fan is folded, then compared after opening, after a resize and after folding
    // again.
    const float numberY = number.y();
    const platform::Rectangle cog = stageBounds(*settings.settingsButton());
    // The stage's y grows downwards, so the smaller y is the higher top edge: with tops at 700 and
    // 710 the number must end at 700.
    EXPECT_NEAR(number.y() + number.height(), std::min(cog.y, stageBounds(*settings.exitButton()).y), 0.5);
    EXPECT_FALSE(overlap(stageBounds(*settings.exitButton()), cog));

    // The undimmed picture has to be taken before the fan opens; the brightness check below
    // compares against it.
    const testing::Picture closed = screenshot("game_menu_closed.png");
    openFan();
    EXPECT_FALSE(logged("missing")) << ::testing::PrintToString(console);
    // The expected places come from the layout and not from the buttons, and are in the units of
    // the buttons' own x and y. The list is used again after the fan folds.
    const std::vector<std::pair<Button*, platform::Point>> places = {
        {settings.closeButton().get(), openPlace("closeButton", "panels/closeButton2")},
        {settings.soundButton().get(), openPlace("soundButton", "panels/soundOnButton")},
        {settings.musicButton().get(), openPlace("musicButton", "panels/musicOnButton")},
        {settings.helpButton().get(), openPlace("helpButton", "panels/helpButton")},
    };
    const platform::Rectangle text = levelTextBounds();
    for (const auto& [button, place] : places) {
        EXPECT_NEAR(button->x(), place.x, 0.5);
        EXPECT_NEAR(button->y(), place.y, 0.5);
        EXPECT_NEAR(button->scaleX(), 1, 0.01) << "settled";
        EXPECT_TRUE(button->visible());
        // The picture alone is compared, since an invisible touch area may reach over a neighbour
        // without covering anything the player sees.
        const platform::Rectangle picture = pictureBounds(*button);
        EXPECT_FALSE(overlap(picture, text)) << "a fan button over the level number";
        EXPECT_FALSE(overlap(picture, stageBounds(*settings.exitButton())));
        EXPECT_FALSE(overlap(picture, stageBounds(*gameScreen().helpersBar())));
    }
    // Starting j after i takes each pair once, six pairs for four buttons. The layout places can
    // stand for the buttons because the loop above found them within 0.5 of each other.
    for (std::size_t i = 0; i < places.size(); ++i)
        for (std::size_t j = i + 1; j < places.size(); ++j) {
            const platform::Point a = places[i].second, b = places[j].second;
            EXPECT_GT(std::hypot(a.x - b.x, a.y - b.y), 78.f) << i << " and " << j << " apart";
        }
    EXPECT_FLOAT_EQ(number.y(), numberY) << "the level number does not jump";
    // Only the event is sent and the stage keeps its size, so any move of the number would come
    // from laying out again with the fan open.
    platform::Event resize(ScreenEvent::RESIZE);
    Context::dispatcher()->dispatchEvent(resize);
    frames(2);
    EXPECT_FLOAT_EQ(number.y(), numberY) << "a resize with the fan open leaves the level number";

    ASSERT_TRUE(settings.dim());
    EXPECT_NEAR(settings.dim()->alpha(), 0.5, 0.01);
    const platform::Rectangle dim = stageBounds(*settings.dim());
    EXPECT_NEAR(dim.x, 0, 0.5);
    EXPECT_NEAR(dim.y, 0, 0.5);
    EXPECT_NEAR(dim.width, float(AlignUtil::STAGE_WIDTH), 0.5);
    EXPECT_NEAR(dim.height, float(AlignUtil::STAGE_HEIGHT), 0.5);
    const testing::Picture open = screenshot("game_menu_open.png");
    // The middle in the picture's own pixels, which need not equal stage units.
    const float x = float(closed.width()) / 2, y = float(closed.height()) / 2;
    // A colour sum of 600 in the folded picture has to fall below 420 here.
    EXPECT_LT(open.at(x, y).sum(), closed.at(x, y).sum() * 0.7) << "the board darkens";

    // A press on the dim folds the fan, and the dim goes.
    tapAt({float(AlignUtil::STAGE_WIDTH) / 2, float(AlignUtil::STAGE_HEIGHT) / 3});
    frames(FAN_FRAMES);
    EXPECT_FALSE(settings.isOpen());
    EXPECT_FALSE(settings.dim());
    // The board is paused by the exit level button, not by opening or folding the fan.
    EXPECT_EQ(count(GameEvent::PAUSE_GAME), 0) << "the fan alone holds nothing";
    for (const auto& [button, place] : places)
        EXPECT_NEAR(button->scaleX(), 0.5, 0.01) << "folded under the cog";
    EXPECT_FLOAT_EQ(number.y(), numberY);
}

TEST_F(GameMenuInTheGame, SoundAndMusicFlipAndTheFanStaysOpen) {
    using Switch = bool (SoundsMap::*)() const;
    // Pairs each button with the SoundsMap getter that tells whether its sound is on, so one loop
    // can check both.
    const std::vector<std::pair<Button*, Switch>> cases = {
        {menu().soundButton().get(), &SoundsMap::soundsActive},
        {menu().musicButton().get(), &SoundsMap::musicActive},
    };
    ASSERT_NO_FATAL_FAILURE(openFan());
    for (const auto& [button, active] : cases) {
        ASSERT_TRUE(button);
        const bool before = (Context::soundsMap().*active)();
        EXPECT_EQ(button->isSelected(), before) << "selected while on";
        // Two taps, whatever the starting state: from on, the first must give off and the second
        // on, which also leaves the setting as it was found.
        for (bool on : {!before, before}) {
            tap(*button);
            EXPECT_EQ((Context::soundsMap().*active)(), on);
            EXPECT_EQ(button->isSelected(), on);
            EXPECT_TRUE(menu().isOpen()) << "the fan stays open";
        }
    }
    EXPECT_EQ(count(GameEvent::PAUSE_GAME), 0);
}

// A finger resting on a fan button shows what it does, in the player's
// language, and sliding off it does nothing.
TEST_F(GameMenuInTheGame, AFingerOnAFanButtonReadsItsTooltip) {
    ASSERT_NO_FATAL_FAILURE(openFan());
    const std::vector<std::pair<Button*, std::string>> cases = {
        {menu().closeButton().get(), "tooltip_exitGame"},
        {menu().soundButton().get(), "tooltip_sound"},
        {menu().musicButton().get(), "tooltip_music"},
        {menu().helpButton().get(), "tooltip_help"},
    };
    // Kept to show at the end that no touch in the loop counted as a press of its button.
    const bool sounds = Context::soundsMap().soundsActive(), music = Context::soundsMap().musicActive();
    for (const auto& [button, key] : cases) {
        SCOPED_TRACE(key);
        const platform::Point on = centreOf(pictureBounds(*button));
        touch(platform::TouchPhase::Began, on.x, on.y);
        seconds(0.7);
        // The tip is looked up by the button it belongs to; the cast gives null for another kind
        // of tip, which the next assertion catches.
        auto tip = std::dynamic_pointer_cast<ToolTip>(Context::popUpManager().getToolTip(button));
        ASSERT_TRUE(tip && tip->stage() && tip->txtTip());
        // Compared with the language manager's text for the key, so the test does not depend on
        // the wording.
        EXPECT_EQ(tip->txtTip()->text(), Context::langManager().getLang(key));
        const platform::Rectangle box = tip->getBounds(nullptr);
        EXPECT_GE(box.x, 0);
        EXPECT_LE(box.right(), float(AlignUtil::STAGE_WIDTH)) << "on the stage";
        const float away = float(AlignUtil::STAGE_WIDTH) / 2;
        // The finger moves off before it lifts, so the release happens away from the button and
        // must not act as a tap.
        touch(platform::TouchPhase::Moved, away, on.y - 300);
        touch(platform::TouchPhase::Ended, away, on.y - 300);
        seconds(0.7);
    }
    EXPECT_TRUE(menu().isOpen()) << "a finger that slid off folded nothing";
    EXPECT_EQ(count(GameEvent::PAUSE_GAME), 0);
    EXPECT_EQ(Context::soundsMap().soundsActive(), sounds);
    EXPECT_EQ(Context::soundsMap().musicActive(), music);
}

// The exit level button answers on its picture and on the wider area around
// it, which reaches a quarter of its height above it and three quarters
// below.
TEST_F(GameMenuInTheGame, ExitLevelPausesTheLockedBoardAndAsksToLeave) {
    struct Case {
        std::string where;
        // In shares of the picture's width and height from its top-left corner.
        float across, down;
    };
    // For a picture 100 high, the taps land at 50, at -15, inside the 25 above, and at 140, inside
    // the area that ends at 175.
    for (const Case& c : {Case{"on the picture", 0.5f, 0.5f}, Case{"just above it", 0.5f, -0.15f},
                          Case{"below it", 0.5f, 1.4f}}) {
        SCOPED_TRACE(c.where);
        const bool beside = c.down < 0 || c.down > 1;
        // Cleared for every case, so the counts of 1 below hold in each round and do not add up.
        heard.clear();
        ASSERT_NO_FATAL_FAILURE(openFan());
        Button& exit = *menu().closeButton();
        // Pivoted at the picture's centre.
        const float width = 2 * exit.pivotX(), height = 2 * exit.pivotY();
        // The shares are turned into the button's local units first, and localToGlobal then adds
        // its place and scale on the stage.
        tapAt(exit.localToGlobal({width * c.across, height * c.down}));
        EXPECT_EQ(count(GameEvent::PAUSE_GAME), 1);
        EXPECT_TRUE(GameController::isPaused()) << "the board is locked";
        auto alert = shown<ExitGameAlert>();
        ASSERT_NE(alert, nullptr) << "the exit alert opens";
        EXPECT_FALSE(menu().isOpen()) << "the fan folds";
        // Gives the alert time to come to rest before its picture is taken and its button is
        // tapped.
        seconds(0.6);
        if (!beside)
            screenshot("game_menu_exit_alert.png");
        tapOn(*alert->resumeButton());
        seconds(1);
        EXPECT_EQ(count(GameEvent::RESUME_GAME), 1);
        EXPECT_EQ(count(GameEvent::END_GAME), 0);
        // The next case opens the fan again, so the level must first be taking taps; the wait
        // gives up after 600 frames.
        ASSERT_TRUE(until([] { return levelTakesTaps(); }, 600)) << "the level goes on";
    }
}

TEST_F(GameMenuInTheGame, AWonLevelLeavesTheMenuDeafUntilItEnds) {
    ASSERT_NO_FATAL_FAILURE(openFan());
    // Only the event is sent, with no goals met on the board, so the test also has to send the
    // level's end itself further down.
    GameEvent win(GameEvent::GAME_WIN);
    Context::dispatcher()->dispatchEvent(win);
    frames(FAN_FRAMES);
    EXPECT_FALSE(menu().isOpen()) << "a fan open at the win folds";
    EXPECT_FALSE(menu().dim());
    tap(*menu().settingsButton(), FAN_FRAMES);
    EXPECT_FALSE(menu().isOpen()) << "the cog does nothing after the win";
    tap(*menu().exitButton(), FAN_FRAMES);
    EXPECT_EQ(shown<ExitGameAlert>(), nullptr) << "nor does the exit button";
    // A later second try shows that the menu does not come back merely because time has passed.
    seconds(5);
    tap(*menu().settingsButton(), FAN_FRAMES);
    EXPECT_FALSE(menu().isOpen());
    // This event is what makes the cog answer again; the same tap did nothing just before it.
    GameEvent end(GameEvent::END_GAME);
    Context::dispatcher()->dispatchEvent(end);
    tap(*menu().settingsButton(), FAN_FRAMES);
    EXPECT_TRUE(menu().isOpen()) << "the level's end gives the menu back";
}

}  // namespace
}  // namespace dromly
