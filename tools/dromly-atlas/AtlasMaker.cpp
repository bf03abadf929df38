/*
 * Packs named images into one PNG and writes an XML list of where each one lies. add() collects
 * the frames, cut to their visible pixels when trimming is on; write() then finds a bin size,
 * places the frames with their borders, copies them in, repeats their edge pixels outwards and
 * saves both files. One index ties the steps together: entry i of the sizes, the places and the
 * XML belongs to _frames[i], so the order must not change on the way.
 */
#include "AtlasMaker.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>

#include "MaxRectsPacker.h"
#include "ShelfPacker.h"

namespace tools {
namespace {

// Goes over the input once, so the ampersand of an entity just written is not escaped again, as
// repeated replacing could do.
std::string xmlEscaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&apos;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

}  // namespace

// A name already taken is refused and leaves the collected frames as they were.
bool AtlasMaker::add(const std::string& name, Image image, std::string& error) {
    for (const auto& frame : _frames) {
        if (frame.name == name) {
            error = "two frames are named " + name;
            return false;
        }
    }
    if (_options.trim) {
        _frames.push_back(trimmed(name, image));
    } else {
        _frames.push_back({name, std::move(image), 0, 0, 0, 0});
        // Measured on the stored image, because the parameter has been moved from by now.
        _frames.back().frameWidth = _frames.back().image.width();
        _frames.back().frameHeight = _frames.back().image.height();
    }
    return true;
}

// The bounds start inside out, so the first pixel with any alpha sets all four, and right stays -1
// only if there is none. A 10 x 10 image visible in x 2 to 5 and y 3 to 4 becomes 4 x 2 at offset
// 2,3 and still records 10 x 10 as its frame size.
AtlasMaker::Frame AtlasMaker::trimmed(std::string name, const Image& image) {
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y)[3] == 0)
                continue;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
    }
    // A wholly clear frame keeps one pixel, so it still has a place and a size.
    if (right < 0)
        left = top = right = bottom = 0;
    Image kept = image.crop(left, top, right - left + 1, bottom - top + 1);
    return {std::move(name), std::move(kept), left, top, image.width(), image.height()};
}

bool AtlasMaker::write(const std::string& dir, const std::string& name, std::string& error) {
    if (_frames.empty()) {
        error = "no frames";
        return false;
    }
    std::vector<Rect> sizes;
    long area = 0;
    for (const auto& frame : _frames) {
        // Extrusion needs room on both sides, padding only once per frame, to the right and below.
        // With padding 2 and extrude 1 a 10 x 10 frame takes 14 x 14.
        const int border = _options.padding + 2 * _options.extrude;
        sizes.push_back({0, 0, frame.image.width() + border, frame.image.height() + border});
        area += long(sizes.back().width) * sizes.back().height;
    }
    MaxRectsPacker maxRects;
    ShelfPacker shelf;
    const Packer& packer = _options.shelf ? static_cast<const Packer&>(shelf) : maxRects;
    // The smallest power-of-two bin that takes everything, growing the
    // narrower side first, never past the largest size allowed.
    int width = 16, height = 16;
    // Doubles the width on a tie: 16 x 16, 32 x 16, 32 x 32. If maxSize is no power of two a side
    // can step past it, from 512 to 1024 for 1000, which is why the sizes are clamped wherever
    // they are used.
    auto grow = [&] {
        if (width >= _options.maxSize && height >= _options.maxSize)
            return false;
        (width <= height && width < _options.maxSize ? width : height) *= 2;
        return true;
    };
    // Skips bins too small by area alone: three 20 x 20 cells need 1200, so 32 x 32 is passed over
    // and packing starts at 64 x 32. Running out of growth is no error yet; the packing below
    // decides that.
    while (long(width) * height < area) {
        if (!grow())
            break;
    }
    std::optional<std::vector<Rect>> places;
    while (!(places =
                 packer.pack(sizes, std::min(width, _options.maxSize), std::min(height, _options.maxSize)))) {
        if (!grow()) {
            error = "frames do not fit into " + std::to_string(_options.maxSize) + " pixels square";
            return false;
        }
    }
    width = std::min(width, _options.maxSize);
    height = std::min(height, _options.maxSize);
    Image atlas(width, height);
    for (std::size_t i = 0; i < _frames.size(); ++i) {
        Rect& place = (*places)[i];
        // Turns the packed cell, border included, into the rectangle of the picture itself, which
        // the extrusion and the descriptor both rely on. A cell at 14,0 with extrude 1 becomes
        // 15,1.
        place = {place.x + _options.extrude, place.y + _options.extrude, _frames[i].image.width(),
                 _frames[i].image.height()};
        atlas.blit(_frames[i].image, place.x, place.y);
        extrudeEdges(atlas, place);
    }
    if (!atlas.savePng(dir + "/" + name + ".png", error))
        return false;
    std::ofstream xml(dir + "/" + name + ".xml");
    xml << descriptor(name + ".png", width, height, *places);
    // Flushing first brings buffered write errors to light, and a file that could not be opened
    // fails here too. The PNG is already on disk by then and stays.
    if (!xml.flush()) {
        error = "cannot write " + dir + "/" + name + ".xml";
        return false;
    }
    return true;
}

