// Panels opened by id in the game as `main` starts a headless run: the
// request goes on the bus, the router picks the class and the pop-up layer
// shows it; an id whose panel the game lacks leaves the game usable.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "HeadlessGame.h"
#include "RuntimeServices.h"
#include "core/managers/LayersManager.h"
#include "core/managers/PopUpManager.h"
#include "core/ui/Button.h"
#include "core/utils/LogUtil.h"
#include "platform/display/EventDispatcher.h"
#include "platform/display/Stage.h"
#include "platform/display/Texture.h"
#include "platform/display/TouchPhase.h"
#include "platform/storage/AppStorage.h"
#include "single/Context.h"
#include "single/controller/AutoPopController.h"
#include "single/controller/EventsMap.h"
#include "single/events/MapEvent.h"
#include "single/events/OpenAlertEvent.h"
#include "single/events/OpenPanelEvent.h"
#include "tests/support/GameRunFixture.h"
#include "tests/support/PlainPanel.h"

namespace dromly {
namespace {

using testing::PlainPanel;

// Sends panel requests through the running game and watches what arrives on the panels layer. A
// test first registers a plain panel class for an id where it needs one, then dispatches the
// request or hands over the data of a finished level. The panel is looked up among the layer's
// children, and frames are run to let it slide, close or release events that wait for it. An id
// without a class must add nothing to the layer and leave buttons beneath it working.
class PanelRoutingInTheGame : public testing::GameRunFixture {
protected:
    void SetUp() override {
        // Without the build's package: these panels are the test's own.
        package = AssetsManager::PACKAGE_PATH;
        startGame();
        // Everything below reaches the game through the context, so a start that left none must
        // stop the test here.
        ASSERT_TRUE(Context::hasInstance());
        // These tests are about the other panels.
        withoutTryAgainAlert();
    }

    // The event lives on the stack, which is enough because listeners run inside dispatchEvent.
    // That is also why a panel can be looked for right after this call, before a frame has run.
    void send(const std::string& id) {
        OpenPanelEvent event(id);
        Context::dispatcher()->dispatchEvent(event);
    }
    platform::Sprite& panelsLayer() {
        return *Context::layersManager().getLayer(LayersManager::PANELS_LAYER);
    }
    // The layer also holds the dimmed backdrop, so children are filtered by class. Null means that
    // no plain panel is there, not that the layer is empty.
    std::shared_ptr<PlainPanel> shownPanel() {
        for (const auto& child : panelsLayer().children())
            if (auto panel = std::dynamic_pointer_cast<PlainPanel>(child))
                return panel;
        return nullptr;
    }
    // Goes through the touch processor at stage coordinates instead of calling the button, so
    // anything lying on top would catch the tap. Both phases are queued first and handled in the
    // frames that follow.
    void tap(float x, float y) {
        game->stage().touchProcessor().enqueue(0, platform::TouchPhase::Began, x, y);
        game->stage().touchProcessor().enqueue(0, platform::TouchPhase::Ended, x, y);
        frames(2);
    }
};

TEST_F(PanelRoutingInTheGame, ALivesRequestOnTheBusSlidesItsPanelOntoThePopUpLayer) {
    // The class has to be registered before the request is sent, because the router picks it while
    // the event is being dispatched.
    Context::eventsMap().setPanelClass(OpenPanelEvent::ADD_LIVES_PANEL, EventsMap::shown<PlainPanel>());
    send(OpenPanelEvent::ADD_LIVES_PANEL);
    auto panel = shownPanel();
    ASSERT_NE(panel, nullptr) << "on the panels layer";
    EXPECT_TRUE(panel->visible());
    EXPECT_EQ(Context::popUpManager().panelsNo(), 1);
    EXPECT_EQ(Context::popUpManager().backgroundScreen()->parent(), &panelsLayer()) << "dimmed behind";
    const float stageWidth = game->stage().stageWidth();
    // Read before any further frame runs, as the starting point of the slide; a smaller y later
    // means that the panel went up.
    const float start = panel->y();
    frames(30);
    EXPECT_LT(panel->y(), start) << "it rose from below";
    EXPECT_FLOAT_EQ(panel->alpha(), 1);
    const platform::Rectangle bounds = panel->getBounds(nullptr);
    // The middle of the bounds is compared, not x. On a stage 768 wide the middle should be at
    // 391, give or take half a unit.
    EXPECT_NEAR(bounds.x + bounds.width / 2, stageWidth / 2 + 7, 0.5) << "seven right of centre";

    panel->close();
    frames(30);
    EXPECT_EQ(shownPanel(), nullptr);
    // An empty layer means the backdrop has gone along with the panel.
    EXPECT_EQ(panelsLayer().numChildren(), 0);
}

TEST_F(PanelRoutingInTheGame, APanelTheGameLacksIsReportedOnceAndTheMapStaysUsable) {
    int taps = 0;
    // With its place set below, the button covers x 100 to 220 and y 100 to 160, so the later tap
    // at 160, 130 hits its middle.
    ButtonPtr button = Button::createButton(platform::Texture::empty(120, 60),
                                            [&taps](const Button::Arguments&) { ++taps; });
    button->setX(100);
    button->setY(100);
    Context::layersManager().addChild(button, LayersManager::SCREENS_LAYER);
    // Sent twice on purpose: the console line must still appear just once.
    send(OpenPanelEvent::PROFILE_PANEL);
    send(OpenPanelEvent::PROFILE_PANEL);
    frames(5);
    EXPECT_EQ(std::count(console.begin(), console.end(), "EventsMap,panel not available: profilePanel"), 1);
    EXPECT_EQ(panelsLayer().numChildren(), 0) << "no dim, no panel";
    tap(160, 130);
    EXPECT_EQ(taps, 1) << "the background is not locked";
}

TEST_F(PanelRoutingInTheGame, BackOnTheMapTheLevelEndPanelPopsUpAndTheHouseWaitsForIt) {
    Context::eventsMap().setPanelClass(OpenPanelEvent::LEVEL_END_PANEL, EventsMap::shown<PlainPanel>());
    std::vector<std::string> heard;
    // Both events are heard from before the level's data is handed over, so the list shows their
    // full order.
    for (const auto& type : {MapEvent::BUILD_HOUSE_PREPARE_EVENT, MapEvent::BUILD_HOUSE_EVENT})
        Context::dispatcher()->addEventListener(
            type,
            platform::EventListener([&heard](platform::Event& event) { heard.push_back(event.type()); }));
    const platform::Value summary = {{"levelNo", 3}, {"score", 800}, {"stars", 2}, {"ending", "endSuccess"}};
    // The data is stored first and used by the next call, which opens the panel with it; the panel
    // must receive the same summary.
    AutoPopController::registerGameEndData(summary);
    AutoPopController::showAutoPopElements();
    auto panel = shownPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->given, summary);
    EXPECT_EQ(heard, std::vector<std::string>{MapEvent::BUILD_HOUSE_PREPARE_EVENT});
    // The same 120 frames are enough for the house event once the panel has closed, so its absence
    // here shows that it is held back and not just late.
    frames(120);
    EXPECT_EQ(heard.size(), 1u) << "the house waits while the panel is open";
    panel->close();
    frames(120);
    EXPECT_EQ(heard,
              (std::vector<std::string>{MapEvent::BUILD_HOUSE_PREPARE_EVENT, MapEvent::BUILD_HOUSE_EVENT}));
    EXPECT_EQ(panelsLayer().numChildren(), 0);
}

}  // namespace
}  // namespace dromly
