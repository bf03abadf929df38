#pragma once

#include <GLES2/gl2.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/display/ConcreteTexture.h"
#include "platform/display/DrawBatch.h"
#include "platform/render/Renderer.h"
#include "platform/render/ShaderProgram.h"
#include "platform/signal/Signal.h"

namespace platform {

class FragmentFilter;
class GlowFilter;

// Draws frames with OpenGL ES 2 into the current context's back buffer:
// premultiplied alpha, one draw call per batch, blend modes, scissor clips,
// render textures and filters through framebuffer objects. Textures are
// uploaded on first use from their sources; after the context was lost the
// renderer is rebuilt in the new one and uploads every texture still alive
// again, then tells its listeners.
class GlesRenderer : public Renderer {
public:
    static inline const int MAX_QUADS_PER_CALL = 16383;
    static inline const int MAX_FILTER_SIZE = 4096;
    // Render targets kept for reuse by filters.
    static inline const size_t MAX_POOLED_TARGETS = 16;
    // A glow whose halo reaches a few pixels blurs it within its own pass
    // (two draw calls fewer); off, every halo is blurred in passes of its own.
    static inline bool HALO_IN_GLOW_PASS = true;

    // Needs a current GLES2 context (made through SDL).
    GlesRenderer();
    ~GlesRenderer() override;
    GlesRenderer(const GlesRenderer&) = delete;
    GlesRenderer& operator=(const GlesRenderer&) = delete;

    bool valid() const { return _valid; }
    void render(const DrawFrame& frame) override;
    // The size of the drawable the frame goes to, in pixels.
    void setBackBufferSize(int width, int height);
    int backBufferWidth() const { return _backWidth; }
    int backBufferHeight() const { return _backHeight; }

    // GL draw calls of the last frame, filter passes included.
    int drawCalls() const { return _drawCalls; }
    // The back buffer as it is now, top row first (read before presenting).
    ConcreteTexture::Pixels readPixels() const;

    // Makes sure the texture is in video memory and, for a render texture,
    // that everything drawn into it shows.
    void prepare(const std::shared_ptr<ConcreteTexture>& texture);

    // The context is gone: every GL object is forgotten, nothing is deleted.
    void contextLost();
    // A new context is current: programs and buffers are made again and
    // every texture still alive is uploaded again, then onRestored fires.
    void contextRestored();
    Signal<>& onRestored() { return _onRestored; }
    // Textures alive in this renderer's video memory, each counted once.
    int numTextures() const;
    // Entries kept for restoring after a lost context, dead ones included.
    size_t numTrackedTextures() const { return _textures.size(); }

private:
    struct Target;
    struct PooledTarget {
        GLuint texture = 0;
        GLuint fbo = 0;
        int width = 0;
        int height = 0;
    };
    // The context the renderer's objects live in; textures freed while
    // another context is current leave their names here for the next frame.
    struct ContextToken {
        bool alive = true;
        void* context = nullptr;
        std::vector<GLuint> deadTextures;
        std::vector<GLuint> deadFramebuffers;
    };
    class GlTexture;
    // What the filters made of a drawing, kept while the drawing is drawn
    // again in the same place: a filtered object at rest costs one draw call.
    struct KeptFilterResult {
        std::weak_ptr<const FilteredDraw> drawing;
        Rectangle area;
        PooledTarget result;
        bool used = false;
    };

    void createObjects();
    void forgetObjects();
    void deleteDeadObjects();
    void drawBatches(const std::vector<DrawBatch>& batches, const Target& target);
    void drawBatch(const DrawBatch& batch, const Target& target);
    void drawQuads(const Vertex* vertices, int numQuads, GLuint texture, const DrawBatch& state,
                   const Target& target);
    // Draws quads (four vertices each) with the program and state in use.
    void drawVertices(const Vertex* vertices, int numQuads);
    // Binds a framebuffer, all of it, and clears it to the colour.
    void clearTarget(GLuint fbo, int width, int height, unsigned rgb, float alpha);
    void drawFiltered(const DrawBatch& batch, const Target& target);
    PooledTarget filterResult(const FilteredDraw& drawing, const Rectangle& area, int width, int height,
                              float pxPerPtX, float pxPerPtY);
    const PooledTarget* keptResult(const std::shared_ptr<const FilteredDraw>& drawing, const Rectangle& area,
                                   int width, int height);
    // The results not drawn since the last call go back to the pool.
    void releaseUnusedResults();
    PooledTarget applyFilter(const FragmentFilter& filter, PooledTarget input, float pxPerPtX,
                             float pxPerPtY);
    PooledTarget blur(const PooledTarget& input, float sigmaX, float sigmaY, int passes);
    PooledTarget glowInOnePass(const GlowFilter& glow, const PooledTarget& input, float sigmaX, float sigmaY,
                               float pxPerPtX, float pxPerPtY);
    void blurPass(const PooledTarget& input, const PooledTarget& output, float sigma, bool horizontal);
    void fullPass(ShaderProgram& program, const PooledTarget& output);
    void bindTarget(const Target& target);
    void applyBlend(const DrawBatch& batch);
    void applyClip(const DrawBatch& batch, const Target& target);
    PooledTarget acquire(int width, int height);
    void release(const PooledTarget& target);
    GlTexture& upload(const std::shared_ptr<ConcreteTexture>& texture);
    bool tracks(const std::shared_ptr<ConcreteTexture>& texture) const;
    void updateRenderTexture(ConcreteTexture& texture, GlTexture& data);

    bool _valid = false;
    std::shared_ptr<ContextToken> _token;
    std::unique_ptr<ShaderProgram> _textured;
    std::unique_ptr<ShaderProgram> _plain;
    std::unique_ptr<ShaderProgram> _colorMatrix;
    std::unique_ptr<ShaderProgram> _blur;
    std::unique_ptr<ShaderProgram> _glow;
    std::unique_ptr<ShaderProgram> _glowWithHalo;
    GLuint _vertexBuffer = 0;
    GLuint _indexBuffer = 0;
    std::vector<PooledTarget> _pool;
    std::vector<KeptFilterResult> _keptResults;
    std::vector<std::weak_ptr<ConcreteTexture>> _textures;
    size_t _pruneAt = 64;
    int _backWidth = 0;
    int _backHeight = 0;
    int _drawCalls = 0;
    Signal<> _onRestored;
};

}  // namespace platform
