#pragma once

#include "platform/display/DrawBatch.h"

namespace platform {

// Turns the draw batches of one frame into pixels. The draw pass
// (Painter::drawFrame) makes the frame; a renderer only draws it.
class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void render(const DrawFrame& frame) = 0;
};

}  // namespace platform
