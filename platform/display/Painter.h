#pragma once

#include <vector>

#include "platform/display/DrawBatch.h"
#include "platform/display/Matrix.h"
#include "platform/display/SpareList.h"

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

// The draw pass: walks a tree and emits draw batches, merging quads that
// share texture, blend mode, smoothing and clip: a quad joins an earlier batch
// of its state when nothing drawn after that batch overlaps it.
class Painter {
public:
    explicit Painter(std::vector<DrawBatch>& out);

    // The stage, then the content of the runtime's overlays above it.
    static DrawFrame drawFrame(Stage& stage, const NativeStage* natives = nullptr);
    // The same into the last frame: its batches' room is used again, so a
    // frame drawn like the one before allocates nothing.
    static void drawFrame(Stage& stage, DrawFrame& frame, const NativeStage* natives = nullptr);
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

    // Batches found in the list before this pass are taken to cover everything.
    static inline const Rectangle EVERYWHERE{-1e9f, -1e9f, 2e9f, 2e9f};
    static constexpr float EDGE = 1;

    DrawBatch& batchFor(const Texture* texture, TextureSmoothing smoothing, const Rectangle& box);
    void addBatch(DrawBatch batch, const Rectangle& covered);
    void drawFiltered(DisplayObject& child, const FragmentFilterList& filters, float alpha);

    std::vector<DrawBatch>& _out;
    // What each batch of _out covers, in the target's space.
    SpareList<Rectangle> _covered;
    State _state;
    std::vector<std::optional<Rectangle>> _clips;
};

}  // namespace platform
