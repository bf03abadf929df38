// Pop-ups in the assembled application: the shell started as `main` starts
// it, the framework fed with the packaged art, fonts, layout and texts the way
// start-up feeds it, then a generic alert and a tooltip shown and drawn
// through the headless renderer. The picture stays in the build tree
// (screenshots/generic_alert.png).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "ShellFixture.h"
#include "core/events/AlertEvent.h"
#include "core/events/PanelEvent.h"
#include "core/managers/AssetsManager.h"
#include "core/managers/LangManager.h"
#include "core/managers/LayersManager.h"
#include "core/managers/LayoutManager.h"
#include "core/managers/PopUpManager.h"
#include "core/managers/SoundsManager.h"
#include "core/ui/Alert.h"
#include "core/ui/Button.h"
#include "core/ui/ToolTip.h"
#include "platform/audio/NullMixer.h"
#include "platform/display/Quad.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/render/GameWindow.h"
#include "platform/render/TextureLoader.h"
#include "tests/support/TextFit.h"

namespace dromly::testing {
namespace {

using platform::Value;

// Drives the pop-up code inside a started shell and checks it by object state, console lines and
// pixels. The fixture starts the app on a virtual clock, loads art, fonts, layout and texts, and
// has the pop-up defaults built from them, so a test can create an alert straight away. Nothing
// moves between calls: loading, touches and transitions advance only when a test advances the
// clock's frames. The drawing test saves a screenshot, decodes it again and samples it in stage
// coordinates. Much of what the feeding changes is static, so teardown puts it back by hand for
// the tests that follow.
const std::string DATA = std::string(DROMLY_BINARY_DIR) + "/data/";

// Reads a JSON table from the source tree, unlike the art, fonts and sounds, which come from the
// build tree through DATA.
Value sourceTable(const std::string& name) {
    std::ifstream in(std::string(DROMLY_SOURCE_DIR) + "/data/gamedata/" + name + ".json");
    std::stringstream text;
    text << in.rdbuf();
    return Value::parse(text.str());
}

platform::DeviceFacts desktopFacts() {
    platform::DeviceFacts facts;
    facts.osDescription = "Linux 6.1";
    facts.manufacturer = "Debian";
    facts.model = "desktop";
    facts.dotsPerInch = 96;
    return facts;
}

class PopUpsInTheGame : public ShellFixture {
protected:
    // The order matters. The base sets the storage folder, console and HTTP client that the app is
    // built with; the package path must stand before the first context starts the loading chain;
    // the feeding needs the locator which that context makes. A fatal failure in the feeding keeps
    // the test body from running, but TearDown still runs.
    void SetUp() override {
        ShellFixture::SetUp();
        AssetsManager::PACKAGE_PATH = DATA;
        startMobile(desktopFacts(), 450, 800);
        firstContext();
        feedTheFramework();
    }
    // Drops the static alert and texture while the app still exists, since the base teardown
    // destroys it.
    void TearDown() override {
        PopUpManager::GENERIC_ALERT.reset();
        ToolTip::DEFAULT_SCALE9_TEXTURE.reset();
        // Must be written out in full, because the feeding replaces the style: the tooltip test
        // finds font_regular, not this font.
        ToolTip::DEFAULT_STYLE = {
            {"font", "Times New Roman"}, {"size", 14}, {"color", 0}, {"autoScale", false}};
        LayoutManager::LAYOUT_DATA = Value::object();
        platform::TextField::unregisterFont("font_bold");
        platform::TextField::unregisterFont("font_regular");
        AssetsManager::PACKAGE_PATH = ".";
        ShellFixture::TearDown();
    }

    // What start-up gives the framework once the game data and the common
    // assets are in.
    void feedTheFramework() {
        // Set by the load callback, which runs while the clock's frames advance.
        bool loaded = false;
        Context::assetsManager().loadAssets({"/atlases/common.png", "/atlases/common.xml"},
                                            [&] { loaded = true; });
        // Stops at the first frame after the callback has run and gives up after 60, so a load
        // that never ends fails the assertion instead of hanging the test.
        for (int frame = 0; frame < 60 && !loaded; ++frame)
            clock.advanceFrames(1);
        ASSERT_TRUE(loaded);
        ASSERT_TRUE(platform::TextureLoader::loadBitmapFont(DATA + "fonts/font_bold.fnt"));
        ASSERT_TRUE(platform::TextureLoader::loadBitmapFont(DATA + "fonts/font_regular.fnt"));
        // Layout, fonts and texts have to be in place before the two SetupMap calls below, which
        // build the defaults out of them.
        LayoutManager::LAYOUT_DATA = sourceTable("LAYOUT");
        LangManager& lang = Context::langManager();
        lang.loadLangObjects(sourceTable("LOCALES"));
        lang.setLocale("en");
        // What the feeding makes of them.
        SetupMap::setToolTipDefaults();
        SetupMap::buildGenericAlert();
    }

