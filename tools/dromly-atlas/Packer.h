#pragma once

#include <optional>
#include <vector>

namespace tools {

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
};

// Places rectangles into one bin of a fixed size, or says they do not fit.
class Packer {
public:
    virtual ~Packer() = default;
    // Positions in the order of `sizes` (only width and height are read);
    // empty when they do not all fit.
    virtual std::optional<std::vector<Rect>> pack(const std::vector<Rect>& sizes, int binWidth,
                                                  int binHeight) const = 0;

protected:
    // Indices, largest first so big pieces get the open space; ties keep input order.
    static std::vector<std::size_t> placingOrder(const std::vector<Rect>& sizes, bool byHeight);
};

}  // namespace tools
