// The picture story in the assembled game: a player who has won three levels
// starts offline from the record on the device (fixtures/won_three), as a
// headless run of `main` does, and opens the story from the map's buttons
// bar. The pictures stay in the build tree (screenshots/story_*.png).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "HeadlessGame.h"
#include "RuntimeServices.h"
#include "core/events/ScreenEvent.h"
#include "core/managers/AssetsManager.h"
#include "core/managers/LangManager.h"
#include "core/managers/ScreensManager.h"
#include "core/ui/Button.h"
#include "core/utils/AlignUtil.h"
#include "core/utils/LogUtil.h"
#include "platform/display/EventListener.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/display/TouchPhase.h"
#include "platform/storage/AppStorage.h"
#include "single/Context.h"
#include "single/events/AdEvent.h"
#include "single/events/UserEvent.h"
#include "single/model/UserModel.h"
#include "single/view/GameApp.h"
#include "single/view/bars/ButtonsBar.h"
#include "single/view/screens/MapScreen.h"
#include "single/view/screens/StoryScreen.h"
#include "tests/support/GameRunFixture.h"

namespace dromly {
namespace {

namespace fs = std::filesystem;

// Drives the story screen through the running game with taps and frames, then reads back its
// pages, captions, advert events and pixels. Each test starts with startOnTheMap(), which also
// begins recording advert triggers in exits, and goes on with openFromTheMap(), which needs the
// map in view. From there story() gives the screen to act on and textureOfPage() tells which
// picture is really drawn. The last test uses this game just to measure where two buttons stand,
// stops it, and repeats the taps in a separate process.
class StoryInTheGame : public testing::GameRunFixture {
protected:
    // Writes the player's record but does not start the game, so that a test can still choose its
    // package.
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(writePlayer()); }
    void TearDown() override {
        // The catcher goes first, while the dispatcher it listens to may still be there to be
        // told.
        exits.reset();
        GameRunFixture::TearDown();
    }

    // Offline, from the package given, until the map is shown.
    void startOnTheMap(const fs::path& from = BUILD / "data") {
        package = from;
        // The package has to be set before this call, which loads the game from it. The catcher
        // comes after, so adverts triggered during the start are not in its list.
        ASSERT_NO_FATAL_FAILURE(GameRunFixture::startOnTheMap());
        exits = std::make_unique<ExitCatcher>();
    }
    // Taps the map's real button instead of changing the screen directly, so the button's wiring
    // is tested too. A test that opens the story twice has to let the way back to the map finish
    // first.
    void openFromTheMap() {
        ButtonsBar* bar = Context::root().mapScreen()->buttonsBar();
        ASSERT_NE(bar, nullptr);
        ASSERT_NE(bar->storyButton(), nullptr);
        ASSERT_TRUE(bar->storyButton()->visible());
        tap(*bar->storyButton());
        ASSERT_NO_FATAL_FAILURE(untilScreen(GameApp::STORY_SCREEN, 300));
        frames(30);
    }
    StoryScreen& story() { return *Context::root().storyScreen(); }
    // Works back from the picture on show: the texture of each page is fetched by name and
    // compared with the one drawn, without trusting currentPage(). With page 2 in view the first
    // comparison fails and the second returns "storyScreen2". No match gives an empty string,
    // which fails the caller's comparison.
    std::string textureOfPage() const {
        StoryScreen& screen = *Context::root().storyScreen();
        for (int page = 1; page <= screen.pageCount(); ++page)
            if (screen.page()->texture() ==
                Context::assetsManager().getTexture(StoryScreen::PAGE_PREFIX + std::to_string(page)))
                return StoryScreen::PAGE_PREFIX + std::to_string(page);
        return "";
    }
    // Every advert trigger the story sends on its way out.
    class ExitCatcher {
    public:
        // The listener is registered under this object's address, so the catcher is held by
        // pointer and must stay where it is until the destructor removes it.
        ExitCatcher() {
            Context::dispatcher()->addEventListener(AdEvent::TRIGGER_AD, this, &ExitCatcher::on);
        }
        // A test may stop the game before its teardown, as the last one does, so the dispatcher is
        // asked for only while a Context exists.
        ~ExitCatcher() {
            if (Context::hasInstance())
                Context::dispatcher()->removeEventListener(AdEvent::TRIGGER_AD, this, &ExitCatcher::on);
        }
        // Kept in order of arrival with repeats, so comparing the whole list also proves how many
        // times the trigger was sent.
        std::vector<std::string> triggers;

