#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tools {

// Straight-alpha RGBA pixels, rows top-down.
class Image {
public:
    Image() = default;
    Image(int width, int height)
        : _width(width), _height(height), _pixels(std::size_t(width) * height * 4, 0) {}

    // PNG through SDL_image; SVG rendered through librsvg at `scale` times its
    // own size. An empty image and a message in `error` when it fails.
    static Image load(const std::string& path, double scale, std::string& error);
    bool savePng(const std::string& path, std::string& error) const;
    // An opaque picture (a screen background): the alpha is dropped.
    bool saveJpeg(const std::string& path, int quality, std::string& error) const;

    int width() const { return _width; }
    int height() const { return _height; }
    bool empty() const { return _width == 0 || _height == 0; }
    std::uint8_t* pixel(int x, int y) { return _pixels.data() + (std::size_t(y) * _width + x) * 4; }
    const std::uint8_t* pixel(int x, int y) const {
        return _pixels.data() + (std::size_t(y) * _width + x) * 4;
    }

    // The part of the image inside the given rectangle.
    Image crop(int x, int y, int width, int height) const;
    // Draws `other` with its top-left corner at (x, y), replacing pixels.
    void blit(const Image& other, int x, int y);

private:
    template <class Save>
    bool saveThrough(const std::string& path, Save save, std::string& error) const;
    static Image loadPng(const std::string& path, std::string& error);
    static Image loadSvg(const std::string& path, double scale, std::string& error);

    int _width = 0;
    int _height = 0;
    std::vector<std::uint8_t> _pixels;
};

}  // namespace tools
