/*
 * Takes panels through one life cycle: createPanel adds a hidden panel and runs its init,
 * openPanel places it and starts its tween, closePanel starts the way out, and removePanel
 * detaches and disposes it. Events and callbacks tie the steps: the panel's content-ready event
 * leads to openPanel, its close event to closePanel, and the end of the leaving tween to
 * finishClosing. The flags in _shown are the shared state that keeps repeated or crossing calls
 * from counting the dim twice or ending one close twice. Alerts take the same path, filled in by
 * the factory createAlert passes on.
 */
#include "core/managers/PopUpManager.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "core/events/AlertEvent.h"
#include "core/events/PanelEvent.h"
#include "core/events/ScreenEvent.h"
#include "core/managers/LayersManager.h"
#include "core/ui/Button.h"
#include "core/utils/AlignUtil.h"
#include "core/utils/LogUtil.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Event.h"
#include "platform/display/EventDispatcher.h"
#include "platform/tween/Tweener.h"

namespace dromly {

namespace {

const char* const LOG_NAME = "PopUpManager";

// The display properties a transition set may name.
std::optional<platform::TweenProperty> propertyOf(platform::DisplayObject& panel, const std::string& name,
                                                  double value) {
    using D = platform::DisplayObject;
    if (name == "x")
        return platform::TweenProperty::of(panel, name, &D::x, &D::setX, value);
    if (name == "y")
        return platform::TweenProperty::of(panel, name, &D::y, &D::setY, value);
    if (name == "alpha")
        return platform::TweenProperty::of(panel, name, &D::alpha, &D::setAlpha, value);
    if (name == "scaleX")
        return platform::TweenProperty::of(panel, name, &D::scaleX, &D::setScaleX, value);
    if (name == "scaleY")
        return platform::TweenProperty::of(panel, name, &D::scaleY, &D::setScaleY, value);
    // Names are matched exactly; for any other one propertiesOf logs the name and leaves it out,
    // so one bad entry does not stop the rest of the set.
    return std::nullopt;
}

// Expects an object. Only numeric values become tween properties: {"x": 0, "alpha": "0"} moves x
// and logs alpha, because its value is text.
std::vector<platform::TweenProperty> propertiesOf(platform::DisplayObject& panel,
                                                  const platform::Value& set) {
    std::vector<platform::TweenProperty> properties;
    for (const auto& [name, value] : set.items()) {
        std::optional<platform::TweenProperty> property;
        if (value.is_number())
            property = propertyOf(panel, name, value.get<double>());
        if (property)
            properties.push_back(std::move(*property));
        else
            LogUtil::log(LOG_NAME, "transition property not moved", name);
    }
    return properties;
}

// The standard buttons of a generic alert, in bit order.
struct StandardButton {
    int32_t bit;
    // Points at the field of the settings that holds the button's text, so one loop can read a
    // different label for each row.
    std::string PopUpManager::GenericAlertRecord::*label;
    // The event type the alert dispatches when this button is pressed.
    const std::string& answer;
};

const std::vector<StandardButton>& standardButtons() {
    static const std::vector<StandardButton> BUTTONS = {
        {Alert::OK, &PopUpManager::GenericAlertRecord::okButton, AlertEvent::ON_OK},
        {Alert::CANCEL, &PopUpManager::GenericAlertRecord::cancelButton, AlertEvent::ON_CANCEL},
        {Alert::YES, &PopUpManager::GenericAlertRecord::yesButton, AlertEvent::ON_YES},
        {Alert::NO, &PopUpManager::GenericAlertRecord::noButton, AlertEvent::ON_NO}};
    return BUTTONS;
}

// Builds a one-axis set, with alpha 0 added for a fade: slide("y", -600, true) gives y -600 and
// alpha 0.
platform::Value slide(const char* axis, double to, bool fade) {
    platform::Value set = {{axis, to}};
    if (fade)
        set["alpha"] = 0;
    return set;
}

}  // namespace

// A null root is passed on as a null container, so the private constructor throws instead of
// getLayer being called through a null pointer.
PopUpManager::PopUpManager(LayersManager* root, platform::EventDispatcher& dispatcher,
                           platform::Tweener& tweener, int32_t layerNo, bool resizeSupport)
    : PopUpManager(root, root ? root->getLayer(layerNo) : nullptr, dispatcher, tweener, layerNo,
                   resizeSupport) {}

// Without a layers manager _layers is null and the layer number -1 is never used, as only the
// sendBackwards call reads it and that call needs _layers.
PopUpManager::PopUpManager(platform::DisplayObjectContainer* root, platform::EventDispatcher& dispatcher,
                           platform::Tweener& tweener, bool resizeSupport)
    : PopUpManager(nullptr, root, dispatcher, tweener, -1, resizeSupport) {}

// The container is checked in its own initialiser because _toolTips, declared later and so built
// later, dereferences it.
PopUpManager::PopUpManager(LayersManager* layers, platform::DisplayObjectContainer* container,
                           platform::EventDispatcher& dispatcher, platform::Tweener& tweener, int32_t layerNo,
                           bool resizeSupport)
    : _layers(layers),
      _container(container ? container : throw std::invalid_argument("Invalid layers manager parent")),
      _layerNo(layerNo),
      _dispatcher(dispatcher),
      _tweener(tweener),
      _resizeSupport(resizeSupport),
      _toolTips(*_container, tweener) {
    makePresets();
    if (_resizeSupport)
        _dispatcher.addEventListener(ScreenEvent::RESIZE, this, &PopUpManager::onResize);
}

PopUpManager::~PopUpManager() = default;

// The presets are static and shared by all managers. The flag keeps a later manager from
// overwriting them, so they keep the stage size of the first set-up even if the stage changes. On
// a stage 1000 wide, PANEL_SLIDE_LEFT has x -1000 and PANEL_SLIDE_RIGHT x 1100.
void PopUpManager::makePresets() {
    if (_presetsMade)
        return;
    _presetsMade = true;
    const double width = AlignUtil::STAGE_WIDTH;
    const double height = AlignUtil::STAGE_HEIGHT;
    PANEL_SLIDE_TOP = slide("y", -height, true);
    PANEL_SLIDE_BOTTOM = slide("y", height + 100, true);
    PANEL_SLIDE_LEFT = slide("x", -width, true);
    PANEL_SLIDE_RIGHT = slide("x", width + 100, true);
    PANEL_SLIDE_TOP_NO_ALPHA = slide("y", -height, false);
    PANEL_SLIDE_BOTTOM_NO_ALPHA = slide("y", height + 100, false);
    PANEL_FADE = {{"alpha", 0}};
}

// The options are copied to the panel before init, so init can already read them. Only a panel
// that locks the background enters _panels; one that does not is still tracked in _shown, but
// panelsNo, getPanel, closeAllPanels and onResize pass it by.
std::shared_ptr<Panel> PopUpManager::createPanel(const PanelFactory& type, PanelOptions options) {
    auto panel = std::dynamic_pointer_cast<Panel>(type ? type() : nullptr);
    if (!panel) {
        LogUtil::log(LOG_NAME, "not a panel");
        return nullptr;
    }
    panel->initObj = std::move(options.initObj);
    panel->initCallback = std::move(options.initCallback);
    panel->offsets = options.offsets;
    panel->centerOnScreen = options.centerOnScreen;
    panel->fitToScreen = options.fitToScreen;
    panel->lockBackground = options.lockBackground;
    panel->sounds = std::move(options.sounds);
    panel->transition = std::move(options.transition);
    // Hidden until openPanel, so a panel whose content comes later is not seen half built.
    panel->setVisible(false);
    (options.parent ? options.parent : _container)->addChild(panel);
    // The entry and the listeners must exist before init: a panel may announce its content or ask
    // to be closed inside init, and closePanel ignores a panel without an entry.
    _shown[panel.get()] = Shown{};
    listenTo(*panel, true, options.autoOpen);
    panel->init();
    // A panel that asked to be closed while it was building is not open.
    auto shown = _shown.find(panel.get());
    if (panel->lockBackground && shown != _shown.end() && !shown->second.closing)
        _panels.push_back(panel);
    return panel;
}

// contentReady counts only when adding. A panel made with autoOpen false gets no content listener,
// so its creator has to call openPanel; removal takes off both listeners either way.
void PopUpManager::listenTo(Panel& panel, bool add, bool contentReady) {
    if (add) {
        if (contentReady)
            panel.addEventListener(PanelEvent::ON_CONTENT_READY, this, &PopUpManager::onContentReady);
        panel.addEventListener(PanelEvent::ON_CLOSE, this, &PopUpManager::onPanelClose);
    } else {
        panel.removeEventListener(PanelEvent::ON_CONTENT_READY, this, &PopUpManager::onContentReady);
        panel.removeEventListener(PanelEvent::ON_CLOSE, this, &PopUpManager::onPanelClose);
    }
}

std::shared_ptr<Panel> PopUpManager::panelOf(platform::Event& event) {
    // The panel events bubble: one of a panel inside this one is not ours.
    if (event.target() != event.currentTarget())
        return nullptr;
    auto* object = dynamic_cast<platform::DisplayObject*>(event.currentTarget());
    // Returns an owning pointer, so the panel outlives the handler even if opening or closing it
    // drops the other references.
    return object ? std::dynamic_pointer_cast<Panel>(object->sharedFromThis()) : nullptr;
}

void PopUpManager::onContentReady(PanelEvent& event) {
    if (auto panel = panelOf(event))
        openPanel(panel);
}

void PopUpManager::onPanelClose(PanelEvent& event) {
    if (auto panel = panelOf(event))
        closePanel(panel);
}

void PopUpManager::openPanel(const std::shared_ptr<Panel>& panel) {
    if (!panel || panel->disposed()) {
        LogUtil::log(LOG_NAME, "no panel to open");
        return;
    }
    // Creates the entry if there is none. Clearing closing lets a panel be opened again while it
    // is still leaving: makeTransitions then kills the old tweens, and finishClosing would ignore
    // their end.
    Shown& shown = _shown[panel.get()];
    shown.closing = false;
    if (panel->lockBackground) {
        // One panel holds at most one dim request, so opening it twice raises the count once and a
        // single close releases it.
        if (!shown.holdsDim) {
            addBackgroundScreen();
            shown.holdsDim = true;
        }
        // addBackgroundScreen has just put the quad on top of the container; adding the panel
        // again brings it in front, where the two share a parent.
        if (auto* parent = panel->parent())
            parent->addChild(panel);
    }
    // An earlier close may have left the panel faded, scaled or hidden. The open tween runs
    // towards the values found now, so without this reset a panel faded out to alpha 0 would fade
    // in from 0 to 0.
    panel->setScale(1);
    panel->setAlpha(1);
    panel->setVisible(true);
    // Placement and onPlaced come before makeTransitions because the place reached here is where
    // the open tween ends: a panel placed at y 100 with a set of y -600 moves from -600 to 100.
    place(*panel, panel->fitToScreen);
    panel->onPlaced();
    makeTransitions(*panel);
    // A panel without an open transition simply appears, with no open sound.
    if (panel->openTransition) {
        panel->openTransition->restart();
        playOpenSound(*panel);
    }
    // Sent when the transition starts, not when it ends; the end is told by
    // ON_OPEN_TRANSITION_COMPLETE on the panel itself.
    sendBusEvent(PanelEvent::PANEL_OPENED, panel);
}

// Offsets are added to a freshly centred place, so placing again does not pile them up: centred at
// x 200 with offset 10, the panel lands on 210 each time. A panel neither centred nor given
// offsets stays where it is.
void PopUpManager::place(Panel& panel, bool fit) const {
    if (panel.centerOnScreen) {
        if (fit)
            AlignUtil::fit(AlignUtil::stageRect(), &panel);
        else
            AlignUtil::centerMiddle(AlignUtil::stageRect(), &panel);
        if (panel.offsets) {
            panel.setX(panel.x() + panel.offsets->x);
            panel.setY(panel.y() + panel.offsets->y);
        }
    } else if (panel.offsets) {
        panel.setX(panel.offsets->x);
        panel.setY(panel.offsets->y);
    }
}

// Builds both tweens paused at opening. A single set makes only the open tween, which closePanel
// plays backwards. The pair [PANEL_SLIDE_LEFT, PANEL_FADE] comes in from the left and fades out in
// place; [null, PANEL_FADE] appears at once and fades out. Entries after the second are ignored.
void PopUpManager::makeTransitions(Panel& panel) {
    platform::DisplayObject& moved = panel;
    _tweener.killTweensOf(&moved);
    panel.openTransition.reset();
    panel.closeTransition.reset();
    const platform::Value& transition = panel.transition;
    platform::Value openSet, closeSet;
    if (transition.is_array()) {
        openSet = transition.size() > 0 ? transition[0] : platform::Value();
        closeSet = transition.size() > 1 ? transition[1] : platform::Value();
    } else if (transition.is_object()) {
        openSet = transition;
    } else if (!transition.is_null()) {
        LogUtil::log(LOG_NAME, "transition is neither a set nor a pair", transition.dump());
    }
    // -1 on the panel stands for the shared default duration.
    const double duration = panel.transitionDuration != -1 ? panel.transitionDuration : TRANSITION_DURATION;
    // The panel owns its tweens and they own these callbacks, so a strong pointer here would form
    // a cycle and keep the panel alive.
    std::weak_ptr<Panel> weak = std::dynamic_pointer_cast<Panel>(panel.sharedFromThis());
    platform::LifetimeRef manager = lifetime();
    // Runs at the end of the close tween or of the reversed open tween. The lifetime check comes
    // first because a tween may outlast the manager that this points to.
    auto finish = [this, weak, manager] {
        if (manager.alive())
            finishClosing(weak);
    };
    if (openSet.is_object()) {
        platform::TweenVars vars;
        vars.paused = true;
        vars.onComplete = [weak] {
            if (auto opened = weak.lock())
                sendPanelEvent(*opened, PanelEvent::ON_OPEN_TRANSITION_COMPLETE);
        };
        vars.onReverseComplete = finish;
        panel.openTransition = _tweener.from(moved, duration, propertiesOf(moved, openSet), std::move(vars));
    }
    if (closeSet.is_object()) {
        platform::TweenVars vars;
        vars.paused = true;
        vars.onComplete = finish;
        panel.closeTransition = _tweener.to(moved, duration, propertiesOf(moved, closeSet), std::move(vars));
    }
}

void PopUpManager::playOpenSound(Panel& panel) {
    // The shared sounds are used only if both are set and the panel has no list of its own; an
    // empty list therefore keeps a panel silent. They are stored on the panel because closePanel
    // reads the closing sound from index 1.
    if (!panel.sounds && !PANEL_OPEN_SOUND.empty() && !PANEL_CLOSE_SOUND.empty())
        panel.sounds = std::vector<std::string>{PANEL_OPEN_SOUND, PANEL_CLOSE_SOUND};
    panel.replaceSounds();
    if (panel.sounds && !panel.sounds->empty())
        playSound(panel.sounds->front());
}

void PopUpManager::playSound(const std::string& soundId) const {
    // Calling an empty std::function would throw, so no player means silence.
    if (SOUNDS_MANAGER && !soundId.empty())
        SOUNDS_MANAGER(soundId, SOUND_VOLUME);
}

void PopUpManager::closePanel(const std::shared_ptr<Panel>& panel, bool remove) {
    auto found = panel ? _shown.find(panel.get()) : _shown.end();
    if (found == _shown.end()) {
        LogUtil::log(LOG_NAME, "closing a panel that is not shown");
        return;
    }
    // Holds the panel for the rest of the call, since _panels may give up its reference on the
    // next line.
    auto keep = panel;
    // With remove false the panel stays in _panels and in _shown and can be opened again.
    if (remove)
        std::erase(_panels, panel);
    Shown& shown = found->second;
    if (shown.closing) {
        // Its dim is released already; a second request only may ask for
        // the removal that the first did not.
        LogUtil::log(LOG_NAME, "panel closing already");
        shown.removeAtEnd = shown.removeAtEnd || remove;
        return;
    }
    // The dim goes when closing starts, not when the panel is gone. The flag is cleared so that
    // removePanel, at the end of the tween, does not release it a second time.
    if (shown.holdsDim) {
        shown.holdsDim = false;
        removeBackgroundScreen();
    }
    shown.removeAtEnd = remove;
    // A tween that someone killed would never end: the panel leaves at once.
    auto usable = [](const std::shared_ptr<platform::Animation>& tween) { return tween && !tween->killed(); };
    if (usable(panel->closeTransition)) {
        // Set before the tween runs and the event goes out: finishClosing acts only on a closing
        // panel, and a handler that closes the panel again ends in the branch above.
        shown.closing = true;
        // An open tween that has not begun yet would begin after this one in
        // the same frame and take its properties over: the panel would stop
        // where it opens and never go.
        if (panel->openTransition)
            panel->openTransition->kill();
        panel->closeTransition->restart();
        sendPanelEvent(*panel, PanelEvent::ON_CLOSE_TRANSITION_START);
        playSound(PANEL_CLOSE_SOUND);
    } else if (usable(panel->openTransition)) {
        shown.closing = true;
        panel->openTransition->seek(0.95);
        panel->openTransition->reverse();
        sendPanelEvent(*panel, PanelEvent::ON_CLOSE_TRANSITION_START);
        if (panel->sounds && panel->sounds->size() > 1)
            playSound((*panel->sounds)[1]);
    } else if (remove) {
        removePanel(panel);
    }
}

// Reached from the tween callbacks and from finishClosingPanels. Whichever comes second finds no
// entry or closing false and does nothing; the same holds for a panel gone or opened again
// meanwhile.
void PopUpManager::finishClosing(const std::weak_ptr<Panel>& leaving) {
    auto panel = leaving.lock();
    auto found = panel ? _shown.find(panel.get()) : _shown.end();
    if (found == _shown.end() || !found->second.closing)
        return;
    if (found->second.removeAtEnd) {
        removePanel(panel);
        return;
    }
    // The entry stays in _shown, so the hidden panel can be opened and closed again.
    found->second.closing = false;
    panel->setVisible(false);
}

void PopUpManager::finishClosingPanels() {
    // Collected first because finishClosing may erase from _shown, which would break a loop over
    // it. Weak pointers let a panel that disappears in the meantime be skipped.
    std::vector<std::weak_ptr<Panel>> leaving;
    // The manager holds the panels it shows; the key only names them.
    for (const auto& [panel, shown] : _shown) {
        if (shown.closing)
            leaving.push_back(std::dynamic_pointer_cast<Panel>(const_cast<Panel*>(panel)->sharedFromThis()));
    }
    for (const auto& panel : leaving)
        finishClosing(panel);
}

void PopUpManager::closeAllPanels() {
    // A copy, since closePanel erases from _panels during the loop.
    const auto open = _panels;
    for (const auto& panel : open)
        closePanel(panel);
}

void PopUpManager::removePanel(const std::shared_ptr<Panel>& panel) {
    if (!panel)
        return;
    // Keeps the panel alive after _panels and its parent let go of it; dispose and the bus event
    // still need it.
    auto keep = panel;
    // The listeners go first, so nothing the panel dispatches while it is taken down can open or
    // close it again.
    listenTo(*panel, false, true);
    platform::DisplayObject& moved = *panel;
    _tweener.killTweensOf(&moved);
    // A panel removed while still counted would be counted for ever.
    std::erase(_panels, panel);
    if (auto found = _shown.find(panel.get()); found != _shown.end()) {
        // Still true only if the panel is removed without closePanel having released the dim. Read
        // before the entry is erased.
        const bool holdsDim = found->second.holdsDim;
        _shown.erase(found);
        if (holdsDim)
            removeBackgroundScreen();
    }
    panel->removeFromParent();
    panel->dispose();
    // Sent last: listeners get a panel that is already disposed and no longer in panels().
    sendBusEvent(PanelEvent::PANEL_CLOSED, panel);
}

void PopUpManager::sendPanelEvent(Panel& panel, const std::string& type) {
    PanelEvent event(type);
    panel.dispatchEvent(event);
}

void PopUpManager::sendBusEvent(const std::string& type, const std::shared_ptr<Panel>& panel) {
    PanelEvent event(type);
    event.setPanel(panel);
    _dispatcher.dispatchEvent(event);
}

// Each call adds one request and needs one removeBackgroundScreen. Opening panel A gives count 1
// and the order quad, A; opening B in the same container gives count 2 and A, quad, B, so A is
// dimmed too.
void PopUpManager::addBackgroundScreen() {
    const auto width = static_cast<float>(AlignUtil::STAGE_WIDTH);
    const auto height = static_cast<float>(AlignUtil::STAGE_HEIGHT);
    if (!_backgroundScreen) {
        // Colour and alpha are read only here, when the quad is first made; changing the statics
        // later has no effect on it. The size is renewed on each call.
        _backgroundScreen = std::make_shared<platform::Quad>(width, height, BACKGROUND_SCREEN_COLOR);
        _backgroundScreen->setAlpha(static_cast<float>(BACKGROUND_SCREEN_ALPHA));
    } else {
        _backgroundScreen->setSize(width, height);
    }
    ++_lockingPanelsNo;
    _container->addChild(_backgroundScreen);
}

void PopUpManager::removeBackgroundScreen() {
    // The count stops at 0, so a surplus call cannot spoil the requests that follow.
    if (_lockingPanelsNo > 0)
        --_lockingPanelsNo;
    if (!_backgroundScreen)
        return;
    if (_lockingPanelsNo == 0) {
        // Checks the parent so that the quad is taken out only of this manager's own container.
        if (_backgroundScreen->parent() == _container)
            _backgroundScreen->removeFromParent();
    } else if (_layers) {
        // Other panels still need the dim, but the quad lies above them since the last one opened;
        // it has to move back or it would go on covering them.
        _layers->sendBackwards(_backgroundScreen.get(), _layerNo);
    }
}

void PopUpManager::resizeBackgroundScreen() {
    if (_backgroundScreen)
        _backgroundScreen->setSize(static_cast<float>(AlignUtil::STAGE_WIDTH),
                                   static_cast<float>(AlignUtil::STAGE_HEIGHT));
}

void PopUpManager::onResize(platform::Event&) {
    // A copy, because a panel may close itself or another one from onPlaced or onResize.
    const auto open = _panels;
    for (const auto& panel : open) {
        place(*panel, true);
        panel->onPlaced();
        panel->onResize();
    }
    resizeBackgroundScreen();
}

std::shared_ptr<Alert> PopUpManager::createAlert(const std::string& message, int32_t buttons,
                                                 const std::optional<std::string>& title,
                                                 const std::optional<platform::Point>& offsets) {
    // Thrown before anything is made, so a failed call leaves no panel behind. Missing textures
    // are only logged.
    if (!GENERIC_ALERT)
        throw std::logic_error("GENERIC_ALERT not set");
    const GenericAlertRecord& settings = *GENERIC_ALERT;
    if (!settings.supportTexture || !settings.buttonTexture)
        LogUtil::log(LOG_NAME, "generic alert without its textures");
    // The other options keep their defaults: the alert is centred, locks the background and has no
    // transition, so it appears and leaves at once.
    PanelOptions options;
    options.offsets = offsets;
    // Capturing by reference holds because createPanel runs the factory before it returns. The
    // record is filled in there, so it is complete when init runs.
    auto made = createPanel(
        [&] {
            auto alert = std::make_shared<Alert>();
            Alert::GenericRecord record;
            record.supportTexture = settings.supportTexture;
            record.supportGrid = settings.supportGrid;
            record.supportLayout = settings.supportLayout;
            record.title = title;
            record.titleStyle = settings.titleStyle;
            record.message = message;
            record.messageStyle = settings.messageStyle;
            record.buttons = genericButtons(settings, buttons, alert);
            record.buttonsGap = settings.buttonsGap;
            record.buttonsOffset = settings.buttonsOffset;
            alert->genericAlert = std::move(record);
            return alert;
        },
        std::move(options));
    return std::dynamic_pointer_cast<Alert>(made);
}

// Buttons follow the table, not the way the bits were written: Alert::NO | Alert::YES gives yes,
// then no. Bits outside the table are ignored, and 0 gives an alert without buttons.
std::vector<std::shared_ptr<Button>> PopUpManager::genericButtons(const GenericAlertRecord& settings,
                                                                  int32_t bits,
                                                                  const std::weak_ptr<Alert>& alert) const {
    std::vector<std::shared_ptr<Button>> made;
    for (const StandardButton& standard : standardButtons()) {
        if ((bits & standard.bit) == 0)
            continue;
        const std::string& answer = standard.answer;
        // The alert holds the buttons and they hold this action, so the alert is captured weakly
        // to avoid a cycle. The answer refers to the event constant itself, which outlives the
        // loop.
        Button::Action action = [alert, &answer](const Button::Arguments&) {
            auto answered = alert.lock();
            if (!answered)
                return;
            // The answer is dispatched before the close, while the alert is still intact; the
            // locked pointer keeps it alive through both.
            AlertEvent event(answer);
            answered->dispatchEvent(event);
            answered->close();
        };
        Button::StyleSource style;
        // Each button gets its own copy of the style, so a change to one does not reach the others
        // or the settings.
        if (settings.buttonLabelStyle)
            style = std::make_shared<TextStyle>(*settings.buttonLabelStyle);
        made.push_back(
            Button::createButton(settings.buttonTexture, std::move(action), settings.*standard.label, style));
    }
    return made;
}

}  // namespace dromly