    // A screen stand-in behind the pop-ups: a bright sky, so the dim shows.
    void skyBehind() {
        // Covers the whole stage in one known colour, so the expected dimmed colour can be
        // calculated.
        auto sky = std::make_shared<platform::Quad>(stage().stageWidth(), stage().stageHeight(), SKY);
        Context::layersManager().addChild(sky, LayersManager::SCREENS_LAYER);
    }

    // Taps the middle of the target's stage bounds: a box at (100, 200) sized 80 by 40 is touched
    // at (140, 220). Both phases are queued before any frame runs, and the two frames then let the
    // stage process them.
    void tapAt(const platform::DisplayObject& target) {
        const platform::Rectangle bounds = target.getBounds(nullptr);
        const float x = bounds.x + bounds.width / 2, y = bounds.y + bounds.height / 2;
        stage().touchProcessor().enqueue(0, platform::TouchPhase::Began, x, y);
        stage().touchProcessor().enqueue(0, platform::TouchPhase::Ended, x, y);
        clock.advanceFrames(2);
    }

    // Red 143, green 211, blue 255; the dim check works from the red and blue parts.
    static constexpr unsigned SKY = 0x8fd3ff;
};

// The sum runs from 0 to 765. Thresholds are written as 3 * n, meaning an average of n per
// channel.
struct Rgb {
    int r, g, b;
    int sum() const { return r + g + b; }
};

// Pixels of the picture by stage coordinates.
class Picture {
public:
    // The scale is picture pixels per stage unit: 450 pixels for a stage 900 units wide give 0.5.
    // It reads the member, not the moved-from parameter, which works because _pixels is declared
    // before _scale.
    Picture(platform::ConcreteTexture::Pixels pixels, float stageWidth)
        : _pixels(std::move(pixels)), _scale(_pixels.width / stageWidth) {}

