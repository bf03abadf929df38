#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct RenderTextureDraws;

// The handle of one texture in video memory, without the memory: size,
// format flags and where its pixels come from. Textures can be made and
// measured without a GPU; a renderer attaches its own object to the handle
// and can rebuild it from the source after losing its context.
class ConcreteTexture {
public:
    // Pixels decoded by whoever loaded them: RGBA, premultiplied or not as flagged.
    struct Pixels {
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> rgba;
    };

    ConcreteTexture(int pixelWidth, int pixelHeight, float scale = 1, bool premultipliedAlpha = true,
                    bool mipMapping = false, bool repeat = false);

    std::uint64_t id() const { return _id; }
    int pixelWidth() const { return _pixelWidth; }
    int pixelHeight() const { return _pixelHeight; }
    // Pixels per point: an atlas made for a doubled screen has scale 2.
    float scale() const { return _scale; }
    float width() const { return _pixelWidth / _scale; }
    float height() const { return _pixelHeight / _scale; }
    bool premultipliedAlpha() const { return _premultipliedAlpha; }
    bool mipMapping() const { return _mipMapping; }
    bool repeat() const { return _repeat; }

    // Where the pixels come from, to (re)upload them: a file, decoded pixels, or neither.
    const std::string& sourcePath() const { return _sourcePath; }
    void setSourcePath(std::string path) { _sourcePath = std::move(path); }
    // Pixels still to be decoded are decoded on the first ask and kept.
    const std::shared_ptr<const Pixels>& sourcePixels() const;
    void setSourcePixels(std::shared_ptr<const Pixels> pixels) { _sourcePixels = std::move(pixels); }
    // Decodes the pixels when they are first asked for: a run that never
    // uploads the texture only needs its size. A source that fails leaves
    // the texture without pixels.
    using PixelSource = std::function<std::optional<Pixels>()>;
    void setPixelSource(PixelSource source) { _pixelSource = std::move(source); }
    bool hasPixelsToDecode() const { return !_sourcePixels && _pixelSource; }

    // For a render texture: what was drawn into it since its last clear, so a
    // renderer can bring its pixels up to date and redraw them after losing
    // its context. None for a texture of pixels.
    const std::shared_ptr<RenderTextureDraws>& renderDraws() const { return _renderDraws; }
    void setRenderDraws(std::shared_ptr<RenderTextureDraws> draws) { _renderDraws = std::move(draws); }

    // Whatever the renderer keeps for the texture; dropped to free it.
    const std::shared_ptr<void>& rendererData() const { return _rendererData; }
    void setRendererData(std::shared_ptr<void> data) { _rendererData = std::move(data); }

private:
    std::uint64_t _id;
    int _pixelWidth;
    int _pixelHeight;
    float _scale;
    bool _premultipliedAlpha;
    bool _mipMapping;
    bool _repeat;
    std::string _sourcePath;
    mutable std::shared_ptr<const Pixels> _sourcePixels;
    mutable PixelSource _pixelSource;
    std::shared_ptr<RenderTextureDraws> _renderDraws;
    std::shared_ptr<void> _rendererData;
    static inline std::uint64_t _lastId = 0;
};

}  // namespace platform
