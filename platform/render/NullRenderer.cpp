/*
 * Each call replaces the stored frame and recounts its quads from zero, while the frame counter
 * keeps growing.
 */
#include "platform/render/NullRenderer.h"

namespace platform {

void NullRenderer::render(const DrawFrame& frame) {
    _lastFrame = frame;
    ++_frames;
    _quads = 0;
    for (const DrawBatch& b : frame.batches)
        _quads += b.numQuads();
}

}  // namespace platform
