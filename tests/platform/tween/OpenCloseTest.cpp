// The way pop-ups use tweens: a paused "from" tween to open, either a paused
// "to" tween or the open tween played backwards to close.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TweenTestSupport.h"

namespace platform {
namespace {

using testing::Frames;
using testing::Sprite;
using testing::spriteAlpha;
using testing::spriteX;

TEST(OpenClose, CloseTweenStartingDuringTheOpenOneTakesItsPropertiesOver) {
    Frames f;
    Sprite panel;
    panel.setX(200);
    std::vector<std::string> log;
    TweenVars openVars;
    openVars.paused = true;
    openVars.onComplete = [&] { log.push_back("opened"); };
    // Creating the "from" tween puts the panel at x 0 and alpha 0 at once, though it is paused;
    // 200 is kept as the value to return to.
    auto open = f.tweener.from(panel, 0.3, {spriteX(panel, 0), spriteAlpha(panel, 0)}, openVars);
    TweenVars closeVars;
    closeVars.paused = true;
    closeVars.onComplete = [&] { log.push_back("closed"); };
    auto close = f.tweener.to(panel, 0.3, {spriteX(panel, 500), spriteAlpha(panel, 0)}, closeVars);
    open->restart();
    f.run(6);
    // The open tween is 6 of its 18 frames in. Both of its properties pass to the close tween,
    // which leaves it nothing to move, so it is killed and "opened" is not logged.
    close->restart();
    f.run(18);
    EXPECT_EQ(log, (std::vector<std::string>{"closed"}));
    EXPECT_EQ(panel.x(), 500);
    EXPECT_EQ(panel.alpha(), 0);
    EXPECT_TRUE(open->killed());
}

TEST(OpenClose, ReversedOpenClosesFromNinetyFivePercentAndStartsOverOnASecondRequest) {
    Frames f;
    Sprite panel;
    panel.setX(200);
    int closed = 0;
    TweenVars vars;
    vars.paused = true;
    vars.onReverseComplete = [&] { ++closed; };
    auto open = f.tweener.from(panel, 0.3, {spriteX(panel, 0)}, vars);
    open->restart();
    f.run(30);
    EXPECT_EQ(panel.x(), 200);

    auto requestClose = [&] {
        // Seek takes a share of the length: 0.95 of 0.3 s is 0.285 s, which takes 18 frames to
        // play back.
        open->seek(0.95);
        open->reverse();
    };
    requestClose();
    f.run(10);
    const float midway = panel.x();
    requestClose();  // starts over from 95 %
    EXPECT_GT(panel.x(), midway);
    // Counted from the second request, 17 frames cover 0.2833 s, just short of 0.285 s. The first
    // request's 10 frames do not count.
    f.run(17);
    EXPECT_EQ(closed, 0);
    f.run(1);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(panel.x(), 0);
}

TEST(OpenClose, AnimationMadeElsewhereCanJoinATimeline) {
    Frames f;
    Sprite box;
    TweenVars vars = testing::linear();
    vars.delay = 0.25;
    auto step = f.tweener.to(box, 0.25, {spriteX(box, 10)}, vars);
    auto timeline = f.tweener.timeline();
    timeline->appendDelay(0.25);
    timeline->append(step);  // its delay now counts from the end of the timeline
    EXPECT_DOUBLE_EQ(timeline->totalDuration(), 0.75);
    // Half a second passes before any movement: 0.25 s of appended delay, then the step's own 0.25
    // s.
    f.run(30);
    EXPECT_EQ(box.x(), 0);
    f.run(15);
    EXPECT_EQ(box.x(), 10);
    EXPECT_EQ(f.tweener.numRunning(), 0u);
}

}  // namespace
}  // namespace platform
