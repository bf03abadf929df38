/*
 * Records drawing instead of making pixels. Each draw runs a painter over the object and keeps the
 * batches as one entry in a record shared with the root texture, so later draws and clears show up
 * there without being handed over again. Clearing empties that same record in place.
 */
#include "platform/display/RenderTexture.h"

#include <algorithm>
#include <cmath>

#include "platform/display/DisplayObject.h"
#include "platform/display/Painter.h"

namespace platform {

namespace {

std::shared_ptr<ConcreteTexture> renderTarget(float width, float height, float scale) {
    // Rounded up so a fraction of a pixel still has room, and never below 1: 10.2 points at scale
    // 2 give 21 pixels, a width of 0 gives 1.
    int pw = std::max(1, static_cast<int>(std::ceil(width * scale)));
    int ph = std::max(1, static_cast<int>(std::ceil(height * scale)));
    return std::make_shared<ConcreteTexture>(pw, ph, scale, true);
}

}  // namespace

RenderTexture::RenderTexture(float width, float height, float scale)
    : Texture(renderTarget(width, height, scale), Rectangle(0, 0, width, height), std::nullopt),
      _draws(std::make_shared<RenderTextureDraws>()) {
    root()->setRenderDraws(_draws);
}

void RenderTexture::draw(DisplayObject& object, const Matrix& parentToTexture) {
    std::vector<DrawBatch> batches;
    Painter painter(batches);
    painter.drawObject(object, parentToTexture);
    // A texture drawn into itself would need its own pixels while they
    // change: such batches are left out.
    std::erase_if(batches, [&](const DrawBatch& b) { return b.texture == root(); });
    // An object that yields no batches adds no entry and does not count in numDraws.
    if (!batches.empty())
        _draws->draws.push_back(std::move(batches));
}

void RenderTexture::clear(unsigned color, float alpha) {
    _draws->draws.clear();
    _draws->clearColor = color & 0xffffff;
    _draws->clearAlpha = std::clamp(alpha, 0.0f, 1.0f);
    // Changes with each clear, so a list refilled to its old length can still be told from the
    // earlier one.
    ++_draws->generation;
}

}  // namespace platform
