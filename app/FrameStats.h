#pragma once

#include <chrono>
#include <ctime>
#include <fstream>
#include <optional>
#include <string>

namespace platform {
class NullRenderer;
class Stage;
}  // namespace platform

namespace dromly {

// What each frame of a headless run cost and drew, one JSON line a frame:
// the frame's wall and CPU time, the time since the process started, the
// batches and quads the null renderer was given, the GL draw calls when the
// frame was also drawn through GL (a picture), the display objects on the
// stage and the screen shown.
class FrameStats {
public:
    // Nothing is written when the file cannot be opened (said on standard error).
    explicit FrameStats(const std::string& path);

    void beginFrame();
    // Ends the frame begun last: its time stops here.
    void endFrame(long frame, const platform::NullRenderer& renderer, const platform::Stage& stage);
    // The GL draw calls of a picture of the frame just ended; written with
    // the frame's line.
    void drewThroughGl(int drawCalls) { _glDrawCalls = drawCalls; }
    // Writes the line of the frame ended last.
    void flush();

    static int countDisplayObjects(const platform::Stage& stage);

private:
    using Clock = std::chrono::steady_clock;

    std::ofstream _out;
    Clock::time_point _wallStart;
    std::timespec _cpuStart{};
    std::string _line;
    std::optional<int> _glDrawCalls;
};

}  // namespace dromly
