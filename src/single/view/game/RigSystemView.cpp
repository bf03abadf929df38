/*
 * Turns a statistics event into an update of the difficulty model and, with the debug switch on,
 * into lines of text. The handler updates the model first, then fills its own lines and sends the
 * rates event, so a listener of that event reads figures that are already current. The
 * subscription is made in the constructor and given up in dispose or in the destructor.
 */
#include "single/view/game/RigSystemView.h"

#include "platform/display/EventDispatcher.h"
#include "single/Context.h"
#include "single/events/GameEvent.h"
#include "single/model/RigSystemManager.h"
#include "single/model/RigSystemTexts.h"

namespace dromly {

namespace {

constexpr std::size_t LINES = 5;
constexpr float PADDING = 4;

}  // namespace

RigSystemView::RigSystemView() {
    _background =
        std::make_shared<platform::Quad>(WIDTH + 2 * PADDING, LINES * LINE_HEIGHT + 2 * PADDING, 0x000000);
    addChild(_background);
    for (std::size_t i = 0; i < LINES; ++i) {
        auto line = std::make_shared<platform::TextField>(WIDTH, LINE_HEIGHT, " ", "Verdana", FONT_SIZE,
                                                          0xffffff, true);
        line->setHAlign("left");
        line->setX(PADDING);
        line->setY(PADDING + static_cast<float>(i) * LINE_HEIGHT);
        addChild(line);
        _lines.push_back(std::move(line));
    }
    setTouchable(false);
    listen(true);
}

RigSystemView::~RigSystemView() {
    listen(false);
}

void RigSystemView::listen(bool add) {
    // A view built while no context exists does not subscribe, and its flag stays false, so the
    // later listen(false) returns here too.
    if (add == _listening || !Context::hasInstance())
        return;
    _listening = add;
    if (add)
        Context::dispatcher()->addEventListener(GameEvent::RIG_STATS_UPDATE, this,
                                                &RigSystemView::onRigStatsUpdate);
    else
        Context::dispatcher()->removeEventListener(GameEvent::RIG_STATS_UPDATE, this,
                                                   &RigSystemView::onRigStatsUpdate);
}

std::vector<std::string> RigSystemView::texts() const {
    std::vector<std::string> texts;
    for (const auto& line : _lines)
        texts.push_back(line->text());
    return texts;
}

void RigSystemView::showFigures() {
    const std::vector<std::string> figures = RigSystemTexts::statistics();
    for (std::size_t i = 0; i < _lines.size() && i < figures.size(); ++i)
        _lines[i]->setText(figures[i]);
}

void RigSystemView::onRigStatsUpdate(platform::Event&) {
    if (!RigSystemManager::isRigSystemEnabled())
        return;
    // Comes before the debug check because the update has to run during play even when the panel
    // shows nothing.
    RigSystemManager::updateOnRigStats();
    if (!RigSystemManager::isRigSystemDebugEnabled())
        return;
    setVisible(true);
    showFigures();
    GameEvent rates(GameEvent::RIG_RATES_UPDATE);
    Context::dispatcher()->dispatchEvent(rates);
}

void RigSystemView::dispose() {
    if (disposed())
        return;
    listen(false);
    removeChildren(0, -1, true);
    // From here on texts() gives an empty list and showFigures changes nothing, as both loop over
    // _lines.
    _lines.clear();
    _background.reset();
    platform::Sprite::dispose();
}

}  // namespace dromly
