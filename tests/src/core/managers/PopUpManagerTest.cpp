/*
 * Drives a PopUpManager through opening, placing, dimming, counting and closing panels, and
 * through its generic alert. A test hands over a factory; the manager builds the panel, puts it in
 * its parent and, once createChildren announces the content, opens it, all before createPanel
 * returns. Closing may instead take frames, so tests step the virtual clock and check the state on
 * either side of the last one. Two counts run alongside: panelsNo rises after a locking panel is
 * built, lockingPanelsNo when it opens. Sounds, durations and alert settings are static, so a test
 * sets them before the step that uses them and the fixture's TearDown puts them back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "PopUpFixture.h"
#include "core/events/AlertEvent.h"
#include "core/events/PanelEvent.h"
#include "core/events/ScreenEvent.h"
#include "core/managers/LayoutManager.h"
#include "core/managers/TextureSource.h"
#include "core/ui/Alert.h"
#include "core/ui/Button.h"

namespace dromly::testing {
namespace {

using platform::Point;
using platform::Value;

// Logs what a routed panel lives through, in the order it happens.
class OrderedPanel : public SizedPanel {
public:
    // The listeners are added in the constructor so that they are in place before the manager puts
    // the panel on a layer.
    explicit OrderedPanel(Log& log) : SizedPanel(&log) {
        addEventListener(platform::Event::ADDED, platform::EventListener([this](platform::Event& event) {
                             // Counts only the panel's own arrival, not an event aimed at another
                             // object that reaches this listener.
                             if (event.target() == this)
                                 note(std::string("added ") + (visible() ? "visible" : "invisible"));
                         }));
        // The inner lambda copies type, because the list being looped over is gone by the time the
        // events fire.
        for (const auto& type :
             {PanelEvent::ON_CREATE, PanelEvent::ON_CONTENT_READY, PanelEvent::ON_OPEN_TRANSITION_COMPLETE,
              PanelEvent::ON_CLOSE_TRANSITION_START})
            addEventListener(type, platform::EventListener([this, type](platform::Event&) { note(type); }));
    }

protected:
    // The notes on both sides of the announcement show that opening runs inside
    // announceContentReady, not after createChildren has returned.
    void createChildren() override {
        note("createChildren");
        announceContentReady();
        note("back in createChildren");
    }
};

// A panel that never says its content is ready.
class SilentPanel : public SizedPanel {
protected:
    // Leaving out announceContentReady is the whole point: without it the manager never opens the
    // panel by itself.
    void createChildren() override {}
};

// A panel that chooses its own sounds while it opens.
class OwnSoundsPanel : public SizedPanel {
protected:
    // The first entry is the opening sound, the second the closing one.
    void replaceSounds() override { sounds = std::vector<std::string>{"whoosh", "thud"}; }
};

// A panel that notes the stage resizes it hears of.
class ResizedPanel : public SizedPanel {
public:
    // Raised once for each onResize call, so a test can tell a panel that was told of the resize
    // from one that was merely not moved.
    int resized = 0;

protected:
    void onResize() override { ++resized; }
};

class PopUpManagerTest : public PopUpFixture {
protected:
    // Creates a T through the manager and returns it as a T. The factory holds the arguments by
    // reference, which is enough because it runs before createPanel returns. As forwarding may
    // move from them, it can be run only once.
    template <class T = SizedPanel, class... Args>
    std::shared_ptr<T> open(PanelOptions options, Args&&... args) {
        auto made = manager->createPanel([&] { return std::make_shared<T>(std::forward<Args>(args)...); },
                                         std::move(options));
        // Gives nullptr when createPanel returned nothing or something other than a T.
        return std::dynamic_pointer_cast<T>(made);
    }
    // Relies on the default options, which lock the background and open the panel by themselves. A
    // null transition means that it opens and closes at once.
    std::shared_ptr<SizedPanel> openLocking(Value transition = nullptr) {
        PanelOptions options;
        options.transition = std::move(transition);
        return open(std::move(options));
    }
    // Logs each opened or closed event together with the value panelsNo has at that moment, which
    // shows whether the count changes before or after the event. The log is held by reference and
    // must live as long as such events can arrive.
    void listenOnBus(Log& log) {
        for (const auto& type : {PanelEvent::PANEL_OPENED, PanelEvent::PANEL_CLOSED})
            root->addEventListener(type, platform::EventListener([this, &log, type](platform::Event& event) {
                                       // The cast is to a reference, so an event of another type
                                       // would throw instead of passing unnoticed.
                                       auto& panelEvent = dynamic_cast<PanelEvent&>(event);
                                       log.push_back(type + " panelsNo " +
                                                     std::to_string(manager->panelsNo()) +
                                                     (panelEvent.panel() ? " with panel" : ""));
                                   }));
    }
    bool onLayer(const std::shared_ptr<Panel>& panel) { return panel->parent() == &panelsLayer(); }
};

// Pins the order of a whole opening. The sound handler runs in the middle of it, so it also serves
// as a probe: it records whether the dim, the position and the tween were already in place when
// the sound was asked for.
TEST_F(PopUpManagerTest, OpeningALockingPanelRunsItsStepsInOrder) {
    Log log;
    listenOnBus(log);
    PopUpManager::PANEL_OPEN_SOUND = "openPanel";
    PopUpManager::PANEL_CLOSE_SOUND = "closePanel";
    std::shared_ptr<Panel> opening;
    PopUpManager::SOUNDS_MANAGER = [&](const std::string& id, double) {
        auto order = layerOrder();
        // Exactly two children, with the dim directly below the panel.
        const bool dimBelow = order.size() == 2 && order[0] == dim() && order[1] == opening.get();
        const bool tweening = opening->openTransition && !opening->openTransition->paused();
        const bool placed = opening->x() == (768 - 200) / 2 && opening->y() == (1024 - 100) / 2;
        log.push_back("sound " + id + (dimBelow ? " over the dim" : "") + (placed ? " placed" : "") +
                      (tweening ? " tweening" : ""));
    };
    PanelOptions options;
    options.transition = PopUpManager::PANEL_FADE;
    auto panel = manager->createPanel(
        [&] {
            // Kept in the outer variable as soon as it exists, because the sound handler compares
            // against it before createPanel has returned.
            opening = std::make_shared<OrderedPanel>(log);
            return opening;
        },
        options);
    ASSERT_EQ(panel, opening);
    // The opened event still sees panelsNo 0, since the count is raised only after the panel has
    // been built, and opening happens during that building. Right after createPanel returns it is
    // 1.
    EXPECT_EQ(log, (Log{"added invisible", "onPanelCreate", "createChildren", "onContentReady",
                        "sound openPanel over the dim placed tweening", "panelOpened panelsNo 0 with panel",
                        "back in createChildren"}));
    EXPECT_EQ(manager->panelsNo(), 1);
    EXPECT_EQ(manager->lockingPanelsNo(), 1);
    EXPECT_TRUE(panel->visible());
    EXPECT_EQ(panel->x(), (768 - 200) / 2);
    EXPECT_EQ(panel->y(), (1024 - 100) / 2);
    EXPECT_EQ(panel->alpha(), 0) << "a fade starts from its set";
    log.clear();
    // The default 0.3 s is 18 frames, so 17 must bring nothing and the 18th completes the fade.
    frames(17);
    EXPECT_TRUE(log.empty());
    frame();
    EXPECT_EQ(log, (Log{"onOpenTransitionComplete"}));
    EXPECT_EQ(panel->alpha(), 1);
}

// One row of the closing table. A negative duration leaves the manager's default of 0.3 s in
// force; framesToGo is the number of the frame, counted from close(), on which the panel must be
// gone.
struct CloseCase {
    const char* name;
    Value transition;
    double duration;
    int framesToGo;
};

class PopUpClosing : public PopUpManagerTest, public ::testing::WithParamInterface<CloseCase> {};

// Checks both sides of the last frame: the panel is still on its layer after framesToGo - 1 frames
// and gone after one more. The panel is fully open before it is closed, so the closing runs its
// full course.
TEST_P(PopUpClosing, IsRemovedWhenItsTransitionEnds) {
    const CloseCase& param = GetParam();
    Log log;
    listenOnBus(log);
    auto panel = openLocking(param.transition);
    panel->transitionDuration = param.duration;
    // Tweens are built while opening, so a duration set on a panel that is already open takes
    // effect only through a new opening. The repeated call must not lock the background twice, or
    // the dim would still be up at the end.
    manager->openPanel(panel);  // again, with the duration set
    seconds(param.duration < 0 ? 0.3 : param.duration);
    // Drops the opened events, leaving only what closing causes.
    log.clear();
    panel->close([&] { log.push_back("first callback"); });
    // The later callback replaces the earlier one, so "first callback" must never appear in the
    // log. It runs when the panel is already disposed and before the closed event goes out.
    panel->close([&] { log.push_back("callback, disposed " + std::to_string(panel->disposed())); });
    frames(param.framesToGo - 1);
    EXPECT_TRUE(onLayer(panel)) << param.name;
    EXPECT_EQ(log, (Log{})) << param.name;
    frame();
    EXPECT_FALSE(onLayer(panel)) << param.name;
    EXPECT_EQ(log, (Log{"callback, disposed 1", "panelClosed panelsNo 0 with panel"})) << param.name;
    EXPECT_EQ(dim()->parent(), nullptr);
}

// A single set plays its opening backwards from 95 %: 0.95 s of a one-second opening is 57 frames.
// A pair has a closing tween of its own that runs in full: 60 frames for one second, 18 for 0.3 s.
// A null first half opens without a transition but still closes with one.
INSTANTIATE_TEST_SUITE_P(Transitions, PopUpClosing,
                         ::testing::Values(
                             // 0.285 s of a 0.3 s open played back: the 18th frame.
                             CloseCase{"singleDefault", {{"alpha", 0}}, -1, 18},
                             CloseCase{"singleOneSecond", {{"y", -300}}, 1, 57},
                             CloseCase{"pairOneSecond",
                                       Value::array({{{"x", -50}}, {{"x", 900}, {"alpha", 0}}}), 1, 60},
                             CloseCase{"pairDefault", Value::array({nullptr, {{"alpha", 0}}}), -1, 18}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PopUpManagerTest, ADurationOfOneSecondLastsOneSecondEachWay) {
    int opened = 0, started = 0;
    auto panel = manager->createPanel(
        [&] {
            auto made = std::make_shared<SizedPanel>();
            // Set inside the factory, before the manager opens the panel, so the first tweens
            // already use it and no second opening is needed.
            made->transitionDuration = 1;
            made->addEventListener(PanelEvent::ON_OPEN_TRANSITION_COMPLETE,
                                   platform::EventListener([&](platform::Event&) { ++opened; }));
            made->addEventListener(PanelEvent::ON_CLOSE_TRANSITION_START,
                                   platform::EventListener([&](platform::Event&) { ++started; }));
            return made;
        },
        PanelOptions{.transition =
                         Value::array({PopUpManager::PANEL_SLIDE_TOP, PopUpManager::PANEL_SLIDE_BOTTOM})});
    frames(59);
    EXPECT_EQ(opened, 0);
    frame();
    EXPECT_EQ(opened, 1);
    panel->close();
    // The start of the closing is announced within close() itself, before any frame has passed.
    EXPECT_EQ(started, 1);
    frames(59);
    EXPECT_FALSE(panel->disposed());
    frame();
    EXPECT_TRUE(panel->disposed());
    // The slide ends 100 below the 1024 high stage, at 1124, and the position can still be read
    // after disposal.
    EXPECT_EQ(panel->y(), 1024 + 100);
}

// Sounds go with transitions: both ids are set here, yet a panel without a transition plays
// neither. No frame is run, so everything has to happen within the calls.
TEST_F(PopUpManagerTest, NoTransitionOpensAndClosesAtOnceInSilence) {
    PopUpManager::PANEL_OPEN_SOUND = "openPanel";
    PopUpManager::PANEL_CLOSE_SOUND = "closePanel";
    auto panel = openLocking();
    EXPECT_TRUE(panel->visible());
    EXPECT_EQ(panel->alpha(), 1);
    panel->close();
    EXPECT_TRUE(panel->disposed());
    EXPECT_TRUE(sounds.empty());
}

TEST_F(PopUpManagerTest, APairSlidesInFromOneSideAndOutToTheOther) {
    PopUpManager::PANEL_OPEN_SOUND = "openPanel";
    PopUpManager::PANEL_CLOSE_SOUND = "closePanel";
    auto panel = openLocking(Value::array({PopUpManager::PANEL_SLIDE_LEFT, PopUpManager::PANEL_SLIDE_RIGHT}));
    // The first set of the pair gives the values to come in from, and they are applied while
    // opening, before the first frame.
    EXPECT_EQ(panel->x(), -768);
    EXPECT_EQ(panel->alpha(), 0);
    // The fixture cuts the logged volume to three characters, so "0.0" covers any volume from 0 to
    // just under 0.1.
    EXPECT_EQ(sounds, (Log{"openPanel@0.0"}));
    seconds(0.3);
    EXPECT_EQ(panel->x(), 284);
    EXPECT_EQ(panel->alpha(), 1);
    panel->close();
    frames(17);
    // With one frame left the panel is past the stage's right edge at 768 but has not yet reached
    // 868.
    EXPECT_GT(panel->x(), 800);
    frame();
    EXPECT_TRUE(panel->disposed());
    EXPECT_EQ(panel->x(), 768 + 100);
    EXPECT_EQ(panel->alpha(), 0);
    EXPECT_EQ(sounds, (Log{"openPanel@0.0", "closePanel@0.0"}));
}

// The opening slide has not moved yet when the closing one takes over, so the panel has to end at
// the closing set's place and not be left at -768.
TEST_F(PopUpManagerTest, APairClosedBeforeItsFirstFrameStillLeavesAndGoes) {
    auto panel = openLocking(Value::array({PopUpManager::PANEL_SLIDE_LEFT, PopUpManager::PANEL_SLIDE_RIGHT}));
    panel->close();
    seconds(0.3);
    // One frame beyond the 0.3 s of the closing slide, so the check does not depend on the exact
    // frame of removal.
    frame();
    EXPECT_TRUE(panel->disposed());
    EXPECT_EQ(panel->x(), 768 + 100) << "out to the right";
    EXPECT_EQ(panelsLayer().numChildren(), 0);
}

// After 3 of 18 frames the ease-out has covered 1 - (5/6)², about 31 % of the way to 462, or 141.
// Closing puts the tween at 95 % of its time, where 1 - 0.05² gives 460.8, and plays it back from
// there.
TEST_F(PopUpManagerTest, ClosingWhileComingInJumpsTo95PercentAndGoesBack) {
    auto panel = openLocking(Value{{"y", 0}});
    const float centred = (1024 - 100) / 2;
    frames(3);
    EXPECT_LT(panel->y(), centred * 0.9f);
    panel->close();
    // 95 % of a quadratic ease-out.
    EXPECT_NEAR(panel->y(), centred * (1 - 0.05 * 0.05), 0.01);
    frame();
    EXPECT_LT(panel->y(), centred * (1 - 0.05 * 0.05));
    // With the frame above this makes 17, just short of the 17.1 frames that 0.285 s takes.
    frames(16);
    EXPECT_FALSE(panel->disposed()) << "0.285 s back: the 18th frame";
    frame();
    EXPECT_TRUE(panel->disposed());
}

TEST_F(PopUpManagerTest, PanelSoundsAreItsOwnWhenItChoosesThem) {
    PopUpManager::PANEL_OPEN_SOUND = "openPanel";
    PopUpManager::PANEL_CLOSE_SOUND = "closePanel";
    struct Case {
        Value transition;
        Log expected;
    };
    // With a single set both of the panel's own sounds are used. With a pair only the opening one
    // is, and closing plays the shared default. No frame is run, so both sounds must come straight
    // from the opening and the close() call.
    for (const auto& [transition, expected] :
         {Case{PopUpManager::PANEL_FADE, {"whoosh@0.0", "thud@0.0"}},
          Case{Value::array({PopUpManager::PANEL_FADE, PopUpManager::PANEL_FADE}),
               {"whoosh@0.0", "closePanel@0.0"}}}) {
        sounds.clear();
        PanelOptions options;
        options.transition = transition;
        auto panel = open<OwnSoundsPanel>(options);
        panel->close();
        EXPECT_EQ(sounds, expected) << transition.dump();
    }
}

// Two ways to silence: no handler at all, which must not stop the panel from closing, and empty
// ids, which must not reach the handler.
TEST_F(PopUpManagerTest, NoSoundManagerOrEmptySoundsAreSilent) {
    PopUpManager::SOUNDS_MANAGER = nullptr;
    PopUpManager::PANEL_OPEN_SOUND = "openPanel";
    PopUpManager::PANEL_CLOSE_SOUND = "closePanel";
    auto panel = openLocking(PopUpManager::PANEL_FADE);
    panel->close();
    seconds(0.3);
    EXPECT_TRUE(panel->disposed());
    PopUpManager::SOUNDS_MANAGER = [this](const std::string& id, double) { sounds.push_back(id); };
    PanelOptions options;
    options.transition = PopUpManager::PANEL_FADE;
    // Empty ids given in the options win over the shared defaults, which are still set at this
    // point.
    options.sounds = std::vector<std::string>{"", ""};
    open(options)->close();
    EXPECT_TRUE(sounds.empty());
}

TEST_F(PopUpManagerTest, PlacementFollowsCentringFittingAndOffsets) {
    struct Case {
        const char* name;
        bool center;
        bool fit;
        std::optional<Point> offsets;
        float width, height;
        Point at;
        float scale;
    };
    // A 1536 by 1024 panel on the 768 by 1024 stage is fitted with scale 768 / 1536 = 0.5,
    // becoming 768 by 512, so y is (1024 - 512) / 2 = 256. Smaller panels are not enlarged.
    // Offsets are added to the centred place, 284 + 10 = 294, but without centring they are the
    // place itself.
    for (const auto& c :
         {Case{"centred", true, true, std::nullopt, 200, 100, {284, 462}, 1},
          Case{"centred with offsets", true, true, Point(10, -20), 200, 100, {294, 442}, 1},
          Case{"larger, fitted", true, true, std::nullopt, 1536, 1024, {0, 256}, 0.5},
          Case{"larger, only centred", true, false, std::nullopt, 1536, 1024, {-384, 0}, 1},
          Case{"not centred, at its offsets", false, true, Point(30, 40), 200, 100, {30, 40}, 1},
          Case{"not centred, stays", false, true, std::nullopt, 200, 100, {5, 6}, 1}}) {
        PanelOptions options;
        options.centerOnScreen = c.center;
        options.fitToScreen = c.fit;
        options.offsets = c.offsets;
        auto panel = manager->createPanel(
            [&] {
                auto made = std::make_shared<SizedPanel>(nullptr, c.width, c.height);
                // A starting place unlike any expected result, so the last case shows that the
                // panel was really left where it was.
                made->setX(5);
                made->setY(6);
                return made;
            },
            options);
        EXPECT_EQ(panel->x(), c.at.x) << c.name;
        EXPECT_EQ(panel->y(), c.at.y) << c.name;
        EXPECT_EQ(panel->scaleX(), c.scale) << c.name;
        // Takes the panel off its layer and out of the counts before the next case.
        manager->removePanel(panel);
    }
}

// One dim serves all locking panels. It moves up under each new one and drops back under the next
// as soon as the top one starts to close, so a remains usable while b is still fading.
TEST_F(PopUpManagerTest, TheDimLiesUnderTheNewestLockingPanel) {
    auto a = openLocking();
    auto b = openLocking(PopUpManager::PANEL_FADE);
    EXPECT_EQ(layerOrder(), (std::vector<platform::DisplayObject*>{a.get(), dim(), b.get()}));
    EXPECT_EQ(manager->lockingPanelsNo(), 2);
    EXPECT_EQ(dim()->alpha(), 0.5f);
    EXPECT_EQ(dim()->width(), 768);
    EXPECT_TRUE(dim()->touchable());
    manager->closePanel(b);
    // B slides out above until it is gone.
    EXPECT_EQ(layerOrder(), (std::vector<platform::DisplayObject*>{dim(), a.get(), b.get()}));
    // Both counts fall when the closing starts, not when the panel is removed.
    EXPECT_EQ(manager->lockingPanelsNo(), 1);
    EXPECT_EQ(manager->panelsNo(), 1);
    seconds(0.3);
    EXPECT_EQ(layerOrder(), (std::vector<platform::DisplayObject*>{dim(), a.get()}));
}

TEST_F(PopUpManagerTest, TheDimTakesTheTouchesMeantForWhatLiesBelow) {
    auto below = std::make_shared<platform::Quad>(768, 1024);
    int touched = 0;
    below->addEventListener(platform::TouchEvent::TOUCH,
                            platform::EventListener([&](platform::Event&) { ++touched; }));
    layers.addChild(below, LayersManager::SCREENS_LAYER);
    openLocking();
    // The point (10, 10) lies outside the centred panel, so it is the dim that has to stop the
    // touch and not the panel.
    touch(1, platform::TouchPhase::Began, 10, 10);
    touch(1, platform::TouchPhase::Ended, 10, 10);
    EXPECT_EQ(touched, 0);
}

// Only locking panels are counted and closed. The counts and the dim go at once, while the fading
// panels themselves need their 0.3 s, and the loose panel stays open.
TEST_F(PopUpManagerTest, CloseAllPanelsClosesEveryLockingOne) {
    auto loose = open(PanelOptions{.lockBackground = false});
    std::vector<std::shared_ptr<SizedPanel>> locking;
    for (int i = 0; i < 3; ++i)
        locking.push_back(openLocking(PopUpManager::PANEL_FADE));
    EXPECT_EQ(manager->panelsNo(), 3);
    manager->closeAllPanels();
    EXPECT_EQ(manager->panelsNo(), 0);
    EXPECT_EQ(manager->lockingPanelsNo(), 0);
    EXPECT_EQ(dim()->parent(), nullptr);
    seconds(0.3);
    for (const auto& panel : locking)
        EXPECT_TRUE(panel->disposed());
    EXPECT_FALSE(loose->disposed());
}

// Surplus removals must be ignored, both before a dim was ever shown and after the count is back
// at 0.
TEST_F(PopUpManagerTest, TheLockCountNeverGoesBelowZero) {
    manager->removeBackgroundScreen();
    EXPECT_EQ(manager->lockingPanelsNo(), 0);
    manager->addBackgroundScreen();
    manager->removeBackgroundScreen();
    manager->removeBackgroundScreen();
    EXPECT_EQ(manager->lockingPanelsNo(), 0);
    EXPECT_EQ(dim()->parent(), nullptr);
    // Had the surplus removal taken the count to -1, this call would only bring it back to 0
    // instead of locking again.
    manager->addBackgroundScreen();
    EXPECT_EQ(dim()->parent(), &panelsLayer());
}

// The lookup goes by the panel's dynamic type, so asking for a base class finds a subclass too.
// Non-locking panels are never found.
TEST_F(PopUpManagerTest, GetPanelFindsOnlyOpenLockingPanels) {
    class Special : public SizedPanel {};
    auto loose = open<Special>(PanelOptions{.lockBackground = false});
    EXPECT_EQ(manager->getPanel<Special>(), nullptr);
    // The fade keeps the panel on its layer after close(), so the last check shows that a closing
    // panel is skipped even though it is still there.
    auto special = open<Special>(PanelOptions{.transition = PopUpManager::PANEL_FADE});
    EXPECT_EQ(manager->getPanel<Special>(), special);
    EXPECT_EQ(manager->getPanel<SizedPanel>(), special) << "a subclass counts";
    EXPECT_EQ(manager->getPanel<Alert>(), nullptr);
    special->close();
    EXPECT_EQ(manager->getPanel<Special>(), nullptr) << "closing";
}

TEST_F(PopUpManagerTest, ANonLockingPanelNeitherDimsNorCounts) {
    auto loose = open(PanelOptions{.lockBackground = false});
    EXPECT_TRUE(loose->visible());
    EXPECT_EQ(manager->panelsNo(), 0);
    EXPECT_EQ(manager->lockingPanelsNo(), 0);
    // The dim is made only when first needed, so with no locking panel so far there is none at
    // all.
    EXPECT_EQ(dim(), nullptr);
    manager->removePanel(loose);
    EXPECT_TRUE(loose->disposed());
}

// Shows the two counts apart: a panel counts in panelsNo once it is created, but locks the
// background only when it opens.
TEST_F(PopUpManagerTest, APanelThatNeverAnnouncesStaysHiddenButCounts) {
    auto silent = open<SilentPanel>({});
    EXPECT_FALSE(silent->visible());
    EXPECT_EQ(manager->panelsNo(), 1);
    EXPECT_EQ(manager->lockingPanelsNo(), 0);
    EXPECT_EQ(dim(), nullptr);
}

TEST_F(PopUpManagerTest, WithoutAutoOpenAPanelWaitsForOpenPanel) {
    // The panel announces its content as usual; without autoOpen that announcement does not open
    // it.
    auto waiting = open(PanelOptions{.autoOpen = false});
    EXPECT_FALSE(waiting->visible());
    EXPECT_EQ(manager->lockingPanelsNo(), 0);
    manager->openPanel(waiting);
    EXPECT_TRUE(waiting->visible());
    EXPECT_EQ(manager->lockingPanelsNo(), 1);
}

// Passing false asks for a close without removal: the lock is released at once and the panel is
// hidden after the fade, but it stays alive and in panelsNo, ready for another openPanel.
TEST_F(PopUpManagerTest, ClosedWithoutRemovalItHidesAndStaysCounted) {
    auto panel = openLocking(PopUpManager::PANEL_FADE);
    seconds(0.3);
    manager->closePanel(panel, false);
    EXPECT_EQ(manager->lockingPanelsNo(), 0);
    seconds(0.3);
    EXPECT_FALSE(panel->visible());
    EXPECT_FALSE(panel->disposed());
    EXPECT_EQ(manager->panelsNo(), 1);
    manager->openPanel(panel);
    EXPECT_TRUE(panel->visible());
    EXPECT_EQ(manager->lockingPanelsNo(), 1);
    // Opening again starts a fresh fade from 0 rather than carrying on from the finished one.
    EXPECT_EQ(panel->alpha(), 0) << "new tweens";
}

// On the 100 by 300 stage the 200 by 100 panel gets scale 0.5 and becomes 100 by 50, so y is (300
// - 50) / 2 + 10 = 135; the offset itself is not scaled. Only locking panels are placed again, so
// the loose one keeps its x.
TEST_F(PopUpManagerTest, OnAResizeOpenPanelsArePlacedAgain) {
    auto resized = open<ResizedPanel>(PanelOptions{.offsets = Point(0, 10), .fitToScreen = false});
    auto loose = open(PanelOptions{.lockBackground = false});
    const float looseX = loose->x();
    EXPECT_EQ(resized->scaleX(), 1);
    AlignUtil::setStageSize(100, 300);
    // Changing the stage size moves nothing by itself; the manager acts on this event from the
    // root.
    root->dispatchEventWith(ScreenEvent::RESIZE);
    EXPECT_EQ(resized->resized, 1);
    EXPECT_EQ(resized->scaleX(), 0.5f) << "fitted, whatever it asked for";
    EXPECT_EQ(resized->x(), 0);
    EXPECT_EQ(resized->y(), (300 - 50) / 2 + 10);
    EXPECT_EQ(loose->x(), looseX);
    EXPECT_EQ(dim()->width(), 100);

    // Without resize support nothing moves.
    PopUpManager fixed(&layers, *root, tweener, LayersManager::PANELS_LAYER, false);
    auto still = fixed.createPanel([] { return std::make_shared<ResizedPanel>(); });
    const float stillX = still->x();
    AlignUtil::setStageSize(1000, 1000);
    root->dispatchEventWith(ScreenEvent::RESIZE);
    EXPECT_EQ(std::dynamic_pointer_cast<ResizedPanel>(still)->resized, 0);
    EXPECT_EQ(still->x(), stillX);
}

// The slides are worked out from the 768 by 1024 stage: one full stage size away to the left or
// top, and 100 beyond the edge to the right or bottom, as in 768 + 100 = 868.
TEST_F(PopUpManagerTest, PresetsComeFromTheStageAtTheFirstSetUp) {
    EXPECT_EQ(PopUpManager::PANEL_SLIDE_TOP, (Value{{"y", -1024}, {"alpha", 0}}));
    EXPECT_EQ(PopUpManager::PANEL_SLIDE_BOTTOM, (Value{{"y", 1124}, {"alpha", 0}}));
    EXPECT_EQ(PopUpManager::PANEL_SLIDE_LEFT, (Value{{"x", -768}, {"alpha", 0}}));
    EXPECT_EQ(PopUpManager::PANEL_SLIDE_RIGHT, (Value{{"x", 868}, {"alpha", 0}}));
    EXPECT_EQ(PopUpManager::PANEL_SLIDE_TOP_NO_ALPHA, (Value{{"y", -1024}}));
    EXPECT_EQ(PopUpManager::PANEL_SLIDE_BOTTOM_NO_ALPHA, (Value{{"y", 1124}}));
    EXPECT_EQ(PopUpManager::PANEL_FADE, (Value{{"alpha", 0}}));
    AlignUtil::setStageSize(100, 100);
    // The presets are static and filled once, so a later manager on a smaller stage leaves -1024
    // in place instead of writing -100. Whichever manager comes first decides them for all.
    PopUpManager later(&layers, *root, tweener);
    EXPECT_EQ(PopUpManager::PANEL_SLIDE_TOP, (Value{{"y", -1024}, {"alpha", 0}}));
}

// The constructor needs somewhere to put panels and throws when it finds nowhere: a null layers
// manager, a null container or a layer that does not exist. The casts on nullptr pick which
// constructor is meant.
TEST_F(PopUpManagerTest, ARootIsNeeded) {
    struct Case {
        const char* name;
        std::function<void()> make;
    };
    // Has just three layers, so asking it for layer 5 finds nothing.
    LayersManager threeLayers(root.get(), 3);
    for (const auto& c :
         {Case{"no layers manager",
               [&] { PopUpManager(static_cast<LayersManager*>(nullptr), *root, tweener); }},
          Case{
              "no container",
              [&] { PopUpManager(static_cast<platform::DisplayObjectContainer*>(nullptr), *root, tweener); }},
          Case{"no such layer", [&] { PopUpManager(&threeLayers, *root, tweener, 5); }}}) {
        try {
            c.make();
            // Reached only if nothing was thrown. It records the failure without ending the test,
            // so the other cases still run.
            ADD_FAILURE() << c.name;
        } catch (const std::invalid_argument& error) {
            EXPECT_STREQ(error.what(), "Invalid layers manager parent") << c.name;
        }
    }
    // A plain container does as well as a layers manager; panels then become its direct children.
    PopUpManager inContainer(root.get(), *root, tweener);
    auto panel = inContainer.createPanel([] { return std::make_shared<SizedPanel>(); });
    EXPECT_EQ(panel->parent(), root.get());
}

TEST_F(PopUpManagerTest, APanelGoesIntoTheParentItIsGiven) {
    auto holder = std::make_shared<platform::Sprite>();
    layers.addChild(holder, LayersManager::TOP_LAYER);
    auto panel = open(PanelOptions{.parent = holder.get()});
    EXPECT_EQ(panel->parent(), holder.get());
    EXPECT_EQ(dim()->parent(), &panelsLayer()) << "the dim stays on the panels layer";
}

TEST_F(PopUpManagerTest, BadInputIsLoggedAndShowsNothing) {
    // The factory does run here, but a Sprite is not a Panel. A missing factory is reported with
    // the same words.
    EXPECT_EQ(manager->createPanel([] { return std::make_shared<platform::Sprite>(); }), nullptr);
    EXPECT_EQ(manager->createPanel(nullptr), nullptr);
    EXPECT_EQ(layerOrder().size(), 0u);
    EXPECT_EQ(console, (Log{"PopUpManager,not a panel", "PopUpManager,not a panel"}));
    console.clear();

    // Each property is judged on its own: x is a known number and moves, colour is unknown, and
    // alpha is known but not a number. The last two are logged and left out.
    auto odd = openLocking(Value{{"x", 0}, {"colour", 3}, {"alpha", "half"}});
    EXPECT_EQ(odd->x(), 0) << "what it knows still moves";
    EXPECT_EQ(console, (Log{"PopUpManager,transition property not moved,colour",
                            "PopUpManager,transition property not moved,alpha"}));
    console.clear();
    // A transition that is neither a set nor a pair is logged whole, and the panel gets no opening
    // tween.
    auto number = openLocking(Value(7));
    EXPECT_EQ(console, (Log{"PopUpManager,transition is neither a set nor a pair,7"}));
    EXPECT_EQ(number->openTransition, nullptr);
}

// If the second call released the lock again, the count would fall to 0 and the dim would vanish
// while a is still open. The repeated call must also leave the callback from the first one in
// place, to run exactly once.
TEST_F(PopUpManagerTest, ClosingTwiceReleasesTheDimOnce) {
    auto a = openLocking();
    auto b = openLocking(PopUpManager::PANEL_FADE);
    int callbacks = 0;
    b->close([&] { ++callbacks; });
    manager->closePanel(b);
    EXPECT_EQ(console, (Log{"PopUpManager,panel closing already"}));
    EXPECT_EQ(manager->lockingPanelsNo(), 1);
    EXPECT_EQ(dim()->parent(), &panelsLayer()) << "A is still dimmed behind";
    seconds(0.3);
    EXPECT_TRUE(b->disposed());
    EXPECT_EQ(callbacks, 1);
    // By now b is disposed, which is reported in other words than a closing still under way. The
    // lock held by a is again untouched.
    manager->closePanel(b);
    EXPECT_EQ(console.back(), "PopUpManager,closing a panel that is not shown");
    EXPECT_EQ(manager->lockingPanelsNo(), 1);
}

// With its tweens killed, no end of a transition would ever arrive to remove the panel. So close()
// has to remove it there and then, with no frame run.
TEST_F(PopUpManagerTest, APanelWhoseTweensSomeoneKilledStillCloses) {
    auto panel = openLocking(Value::array({PopUpManager::PANEL_FADE, PopUpManager::PANEL_FADE}));
    tweener.killTweensOf(static_cast<platform::DisplayObject*>(panel.get()));
    panel->close();
    EXPECT_TRUE(panel->disposed());
    EXPECT_EQ(manager->lockingPanelsNo(), 0);
}

// Removal without a close before it must still give back what opening took: the place in both
// counts and the dim.
TEST_F(PopUpManagerTest, RemovingALockingPanelDirectlyReleasesItsPlace) {
    auto panel = openLocking();
    manager->removePanel(panel);
    EXPECT_TRUE(panel->disposed());
    EXPECT_EQ(manager->panelsNo(), 0);
    EXPECT_EQ(manager->lockingPanelsNo(), 0);
    EXPECT_EQ(dim()->parent(), nullptr);
}

// The close comes while createPanel is still building the panel, before it would be counted. The
// count must not be raised afterwards for a panel that is already on its way out.
TEST_F(PopUpManagerTest, APanelThatClosesWhileBuildingIsNotCounted) {
    class Hasty : public SizedPanel {
    protected:
        void createChildren() override {
            announceContentReady();
            close();
        }
    };
    auto hasty = open<Hasty>(PanelOptions{.transition = PopUpManager::PANEL_FADE});
    EXPECT_EQ(manager->panelsNo(), 0);
    seconds(0.3);
    EXPECT_TRUE(hasty->disposed());
}

TEST_F(PopUpManagerTest, ThePanelsCloseButtonClosesItThroughTheManager) {
    struct Shelf : TextureSource {
        platform::TexturePtr getTexture(const std::string&) override {
            return platform::Texture::empty(40, 40);
        }
    } shelf;
    // This holds the address of a local, which is why it is set back to null at the end of the
    // test.
    Panel::ASSETS_MANAGER = &shelf;
    LayoutManager::LAYOUT_DATA = Value::parse(R"({"Framed": {"closeButton": {"x": 150, "y": 0}}})");
    class Framed : public SizedPanel {
    protected:
        void createChildren() override {
            createCommonChildren("Framed");
            announceContentReady();
        }
    };
    auto framed = open<Framed>({});
    ASSERT_NE(framed->closeButton(), nullptr);
    const platform::Rectangle button = framed->closeButton()->getBounds(nullptr);
    // The button's texture is 40 by 40, so 20 in from its corner is the middle.
    touch(1, platform::TouchPhase::Began, button.x + 20, button.y + 20);
    touch(1, platform::TouchPhase::Ended, button.x + 20, button.y + 20);
    EXPECT_TRUE(framed->disposed());
    EXPECT_EQ(manager->panelsNo(), 0);
    // Both are static and would otherwise carry over into later tests.
    Panel::ASSETS_MANAGER = nullptr;
    LayoutManager::LAYOUT_DATA = Value::object();
}

// The generic alert, as the game data would set it up.
class GenericAlertTest : public PopUpManagerTest {
protected:
    void SetUp() override {
        PopUpManagerTest::SetUp();
        PopUpManager::GenericAlertRecord settings;
        settings.supportTexture = platform::Texture::empty(100, 100);
        settings.supportGrid = platform::Rectangle(40, 40, 20, 20);
        settings.titleStyle = TextStyle(Value{{"width", 400}, {"height", 40}});
        settings.messageStyle = TextStyle(Value{{"y", 60}, {"width", 400}, {"height", 100}});
        settings.buttonTexture = platform::Texture::empty(120, 50);
        settings.buttonLabelStyle = TextStyle(Value{{"size", 20}});
        settings.okButton = "OK";
        settings.cancelButton = "Cancel";
        settings.yesButton = "Yes";
        settings.noButton = "No";
        settings.buttonsGap = 20;
        settings.buttonsOffset = Point(0, -10);
        PopUpManager::GENERIC_ALERT = settings;
        LayoutManager::LAYOUT_DATA =
            Value::parse(R"({"GenericAlert": {"support": {"width": 400, "height": 300}}})");
        // Set on the stored record, because the local settings were already copied into it.
        PopUpManager::GENERIC_ALERT->supportLayout = "GenericAlert.support";
    }
    // Clears only the layout data set above; the alert settings are reset by the fixture further
    // up.
    void TearDown() override {
        LayoutManager::LAYOUT_DATA = Value::object();
        PopUpManagerTest::TearDown();
    }

    // Returns the labels in the order the alert holds its buttons, with an empty string for a
    // button that has none.
    static std::vector<std::string> labels(const Alert& alert) {
        std::vector<std::string> shown;
        for (const auto& button : *alert.buttons())
            shown.push_back(button->label().value_or(""));
        return shown;
    }
    // Taps the middle of the target. The bounds are read before the first touch, because the tap
    // may dispose of the target.
    void tap(platform::DisplayObject& target) {
        const platform::Rectangle bounds = target.getBounds(nullptr);
        const float x = bounds.x + bounds.width / 2, y = bounds.y + bounds.height / 2;
        touch(1, platform::TouchPhase::Began, x, y);
        touch(1, platform::TouchPhase::Ended, x, y);
    }
};

TEST_F(GenericAlertTest, ButtonsFollowTheBitsInTheirOrder) {
    struct Case {
        int32_t bits;
        std::vector<std::string> expected;
    };
    // The order shown is fixed as OK, Cancel, Yes, No, however the bits are combined: NO | CANCEL
    // still gives Cancel first. 15 sets all four bits, and 0 gives an alert without buttons.
    for (const auto& [bits, expected] :
         {Case{Alert::OK | Alert::YES, {"OK", "Yes"}}, Case{Alert::NO | Alert::CANCEL, {"Cancel", "No"}},
          Case{15, {"OK", "Cancel", "Yes", "No"}}, Case{0, {}}}) {
        auto alert = manager->createAlert("m", bits);
        EXPECT_EQ(labels(*alert), expected) << bits;
        manager->removePanel(alert);
    }
}

// The layout's support of 400 by 300 sets the alert's size, so it is centred at (184, 362), and an
// offset of (5, 7) moves it to (189, 369). It opens without a transition, hence the silence even
// with sounds set.
TEST_F(GenericAlertTest, ItOpensAtOnceCentredOverTheDim) {
    PopUpManager::PANEL_OPEN_SOUND = "openPanel";
    PopUpManager::PANEL_CLOSE_SOUND = "closePanel";
    auto alert = manager->createAlert("Are you sure?", Alert::OK, std::string("Question"));
    EXPECT_TRUE(alert->visible());
    EXPECT_EQ(alert->alpha(), 1);
    EXPECT_EQ(alert->txtTitle()->text(), "Question");
    EXPECT_EQ(alert->txtBody()->text(), "Are you sure?");
    EXPECT_EQ(alert->x(), (768 - 400) / 2);
    EXPECT_EQ(alert->y(), (1024 - 300) / 2);
    EXPECT_EQ(layerOrder(), (std::vector<platform::DisplayObject*>{dim(), alert.get()}));
    EXPECT_EQ(manager->panelsNo(), 1);
    EXPECT_TRUE(sounds.empty());
    auto moved = manager->createAlert("m", Alert::OK, std::nullopt, Point(5, 7));
    EXPECT_EQ(moved->x(), (768 - 400) / 2 + 5);
    EXPECT_EQ(moved->y(), (1024 - 300) / 2 + 7);
    EXPECT_EQ(moved->txtTitle(), nullptr) << "no title given";
}

TEST_F(GenericAlertTest, TappingYesAnswersOnTheAlertAndRemovesItAtOnce) {
    Log log;
    listenOnBus(log);
    auto alert = manager->createAlert("m", Alert::OK | Alert::YES);
    // ON_OK is listened for as well, so a wrong answer, or a second one, would show up in the log.
    for (const auto& type : {AlertEvent::ON_OK, AlertEvent::ON_YES})
        alert->addEventListener(type, platform::EventListener([&, type](platform::Event& event) {
                                    log.push_back(type + (event.bubbles() ? " bubbling" : "") +
                                                  (alert->disposed() ? " disposed" : ""));
                                }));
    log.clear();
    // Index 1 is Yes, since OK comes first in the fixed order.
    tap(*(*alert->buttons())[1]);
    // The answer goes out while the alert is still alive and does not bubble; only then is the
    // alert closed and the closed event sent.
    EXPECT_EQ(log, (Log{"onYes", "panelClosed panelsNo 0 with panel"}));
    EXPECT_TRUE(alert->disposed());
    EXPECT_EQ(dim()->parent(), nullptr);
}

// Two missing textures give a single log line. The alert then does without its support, but the
// message and the button labels must still be there.
TEST_F(GenericAlertTest, MissingTexturesAreLoggedAndTheWordsStillShow) {
    PopUpManager::GENERIC_ALERT->supportTexture = nullptr;
    PopUpManager::GENERIC_ALERT->buttonTexture = nullptr;
    auto alert = manager->createAlert("Still here", Alert::OK);
    EXPECT_EQ(console, (Log{"PopUpManager,generic alert without its textures"}));
    EXPECT_EQ(alert->support(), nullptr);
    EXPECT_EQ(alert->txtBody()->text(), "Still here");
    EXPECT_EQ(labels(*alert), (std::vector<std::string>{"OK"}));
    EXPECT_TRUE(alert->visible());
}

// It throws before anything is built, so neither an alert nor a dim is left on the layer.
TEST_F(GenericAlertTest, WithoutSettingsItRefuses) {
    PopUpManager::GENERIC_ALERT.reset();
    try {
        manager->createAlert("m", Alert::OK);
        ADD_FAILURE() << "no error";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "GENERIC_ALERT not set");
    }
    EXPECT_EQ(layerOrder().size(), 0u);
}

}  // namespace
}  // namespace dromly::testing
