#pragma once

#include <SDL_image.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>

// A PNG of the game's stage (a screenshot), read back pixel by pixel.
class StagePicture {
public:
    explicit StagePicture(const std::filesystem::path& path) {
        SDL_Surface* loaded = IMG_Load(path.string().c_str());
        if (!loaded) {
            _error = IMG_GetError();
            return;
        }
        _rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        if (!_rgba)
            _error = SDL_GetError();
    }
    ~StagePicture() {
        if (_rgba)
            SDL_FreeSurface(_rgba);
    }
    StagePicture(const StagePicture&) = delete;
    StagePicture& operator=(const StagePicture&) = delete;

    bool ok() const { return _rgba != nullptr; }
    const std::string& error() const { return _error; }
    int width() const { return _rgba ? _rgba->w : 0; }
    int height() const { return _rgba ? _rgba->h : 0; }

    // Red, green and blue of a pixel; black outside the picture.
    std::array<int, 3> rgb(int x, int y) const {
        if (!_rgba || x < 0 || y < 0 || x >= _rgba->w || y >= _rgba->h)
            return {0, 0, 0};
        const auto* p = static_cast<const unsigned char*>(_rgba->pixels) + y * _rgba->pitch + x * 4;
        return {p[0], p[1], p[2]};
    }
    static std::string text(const std::array<int, 3>& c) {
        return std::to_string(c[0]) + "," + std::to_string(c[1]) + "," + std::to_string(c[2]);
    }

    // The share of the rectangle's pixels whose colour differs between the
    // two pictures by more than the tolerance in some channel.
    static double changed(const StagePicture& a, const StagePicture& b, int x, int y, int w, int h,
                          int tolerance = 24) {
        int differing = 0;
        for (int py = y; py < y + h; ++py)
            for (int px = x; px < x + w; ++px) {
                const auto ca = a.rgb(px, py), cb = b.rgb(px, py);
                for (std::size_t i = 0; i < 3; ++i)
                    if (std::abs(ca[i] - cb[i]) > tolerance) {
                        ++differing;
                        break;
                    }
            }
        return w > 0 && h > 0 ? double(differing) / (w * h) : 0;
    }

private:
    SDL_Surface* _rgba = nullptr;
    std::string _error;
};
