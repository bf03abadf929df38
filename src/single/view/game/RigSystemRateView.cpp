/*
 * Lays out a small text panel once and refills its fields when a rates event arrives on the
 * context's dispatcher. The handler checks the system's two switches, makes the panel visible and
 * calls showFigures, which pulls the strings from the model, since the event carries nothing it
 * reads. The constructor subscribes; dispose and the destructor both unsubscribe, and the
 * _listening flag lets them follow each other without harm.
 */
#include "single/view/game/RigSystemRateView.h"

#include <algorithm>

#include "platform/display/EventDispatcher.h"
#include "single/Context.h"
#include "single/events/GameEvent.h"
#include "single/model/RigSystemManager.h"
#include "single/model/RigSystemTexts.h"

namespace dromly {

namespace {

constexpr std::size_t COLORS = 5;
// The six lines of the mode figures, each wrapped in two at most.
constexpr std::size_t STATS_LINES = 12;
constexpr float PADDING = 4;

}  // namespace

RigSystemRateView::RigSystemRateView() {
    const float statsHeight = STATS_LINES * STATS_LINE_HEIGHT;
    // The taller column decides: 12 lines of 19 make 228 and 5 lines of 26 make 130, so the black
    // box is 228 + 2 * 4 = 236 high.
    const float height = std::max(statsHeight, COLORS * LINE_HEIGHT) + 2 * PADDING;
    _background = std::make_shared<platform::Quad>(RATE_WIDTH + STATS_WIDTH + 2 * PADDING, height, 0x000000);
    addChild(_background);
    for (std::size_t i = 0; i < COLORS; ++i) {
        auto rate = std::make_shared<platform::TextField>(RATE_WIDTH, LINE_HEIGHT, " ", "Verdana", FONT_SIZE,
                                                          0xffffff, true);
        rate->setHAlign("left");
        rate->setX(PADDING);
        rate->setY(PADDING + static_cast<float>(i) * LINE_HEIGHT);
        addChild(rate);
        _rates.push_back(std::move(rate));
    }
    // The block is narrow beside the rates: its longer lines wrap.
    _modeStats = std::make_shared<platform::TextField>(STATS_WIDTH, statsHeight, " ", "Verdana",
                                                       STATS_FONT_SIZE, 0xffffff, true);
    _modeStats->setHAlign("left");
    _modeStats->setVAlign("top");
    _modeStats->setX(PADDING + RATE_WIDTH);
    _modeStats->setY(PADDING);
    addChild(_modeStats);
    setTouchable(false);
    listen(true);
}

RigSystemRateView::~RigSystemRateView() {
    listen(false);
}

void RigSystemRateView::listen(bool add) {
    // A view destroyed after the context has gone returns here without reaching for the
    // dispatcher.
    if (add == _listening || !Context::hasInstance())
        return;
    _listening = add;
    if (add)
        Context::dispatcher()->addEventListener(GameEvent::RIG_RATES_UPDATE, this,
                                                &RigSystemRateView::onRigRatesUpdate);
    else
        Context::dispatcher()->removeEventListener(GameEvent::RIG_RATES_UPDATE, this,
                                                   &RigSystemRateView::onRigRatesUpdate);
}

std::vector<std::string> RigSystemRateView::rateTexts() const {
    std::vector<std::string> texts;
    for (const auto& rate : _rates)
        texts.push_back(rate->text());
    return texts;
}

std::string RigSystemRateView::modeText() const {
    return _modeStats ? _modeStats->text() : std::string();
}

void RigSystemRateView::showFigures() {
    const std::vector<std::string> rates = RigSystemTexts::rates();
    // Stops at the shorter of the two lists, so a field without a new rate keeps its former text.
    for (std::size_t i = 0; i < _rates.size() && i < rates.size(); ++i)
        _rates[i]->setText(rates[i]);
    // An empty text field keeps its single blank.
    const std::string& stats = RigSystemManager::rigModeStats();
    _modeStats->setText(stats.empty() ? " " : stats);
}

void RigSystemRateView::onRigRatesUpdate(platform::Event&) {
    // With either switch off, visibility and texts stay as they were.
    if (!RigSystemManager::isRigSystemEnabled() || !RigSystemManager::isRigSystemDebugEnabled())
        return;
    setVisible(true);
    showFigures();
}

void RigSystemRateView::dispose() {
    if (disposed())
        return;
    // Unsubscribes before the fields are dropped: showFigures dereferences _modeStats without a
    // check, so an event handled after the reset would hit a null pointer.
    listen(false);
    removeChildren(0, -1, true);
    _rates.clear();
    _modeStats.reset();
    _background.reset();
    platform::Sprite::dispose();
}

}  // namespace dromly