    // Truncates to a pixel and skips the alpha byte. At scale 0.5 and width 450, (20, 40) is pixel
    // (10, 20), at byte (20 * 450 + 10) * 4 = 36040. The point must lie inside the picture.
    Rgb at(float stageX, float stageY) const {
        const int x = static_cast<int>(stageX * _scale), y = static_cast<int>(stageY * _scale);
        const std::size_t i = (static_cast<std::size_t>(y) * _pixels.width + x) * 4;
        return {_pixels.rgba[i], _pixels.rgba[i + 1], _pixels.rgba[i + 2]};
    }
    // How many pixels of a stage rectangle pass the test.
    template <class Test>
    int count(const platform::Rectangle& area, Test test) const {
        int found = 0;
        // One step is one picture pixel in stage units. At scale 0.5 the step is 2, so a 100 by 40
        // area gives 50 * 20 = 1000 samples; an empty area gives 0.
        for (float y = area.y; y < area.bottom(); y += 1 / _scale)
            for (float x = area.x; x < area.right(); x += 1 / _scale)
                found += test(at(x, y)) ? 1 : 0;
        return found;
    }
    int width() const { return _pixels.width; }

private:
    platform::ConcreteTexture::Pixels _pixels;
    float _scale;
};

TEST_F(PopUpsInTheGame, TheStartUpSettingsOfThePopUpsHold) {
    EXPECT_EQ(&Context::popUpManager(), Context::registry().find<PopUpManager>().get());
    // Compared as a double here and as a float on the background screen below; 0.55 and 0.55f are
    // not equal, so each check needs its own literal.
    EXPECT_EQ(PopUpManager::BACKGROUND_SCREEN_ALPHA, 0.55);
    EXPECT_EQ(ToolTip::DEFAULT_PADDING, 10);
    EXPECT_EQ(ToolTip::DEFAULT_PARENT.lock().get(),
              Context::layersManager().getLayer(LayersManager::TOP_LAYER));
    auto alert = Context::popUpManager().createAlert("m", Alert::OK);
    EXPECT_EQ(Context::layersManager().getChildLayer(alert.get()), LayersManager::PANELS_LAYER);
    EXPECT_EQ(Context::popUpManager().backgroundScreen()->alpha(), 0.55f);
}

TEST_F(PopUpsInTheGame, PanelsSoundThroughTheGamesSoundManager) {
    platform::NullMixer mixer;
    // The id is both the name the sound is registered under and the name of its file.
    for (const char* id : {"openPanel", "closePanel"})
        ASSERT_TRUE(Context::soundsManager().loadSound(id, mixer.loadSound(DATA + "sounds/" + id + ".wav")))
            << id;
    PanelOptions options;
    options.transition = PopUpManager::PANEL_FADE;
    // The panel comes from a factory. No frame is advanced in this test, so both sounds must start
    // within the call itself.
    auto panel = Context::popUpManager().createPanel([] { return std::make_shared<Alert>(); }, options);
    EXPECT_TRUE(Context::soundsManager().isPlaying("openPanel"));
    panel->close();
    EXPECT_TRUE(Context::soundsManager().isPlaying("closePanel"));
}

TEST_F(PopUpsInTheGame, AGenericAlertIsDrawnLegiblyOverTheDim) {
    skyBehind();
    LangManager& lang = Context::langManager();
    auto alert = Context::popUpManager().createAlert(lang.getLang("alert_serverError_offline"),
                                                     Alert::OK | Alert::CANCEL,
                                                     lang.getLang("alert_serverError_title"));
    clock.advanceFrames(2);
    // The console has been collecting since SetUp, so a "missing" line from the start-up or the
    // feeding fails this too.
    EXPECT_EQ(
        std::count_if(console.begin(), console.end(),
                      [](const std::string& line) { return line.find("missing") != std::string::npos; }),
        0);

    const auto path = std::filesystem::path(DROMLY_BINARY_DIR) / "screenshots" / "generic_alert.png";
    std::filesystem::create_directories(path.parent_path());
    std::string error;
    ASSERT_TRUE(platform::GameWindow::screenshot(app->framework().stagePtr(), path.string(), error)) << error;
    // Decodes the saved file, so the checks below cover the picture as written to disk.
    auto pixels = platform::TextureLoader::decode(path.string(), false, error);
    ASSERT_TRUE(pixels);
    Picture picture(std::move(*pixels), stage().stageWidth());
    ASSERT_EQ(picture.width(), 450);

    // The dim: the sky beside the alert is darkened to 45 %.
    Rgb dimmed = picture.at(20, 40);
    // A black cover at alpha 0.55 leaves 45 % of the sky: 143 * 0.45 is about 64 and 255 * 0.45
    // about 115. The tolerance of 3 absorbs rounding.
    EXPECT_NEAR(dimmed.r, 0x8f * 0.45, 3);
    EXPECT_NEAR(dimmed.b, 0xff * 0.45, 3);

    // The probes of band and body below are offsets from this box, so they follow the alert if it
    // moves.
    platform::Rectangle support = alert->support()->getBounds(nullptr);
    EXPECT_EQ(support.width, 600);
    EXPECT_NEAR(support.x + support.width / 2, stage().stageWidth() / 2, 1) << "centred";
    // The support: a blue header band over a snowy body.
    Rgb band = picture.at(support.x + 40, support.y + 60);
    EXPECT_GT(band.b, band.r + 60);
    Rgb body = picture.at(support.x + 30, support.y + 250);
    EXPECT_GT(body.sum(), 3 * 215);

    // The title: white letters in the band; the body: dark letters on the snow.
    platform::Rectangle title = alert->txtTitle()->getBounds(nullptr);
    // Ink is counted in picture pixels, not stage units.
    int titleInk = picture.count(title, [](Rgb c) { return c.sum() > 3 * 235; });
    EXPECT_GT(titleInk, 40);
    platform::Rectangle message = alert->txtBody()->getBounds(nullptr);
    int bodyInk = picture.count(message, [](Rgb c) { return c.sum() < 3 * 120; });
    EXPECT_GT(bodyInk, 150);
    // The always-true test counts the samples in the box, so the dark ones must stay under a
    // third: fewer than 500 out of 1500.
    EXPECT_LT(bodyInk, picture.count(message, [](Rgb) { return true; }) / 3) << "letters, not a blot";

    // The buttons: OK then Cancel, green with white labels, side by side.
    const auto& buttons = *alert->buttons();
    // Fatal, because the lines below index both buttons.
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0]->label(), "OK");
    EXPECT_EQ(buttons[1]->label(), "Cancel");
    platform::Rectangle ok = buttons[0]->getBounds(nullptr), cancel = buttons[1]->getBounds(nullptr);
    EXPECT_LT(ok.right(), cancel.x);
    // Lets the button reach up to 10 units into the message box.
    EXPECT_GT(ok.y, message.bottom() - 10) << "below the text";
    EXPECT_LT(cancel.bottom(), support.bottom());
    for (const auto& box : {ok, cancel}) {
        // Close to the left edge at half height, to hit the button's skin and not its label.
        Rgb skin = picture.at(box.x + 14, box.y + box.height / 2);
        EXPECT_GT(skin.g, skin.r + 40);
        // White letters in the middle of the pill, clear of its snow and gloss.
        platform::Rectangle middle(box.x + 60, box.y + 16, box.width - 120, 34);
        EXPECT_GT(picture.count(middle, [](Rgb c) { return c.sum() > 3 * 235; }), 20) << "a label";
    }
}

