#pragma once

#include "platform/display/DisplayObject.h"
#include "platform/display/Texture.h"
#include "platform/display/TextureSmoothing.h"

namespace platform {

// A texture repeated across a box. Each tile is its own quad (cut at the
// right and bottom edges), so atlas regions tile as well as whole textures.
class TiledImage : public DisplayObject {
public:
    explicit TiledImage(TexturePtr texture, float tileScale = 1);

    const TexturePtr& texture() const { return _texture; }
    void setTexture(TexturePtr texture);
    float tileScale() const { return _tileScale; }
    void setTileScale(float scale);
    unsigned color() const { return _color; }
    void setColor(unsigned rgb) { _color = rgb & 0xffffff; }
    TextureSmoothing smoothing() const { return _smoothing; }
    void setSmoothing(TextureSmoothing s) { _smoothing = s; }

    // The box's own size (the scale is left alone).
    void setSize(float width, float height);
    void setWidth(float v) override { setSize(v, _height); }
    void setHeight(float v) override { setSize(_width, v); }

    Rectangle getBounds(const DisplayObject* targetSpace) const override;
    void render(Painter& painter) override;

private:
    TexturePtr _texture;
    float _tileScale;
    float _width;
    float _height;
    unsigned _color = 0xffffff;
    TextureSmoothing _smoothing = TextureSmoothing::Bilinear;
};

}  // namespace platform
