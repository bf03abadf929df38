/*
 * Draws a frame's batches of quads through GLES2 and turns textures and filtered content into GL
 * objects on demand. A frame enters at render, goes batch by batch through drawBatch, and ends in
 * drawVertices, which issues the GL draw call; filtered batches detour through offscreen targets
 * and come back as one quad. The context token is shared between the renderer and the GL data of
 * its textures, so each side can tell whether names still belong to a living context. The context
 * must be current for everything that touches GL, and contextRestored rebuilds from the texture
 * list after a loss.
 */
#include "platform/render/GlesRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <string>

#include "platform/display/BlurFilter.h"
#include "platform/display/ColorMatrixFilter.h"
#include "platform/display/GlowFilter.h"
#include "platform/render/TextureLoader.h"

namespace platform {

namespace {

// uProjection carries a scale in xy and an offset in zw, which is enough to map points to clip
// space without a matrix. drawQuads and fullPass set it anew, whichever program is in use.
const char* VERTEX = R"(
attribute vec2 aPosition;
attribute vec2 aTexCoords;
attribute vec4 aColor;
uniform vec4 uProjection;
varying highp vec2 vTexCoords;
varying lowp vec4 vColor;
void main() {
    gl_Position = vec4(aPosition * uProjection.xy + uProjection.zw, 0.0, 1.0);
    vTexCoords = aTexCoords;
    vColor = aColor;
}
)";

const char* TEXTURED = R"(
precision mediump float;
varying highp vec2 vTexCoords;
varying lowp vec4 vColor;
uniform sampler2D uTexture;
void main() {
    gl_FragColor = texture2D(uTexture, vTexCoords) * vColor;
}
)";

const char* PLAIN = R"(
precision mediump float;
varying lowp vec4 vColor;
void main() {
    gl_FragColor = vColor;
}
)";

// Filters work on straight colour and need the precision to give back
// what they were given: their shaders start with this.
const std::string FILTER_PRECISION = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
)";

// Undoes the premultiplication before the matrix and applies it again afterwards, as the factors
// are meant for straight colour. Fully transparent pixels skip the division by zero, yet the
// offset can still make them visible.
const char* COLOR_MATRIX = R"(
varying highp vec2 vTexCoords;
uniform sampler2D uTexture;
uniform mat4 uMatrix;
uniform vec4 uOffset;
void main() {
    vec4 c = texture2D(uTexture, vTexCoords);
    if (c.a > 0.0) c.rgb /= c.a;
    vec4 r = clamp(uMatrix * c + uOffset, 0.0, 1.0);
    gl_FragColor = vec4(r.rgb * r.a, r.a);
}
)";

// Blurs along one direction, as uStep is zero in the other. The centre is sampled once and each
// further weight is used on both sides. Working on premultiplied values keeps the colour of
// transparent pixels from bleeding in.
const char* BLUR = R"(
varying highp vec2 vTexCoords;
uniform sampler2D uTexture;
uniform vec2 uStep;
uniform float uWeights[16];
void main() {
    vec4 sum = texture2D(uTexture, vTexCoords) * uWeights[0];
    for (int i = 1; i < 16; ++i) {
        vec2 d = uStep * float(i);
        sum += (texture2D(uTexture, vTexCoords + d) + texture2D(uTexture, vTexCoords - d)) * uWeights[i];
    }
    gl_FragColor = sum;
}
)";

// The halo is the blurred alpha, strengthened, in one colour, under the
// original.
const char* GLOW = R"(
varying highp vec2 vTexCoords;
uniform sampler2D uTexture;
uniform sampler2D uGlow;
uniform vec2 uShift;
uniform vec4 uColor;
uniform float uStrength;
void main() {
    vec4 src = texture2D(uTexture, vTexCoords);
    float a = clamp(texture2D(uGlow, vTexCoords - uShift).a * uStrength, 0.0, 1.0) * uColor.a;
    gl_FragColor = src + vec4(uColor.rgb * a, a) * (1.0 - src.a);
}
)";

// The centre and 15 taps outwards, so 31 samples per pixel and direction. The literal 16 in BLUR's
// array and loop has to change together with it.
const int BLUR_TAPS = 16;

// A halo this close around its object is blurred in the glow's own pass, so
// a glow costs one pass rather than three (most labels' glows are).
const int HALO_REACH = 6;
// Six taps on either side of the centre make 13 a row, or 169 samples per pixel over the square,
// which is why the reach is kept small.
const int HALO_TAPS = 2 * HALO_REACH + 1;

// The blurred alpha is summed over the square of taps around each pixel,
// with the weights of the two blur directions.
const std::string GLOW_WITH_HALO = R"(
varying highp vec2 vTexCoords;
uniform sampler2D uTexture;
uniform highp vec2 uTexel;
uniform vec2 uShift;
uniform float uWeightsX[)" + std::to_string(HALO_TAPS) +
                                   R"(];
uniform float uWeightsY[)" + std::to_string(HALO_TAPS) +
                                   R"(];
uniform vec4 uColor;
uniform float uStrength;
void main() {
    vec4 src = texture2D(uTexture, vTexCoords);
    highp vec2 centre = vTexCoords - uShift;
    float halo = 0.0;
    for (int j = 0; j < )" + std::to_string(HALO_TAPS) +
                                   R"(; ++j) {
        float row = 0.0;
        for (int i = 0; i < )" + std::to_string(HALO_TAPS) +
                                   R"(; ++i) {
            highp vec2 tap = vec2(float(i - )" +
                                   std::to_string(HALO_REACH) + R"(), float(j - )" +
                                   std::to_string(HALO_REACH) + R"());
            row += texture2D(uTexture, centre + uTexel * tap).a * uWeightsX[i];
        }
        halo += row * uWeightsY[j];
    }
    float a = clamp(halo * uStrength, 0.0, 1.0) * uColor.a;
    gl_FragColor = src + vec4(uColor.rgb * a, a) * (1.0 - src.a);
}
)";

