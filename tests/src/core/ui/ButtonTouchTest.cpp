/*
 * Sends simulated touches to a button and checks both the state it takes and what it reports.
 * Sounds, action calls, change events and trigger events go into one log, so comparing it checks
 * their order as well as their presence. A press runs from Began through any moves to Ended, and a
 * drag too far in between cancels it. Hovering, disabling, toggling and disposing are then tried
 * against that sequence.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "UiStage.h"
#include "core/ui/Button.h"
#include "platform/display/Texture.h"

namespace dromly {
namespace {

using platform::TouchPhase;
using platform::Value;

// A 100 x 40 button at (100, 100) on the stage, logging what it does.
class ButtonTouchTest : public testing::UiStage {
protected:
    // The base setup runs first, and the sound player is in place before a test creates its
    // button. The volume is logged as a whole percentage, so 0.5 reads as 50.
    void SetUp() override {
        UiStage::SetUp();
        Button::DEFAULT_SOUNDS_MANAGER = [this](const std::string& id, double volume) {
            log.push_back("sound " + id + " " + std::to_string(static_cast<int>(volume * 100)));
        };
    }
    // The listeners go on before the button reaches the stage, so the log covers it from its first
    // touch.
    ButtonPtr place(ButtonPtr b) {
        b->setX(100);
        b->setY(100);
        b->addEventListener(platform::Event::TRIGGERED, platform::EventListener([this](platform::Event&) {
                                log.push_back("triggered");
                            }));
        b->addEventListener(platform::Event::CHANGE,
                            platform::EventListener([this](platform::Event&) { log.push_back("change"); }));
        stage->addChild(b);
        return b;
    }
    // Each argument is written as JSON text, so a string appears in the log with its quotes.
    ButtonPtr normal() {
        return place(Button::createButton(up, [this](const Button::Arguments& args) {
            std::string entry = "action";
            for (const Value& arg : args)
                entry += " " + arg.dump();
            log.push_back(entry);
        }));
    }
    ButtonPtr toggle() {
        return place(Button::createToggleButton(
            up, selected, [this](const Button::Arguments&) { log.push_back("action"); }));
    }
    // The default point is the middle of the unscaled button. No hover comes first, so the press
    // starts from whatever state the button is in.
    void tap(float x = 150, float y = 120) {
        touch(TouchPhase::Began, x, y);
        touch(TouchPhase::Ended, x, y);
    }

    platform::TexturePtr up = platform::Texture::empty(100, 40);
    // The same size as the up texture but a separate object, so the tests tell them apart by
    // pointer.
    platform::TexturePtr selected = platform::Texture::empty(100, 40);
    std::vector<std::string> log;
};

TEST_F(ButtonTouchTest, HoverPressReleaseRunTheActionThenTrigger) {
    ButtonPtr b = normal();
    b->setActionParams({7, "seven"});
    b->setVolume(0.5);
    EXPECT_EQ(b->currentState(), Button::UP_STATE);

    touch(TouchPhase::Hover, 150, 120);
    EXPECT_EQ(b->currentState(), Button::OVER_STATE);
    EXPECT_TRUE(stage->touchProcessor().handCursor());
    touch(TouchPhase::Began, 150, 120);
    EXPECT_EQ(b->currentState(), Button::DOWN_STATE);
    // The sound belongs to the press; the action and the trigger wait for the release.
    EXPECT_EQ(log, (std::vector<std::string>{"sound buttonSound 50"}));
    touch(TouchPhase::Moved, 160, 125);
    EXPECT_EQ(b->currentState(), Button::DOWN_STATE);
    touch(TouchPhase::Ended, 160, 125);
    EXPECT_EQ(b->currentState(), Button::UP_STATE);
    EXPECT_EQ(log, (std::vector<std::string>{"sound buttonSound 50", "action 7 \"seven\"", "triggered"}));

    // The pointer stays over it: the next hover brings "over" back; leaving drops it.
    touch(TouchPhase::Hover, 161, 125);
    EXPECT_EQ(b->currentState(), Button::OVER_STATE);
    touch(TouchPhase::Hover, 10, 10);
    EXPECT_EQ(b->currentState(), Button::UP_STATE);
    // Hovering in and out changes the state but adds nothing to the three entries of the press.
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(ButtonTouchTest, APressDraggedBeyondTheMarginIsCancelledForGood) {
    struct Case {
        float dragX;
        float releaseX;
        bool triggers;
    };
    // The button spans x 100..200; the margin is 50 on every side.
    const std::vector<Case> cases = {
        {250, 250, true},   // exactly at the margin, released there
        {251, 150, false},  // one unit beyond, then back inside
        {49, 49, false},    // beyond on the left
        {60, 60, true},     // within on the left
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dragX);
        log.clear();
        // Removes the previous case's button and disposes it, so it cannot take the touches meant
        // for the next one.
        stage->removeChildren(0, -1, true);
        ButtonPtr b = normal();
        touch(TouchPhase::Began, 150, 120);
        touch(TouchPhase::Moved, c.dragX, 120);
        // Crossing the margin cancels at once, before the release.
        EXPECT_EQ(b->currentState(), c.triggers ? Button::DOWN_STATE : Button::UP_STATE);
        // For the second case this move returns to the inside of the button, which must not revive
        // the cancelled press.
        touch(TouchPhase::Moved, c.releaseX, 120);
        touch(TouchPhase::Ended, c.releaseX, 120);
        // A cancelled press still logged its sound, so the log has a last entry in every case.
        EXPECT_EQ(log.back() == "triggered", c.triggers);
        EXPECT_EQ(b->currentState(), Button::UP_STATE);
    }
}

TEST_F(ButtonTouchTest, TheMarginIsMeasuredOnTheStageAroundTheScaledButton) {
    ButtonPtr b = normal();
    // The right edge is now at 300 and the limit at 350. A margin that grew with the scale would
    // put it at 400, and the move to 351 would still count as inside.
    b->setScale(2);  // spans x 100..300 on the stage
    touch(TouchPhase::Began, 150, 120);
    touch(TouchPhase::Moved, 349, 120);
    EXPECT_EQ(b->currentState(), Button::DOWN_STATE);
    touch(TouchPhase::Moved, 351, 120);
    EXPECT_EQ(b->currentState(), Button::UP_STATE);
}

TEST_F(ButtonTouchTest, KeepDownOnRollOutCompletesAReleaseAnywhere) {
    ButtonPtr b = normal();
    b->setKeepDownOnRollOut(true);
    touch(TouchPhase::Began, 150, 120);
    // Far outside the usual margin, which ends at x 250 and y 190.
    touch(TouchPhase::Moved, 390, 290);
    EXPECT_EQ(b->currentState(), Button::DOWN_STATE);
    touch(TouchPhase::Ended, 390, 290);
    EXPECT_EQ(log.back(), "triggered");
}

// Disabling stops states, sounds, actions and triggers, while the raw handler still gets the
// events.
TEST_F(ButtonTouchTest, ADisabledButtonHearsOnlyItsRawTouch) {
    ButtonPtr b = normal();
    std::vector<std::string> raw;
    b->setRawTouch([&](platform::TouchEvent& event, Button& button) {
        // A null touch means that the pointer is no longer on the button, which marks the leaving
        // event.
        raw.push_back(button.currentState() + (event.getTouch(button) ? "" : " left"));
    });
    b->setIsEnabled(false);
    EXPECT_EQ(b->currentState(), Button::DISABLED_STATE);
    EXPECT_FALSE(b->useHandCursor());
    touch(TouchPhase::Hover, 150, 120);
    EXPECT_FALSE(stage->touchProcessor().handCursor());
    tap();
    touch(TouchPhase::Hover, 151, 120);
    touch(TouchPhase::Hover, 10, 10);
    EXPECT_EQ(b->currentState(), Button::DISABLED_STATE);
    EXPECT_TRUE(log.empty());
    // Five events: the first hover, the two halves of the tap, the second hover and the leave.
    EXPECT_EQ(raw, (std::vector<std::string>{"disabledState", "disabledState", "disabledState",
                                             "disabledState", "disabledState left"}));

    // Enabling brings back the hand cursor and the up state, and a tap completes again.
    b->setIsEnabled(true);
    EXPECT_TRUE(b->useHandCursor());
    EXPECT_EQ(b->currentState(), Button::UP_STATE);
    tap();
    EXPECT_EQ(log.back(), "triggered");
}

TEST_F(ButtonTouchTest, AToggleTapFlipsTheSelectionBetweenChangeAndTrigger) {
    ButtonPtr b = toggle();
    touch(TouchPhase::Hover, 150, 120);
    EXPECT_EQ(b->currentState(), Button::OVER_STATE);
    touch(TouchPhase::Began, 150, 120);
    EXPECT_EQ(b->currentState(), Button::DOWN_STATE);
    touch(TouchPhase::Ended, 150, 120);
    EXPECT_TRUE(b->isSelected());
    EXPECT_EQ(b->currentState(), Button::SELECTED_UP_STATE);
    // The change event comes before the action, so an action that reads the selection finds it
    // already flipped.
    EXPECT_EQ(log, (std::vector<std::string>{"sound buttonSound 100", "change", "action", "triggered"}));
    auto* skin = dynamic_cast<platform::Image*>(b->support().get());
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->texture(), selected);

    touch(TouchPhase::Hover, 150, 121);
    EXPECT_EQ(b->currentState(), Button::SELECTED_OVER_STATE);
    touch(TouchPhase::Began, 150, 121);
    EXPECT_EQ(b->currentState(), Button::SELECTED_DOWN_STATE);
    // Dragged away, a selected press falls back to its selected up form.
    touch(TouchPhase::Moved, 390, 290);
    EXPECT_EQ(b->currentState(), Button::SELECTED_UP_STATE);
    touch(TouchPhase::Ended, 390, 290);
    // The cancelled press must not flip the selection, which leaves the button selected for the
    // tap below.
    EXPECT_TRUE(b->isSelected());

    log.clear();
    tap();
    EXPECT_FALSE(b->isSelected());
    EXPECT_EQ(b->currentState(), Button::UP_STATE);
    // The image fetched earlier is still the one in use; switching the selection swaps its texture
    // and does not replace the object.
    EXPECT_EQ(skin->texture(), up);
    EXPECT_EQ(log, (std::vector<std::string>{"sound buttonSound 100", "change", "action", "triggered"}));
}

TEST_F(ButtonTouchTest, SelectionBySettersAndOnlyOnToggles) {
    ButtonPtr t = toggle();
    // This setter changes the selection without a change event, whereas setIsSelected reports one
    // when the value really changes.
    t->setSelected(true);
    EXPECT_TRUE(t->isSelected());
    EXPECT_EQ(t->currentState(), Button::SELECTED_UP_STATE);
    EXPECT_TRUE(log.empty());
    t->setIsSelected(true);  // unchanged: nothing
    EXPECT_TRUE(log.empty());
    t->setIsSelected(false);
    EXPECT_EQ(log, (std::vector<std::string>{"change"}));
    EXPECT_EQ(t->currentState(), Button::UP_STATE);

    // A disabled toggle selected by a caller shows its selected up form.
    t->setIsEnabled(false);
    t->setIsSelected(true);
    EXPECT_EQ(t->currentState(), Button::SELECTED_UP_STATE);
    // Selecting moved the button out of its disabled look, so disabling it again picks the
    // disabled form that fits the selection.
    t->setIsEnabled(false);
    EXPECT_EQ(t->currentState(), Button::SELECTED_DISABLED_STATE);

    log.clear();
    ButtonPtr n = normal();
    // Neither setter has an effect on a button that is not a toggle.
    n->setIsSelected(true);
    n->setSelected(true);
    EXPECT_FALSE(n->isSelected());
    EXPECT_EQ(n->currentState(), Button::UP_STATE);
    EXPECT_TRUE(log.empty());
}

TEST_F(ButtonTouchTest, TheClickSoundNeedsAPlayerAndAnId) {
    ButtonPtr b = normal();
    b->setSound("");
    touch(TouchPhase::Began, 150, 120);
    touch(TouchPhase::Ended, 150, 120);
    EXPECT_EQ(log, (std::vector<std::string>{"action", "triggered"}));

    log.clear();
    b->setSound("pop");
    // The id is set by now, so the missing player alone has to keep the press silent.
    b->setSoundManager(nullptr);
    tap();
    EXPECT_EQ(log, (std::vector<std::string>{"action", "triggered"}));
}

TEST_F(ButtonTouchTest, AnActionThatDisposesItsButtonEndsTheTapQuietly) {
    ButtonPtr b = normal();
    // The test's own pointer keeps the button object alive while its action disposes it.
    b->setAction([&](const Button::Arguments&) {
        log.push_back("action");
        b->dispose();
    });
    tap();
    // Nothing follows the action: a disposed button must not go on to send its trigger event.
    EXPECT_EQ(log, (std::vector<std::string>{"sound buttonSound 100", "action"}));
    EXPECT_TRUE(b->disposed());
    // A few more frames would bring out any work still waiting on the disposed button.
    frames(5);
}

TEST_F(ButtonTouchTest, UnknownStatesAreTheUpState) {
    ButtonPtr b = normal();
    // Starts from the down state, so that ending in up is a real change and not just an ignored
    // call.
    b->changeState(Button::DOWN_STATE);
    b->changeState("pressedHard");
    EXPECT_EQ(b->currentState(), Button::UP_STATE);
    EXPECT_EQ(Button::knownState(""), Button::UP_STATE);
    EXPECT_EQ(Button::knownState(Button::SELECTED_DISABLED_STATE), Button::SELECTED_DISABLED_STATE);
}

}  // namespace
}  // namespace dromly
