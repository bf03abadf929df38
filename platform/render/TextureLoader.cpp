#include "platform/render/TextureLoader.h"

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "platform/display/TextField.h"

namespace platform {

namespace {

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

}  // namespace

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
    initImage();
    Surface loaded(IMG_Load(path.c_str()));
    if (!loaded) {
        error = "cannot read image " + path + ": " + IMG_GetError();
        return std::nullopt;
    }
    return toPixels(loaded.get(), path, premultiplied, error);
}

std::optional<ConcreteTexture::Pixels> TextureLoader::decodeBytes(const std::string& bytes,
                                                                  bool premultiplied, std::string& error) {
    initImage();
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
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
    p.rgba.resize(static_cast<size_t>(p.width) * p.height * 4);
    for (int y = 0; y < p.height; ++y) {
        const auto* row =
            static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<ptrdiff_t>(y) * rgba->pitch;
        std::copy_n(row, p.width * 4, p.rgba.begin() + static_cast<ptrdiff_t>(y) * p.width * 4);
    }
    if (premultiplied)
        premultiply(p);
    return p;
}

void TextureLoader::premultiply(ConcreteTexture::Pixels& p) {
    for (size_t i = 0; i + 3 < p.rgba.size(); i += 4) {
        unsigned a = p.rgba[i + 3];
        for (int c = 0; c < 3; ++c)
            p.rgba[i + c] = static_cast<std::uint8_t>((p.rgba[i + c] * a + 127) / 255);
    }
}

void TextureLoader::unpremultiply(ConcreteTexture::Pixels& p) {
    for (size_t i = 0; i + 3 < p.rgba.size(); i += 4) {
        unsigned a = p.rgba[i + 3];
        if (a == 0 || a == 255)
            continue;
        for (int c = 0; c < 3; ++c)
            p.rgba[i + c] = static_cast<std::uint8_t>(std::min(255u, (p.rgba[i + c] * 255 + a / 2) / a));
    }
}

TexturePtr TextureLoader::fromPixels(ConcreteTexture::Pixels pixels, float scale, bool premultiplied) {
    auto root = std::make_shared<ConcreteTexture>(pixels.width, pixels.height, scale, premultiplied);
    root->setSourcePixels(std::make_shared<const ConcreteTexture::Pixels>(std::move(pixels)));
    return Texture::fromConcrete(root);
}

TexturePtr TextureLoader::loadTexture(const std::string& path, float scale, bool mipMapping) {
    std::string error;
    auto pixels = decode(path, true, error);
    if (!pixels) {
        std::cerr << "TextureLoader: " << error << "\n";
        return nullptr;
    }
    auto root = std::make_shared<ConcreteTexture>(pixels->width, pixels->height, scale, true, mipMapping);
    root->setSourcePath(path);
    root->setSourcePixels(std::make_shared<const ConcreteTexture::Pixels>(std::move(*pixels)));
    return Texture::fromConcrete(root);
}

TextureAtlasPtr TextureLoader::loadAtlas(const std::string& imagePath, float scale) {
    TexturePtr texture = loadTexture(imagePath, scale);
    if (!texture)
        return nullptr;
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
    std::filesystem::path page = std::filesystem::path(descriptorPath).parent_path() / d.pageFile;
    TexturePtr texture = d.pageFile.empty() ? nullptr : loadTexture(page.string(), scale);
    if (!texture) {
        std::cerr << "TextureLoader: font " << descriptorPath << " has no readable page\n";
        return nullptr;
    }
    auto font = std::make_shared<BitmapFont>(texture, std::move(d));
    TextField::registerFont(font->name(), font);
    return font;
}

bool TextureLoader::savePng(const ConcreteTexture::Pixels& pixels, const std::string& path,
                            std::string& error) {
    initImage();
    if (pixels.width <= 0 || pixels.height <= 0 ||
        pixels.rgba.size() != size_t(pixels.width) * pixels.height * 4) {
        error = "no pixels to write";
        return false;
    }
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