    private:
        void on(platform::Event& event) {
            triggers.push_back(dynamic_cast<AdEvent&>(event).trigger().value_or("<none>"));
        }
    };

    std::unique_ptr<ExitCatcher> exits;
};

TEST_F(StoryInTheGame, TheMapsStoryButtonOpensTheFirstIllustratedPageWithItsCaption) {
    startOnTheMap();
    ButtonsBar* bar = Context::root().mapScreen()->buttonsBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->storyButton()->label(), "Story");
    EXPECT_FLOAT_EQ(bar->storyButton()->y(), ButtonsBar::BAR_OFFSET_TOP)
        << "without the social network the story stands first";
    EXPECT_NEAR(bar->background()->height(),
                ButtonsBar::BAR_OFFSET_TOP + 3 * ButtonsBar::BUTTON_HEIGHT + ButtonsBar::BAR_OFFSET_BOTTOM,
                ButtonsBar::ICE_OVERLAP)
        << "over the daily bonus and more games";
    screenshot("story_button_on_the_map.png");

    openFromTheMap();
    // The arrow test needs three pages too: it expects a way on from page 2.
    EXPECT_GE(story().pageCount(), 3);
    EXPECT_EQ(story().currentPage(), 1);
    EXPECT_EQ(textureOfPage(), "storyScreen1");
    EXPECT_EQ(story().caption()->text(), Context::langManager().getLang("story_page1"));
    // The comparison above would also pass if both sides held the same wrong text; a phrase from
    // the real caption rules that out.
    EXPECT_NE(story().caption()->text().find("penguin village"), std::string::npos);
    EXPECT_TRUE(story().nextButton()->visible());
    EXPECT_FALSE(story().previousButton()->visible());
    EXPECT_TRUE(story().closeButton()->visible());
    const platform::Rectangle page = story().pageContainer()->getBounds(nullptr);
    EXPECT_NEAR(page.height, AlignUtil::STAGE_HEIGHT, 1) << "the page fills the stage's height";
    EXPECT_NEAR(page.x + page.width / 2, AlignUtil::STAGE_WIDTH / 2.0, 1) << "centred";
    const platform::Rectangle close = story().closeButton()->getBounds(nullptr);
    EXPECT_GT(close.x, AlignUtil::STAGE_WIDTH / 2.0) << "top right";
    EXPECT_LT(close.y, 100);
    EXPECT_FALSE(logged("missing")) << ::testing::PrintToString(console);

    testing::Picture picture = screenshot("story_page1.png");
    ASSERT_GT(picture.width(), 0);
    // Picture pixels per stage unit, used for both axes. In a picture twice the stage's height the
    // scale is 2, and a box at y 300 is looked for at pixel 600.
    const float scale = static_cast<float>(picture.height()) / AlignUtil::STAGE_HEIGHT;
    // The caption's parchment along the bottom, in view, with dark writing on it.
    const platform::Rectangle box = story().caption()->getBounds(nullptr);
    EXPECT_GE(box.x, 0);
    EXPECT_LE(box.right(), AlignUtil::STAGE_WIDTH) << "the caption is in view whole";
    EXPECT_GT(box.y, AlignUtil::STAGE_HEIGHT * 0.75) << "at the bottom";
    const platform::Rectangle parchment{box.x * scale, box.y * scale, box.width * scale, box.height * scale};
    const int paper =
        picture.count(parchment, [](testing::Rgb c) { return c.r > 240 && c.g > 230 && c.b > 200; });
    // The limit is an average of 120 a channel: 100, 110, 120 adds up to 330 and counts as ink,
    // while 130, 120, 115 adds up to 365 and does not. Letters cover little of the parchment, so a
    // fiftieth of it is enough.
    const int ink = picture.count(parchment, [](testing::Rgb c) { return c.sum() < 3 * 120; });
    EXPECT_GT(paper, parchment.width * parchment.height / 2);
    EXPECT_GT(ink, parchment.width * parchment.height / 50) << "the caption is written on it";
}

