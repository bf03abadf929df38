/*
 * Draws a level's starting board into a render texture and shows it as a single image. An update
 * looks the level up in a cache shared by all instances; on a miss, the layout's cells become
 * icons in a temporary sprite, which is scaled into the box the layout gives and drawn into the
 * texture. Cells of a random kind get a concrete block at that moment, so a level's picture stays
 * the same until its texture leaves the cache. The cache, its counter and the signal connection
 * are static, so clearing or subscribing acts for all previews at once.
 */
#include "single/view/components/map/LevelThumbnail.h"

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/managers/AssetsManager.h"
#include "core/managers/LayoutManager.h"
#include "core/utils/LogUtil.h"
#include "core/utils/MathUtil.h"
#include "core/utils/RandomSource.h"
#include "single/Context.h"
#include "single/board/managers/GameObjectFactory.h"
#include "single/board/types/GameConsts.h"
#include "single/controller/SetupMap.h"
#include "single/model/LevelsModel.h"
#include "single/model/UserModel.h"
#include "single/model/vos/LevelVO.h"

namespace dromly {

namespace {

using Id = GameObjectId;

constexpr auto CELL = static_cast<float>(GameConsts::BLOCK_SIZE);
constexpr auto HALF_CELL = static_cast<float>(GameConsts::BLOCK_SIZE_2);

// The family a random member of the layout draws its colour from.
const std::vector<int32_t>* randomFamily(int32_t type) {
    // Built on the first call. It holds pointers to the constant lists, not copies of them.
    static const std::map<int32_t, const std::vector<int32_t>*> families = {
        {Id::OBJECT_BLOCK_RANDOM, &GameConsts::REGULAR_BLOCKS},
        {Id::OBJECT_BLOCK_RANDOM_MARKED, &GameConsts::BLOCKS_MARKED},
        {Id::OBJECT_BLOCK_ANCHOR_RANDOM, &GameConsts::ANCHOR_BLOCKS},
        {Id::OBJECT_BLOCK_ANCHOR_MARKED_RANDOM, &GameConsts::ANCHOR_MARKED_BLOCKS},
        {Id::OBJECT_TASKITEM_MYSTERY_RANDOM, &GameConsts::MYSTERY_BLOCKS},
        {Id::OBJECT_BLOCK_RANDOM_TIME_BOMB, &GameConsts::TIME_BOMB_BLOCKS},
        {Id::OBJECT_BLOCK_CHAMELEON_RANDOM, &GameConsts::CHAMELEON_BLOCKS},
        {Id::OBJECT_BLOCK_ICE_RANDOM, &GameConsts::ICE_BLOCKS},
        {Id::OBJECT_BLOCK_ICE_MARKED_RANDOM, &GameConsts::ICE_MARKED_BLOCKS}};
    // Null means the type is not random, and the caller draws it as it stands.
    auto found = families.find(type);
    return found == families.end() ? nullptr : found->second;
}

// A member of the family in one of the level's colours, drawn uniformly. The
// draw only decides a picture: it comes from the pictures' stream, so showing
// a preview changes no draw of a seeded game.
int32_t drawMember(const std::vector<int32_t>& family, const LevelVO& level) {
    // When the family has nothing in the level's colours, the cell comes out as OBJECT_NONE.
    const std::vector<int32_t> members = GameObjectFactory::filterByColors(family, level.objectTypes());
    if (members.empty())
        return Id::OBJECT_NONE;
    // The draw goes over indices: with 4 members the bounds are 0 and 3.
    const int32_t last = static_cast<int32_t>(members.size()) - 1;
    return members[static_cast<std::size_t>(MathUtil::randomInt(0, last, RandomSource::Stream::Pictures))];
}

// The icon of one cell, centred on its point; the boss covers 2 x 2 cells
// and the ship 2 x 1 from there, the mirrored ship drawn flipped.
class CellIcons {
public:
    explicit CellIcons(platform::Sprite& drawing) : _drawing(drawing) {}

