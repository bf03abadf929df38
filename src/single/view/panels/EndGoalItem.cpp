/*
 * Shows one goal's icon, amount and result mark, and animates the mark on request. The constructor
 * picks the check or the cross once from the completed flag, and doMarkAnimation later uses the
 * same flag for the sound. The animation runs on the shared tweener, so dispose kills it before
 * the children go.
 */
#include "single/view/panels/EndGoalItem.h"

#include <utility>

#include "core/managers/LayoutManager.h"
#include "core/managers/SoundsManager.h"
#include "platform/tween/Tweener.h"
#include "single/Context.h"
#include "single/view/panels/PanelParts.h"

namespace dromly {

namespace {

const std::string WHO = "EndGoalItem";
constexpr double MARK_START_SCALE = 2;
constexpr double MARK_DELAY = 0.3;
constexpr double MARK_STEP = 0.3;

}  // namespace

EndGoalItem::EndGoalItem(int32_t index, std::string iconName, bool completed, std::string amountText)
    : _index(index), _iconName(std::move(iconName)), _completed(completed) {
    // The member is read here because the parameter was already moved from. Without a texture the
    // goal keeps its mark and amount but has no icon.
    if (platform::TexturePtr picture = PanelParts::texture(_iconName, WHO)) {
        _icon = std::make_shared<platform::Image>(picture);
        PanelParts::fitInto(*_icon, LayoutManager::askRectangle("EndGoalItem.iconHolder"), true);
        addChild(_icon);
    }
    _mark = PanelParts::image(*this, _completed ? COMPLETED_TEXTURE : FAILED_TEXTURE,
                              _completed ? "EndGoalItem.checkMark" : "EndGoalItem.crossMark", WHO);
    _txtAmount = PanelParts::text(*this, "EndGoalItem.txtAmount", amountText);
    setTouchable(false);
}

void EndGoalItem::doMarkAnimation() {
    if (!_mark)
        return;
    // The flag is copied so that the sound callback does not need this item. The delay grows with
    // the index, so the marks follow one another: index 0 waits 0.3 and index 2 waits 0.3 + 0.3 *
    // 2 = 0.9.
    const bool completed = _completed;
    PanelParts::popIn(
        *_mark, lifetime(), MARK_START_SCALE, MARK_DELAY + MARK_STEP * _index, {{0.75, 0.3}, {1, 0.1}},
        [completed] { Context::soundsManager().playSound(completed ? COMPLETED_SOUND : FAILED_SOUND); });
}

void EndGoalItem::dispose() {
    if (disposed())
        return;
    if (_mark && Context::hasInstance())
        Context::tweener().killTweensOf(_mark.get());
    removeChildren(0, -1, true);
    platform::Sprite::dispose();
}

}  // namespace dromly