// Needs e pixels of room on every side of inner, which write() reserves in the cell sizes. The
// sides go first: the rows copied afterwards include them, and that fills the corners.
void AtlasMaker::extrudeEdges(Image& atlas, const Rect& inner) const {
    const int e = _options.extrude;
    if (e <= 0 || inner.width <= 0 || inner.height <= 0)
        return;
    for (int y = inner.y; y < inner.y + inner.height; ++y) {
        for (int k = 1; k <= e; ++k) {
            std::memcpy(atlas.pixel(inner.x - k, y), atlas.pixel(inner.x, y), 4);
            std::memcpy(atlas.pixel(inner.x + inner.width - 1 + k, y),
                        atlas.pixel(inner.x + inner.width - 1, y), 4);
        }
    }
    // Covers the widened row from inner.x - e: 10 pixels with e = 2 make 14, or 56 bytes.
    const std::size_t rowBytes = std::size_t(inner.width + 2 * e) * 4;
    for (int k = 1; k <= e; ++k) {
        std::memcpy(atlas.pixel(inner.x - e, inner.y - k), atlas.pixel(inner.x - e, inner.y), rowBytes);
        std::memcpy(atlas.pixel(inner.x - e, inner.y + inner.height - 1 + k),
                    atlas.pixel(inner.x - e, inner.y + inner.height - 1), rowBytes);
    }
}

std::string AtlasMaker::descriptor(const std::string& imagePath, int width, int height,
                                   const std::vector<Rect>& places) const {
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out << "<TextureAtlas imagePath=\"" << xmlEscaped(imagePath) << "\" width=\"" << width << "\" height=\""
        << height << "\">\n";
    for (std::size_t i = 0; i < _frames.size(); ++i) {
        const Frame& f = _frames[i];
        out << "  <SubTexture name=\"" << xmlEscaped(f.name) << "\" x=\"" << places[i].x << "\" y=\""
            << places[i].y << "\" width=\"" << f.image.width() << "\" height=\"" << f.image.height() << "\"";
        // The sizes are compared as well as the offsets, since a frame trimmed only at its right
        // or bottom keeps offset 0,0.
        bool cut = f.offsetX != 0 || f.offsetY != 0 || f.frameWidth != f.image.width() ||
                   f.frameHeight != f.image.height();
        if (cut) {
            // Negated because they place the full frame relative to the kept pixels: offset 2,3 is
            // written as -2 and -3.
            out << " frameX=\"" << -f.offsetX << "\" frameY=\"" << -f.offsetY << "\" frameWidth=\""
                << f.frameWidth << "\" frameHeight=\"" << f.frameHeight << "\"";
        }
        out << "/>\n";
    }
    out << "</TextureAtlas>\n";
    return out.str();
}

}  // namespace tools
