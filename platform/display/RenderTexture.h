#pragma once

#include "platform/display/DrawBatch.h"
#include "platform/display/Matrix.h"
#include "platform/display/Texture.h"

namespace platform {

class DisplayObject;

// A texture that display objects are drawn into. Drawing records the
// object's batches at that moment; the renderer turns them into pixels
// before the texture is next shown, and draws them again when its context
// was lost. Clearing forgets the history, so a texture drawn anew every
// frame should be cleared every frame.
class RenderTexture : public Texture {
public:
    RenderTexture(float width, float height, float scale = 1);

    static std::shared_ptr<RenderTexture> create(float width, float height, float scale = 1) {
        return std::make_shared<RenderTexture>(width, height, scale);
    }

    // Draws the object with its own transformation, then the matrix (from the
    // object's parent space into the texture's points).
    void draw(DisplayObject& object, const Matrix& parentToTexture = Matrix());
    void clear(unsigned color = 0, float alpha = 0);
    // Draws recorded since the last clear.
    int numDraws() const { return static_cast<int>(_draws->draws.size()); }
    const RenderTextureDraws& recordedDraws() const { return *_draws; }

private:
    std::shared_ptr<RenderTextureDraws> _draws;
};

using RenderTexturePtr = std::shared_ptr<RenderTexture>;

}  // namespace platform
