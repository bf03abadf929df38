/*
 * Shows where an armed booster will act, with a cursor and, for the row and column boosters, a
 * highlighted band over the cells. build() must run first and makes the pieces hidden; on each
 * touch event the owner hides the sweeps, and preview() shows those of the armed helper and may
 * schedule a sound. onUseHelper() hides the spent booster's cursor, and dispose() releases the
 * pieces. A piece whose asset is missing stays null and is skipped.
 */
#include "single/view/game/BoosterPreview.h"

#include <algorithm>

#include "core/managers/AssetsManager.h"
#include "core/managers/LayersManager.h"
#include "core/managers/SoundsManager.h"
#include "core/utils/LogUtil.h"
#include "platform/anim/GAFClip.h"
#include "platform/tween/Tweener.h"
#include "single/Context.h"
#include "single/board/types/GameConsts.h"
#include "single/controller/SetupMap.h"
#include "single/model/TutorialsModel.h"
#include "single/model/UserModel.h"
#include "single/view/screens/GameScreen.h"

namespace dromly {

namespace {

constexpr float B = float(GameConsts::BLOCK_SIZE);
constexpr int FIRST_STEPS_LEVELS = 3;

bool tutorialShown() {
    return Context::tutorialsModel().isTutorialDisplayed();
}

}  // namespace

bool BoosterPreview::isOn() {
    // Off only in a first-run session with fewer than three levels behind the player: a highest
    // completed level of 2 keeps it off, 3 turns it on.
    return !(SetupMap::FIRST_RUN_SESSION && Context::userModel().maxCompletedLevel() < FIRST_STEPS_LEVELS);
}

BoosterPreview::~BoosterPreview() {
    dispose();
}

void BoosterPreview::build(const platform::Rectangle& frameBounds) {
    if (_built)
        return;
    // Set even if an asset is missing, and not cleared by dispose(), so the pieces are made at
    // most once per object.
    _built = true;
    _highlightRow = makeHighlight(frameBounds.width, B);
    _highlightColumn = makeHighlight(B, frameBounds.height);
    _snowblower = makeCursor(ROW_CURSOR);
    _firework = makeCursor(COLUMN_CURSOR);
    _snowball = makeCursor(COLOR_CURSOR);
}

std::shared_ptr<platform::Image> BoosterPreview::makeHighlight(float width, float height) {
    platform::TexturePtr texture = Context::assetsManager().getTexture(HIGHLIGHT_TEXTURE);
    // The overlay layer is shared and must exist before build(), or this object goes without the
    // band for good.
    if (!texture || !GameScreen::gameOverlayLayer) {
        LogUtil::log("BoosterPreview", "no highlight", HIGHLIGHT_TEXTURE);
        return nullptr;
    }
    auto image = std::make_shared<platform::Image>(texture);
    image->setWidth(width);
    image->setHeight(height);
    image->setAlpha(HIGHLIGHT_ALPHA);
    image->setTouchable(false);
    image->setVisible(false);
    GameScreen::gameOverlayLayer->addChild(image);
    return image;
}

std::shared_ptr<platform::GAFClip> BoosterPreview::makeCursor(const std::string& name) {
    std::shared_ptr<platform::GAFClip> clip =
        Context::assetsManager().createGAFAnimation(name, CURSORS_BUNDLE);
    if (!clip) {
        LogUtil::log("BoosterPreview", "no cursor", name, CURSORS_BUNDLE);
        return nullptr;
    }
    // Stopped here so that showCursor() finds it not playing and starts the idle loop on first
    // use.
    clip->gotoAndStop(0);
    clip->setTouchable(false);
    clip->setVisible(false);
    Context::layersManager().getLayer(LayersManager::TOP_LAYER)->addChild(clip);
    return clip;
}

void BoosterPreview::hideSweeps() {
    for (const auto& highlight : {_highlightRow, _highlightColumn})
        if (highlight)
            highlight->setVisible(false);
    for (const auto& cursor : {_snowblower, _firework})
        if (cursor)
            cursor->setVisible(false);
}

void BoosterPreview::preview(const std::string& helper, const platform::Point& cell,
                             const platform::Point& point, const Geometry& geometry,
                             const std::optional<platform::Point>& previousCell,
                             std::function<std::optional<platform::Point>()> restingCell) {
    std::string sound;
    if (helper == ROW_BOOSTER) {
        previewRow(cell, point, geometry);
        sound = BOOSTER_CURSOR_SOUND;
    } else if (helper == COLUMN_BOOSTER) {
        previewColumn(cell, point, geometry);
        sound = BOOSTER_CURSOR_SOUND;
    } else if (helper == COLOR_BOOSTER) {
        previewColor(cell, geometry);
        sound = CANNON_CURSOR_SOUND;
    } else {
        return;
    }
    // No sound on the first hover, when there is no previous cell, nor while the pointer moves
    // within one cell.
    if (previousCell && *previousCell != cell)
        scheduleSound(sound, cell, std::move(restingCell));
}

void BoosterPreview::previewRow(const platform::Point& cell, const platform::Point& point,
                                const Geometry& geometry) {
    const int row = int(cell.y);
    if (row >= 0 && row < geometry.rows && _highlightRow) {
        _highlightRow->setX(geometry.frameBounds.x);
        _highlightRow->setY(float(row) * B + TOUCH_SHIFT);
        // The snowblower clears the row and the one below.
        _highlightRow->setHeight(row == geometry.rows - 1 ? B : 2 * B);
        _highlightRow->setVisible(!tutorialShown());
    }
    if (!_snowblower)
        return;
    // The scale must be set before height() is read below, since the cursor is centred by its
    // drawn height.
    _snowblower->setScale(geometry.scale);
    // The cursor doesn't go left of the last column's middle: with 9 columns of 64 the limit is
    // 544, so a pointer at x = 100 still puts it at 544, while one further right is followed.
    const platform::Point at =
        geometry.onStage(std::max(point.x, float(geometry.columns) * B - B / 2), point.y + B / 2);
    showCursor(*_snowblower, geometry.scale, at.x, at.y - _snowblower->height() / 2);
}

void BoosterPreview::previewColumn(const platform::Point& cell, const platform::Point& point,
                                   const Geometry& geometry) {
    const int column = int(cell.x);
    if (column >= 0 && column < geometry.columns && _highlightColumn) {
        _highlightColumn->setX(float(column) * B);
        _highlightColumn->setY(geometry.frameBounds.y);
        // The firework clears the column and the one to its right.
        _highlightColumn->setWidth(column == geometry.columns - 1 ? B : 2 * B);
        _highlightColumn->setVisible(!tutorialShown());
    }
    if (!_firework)
        return;
    // Here the limit is on y: the cursor stays at or below the middle of the bottom row and
    // follows the pointer sideways.
    const platform::Point at =
        geometry.onStage(point.x - B / 2, std::max(point.y, float(geometry.rows) * B - B / 2));
    showCursor(*_firework, geometry.scale, at.x, at.y);
}

void BoosterPreview::previewColor(const platform::Point& cell, const Geometry& geometry) {
    const int column = int(cell.x);
    const int row = int(cell.y);
    if (!_snowball || column < 0 || column >= geometry.columns || row < 0 || row >= geometry.rows)
        return;
    const platform::Point at = geometry.onStage(float(column) * B, float(row) * B);
    _snowball->setScale(geometry.scale);
    _snowball->setX(at.x);
    _snowball->setY(at.y);
    _snowball->setVisible(true);
}

void BoosterPreview::showCursor(platform::GAFClip& cursor, float scale, float x, float y) {
    cursor.setScale(scale);
    cursor.setVisible(true);
    // Hover events come often; restarting the loop on each would hold the animation at its first
    // frames.
    if (!cursor.isPlaying()) {
        cursor.setLoop(true);
        cursor.playSequence(CURSOR_IDLE);
    }
    cursor.setX(x);
    cursor.setY(y);
}

void BoosterPreview::scheduleSound(const std::string& sound, const platform::Point& cell,
                                   std::function<std::optional<platform::Point>()> restingCell) {
    // The cell is checked again after the delay, so sweeping quickly across cells plays nothing
    // for those left behind. The sound name is copied into the call because the caller's string is
    // gone by then.
    Context::tweener().delayedCall(
        CURSOR_SOUND_DELAY,
        [sound, cell, restingCell = std::move(restingCell)] {
            std::optional<platform::Point> now = restingCell();
            if (now && *now == cell)
                Context::soundsManager().playSound(sound);
        },
        nullptr, _lifetime.ref());
}

bool BoosterPreview::onUseHelper(const std::string& helper) {
    std::shared_ptr<platform::GAFClip> cursor;
    if (helper == ROW_BOOSTER)
        cursor = _snowblower;
    else if (helper == COLUMN_BOOSTER)
        cursor = _firework;
    else if (helper == COLOR_BOOSTER)
        cursor = _snowball;
    else
        return false;
    if (cursor) {
        if (helper != COLOR_BOOSTER)
            cursor->stop();
        cursor->setVisible(false);
    }
    return true;
}

void BoosterPreview::dispose() {
    // Ended first, so a sound still waiting is not played once the preview is gone.
    _lifetime.end();
    // The loops go over pointers to the members, so reset() clears the members themselves and a
    // second dispose() from the destructor finds them null.
    for (auto& highlight : {&_highlightRow, &_highlightColumn}) {
        if (*highlight) {
            (*highlight)->removeFromParent(true);
            highlight->reset();
        }
    }
    for (auto& cursor : {&_snowblower, &_firework, &_snowball}) {
        if (*cursor) {
            // The tweener gets the raw pointer, so this comes before the clip can be destroyed.
            Context::tweener().killTweensOf(cursor->get());
            (*cursor)->removeFromParent(true);
            cursor->reset();
        }
    }
}

}  // namespace dromly
