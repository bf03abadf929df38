/*
 * Draws a textured grid whose axes come from the derived class. Rendering asks for columns and
 * rows, then sends one quad per cell with some area, pairing image edges with texture fractions of
 * the same index. Size is kept apart from scale, and the axis helpers turn it into edges.
 */
#include "platform/display/SlicedImage.h"

#include <algorithm>
#include <cmath>

#include "platform/display/Painter.h"

namespace platform {

void SlicedImage::initSize() {
    // Needs the derived class's gridTexture, so it is called from that class's constructor once
    // its textures are set.
    _width = gridTexture()->width();
    _height = gridTexture()->height();
}

void SlicedImage::setSize(float width, float height) {
    _width = std::max(width, 0.0f);
    _height = std::max(height, 0.0f);
}

void SlicedImage::setWidth(float v) {
    // v is a width after scaling: 100 at scale 2 or -2 stores 50. At scale 0 there is nothing to
    // divide by, so v is stored as it is.
    float s = std::fabs(scaleX());
    setSize(s > 0 ? v / s : v, _height);
}

void SlicedImage::setHeight(float v) {
    float s = std::fabs(scaleY());
    setSize(_width, s > 0 ? v / s : v);
}

void SlicedImage::readjustSize() {
    initSize();
}

Rectangle SlicedImage::getBounds(const DisplayObject* targetSpace) const {
    return transformedBounds({0, 0, _width, _height}, targetSpace);
}

SlicedImage::Axis SlicedImage::threeCells(float size, float full, float first, float last) {
    first = std::clamp(first, 0.0f, full);
    last = std::clamp(last, 0.0f, full - first);
    float ends = first + last;
    // Ends of 20 and 40 in a size of 30 give k = 0.5, so they become 10 and 20 and the middle has
    // no width.
    float k = ends > size && ends > 0 ? size / ends : 1;
    float a = first * k, b = last * k;
    // The fractions use the unshrunk ends, so a shrunken end still shows its whole part of the
    // texture.
    return {
        {0, a, size - b, size}, {0, full > 0 ? first / full : 0, full > 0 ? (full - last) / full : 1, 1}, 4};
}

SlicedImage::Axis SlicedImage::oneCell(float size) {
    return {{0, size}, {0, 1}, 2};
}

void SlicedImage::render(Painter& painter) {
    const Texture* texture = gridTexture().get();
    Axis cols = columns(), rowsAxis = rows();
    QuadCorners q;
    for (unsigned& c : q.color)
        c = _color;
    for (size_t r = 0; r + 1 < rowsAxis.count; ++r) {
        float y0 = rowsAxis.edges[r], y1 = rowsAxis.edges[r + 1];
        // Skips rows without height, such as the middle one when the ends fill the axis.
        if (y1 <= y0)
            continue;
        for (size_t c = 0; c + 1 < cols.count; ++c) {
            float x0 = cols.edges[c], x1 = cols.edges[c + 1];
            if (x1 <= x0)
                continue;
            float u0 = cols.tex[c], u1 = cols.tex[c + 1], v0 = rowsAxis.tex[r], v1 = rowsAxis.tex[r + 1];
            q.position[0] = {x0, y0};
            q.position[1] = {x1, y0};
            q.position[2] = {x0, y1};
            q.position[3] = {x1, y1};
            q.texCoords[0] = {u0, v0};
            q.texCoords[1] = {u1, v0};
            q.texCoords[2] = {u0, v1};
            q.texCoords[3] = {u1, v1};
            painter.drawQuad(q, texture, _smoothing);
        }
    }
}

}  // namespace platform
