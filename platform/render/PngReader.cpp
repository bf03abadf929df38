/*
 * Checks a PNG held in memory and decodes it through libpng into one tightly packed RGBA buffer.
 * The header is parsed by hand first, so bad signatures and excessive sizes are refused before
 * libpng starts. After that libpng pulls bytes through a cursor, and failures leave by a long jump
 * to decodeInto, which returns false to decode. The cursor, the error text and the pixels all
 * belong to decode or its caller, so they survive that jump, and the libpng structures are
 * destroyed on either outcome.
 */
#include "platform/render/PngReader.h"

#include <png.h>

#include <csetjmp>
#include <cstring>

namespace platform {

namespace {

constexpr std::size_t SIGNATURE = 8;
// Signature, IHDR length and type, then width and height.
constexpr std::size_t HEADER = 24;

// Read position in the caller's bytes, which are viewed and not copied, so they must stay alive
// while decoding runs.
struct Cursor {
    std::string_view bytes;
    std::size_t at = 0;
};

void readFromMemory(png_structp png, png_bytep into, png_size_t count) {
    auto* cursor = static_cast<Cursor*>(png_get_io_ptr(png));
    // The position never passes the end, so the subtraction cannot wrap. With 100 bytes and the
    // position at 90, a request for 12 exceeds the 10 left and fails before anything is copied.
    if (count > cursor->bytes.size() - cursor->at)
        png_error(png, "the file ends early");
    std::memcpy(into, cursor->bytes.data() + cursor->at, count);
    cursor->at += count;
}

void onError(png_structp png, png_const_charp message) {
    auto* error = static_cast<std::string*>(png_get_error_ptr(png));
    *error = message ? message : "unreadable PNG";
    // libpng requires its error handler not to return, so the text is stored first and control
    // then jumps to the setjmp in decodeInto.
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

std::uint32_t bigEndian(const unsigned char* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// Scales colour by alpha in place, rounding to nearest: 200 at alpha 128 gives (25600 + 127) / 255
// = 100. Running it twice on a row would darken translucent pixels again.
void premultiplyRow(std::uint8_t* row, int width) {
    for (int x = 0; x < width; ++x, row += 4) {
        const unsigned a = row[3];
        if (a == 255)
            continue;
        row[0] = static_cast<std::uint8_t>((row[0] * a + 127) / 255);
        row[1] = static_cast<std::uint8_t>((row[1] * a + 127) / 255);
        row[2] = static_cast<std::uint8_t>((row[2] * a + 127) / 255);
    }
}

// Whatever the file holds becomes 8-bit RGBA.
void askForRgba(png_structp png, png_infop info) {
    const int type = png_get_color_type(png, info);
    // Expands palettes to RGB, low-bit grey to 8 bits and a tRNS chunk to real alpha. That is why
    // opaque filler is added below only when the file has neither an alpha channel nor tRNS.
    png_set_expand(png);
    if (png_get_bit_depth(png, info) == 16)
        png_set_strip_16(png);
    if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    if ((type & PNG_COLOR_MASK_ALPHA) == 0 && !png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
}

// The libpng part, apart from any object with a destructor: a failure
// jumps back here.
bool decodeInto(png_structp png, png_infop info, ConcreteTexture::Pixels& pixels, bool premultiply) {
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_info(png, info);
    askForRgba(png, info);
    const int passes = png_set_interlace_handling(png);
    // Applies the conversions requested above, so the row size checked next describes the
    // converted output. Exactly four bytes per pixel are required, or rows would overrun their
    // places in the buffer.
    png_read_update_info(png, info);
    const auto width = static_cast<int>(png_get_image_width(png, info));
    const auto height = static_cast<int>(png_get_image_height(png, info));
    if (png_get_rowbytes(png, info) != static_cast<std::size_t>(width) * 4)
        png_error(png, "unexpected pixel layout");
    pixels.width = width;
    pixels.height = height;
    pixels.rgba.resize(static_cast<std::size_t>(width) * height * 4);
    std::uint8_t* first = pixels.rgba.data();
    for (int pass = 0; pass < passes; ++pass) {
        for (int y = 0; y < height; ++y) {
            std::uint8_t* row = first + static_cast<std::size_t>(y) * width * 4;
            // Each pass must receive the same row again, because an interlaced pass fills in only
            // some pixels and relies on those left by earlier passes.
            png_read_row(png, row, nullptr);
            // An interlaced picture is whole only after its last pass.
            if (premultiply && pass == passes - 1)
                premultiplyRow(row, width);
        }
    }
    // Reads on to the closing chunk, so a file cut off after its last row still fails.
    png_read_end(png, nullptr);
    return true;
}

}  // namespace

bool PngReader::isPng(std::string_view bytes) {
    return bytes.size() >= SIGNATURE &&
           png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.data()), 0, SIGNATURE) == 0;
}

std::optional<PngReader::Size> PngReader::size(std::string_view bytes) {
    if (bytes.size() < HEADER || !isPng(bytes) || bytes.substr(12, 4) != "IHDR")
        return std::nullopt;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    // The signature takes 8 bytes and the chunk length and type 8 more, which puts width at 16 and
    // height at 20.
    const std::uint32_t width = bigEndian(p + 16), height = bigEndian(p + 20);
    // The format allows 2^31 - 1; a texture never comes near this, and a
    // forged header must not ask for gigabytes.
    constexpr std::uint32_t LARGEST = 8192;
    if (width == 0 || height == 0 || width > LARGEST || height > LARGEST)
        return std::nullopt;
    return Size{static_cast<int>(width), static_cast<int>(height)};
}

std::optional<ConcreteTexture::Pixels> PngReader::decode(std::string_view bytes, bool premultiply,
                                                         std::string& error) {
    if (!size(bytes)) {
        error = "not a PNG file";
        return std::nullopt;
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &error, onError, onWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        error = "out of memory";
        return std::nullopt;
    }
    Cursor cursor{bytes};
    png_set_read_fn(png, &cursor, readFromMemory);
    ConcreteTexture::Pixels pixels;
    const bool read = decodeInto(png, info, pixels, premultiply);
    png_destroy_read_struct(&png, &info, nullptr);
    if (!read)
        return std::nullopt;
    return pixels;
}

}  // namespace platform
