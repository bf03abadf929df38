#pragma once

#include "Packer.h"

namespace tools {

// Maximal free rectangles, best short side fit: tight atlases for mixed sizes.
class MaxRectsPacker : public Packer {
public:
    std::optional<std::vector<Rect>> pack(const std::vector<Rect>& sizes, int binWidth,
                                          int binHeight) const override;
};

}  // namespace tools
