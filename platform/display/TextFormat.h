#pragma once

#include <string>

namespace platform {

// Horizontal and vertical placement of text in its box.
struct HAlign {
    static inline const std::string LEFT = "left";
    static inline const std::string CENTER = "center";
    static inline const std::string RIGHT = "right";
};

struct VAlign {
    static inline const std::string TOP = "top";
    static inline const std::string CENTER = "center";
    static inline const std::string BOTTOM = "bottom";
};

// How a text field grows to its text instead of keeping its box.
struct TextFieldAutoSize {
    static inline const std::string NONE = "none";
    static inline const std::string HORIZONTAL = "horizontal";
    static inline const std::string VERTICAL = "vertical";
    static inline const std::string BOTH_DIRECTIONS = "bothDirections";
};

// The look of a run of text, as a font needs it to measure and draw.
struct TextFormat {
    std::string font = "Verdana";
    float size = 12;
    unsigned color = 0x000000;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool kerning = true;
    float leading = 0;  // extra space between lines
    std::string hAlign = HAlign::CENTER;
    std::string vAlign = VAlign::CENTER;

    bool operator==(const TextFormat&) const = default;
};

}  // namespace platform