TEST_F(StoryInTheGame, TheArrowsSlideThePagesAndATurnAskedForDuringASlideIsIgnored) {
    startOnTheMap();
    openFromTheMap();
    // Taken before the first tap, while the page stands still, as the mark for both directions of
    // the slide.
    const float rest = story().restPosition().x;
    tap(*story().nextButton());
    EXPECT_TRUE(story().moving());
    EXPECT_LT(story().pageContainer()->x(), rest) << "the page leaves to the left";
    // Lands while the first slide is still running. Were it obeyed or queued, the page below would
    // be 3.
    tap(*story().nextButton());
    frames(40);
    EXPECT_FALSE(story().moving());
    EXPECT_EQ(story().currentPage(), 2) << "one turn, not two";
    EXPECT_EQ(textureOfPage(), "storyScreen2");
    EXPECT_FLOAT_EQ(story().pageContainer()->x(), rest) << "back at rest";
    EXPECT_TRUE(story().previousButton()->visible());
    EXPECT_TRUE(story().nextButton()->visible());
    screenshot("story_page2.png");

    // Each turn waits for its slide to end, since a tap during a slide is dropped and the loop
    // would stop short. With five pages it taps at 2, 3 and 4 and ends on 5.
    for (int page = story().currentPage(); page < story().pageCount(); ++page) {
        tap(*story().nextButton());
        frames(40);
    }
    EXPECT_EQ(story().currentPage(), story().pageCount());
    EXPECT_FALSE(story().nextButton()->visible()) << "the last page has no way on";
    EXPECT_EQ(story().caption()->text(),
              Context::langManager().getLang("story_page" + std::to_string(story().pageCount())));
    screenshot("story_last_page.png");

    tap(*story().previousButton());
    EXPECT_GT(story().pageContainer()->x(), rest) << "back, the page leaves to the right";
    frames(40);
    EXPECT_EQ(story().currentPage(), story().pageCount() - 1);
    EXPECT_FALSE(logged("missing")) << ::testing::PrintToString(console);
}

TEST_F(StoryInTheGame, EveryWayOutTellsTheAdvertsAndTheNextVisitStartsAtPageOne) {
    startOnTheMap();
    openFromTheMap();
    // Leaves from page 2, so that finding page 1 on the next visit proves a reset.
    tap(*story().nextButton());
    frames(40);
    ASSERT_EQ(story().currentPage(), 2);
    tap(*story().closeButton());
    frames(30);
    EXPECT_EQ(Context::screensManager().currentScreenName(), GameApp::MAP_SCREEN) << "close goes to the map";
    EXPECT_EQ(exits->triggers, (std::vector<std::string>{StoryScreen::EXIT_TRIGGER}));

    openFromTheMap();
    EXPECT_EQ(story().currentPage(), 1) << "every visit starts again";
    EXPECT_FALSE(story().previousButton()->visible());
    // Left another way: a log-out sends the player to the start screen.
    ScreenEvent away(ScreenEvent::CHANGE_SCREEN, {{"screenName", GameApp::START_SCREEN}});
    // Goes past the close button, so the trigger has to come from leaving the screen and not from
    // that button's tap. The list still holds the first exit, hence two entries.
    Context::dispatcher()->dispatchEvent(away);
    frames(30);
    EXPECT_EQ(exits->triggers,
              (std::vector<std::string>{StoryScreen::EXIT_TRIGGER, StoryScreen::EXIT_TRIGGER}));
}

TEST_F(StoryInTheGame, ALanguageChangeRewritesTheCaptionOfThePageInView) {
    startOnTheMap();
    openFromTheMap();
    tap(*story().nextButton());
    frames(40);
    // Changed with the story open and no page turned, so a caption written just on page turns
    // would keep its old language.
    Context::userModel().setLocale("de");
    frames(2);
    EXPECT_EQ(story().currentPage(), 2) << "the page stays";
    EXPECT_NE(story().caption()->text().find("Yeti"), std::string::npos) << story().caption()->text();
    screenshot("story_page2_de.png");
}

