/*
 * Puts a RadioGroup over three real toggle buttons on a stage and checks which tab ends up
 * selected and in what order the notifications arrive. The tabs' CHANGE listeners and the group's
 * callback write to one shared log, so a test can compare how they interleave. The listeners are
 * attached in SetUp, before a test builds its group, and so they also catch what the constructor
 * does. Taps go through the stage's touch handling, which makes a tab's touchable flag matter.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "UiStage.h"
#include "core/ui/Button.h"
#include "core/ui/RadioGroup.h"
#include "platform/display/Texture.h"

namespace dromly {
namespace {

using platform::TouchPhase;

// Three tabs side by side at y 0..40: tab i spans x 100 i .. 100 i + 90.
class RadioGroupTest : public testing::UiStage {
protected:
    void SetUp() override {
        UiStage::SetUp();
        for (int i = 0; i < 3; ++i) {
            ButtonPtr tab = Button::createToggleButton(platform::Texture::empty(90, 40),
                                                       platform::Texture::empty(90, 40));
            tab->setX(100.0f * i);
            tab->addEventListener(platform::Event::CHANGE,
                                  platform::EventListener([this, i](platform::Event&) {
                                      log.push_back("change " + std::to_string(i));
                                  }));
            stage->addChild(tab);
            tabs.push_back(tab);
        }
    }
    // Hits the centre of the tab: 45 of its 90 units across and 20 of 40 down, so tab 2 is touched
    // at x 245.
    void tapTab(int i) {
        touch(TouchPhase::Began, 100.0f * i + 45, 20);
        touch(TouchPhase::Ended, 100.0f * i + 45, 20);
    }
    std::vector<bool> selection() const {
        std::vector<bool> out;
        for (const ButtonPtr& tab : tabs)
            out.push_back(tab->isSelected());
        return out;
    }
    // The callback captures the fixture, which outlives the groups the tests create as locals.
    RadioGroup::OnChange record() {
        return [this] { log.push_back("onChange"); };
    }

    std::vector<ButtonPtr> tabs;
    std::vector<std::string> log;
};

TEST_F(RadioGroupTest, TheInitialSelectionIsQuietAndATapSelectsExclusively) {
    RadioGroup group(tabs, record(), 1);
    EXPECT_EQ(group.selectedIndex(), 1);
    EXPECT_EQ(selection(), (std::vector<bool>{false, true, false}));
    // The tab announces its own change even during construction; it is the group's callback that
    // stays silent for the initial selection.
    EXPECT_EQ(log, (std::vector<std::string>{"change 1"}));
    // The selected member is made untouchable, which is how a second tap is kept from toggling it
    // off.
    EXPECT_FALSE(tabs[1]->touchable());

    log.clear();
    tapTab(2);
    EXPECT_EQ(group.selectedButton(), tabs[2]);
    EXPECT_EQ(selection(), (std::vector<bool>{false, false, true}));
    // The tapped tab flips itself first; the group then deselects the others
    // in order, calling back when it reaches the selected one.
    EXPECT_EQ(log, (std::vector<std::string>{"change 2", "change 1", "onChange"}));
    EXPECT_TRUE(tabs[1]->touchable());
    EXPECT_FALSE(tabs[2]->touchable());
}

TEST_F(RadioGroupTest, ASelectedMemberCannotBeTappedOff) {
    RadioGroup group(tabs, record(), 0);
    log.clear();
    tapTab(0);
    EXPECT_TRUE(tabs[0]->isSelected());
    EXPECT_TRUE(log.empty());
    tapTab(1);
    EXPECT_EQ(selection(), (std::vector<bool>{false, true, false}));
    EXPECT_TRUE(tabs[0]->touchable());
    tapTab(0);
    EXPECT_EQ(group.selectedIndex(), 0);
    // The tap on the already selected tab adds nothing, so the two calls come from the taps on tab
    // 1 and then tab 0.
    EXPECT_EQ(std::count(log.begin(), log.end(), "onChange"), 2);
}

TEST_F(RadioGroupTest, TheCallbackRunsBeforeLaterMembersAreDeselected) {
    RadioGroup group(tabs, {}, 2);
    std::vector<bool> seen;
    group.setOnChange([&] { seen = selection(); });
    group.setSelectedIndex(0);
    // The group walks its list in order and calls back at index 0, so tab 2 still reads as
    // selected inside the callback. Code run from there must not count on the selection being
    // exclusive yet.
    EXPECT_EQ(seen, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(selection(), (std::vector<bool>{true, false, false}));
}

TEST_F(RadioGroupTest, IndexOutsideTheListSelectsNothing) {
    RadioGroup none(tabs, record(), -1);
    EXPECT_EQ(none.selectedButton(), nullptr);
    EXPECT_EQ(none.selectedIndex(), -1);
    // With three tabs, 3 is the first index past the end; like -1 it is ignored without an event.
    none.setSelectedIndex(3);
    none.setSelectedIndex(-1);
    EXPECT_EQ(selection(), (std::vector<bool>{false, false, false}));
    EXPECT_TRUE(log.empty());
    none.setSelectedButton(tabs[1]);
    EXPECT_EQ(log, (std::vector<std::string>{"change 1", "onChange"}));
}

TEST_F(RadioGroupTest, OnlyNewTogglesJoin) {
    ButtonPtr plain = Button::createButton(platform::Texture::empty(90, 40));
    // Of the five entries two join: the plain button is no toggle, null is skipped and the second
    // tabs[0] is a duplicate. That leaves tabs[1] at index 1.
    RadioGroup group({tabs[0], plain, nullptr, tabs[0], tabs[1]});
    EXPECT_EQ(group.numButtons(), 2);
    EXPECT_EQ(group.getButtonAt(1), tabs[1]);
    EXPECT_EQ(group.getButtonAt(2), nullptr);
    EXPECT_EQ(group.getButtonAt(-1), nullptr);
    // The initial index points into the list given, plain buttons included.
    RadioGroup byList({plain, tabs[2]}, {}, 1);
    // Index 1 of the given list is tabs[2], although it is the first button to join.
    EXPECT_EQ(byList.selectedButton(), tabs[2]);
}

TEST_F(RadioGroupTest, RemovingAMemberStopsListeningButKeepsTheSelection) {
    RadioGroup group(tabs, record(), 0);
    group.removeButton(tabs[0]);
    EXPECT_EQ(group.selectedButton(), tabs[0]);
    // The selected button is remembered apart from the member list, so it survives removal while
    // its index can no longer be found.
    EXPECT_EQ(group.selectedIndex(), -1);
    group.removeButtonAt(5);
    group.removeButton(nullptr);
    EXPECT_EQ(group.numButtons(), 2);
    // The remaining members are tabs[1] and tabs[2], so index 1 now means tabs[2].
    group.removeButtonAt(1);
    EXPECT_EQ(group.numButtons(), 1);
    log.clear();
    tapTab(2);  // no longer a member: it toggles on its own
    EXPECT_EQ(log, (std::vector<std::string>{"change 2"}));
    tapTab(1);
    // The group deselects its members alone, so the two removed tabs stay selected next to tab 1.
    EXPECT_EQ(selection(), (std::vector<bool>{true, true, true}));
}

TEST_F(RadioGroupTest, DisabledMembersAreLeftAsTheyAre) {
    RadioGroup group(tabs, record(), 0);
    tabs[2]->setSelected(true);
    tabs[2]->setIsEnabled(false);
    group.setSelectedIndex(1);
    EXPECT_EQ(selection(), (std::vector<bool>{false, true, true}));
    // Selecting a disabled member selects nothing and deselects the rest.
    group.setSelectedButton(tabs[2]);
    EXPECT_EQ(selection(), (std::vector<bool>{false, false, true}));
    // The refused selection leaves the remembered button at tabs[1], even though that tab has just
    // been deselected.
    EXPECT_EQ(group.selectedButton(), tabs[1]);
}

TEST_F(RadioGroupTest, MembersOutlivingTheGroupTapSafely) {
    { RadioGroup group(tabs, record(), 0); }
    tapTab(1);
    EXPECT_EQ(selection(), (std::vector<bool>{true, true, false}));
    EXPECT_EQ(std::count(log.begin(), log.end(), "onChange"), 0);
}

TEST_F(RadioGroupTest, ACallbackMayEndTheGroup) {
    auto group = std::make_unique<RadioGroup>(tabs, nullptr, 0);
    // The callback destroys the group while it is still handling the tap, so the group may not
    // touch its own state after calling back.
    group->setOnChange([&] { group.reset(); });
    tapTab(1);
    EXPECT_EQ(group, nullptr);
    EXPECT_TRUE(tabs[1]->isSelected());
}

}  // namespace
}  // namespace dromly
