#pragma once

#include <string>
#include <vector>

#include "platform/display/Rectangle.h"

namespace platform {

// Text set in a box: the lines with their places in the text field's space
// and the size the font ended up at (smaller when it was scaled to fit).
struct TextLayout {
    struct Line {
        std::string text;
        float x = 0;
        float y = 0;
        float width = 0;
        float height = 0;
    };

    float fontSize = 0;
    std::vector<Line> lines;
    // A word wider than the box was cut between two of its characters.
    bool wordCut = false;
    Rectangle textBounds;
};

}  // namespace platform
