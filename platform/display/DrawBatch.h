#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/display/BlendMode.h"
#include "platform/display/ConcreteTexture.h"
#include "platform/display/FragmentFilter.h"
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

struct FilteredDraw;

// A run of quads that share all drawing state, to go to the GPU in one call.
// Quads come as four vertices each: top left, top right, bottom left,
// bottom right (two triangles: 0 1 2 and 1 3 2).
struct DrawBatch {
    std::shared_ptr<ConcreteTexture> texture;  // none: plain colour
    BlendMode blendMode = BlendMode::Normal;
    TextureSmoothing smoothing = TextureSmoothing::Bilinear;
    std::optional<Rectangle> clip;  // stage coordinates
    std::vector<Vertex> vertices;
    // An object drawn through filters: its own batches go into a texture,
    // the filters work on it, and the result is drawn as the one quad of
    // this batch (the quad's colour carries the object's alpha).
    std::shared_ptr<const FilteredDraw> filtered;

    int numQuads() const { return static_cast<int>(vertices.size() / 4); }
    bool sharesStateWith(const DrawBatch& o) const {
        return !filtered && !o.filtered && texture == o.texture && blendMode == o.blendMode &&
               smoothing == o.smoothing && clip == o.clip;
    }
    // The same state and the same quads.
    bool drawsLike(const DrawBatch& o) const;
};

struct FilteredDraw {
    std::vector<DrawBatch> content;  // in the same coordinates as the batch
    FragmentFilterList filters;
    // Each filter's count of changes when the drawing was made.
    std::vector<std::uint64_t> filterChanges;
    // The area the filters work on: the content's box with their padding.
    Rectangle bounds;

    // The same pixels would come out: the same content in the same place,
    // through the same filters with the same settings.
    bool drawsLike(const std::vector<DrawBatch>& otherContent, const FragmentFilterList& otherFilters,
                   const Rectangle& otherBounds) const;
};

// The drawing history of a render texture since it was last cleared.
struct RenderTextureDraws {
    unsigned clearColor = 0;
    float clearAlpha = 0;
    // Counts the clears, so a renderer knows when to start afresh.
    std::uint64_t generation = 0;
    // Each draw as batches in the texture's points.
    std::vector<std::vector<DrawBatch>> draws;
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
