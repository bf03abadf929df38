/*
 * Exercises a TextInput through the stage: taps move the focus, while text and key events are sent
 * to the stage as a whole and reach the input when it has the focus. The fixture logs focus and
 * change events in one list, and a change is logged with the text at that moment, so the tests
 * check order and content together. Elapsed time is simulated for the caret.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "UiFrameFixture.h"
#include "core/ui/TextInput.h"
#include "platform/display/Event.h"
#include "platform/display/EventListener.h"
#include "platform/display/KeyboardEvent.h"
#include "platform/display/TextInputEvent.h"
#include "platform/display/TouchEvent.h"

namespace dromly {
namespace {

using platform::TouchPhase;

// An input of 300 x 40 at (100, 100) of the stage, its events logged.
class TextInputTest : public testing::UiFrameFixture {
protected:
    void SetUp() override {
        UiFrameFixture::SetUp();
        input = std::make_shared<TextInput>(300, 40);
        input->setX(100);
        input->setY(100);
        input->setPrompt("Search");
        stage->addChild(input);
        for (const std::string& type : {platform::Event::CHANGE, TextInput::FOCUS_IN, TextInput::FOCUS_OUT})
            input->addEventListener(
                type, platform::EventListener([this, type](platform::Event&) {
                    // Reading the text inside the listener shows that it is already updated when
                    // CHANGE is sent.
                    log.push_back(type == platform::Event::CHANGE ? type + ":" + input->text() : type);
                }));
    }
    void tapAt(float x, float y) {
        touch(0, TouchPhase::Began, x, y);
        touch(0, TouchPhase::Ended, x, y);
    }
    // Sent to the stage and not to the input, so the text arrives only if the input itself is
    // listening there.
    void type(const std::string& text) {
        platform::TextInputEvent event(text);
        stage->dispatchEvent(event);
    }
    // The character code is 0, so the input has to recognise the key by its key code.
    void press(uint32_t keyCode) {
        platform::KeyboardEvent event(platform::KeyboardEvent::KEY_DOWN, 0, false, false, keyCode);
        stage->dispatchEvent(event);
    }

    std::shared_ptr<TextInput> input;
    std::vector<std::string> log;
};

TEST_F(TextInputTest, ATapGivesTheFocusAndTypedTextGoesToTheEnd) {
    type("x");
    EXPECT_EQ(input->text(), "");  // not focused: the keyboard is someone else's
    tapAt(150, 120);
    EXPECT_TRUE(input->hasFocus());
    type("a");
    type("N");
    type("n");
    EXPECT_EQ(input->text(), "aNn");
    EXPECT_EQ(log, (std::vector<std::string>{"focusIn", "change:a", "change:aN", "change:aNn"}));
}

TEST_F(TextInputTest, BackspaceTakesTheLastCharacterAway) {
    tapAt(150, 120);
    // The last letter takes two bytes in UTF-8. Backspace has to remove both, since taking one
    // would leave a broken character behind.
    type("Zoë");
    log.clear();
    struct Case {
        uint32_t key;
        std::string left;
    };
    // Other keys leave the text alone, DELETE included, because there is nothing after the end of
    // the text to remove. The last backspace meets an empty text.
    for (Case c :
         {Case{platform::KeyboardEvent::BACKSPACE, "Zo"}, Case{'A', "Zo"},
          Case{platform::KeyboardEvent::DELETE, "Zo"}, Case{platform::KeyboardEvent::BACKSPACE, "Z"},
          Case{platform::KeyboardEvent::BACKSPACE, ""}, Case{platform::KeyboardEvent::BACKSPACE, ""}}) {
        press(c.key);
        EXPECT_EQ(input->text(), c.left) << "key " << c.key;
    }
    // A change only when the text changed.
    EXPECT_EQ(log, (std::vector<std::string>{"change:Zo", "change:Z", "change:"}));
}

TEST_F(TextInputTest, ATouchElsewhereTakesTheFocusAway) {
    tapAt(150, 120);
    // The input covers y 100..140, so this touch lands below it.
    tapAt(150, 300);
    EXPECT_FALSE(input->hasFocus());
    type("a");
    press(platform::KeyboardEvent::BACKSPACE);
    EXPECT_EQ(input->text(), "");
    EXPECT_EQ(log, (std::vector<std::string>{"focusIn", "focusOut"}));
    // Tapping it again while focused sends no second focusIn.
    tapAt(150, 120);
    tapAt(160, 120);
    EXPECT_EQ(log, (std::vector<std::string>{"focusIn", "focusOut", "focusIn"}));
}

TEST_F(TextInputTest, ThePromptShowsWhileTheTextIsEmpty) {
    EXPECT_TRUE(input->promptField()->visible());
    EXPECT_EQ(input->promptField()->text(), "Search");
    input->setText("an");
    EXPECT_FALSE(input->promptField()->visible());
    EXPECT_EQ(input->textField()->text(), "an");
    input->setText("");
    EXPECT_TRUE(input->promptField()->visible());
    // Setting the text from code reports a change just as typing does.
    EXPECT_EQ(log, (std::vector<std::string>{"change:an", "change:"}));
    input->setText("");
    // The text was already empty, so setting it again adds no event.
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(TextInputTest, TheCaretBlinksOnlyWhileFocused) {
    EXPECT_FALSE(input->caretShown());
    tapAt(150, 120);
    EXPECT_TRUE(input->caretShown());
    // The caret is shown as soon as the focus arrives and flips after each CARET_BLINK; the 0.05 s
    // carries the clock past the first flip.
    seconds(TextInput::CARET_BLINK + 0.05);
    EXPECT_FALSE(input->caretShown());
    seconds(TextInput::CARET_BLINK);
    EXPECT_TRUE(input->caretShown());
    input->setFocus(false);
    EXPECT_FALSE(input->caretShown());
}

TEST_F(TextInputTest, OneLineKeepsNoControlCharactersAndAtMostItsLimit) {
    // The limit counts characters, not bytes: four accented letters fit although they take eight
    // bytes in UTF-8.
    input->setMaxChars(4);
    tapAt(150, 120);
    // Control characters are dropped before the limit is applied. Cutting to four first would keep
    // the line break and leave just "abc".
    type("ab\ncd\t");
    EXPECT_EQ(input->text(), "abcd");
    type("e");
    EXPECT_EQ(input->text(), "abcd");
    // The limit holds for text set from code as well as for typed text.
    input->setText("ééééé");
    EXPECT_EQ(input->text(), "éééé");
}

TEST_F(TextInputTest, LeavingTheStageDropsTheFocus) {
    tapAt(150, 120);
    stage->removeChild(input.get());
    EXPECT_FALSE(input->hasFocus());
    // The text still goes to the stage, which the input has left, so it must not react.
    type("a");
    EXPECT_EQ(input->text(), "");
}

}  // namespace
}  // namespace dromly