// The blur's weights, one texel (or more, for wide blurs) apart from the
// centre outwards, summing to one over both sides; the step between taps.
float blurWeights(float sigma, GLfloat (&weights)[BLUR_TAPS]) {
    // Taps one texel apart while the kernel fits; wider blurs spread them
    // out and let linear sampling fill between.
    float reach = std::ceil(3 * sigma);
    // Sigma must be above zero, since it divides below; callers handle the unblurred case
    // themselves. Sigma 2 reaches 6 texels with a step of 1, while sigma 10 reaches 30 and spreads
    // its 15 outer taps 2 texels apart.
    float step = std::max(1.0f, reach / (BLUR_TAPS - 1));
    std::fill(std::begin(weights), std::end(weights), 0.0f);
    float sum = 0;
    for (int i = 0; i < BLUR_TAPS; ++i) {
        float d = i * step;
        if (d > reach)
            break;
        weights[i] = std::exp(-d * d / (2 * sigma * sigma));
        sum += i == 0 ? weights[i] : 2 * weights[i];
    }
    // The sum counted every tap but the centre twice, as the shader samples both sides, so
    // dividing by it keeps the overall brightness unchanged.
    for (float& w : weights)
        w /= sum;
    return step;
}

// Sigma 2 reaches ceil(6) = 6 texels and still fits; sigma 2.1 reaches 7 and needs the separate
// blur passes.
bool haloFitsOnePass(float sigma) {
    return sigma <= 0 || std::ceil(3 * sigma) <= HALO_REACH;
}

// The weights of one direction laid out over the taps, left to right; no
// blur leaves the centre alone.
void haloWeights(float sigma, GLfloat (&taps)[HALO_TAPS]) {
    std::fill(std::begin(taps), std::end(taps), 0.0f);
    if (sigma <= 0) {
        taps[HALO_REACH] = 1;
        return;
    }
    // Relies on haloFitsOnePass having accepted sigma: within that reach the step is 1, so
    // weights[i] really lies i texels from the centre. Sigma 1 fills weights 0 to 3 and leaves the
    // outer taps at zero.
    GLfloat weights[BLUR_TAPS];
    blurWeights(sigma, weights);
    for (int i = 0; i <= HALO_REACH; ++i)
        taps[HALO_REACH + i] = taps[HALO_REACH - i] = weights[i];
}

std::unique_ptr<ShaderProgram> filterProgram(const char* fragment) {
    return std::make_unique<ShaderProgram>(VERTEX, (FILTER_PRECISION + fragment).c_str());
}

// The red, green or blue part of 0xRRGGBB, from 0 to 1.
float channel(unsigned rgb, int shift) {
    // A shift of 16 picks red, 8 green and 0 blue: 0xFF8000 with shift 8 gives 128 / 255, about
    // 0.5.
    return static_cast<float>((rgb >> shift) & 0xff) / 255.0f;
}

}  // namespace

// Where a list of batches goes: a framebuffer, the part of it drawn to (GL
// coordinates, rows from the bottom) and the area of points it shows.
struct GlesRenderer::Target {
    GLuint fbo = 0;
    int x = 0, y = 0, width = 0, height = 0;
    Rectangle area;
    // Offscreen targets keep their top row first, like uploaded pixels.
    bool topDown = true;

    // Pixels per point of the area: 1536 pixels showing 768 points give 2. An empty area falls
    // back to 1 rather than dividing by zero.
    float pixelsPerPointX() const { return area.width > 0 ? width / area.width : 1; }
    float pixelsPerPointY() const { return area.height > 0 ? height / area.height : 1; }
};

// The GL side of one ConcreteTexture, reached through its rendererData: the GL names, and for
// render textures how far their recorded draws have been carried out. It can outlive the renderer,
// so the destructor asks the token before it touches GL.
class GlesRenderer::GlTexture {
public:
    GlTexture(std::shared_ptr<ContextToken> token) : _token(std::move(token)) {}
    ~GlTexture() {
        if (!_token->alive)
            return;
        // Another window's context may be current: its names are not ours.
        if (SDL_GL_GetCurrentContext() != _token->context) {
            // Queued on the token instead; the owning renderer deletes the names in
            // deleteDeadObjects at the start of its next frame, when its own context is current.
            if (fbo)
                _token->deadFramebuffers.push_back(fbo);
            if (name)
                _token->deadTextures.push_back(name);
            return;
        }
        if (fbo)
            glDeleteFramebuffers(1, &fbo);
        if (name)
            glDeleteTextures(1, &name);
    }
    // Copying would leave two owners deleting the same GL names.
    GlTexture(const GlTexture&) = delete;
    GlTexture& operator=(const GlTexture&) = delete;

    // Compares tokens rather than context pointers: createObjects makes a new token each time, so
    // data from before a context loss no longer matches and gets uploaded again.
    bool belongsTo(const std::shared_ptr<ContextToken>& token) const { return _token == token; }