// Each alert of the game in each offered language: title, message and button
// labels inside their boxes, words whole, at a size that still reads. The
// German and Greek ones (the longest words) stay in the build tree as
// screenshots/alert_<language>_<title key>.png.
TEST_F(PopUpsInTheGame, EveryAlertReadsCleanlyInEveryLanguage) {
    // Title and message are text keys, and buttons is a set of Alert flags joined with |.
    struct Shown {
        const char* title;
        const char* message;
        int32_t buttons;
    };
    const std::vector<Shown> alerts = {
        {"alert_serverError_title", "alert_serverError_offline", Alert::OK | Alert::CANCEL},
        {"alert_serverError_title", "alert_serverError_gameData", Alert::OK},
        {"alert_updateApp_forced_title", "alert_updateApp_forced_body", Alert::OK},
        {"alert_updateApp_soft_title", "alert_updateApp_soft_body", Alert::YES | Alert::NO},
        {"alert_connect_title", "alert_connect_body", Alert::OK | Alert::CANCEL},
        {"alert_noLives_title", "alert_noLives_body", Alert::OK}};
    skyBehind();
    LangManager& lang = Context::langManager();
    // The languages come from the table itself, so one added there is tested without a change
    // here.
    for (const Value& language : sourceTable("LOCALES")) {
        const std::string id = language["id"].get<std::string>();
        // The locale has to change before the generic alert is rebuilt, so that the rebuild
        // happens under the new language.
        lang.setLocale(id);
        SetupMap::buildGenericAlert();
        for (const Shown& shown : alerts) {
            // The "23 hours" text is passed for each row, so one call serves the whole table.
            auto alert = Context::popUpManager().createAlert(
                lang.getLang(shown.message, lang.getLang("timeLeft_hours", 23)), shown.buttons,
                lang.getLang(shown.title));
            clock.advanceFrames(2);
            const std::string where = id + " " + shown.message + ": ";
            // An empty string means the text fits. The number is the smallest acceptable size: 30
            // for titles, 20 for messages, 22 for button labels.
            EXPECT_EQ(textFitProblem(*alert->txtTitle(), 30), "") << where << "title";
            EXPECT_EQ(textFitProblem(*alert->txtBody(), 20), "") << where << "message";
            for (const auto& button : *alert->buttons())
                EXPECT_EQ(textFitProblem(*button->labelField(), 22), "") << where << "button";
            if (id == "de" || id == "el") {
                // Named after the message key, since two alerts share a title key and would
                // overwrite each other's picture.
                const auto path = std::filesystem::path(DROMLY_BINARY_DIR) / "screenshots" /
                                  ("alert_" + id + "_" + shown.message + ".png");
                std::filesystem::create_directories(path.parent_path());
                std::string error;
                EXPECT_TRUE(
                    platform::GameWindow::screenshot(app->framework().stagePtr(), path.string(), error))
                    << error;
            }
            alert->close();
            // Gives the closing time to run before the next alert is shown.
            clock.advanceFrames(30);
        }
    }
    EXPECT_EQ(
        std::count_if(console.begin(), console.end(),
                      [](const std::string& line) { return line.find("missing") != std::string::npos; }),
        0);
}

