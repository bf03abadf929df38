/*
 * Runs the sliding side bar: builds its board, lever and buttons, stacks the buttons that
 * currently apply, and opens a panel or screen on a tap. The constructor creates everything once;
 * updateButtons can then run again whenever the player's state changes, to show, hide and restack
 * the buttons and fit the board to them. The daily bonus button also follows time updates from the
 * shared dispatcher, and that subscription has to end before the bar goes. Buttons switched off by
 * a constant stay null, so the layout code checks each pointer.
 */
#include "single/view/bars/ButtonsBar.h"

#include <algorithm>
#include <string>
#include <utility>

#include "core/events/ScreenEvent.h"
#include "core/managers/LangManager.h"
#include "core/managers/LayoutManager.h"
#include "core/managers/PopUpManager.h"
#include "core/ui/Button.h"
#include "core/utils/StringUtil.h"
#include "platform/display/EventDispatcher.h"
#include "platform/display/Image.h"
#include "platform/tween/DisplayProperty.h"
#include "platform/tween/Tweener.h"
#include "single/Context.h"
#include "single/events/DailyBonusEvent.h"
#include "single/events/OpenPanelEvent.h"
#include "single/model/DailyBonusModel.h"
#include "single/model/HelpersModel.h"
#include "single/model/ProductsModel.h"
#include "single/view/GameApp.h"
#include "single/view/alerts/ServerErrorAlert.h"
#include "single/view/components/GiftsNotification.h"
#include "single/view/panels/PanelParts.h"

