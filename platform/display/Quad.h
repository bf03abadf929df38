#pragma once

#include "platform/display/DisplayObject.h"
#include "platform/display/Painter.h"

namespace platform {

// A rectangle of plain colour, with a colour and alpha per corner (in the
// order top left, top right, bottom left, bottom right).
class Quad : public DisplayObject {
public:
    Quad(float width, float height, unsigned color = 0xffffff);

    unsigned color() const { return _corners.color[0]; }
    void setColor(unsigned rgb);
    unsigned vertexColor(int vertex) const { return _corners.color[vertex & 3]; }
    void setVertexColor(int vertex, unsigned rgb) { _corners.color[vertex & 3] = rgb; }
    float vertexAlpha(int vertex) const { return _corners.alpha[vertex & 3]; }
    void setVertexAlpha(int vertex, float a) { _corners.alpha[vertex & 3] = a; }

    // Changes the quad's own size, not its scale.
    void setSize(float width, float height);
    float quadWidth() const { return _quadWidth; }
    float quadHeight() const { return _quadHeight; }

    Rectangle getBounds(const DisplayObject* targetSpace) const override;
    void render(Painter& painter) override;

protected:
    // The corners as drawn, positions filled in from the size.
    QuadCorners& corners() { return _corners; }
    const QuadCorners& corners() const { return _corners; }
    virtual void updatePositions();

private:
    float _quadWidth;
    float _quadHeight;
    QuadCorners _corners;
};

using QuadPtr = std::shared_ptr<Quad>;

}  // namespace platform
