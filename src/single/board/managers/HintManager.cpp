#include "single/board/managers/HintManager.h"

#include <algorithm>
#include <numeric>

#include "core/managers/LayersManager.h"
#include "core/managers/SoundsManager.h"
#include "core/utils/ArrayUtil.h"
#include "platform/display/SpareList.h"
#include "single/Context.h"
#include "single/board/controllers/GameController.h"
#include "single/board/managers/FinalManager.h"
#include "single/board/managers/GameBoardManager.h"
#include "single/board/registry/GameFieldView.h"
#include "single/board/runtime/BoardRuntime.h"
#include "single/model/TutorialsModel.h"

namespace dromly {

namespace {

std::vector<int32_t> zeroTo(int32_t count) {
    std::vector<int32_t> order(static_cast<std::size_t>(std::max(count, 0)));
    std::iota(order.begin(), order.end(), 0);
    return order;
}

}  // namespace

HintManager::~HintManager() {
    dispose();
}

void HintManager::init() {
    _rowOrder = zeroTo(GameFieldView::gameFieldRows());
    _columnOrder = zeroTo(GameFieldView::gameFieldColumns());
}

void HintManager::resetHintTimer() {
    removeSparkles();
    _dueTime = GameController::tick() + HINT_TIME_SECONDS * 1000;
    _state = STATE_WAIT;
}

// The engine calls this on settled frames only, so the hint comes on the
// first settled frame at least 8 seconds after the last reset.
void HintManager::processHints() {
    if (!_gameFieldView || FinalManager::isFinalIteration() || Context::tutorialsModel().isTutorial() ||
        _state == STATE_SHOW_HINT)
        return;
    if (GameController::tick() >= _dueTime)
        showHint();
}

void HintManager::showHint() {
    removeSparkles();
    processMatchFinder(_hintGroup);
    if (BoardRuntime::HAS_VIEW) {
        platform::Sprite* overlay = Context::layersManager().getLayer(LayersManager::GAME_OVERLAY_LAYER);
        for (const GameObjectPtr& object : _hintGroup) {
            ClipPortPtr sparkle = GameBoardManager::playHintObject(object->x(), object->y(), overlay);
            if (!sparkle)
                continue;
            if (platform::DisplayObjectPtr picture = sparkle->display())
                picture->setTouchable(false);
            _sparkles.push_back(std::move(sparkle));
        }
    }
    if (!_hintGroup.empty())
        Context::soundsManager().playSound(HINT_SOUND);
    _state = STATE_SHOW_HINT;
}

HintManager::Objects HintManager::processMatchFinder() {
    Objects chosen;
    processMatchFinder(chosen);
    return chosen;
}

void HintManager::processMatchFinder(Objects& chosen) {
    chosen.clear();
    if (!_gameFieldView)
        return;
    // Which group sparkles decides nothing on the board: its draws come from
    // the pictures stream, so a hint shown while the player waits never
    // changes what falls in after the next tap.
    ArrayUtil::shuffleSource(_columnOrder, RandomSource::Stream::Pictures);
    ArrayUtil::shuffleSource(_rowOrder, RandomSource::Stream::Pictures);
    GameObjectPtr firstBomb;
    searchMatches(*_gameFieldView, _rowOrder, _columnOrder,
                  [&](const GameObjectPtr& object, const Objects& group) {
                      if (isHintGroup(group)) {
                          chosen = group;
                          return false;
                      }
                      if (!firstBomb && object->asBomb())
                          firstBomb = object;
                      return true;
                  });
    if (chosen.empty() && firstBomb)
        chosen.push_back(firstBomb);
}

void HintManager::searchMatches(GameFieldView& board, const std::vector<int32_t>& rows,
                                const std::vector<int32_t>& columns, const Visit& visit, const Known& known) {
    // Every search starts from a board without marks: the first after
    // clearing them all, each next one after taking back what the one before
    // it marked.
    bool cleared = false;
    // Lent for the search, so a hint shown to a resting board allocates nothing.
    platform::SpareList<GameObjectPtr> group;
    for (int32_t row : rows) {
        for (int32_t column : columns) {
            GameObjectPtr object = GameFieldView::getObjectFromCell(column, row);
            if (!object || (known && known(*object)))
                continue;
            if (cleared)
                board.clearLastColorMarks();
            else
                board.clearCheckMarks();
            cleared = true;
            board.getHighlightObjectsByColor(
                platform::Point(static_cast<float>(column), static_cast<float>(row)), object->objectColor(),
                *group);
            if (!visit(object, *group))
                return;
        }
    }
}

// Anchored cubes join groups but a tap on them takes nothing.
bool HintManager::isHintGroup(const Objects& group) {
    return group.size() > 1 && !std::all_of(group.begin(), group.end(), [](const GameObjectPtr& member) {
               return member->is(Capability::IUntouchableObject);
           });
}

void HintManager::removeSparkles() {
    for (const ClipPortPtr& sparkle : _sparkles) {
        if (platform::DisplayObjectPtr picture = sparkle->display())
            picture->removeFromParent();
        sparkle->dispose();
    }
    _sparkles.clear();
}

void HintManager::dispose() {
    removeSparkles();
    _hintGroup.clear();
    _gameFieldView = nullptr;
}

}  // namespace dromly
