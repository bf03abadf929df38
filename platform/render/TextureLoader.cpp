/*
 * Turns picture bytes into RGBA pixels and textures, and writes pixels back out as PNG. A load
 * runs from loadTexture through fromBytes, which first looks for a living texture of the same
 * bytes in a process-wide map, to decodeOrDefer, which either decodes at once or leaves a closure
 * that decodes later. Atlases and bitmap fonts get their picture by the same path and add their
 * descriptor. PNG bytes go to PngReader, while other formats go through SDL_image and toPixels.
 * The decoding functions report through `error`; the load functions log and return null.
 */
#include "platform/render/TextureLoader.h"

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string_view>
#include <unordered_map>

#include "platform/display/TextField.h"
#include "platform/render/PngReader.h"

namespace platform {

namespace {

// Lets Surface release its SDL surface on every return path, early error returns included.
struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

void initImage() {
    static bool done = false;
    if (!done) {
        IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
        done = true;
    }
}

// Width and height from a JPEG's frame header, which follows the segments
// before it; none when the bytes end first or are no JPEG.
std::optional<PngReader::Size> jpegSize(std::string_view bytes) {
    // The cast to unsigned keeps 0xFF from reading as -1 where char is signed, which would break
    // the marker tests and the shifts.
    const auto byte = [&bytes](std::size_t at) { return static_cast<unsigned char>(bytes[at]); };
    if (bytes.size() < 4 || byte(0) != 0xFF || byte(1) != 0xD8)
        return std::nullopt;
    std::size_t at = 2;
    // Nine bytes reach from the marker to the end of the width: marker 2, length 2, precision 1,
    // height 2, width 2. The check keeps every read in the loop inside the bytes.
    while (at + 9 <= bytes.size()) {
        if (byte(at) != 0xFF)
            return std::nullopt;
        const unsigned marker = byte(at + 1);
        // A marker may be padded with extra 0xFF bytes, so the scan moves on by one and takes the
        // next 0xFF as the marker's start.
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        const std::size_t length = (std::size_t{byte(at + 2)} << 8) | byte(at + 3);
        // The range C0 to CF holds the frame headers except for C4 (Huffman tables), C8 (reserved)
        // and CC (arithmetic coding), whose bytes are no picture size.
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            // Sizes are big-endian, height first: 0x04 0x38 gives 4 * 256 + 56 = 1080.
            const int height = (byte(at + 5) << 8) | byte(at + 6);
            const int width = (byte(at + 7) << 8) | byte(at + 8);
            if (width == 0 || height == 0)
                return std::nullopt;
            return PngReader::Size{width, height};
        }
        if (length < 2)
            return std::nullopt;
        // The length counts its own two bytes but not the marker's. A segment at 2 with length 16
        // puts the next marker at 2 + 2 + 16 = 20.
        at += 2 + length;
    }
    return std::nullopt;
}

// None here is no error: decodeOrDefer then decodes the picture at once, which is how formats
// other than PNG and JPEG load while decoding is deferred.
std::optional<PngReader::Size> pictureSize(std::string_view bytes) {
    if (PngReader::isPng(bytes))
        return PngReader::size(bytes);
    return jpegSize(bytes);
}

}  // namespace

// Binary mode keeps the bytes as they are on disk. An empty file that opens gives an empty string,
// not none.
std::optional<std::string> TextureLoader::readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::optional<ConcreteTexture::Pixels> TextureLoader::decode(const std::string& path, bool premultiplied,
                                                             std::string& error) {
    std::optional<std::string> bytes = readFile(path);
    if (!bytes) {
        error = "cannot read image " + path;
        return std::nullopt;
    }
    // decodeBytes knows no path, so its reason is kept and the path put in front of it.
    auto pixels = decodeBytes(*bytes, premultiplied, error);
    if (!pixels)
        error = "cannot read image " + path + ": " + error;
    return pixels;
}

