#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/ui/Button.h"
#include "core/utils/AlignUtil.h"
#include "platform/clock/VirtualClock.h"
#include "platform/display/Painter.h"
#include "platform/display/Stage.h"
#include "platform/render/NullRenderer.h"
#include "platform/signal/SignalConnection.h"
#include "platform/tween/Tweener.h"

namespace dromly::testing {

// A stage on the virtual clock, drawn by the null renderer every frame, with
// touches fed through its touch processor one frame each.
class UiStage : public ::testing::Test {
protected:
    void SetUp() override {
        AlignUtil::TWEENER = &tweener;
        _frame = clock.onFrame().add([this](double seconds) {
            stage->advanceTime(seconds);
            renderer.render(platform::Painter::drawFrame(*stage));
        });
    }
    void TearDown() override {
        _frame.disconnect();
        AlignUtil::TWEENER = nullptr;
        Button::DEFAULT_SOUNDS_MANAGER = nullptr;
    }
    void touch(platform::TouchPhase phase, float x, float y, int id = 0) {
        stage->touchProcessor().enqueue(id, phase, x, y);
        clock.advanceFrames(1);
    }
    void frames(int count) { clock.advanceFrames(count); }

    platform::VirtualClock clock;
    // Made before the stage's frame hook, so tweens move first in a frame.
    platform::Tweener tweener{clock};
    std::shared_ptr<platform::Stage> stage = std::make_shared<platform::Stage>(400, 300);
    platform::NullRenderer renderer;

private:
    platform::SignalConnection _frame;
};

}  // namespace dromly::testing
