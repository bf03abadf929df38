/*
 * Measures one frame at a time and writes it as a JSON line. beginFrame() reads the wall and CPU
 * clocks, endFrame() builds the line from the time passed, the renderer's counts and the display
 * tree, and flush() puts it into the file. The line is held back in between so that the draw calls
 * of a picture made after the timing stopped can still join it.
 */
#include "FrameStats.h"

#include <iostream>

#include "core/managers/ScreensManager.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Stage.h"
#include "platform/render/NullRenderer.h"
#include "platform/value/Value.h"
#include "single/Context.h"

namespace dromly {

namespace {

// Taken while the program's statics are made, before main: as near to the
// process start as the program itself can see.
const auto PROCESS_START = std::chrono::steady_clock::now();

// The nanosecond part may be negative: from 1 s 900,000,000 ns to 2 s 100,000,000 ns is 1000 - 800
// = 200 ms.
double millisecondsBetween(const std::timespec& from, const std::timespec& to) {
    return static_cast<double>(to.tv_sec - from.tv_sec) * 1e3 +
           static_cast<double>(to.tv_nsec - from.tv_nsec) / 1e6;
}

// This clock counts the calling thread alone, so both ends of a frame must be read on the same
// thread.
std::timespec cpuNow() {
    std::timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now;
}

int countTree(const platform::DisplayObject& object) {
    int count = 1;
    if (const auto* container = dynamic_cast<const platform::DisplayObjectContainer*>(&object)) {
        for (const platform::DisplayObjectPtr& child : container->children())
            count += countTree(*child);
    }
    return count;
}

// Keeps three decimals by adding a half and cutting: 1.23456 becomes 1235.06, then 1235, then
// 1.235. The cut goes towards zero, so this rounds to nearest for times of zero or more.
double rounded(double milliseconds) {
    return static_cast<double>(static_cast<long long>(milliseconds * 1000 + 0.5)) / 1000;
}

}  // namespace

FrameStats::FrameStats(const std::string& path) : _out(path) {
    if (!_out)
        std::cerr << "dromly: cannot write the frame statistics to " << path << "\n";
}

void FrameStats::beginFrame() {
    _wallStart = Clock::now();
    _cpuStart = cpuNow();
}

void FrameStats::endFrame(long frame, const platform::NullRenderer& renderer, const platform::Stage& stage) {
    // Both clocks are read before anything else, which keeps the tree walk and the JSON out of the
    // measured time.
    const Clock::time_point wallEnd = Clock::now();
    const std::timespec cpuEnd = cpuNow();
    platform::Value line = platform::Value::object();
    line["frame"] = frame;
    line["screen"] = Context::hasInstance() ? Context::screensManager().currentScreenName() : "";
    line["ms"] = rounded(std::chrono::duration<double, std::milli>(wallEnd - _wallStart).count());
    line["cpuMs"] = rounded(millisecondsBetween(_cpuStart, cpuEnd));
    line["sinceStartMs"] =
        rounded(std::chrono::duration<double, std::milli>(wallEnd - PROCESS_START).count());
    line["batches"] = renderer.drawCalls();
    line["quads"] = renderer.quads();
    line["displayObjects"] = countDisplayObjects(stage);
    _line = line.dump();
    // Drops the count of an earlier picture; drewThroughGl() therefore has to come after
    // endFrame() and before flush().
    _glDrawCalls.reset();
}

void FrameStats::flush() {
    if (_line.empty() || !_out)
        return;
    if (_glDrawCalls) {
        // The closing brace makes room for one more field: {"frame":3} would become
        // {"frame":3,"drawCalls":7}.
        _line.pop_back();
        _line += ",\"drawCalls\":" + std::to_string(*_glDrawCalls) + "}";
    }
    _out << _line << '\n';
    _line.clear();
}

int FrameStats::countDisplayObjects(const platform::Stage& stage) {
    return countTree(stage);
}

}  // namespace dromly
