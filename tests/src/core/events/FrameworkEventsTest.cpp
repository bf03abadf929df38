/*
 * Pins down what the framework's event classes carry: their exact type texts, and which entries of
 * the data given to a constructor reach the event. The tests build an event from a type, optional
 * data and an optional bubbling flag, then read it back through its accessors or through toObject.
 * One test also sends an event through a dispatcher, so the payload is checked from the listener's
 * side. No test leaves state behind for another.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/events/AlertEvent.h"
#include "core/events/GenericEvent.h"
#include "core/events/PanelEvent.h"
#include "core/events/ScreenEvent.h"
#include "core/events/SoundEvent.h"
#include "platform/display/EventDispatcher.h"
#include "tests/support/TypeTexts.h"

namespace dromly {
namespace {

using platform::Value;

// The texts are spelled out here, so a changed constant fails. Their pattern is uneven: ON_CREATE
// reads onPanelCreate, and the bounds event has its class name in front.
TEST(FrameworkEvents, TypeTextsAreTheSystemsOwn) {
    expectTypes({{ScreenEvent::CHANGE_SCREEN, "changeScreen"},
                 {ScreenEvent::LOAD_SCREEN, "loadScreen"},
                 {ScreenEvent::ON_SHOW, "onShow"},
                 {ScreenEvent::SCREEN_READY, "screenReady"},
                 {ScreenEvent::ON_HIDE, "onHide"},
                 {ScreenEvent::RESIZE, "resize"},
                 {ScreenEvent::CONTENT_BOUNDS_ADJUSTED, "ScreenEvent::contentBoundsAdjusted"},
                 {PanelEvent::ON_CREATE, "onPanelCreate"},
                 {PanelEvent::ON_CONTENT_READY, "onContentReady"},
                 {PanelEvent::ON_CLOSE, "onPanelClose"},
                 {PanelEvent::ON_OPEN_TRANSITION_COMPLETE, "onOpenTransitionComplete"},
                 {PanelEvent::ON_CLOSE_TRANSITION_START, "onCloseTransitionStart"},
                 {PanelEvent::PANEL_OPENED, "panelOpened"},
                 {PanelEvent::PANEL_CLOSED, "panelClosed"},
                 {AlertEvent::ON_OK, "onOk"},
                 {AlertEvent::ON_CANCEL, "onCancel"},
                 {AlertEvent::ON_YES, "onYes"},
                 {AlertEvent::ON_NO, "onNo"},
                 {SoundEvent::TOGGLE_MUSIC, "toggleMusic"},
                 {SoundEvent::TOGGLE_SOUNDS, "toggleSounds"},
                 {SoundEvent::PAUSE_SOUNDS, "pauseSounds"},
                 {SoundEvent::UN_PAUSE_SOUNDS, "unPauseSounds"}});
}

TEST(GenericEvent, KeepsTypeAndBubblingAndDropsItsData) {
    GenericEvent event("anything", {{"screenName", "mapScreen"}}, true);
    EXPECT_EQ(event.type(), "anything");
    EXPECT_TRUE(event.bubbles());
    // An empty object, not null, although screenName was passed in; data() on the next line does
    // give null.
    EXPECT_EQ(event.toObject(), Value::object());
    EXPECT_TRUE(event.data().is_null());
    EXPECT_FALSE(GenericEvent("other").bubbles());
}

// A listener on the bus hears the concrete event with its filled payload.
class ScreenListener {
public:
    // An event without a screen name is recorded as "?", so a lost payload shows up in the
    // comparison instead of reading an empty optional.
    void onChange(ScreenEvent& event) { heard.push_back(event.screenName().value_or("?")); }
    std::vector<std::string> heard;
};

TEST(GenericEvent, TravelsThroughADispatcherWithItsPayload) {
    platform::EventDispatcher bus;
    ScreenListener listener;
    bus.addEventListener(ScreenEvent::CHANGE_SCREEN, &listener, &ScreenListener::onChange);
    ScreenEvent event(ScreenEvent::CHANGE_SCREEN, {{"screenName", "mapScreen"}});
    bus.dispatchEvent(event);
    // Comparing the whole list also proves that the listener was called exactly once.
    EXPECT_EQ(listener.heard, std::vector<std::string>{"mapScreen"});
    EXPECT_EQ(event.target(), &bus);
}

TEST(ScreenEvent, WithoutDataEveryFieldHasItsDefault) {
    ScreenEvent event(ScreenEvent::RESIZE);
    EXPECT_EQ(event.screenName(), std::nullopt);
    EXPECT_TRUE(event.initObj().is_null());
    EXPECT_EQ(event.vBoundsCode(), 0);
    EXPECT_EQ(event.hBoundsCode(), 0);
    EXPECT_FALSE(event.bubbles());
}

TEST(ScreenEvent, FillsDeclaredFieldsAndLosesTheRest) {
    ScreenEvent event(
        ScreenEvent::CHANGE_SCREEN,
        {{"screenName", "gameScreen"}, {"initObj", {{"level", 4}}}, {"prize", 10}, {"vBoundsCode", -1.0}});
    EXPECT_EQ(event.type(), "changeScreen");
    EXPECT_EQ(event.screenName(), "gameScreen");
    EXPECT_EQ(event.initObj(), (Value{{"level", 4}}));
    EXPECT_EQ(event.vBoundsCode(), -1);
    // An undeclared name is dropped. The data filled three declared fields, yet four entries come
    // out, so toObject lists a field that was not given as well.
    EXPECT_FALSE(event.toObject().contains("prize"));
    EXPECT_EQ(event.toObject().size(), 4u);
}

TEST(ScreenEvent, TypeAndBubblingAreNeverFilledFromData) {
    // Both entries contradict the constructor: the type argument wins over "resize", and the
    // omitted flag leaves bubbling off despite the true in the data.
    ScreenEvent event(ScreenEvent::ON_SHOW, {{"type", "resize"}, {"bubbles", true}});
    EXPECT_EQ(event.type(), "onShow");
    EXPECT_FALSE(event.bubbles());
}

TEST(PanelEvent, CarriesItsPanelAndBubblesWhenAsked) {
    // Events only hold the panel; an opaque handle shows it is the same one.
    auto owner = std::make_shared<int>(0);
    // The aliasing constructor shares ownership of the int while pointing at it as a Panel. The
    // pointer may be compared but must not be dereferenced, since no Panel exists there.
    std::shared_ptr<Panel> panel(owner, reinterpret_cast<Panel*>(owner.get()));
    PanelEvent event(PanelEvent::ON_CREATE, nullptr, true);
    event.setPanel(panel);
    EXPECT_EQ(event.panel(), panel);
    EXPECT_TRUE(event.bubbles());
    EXPECT_EQ(PanelEvent(PanelEvent::PANEL_OPENED).panel(), nullptr);
}

TEST(PanelEvent, NullPanelInDataLeavesNoPanel) {
    auto owner = std::make_shared<int>(0);
    PanelEvent event(PanelEvent::PANEL_CLOSED);
    event.setPanel(std::shared_ptr<Panel>(owner, reinterpret_cast<Panel*>(owner.get())));
    EXPECT_NE(event.panel(), nullptr);
    // A panel cannot travel in data; a non-null value there leaves it untouched...
    PanelEvent kept(PanelEvent::PANEL_CLOSED, {{"panel", {{"id", 1}}}});
    EXPECT_EQ(kept.panel(), nullptr);
    // ...and an explicit null would clear it, as for any object field.
    EXPECT_EQ(PanelEvent(PanelEvent::PANEL_CLOSED, {{"panel", nullptr}}).panel(), nullptr);
    // This event still holds the panel set above, so a null here means that toObject does not
    // export a held panel.
    EXPECT_TRUE(event.toObject()["panel"].is_null());
}

}  // namespace
}  // namespace dromly
