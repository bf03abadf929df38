#pragma once

#include <array>
#include <cstddef>

#include "platform/display/DisplayObject.h"
#include "platform/display/Texture.h"
#include "platform/display/TextureSmoothing.h"

namespace platform {

// An image cut into a grid of cells along its texture: resizing stretches
// the inner cells and keeps the outer ones at their size (shrinking them
// in proportion only when the image is smaller than they are together).
class SlicedImage : public DisplayObject {
public:
    unsigned color() const { return _color; }
    void setColor(unsigned rgb) { _color = rgb & 0xffffff; }
    TextureSmoothing smoothing() const { return _smoothing; }
    void setSmoothing(TextureSmoothing s) { _smoothing = s; }

    // Resizing changes the image's own size; the scale is left alone.
    void setSize(float width, float height);
    void setWidth(float v) override;
    void setHeight(float v) override;
    // Back to the texture's own size.
    void readjustSize();
    float imageWidth() const { return _width; }
    float imageHeight() const { return _height; }

    Rectangle getBounds(const DisplayObject* targetSpace) const override;
    void render(Painter& painter) override;

protected:
    // One axis of the grid: cell edges in the image and across the texture
    // (0..1), at most three cells; fixed room, as it is worked out each frame.
    struct Axis {
        std::array<float, 4> edges{};
        std::array<float, 4> tex{};
        std::size_t count = 0;  // edges in use
    };

    // The texture and its fixed outer sizes along each axis.
    virtual const TexturePtr& gridTexture() const = 0;
    virtual Axis columns() const = 0;
    virtual Axis rows() const = 0;

    // An axis of length `size` over a texture of length `full`, with fixed
    // ends `first` and `last` around one stretched middle.
    static Axis threeCells(float size, float full, float first, float last);
    // An axis that stretches as a whole.
    static Axis oneCell(float size);

    void initSize();

private:
    float _width = 0;
    float _height = 0;
    unsigned _color = 0xffffff;
    TextureSmoothing _smoothing = TextureSmoothing::Bilinear;
};

}  // namespace platform