    GLuint name = 0;
    // Stays 0 until updateRenderTexture first draws into the texture; ordinary textures never get
    // one.
    GLuint fbo = 0;
    // Starts at the largest value so that it differs from the generation of the recorded draws,
    // and the first update clears the texture and replays them from the beginning.
    std::uint64_t generation = ~std::uint64_t(0);
    // How many entries of the current generation's draw list are already in the pixels.
    size_t drawsDone = 0;
    // Set while the recorded draws run, to stop a render texture that leads back to itself from
    // recursing without end.
    bool updating = false;

private:
    // Shared ownership keeps the alive flag readable after the renderer has gone.
    std::shared_ptr<ContextToken> _token;
};

// The GL context has to be current already, as the objects are made in it and the token records it
// as their owner.
GlesRenderer::GlesRenderer() {
    createObjects();
}

GlesRenderer::~GlesRenderer() {
    // Textures may outlive the renderer and its context: they must not
    // reach for it.
    forgetObjects();
}

void GlesRenderer::createObjects() {
    // A fresh token for each set of objects is what marks everything made under the previous one
    // as stale.
    _token = std::make_shared<ContextToken>();
    _token->context = SDL_GL_GetCurrentContext();
    _textured = std::make_unique<ShaderProgram>(VERTEX, TEXTURED);
    _plain = std::make_unique<ShaderProgram>(VERTEX, PLAIN);
    _colorMatrix = filterProgram(COLOR_MATRIX);
    _blur = filterProgram(BLUR);
    _glow = filterProgram(GLOW);
    _glowWithHalo = filterProgram(GLOW_WITH_HALO.c_str());
    // One program failing disables the renderer as a whole: render and prepare then return before
    // they use any GL object.
    _valid = _textured->valid() && _plain->valid() && _colorMatrix->valid() && _blur->valid() &&
             _glow->valid() && _glowWithHalo->valid();
    if (!_valid)
        std::cerr << "GlesRenderer: shaders did not build; frames stay empty\n";

    // The indices are the same for any batch, so they are built once for the largest call. Each
    // quad's vertices run top left, top right, bottom left, bottom right; quad 1 becomes triangles
    // 4,5,6 and 5,7,6. Being 16 bit, the indices allow at most 16384 quads per call.
    std::vector<GLushort> indices;
    indices.reserve(MAX_QUADS_PER_CALL * 6);
    for (int q = 0; q < MAX_QUADS_PER_CALL; ++q) {
        auto b = static_cast<GLushort>(q * 4);
        for (GLushort i :
             {b, GLushort(b + 1), GLushort(b + 2), GLushort(b + 1), GLushort(b + 3), GLushort(b + 2)})
            indices.push_back(i);
    }
    glGenBuffers(1, &_vertexBuffer);
    glGenBuffers(1, &_indexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)),
                 indices.data(), GL_STATIC_DRAW);
    // Pixel rows are exchanged tightly packed, as the buffers in upload and readPixels are laid
    // out.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
}

// Lets go of every GL name without deleting it, because the names go with their context. Clearing
// alive first keeps textures that die later from deleting names that another context may have
// given out again. Running it twice in a row is harmless, which contextRestored relies on after
// contextLost.
void GlesRenderer::forgetObjects() {
    if (_token)
        _token->alive = false;
    for (auto* p : {&_textured, &_plain, &_colorMatrix, &_blur, &_glow, &_glowWithHalo}) {
        if (*p)
            (*p)->forget();
        p->reset();
    }
    _vertexBuffer = _indexBuffer = 0;
    _pool.clear();
    _keptResults.clear();
    _valid = false;
}

// Needs this renderer's own context current, since the queued names mean nothing, or something
// else, in another one.
void GlesRenderer::deleteDeadObjects() {
    if (!_token->deadTextures.empty())
        glDeleteTextures(static_cast<GLsizei>(_token->deadTextures.size()), _token->deadTextures.data());
    if (!_token->deadFramebuffers.empty())
        glDeleteFramebuffers(static_cast<GLsizei>(_token->deadFramebuffers.size()),
                             _token->deadFramebuffers.data());
    _token->deadTextures.clear();
    _token->deadFramebuffers.clear();
}

void GlesRenderer::contextLost() {
    forgetObjects();
}

void GlesRenderer::contextRestored() {
    // Remembered before createObjects replaces the token, as it is the only way to tell which
    // textures were lived in by the lost context.
    std::shared_ptr<ContextToken> lost = _token;
    forgetObjects();
    createObjects();
    // A texture another window has drawn since lives in that window's
    // context now: it is that window's to keep.
    std::vector<std::shared_ptr<ConcreteTexture>> ours;
    for (const auto& weak : _textures) {
        auto texture = weak.lock();
        auto* data = texture ? static_cast<GlTexture*>(texture->rendererData().get()) : nullptr;
        if (data && data->belongsTo(lost))
            ours.push_back(texture);
    }
    // Emptied before preparing, because upload lists each texture again. Collecting strong
    // pointers first also means the list is not walked while upload changes it.
    _textures.clear();
    for (const auto& texture : ours)
        prepare(texture);
    // Comes last, so that listeners find the programs and the surviving textures in place again.
    _onRestored.dispatch();
}

// Listed textures that have died, or that were since uploaded for another renderer, are left out
// of the count.
int GlesRenderer::numTextures() const {
    return static_cast<int>(std::count_if(_textures.begin(), _textures.end(), [this](const auto& weak) {
        auto texture = weak.lock();
        auto* data = texture ? static_cast<GlTexture*>(texture->rendererData().get()) : nullptr;
        return data && data->belongsTo(_token);
    }));
}

bool GlesRenderer::tracks(const std::shared_ptr<ConcreteTexture>& texture) const {
    return std::any_of(_textures.begin(), _textures.end(),
                       [&texture](const auto& weak) { return weak.lock() == texture; });
}

