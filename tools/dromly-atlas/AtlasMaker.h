#pragma once

#include <string>
#include <vector>

#include "Image.h"
#include "Packer.h"

namespace tools {

// Packs named frames into one atlas image and writes it with its XML
// descriptor (TextureAtlas / SubTexture, the frame* attributes for trimmed
// frames).
class AtlasMaker {
public:
    struct Options {
        int maxSize = 2048;
        int padding = 2;
        // Edge pixels repeated this many times around each frame, so that a
        // frame drawn scaled or between whole pixels never samples its
        // neighbour or the clear gap (ground strips tiled edge to edge).
        int extrude = 0;
        bool trim = false;
        bool shelf = false;
    };

    explicit AtlasMaker(Options options) : _options(options) {}

    // A frame of the same name twice is an error.
    bool add(const std::string& name, Image image, std::string& error);
    // Writes <dir>/<name>.png and <dir>/<name>.xml.
    bool write(const std::string& dir, const std::string& name, std::string& error);

private:
    struct Frame {
        std::string name;
        Image image;                   // trimmed when trimming is on
        int offsetX = 0, offsetY = 0;  // of the kept part inside the original frame
        int frameWidth = 0, frameHeight = 0;
    };

    static Frame trimmed(std::string name, const Image& image);
    void extrudeEdges(Image& atlas, const Rect& inner) const;
    std::string descriptor(const std::string& imagePath, int width, int height,
                           const std::vector<Rect>& places) const;

    Options _options;
    std::vector<Frame> _frames;
};

}  // namespace tools
