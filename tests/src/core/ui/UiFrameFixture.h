#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "core/utils/AlignUtil.h"
#include "platform/clock/VirtualClock.h"
#include "platform/display/Stage.h"
#include "platform/tween/Tweener.h"

namespace dromly::testing {

// A stage and a tweener on the virtual clock, stepped one 1000/60 ms frame at
// a time; touches go in through the stage's touch processor.
class UiFrameFixture : public ::testing::Test {
protected:
    static constexpr double FRAME_SECONDS = 1.0 / 60;

    void SetUp() override {
        stage = std::make_shared<platform::Stage>(768, 1024);
        AlignUtil::TWEENER = &tweener;
    }
    void TearDown() override { AlignUtil::TWEENER = nullptr; }

    void frame() {
        clock.advanceFrames(1);
        stage->advanceTime(FRAME_SECONDS);
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i)
            frame();
    }
    void seconds(double s) { frames(static_cast<int>(std::lround(s * 60))); }

    void touch(int id, platform::TouchPhase phase, float x, float y) {
        stage->touchProcessor().enqueue(id, phase, x, y);
        frame();
    }
    void wheel(float x, float y, float delta) {
        stage->touchProcessor().enqueueWheel(x, y, delta);
        frame();
    }

    platform::VirtualClock clock;
    platform::Tweener tweener{clock};
    std::shared_ptr<platform::Stage> stage;
};

}  // namespace dromly::testing