// Zero in either direction means the size is not known, and render then takes it from the
// viewport; negative sizes become zero.
void GlesRenderer::setBackBufferSize(int width, int height) {
    _backWidth = std::max(width, 0);
    _backHeight = std::max(height, 0);
}

void GlesRenderer::render(const DrawFrame& frame) {
    _drawCalls = 0;
    if (!_valid)
        return;
    // Done before drawing, when the caller has made this context current, so names queued by
    // textures that died under another context can be freed.
    deleteDeadObjects();
    const Rectangle& vp = frame.viewPort;
    if (_backWidth == 0 || _backHeight == 0)
        setBackBufferSize(static_cast<int>(vp.right()), static_cast<int>(vp.bottom()));
    Target window;
    window.fbo = 0;
    window.x = static_cast<int>(std::lround(vp.x));
    window.width = static_cast<int>(std::lround(vp.width));
    window.height = static_cast<int>(std::lround(vp.height));
    // GL counts rows from the bottom while the viewport is given from the top: in a back buffer
    // 1024 high, a viewport at y 100 with height 800 starts at GL row 124.
    window.y = _backHeight - static_cast<int>(std::lround(vp.y)) - window.height;
    window.area = {0, 0, frame.stageWidth, frame.stageHeight};
    window.topDown = false;

    // Clears the whole back buffer and not just the viewport, so any borders around the stage take
    // the clear colour too.
    clearTarget(0, _backWidth, _backHeight, frame.clearColor, 1);
    drawBatches(frame.batches, window);
    // The last batch may have left its clip on.
    glDisable(GL_SCISSOR_TEST);
    releaseUnusedResults();
}

ConcreteTexture::Pixels GlesRenderer::readPixels() const {
    ConcreteTexture::Pixels out;
    out.width = _backWidth;
    out.height = _backHeight;
    size_t row = static_cast<size_t>(_backWidth) * 4;
    std::vector<std::uint8_t> bottomUp(row * _backHeight);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadPixels(0, 0, _backWidth, _backHeight, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    out.rgba.resize(bottomUp.size());
    // GL delivers the bottom row first, so rows are copied in reverse: with three rows, output row
    // 0 comes from row 2.
    for (int y = 0; y < _backHeight; ++y)
        std::copy_n(bottomUp.begin() + static_cast<std::ptrdiff_t>(row * (_backHeight - 1 - y)), row,
                    out.rgba.begin() + static_cast<std::ptrdiff_t>(row * y));
    return out;
}

void GlesRenderer::drawBatches(const std::vector<DrawBatch>& batches, const Target& target) {
    for (const DrawBatch& batch : batches)
        drawBatch(batch, target);
}

void GlesRenderer::drawBatch(const DrawBatch& batch, const Target& target) {
    if (batch.filtered) {
        drawFiltered(batch, target);
        return;
    }
    GLuint texture = 0;
    if (batch.texture) {
        // May upload the texture or draw into it as a render texture, which changes the bound
        // framebuffer, viewport and program. That is harmless here because drawQuads sets all of
        // these again for each call.
        prepare(batch.texture);
        auto* data = static_cast<GlTexture*>(batch.texture->rendererData().get());
        texture = data ? data->name : 0;
    }
    const Vertex* v = batch.vertices.data();
    // Batches beyond the index buffer's capacity are split into several calls, moving on four
    // vertices per quad; an empty batch draws nothing.
    int left = batch.numQuads();
    while (left > 0) {
        int n = std::min(left, MAX_QUADS_PER_CALL);
        drawQuads(v, n, texture, batch, target);
        v += n * 4;
        left -= n;
    }
}

void GlesRenderer::bindTarget(const Target& t) {
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glViewport(t.x, t.y, t.width, t.height);
}

void GlesRenderer::applyBlend(const DrawBatch& batch) {
    // Untextured quads count as premultiplied. For straight alpha the source factor becomes
    // GL_SRC_ALPHA, so the blending does the multiplication the pixels lack.
    bool pma = !batch.texture || batch.texture->premultipliedAlpha();
    glEnable(GL_BLEND);
    switch (batch.blendMode) {
        case BlendMode::None:
            glBlendFunc(GL_ONE, GL_ZERO);
            break;
        case BlendMode::Add:
            glBlendFunc(pma ? GL_ONE : GL_SRC_ALPHA, GL_ONE);
            break;
        case BlendMode::Multiply:
            glBlendFunc(GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case BlendMode::Screen:
            glBlendFunc(pma ? GL_ONE : GL_SRC_ALPHA, GL_ONE_MINUS_SRC_COLOR);
            break;
        case BlendMode::Erase:
            // The source colour is ignored; its alpha alone decides how much of the target
            // remains, so alpha 0.25 leaves three quarters.
            glBlendFunc(GL_ZERO, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case BlendMode::Auto:
        case BlendMode::Normal:
            glBlendFunc(pma ? GL_ONE : GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            break;
    }
}

void GlesRenderer::applyClip(const DrawBatch& batch, const Target& t) {
    if (!batch.clip) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    const Rectangle& c = *batch.clip;
    float sx = t.pixelsPerPointX(), sy = t.pixelsPerPointY();
    // Edges are rounded rather than sizes, so clips that share an edge in points also share it in
    // pixels, with no gap or overlap.
    auto px = [](float v) { return static_cast<int>(std::lround(v)); };
    int x0 = std::clamp(px((c.x - t.area.x) * sx), 0, t.width);
    int x1 = std::clamp(px((c.right() - t.area.x) * sx), 0, t.width);
    int y0 = std::clamp(px((c.y - t.area.y) * sy), 0, t.height);
    int y1 = std::clamp(px((c.bottom() - t.area.y) * sy), 0, t.height);
    // Scissor rows count from the bottom. With a target 200 pixels high and a clip from pixel 20
    // to 60, a top-down target starts at row 20, the window at 200 - 60 = 140, each plus the
    // target's own y.
    int glY = t.topDown ? t.y + y0 : t.y + (t.height - y1);
    glEnable(GL_SCISSOR_TEST);
    // An empty clip gives a scissor of size zero, which hides the batch; a negative size would be
    // a GL error and leave the previous scissor in force.
    glScissor(t.x + x0, glY, std::max(x1 - x0, 0), std::max(y1 - y0, 0));
}

void GlesRenderer::drawQuads(const Vertex* vertices, int numQuads, GLuint texture, const DrawBatch& state,
                             const Target& t) {
    bindTarget(t);
    ShaderProgram& program = texture ? *_textured : *_plain;
    program.use();
    // Maps the area to clip space from -1 to 1: with an area 100 points wide from 0, sx is 0.02
    // and x 50 lands on 0. Top-down targets put the area's top at -1, GL's first row; the window
    // flips y to have it at the upper edge.
    float sx = 2 / t.area.width, sy = 2 / t.area.height;
    if (t.topDown) {
        glUniform4f(program.uniform("uProjection"), sx, sy, -1 - t.area.x * sx, -1 - t.area.y * sy);
    } else {
        glUniform4f(program.uniform("uProjection"), sx, -sy, -1 - t.area.x * sx, 1 + t.area.y * sy);
    }
    // Whoever passes a texture name must also set state.texture, as it is read here.
    if (texture) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture);
        glUniform1i(program.uniform("uTexture"), 0);
        bool mip = state.texture->mipMapping();
        GLint mag = state.smoothing == TextureSmoothing::None ? GL_NEAREST : GL_LINEAR;
        GLint min = mag;
        if (mip && state.smoothing == TextureSmoothing::Trilinear)
            min = GL_LINEAR_MIPMAP_LINEAR;
        // Filtering is stored in the texture object and not in the draw, so it is set each time:
        // another batch may use the same texture with a different smoothing.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    }
    applyBlend(state);
    applyClip(state, t);
    drawVertices(vertices, numQuads);
}

void GlesRenderer::drawVertices(const Vertex* vertices, int numQuads) {
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    // Replaces the whole buffer on each call, so the driver need not wait for earlier draws that
    // still read the old vertices.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(numQuads * 4 * sizeof(Vertex)), vertices,
                 GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
    auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(ShaderProgram::POSITION);
    glEnableVertexAttribArray(ShaderProgram::TEX_COORDS);
    glEnableVertexAttribArray(ShaderProgram::COLOR);
    glVertexAttribPointer(ShaderProgram::POSITION, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, x)));
    glVertexAttribPointer(ShaderProgram::TEX_COORDS, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, u)));
    // Colour bytes are normalised, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(ShaderProgram::COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, r)));
    glDrawElements(GL_TRIANGLES, numQuads * 6, GL_UNSIGNED_SHORT, nullptr);
    // Passes of filters and draws into render textures end up here too, so they count as well.
    ++_drawCalls;
}

