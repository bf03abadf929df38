#include <gtest/gtest.h>

#include <memory>

#include "UiFrameFixture.h"
#include "core/ui/TapFilter.h"
#include "platform/display/EventListener.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/TouchEvent.h"

namespace dromly {
namespace {

using platform::TouchPhase;

// A row of 200 x 100 inside a holder at (100, 100) of the stage, counting
// the taps its filter lets through.
class TapFilterTest : public testing::UiFrameFixture {
protected:
    void SetUp() override {
        UiFrameFixture::SetUp();
        holder = std::make_shared<platform::Sprite>();
        holder->setX(100);
        holder->setY(100);
        row = std::make_shared<platform::Quad>(200, 100);
        holder->addChild(row);
        stage->addChild(holder);
        row->addEventListener(platform::TouchEvent::TOUCH,
                              platform::EventListener([this](platform::Event& e) {
                                  if (filter.isTap(static_cast<platform::TouchEvent&>(e), *row))
                                      ++taps;
                              }));
    }
    // Down at stage (120, 120), on the row, and up `dx` further right.
    void press(float dx) {
        touch(0, TouchPhase::Began, 120, 120);
        touch(0, TouchPhase::Ended, 120 + dx, 120);
    }

    std::shared_ptr<platform::Sprite> holder;
    std::shared_ptr<platform::Quad> row;
    TapFilter filter{16};
    int taps = 0;
};

TEST_F(TapFilterTest, AMovementOfLessThanSeventeenWholeUnitsIsATap) {
    struct Case {
        float dx;
        int taps;
    };
    for (Case c : {Case{0, 1}, Case{16, 1}, Case{16.9f, 1}, Case{17, 0}, Case{60, 0}}) {
        taps = 0;
        press(c.dx);
        EXPECT_EQ(taps, c.taps) << c.dx;
    }
}

TEST_F(TapFilterTest, TheDistanceIsMeasuredInTheObjectsOwnUnits) {
    holder->setScale(0.5f);
    press(8.45f);  // 16.9 of the row's units
    EXPECT_EQ(taps, 1);
    press(8.5f);  // 17
    EXPECT_EQ(taps, 1);
}

TEST_F(TapFilterTest, ADragThatCarriedTheObjectAlongIsNoTap) {
    // The finger moved 40 down and the row went with it: still a drag.
    touch(0, TouchPhase::Began, 150, 150);
    holder->setY(140);
    touch(0, TouchPhase::Ended, 150, 190);
    EXPECT_EQ(taps, 0);
}

}  // namespace
}  // namespace dromly