// The fit check of the test above tells each way a text can fail its box.
TEST_F(PopUpsInTheGame, ATextThatDoesNotReadCleanlyIsToldApart) {
    struct Case {
        const char* what;
        float width, height;
        bool autoScale;
        const char* text;
        const char* problem;
    };
    // Each row is shaped to bring out one outcome. The cut word, for example, has a narrow box of
    // 120 without scaling, but 200 of height, so that lines running over is not what gets
    // reported.
    for (const Case& c :
         {Case{"fits", 300, 60, true, "Neue Version", ""},
          Case{"a word cut", 120, 200, false, "Aktualisieren", "a word is cut"},
          Case{"too many lines", 200, 40, false, "Eine neue Version von Dromly ist da", "overflows"},
          Case{"shrunk away", 60, 30, true, "Verbindung fehlgeschlagen", "shrunk to"}}) {
        // Text starts at size 30 and may shrink to 20, so only a row with scaling on can end as
        // "shrunk to".
        platform::TextField field(c.width, c.height, c.text, "font_bold", 30);
        field.setAutoScale(c.autoScale);
        const std::string problem = textFitProblem(field, 20);
        // The empty case needs its own branch: searching for an empty string succeeds in any text,
        // so a reported problem would pass unnoticed.
        if (std::string(c.problem).empty())
            EXPECT_EQ(problem, "") << c.what;
        else
            EXPECT_NE(problem.find(c.problem), std::string::npos) << c.what << ": " << problem;
    }
}

TEST_F(PopUpsInTheGame, TappingAGenericAlertsButtonAnswersAndRemovesIt) {
    auto alert = Context::popUpManager().createAlert("Sure?", Alert::YES | Alert::NO);
    std::vector<std::string> heard;
    // The type is captured by copy because the loop variable is gone by the time a listener runs;
    // the list is captured by reference.
    for (const auto& type : {AlertEvent::ON_YES, AlertEvent::ON_NO})
        alert->addEventListener(
            type, platform::EventListener([&, type](platform::Event&) { heard.push_back(type); }));
    Context::dispatcher()->addEventListener(
        PanelEvent::PANEL_CLOSED,
        platform::EventListener([&](platform::Event&) { heard.push_back("panelClosed"); }));
    // Index 1 is the No button, as the answer heard below confirms.
    tapAt(*(*alert->buttons())[1]);
    // Checks the order as well: the answer comes before the panel is reported closed, and onYes is
    // not heard at all.
    EXPECT_EQ(heard, (std::vector<std::string>{"onNo", "panelClosed"}));
    // The local pointer keeps the alert readable after its removal.
    EXPECT_TRUE(alert->disposed());
    EXPECT_EQ(Context::popUpManager().panelsNo(), 0);
    EXPECT_EQ(Context::layersManager().numChildren(LayersManager::PANELS_LAYER), 0);
}

TEST_F(PopUpsInTheGame, ATooltipShowsBesideThePointerOnTheTopLayer) {
    auto button = Button::createButton(Context::assetsManager().getTexture("panels/okButton"), {}, "Play");
    button->setX(100);
    button->setY(300);
    Context::layersManager().addChild(button, LayersManager::SCREENS_LAYER);
    Context::popUpManager().assignToolTip(
        std::string("Starts the level"), button,
        {.align = "alignRight-alignBottom", .offset = platform::Point(0, 100)});
    // The point must fall on the button placed at (100, 300), since hovering there is what brings
    // up the tooltip.
    stage().touchProcessor().enqueue(0, platform::TouchPhase::Hover, 200, 330);
    // Enough frames for the tooltip to appear and reach full alpha, which is checked below.
    clock.advanceFrames(20);
    auto tip = Context::popUpManager().getToolTip(button.get());
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->parent(), Context::layersManager().getLayer(LayersManager::TOP_LAYER));
    EXPECT_EQ(tip->x(), 200);
    // The pointer's 330 plus the offset's 100; x stays at 200 because that offset is 0.
    EXPECT_EQ(tip->y(), 430);
    EXPECT_EQ(tip->alpha(), 1);
    auto* text = dynamic_cast<ToolTip&>(*tip).txtTip();
    EXPECT_EQ(text->fontName(), "font_regular");
    // The text box plus the default padding of 10 on both sides.
    EXPECT_FLOAT_EQ(tip->width(), text->boxWidth() + 20);
}

}  // namespace
}  // namespace dromly::testing