void GlesRenderer::clearTarget(GLuint fbo, int width, int height, unsigned rgb, float alpha) {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    // glClear obeys the scissor test, so a clip left by an earlier batch would leave part of the
    // target uncleared.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
    // Premultiplied, as everything drawn on it.
    glClearColor(channel(rgb, 16) * alpha, channel(rgb, 8) * alpha, channel(rgb, 0) * alpha, alpha);
    glClear(GL_COLOR_BUFFER_BIT);
}

// Hands out a target of exactly this size and takes it from the pool, so it belongs to the caller
// until release. Its pixels are whatever the last user left, hence it must be cleared or fully
// overwritten. Making a new one changes the bound texture and framebuffer, which is why callers
// acquire before they bind their inputs.
GlesRenderer::PooledTarget GlesRenderer::acquire(int width, int height) {
    for (size_t i = 0; i < _pool.size(); ++i) {
        if (_pool[i].width == width && _pool[i].height == height) {
            PooledTarget t = _pool[i];
            _pool.erase(_pool.begin() + static_cast<std::ptrdiff_t>(i));
            return t;
        }
    }
    PooledTarget t;
    t.width = width;
    t.height = height;
    glGenTextures(1, &t.texture);
    glBindTexture(GL_TEXTURE_2D, t.texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.texture, 0);
    return t;
}

// The target must not be used or released again by the caller: it may be handed to someone else,
// or deleted when the pool is full.
void GlesRenderer::release(const PooledTarget& t) {
    if (_pool.size() < MAX_POOLED_TARGETS) {
        _pool.push_back(t);
        return;
    }
    glDeleteFramebuffers(1, &t.fbo);
    glDeleteTextures(1, &t.texture);
}

