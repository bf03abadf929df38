#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/display/BlendMode.h"
#include "platform/display/ConcreteTexture.h"
#include "platform/display/Rectangle.h"
#include "platform/display/TextureSmoothing.h"

namespace platform {

// One corner of a drawn quad, in stage coordinates, with texture
// coordinates across the whole concrete texture and a premultiplied colour.
struct Vertex {
    float x = 0;
    float y = 0;
    float u = 0;
    float v = 0;
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
};

// A run of quads that share all drawing state, to go to the GPU in one call.
// Quads come as four vertices each: top left, top right, bottom left,
// bottom right (two triangles: 0 1 2 and 1 3 2).
struct DrawBatch {
    std::shared_ptr<ConcreteTexture> texture;  // none: plain colour
    BlendMode blendMode = BlendMode::Normal;
    TextureSmoothing smoothing = TextureSmoothing::Bilinear;
    std::optional<Rectangle> clip;  // stage coordinates
    std::vector<Vertex> vertices;

    int numQuads() const { return static_cast<int>(vertices.size() / 4); }
    bool sharesStateWith(const DrawBatch& o) const {
        return texture == o.texture && blendMode == o.blendMode && smoothing == o.smoothing && clip == o.clip;
    }
};

// Everything a renderer needs for one frame of a stage.
struct DrawFrame {
    Rectangle viewPort;  // pixels of the window
    float stageWidth = 0;
    float stageHeight = 0;
    unsigned clearColor = 0;
    std::vector<DrawBatch> batches;
};

}  // namespace platform
