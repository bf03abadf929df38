/*
 * Lays out two panels side by side and moves the whole strip along x to bring one or the other
 * into view. A button click closes the tutorial step and then starts a tween, while
 * showHelpersPage() sets the position directly. The recorded position is kept apart from the
 * strip's real x and does not follow it during a slide.
 */
#include "single/view/bars/LongBar.h"

#include "core/managers/AssetsManager.h"
#include "core/managers/LangManager.h"
#include "core/managers/LayoutManager.h"
#include "core/managers/PopUpManager.h"
#include "core/ui/Button.h"
#include "core/utils/AlignUtil.h"
#include "platform/display/EventDispatcher.h"
#include "platform/tween/DisplayProperty.h"
#include "platform/tween/Tweener.h"
#include "single/Context.h"
#include "single/events/TutorialEvent.h"

namespace dromly {

namespace {

const platform::Point TOOLTIP_OFFSET{0, 100};

// Null when the texture is missing; the constructor and layout() both check for that.
std::shared_ptr<platform::Image> panel() {
    platform::TexturePtr texture = Context::assetsManager().getTexture("bars/longBar");
    return texture ? std::make_shared<platform::Image>(texture) : nullptr;
}

}  // namespace

LongBar::LongBar() {
    // The panels are added before the buttons, so the buttons lie on top.
    _panel1 = panel();
    _panel2 = panel();
    for (const auto& page : {_panel1, _panel2})
        if (page)
            addChild(page);
    PopUpManager& popUps = Context::popUpManager();
    LangManager& lang = Context::langManager();
    AssetsManager& assets = Context::assetsManager();
    _buttonShowHelpers = Button::createButton(assets.getTexture("buttonShowHelpers"),
                                              [this](const auto&) { clickShowHelpersButton(); });
    addChild(_buttonShowHelpers);
    popUps.assignToolTip(lang.getLang("switch_to_boosters"), _buttonShowHelpers,
                         ToolTipPlacement{.align = "alignLeft-alignBottom", .offset = TOOLTIP_OFFSET});
    _buttonShowGoals = Button::createButton(assets.getTexture("buttonShowGoals"),
                                            [this](const auto&) { clickShowGoalsButton(); });
    addChild(_buttonShowGoals);
    popUps.assignToolTip(lang.getLang("switch_to_tasks"), _buttonShowGoals,
                         ToolTipPlacement{.align = "alignRight-alignBottom", .offset = TOOLTIP_OFFSET});
    // Comes last because layout() uses both buttons without a check.
    layout();
}

void LongBar::layout() {
    // A page is one stage wide whatever the stage: the second starts where
    // the first ends.
    const float width = float(AlignUtil::STAGE_WIDTH);
    if (_panel1) {
        // The layout is applied before the width is set, so the stage width wins over any width
        // the layout gives.
        LayoutManager::apply(_panel1.get(), "LongBar.panel1");
        _panel1->setWidth(width);
    }
    if (_panel2) {
        LayoutManager::apply(_panel2.get(), "LongBar.panel2");
        _panel2->setX(_panel2->x() + width);
        _panel2->setWidth(width);
    }
    LayoutManager::position(_buttonShowHelpers.get(), "LongBar.buttonShowHelpers");
    // The layout's x counts back from the first page's right edge here, and forward from the
    // second page's left edge for the other button. On a stage 1000 wide, an x of 80 gives 920 and
    // 1080. Each is positioned afresh first, so repeated calls do not add up.
    _buttonShowHelpers->setX(width - _buttonShowHelpers->x());
    LayoutManager::position(_buttonShowGoals.get(), "LongBar.buttonShowGoals");
    _buttonShowGoals->setX(width + _buttonShowGoals->x());
}

void LongBar::closeTutorial() {
    TutorialEvent close(TutorialEvent::CLOSE_TUTORIAL);
    Context::dispatcher()->dispatchEvent(close);
}

void LongBar::clickShowHelpersButton() {
    closeTutorial();
    // Recorded before the slide starts, whereas the way back records 0 only on arrival. During a
    // slide in either direction currentPosition() thus gives the boosters page.
    _currentPosition.x = -float(AlignUtil::STAGE_WIDTH);
    slideTo(_currentPosition.x, true);
}

void LongBar::clickShowGoalsButton() {
    closeTutorial();
    slideTo(0, false);
}

void LongBar::showHelpersPage() {
    // A slide still running would go on moving the strip after the jump, and one towards the goals
    // page would record 0 at its end.
    Context::tweener().killTweensOf(this);
    _currentPosition.x = -float(AlignUtil::STAGE_WIDTH);
    setX(_currentPosition.x);
}

void LongBar::slideTo(float x, bool recordAtStart) {
    platform::TweenVars vars;
    if (!recordAtStart)
        vars.onComplete = [this, x] { _currentPosition.x = x; };
    Context::tweener().to(*this, SLIDE_TIME, {platform::DisplayProperty::x(*this, x)}, vars);
}

void LongBar::dispose() {
    if (disposed())
        return;
    // The tween goes first, since its end callback writes to this object. The tooltips are cleared
    // while the buttons they belong to still exist.
    Context::tweener().killTweensOf(this);
    PopUpManager& popUps = Context::popUpManager();
    popUps.clearToolTip(_buttonShowHelpers.get());
    popUps.clearToolTip(_buttonShowGoals.get());
    platform::Sprite::dispose();
}

}  // namespace dromly