void GlesRenderer::drawFiltered(const DrawBatch& batch, const Target& t) {
    const FilteredDraw& f = *batch.filtered;
    float sx = t.pixelsPerPointX(), sy = t.pixelsPerPointY();
    // Whole pixels of the target, so the content lands on the same pixels
    // as it would unfiltered.
    float x0 = std::floor((f.bounds.x - t.area.x) * sx), y0 = std::floor((f.bounds.y - t.area.y) * sy);
    // At 2 pixels per point, bounds from 10.3 to 15.1 become pixels 20 to 31: 11 pixels, and an
    // area from 10 to 15.5 points. The area is worked out from the clamped size, so content beyond
    // MAX_FILTER_SIZE is cut off rather than scaled.
    float x1 = std::ceil((f.bounds.right() - t.area.x) * sx),
          y1 = std::ceil((f.bounds.bottom() - t.area.y) * sy);
    int w = std::clamp(static_cast<int>(x1 - x0), 1, MAX_FILTER_SIZE);
    int h = std::clamp(static_cast<int>(y1 - y0), 1, MAX_FILTER_SIZE);
    Rectangle area(t.area.x + x0 / sx, t.area.y + y0 / sy, w / sx, h / sy);

    PooledTarget result;
    // Running the filters is the costly part, so a drawing unchanged in identity, area and size
    // reuses its earlier result.
    if (const PooledTarget* kept = keptResult(batch.filtered, area, w, h)) {
        result = *kept;
    } else {
        result = filterResult(f, area, w, h, sx, sy);
        // Entered as used, so it survives the clean-up at the end of the current frame. The list
        // now owns the target, and nothing here releases it.
        _keptResults.push_back({batch.filtered, area, result, true});
    }

    // The batch's own vertices serve only to carry the alpha of the filtered object. It goes into
    // all four channels because the result is premultiplied, where fading means scaling colour and
    // alpha alike.
    std::uint8_t a = batch.vertices.empty() ? 255 : batch.vertices[0].a;
    Vertex quad[4] = {{area.x, area.y, 0, 0, a, a, a, a},
                      {area.right(), area.y, 1, 0, a, a, a, a},
                      {area.x, area.bottom(), 0, 1, a, a, a, a},
                      {area.right(), area.bottom(), 1, 1, a, a, a, a}};
    DrawBatch state;
    state.blendMode = batch.blendMode;
    state.clip = batch.clip;
    glBindTexture(GL_TEXTURE_2D, result.texture);
    // The filtered pixels sit one to one on the target's: no smoothing.
    state.smoothing = TextureSmoothing::None;
    // drawQuads reads mip mapping from the texture handle; a filter result has none.
    static const auto plainHandle = std::make_shared<ConcreteTexture>(1, 1);
    state.texture = plainHandle;
    drawQuads(quad, 1, result.texture, state, t);
}

GlesRenderer::PooledTarget GlesRenderer::filterResult(const FilteredDraw& f, const Rectangle& area, int w,
                                                      int h, float sx, float sy) {
    PooledTarget content = acquire(w, h);
    // Starts out transparent, as the pooled target may still hold an older picture.
    clearTarget(content.fbo, w, h, 0, 0);
    Target inner;
    inner.fbo = content.fbo;
    inner.width = w;
    inner.height = h;
    inner.area = area;
    // The content may hold filtered batches of its own, which run through drawFiltered again with
    // this target as theirs.
    drawBatches(f.content, inner);

    PooledTarget result = content;
    // Each filter consumes the previous target and returns the next, so exactly one is left to
    // hand back, even with no filters at all.
    for (const auto& filter : f.filters) {
        if (filter)
            result = applyFilter(*filter, result, sx, sy);
    }
    return result;
}

// The pointer leads into _keptResults and is good only until that list changes, so the caller
// copies the target at once.
const GlesRenderer::PooledTarget* GlesRenderer::keptResult(const std::shared_ptr<const FilteredDraw>& drawing,
                                                           const Rectangle& area, int w, int h) {
    for (KeptFilterResult& kept : _keptResults) {
        if (kept.drawing.lock() == drawing && kept.area == area && kept.result.width == w &&
            kept.result.height == h) {
            kept.used = true;
            return &kept.result;
        }
    }
    return nullptr;
}

// A result lives on as long as it is used in every frame: the mark set while drawing is cleared
// here, and an entry still unmarked at the end of the next frame goes back to the pool. One whose
// drawing has died goes at once, since nothing can ask for it again.
void GlesRenderer::releaseUnusedResults() {
    std::erase_if(_keptResults, [this](KeptFilterResult& kept) {
        if (kept.used && !kept.drawing.expired()) {
            kept.used = false;
            return false;
        }
        release(kept.result);
        return true;
    });
}

