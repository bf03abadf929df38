#include "platform/display/Painter.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <optional>

#include "platform/display/DisplayObject.h"
#include "platform/display/NativeStage.h"
#include "platform/display/Stage.h"
#include "platform/display/Texture.h"

namespace platform {

namespace {

std::uint8_t channel(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

// Vertex lists of batches drawn before, emptied, kept for their room.
std::vector<std::vector<Vertex>>& spareVertices() {
    static std::vector<std::vector<Vertex>> spares;
    return spares;
}

// Batch lists of filtered contents drawn alike before, kept for their room.
std::vector<std::vector<DrawBatch>>& spareContents() {
    static std::vector<std::vector<DrawBatch>> spares;
    return spares;
}

std::vector<DrawBatch> borrowContent() {
    std::vector<std::vector<DrawBatch>>& spares = spareContents();
    if (spares.empty())
        return {};
    std::vector<DrawBatch> content = std::move(spares.back());
    spares.pop_back();
    return content;
}

void giveBackContent(std::vector<DrawBatch> content) {
    for (DrawBatch& batch : content) {
        batch.vertices.clear();
        spareVertices().push_back(std::move(batch.vertices));
    }
    content.clear();
    spareContents().push_back(std::move(content));
}

// The box around the quads of a content, nested filtered areas included.
std::optional<Rectangle> boxAround(const std::vector<DrawBatch>& content) {
    float left = 0, top = 0, right = 0, bottom = 0;
    bool any = false;
    const auto take = [&](float x, float y) {
        left = any ? std::min(left, x) : x, right = any ? std::max(right, x) : x;
        top = any ? std::min(top, y) : y, bottom = any ? std::max(bottom, y) : y;
        any = true;
    };
    for (const DrawBatch& b : content) {
        if (b.filtered) {
            const Rectangle& r = b.filtered->bounds;
            take(r.x, r.y);
            take(r.right(), r.bottom());
        }
        for (const Vertex& v : b.vertices)
            take(v.x, v.y);
    }
    if (!any)
        return std::nullopt;
    return Rectangle{left, top, right - left, bottom - top};
}

// The filter lists of the objects being drawn, one a level of the tree,
// kept for their room: a filtered object at rest costs no allocation.
class BorrowedFilterList {
public:
    BorrowedFilterList() {
        if (lists().size() <= depth())
            lists().emplace_back();
        _list = &lists()[depth()++];
        _list->clear();
    }
    BorrowedFilterList(const BorrowedFilterList&) = delete;
    BorrowedFilterList& operator=(const BorrowedFilterList&) = delete;
    ~BorrowedFilterList() {
        _list->clear();
        --depth();
    }
    FragmentFilterList& operator*() { return *_list; }
    FragmentFilterList* operator->() { return _list; }

private:
    // A deque keeps its elements in place as it grows.
    static std::deque<FragmentFilterList>& lists() {
        static std::deque<FragmentFilterList> kept;
        return kept;
    }
    static std::size_t& depth() {
        static std::size_t level = 0;
        return level;
    }
    FragmentFilterList* _list;
};

}  // namespace

DrawFrame Painter::drawFrame(Stage& stage, const NativeStage* natives) {
    DrawFrame frame;
    drawFrame(stage, frame, natives);
    return frame;
}

void Painter::drawFrame(Stage& stage, DrawFrame& frame, const NativeStage* natives) {
    frame.viewPort = stage.viewPort();
    frame.stageWidth = stage.stageWidth();
    frame.stageHeight = stage.stageHeight();
    frame.clearColor = stage.color();
    for (DrawBatch& batch : frame.batches) {
        batch.vertices.clear();
        spareVertices().push_back(std::move(batch.vertices));
    }
    frame.batches.clear();
    Painter painter(frame.batches);
    painter.drawObject(stage);
    if (natives)
        painter.drawOverlays(*natives, frame);
}

// An overlay is placed in the window's pixels; the frame is drawn in stage
// units, which the viewport maps onto those pixels.
void Painter::drawOverlays(const NativeStage& natives, const DrawFrame& frame) {
    const Rectangle& port = frame.viewPort;
    if (port.width <= 0 || port.height <= 0)
        return;
    for (const NativeOverlayPtr& overlay : natives.children()) {
        if (!overlay->content())
            continue;
        Matrix toStage;
        toStage.scale(overlay->scaleX(), overlay->scaleY());
        toStage.translate(overlay->x() - port.x, overlay->y() - port.y);
        toStage.scale(frame.stageWidth / port.width, frame.stageHeight / port.height);
        drawObject(*overlay->content(), toStage);
    }
}

void Painter::drawObject(DisplayObject& object, const Matrix& parentToTarget) {
    State saved = _state;
    _state.matrix = parentToTarget;
    drawChild(object);
    _state = saved;
}

void Painter::drawChild(DisplayObject& child) {
    if (!child.visible() || child.alpha() <= 0 || child.scaleX() == 0 || child.scaleY() == 0)
        return;
    State saved = _state;
    Matrix m = child.transformationMatrix();
    m.concat(_state.matrix);
    _state.matrix = m;
    if (child.blendMode() != BlendMode::Auto)
        _state.blendMode = child.blendMode();
    BorrowedFilterList filters;
    child.appendDrawFilters(*filters);
    if (filters->empty()) {
        if (child.lastFilteredDraw())
            child.setLastFilteredDraw(nullptr);
        _state.alpha *= child.alpha();
        child.render(*this);
    } else {
        drawFiltered(child, *filters, _state.alpha * child.alpha());
    }
    _state = saved;
}

void Painter::drawFiltered(DisplayObject& child, const FragmentFilterList& filters, float alpha) {
    // The content is drawn opaque and unclipped into the filter's texture;
    // alpha, blend mode and clip act on the filtered result.
    std::vector<DrawBatch> content = borrowContent();
    {
        Painter inner(content);
        inner._state.matrix = _state.matrix;
        child.render(inner);
    }
    const std::optional<Rectangle> box = boxAround(content);
    if (!box) {
        giveBackContent(std::move(content));
        return;
    }
    FilterPadding pad;
    for (const auto& f : filters)
        pad += f->padding();
    const Rectangle bounds{box->x - pad.left, box->y - pad.top, box->width + pad.left + pad.right,
                           box->height + pad.top + pad.bottom};
    // Drawn alike, the object keeps its drawing: nothing is made, and a
    // renderer shows what the filters made of it last time.
    std::shared_ptr<const FilteredDraw> drawing = child.lastFilteredDraw();
    if (drawing && drawing->drawsLike(content, filters, bounds)) {
        giveBackContent(std::move(content));
    } else {
        auto made = std::make_shared<FilteredDraw>();
        made->content = std::move(content);
        made->filters = filters;
        for (const auto& f : filters)
            made->filterChanges.push_back(f->changes());
        made->bounds = bounds;
        drawing = std::move(made);
        child.setLastFilteredDraw(drawing);
    }

    DrawBatch batch;
    batch.blendMode = _state.blendMode;
    batch.clip = _state.clip;
    batch.filtered = std::move(drawing);
    addBatch(std::move(batch), bounds);
    std::vector<Vertex>& vertices = _out.back().vertices;
    const Rectangle& r = bounds;
    const Point corners[4] = {r.topLeft(), {r.right(), r.y}, {r.x, r.bottom()}, r.bottomRight()};
    const Point uvs[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    const std::uint8_t a = channel(alpha);
    for (int i = 0; i < 4; ++i)
        vertices.push_back({corners[i].x, corners[i].y, uvs[i].x, uvs[i].y, a, a, a, a});
}

bool Painter::pushClip(const Rectangle& local) {
    const Matrix& m = _state.matrix;
    Point corners[4] = {m.transformPoint(local.topLeft()), m.transformPoint({local.right(), local.y}),
                        m.transformPoint({local.x, local.bottom()}), m.transformPoint(local.bottomRight())};
    Rectangle clip = Rectangle::around(corners, 4);
    if (_state.clip)
        clip = clip.intersection(*_state.clip);
    if (clip.isEmpty())
        return false;
    _clips.push_back(_state.clip);
    _state.clip = clip;
    return true;
}

void Painter::popClip() {
    if (_clips.empty())
        return;
    _state.clip = _clips.back();
    _clips.pop_back();
}

Painter::Painter(std::vector<DrawBatch>& out) : _out(out) {
    _covered->assign(out.size(), EVERYWHERE);
}

void Painter::addBatch(DrawBatch batch, const Rectangle& covered) {
    std::vector<std::vector<Vertex>>& spares = spareVertices();
    if (batch.vertices.empty() && !spares.empty()) {
        batch.vertices = std::move(spares.back());
        spares.pop_back();
    }
    _out.push_back(std::move(batch));
    _covered->push_back(covered);
}

DrawBatch& Painter::batchFor(const Texture* texture, TextureSmoothing smoothing, const Rectangle& box) {
    DrawBatch wanted;
    wanted.texture = texture ? texture->root() : nullptr;
    wanted.blendMode = _state.blendMode;
    wanted.smoothing = texture ? smoothing : TextureSmoothing::Bilinear;
    wanted.clip = _state.clip;
    // A quad joins the last batch of its state when nothing drawn since lies
    // under it: the pixels come out the same, and a change of texture (a draw
    // call) is saved.
    for (std::size_t i = _out.size(); i-- > 0;) {
        if (_out[i].sharesStateWith(wanted)) {
            (*_covered)[i] = (*_covered)[i].unionWith(box);
            return _out[i];
        }
        if ((*_covered)[i].intersects(box))
            break;
    }
    addBatch(std::move(wanted), box);
    return _out.back();
}

void Painter::drawQuad(const QuadCorners& quad, const Texture* texture, TextureSmoothing smoothing) {
    Point corners[4];
    for (int i = 0; i < 4; ++i)
        corners[i] = _state.matrix.transformPoint(quad.position[i]);
    // A margin keeps quads that only touch in order: their edge pixels blend.
    Rectangle box = Rectangle::around(corners, 4);
    box = {box.x - EDGE, box.y - EDGE, box.width + 2 * EDGE, box.height + 2 * EDGE};
    DrawBatch& batch = batchFor(texture, smoothing, box);
    bool premultiplied = !texture || texture->premultipliedAlpha();
    for (int i = 0; i < 4; ++i) {
        Vertex v;
        const Point& p = corners[i];
        v.x = p.x;
        v.y = p.y;
        Point uv = texture ? texture->rootTexCoords(quad.texCoords[i]) : quad.texCoords[i];
        v.u = uv.x;
        v.v = uv.y;
        float a = quad.alpha[i] * _state.alpha;
        // With a premultiplied texture the colour is premultiplied too, so
        // tint and fade act alike on texture and plain colour.
        float k = premultiplied ? a : 1;
        unsigned c = quad.color[i];
        v.r = channel(((c >> 16) & 0xff) / 255.0f * k);
        v.g = channel(((c >> 8) & 0xff) / 255.0f * k);
        v.b = channel((c & 0xff) / 255.0f * k);
        v.a = channel(a);
        batch.vertices.push_back(v);
    }
}

}  // namespace platform
