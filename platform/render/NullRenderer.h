#pragma once

#include <cstdint>

#include "platform/render/Renderer.h"

namespace platform {

// Draws nothing: keeps the last frame and counts what a GPU would have been
// asked to do, for headless runs, tests and benchmarks.
class NullRenderer : public Renderer {
public:
    void render(const DrawFrame& frame) override;

    const DrawFrame& lastFrame() const { return _lastFrame; }
    std::uint64_t framesRendered() const { return _frames; }
    // Draw calls and quads of the last frame.
    int drawCalls() const { return static_cast<int>(_lastFrame.batches.size()); }
    int quads() const { return _quads; }

private:
    DrawFrame _lastFrame;
    std::uint64_t _frames = 0;
    int _quads = 0;
};

}  // namespace platform
