#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>

#include "platform/display/Image.h"
#include "platform/display/RenderTexture.h"
#include "platform/display/Sprite.h"
#include "platform/signal/SignalConnection.h"

namespace dromly {

class LevelVO;

// The small picture of a level's starting board in the level tooltip. Each
// level's board is drawn once into a render texture kept in a cache that
// every preview shares, so hovering along the map does not draw boards again;
// the cache holds at most MAX_CACHE_SIZE of them. An instance only shows a
// cached texture and never frees it.
class LevelThumbnail : public platform::Sprite {
public:
    static constexpr std::size_t MAX_CACHE_SIZE = 10;
    // Columns of the drawing stand a cell and a gap apart, rows a cell.
    static constexpr float COLUMN_GAP = 5;

    LevelThumbnail();

    // Shows the level's preview, drawing and caching it first when the cache
    // has none.
    void update(int32_t levelNo);

    // On "texturesRestored" the render textures have lost their content: the
    // whole cache goes and every level draws again. The map screen subscribes
    // while it shows.
    static void registerContextLossHandler(bool add = true);
    static void clearCache();
    // False on a first run before the player has completed 2 levels: then
    // there is neither a preview nor a tooltip.
    static bool previewsAllowed();

    static const std::map<int32_t, platform::RenderTexturePtr>& cache() { return _cache; }
    static std::size_t cacheSize() { return _cacheSize; }
    // None before the first update.
    const platform::ImagePtr& preview() const { return _preview; }

private:
    static platform::RenderTexturePtr drawLevel(const LevelVO& level);
    static void drawCells(const LevelVO& level, platform::Sprite& drawing);
    static void freeAnotherThan(int32_t levelNo);

    static inline std::map<int32_t, platform::RenderTexturePtr> _cache;
    static inline std::size_t _cacheSize = 0;
    static inline platform::SignalConnection _contextLoss;

    platform::ImagePtr _preview;
};

using LevelThumbnailPtr = std::shared_ptr<LevelThumbnail>;

}  // namespace dromly