std::optional<ConcreteTexture::Pixels> TextureLoader::decodeBytes(const std::string& bytes,
                                                                  bool premultiplied, std::string& error) {
    if (PngReader::isPng(bytes))
        return PngReader::decode(bytes, premultiplied, error);
    initImage();
    // The stream reads straight from `bytes` without copying them, so they must stay alive until
    // the load below is done.
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 makes SDL_image close the stream whether or not the load works. A null stream gives a
    // null surface, so both failures end in the one error branch.
    Surface loaded(stream ? IMG_Load_RW(stream, 1) : nullptr);
    if (!loaded) {
        error = std::string("cannot read image from memory: ") + IMG_GetError();
        return std::nullopt;
    }
    return toPixels(loaded.get(), "from memory", premultiplied, error);
}

std::optional<ConcreteTexture::Pixels> TextureLoader::toPixels(SDL_Surface* loaded, const std::string& what,
                                                               bool premultiplied, std::string& error) {
    // ABGR8888 is R, G, B, A in memory order on a little-endian machine.
    Surface rgba(SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) {
        error = "cannot convert image " + what + ": " + SDL_GetError();
        return std::nullopt;
    }
    ConcreteTexture::Pixels p;
    p.width = rgba->w;
    p.height = rgba->h;
    // The width is widened before multiplying, since the byte count of a large picture can pass
    // the range of int: 40000 * 20000 * 4 is 3.2 billion.
    p.rgba.resize(static_cast<size_t>(p.width) * p.height * 4);
    for (int y = 0; y < p.height; ++y) {
        // Rows are copied one by one because the surface's pitch may include padding, while the
        // result is tightly packed. With a width of 3 and a pitch of 16, 12 bytes are taken from
        // each row.
        const auto* row =
            static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<ptrdiff_t>(y) * rgba->pitch;
        std::copy_n(row, p.width * 4, p.rgba.begin() + static_cast<ptrdiff_t>(y) * p.width * 4);
    }
    if (premultiplied)
        premultiply(p);
    return p;
}

// Scales each colour by alpha, rounding to nearest, and leaves alpha alone. Colour 200 at alpha
// 128 gives (25600 + 127) / 255 = 100. Running it twice on the same pixels darkens them twice.
void TextureLoader::premultiply(ConcreteTexture::Pixels& p) {
    for (size_t i = 0; i + 3 < p.rgba.size(); i += 4) {
        unsigned a = p.rgba[i + 3];
        for (int c = 0; c < 3; ++c)
            p.rgba[i + c] = static_cast<std::uint8_t>((p.rgba[i + c] * a + 127) / 255);
    }
}

// Undoes premultiply up to rounding: 100 at alpha 128 gives (25500 + 64) / 128 = 199, where the
// colour began as 200.
void TextureLoader::unpremultiply(ConcreteTexture::Pixels& p) {
    for (size_t i = 0; i + 3 < p.rgba.size(); i += 4) {
        unsigned a = p.rgba[i + 3];
        // Alpha 0 would divide by zero and its colour cannot be recovered; alpha 255 needs no
        // change.
        if (a == 0 || a == 255)
            continue;
        // A colour larger than its alpha would come out above 255 and wrap in the cast, so it is
        // capped: 200 at alpha 128 gives 398, stored as 255.
        for (int c = 0; c < 3; ++c)
            p.rgba[i + c] = static_cast<std::uint8_t>(std::min(255u, (p.rgba[i + c] * 255 + a / 2) / a));
    }
}

// The flag only describes the pixels and converts nothing, so the caller must pass them in the
// form it names. These textures are not entered among the pictures in use.
TexturePtr TextureLoader::fromPixels(ConcreteTexture::Pixels pixels, float scale, bool premultiplied) {
    auto root = std::make_shared<ConcreteTexture>(pixels.width, pixels.height, scale, premultiplied);
    root->setSourcePixels(std::make_shared<const ConcreteTexture::Pixels>(std::move(pixels)));
    return Texture::fromConcrete(root);
}

