/*
 * Reads PNG and SVG files into straight-alpha RGBA pixels and writes such pixels back as PNG or
 * JPEG. Loading picks a reader by file extension, and both readers report failure as an empty
 * image plus a message. Saving lends the pixel buffer to a temporary SDL surface. An Image's rows
 * are packed with no gap, while SDL and cairo may pad theirs, so pixels cross over row by row or
 * one by one.
 */
#include "Image.h"

#include <SDL.h>
#include <SDL_image.h>
#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tools {
namespace {

// The size test comes first because the unsigned subtraction would wrap for a text shorter than
// the tail. The match is case-sensitive.
bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

Image Image::load(const std::string& path, double scale, std::string& error) {
    // Only SVG uses the scale; a PNG keeps its own size.
    if (endsWith(path, ".svg"))
        return loadSvg(path, scale, error);
    return loadPng(path, error);
}

Image Image::loadPng(const std::string& path, std::string& error) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (loaded == nullptr) {
        error = path + ": " + IMG_GetError();
        return {};
    }
    // RGBA32 names the byte order in memory (R, G, B, A) on any endianness, which is the layout
    // pixel() exposes.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (rgba == nullptr) {
        error = path + ": " + SDL_GetError();
        return {};
    }
    Image image(rgba->w, rgba->h);
    for (int y = 0; y < rgba->h; ++y) {
        // The source steps by pitch, which may exceed width * 4.
        std::memcpy(image.pixel(0, y), static_cast<std::uint8_t*>(rgba->pixels) + y * rgba->pitch,
                    std::size_t(rgba->w) * 4);
    }
    SDL_FreeSurface(rgba);
    return image;
}

Image Image::loadSvg(const std::string& path, double scale, std::string& error) {
    GError* gerror = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_file(path.c_str(), &gerror);
    if (handle == nullptr) {
        error = path + ": " + (gerror ? gerror->message : "cannot read");
        if (gerror)
            g_error_free(gerror);
        return {};
    }
    double width = 0, height = 0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &width, &height) || width <= 0 || height <= 0) {
        error = path + ": the drawing needs a width and a height";
        g_object_unref(handle);
        return {};
    }
    // Rounds up so a fractional edge still gets a pixel: 25 wide at scale 0.5 is 12.5, so 13.
    int w = int(std::ceil(width * scale)), h = int(std::ceil(height * scale));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(surface);
    RsvgRectangle viewport{0, 0, double(w), double(h)};
    bool drawn = rsvg_handle_render_document(handle, cr, &viewport, &gerror);
    cairo_destroy(cr);
    g_object_unref(handle);
    Image image;
    if (!drawn) {
        error = path + ": " + (gerror ? gerror->message : "cannot draw");
        if (gerror)
            g_error_free(gerror);
    } else {
        // Cairo requires a flush before its pixels are read directly.
        cairo_surface_flush(surface);
        image = Image(w, h);
        const std::uint8_t* data = cairo_image_surface_get_data(surface);
        int stride = cairo_image_surface_get_stride(surface);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // Cairo keeps premultiplied native-endian ARGB words.
                std::uint32_t argb;
                // Reading the whole word makes the shifts below independent of endianness.
                std::memcpy(&argb, data + y * stride + x * 4, 4);
                std::uint8_t a = argb >> 24;
                std::uint8_t* out = image.pixel(x, y);
                for (int c = 0; c < 3; ++c) {
                    std::uint32_t v = (argb >> (16 - 8 * c)) & 0xff;
                    // Undoes the premultiplication, rounding to nearest: v = 64 with a = 128 gives
                    // (16320 + 64) / 128 = 128. Zero alpha has no colour to recover and would
                    // divide by zero.
                    out[c] = a == 0 ? 0 : std::uint8_t(std::min<std::uint32_t>(255, (v * 255 + a / 2) / a));
                }
                out[3] = a;
            }
        }
    }
    cairo_surface_destroy(surface);
    return image;
}

template <class Save>
bool Image::saveThrough(const std::string& path, Save save, std::string& error) const {
    // The surface borrows the pixels without copying, so `save` must only read them, and freeing
    // the surface leaves them alone.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(_pixels.data()), _width, _height, 32, _width * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        error = SDL_GetError();
        return false;
    }
    bool saved = save(surface) == 0;
    if (!saved)
        error = path + ": " + IMG_GetError();
    SDL_FreeSurface(surface);
    return saved;
}

bool Image::savePng(const std::string& path, std::string& error) const {
    return saveThrough(
        path, [&](SDL_Surface* surface) { return IMG_SavePNG(surface, path.c_str()); }, error);
}

bool Image::saveJpeg(const std::string& path, int quality, std::string& error) const {
    return saveThrough(
        path, [&](SDL_Surface* surface) { return IMG_SaveJPG(surface, path.c_str(), quality); }, error);
}

// The rectangle must lie within the image; nothing here clips it.
Image Image::crop(int x, int y, int width, int height) const {
    Image part(width, height);
    for (int row = 0; row < height; ++row) {
        std::memcpy(part.pixel(0, row), pixel(x, y + row), std::size_t(width) * 4);
    }
    return part;
}

// Alpha is copied as well, not blended. `other` must fit entirely at (x, y), since rows are copied
// unclipped.
void Image::blit(const Image& other, int x, int y) {
    for (int row = 0; row < other.height(); ++row) {
        std::memcpy(pixel(x, y + row), other.pixel(0, row), std::size_t(other.width()) * 4);
    }
}

}  // namespace tools