// Takes over the input and returns a target the caller owns, which may be the input itself. Blur
// settings are in points and are halved and scaled to a sigma in pixels.
GlesRenderer::PooledTarget GlesRenderer::applyFilter(const FragmentFilter& filter, PooledTarget input,
                                                     float pxPerPtX, float pxPerPtY) {
    if (auto* glow = dynamic_cast<const GlowFilter*>(&filter)) {
        const float sigmaX = glow->blurX() / 2 * pxPerPtX, sigmaY = glow->blurY() / 2 * pxPerPtY;
        if (HALO_IN_GLOW_PASS && glow->quality() <= 1 && haloFitsOnePass(sigmaX) && haloFitsOnePass(sigmaY))
            return glowInOnePass(*glow, input, sigmaX, sigmaY, pxPerPtX, pxPerPtY);
        // The blurred copy and the untouched input are both needed in the final pass, which works
        // because blur never releases its input.
        PooledTarget halo = blur(input, sigmaX, sigmaY, glow->quality());
        PooledTarget out = acquire(input.width, input.height);
        _glow->use();
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, halo.texture);
        // Unit 0 is made active again, as the binds elsewhere expect to act on it.
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, input.texture);
        glUniform1i(_glow->uniform("uTexture"), 0);
        glUniform1i(_glow->uniform("uGlow"), 1);
        // The offset as a fraction of the texture: 3 points at 2 pixels per point in a target 300
        // wide give 0.02. The shader subtracts it when sampling, which moves the halo by the
        // positive offset.
        glUniform2f(_glow->uniform("uShift"), glow->offsetX() * pxPerPtX / input.width,
                    glow->offsetY() * pxPerPtY / input.height);
        unsigned c = glow->color();
        glUniform4f(_glow->uniform("uColor"), channel(c, 16), channel(c, 8), channel(c, 0), glow->alpha());
        glUniform1f(_glow->uniform("uStrength"), glow->strength());
        fullPass(*_glow, out);
        // Without any blur the halo is the input itself, and releasing both would put one target
        // into the pool twice.
        if (halo.texture != input.texture)
            release(halo);
        release(input);
        return out;
    }
    if (auto* blurFilter = dynamic_cast<const BlurFilter*>(&filter)) {
        PooledTarget out = blur(input, blurFilter->blurX() / 2 * pxPerPtX, blurFilter->blurY() / 2 * pxPerPtY,
                                blurFilter->quality());
        if (out.texture != input.texture)
            release(input);
        return out;
    }
    if (auto* matrix = dynamic_cast<const ColorMatrixFilter*>(&filter)) {
        const auto& m = matrix->matrix();
        // Column-major, as GL takes it: column j holds the inputs' factors.
        GLfloat columns[16];
        // The filter's matrix has rows of five, four factors and an offset, so the entry for row
        // 1, column 0 is m[5] and goes to columns[1]. It is rearranged by hand because GLES2 does
        // not transpose matrices on upload.
        for (int row = 0; row < 4; ++row) {
            for (int col = 0; col < 4; ++col)
                columns[col * 4 + row] = m[static_cast<size_t>(row * 5 + col)];
        }
        PooledTarget out = acquire(input.width, input.height);
        _colorMatrix->use();
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, input.texture);
        glUniform1i(_colorMatrix->uniform("uTexture"), 0);
        glUniformMatrix4fv(_colorMatrix->uniform("uMatrix"), 1, GL_FALSE, columns);
        // The fifth entry of each row is an offset on the 0 to 255 scale, while the shader works
        // from 0 to 1.
        glUniform4f(_colorMatrix->uniform("uOffset"), m[4] / 255, m[9] / 255, m[14] / 255, m[19] / 255);
        fullPass(*_colorMatrix, out);
        release(input);
        return out;
    }
    return input;  // a filter this renderer does not know leaves the pixels alone
}

// Runs a horizontal and a vertical pass per round, skipping a direction with no sigma. The input
// is never released, and it is returned as it is when no pass ran, so callers compare texture
// names before releasing anything.
GlesRenderer::PooledTarget GlesRenderer::blur(const PooledTarget& input, float sigmaX, float sigmaY,
                                              int passes) {
    PooledTarget current = input;
    for (int pass = 0; pass < passes; ++pass) {
        for (bool horizontal : {true, false}) {
            float sigma = horizontal ? sigmaX : sigmaY;
            if (sigma <= 0)
                continue;
            PooledTarget next = acquire(input.width, input.height);
            blurPass(current, next, sigma, horizontal);
            // Intermediate targets return to the pool as soon as they have been read, so two
            // rounds in both directions need no more than three targets at a time.
            if (current.texture != input.texture)
                release(current);
            current = next;
        }
    }
    return current;
}

// Gives the halo and the original in a single draw; haloFitsOnePass must hold for both sigmas.
// Like applyFilter it takes over the input and returns a new target.
GlesRenderer::PooledTarget GlesRenderer::glowInOnePass(const GlowFilter& glow, const PooledTarget& input,
                                                       float sigmaX, float sigmaY, float pxPerPtX,
                                                       float pxPerPtY) {
    GLfloat weightsX[HALO_TAPS], weightsY[HALO_TAPS];
    haloWeights(sigmaX, weightsX);
    haloWeights(sigmaY, weightsY);
    PooledTarget out = acquire(input.width, input.height);
    ShaderProgram& program = *_glowWithHalo;
    program.use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, input.texture);
    glUniform1i(program.uniform("uTexture"), 0);
    glUniform2f(program.uniform("uTexel"), 1.0f / input.width, 1.0f / input.height);
    glUniform2f(program.uniform("uShift"), glow.offsetX() * pxPerPtX / input.width,
                glow.offsetY() * pxPerPtY / input.height);
    glUniform1fv(program.uniform("uWeightsX"), HALO_TAPS, weightsX);
    glUniform1fv(program.uniform("uWeightsY"), HALO_TAPS, weightsY);
    unsigned c = glow.color();
    glUniform4f(program.uniform("uColor"), channel(c, 16), channel(c, 8), channel(c, 0), glow.alpha());
    glUniform1f(program.uniform("uStrength"), glow.strength());
    fullPass(program, out);
    release(input);
    return out;
}

void GlesRenderer::blurPass(const PooledTarget& input, const PooledTarget& output, float sigma,
                            bool horizontal) {
    GLfloat weights[BLUR_TAPS];
    float step = blurWeights(sigma, weights);
    _blur->use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, input.texture);
    glUniform1i(_blur->uniform("uTexture"), 0);
    // Turns the step from texels into texture coordinates: 2 texels in a target 200 wide are 0.01.
    glUniform2f(_blur->uniform("uStep"), horizontal ? step / input.width : 0,
                horizontal ? 0 : step / input.height);
    glUniform1fv(_blur->uniform("uWeights"), BLUR_TAPS, weights);
    fullPass(*_blur, output);
}