// A package whose story atlases hold a single page.
fs::path onePagePackage(const fs::path& where) {
    const fs::path data = fs::path(DROMLY_BINARY_DIR) / "data";
    // A real folder, not a link to the built one: files written through such a link would change
    // the data the other tests use. The target must be new, because create_symlink throws when the
    // name is already taken.
    fs::create_directories(where / "atlases");
    for (const auto& entry : fs::directory_iterator(data))
        if (entry.path().filename() != "atlases")
            fs::create_symlink(entry.path(), where / entry.path().filename());
    for (const auto& entry : fs::directory_iterator(data / "atlases")) {
        const std::string name = entry.path().filename().string();
        // These two are written below. Linked here, they would be opened through the link and the
        // built atlases overwritten.
        if (name != "story1.xml" && name != "story2.xml")
            fs::create_symlink(entry.path(), where / "atlases" / name);
    }
    std::ifstream story1(data / "atlases" / "story1.xml"), story2(data / "atlases" / "story2.xml");
    std::ofstream out1(where / "atlases" / "story1.xml"), out2(where / "atlases" / "story2.xml");
    // Drops whole lines, which relies on each texture having a line of its own. The closing quote
    // in the search keeps longer numbers from matching.
    for (std::string line; std::getline(story1, line);)
        if (line.find("\"storyScreen2\"") == std::string::npos &&
            line.find("\"storyScreen3\"") == std::string::npos)
            out1 << line << "\n";
    for (std::string line; std::getline(story2, line);) {
        // Renames instead of dropping: "storyScreen4" would become "storyCover4". The match begins
        // at the quote, so the 11 letters replaced start one further on, and the loop ends because
        // the new name no longer matches.
        for (std::size_t at; (at = line.find("\"storyScreen")) != std::string::npos;)
            line.replace(at + 1, 11, "storyCover");
        out2 << line << "\n";
    }
    // The output streams close on return, so both atlases are complete before the game reads them.
    return where;
}

TEST_F(StoryInTheGame, AStoryOfOnePageShowsNeitherArrow) {
    startOnTheMap(onePagePackage(folder.path() / "package"));
    openFromTheMap();
    EXPECT_EQ(story().pageCount(), 1);
    EXPECT_EQ(textureOfPage(), "storyScreen1");
    EXPECT_FALSE(story().nextButton()->visible());
    EXPECT_FALSE(story().previousButton()->visible());
    // Called directly, because the hidden arrow offers nothing to tap; the turn itself must also
    // refuse to go past the last page.
    story().next();
    frames(40);
    EXPECT_EQ(story().currentPage(), 1);
    EXPECT_TRUE(story().closeButton()->visible());
}

TEST_F(StoryInTheGame, TheBinaryTurnsToTheSecondPageOnTwoTaps) {
    startOnTheMap();
    // Measured while the map is in view; the arrow is measured later, once the story is open.
    const platform::Rectangle button =
        Context::root().mapScreen()->buttonsBar()->storyButton()->getBounds(nullptr);
    openFromTheMap();
    const platform::Rectangle next = story().nextButton()->getBounds(nullptr);
    // The binary is given the same storage folder, so this game is stopped before the other
    // starts.
    stopGame();

    const fs::path taps = folder.path() / "taps.txt";
    // One tap a line, as x,y@frame, at the button's middle: x 20 and width 60 give 50. The second
    // tap comes 80 frames after the first, and the run ends 80 frames after that, leaving time for
    // the screen change and the slide. The unnamed stream closes at the end of the statement,
    // before the binary reads the file.
    std::ofstream(taps) << "# the story button\n"
                        << button.x + button.width / 2 << "," << button.y + button.height / 2 << "@400\n"
                        << "# the next page\n"
                        << next.x + next.width / 2 << "," << next.y + next.height / 2 << "@480\n";
    const fs::path picture = BUILD / "screenshots" / "story_binary.png";
    fs::create_directories(picture.parent_path());
    const testing::BinaryRun run =
        runBinary("--headless --offline --storage '" + storage.string() + "' --taps '" + taps.string() +
                  "' --frames 560 --screenshot '" + picture.string() + "'");
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.err.find("missing"), std::string::npos) << run.err;
    const testing::Picture shot = testing::readPicture(picture);
    // Page 2 is the stormy night: a dark sky over the top of the window.
    const platform::Rectangle sky{0, 0, static_cast<float>(shot.width()), shot.height() * 0.12f};
    // Counted in the picture's own pixels, so no stage scale is needed. Dark means an average
    // below 110 a channel.
    const int dark = shot.count(sky, [](testing::Rgb c) { return c.sum() < 3 * 110; });
    EXPECT_GT(dark, sky.width * sky.height / 2) << "the second page is in view";
}

}  // namespace
}  // namespace dromly
