#pragma once

#include <vector>

#include "platform/display/DrawBatch.h"
#include "platform/display/Matrix.h"

namespace platform {

class NativeStage;

class DisplayObject;
class Stage;
class Texture;

// The corners of one quad in an object's local space, in the order of
// DrawBatch; texture coordinates run 0..1 across the object's texture.
struct QuadCorners {
    Point position[4];
    Point texCoords[4];
    unsigned color[4] = {0xffffff, 0xffffff, 0xffffff, 0xffffff};
    float alpha[4] = {1, 1, 1, 1};
};

// The draw pass: walks a tree and emits draw batches, merging neighbours
// that share texture, blend mode, smoothing and clip.
class Painter {
public:
    explicit Painter(std::vector<DrawBatch>& out) : _out(out) {}

    // The stage, then the content of the runtime's overlays above it.
    static DrawFrame drawFrame(Stage& stage, const NativeStage* natives = nullptr);
    // Draws an object as if its parent space were the given one.
    void drawObject(DisplayObject& object, const Matrix& parentToTarget = Matrix());
    // Draws a child of the object being drawn, in its own state.
    void drawChild(DisplayObject& child);

    // Clips what follows to a rectangle of the current object's space;
    // false (and nothing pushed) when nothing of it can show.
    bool pushClip(const Rectangle& local);
    void popClip();
    void drawOverlays(const NativeStage& natives, const DrawFrame& frame);

    // One quad of the current object; no texture means plain colour.
    void drawQuad(const QuadCorners& quad, const Texture* texture, TextureSmoothing smoothing);

    const Matrix& modelMatrix() const { return _state.matrix; }
    float alpha() const { return _state.alpha; }

private:
    struct State {
        Matrix matrix;
        float alpha = 1;
        BlendMode blendMode = BlendMode::Normal;
        std::optional<Rectangle> clip;
    };

    DrawBatch& batchFor(const Texture* texture, TextureSmoothing smoothing);
    void drawFiltered(DisplayObject& child, FragmentFilterList filters, float alpha);

    std::vector<DrawBatch>& _out;
    State _state;
    std::vector<std::optional<Rectangle>> _clips;
};

}  // namespace platform
