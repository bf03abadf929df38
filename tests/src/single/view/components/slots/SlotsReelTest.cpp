// One reel of the daily bonus machine on the virtual clock: the symbols it
// shows at rest and when it stops, and when it stops.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>

#include "core/utils/RandomSource.h"
#include "single/view/components/slots/SlotsReel.h"
#include "tests/src/single/model/ModelFixture.h"

namespace dromly::testing {
namespace {

constexpr double FRAME = 1.0 / 60;

class SlotsReelTest : public ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        start();
    }
    // Replaces the test's fixed draw with an empty function, so that the draw does not outlive the
    // test.
    void TearDown() override {
        RandomSource::setDraw({}, RandomSource::Stream::Pictures);
        ModelFixture::TearDown();
    }
    static void expectThreeDifferent(const SlotsReel& reel) {
        const auto& shown = reel.shownSymbols();
        // A set drops repeats, so a size of 3 means that three different symbols are shown.
        EXPECT_EQ(std::set<int>(shown.begin(), shown.end()).size(), 3u);
        for (int symbol : shown) {
            EXPECT_GE(symbol, 0);
            EXPECT_LT(symbol, SlotsReel::SYMBOLS_NO);
        }
    }
};

TEST_F(SlotsReelTest, EveryReelShowsThreeDifferentSymbolsAtRestForAnyDraws) {
    // The same draw over and over would repeat a symbol if nothing kept them apart.
    for (double draw : {0.0, 0.5, 0.999}) {
        RandomSource::setDraw([draw] { return draw; }, RandomSource::Stream::Pictures);
        for (int index = 0; index < 3; ++index) {
            SlotsReel reel(index);
            SCOPED_TRACE(::testing::Message() << "draw " << draw << " reel " << index);
            expectThreeDifferent(reel);
        }
    }
}

TEST_F(SlotsReelTest, ReelsStopLeftToRightWithTheResultInTheMiddleRow) {
    struct Case {
        int index;
        double stopsAt;
    };
    // Each reel stops 0.3 seconds after the one to its left: 2.5 + 2 x 0.3 = 3.1 for the last.
    for (const Case& c : {Case{0, 2.5}, Case{1, 2.8}, Case{2, 3.1}}) {
        SCOPED_TRACE(::testing::Message() << "reel " << c.index);
        RandomSource::setDraw([] { return 0.0; }, RandomSource::Stream::Pictures);
        auto reel = std::make_shared<SlotsReel>(c.index);
        int completions = 0;
        double stoppedAt = -1;
        double now = 0;
        reel->spin(2, [&] {
            ++completions;
            stoppedAt = now;
        });
        EXPECT_DOUBLE_EQ(SlotsReel::stopTime(c.index), c.stopsAt);
        // The limit of 4 seconds lies beyond the latest stop, so a reel that never completes ends
        // the loop and fails the count below.
        while (now < 4 && completions == 0) {
            clock.advanceFrames(1);
            // Added after the clock has moved, so the callback sees the time before the current
            // frame. The tolerance of two frames covers this.
            now += FRAME;
            if (now < c.stopsAt - 2 * FRAME) {
                ASSERT_TRUE(reel->spinning()) << "stopped early at " << now;
            }
        }
        EXPECT_EQ(completions, 1);
        EXPECT_NEAR(stoppedAt, c.stopsAt, 2 * FRAME);
        EXPECT_FALSE(reel->spinning());
        EXPECT_EQ(reel->shownSymbols()[SlotsReel::MIDDLE_ROW], 2);
        expectThreeDifferent(*reel);
        // Another second passes to show that the callback is not called again.
        clock.advanceFrames(60);
        EXPECT_EQ(completions, 1);
    }
}

TEST_F(SlotsReelTest, AResultOutsideTheNineSymbolsStopsOnTheNearestOne) {
    auto reel = std::make_shared<SlotsReel>(0);
    reel->spin(12);
    // 200 frames are about 3.3 seconds, enough for reel 0, which stops at 2.5. With nine symbols
    // numbered from 0, the 12 is brought down to 8.
    clock.advanceFrames(200);
    EXPECT_EQ(reel->shownSymbols()[SlotsReel::MIDDLE_ROW], SlotsReel::SYMBOLS_NO - 1);
    expectThreeDifferent(*reel);
}

}  // namespace
}  // namespace dromly::testing
