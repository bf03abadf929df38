#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Options.h"

namespace platform {
class Device;
class NativeStage;
class Stage;
}  // namespace platform

namespace dromly {

class Panel;

// The runtime's stage at the window's size, with the device's screen as
// its full-screen size.
std::unique_ptr<platform::NativeStage> makeNativeStage(platform::Device& device, int width, int height);
// "dromly: stage 759x1351 in a 450x800 window", for a reader who turns the
// stage's points into the window's pixels.
void reportStage(const platform::Stage& stage, int windowWidth, int windowHeight);
// Says on standard error where each touch the stage receives began and
// ended, and on which frame: "dromly: touch began at 384,512 on frame 10".
void traceTouches(platform::Stage& stage, std::function<long()> frameCount);
// Writes "dromly: frame N panel P came in along x -760 -402 -80 12 (y 64 64 64 64)"
// once a panel that moved while coming in stands still: where it stood on
// each frame from the first it was seen, so a run's reader (the browser test)
// sees from which side a panel entered. A panel that opened in place says
// nothing.
class PanelMotionLog {
public:
    void frame(long number);

private:
    struct Track {
        std::vector<float> xs;
        std::vector<float> ys;
        bool settled = false;
    };
    static void follow(Track& track, const Panel& panel, long number);

    std::map<const void*, Track> _tracks;
};

// Writes "dromly: frame N shows screen S, panels P" each time the screen or
// the panels open over it change, so a run's log says what each tap led to,
// and how each panel came in.
class ShownLog {
public:
    void frame(long number);

private:
    std::string _last;
    PanelMotionLog _motion;
};
// Presses and releases the stage at the places the options give for this frame.
void injectTaps(const Options& options, long frame, platform::Stage& stage);
// Off for a run asked to play without them and for one replaying the level
// runner's board taps: the runner's play meets no tutorial step. Called once
// the game is made, before its start-up loads the steps.
void switchTutorials(const Options& options);
// Writes the stage as PNG through a headless context; false with a line on
// standard error when it cannot.
// The runtime's overlays, when given, are drawn above the stage.
bool writeScreenshot(const std::shared_ptr<platform::Stage>& stage, const std::string& path,
                     const platform::NativeStage* natives = nullptr);
// Writes the pictures asked for on this frame, each with lines on standard
// error naming the screen shown, the panels open over it, the texts drawn
// and whatever sits at the top-left corner; false when one could not be
// written.
bool writeShotsOfFrame(const Options& options, long frame, const std::shared_ptr<platform::Stage>& stage,
                       const platform::NativeStage* natives = nullptr);

}  // namespace dromly