    void add(int32_t type, int column, int row) {
        const bool mirrored = type == Id::OBJECT_TASKITEM_SHIP_MIRRORED;
        // The mirrored ship has no picture of its own here: it borrows the ordinary ship's, which
        // is flipped further down.
        const std::string name =
            GameObjectFactory::getIconAssetNameById(mirrored ? Id::OBJECT_TASKITEM_SHIP : type);
        platform::TexturePtr texture = Context::assetsManager().getTexture(name);
        // The set lives as long as one drawing, so a board with 20 cells of a missing picture logs
        // its name once, and the next board logs it again.
        if (!texture) {
            if (_missing.insert(name).second)
                LogUtil::log("LevelThumbnail", "missingTexture", name);
            return;
        }
        auto icon = std::make_shared<platform::Image>(texture);
        float x = static_cast<float>(column) * (CELL + LevelThumbnail::COLUMN_GAP);
        float y = static_cast<float>(row) * CELL;
        // The point so far is the centre of the first cell. A picture two cells wide has to move
        // right by half a cell to start at that cell's left edge, and the boss also moves down by
        // half a cell.
        if (type == Id::OBJECT_TASKITEM_BOSS) {
            icon->setWidth(2 * CELL);
            icon->setHeight(2 * CELL);
            x += HALF_CELL;
            y += HALF_CELL;
        } else if (type == Id::OBJECT_TASKITEM_SHIP || mirrored) {
            icon->setWidth(2 * CELL);
            icon->setHeight(CELL);
            x += HALF_CELL;
        }
        // The pivot is given in the texture's own units, so it marks the middle at any size, and
        // flipping the ship turns it in place.
        icon->setPivotX(texture->width() / 2);
        icon->setPivotY(texture->height() / 2);
        // The flip negates the scale the picture already has, so it has to follow the sizing
        // above.
        if (mirrored)
            icon->setScaleX(-icon->scaleX());
        // A hole keeps its place in the board's outline without showing.
        if (GameConsts::isHole(type))
            icon->setAlpha(0);
        icon->setX(x);
        icon->setY(y);
        _drawing.addChild(icon);
    }

private:
    platform::Sprite& _drawing;
    std::set<std::string> _missing;
};

}  // namespace

LevelThumbnail::LevelThumbnail() {
    setTouchable(false);
}

bool LevelThumbnail::previewsAllowed() {
    return !SetupMap::FIRST_RUN_SESSION || Context::userModel().maxCompletedLevel() >= 2;
}

void LevelThumbnail::update(int32_t levelNo) {
    if (!previewsAllowed())
        return;
    // Indexing creates an empty entry for a level not drawn yet, and the reference lets the new
    // texture go straight into it.
    platform::RenderTexturePtr& cached = _cache[levelNo];
    if (!cached) {
        std::shared_ptr<const LevelVO> level = Context::levelsModel().getLevel(levelNo);
        if (!level) {
            // Takes the empty entry out again, so the cache keeps no level that does not exist.
            // The instance goes on showing its earlier picture, if it has one.
            _cache.erase(levelNo);
            return;
        }
        cached = drawLevel(*level);
        // The counter goes up with each drawing and is not lowered by an eviction. From the
        // eleventh drawing on, each new texture therefore pushes out one other, and the map stays
        // at 10.
        if (++_cacheSize > MAX_CACHE_SIZE)
            freeAnotherThan(levelNo);
    }
    platform::TexturePtr texture = _cache[levelNo];
    if (!_preview) {
        _preview = std::make_shared<platform::Image>(texture);
        _preview->setTouchable(false);
        addChild(_preview);
    } else {
        _preview->setTexture(texture);
    }
}

// Evicts a random texture other than the given level's, which update is about to show.
void LevelThumbnail::freeAnotherThan(int32_t levelNo) {
    std::vector<int32_t> held;
    for (const auto& [number, texture] : _cache) {
        if (number != levelNo && texture)
            held.push_back(number);
    }
    if (held.empty())
        return;
    // Scales a fraction to an index: 0.37 of 10 held textures gives 3. The min below keeps the
    // index inside the list even if the fraction came out as 1.
    const auto drawn = static_cast<std::size_t>(RandomSource::random(RandomSource::Stream::Pictures) *
                                                static_cast<double>(held.size()));
    _cache.erase(held[std::min(drawn, held.size() - 1)]);
}

platform::RenderTexturePtr LevelThumbnail::drawLevel(const LevelVO& level) {
    // A side below 1 is raised to 1, so the texture is not created with an empty side.
    const platform::Rectangle box = LayoutManager::askRectangle("LevelToolTip.levelThumbnail");
    auto texture = platform::RenderTexture::create(std::max(box.width, 1.f), std::max(box.height, 1.f));
    platform::Sprite drawing;
    drawCells(level, drawing);
    // Icons are centred on their points, so the bounds start left of and above zero. A board
    // without icons has empty bounds, and its blank texture is cached like any other.
    const platform::Rectangle bounds = drawing.getBounds(&drawing);
    if (bounds.width > 0 && bounds.height > 0) {
        // Scaled down to fit, never up, and centred.
        const float scale =
            std::min({1.f, texture->width() / bounds.width, texture->height() / bounds.height});
        // The steps apply in this order: the drawing's corner goes to zero, then it shrinks, then
        // it is centred. A 400 x 200 drawing in a 100 x 100 texture gets scale 0.25, becomes 100 x
        // 50 and moves down by 25.
        platform::Matrix toTexture;
        toTexture.translate(-bounds.x, -bounds.y);
        toTexture.scale(scale, scale);
        toTexture.translate((texture->width() - bounds.width * scale) / 2,
                            (texture->height() - bounds.height * scale) / 2);
        texture->draw(drawing, toTexture);
    }
    drawing.dispose();
    return texture;
}

// From the bottom row up, so that upper rows lie over lower ones.
void LevelThumbnail::drawCells(const LevelVO& level, platform::Sprite& drawing) {
    CellIcons icons(drawing);
    const auto& rows = level.layout();
    // The test comes before the decrement, so an unsigned index can count down to 0: 9 rows run
    // from 8 to 0, and an empty layout runs not at all.
    for (std::size_t row = rows.size(); row-- > 0;) {
        for (std::size_t column = 0; column < rows[row].size(); ++column) {
            const SlotVO& slot = rows[row][column];
            if (!slot.exists())
                continue;
            int32_t type = slot.objectType();
            if (const std::vector<int32_t>* family = randomFamily(type))
                type = drawMember(*family, level);
            const int c = static_cast<int>(column), r = static_cast<int>(row);
            if (type > 0)
                icons.add(type, c, r);
            // Added after the block, the jelly lies over it; it also shows in a cell that has no
            // block to draw.
            if (slot.hasJelly())
                icons.add(Id::OBJECT_BLOCK_JELLY, c, r);
        }
    }
}

// Map and counter go back together. With the counter left at 10, the second new drawing would
// already evict the first.
void LevelThumbnail::clearCache() {
    _cache.clear();
    _cacheSize = 0;
}

void LevelThumbnail::registerContextLossHandler(bool add) {
    // Dropping the old connection first means that repeated calls leave one handler, and that a
    // call with false just unsubscribes.
    _contextLoss.disconnect();
    if (add)
        _contextLoss = Context::assetsManager().assetStore().onTexturesRestored().add([] { clearCache(); });
}

}  // namespace dromly
