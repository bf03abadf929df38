#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

// Room a filter needs around what it filters, in points (a glow spreads
// beyond the object, a shadow further on one side).
struct FilterPadding {
    float left = 0;
    float right = 0;
    float top = 0;
    float bottom = 0;

    FilterPadding& operator+=(const FilterPadding& o) {
        left += o.left, right += o.right, top += o.top, bottom += o.bottom;
        return *this;
    }
};

// A pixel effect on a display object: the object is drawn into a texture,
// the filter works on that texture, and the result is drawn in the object's
// place. Filters describe themselves; the renderer runs them.
class FragmentFilter {
public:
    virtual ~FragmentFilter() = default;
    virtual FilterPadding padding() const { return {}; }
    // Counts the changes of the filter's settings: a drawing made through
    // the filter stays good while the count does.
    std::uint64_t changes() const { return _changes; }

protected:
    void changed() { ++_changes; }

private:
    std::uint64_t _changes = 0;
};

using FragmentFilterPtr = std::shared_ptr<FragmentFilter>;
using FragmentFilterList = std::vector<FragmentFilterPtr>;

}  // namespace platform