namespace {

// The picture files turned into textures and still in use. Animation bundles
// carry copies of the atlases the asset lists load too: one texture for one
// picture lets what is drawn from either copy share a draw call, and decodes
// and uploads the picture once.
struct PictureKey {
    // Hash and length stand in for the picture's bytes, so the map need not hold them. Scale and
    // mipMapping belong to the key because the texture is built with them.
    std::size_t hash;
    std::size_t length;
    float scale;
    bool mipMapping;
    // Pictures decoded at once and pictures decoded when first drawn are kept apart.
    bool deferred;
    bool operator==(const PictureKey&) const = default;
};

// Leaves out scale, mipMapping and deferred: keys that differ only there share a bucket and are
// told apart by operator==.
struct PictureKeyHash {
    std::size_t operator()(const PictureKey& key) const {
        return key.hash ^ (key.length * 0x9e3779b97f4a7c15ull);
    }
};

// The references are weak, so the map never keeps a texture alive; a picture is forgotten once its
// last user lets go.
std::unordered_map<PictureKey, std::weak_ptr<ConcreteTexture>, PictureKeyHash>& picturesInUse() {
    static std::unordered_map<PictureKey, std::weak_ptr<ConcreteTexture>, PictureKeyHash> pictures;
    return pictures;
}

void rememberPicture(const PictureKey& key, const std::shared_ptr<ConcreteTexture>& root) {
    auto& pictures = picturesInUse();
    // Sweeping whenever a picture is added keeps entries of dead textures from piling up.
    std::erase_if(pictures, [](const auto& entry) { return entry.second.expired(); });
    pictures[key] = root;
}

}  // namespace

TexturePtr TextureLoader::fromBytes(std::string bytes, std::string& error, float scale, bool mipMapping) {
    // The key must be made before the bytes are moved into decodeOrDefer below.
    const PictureKey key{std::hash<std::string_view>{}(bytes), bytes.size(), scale, mipMapping,
                         DEFER_DECODING};
    // An entry whose texture has died fails to lock; the picture is then loaded afresh and
    // rememberPicture replaces the entry.
    if (auto found = picturesInUse().find(key); found != picturesInUse().end()) {
        if (std::shared_ptr<ConcreteTexture> root = found->second.lock())
            return Texture::fromConcrete(root);
    }
    TexturePtr texture = decodeOrDefer(std::move(bytes), error, scale, mipMapping);
    // Failures are not remembered, so the same bytes are tried again on the next call.
    if (texture)
        rememberPicture(key, texture->root());
    return texture;
}

TexturePtr TextureLoader::decodeOrDefer(std::string bytes, std::string& error, float scale, bool mipMapping) {
    std::optional<PngReader::Size> size = DEFER_DECODING ? pictureSize(bytes) : std::nullopt;
    if (!size) {
        auto pixels = decodeBytes(bytes, true, error);
        if (!pixels)
            return nullptr;
        // The size has to be read before the next line moves the pixels away.
        auto root = std::make_shared<ConcreteTexture>(pixels->width, pixels->height, scale, true, mipMapping);
        root->setSourcePixels(std::make_shared<const ConcreteTexture::Pixels>(std::move(*pixels)));
        return Texture::fromConcrete(root);
    }
    auto root = std::make_shared<ConcreteTexture>(size->width, size->height, scale, true, mipMapping);
    // The closure owns the bytes, so it can decode long after this call and more than once. Damage
    // behind a readable header shows only then, when the caller's `error` is out of reach, so it
    // is logged instead.
    root->setPixelSource(
        [bytes = std::move(bytes), size = *size]() -> std::optional<ConcreteTexture::Pixels> {
            std::string failure;
            auto pixels = decodeBytes(bytes, true, failure);
            // The texture was already built with the header's size, so pixels of another size are
            // refused.
            if (pixels && (pixels->width != size.width || pixels->height != size.height))
                failure = "the picture is not the size its header gives";
            else if (pixels)
                return pixels;
            std::cerr << "TextureLoader: " << failure << "\n";
            return std::nullopt;
        });
    return Texture::fromConcrete(root);
}

