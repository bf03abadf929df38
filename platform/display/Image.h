#pragma once

#include "platform/display/Quad.h"
#include "platform/display/Texture.h"

namespace platform {

// A quad showing a texture. A trimmed atlas texture keeps its untrimmed
// size: the image covers the whole frame and draws the region inside it.
class Image : public Quad {
public:
    explicit Image(TexturePtr texture);

    const TexturePtr& texture() const { return _texture; }
    // Swapping keeps the image's size; readjustSize takes the new texture's.
    void setTexture(TexturePtr texture);
    void readjustSize();

    // Per-corner texture coordinates, 0..1 across the texture.
    Point texCoords(int vertex) const { return corners().texCoords[vertex & 3]; }
    void setTexCoords(int vertex, const Point& uv) { corners().texCoords[vertex & 3] = uv; }
    TextureSmoothing smoothing() const { return _smoothing; }
    void setSmoothing(TextureSmoothing s) { _smoothing = s; }

    void render(Painter& painter) override;

protected:
    void updatePositions() override;

private:
    TexturePtr _texture;
    TextureSmoothing _smoothing = TextureSmoothing::Bilinear;
};

using ImagePtr = std::shared_ptr<Image>;

}  // namespace platform