namespace dromly {

namespace {

const std::string LAYOUT_KEY = "ButtonsBar";
const std::string SPECIAL_OFFER = "specialOffer";
// Until the first tick writes the time, the waiting label is a single blank.
const std::string WAITING_LABEL = " ";

std::string key(const std::string& part) {
    return LAYOUT_KEY + "." + part;
}

}  // namespace

// The layout pass comes last because it needs the board, the ice and the buttons. The starting x
// is the one show() slides to, so the bar begins open.
ButtonsBar::ButtonsBar() {
    createBackground();
    createLever();
    createToggleButton();
    createButtons();
    setX(-BAR_OFFSET_LEFT);
    updateButtons();
}

// The dispatcher belongs to the context, which may already be gone at shutdown, hence the test.
// After dispose() has stopped the countdown, this second stop does nothing.
ButtonsBar::~ButtonsBar() {
    if (Context::hasInstance())
        stopCountdown();
}

// Building ------------------------------------------------------------------------

// The board's dark halo is drawn into its picture: a glow filter would give
// the map two more draw calls on every frame.
void ButtonsBar::createBackground() {
    _background = PanelParts::slicedImage(*this, "bars/buttonsBarBg", key("buttonsBarBg"), LAYOUT_KEY);
}

void ButtonsBar::createLever() {
    _lever = PanelParts::image(*this, "bars/buttonsBarLever", key("buttonsBarLever"), LAYOUT_KEY);
    // The ice is decoration: with touch switched off it does not take taps meant for what it
    // overlaps.
    _ice = PanelParts::image(*this, "bars/buttonsBarIce", key("buttonsBarIce"), LAYOUT_KEY);
    if (_ice)
        _ice->setTouchable(false);
}

// A small target at the very edge of the screen: it answers on an invisible
// area three times its width and twice its height around it.
void ButtonsBar::createToggleButton() {
    _toggleButton = Button::createToggleButton(PanelParts::texture("panels/mapscrollertoggleon", LAYOUT_KEY),
                                               PanelParts::texture("panels/mapscrollertoggleoff", LAYOUT_KEY),
                                               [this](const Button::Arguments&) { onToggle(); });
    LayoutManager::apply(_toggleButton.get(), key("toggleButton"));
    _toggleButton->setSelected(false);
    const float width = _toggleButton->width(), height = _toggleButton->height();
    // For a button 40 wide and 60 high the area starts at (-10, -15) and measures 120 by 120, so
    // it reaches 10 to the left of the button but 70 to its right.
    Button::addTouchArea(*_toggleButton, {-width / 4, -height / 4, 3 * width, 2 * height});
    addChild(_toggleButton);
}

void ButtonsBar::createButtons() {
    if (ENABLE_GIFTS) {
        _giftsButton = createButton("gifts", [this] { onGifts(); });
        _giftsNotification = addBadge(*_giftsButton, true);
    }
    if (ENABLE_STORY)
        _storyButton = createButton("story", [this] { onStory(); });
    if (ENABLE_DAILY_BONUS) {
        _dailyBonusButton = createButton("dailyBonus", [this] { onDailyBonus(); });
        // This badge is created with listening off, because showDailyBonusState and onTimeUpdate
        // set its value themselves.
        _dailyBonusNotification = addBadge(*_dailyBonusButton, false);
    }
    if (ENABLE_MORE_GAMES)
        _moreGamesButton = createButton("moreGames", [this] { onMoreGames(); });
    if (ENABLE_SPECIAL_SALE)
        _saleButton = createButton("sale", [this] { onSale(); });
    // Only more games stands before the first layout pass.
    for (Button* button :
         {_giftsButton.get(), _storyButton.get(), _dailyBonusButton.get(), _saleButton.get()})
        if (button)
            button->setVisible(false);
}

// The texture, the label, its style, the tooltip and the layout all follow
// the button's name.
std::shared_ptr<Button> ButtonsBar::createButton(const std::string& name, std::function<void()> action) {
    // The name "gifts" gives the texture name "giftsButton", the language keys "button_gifts" and
    // "tooltip_gifts", and the layout key "ButtonsBar.giftsButton". A new button needs entries
    // under all of them.
    LangManager& lang = Context::langManager();
    const std::string layoutKey = key(name + "Button");
    ButtonPtr button = PanelParts::button(*this, name + "Button", lang.getLang("button_" + name), layoutKey,
                                          std::move(action), LAYOUT_KEY);
    Context::popUpManager().assignToolTip(lang.getLang("tooltip_" + name), button);
    return button;
}

// The badge goes into the button's own container, so it moves and hides with the button.
std::shared_ptr<GiftsNotification> ButtonsBar::addBadge(Button& button, bool listening) {
    auto badge = std::make_shared<GiftsNotification>(listening);
    LayoutManager::position(badge.get(), "GiftsNotification.buttonOffset");
    button.container()->addChild(badge);
    return badge;
}

// Laying out ----------------------------------------------------------------------

void ButtonsBar::updateButtons() {
    // The offset runs down the bar from call to call, so the order of these calls is the order on
    // screen. A hidden button takes no pitch: without gifts, the story stands at BAR_OFFSET_TOP
    // and the daily bonus one BUTTON_HEIGHT lower.
    float offset = BAR_OFFSET_TOP;
    place(_giftsButton.get(), "giftsButton", Context::isFBConnected() && HelpersModel::ENABLE_LIFE_GIFT,
          offset);
    place(_storyButton.get(), "storyButton", true, offset);
    place(_dailyBonusButton.get(), "dailyBonusButton", true, offset);
    // Checked here because showDailyBonusState uses the button and its badge without testing them.
    if (_dailyBonusButton)
        showDailyBonusState();
    place(_moreGamesButton.get(), "moreGamesButton", ENABLE_MORE_GAMES, offset);
    place(_saleButton.get(), "saleButton",
          ENABLE_SPECIAL_SALE && !Context::isUnidentified() &&
              Context::productsModel().hasActiveProducts(SPECIAL_OFFER),
          offset);
    fitBackground(offset);
}

// The board reaches BAR_OFFSET_BOTTOM below the last pitch, and further
// where the last button's label hangs lower: the ice strip over the board's
// bottom edge must not cover that label.
void ButtonsBar::fitBackground(float offset) {
    if (!_background)
        return;
    float height = offset + BAR_OFFSET_BOTTOM;
    // The bounds are in the bar's coordinates, so the board's own y is taken off to get a height.
    // If the label ends at 400, the overlap is 20 and the board starts at 10, the height must be
    // at least 410; the ice then starts at 10 + 410 - 20 = 400, just where the label ends.
    if (const Button* last = lastShownButton(); last && _ice)
        height = std::max(height, last->getBounds(this).bottom() + ICE_OVERLAP - _background->y());
    _background->setHeight(height);
    if (_ice)
        _ice->setY(_background->y() + _background->height() - ICE_OVERLAP);
}

// The list has to keep the order of the place() calls in updateButtons, since the last visible
// entry is taken for the lowest button.
const Button* ButtonsBar::lastShownButton() const {
    const Button* last = nullptr;
    for (const Button* button : {_giftsButton.get(), _storyButton.get(), _dailyBonusButton.get(),
                                 _moreGamesButton.get(), _saleButton.get()})
        if (button && button->visible())
            last = button;
    return last;
}

void ButtonsBar::place(Button* button, const std::string& layoutName, bool shown, float& offset) {
    if (!button)
        return;
    button->setVisible(shown);
    if (!shown)
        return;
    // Only x comes from the layout; y is the running offset, which then moves on by one pitch for
    // the next button.
    button->setX(LayoutManager::askPoint(key(layoutName)).x);
    button->setY(offset);
    button->setIsEnabled(true);
    offset += BUTTON_HEIGHT;
}

// Ready while a free spin waits for an identified player; else waiting for
// the countdown.
void ButtonsBar::showDailyBonusState() {
    const DailyBonusModel& bonus = Context::dailyBonusModel();
    if (!Context::isUnidentified() && bonus.loaded() && bonus.freeSpin()) {
        stopCountdown();
        _dailyBonusButton->setLabel(Context::langManager().getLang("button_dailyBonus"));
        _dailyBonusNotification->setValue(1);
        return;
    }
    // While the countdown runs the label already holds a time; blanking it on every layout pass
    // would make it flicker until the next update.
    if (!_countdownRunning)
        _dailyBonusButton->setLabel(WAITING_LABEL);
    _dailyBonusNotification->setValue(0);
    startCountdown();
}

// Daily bonus countdown -----------------------------------------------------------

void ButtonsBar::startCountdown() {
    platform::EventDispatcher* bus = Context::dispatcher();
    // The flag keeps the listener from being added twice. Without a dispatcher it stays false, so
    // a later layout pass can try again.
    if (_countdownRunning || !bus)
        return;
    _countdownRunning = true;
    bus->addEventListener(DailyBonusEvent::CURRENT_TIME_UPDATE, this, &ButtonsBar::onTimeUpdate);
}

void ButtonsBar::stopCountdown() {
    platform::EventDispatcher* bus = Context::dispatcher();
    if (!_countdownRunning || !bus)
        return;
    _countdownRunning = false;
    bus->removeEventListener(DailyBonusEvent::CURRENT_TIME_UPDATE, this, &ButtonsBar::onTimeUpdate);
}

// The model never gives the free spin back by itself: the bar does, once it
// sees the time run out.
void ButtonsBar::onTimeUpdate(platform::Event&) {
    if (!_dailyBonusButton)
        return;
    DailyBonusModel& bonus = Context::dailyBonusModel();
    const double left = bonus.getTimeToNextDailyBonus();
    if (left > 0) {
        // The cast drops the fraction: 59.9 seconds are shown as 59, and with 0.4 left the label
        // is given 0 while the bar still waits for the next update.
        _dailyBonusButton->setLabel(
            StringUtil::formatTime(static_cast<int32_t>(left), StringUtil::SS_FORMAT));
        return;
    }
    // The order matters: the listener goes first so that no later update overwrites the label, and
    // the spin is reset before freeSpin() is read, so the badge shows the state after the reset.
    stopCountdown();
    bonus.resetFreeSpin();
    _dailyBonusButton->setLabel(Context::langManager().getLang("button_dailyBonus"));
    _dailyBonusButton->setIsEnabled(true);
    _dailyBonusNotification->setValue(bonus.freeSpin() ? 1 : 0);
}

// Sliding -------------------------------------------------------------------------

void ButtonsBar::show() {
    // The flag changes as the slide starts, not when it ends, so a tap in mid-slide turns the bar
    // around.
    _hidden = false;
    slideTo(-BAR_OFFSET_LEFT);
    _toggleButton->setSelected(false);
}

void ButtonsBar::hide() {
    _hidden = true;
    // For a bar 120 wide with a lever 30 wide the target is -90, which leaves a strip as wide as
    // the lever in view. Without a lever picture the bar moves by its whole width.
    slideTo(-width() + (_lever ? _lever->width() : 0));
    _toggleButton->setSelected(true);
}

void ButtonsBar::slideTo(float x) {
    platform::DisplayObject& self = *this;
    // The running slide is dropped first; otherwise two quick taps would leave two tweens writing
    // x towards opposite ends.
    Context::tweener().killTweensOf(&self);
    Context::tweener().to(self, SLIDE_SECONDS, {platform::DisplayProperty::x(self, x)});
}

// Taps ----------------------------------------------------------------------------

void ButtonsBar::onToggle() {
    if (_hidden)
        show();
    else
        hide();
}

// A false result means that the offline alert has already been asked for, so the callers just
// return.
bool ButtonsBar::online() {
    if (Context::isOnline())
        return true;
    ServerErrorAlert::openOffline();
    return false;
}

// The button's centre in the coordinates of the bar's parent: with the bar at -10 and a button at
// 20 that is 60 wide, startX is 40. It uses the bar's x at the moment of the tap, so a slide in
// progress is counted in.
platform::Value ButtonsBar::zoomPoint(const Button& button) const {
    return {{"startX", x() + button.x() + button.width() / 2},
            {"startY", y() + button.y() + button.height() / 2}};
}

void ButtonsBar::onGifts() {
    if (!online())
        return;
    OpenPanelEvent open(OpenPanelEvent::GIFTS_PANEL, {{"initObj", zoomPoint(*_giftsButton)}});
    Context::dispatcher()->dispatchEvent(open);
}

// The story needs no network.
void ButtonsBar::onStory() {
    ScreenEvent change(ScreenEvent::CHANGE_SCREEN, {{"screenName", GameApp::STORY_SCREEN}});
    Context::dispatcher()->dispatchEvent(change);
}

void ButtonsBar::onDailyBonus() {
    if (!online())
        return;
    OpenPanelEvent open(OpenPanelEvent::DAILY_BONUS_PANEL);
    Context::dispatcher()->dispatchEvent(open);
}

void ButtonsBar::onMoreGames() {
    if (!online())
        return;
    // This panel is given the slot to show instead of a zoom point.
    OpenPanelEvent open(OpenPanelEvent::CROSS_PROMOTION_PANEL, {{"initObj", {{"slot", MORE_GAMES_SLOT}}}});
    Context::dispatcher()->dispatchEvent(open);
}

void ButtonsBar::onSale() {
    if (!online())
        return;
    OpenPanelEvent open(OpenPanelEvent::SALE_PANEL, {{"initObj", zoomPoint(*_saleButton)}});
    Context::dispatcher()->dispatchEvent(open);
}

// Lifetime ------------------------------------------------------------------------

void ButtonsBar::dispose() {
    // Stopped before the buttons and badges are released, because an update arriving later would
    // have nothing left to write to.
    if (Context::hasInstance())
        stopCountdown();
    removeChildren();
    // The badges hang in the buttons' containers, not directly under the bar, so they are disposed
    // by name while their pointers are still held. Either may be null when its button is switched
    // off.
    for (auto* badge : {&_giftsNotification, &_dailyBonusNotification})
        if (*badge)
            (*badge)->dispose();
    _giftsNotification.reset();
    _dailyBonusNotification.reset();
    _background.reset();
    _lever.reset();
    _ice.reset();
    _toggleButton.reset();
    _giftsButton.reset();
    _storyButton.reset();
    _dailyBonusButton.reset();
    _moreGamesButton.reset();
    _saleButton.reset();
    platform::Sprite::dispose();
}

}  // namespace dromly