TexturePtr TextureLoader::loadTexture(const std::string& path, float scale, bool mipMapping) {
    std::optional<std::string> bytes = readFile(path);
    if (!bytes) {
        std::cerr << "TextureLoader: cannot read image " << path << "\n";
        return nullptr;
    }
    std::string error;
    TexturePtr texture = fromBytes(std::move(*bytes), error, scale, mipMapping);
    if (!texture) {
        std::cerr << "TextureLoader: cannot read image " << path << ": " << error << "\n";
        return nullptr;
    }
    texture->root()->setSourcePath(path);
    return texture;
}

TextureAtlasPtr TextureLoader::loadAtlas(const std::string& imagePath, float scale) {
    TexturePtr texture = loadTexture(imagePath, scale);
    if (!texture)
        return nullptr;
    // Only the last extension is swapped: "ui/hud.v2.png" looks for "ui/hud.v2.xml".
    std::filesystem::path xmlPath = std::filesystem::path(imagePath).replace_extension(".xml");
    auto xml = readFile(xmlPath.string());
    if (!xml) {
        std::cerr << "TextureLoader: no atlas descriptor " << xmlPath.string() << "\n";
        return nullptr;
    }
    return std::make_shared<TextureAtlas>(texture, *xml);
}

BitmapFontPtr TextureLoader::loadBitmapFont(const std::string& descriptorPath, float scale) {
    auto text = readFile(descriptorPath);
    if (!text) {
        std::cerr << "TextureLoader: cannot read font " << descriptorPath << "\n";
        return nullptr;
    }
    BitmapFont::Descriptor d;
    std::string error;
    if (!BitmapFont::parse(*text, d, error)) {
        std::cerr << "TextureLoader: font " << descriptorPath << ": " << error << "\n";
        return nullptr;
    }
    // The page is named relative to the descriptor: "fonts/title.fnt" with page "title.png" loads
    // "fonts/title.png". It is read out of `d` before `d` is moved into the font.
    std::filesystem::path page = std::filesystem::path(descriptorPath).parent_path() / d.pageFile;
    TexturePtr texture = d.pageFile.empty() ? nullptr : loadTexture(page.string(), scale);
    if (!texture) {
        std::cerr << "TextureLoader: font " << descriptorPath << " has no readable page\n";
        return nullptr;
    }
    auto font = std::make_shared<BitmapFont>(texture, std::move(d));
    // Registration comes last, so a font that failed at any earlier step is never registered.
    TextField::registerFont(font->name(), font);
    return font;
}

bool TextureLoader::savePng(const ConcreteTexture::Pixels& pixels, const std::string& path,
                            std::string& error) {
    initImage();
    // The surface below reads width * height * 4 bytes directly from the buffer, so the size must
    // match exactly: 2 by 3 pixels need 24 bytes.
    if (pixels.width <= 0 || pixels.height <= 0 ||
        pixels.rgba.size() != size_t(pixels.width) * pixels.height * 4) {
        error = "no pixels to write";
        return false;
    }
    // The surface borrows the caller's pixels. Freeing it leaves them alone, and the const_cast is
    // there because SDL takes a non-const pointer.
    Surface s(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(pixels.rgba.data()), pixels.width,
                                                 pixels.height, 32, pixels.width * 4,
                                                 SDL_PIXELFORMAT_RGBA32));
    if (!s) {
        error = SDL_GetError();
        return false;
    }
    // Written beside the target and renamed over it, so a reader (another
    // process picturing the same file, a test reading it back) never sees a
    // half-written picture and a failed write leaves the previous one whole.
    const std::string part = path + ".part" + std::to_string(::getpid());
    std::error_code ignored;
    // The process id in the part name keeps two processes saving to one path out of each other's
    // part file.
    if (IMG_SavePNG(s.get(), part.c_str()) != 0) {
        error = "cannot write " + path + ": " + IMG_GetError();
        std::filesystem::remove(part, ignored);
        return false;
    }
    std::error_code renamed;
    std::filesystem::rename(part, path, renamed);
    if (renamed) {
        error = "cannot write " + path + ": " + renamed.message();
        std::filesystem::remove(part, ignored);
        return false;
    }
    return true;
}

}  // namespace platform
