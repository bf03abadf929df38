/*
 * Writes the game model's score into a text field whenever a game starts or the score changes. The
 * events serve only as signals: the value is read from the model each time.
 */
#include "single/view/bars/ScoreBar.h"

#include "core/managers/AssetsManager.h"
#include "core/managers/LayoutManager.h"
#include "core/utils/StringUtil.h"
#include "core/utils/ViewUtil.h"
#include "platform/display/EventDispatcher.h"
#include "single/Context.h"
#include "single/events/GameEvent.h"
#include "single/events/ScoreEvent.h"
#include "single/model/GameModel.h"

namespace dromly {

ScoreBar::ScoreBar() {
    if (platform::TexturePtr back = Context::assetsManager().getTexture("bars/scoreBarBg")) {
        _support = std::make_shared<platform::Image>(back);
        _support->setTouchable(false);
        LayoutManager::apply(_support.get(), "ScoreBar.scoreBarBg");
        addChild(_support);
    }
    _txtScore = ViewUtil::createTextFieldFromStyle(LayoutManager::askStyle("ScoreBar.txtScore"));
    // Stands until the first of the two events arrives.
    _txtScore->setText("-");
    _txtScore->setTouchable(false);
    addChild(_txtScore);
    listen(true);
}

// Covers a bar destroyed without dispose, so that the dispatcher is not left with its listeners.
ScoreBar::~ScoreBar() {
    listen(false);
}

// The dispatcher belongs to the context, so nothing is done once the context is gone, as may
// happen when the destructor runs late.
void ScoreBar::listen(bool add) {
    if (!Context::hasInstance())
        return;
    platform::EventDispatcher& bus = *Context::dispatcher();
    if (add) {
        bus.addEventListener(GameEvent::START_GAME, this, &ScoreBar::onScore);
        bus.addEventListener(ScoreEvent::SCORE_UPDATE, this, &ScoreBar::onScore);
    } else {
        bus.removeEventListener(GameEvent::START_GAME, this, &ScoreBar::onScore);
        bus.removeEventListener(ScoreEvent::SCORE_UPDATE, this, &ScoreBar::onScore);
    }
}

void ScoreBar::onScore(platform::Event&) {
    _txtScore->setText(StringUtil::addDigitSeparators(Context::gameModel().score()));
}

// A second call returns before it reaches the base class again.
void ScoreBar::dispose() {
    if (disposed())
        return;
    listen(false);
    platform::Sprite::dispose();
}

}  // namespace dromly