// The caller has already put the program in use and set its other uniforms and textures. Blending
// is off so that the output replaces whatever the pooled target held.
void GlesRenderer::fullPass(ShaderProgram& program, const PooledTarget& output) {
    glBindFramebuffer(GL_FRAMEBUFFER, output.fbo);
    glViewport(0, 0, output.width, output.height);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    // Positions 0..1 fill the target; texture coordinates run the same way.
    glUniform4f(program.uniform("uProjection"), 2, 2, -1, -1);
    Vertex quad[4] = {{0, 0, 0, 0, 255, 255, 255, 255},
                      {1, 0, 1, 0, 255, 255, 255, 255},
                      {0, 1, 0, 1, 255, 255, 255, 255},
                      {1, 1, 1, 1, 255, 255, 255, 255}};
    drawVertices(quad, 1);
    glEnable(GL_BLEND);
}

// Brings a texture up to date in this context: uploads it when it has no GL data or data of
// another context, then carries out any draws recorded for a render texture. Cheap when nothing
// has changed, so drawBatch calls it for each textured batch.
void GlesRenderer::prepare(const std::shared_ptr<ConcreteTexture>& texture) {
    if (!texture || !_valid)
        return;
    auto* data = static_cast<GlTexture*>(texture->rendererData().get());
    if (!data || !data->belongsTo(_token))
        data = &upload(texture);
    if (texture->renderDraws())
        updateRenderTexture(*texture, *data);
}

GlesRenderer::GlTexture& GlesRenderer::upload(const std::shared_ptr<ConcreteTexture>& texture) {
    auto data = std::make_shared<GlTexture>(_token);
    int w = std::max(texture->pixelWidth(), 1), h = std::max(texture->pixelHeight(), 1);
    std::shared_ptr<const ConcreteTexture::Pixels> pixels = texture->sourcePixels();
    // Pixels kept in memory come first, then the source file; if neither is to be had the texture
    // is filled with transparent pixels, and drawing goes on.
    if (!pixels && !texture->sourcePath().empty()) {
        std::string error;
        auto decoded = TextureLoader::decode(texture->sourcePath(), texture->premultipliedAlpha(), error);
        if (decoded)
            pixels = std::make_shared<ConcreteTexture::Pixels>(std::move(*decoded));
        else
            std::cerr << "GlesRenderer: " << error << "\n";
    }
    // glTexImage2D reads w * h * 4 bytes without knowing the buffer's length, so a source whose
    // size has changed must not reach it.
    if (pixels && (pixels->width != w || pixels->height != h || pixels->rgba.size() != size_t(w) * h * 4)) {
        std::cerr << "GlesRenderer: pixels of " << texture->sourcePath() << " no longer fit the texture\n";
        pixels.reset();
    }
    // Passing no data would leave the texture's contents undefined.
    std::vector<std::uint8_t> clear;
    if (!pixels)
        clear.assign(static_cast<size_t>(w) * h * 4, 0);
    glGenTextures(1, &data->name);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, data->name);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels ? pixels->rgba.data() : clear.data());
    // GLES2 repeats and mipmaps only power-of-two sizes: 256 & 255 is 0, while 300 & 299 is 296,
    // so a 300 pixel side falls back to clamping.
    bool pot = (w & (w - 1)) == 0 && (h & (h - 1)) == 0;
    GLint wrap = texture->repeat() && pot ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    if (texture->mipMapping() && pot)
        glGenerateMipmap(GL_TEXTURE_2D);
    // From here on the texture holds the data, which keeps the returned reference valid once the
    // local pointer is gone.
    texture->setRendererData(data);
    // Text and render textures come and go every frame: forget the dead
    // now and then, so the list of textures to restore stays short.
    if (_textures.size() >= _pruneAt) {
        std::erase_if(_textures, [](const auto& weak) { return weak.expired(); });
        // Waiting for the list to double keeps the sweeps rare: 100 living textures put the next
        // one at 200, and 10 put it at 64.
        _pruneAt = std::max<size_t>(64, _textures.size() * 2);
    }
    // A texture drawn by two windows in turn is uploaded again each time it
    // comes back, and is still listed once.
    if (!tracks(texture))
        _textures.push_back(texture);
    return *data;
}

// Carries out only what was recorded since the last time. With 3 of 5 draws done in the same
// generation, entries 3 and 4 are drawn over the existing pixels; a new generation clears the
// texture and starts from entry 0.
void GlesRenderer::updateRenderTexture(ConcreteTexture& texture, GlTexture& data) {
    const RenderTextureDraws& draws = *texture.renderDraws();
    if (data.updating)
        return;  // drawn into itself through another render texture
    int w = std::max(texture.pixelWidth(), 1), h = std::max(texture.pixelHeight(), 1);
    if (!data.fbo) {
        glGenFramebuffers(1, &data.fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, data.fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, data.name, 0);
    }
    bool fresh = data.generation != draws.generation;
    if (!fresh && data.drawsDone == draws.draws.size())
        return;
    if (fresh) {
        clearTarget(data.fbo, w, h, draws.clearColor, draws.clearAlpha);
        data.generation = draws.generation;
        data.drawsDone = 0;
    }
    Target target;
    target.fbo = data.fbo;
    target.width = w;
    target.height = h;
    target.area = {0, 0, texture.width(), texture.height()};
    // Set before drawing, as a batch in the list can come back here through drawBatch and prepare.
    data.updating = true;
    for (size_t i = data.drawsDone; i < draws.draws.size(); ++i)
        drawBatches(draws.draws[i], target);
    data.drawsDone = draws.draws.size();
    data.updating = false;
}

}  // namespace platform
