/*
 * Tells whether a new drawing would give the same pixels as an earlier one, by comparing state,
 * vertices and, for filtered content, the filters' change counts.
 */
#include "platform/display/DrawBatch.h"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

// A vertex has no padding, so equal bytes are equal vertices.
static_assert(sizeof(Vertex) == 4 * sizeof(float) + 4);

// Zero and negative zero differ in bytes, which merely reports a difference. Empty lists skip
// memcmp, as their data pointer may be null.
bool sameVertices(const std::vector<Vertex>& a, const std::vector<Vertex>& b) {
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(Vertex)) == 0);
}

}  // namespace

bool DrawBatch::drawsLike(const DrawBatch& o) const {
    // A render texture's pixels change under the same handle.
    if (texture && texture->renderDraws())
        return false;
    return texture == o.texture && blendMode == o.blendMode && smoothing == o.smoothing && clip == o.clip &&
           filtered == o.filtered && sameVertices(vertices, o.vertices);
}

bool FilteredDraw::drawsLike(const std::vector<DrawBatch>& otherContent,
                             const FragmentFilterList& otherFilters, const Rectangle& otherBounds) const {
    // Equal content sizes are required by std::equal below, which is given no end for the second
    // list.
    if (!(bounds == otherBounds) || filters != otherFilters || content.size() != otherContent.size())
        return false;
    // The same filters may have new settings since; their counts reveal it.
    for (std::size_t i = 0; i < filters.size(); ++i) {
        if (filters[i]->changes() != filterChanges[i])
            return false;
    }
    return std::equal(content.begin(), content.end(), otherContent.begin(),
                      [](const DrawBatch& a, const DrawBatch& b) { return a.drawsLike(b); });
}

}  // namespace platform
