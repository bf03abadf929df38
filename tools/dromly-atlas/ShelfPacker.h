#pragma once

#include "Packer.h"

namespace tools {

// Rows of decreasing height: fast and simple, good for frames of one size.
class ShelfPacker : public Packer {
public:
    std::optional<std::vector<Rect>> pack(const std::vector<Rect>& sizes, int binWidth,
                                          int binHeight) const override;
};

}  // namespace tools
