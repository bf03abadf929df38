// What the chameleon and time-bomb cubes show when the board draws itself:
// the chameleon's body follows its colour and stays behind while only its
// clip flies to an open chameleon goal; a time bomb's counter shows its
// moves and pulses red at the last one.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/display/TextField.h"
#include "platform/value/Value.h"
#include "single/board/objects/AbstractBlockChameleon.h"
#include "single/board/objects/AbstractBlockTimeBomb.h"
#include "single/board/runtime/GafClipPort.h"
#include "tests/src/single/board/EngineFixture.h"

namespace dromly::testing {
namespace {

using Id = GameObjectId;

// Plays small levels with a view attached, so that objects have real clips to inspect. The tests
// fetch an object from its cell, trigger a change directly or with a tap, and compare the picture,
// clip or text field it then shows.
class ColourCubesOnStageTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        withView();
    }
    // With two colours a chameleon showing 1 can change to nothing but 2, which makes the result
    // predictable. A bomb timer of 2 puts the bomb one tap away from its last move.
    static platform::Value colors() { return {{"objectTypes", {1, 2}}, {"movesBombTimer", 2}}; }
    static std::shared_ptr<platform::TextField> counterOf(const AbstractGameObject& bomb) {
        const auto* picture = dynamic_cast<const GafClipPort*>(bomb.image());
        if (!picture)
            return nullptr;
        // The text field sits inside a clip nested in the picture. If the picture is of another
        // kind or either part is absent the result is null, so the caller asserts on it before
        // use.
        auto face = picture->clip()->nestedClip(AbstractBlockTimeBomb::BOMB_CLIP);
        return face ? face->textField(AbstractBlockTimeBomb::TIMER_TEXT) : nullptr;
    }
    static std::string pictureOf(const AbstractGameObject& object) {
        const auto* picture = dynamic_cast<const GafClipPort*>(object.image());
        return picture ? picture->name() : "";
    }
};

TEST_F(ColourCubesOnStageTest, AChameleonsBodyFollowsItsColourUnderItsRimAndEyes) {
    playLevel({"521 2", "2 1"}, {{Id::OBJECT_TOY_CHAMELEON_CUBE_COMMON, 3}}, 10, colors());
    auto chameleon =
        std::dynamic_pointer_cast<AbstractBlockChameleon>(GameFieldView::getObjectFromCell(0, 0));
    // A failed cast also leaves the pointer null, so this one assertion covers a wrong object in
    // the cell as well as undrawn parts.
    ASSERT_TRUE(chameleon && chameleon->animation() && chameleon->image());
    EXPECT_EQ(pictureOf(*chameleon), "dy_block001");
    EXPECT_TRUE(chameleon->image()->visible()) << "the cube shows under the clip";
    EXPECT_EQ(chameleon->animation()->name(), AbstractBlockChameleon::CLIP);
    chameleon->forceChangeColor();
    EXPECT_EQ(pictureOf(*chameleon), "dy_block002");
    EXPECT_TRUE(chameleon->image()->visible());
    // No frame has run since the call, so the new body and the start of the change sequence must
    // both be in place at once.
    EXPECT_EQ(chameleon->animation()->currentSequence(), AbstractBlockChameleon::CHANGE_SEQUENCE);

    chameleon->prepareForDirty();
    EXPECT_FALSE(chameleon->image()->visible()) << "only the clip flies to the open goal";
}

TEST_F(ColourCubesOnStageTest, AChameleonLeavingWithoutAnOpenTokenGoalFliesWhole) {
    // The goal asks for red cubes and not for chameleons, so the same call that hides the body in
    // the test above leaves it visible here.
    playLevel({"521 2", "2 1"}, {{GameConsts::OBJECT_COLOR_RED, 3}}, 10, colors());
    GameObjectPtr chameleon = GameFieldView::getObjectFromCell(0, 0);
    chameleon->prepareForDirty();
    EXPECT_TRUE(chameleon->image()->visible());
}

TEST_F(ColourCubesOnStageTest, TheCounterShowsTheMovesAndPulsesRedAtTheLast) {
    playLevel({"1 1 2 2", "2 2 1 1", "1 2 503 2", "2 1 2 1"}, {{Id::OBJECT_TOY_TIME_BOMB_COMMON, 3}}, 10,
              colors());
    settle();
    GameObjectPtr bomb = GameFieldView::getObjectFromCell(2, 2);
    std::shared_ptr<platform::TextField> counter = counterOf(*bomb);
    ASSERT_TRUE(counter) << "the picture holds bomb.txtTimer";
    EXPECT_EQ(counter->text(), "2");
    const float restX = counter->x();
    // The tap hits the pair of 1s in the top left corner, away from the bomb's column. It spends
    // one move, which takes the counter from 2 to 1 and starts the pulse.
    tap(0, 0);
    EXPECT_EQ(counter->text(), "1");
    EXPECT_EQ(counter->color(), AbstractBlockTimeBomb::PULSE_COLOR);
    seconds(AbstractBlockTimeBomb::PULSE_TIME);
    // The extra frame makes sure the growing half has run its full time; the tolerance below
    // leaves room for a small step away from the peak.
    frames(1);
    EXPECT_NEAR(counter->scaleX(), AbstractBlockTimeBomb::PULSE_SCALE, 0.02);
    // The field moves left while it grows, so the return of x to its resting value is checked
    // along with the scale.
    EXPECT_LT(counter->x(), restX) << "it grows about its centre";
    seconds(AbstractBlockTimeBomb::PULSE_TIME);
    frames(1);
    EXPECT_NEAR(counter->scaleX(), 1, 1e-6);
    EXPECT_FLOAT_EQ(counter->x(), restX);
    EXPECT_EQ(counter->color(), AbstractBlockTimeBomb::TIMER_COLOR);
    // The two steps bracket the end of the rest: first 0.2 seconds short of it, then 0.1 seconds
    // past it.
    seconds(AbstractBlockTimeBomb::PULSE_REST - 0.2);
    EXPECT_EQ(counter->color(), AbstractBlockTimeBomb::TIMER_COLOR) << "resting";
    seconds(0.3);
    EXPECT_EQ(counter->color(), AbstractBlockTimeBomb::PULSE_COLOR) << "and again";
}

}  // namespace
}  // namespace dromly::testing
