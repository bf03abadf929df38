/*
 * Lights up objects under an armed booster and marks groups worth taking, driven by one call per
 * frame. The hover part comes first and runs even while the board moves; it compares what is
 * hovered now with what it remembers and changes filters only on a difference. The group part
 * needs a settled board, a free busy counter and some of its update budget left. It then clears
 * the old marks and runs two searches over the cells, whose results are kept as highlight flags on
 * the objects themselves.
 */
#include "single/board/managers/HighlightManager.h"

#include "platform/display/ColorMatrixFilter.h"
#include "platform/display/Sprite.h"
#include "platform/tween/Tweener.h"
#include "single/Context.h"
#include "single/board/controllers/GameController.h"
#include "single/board/managers/BombManager.h"
#include "single/board/managers/BoosterManager.h"
#include "single/board/managers/CharacterManager.h"
#include "single/board/managers/FinalManager.h"
#include "single/board/registry/GameFieldView.h"
#include "single/board/runtime/BoardRuntime.h"
#include "single/board/types/GameConsts.h"
#include "single/model/GameModel.h"

namespace dromly {

namespace {

// No armed helper at all answers false for every name.
bool armedHelperIs(const std::string& name) {
    const std::optional<std::string>& helper = Context::gameModel().activeHelper();
    return helper && *helper == name;
}

platform::Point cellOf(int32_t column, int32_t row) {
    return platform::Point(static_cast<float>(column), static_cast<float>(row));
}

}  // namespace

// The view is borrowed, never deleted here. With a null view the group searches do nothing.
HighlightManager::HighlightManager(GameFieldView* gameFieldView) : _gameFieldView(gameFieldView) {}

HighlightManager::~HighlightManager() {
    dispose();
}

// --- Every frame ------------------------------------------------------------------------------

void HighlightManager::processHighlightObjects() {
    if (FinalManager::isFinalIteration())
        return;
    // These stand before the stability test, so the brightening follows the pointer while objects
    // are still falling.
    processHighlightForColorBomb();
    processHighlightForHammer();
    processHighlightForSnowCannon();
    // Any unsettled frame gives the full budget back, so the next settling starts again with six
    // updates.
    if (!GameController::isBoardStable() || !GameController::wasBoardStable()) {
        _settledCount = 0;
        return;
    }
    // On a board that stays at rest the updates come about 0.5 seconds apart, the sixth some 2.5
    // seconds after the first, and then stop until something moves.
    if (isBusy() || _settledCount >= MAX_SETTLED_UPDATES)
        return;
    ++_settledCount;
    updateHighlight();
    // Pairs with the delayed call below, which takes this one step off the counter again. The call
    // captures `this`, so it is tied to `_lifetime`, which dispose() ends.
    setIsBusy(true);
    BoardRuntime::tweener().delayedCall(
        BUSY_TIME, [this] { setIsBusy(false); }, nullptr, _lifetime.ref());
}

// --- Hover highlights -----------------------------------------------------------------------

void HighlightManager::processHighlightForColorBomb() {
    const BombManager* bombs = GameController::getBombManager();
    if (!bombs)
        return;
    followHoveredColor(bombs->colorBombRef() != nullptr, _colorBombColor);
}

void HighlightManager::processHighlightForSnowCannon() {
    followHoveredColor(armedHelperIs(BoosterManager::SNOW_CANNON), _snowCannonColor);
}

// Shared by the colour bomb and the snow cannon, each with its own remembered colour. Disarming
// counts as hovering no colour, so it takes the same path as moving away: going from colour A to B
// dims A and lights B, and disarming then dims B.
void HighlightManager::followHoveredColor(bool armed, int32_t& remembered) {
    const int32_t hovered = armed ? GameController::hoverObjectColor() : GameConsts::OBJECT_COLOR_NONE;
    if (hovered == remembered)
        return;
    // Has to come before `remembered` is overwritten, as that number is the only record of what
    // was lit.
    if (remembered > 0)
        deactivateHighlightForColorBomb(remembered);
    if (hovered > 0)
        activateHighlightForColorBomb(hovered);
    remembered = hovered;
}

void HighlightManager::processHighlightForHammer() {
    const GameObjectPtr hovered = GameController::hoverObject();
    if (!armedHelperIs(BoosterManager::HAMMER) || !hovered) {
        forgetHammerTarget();
        return;
    }
    // The target is held weakly so that the highlight does not keep a removed object alive; one
    // that is gone counts as no target, and the hovered object is lit afresh.
    const GameObjectPtr remembered = _hammerTarget.lock();
    if (remembered && remembered->cellPosition() == hovered->cellPosition())
        return;
    // Dims the old target while it is still known; once `_hammerTarget` points to the new one,
    // nothing would take the old filter off.
    forgetHammerTarget();
    brighten(*hovered);
    _hammerTarget = hovered;
}

void HighlightManager::forgetHammerTarget() {
    if (const GameObjectPtr remembered = _hammerTarget.lock())
        unbrighten(*remembered);
    _hammerTarget.reset();
}

// Only the cube colours light up; an object already lit by another hover
// keeps its one filter.
void HighlightManager::activateHighlightForColorBomb(int32_t color) {
    if (!GameConsts::isRegularColor(color))
        return;
    for (const GameObjectPtr& object : GameFieldView::getAllObjectsByColor(color)) {
        if (!isBrightened(*object))
            brighten(*object);
    }
}

// No list of lit objects is kept: the board is asked again for the objects that have the colour
// now.
void HighlightManager::deactivateHighlightForColorBomb(int32_t color) {
    if (!GameConsts::isRegularColor(color))
        return;
    for (const GameObjectPtr& object : GameFieldView::getAllObjectsByColor(color))
        unbrighten(*object);
}

// Any filter on the node counts as brightening, and unbrighten removes whichever one is there.
// Another effect that sets a filter on a board object would therefore get mixed up with the hover.
bool HighlightManager::isBrightened(const AbstractGameObject& object) {
    const platform::Sprite* node = object.displayObject();
    return node && node->filter() != nullptr;
}

// An object without a display node is passed over, so the hover logic also runs on a board that
// draws nothing.
void HighlightManager::brighten(AbstractGameObject& object) {
    platform::Sprite* node = object.displayObject();
    if (!node)
        return;
    auto filter = std::make_shared<platform::ColorMatrixFilter>();
    filter->adjustBrightness(BRIGHTNESS);
    node->setFilter(std::move(filter));
}

void HighlightManager::unbrighten(AbstractGameObject& object) {
    if (platform::Sprite* node = object.displayObject())
        node->setFilter(nullptr);
}

// --- Group marks ------------------------------------------------------------------------------

void HighlightManager::updateHighlight() {
    if (!_gameFieldView)
        return;
    // Both searches pass by objects that are already highlighted, so marks left from the last
    // update would keep their groups from being judged again.
    _gameFieldView->clearHighlights();
    processMatchFinder();
    processBombCombinations();
}

// A group is marked when taking it would give its penguin the cubes it still
// needs for a bomb: the anchors in it stay on the board and do not count, and
// a lone cube is never a group.
void HighlightManager::processMatchFinder() {
    const CharacterManager* characters = GameController::getCharacterManager();
    if (!_gameFieldView || !characters)
        return;
    _gameFieldView->clearCheckMarks();
    GameFieldView::Objects group;
    for (int32_t row = 0; row < GameFieldView::gameFieldRows(); ++row) {
        for (int32_t column = 0; column < GameFieldView::gameFieldColumns(); ++column) {
            const GameObjectPtr object = GameFieldView::getObjectFromCell(column, row);
            // The highlight test also saves work: once a group is marked, its other members are
            // skipped instead of starting the same search again.
            if (!object || object->isHighlight() || !object->is(Capability::IMatchingObject) ||
                !GameConsts::isRegularColor(object->objectColor()))
                continue;
            // Takes back the marks of the previous cell's search, so that this one starts from an
            // unmarked board.
            _gameFieldView->clearLastColorMarks();
            _gameFieldView->getHighlightObjectsByColor(cellOf(column, row), object->objectColor(), group);
            // The size before the anchors are taken out is kept, since it tells a cube that has
            // anchored neighbours from one that stands alone.
            const std::size_t found = group.size();
            GameFieldView::excludeMatchedObjectsExceptions(group);
            const int32_t need = characters->getObjectRemainingColorCounter(object->objectColor());
            const auto left = static_cast<int32_t>(group.size());
            // With 3 needed, a group of 4 with 2 anchors leaves 2 and is not marked. With 1
            // needed, one cube beside 2 anchors leaves 1 of 3 found and is marked, while a lone
            // cube has 1 of 1 and is not. Nothing left is never a group, even when nothing is
            // needed.
            if (left >= need && (left >= 2 || (left == 1 && found > 1))) {
                // The list no longer holds the anchors, so they stay unmarked.
                for (const GameObjectPtr& member : group)
                    member->setIsHighlight(true);
            }
        }
    }
    // Leaves no search marks behind for the bomb search that follows in updateHighlight.
    _gameFieldView->clearLastColorMarks();
    _gameFieldView->clearCheckMarks();
}

void HighlightManager::processBombCombinations() {
    if (!_gameFieldView)
        return;
    for (int32_t row = 0; row < GameFieldView::gameFieldRows(); ++row) {
        for (int32_t column = 0; column < GameFieldView::gameFieldColumns(); ++column) {
            const GameObjectPtr object = GameFieldView::getObjectFromCell(column, row);
            // Bombs of a group found earlier are already highlighted and do not start a second
            // search.
            if (!object || !object->asBomb() || object->isHighlight())
                continue;
            const GameFieldView::Objects bombs = _gameFieldView->getBombsRecursive(cellOf(column, row));
            // A bomb without a partner has nothing to combine with and gets no mark.
            if (bombs.size() < 2)
                continue;
            for (const GameObjectPtr& bomb : bombs)
                bomb->setIsHighlight(true);
        }
    }
    _gameFieldView->clearCheckMarks();
}

// Adds a step to the busy counter that no delayed call takes back. If one is still pending, the
// counter goes to 2 and falls to 1, never to 0. The hover brightening does not ask the counter and
// goes on.
void HighlightManager::stopHighlight() {
    // Held for good: no group update comes again in this level.
    setIsBusy(true);
    if (_gameFieldView)
        _gameFieldView->clearHighlights();
}

// The destructor calls this again after an explicit call, so every step here has to bear being
// repeated. With the view gone, the public searches return at once.
void HighlightManager::dispose() {
    _lifetime.end();
    _gameFieldView = nullptr;
    _hammerTarget.reset();
}

}  // namespace dromly
