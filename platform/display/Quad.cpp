/*
 * Keeps one rectangle as four ready corners and hands them to the painter without a texture. A
 * size change rewrites the positions through the virtual updatePositions, while the bounds come
 * from the stored size, so an override that moves corners does not change the bounds.
 */
#include "platform/display/Quad.h"

namespace platform {

Quad::Quad(float width, float height, unsigned color) : _quadWidth(width), _quadHeight(height) {
    _corners.texCoords[0] = {0, 0};
    _corners.texCoords[1] = {1, 0};
    _corners.texCoords[2] = {0, 1};
    _corners.texCoords[3] = {1, 1};
    setColor(color);
    // Not virtual yet here: the base layout is what every quad starts from.
    Quad::updatePositions();
}

void Quad::setColor(unsigned rgb) {
    // Overwrites all four corners, so colours set per vertex are lost; bits above the low 24 are
    // dropped.
    for (unsigned& c : _corners.color)
        c = rgb & 0xffffff;
}

void Quad::setSize(float width, float height) {
    _quadWidth = width;
    _quadHeight = height;
    updatePositions();
}

void Quad::updatePositions() {
    _corners.position[0] = {0, 0};
    _corners.position[1] = {_quadWidth, 0};
    _corners.position[2] = {0, _quadHeight};
    _corners.position[3] = {_quadWidth, _quadHeight};
}

Rectangle Quad::getBounds(const DisplayObject* targetSpace) const {
    return transformedBounds({0, 0, _quadWidth, _quadHeight}, targetSpace);
}

void Quad::render(Painter& painter) {
    painter.drawQuad(_corners, nullptr, TextureSmoothing::Bilinear);
}

}  // namespace platform
