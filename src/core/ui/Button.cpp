/*
 * Draws and drives a tappable control whose look follows one current state name. Touches, new
 * skins, enabling and selecting lead to changeState, which first brings in the state's texture and
 * then, if the state is new, applies its effect to the content container and redraws the label.
 * The skin comes first because a label style without a size takes it from the skin image. State
 * effects and the brightness pulse share one filter. Effect tweens run on the container, the size
 * pulse on the button itself.
 */
#include "core/ui/Button.h"

#include <array>
#include <cmath>
#include <utility>

#include "core/utils/AlignUtil.h"
#include "core/utils/LogUtil.h"
#include "platform/display/Quad.h"
#include "platform/display/Scale9Image.h"
#include "platform/display/Scale9Textures.h"
#include "platform/tween/Easing.h"
#include "platform/tween/Tweener.h"

namespace dromly {

namespace {

using platform::DisplayObject;
using platform::TouchPhase;
using platform::Value;

// Parallel to EFFECT_KEYS: an index must mean the same state in both, since the factories walk
// them together. Index 1, for example, pairs OVER_STATE with "over".
const std::array<const std::string*, 4> BASIC_STATES = {&Button::UP_STATE, &Button::OVER_STATE,
                                                        &Button::DOWN_STATE, &Button::DISABLED_STATE};
const std::array<const char*, 4> EFFECT_KEYS = {"up", "over", "down", "disabled"};

// skin(), labelStyle() and effect() return references, so a missing entry needs an object that
// outlives the call; these three stand in for it.
const platform::TexturePtr NO_TEXTURE;
const TextStylePtr NO_STYLE;
const Value NO_EFFECT;

using Getter = float (DisplayObject::*)() const;
using Setter = void (DisplayObject::*)(float);
// Ties a property name, as effect records spell it, to the getter and setter a tween needs.
// applyVars ignores names that are not in the table.
struct Property {
    const char* name;
    Getter get;
    Setter set;
};
// The display properties an effect may drive on the content.
const std::array<Property, 10> PROPERTIES = {{
    {"x", &DisplayObject::x, &DisplayObject::setX},
    {"y", &DisplayObject::y, &DisplayObject::setY},
    {"scaleX", &DisplayObject::scaleX, &DisplayObject::setScaleX},
    {"scaleY", &DisplayObject::scaleY, &DisplayObject::setScaleY},
    {"alpha", &DisplayObject::alpha, &DisplayObject::setAlpha},
    {"rotation", &DisplayObject::rotation, &DisplayObject::setRotation},
    {"pivotX", &DisplayObject::pivotX, &DisplayObject::setPivotX},
    {"pivotY", &DisplayObject::pivotY, &DisplayObject::setPivotY},
    {"skewX", &DisplayObject::skewX, &DisplayObject::setSkewX},
    {"skewY", &DisplayObject::skewY, &DisplayObject::setSkewY},
}};

const Property* findProperty(const std::string& name) {
    for (const Property& property : PROPERTIES) {
        if (name == property.name)
            return &property;
    }
    return nullptr;
}

// Gives 0 for a missing key, a non-number or a non-record, so an effect without "duration" is set
// at once and one without "brightness" or "saturation" adds no tint.
double numberIn(const Value& record, const char* key) {
    if (!record.is_object())
        return 0;
    auto found = record.find(key);
    return found != record.end() && found->is_number() ? found->get<double>() : 0;
}

// A pulse that was never started, was killed or has played to its end is not running, so highlight
// may start a new one.
bool running(const std::shared_ptr<platform::Tween>& tween) {
    return tween && !tween->killed() && tween->totalTime() < tween->totalDuration();
}

// Entry `index` of a list, or key `key` of a record; none otherwise.
template <class List, class Record, class Item>
Item pick(const std::variant<List, Record>& source, std::size_t index, const char* key, Item none) {
    if (const auto* list = std::get_if<List>(&source))
        return index < list->size() ? (*list)[index] : none;
    const auto& record = std::get<Record>(source);
    auto found = record.find(key);
    return found != record.end() ? found->second : none;
}

}  // namespace

// The up style goes in before the skin, because setting a skin enters the up state at once and may
// draw the label. Without a skin no state is entered and _currentState stays empty.
Button::Button(platform::TexturePtr skin, std::optional<std::string> label) : _label(std::move(label)) {
    addChild(_container);
    _labelStyles[UP_STATE] = std::make_shared<TextStyle>(DEFAULT_STYLE);
    if (skin)
        setUpSkin(std::move(skin));
    setTouchable(true);
    setUseHandCursor(true);
    addEventListener(platform::TouchEvent::TOUCH, this, &Button::onTouch);
}

// An empty source gives null, which the factories take as "no style given".
TextStylePtr Button::toStyle(const StyleSource& source) {
    if (const auto* shared = std::get_if<TextStylePtr>(&source))
        return *shared;
    if (const auto* record = std::get_if<Value>(&source))
        return std::make_shared<TextStyle>(*record, DEFAULT_STYLE);
    return nullptr;
}

ButtonPtr Button::createButton(platform::TexturePtr skin, Action action, std::optional<std::string> label,
                               const StyleSource& labelStyle, const Value& effects) {
    // With a skin given, the button is in the up state before its effects arrive below. setEffect
    // only stores them, so they first show at a later state change.
    auto button = std::make_shared<Button>(std::move(skin));
    button->setAction(std::move(action));
    if (label)
        button->setLabel(std::move(label));
    if (TextStylePtr style = toStyle(labelStyle))
        button->setUpLabelStyle(std::move(style));
    const Value& chosen = effects.is_null() ? DEFAULT_EFFECT : effects;
    // List entries match by position, record entries by key. What is missing stays null, and
    // applyEffect then uses the up effect: with a list of two, down and disabled look like up.
    for (std::size_t i = 0; i < BASIC_STATES.size(); ++i) {
        Value entry;
        if (chosen.is_array() && i < chosen.size()) {
            entry = chosen[i];
        } else if (chosen.is_object() && chosen.contains(EFFECT_KEYS[i])) {
            entry = chosen[EFFECT_KEYS[i]];
        }
        button->setEffect(*BASIC_STATES[i], std::move(entry));
    }
    return button;
}

ButtonPtr Button::createToggleButton(platform::TexturePtr normalSkin, platform::TexturePtr selectedSkin,
                                     Action action, std::optional<std::string> label,
                                     const StyleSource& labelStyle, std::optional<std::string> selectedLabel,
                                     const StyleSource& selectedLabelStyle, const Value& effects) {
    ButtonPtr button =
        createButton(std::move(normalSkin), std::move(action), std::move(label), labelStyle, effects);
    // The other selected states get no texture here. showSkin then leaves the image on display, so
    // pressing a selected button keeps the selected picture.
    button->setSelectedUpSkin(std::move(selectedSkin));
    button->setIsToggle(true);
    if (selectedLabel)
        button->setSelectedLabel(std::move(selectedLabel));
    if (TextStylePtr style = toStyle(selectedLabelStyle))
        button->setSelectedUpLabelStyle(std::move(style));
    return button;
}

ButtonPtr Button::createStatesButton(const std::variant<SkinList, SkinRecord>& skins, Action action,
                                     std::optional<std::string> label,
                                     const std::optional<std::variant<StyleList, StyleRecord>>& labelStyles) {
    auto button = std::make_shared<Button>();
    // The first call, for up, also enters the up state. The later ones just redraw that state, so
    // their textures appear once their own state comes.
    for (std::size_t i = 0; i < BASIC_STATES.size(); ++i)
        button->setSkin(*BASIC_STATES[i], pick(skins, i, EFFECT_KEYS[i], platform::TexturePtr()));
    button->setAction(std::move(action));
    if (label)
        button->setLabel(std::move(label));
    // Without labelStyles the constructor's up style serves the other states too, since
    // updateLabel falls back to it.
    if (labelStyles) {
        for (std::size_t i = 0; i < BASIC_STATES.size(); ++i) {
            StyleSource entry = pick(*labelStyles, i, EFFECT_KEYS[i], StyleSource{});
            // A missing entry is a plain default style.
            if (std::holds_alternative<std::monostate>(entry))
                entry = Value::object();
            button->setLabelStyle(*BASIC_STATES[i], toStyle(entry));
        }
    }
    return button;
}

void Button::addTouchArea(Button& button, const platform::Rectangle& area) {
    auto invisible = std::make_shared<platform::Quad>(area.width, area.height, 0x000000);
    invisible->setAlpha(0);
    invisible->setX(area.x);
    invisible->setY(area.y);
    // As a child of the container, the rectangle moves and scales with the state effects.
    button.container()->addChild(invisible);
}

platform::ImagePtr Button::addIcon(Button& button, platform::TexturePtr icon, const std::string& align,
                                   std::optional<platform::Point> offset, double fit) {
    auto image = std::make_shared<platform::Image>(std::move(icon));
    const auto& content = button.container();
    // Measured in the container's own space, where the icon will sit, and before the icon is
    // added, so that it does not count towards the area it is aligned to.
    const platform::Rectangle area = content->getBounds(content.get());
    // Scaling comes before aligning, because the aligned position depends on the icon's final
    // size.
    if (fit != 0)
        AlignUtil::fit(area, image.get(), false, fit);
    if (align == AlignUtil::ALIGN_NONE) {
        if (offset) {
            image->setX(offset->x);
            image->setY(offset->y);
        }
    } else {
        AlignUtil::align(area, image.get(), align, offset.value_or(platform::Point()));
    }
    content->addChild(image);
    return image;
}

// Returns a reference to a class constant, not to the argument, so callers can hold it while
// _currentState, often the argument, is reassigned. The empty state of a new button also gives
// UP_STATE.
const std::string& Button::knownState(const std::string& state) {
    static const std::array<const std::string*, 8> all = {
        &UP_STATE,          &OVER_STATE,          &DOWN_STATE,          &DISABLED_STATE,
        &SELECTED_UP_STATE, &SELECTED_OVER_STATE, &SELECTED_DOWN_STATE, &SELECTED_DISABLED_STATE};
    for (const std::string* known : all) {
        if (state == *known)
            return *known;
    }
    return UP_STATE;
}

const platform::TexturePtr& Button::skin(const std::string& state) const {
    auto found = _skins.find(knownState(state));
    return found != _skins.end() ? found->second : NO_TEXTURE;
}

// Redraws the current state, whichever state was set. On a button that has no state yet, this is
// also what moves it into the up state.
void Button::setSkin(const std::string& state, platform::TexturePtr texture) {
    if (disposed())
        return;
    _skins[knownState(state)] = std::move(texture);
    changeState();
}

const TextStylePtr& Button::labelStyle(const std::string& state) const {
    auto found = _labelStyles.find(knownState(state));
    return found != _labelStyles.end() ? found->second : NO_STYLE;
}

void Button::setLabelStyle(const std::string& state, TextStylePtr style) {
    if (disposed())
        return;
    _labelStyles[knownState(state)] = std::move(style);
    updateLabel(_currentState);
}

const Value& Button::effect(const std::string& state) const {
    auto found = _effects.find(knownState(state));
    return found != _effects.end() ? found->second : NO_EFFECT;
}

// Selected names match none of the four basic states and their value is dropped. An unknown name
// has already become the up state, so it sets the up effect.
void Button::setEffect(const std::string& state, Value effect) {
    const std::string& known = knownState(state);
    for (const std::string* basic : BASIC_STATES) {
        if (known == *basic) {
            _effects[known] = std::move(effect);
            return;
        }
    }
}

void Button::setLabel(std::optional<std::string> text) {
    _label = std::move(text);
    updateLabel(_currentState);
}

void Button::setSelectedLabel(std::optional<std::string> text) {
    _selectedLabel = std::move(text);
    updateLabel(_currentState);
}

// Stores the flag that onTouch checks before it handles a touch, then shows the matching state.
// Enabling ends in the up form of the current selection, whatever was shown before.
void Button::setIsEnabled(bool enabled) {
    _isEnabled = enabled;
    setUseHandCursor(enabled);
    if (enabled) {
        changeState(upOrSelectedUp());
    } else {
        changeState(_isSelected ? SELECTED_DISABLED_STATE : DISABLED_STATE);
    }
}

// The event goes out after the state has changed, so a listener reads the new selection. On a
// button that is not a toggle nothing happens.
void Button::setIsSelected(bool selected) {
    if (!_isToggle || selected == _isSelected)
        return;
    setSelected(selected);
    dispatchEventWith(platform::Event::CHANGE);
}

void Button::setSelected(bool selected) {
    if (!_isToggle || selected == _isSelected)
        return;
    _isSelected = selected;
    changeState(upOrSelectedUp());
}

// Asking for the current state again refreshes the skin but does not restart the effect. On a new
// button an empty request resolves to up, which differs from the empty _currentState and so counts
// as a change.
void Button::changeState(const std::string& requested) {
    if (disposed())
        return;
    const std::string& state = knownState(requested.empty() ? _currentState : requested);
    const bool madeSkin = showSkin(state);
    if (state != _currentState) {
        _currentState = state;
        applyEffect(state);
        updateLabel(state);
    } else if (madeSkin) {
        // A label sized to the skin waited for one.
        updateLabel(state);
    }
}

// Makes the skin image when first needed and afterwards swaps its texture in place. A state
// without a texture leaves an existing image as it is.
bool Button::showSkin(const std::string& state) {
    platform::TexturePtr texture = skin(state);
    // A skin rebuilt by resize keeps showing what it showed when the state
    // has no texture of its own.
    if (!texture && !_support)
        texture = _shownTexture;
    if (!texture)
        return false;
    _shownTexture = texture;
    // Tests whether the values were given, not whether they are nonzero; only resize sets them.
    const bool sliced = _sliceRect && _width && _height;
    if (!_support) {
        if (sliced) {
            auto image = std::make_shared<platform::Scale9Image>(
                std::make_shared<platform::Scale9Textures>(texture, *_sliceRect));
            image->setSize(static_cast<float>(*_width), static_cast<float>(*_height));
            _support = image;
        } else {
            _support = std::make_shared<platform::Image>(texture);
        }
        // Under the label and the icons, whatever came before.
        _container->addChildAt(_support, 0);
        return true;
    }
    if (auto* image = dynamic_cast<platform::Image*>(_support.get())) {
        if (image->texture() != texture) {
            image->setTexture(texture);
            image->readjustSize();
        }
    } else if (auto* nine = dynamic_cast<platform::Scale9Image*>(_support.get())) {
        if (nine->textures()->texture() != texture) {
            // _sliceRect holds a value here: a nine-slice image is made only with one, and resize,
            // which alone changes it, drops the image before redrawing.
            nine->setTextures(std::make_shared<platform::Scale9Textures>(texture, *_sliceRect));
            // readjustSize goes by the new texture, so the size given to resize is set again after
            // it.
            nine->readjustSize();
            if (_width && _height)
                nine->setSize(static_cast<float>(*_width), static_cast<float>(*_height));
        }
    }
    return false;
}

// Tells whether updateLabel can find a size. No style means a fixed field, and a style with both
// sizes needs no skin; otherwise the skin image must supply the rest. Width 120 with height 0
// therefore waits for a skin.
bool Button::canDrawLabel(const TextStyle* style) const {
    return !style || (style->width != 0 && style->height != 0) || _support;
}

void Button::updateLabel(const std::string& requested) {
    if (!_label || disposed())
        return;
    const std::string& state = knownState(requested);
    const TextStyle* style = labelStyle(state).get();
    if (!style)
        style = upLabelStyle().get();
    if (!canDrawLabel(style))
        return;
    if (style) {
        // Sizes are filled in on a copy, because the style may be shared and its 0 must go on
        // meaning "as the skin". A skin 120.7 wide gives 120. canDrawLabel has ensured that
        // _support exists when either size is 0.
        TextStyle copy = *style;
        if (copy.width == 0)
            copy.width = static_cast<int32_t>(std::trunc(_support->width()));
        if (copy.height == 0)
            copy.height = static_cast<int32_t>(std::trunc(_support->height()));
        if (!_labelField) {
            _labelField = std::make_shared<platform::TextField>(static_cast<float>(copy.width),
                                                                static_cast<float>(copy.height), "");
            _container->addChild(_labelField);
        }
        TextStyle::applyStyle(*_labelField, copy);
    } else if (!_labelField) {
        // Reached only when the up style is null as well. A field that already exists keeps its
        // last look and takes just the new text.
        _labelField = std::make_shared<platform::TextField>(100.0f, 30.0f, "");
        _labelField->setAutoScale(true);
        _container->addChild(_labelField);
    }
    _labelField->setText(*_label);
}

void Button::applyEffect(const std::string& requested) {
    if (disposed())
        return;
    std::string state = knownState(requested);
    // On a toggle the selected states borrow the effect of their basic state, so
    // SELECTED_DOWN_STATE uses the down effect.
    if (_isToggle) {
        if (state == SELECTED_UP_STATE) {
            state = UP_STATE;
        } else if (state == SELECTED_OVER_STATE) {
            state = OVER_STATE;
        } else if (state == SELECTED_DOWN_STATE) {
            state = DOWN_STATE;
        } else if (state == SELECTED_DISABLED_STATE) {
            state = DISABLED_STATE;
        }
    }
    // A null entry takes the up effect, but an empty record is an effect of its own: it moves
    // nothing and clears the filter.
    const Value* record = &effect(state);
    if (!record->is_object())
        record = &upEffect();
    if (!record->is_object())
        return;
    // Properties that are not named stay as the last effect left them. DEFAULT_EFFECT therefore
    // lists y and alpha under up, which undoes the y of 1 from down and the alpha of 0.5 from
    // disabled.
    if (auto vars = record->find("vars"); vars != record->end() && vars->is_object())
        applyVars(*vars, numberIn(*record, "duration"));
    setFilterTo(numberIn(*record, "brightness"), numberIn(*record, "saturation"));
}

void Button::applyVars(const Value& vars, double duration) {
    DisplayObject& content = *_container;
    platform::Tweener* tweener = AlignUtil::TWEENER;
    // A new state's look replaces whatever the last one was still moving.
    if (tweener)
        tweener->killTweensOf(&content);
    std::vector<platform::TweenProperty> properties;
    for (const auto& [name, value] : vars.items()) {
        const Property* property = findProperty(name);
        if (!property || !value.is_number())
            continue;
        // Without a tweener the values are set at once, even with a duration. Properties are
        // collected only when there is a tweener, which the call after the loop relies on.
        if (duration > 0 && tweener) {
            properties.push_back(platform::TweenProperty::of(content, name, property->get, property->set,
                                                             value.get<double>()));
        } else {
            (content.*(property->set))(value.get<float>());
        }
    }
    if (!properties.empty())
        tweener->to(content, duration, std::move(properties));
}

// Brightness wins when both are given. The filter object is reused, so reset clears the previous
// adjustment first; with both at 0 the container loses its filter.
void Button::setFilterTo(double brightness, double saturation) {
    if (brightness != 0) {
        _filter->reset();
        _filter->adjustBrightness(static_cast<float>(brightness));
        _container->setFilter(_filter);
    } else if (saturation != 0) {
        _filter->reset();
        _filter->adjustSaturation(static_cast<float>(saturation));
        _container->setFilter(_filter);
    } else {
        _container->setFilter(nullptr);
    }
}

void Button::onTouch(platform::TouchEvent& event) {
    // The raw callback comes first and is called for a disabled button too.
    if (_rawTouch)
        _rawTouch(event, *this);
    std::optional<platform::Touch> touch = event.getTouch(*this);
    // No touch concerns this button now, so it returns to its up form, while a disabled one keeps
    // its look.
    if (!touch) {
        if (_isEnabled)
            changeState(upOrSelectedUp());
        return;
    }
    if (!_isEnabled)
        return;
    if (_isToggle) {
        handleToggle(touch->phase(), *touch);
    } else {
        handleNormal(touch->phase(), *touch);
    }
}

// _currentState doubles as the memory of a press: a release counts only if DOWN_STATE still holds.
// Dragging too far returns it to up, and moving back does not press it again, so that release runs
// nothing.
void Button::handleNormal(TouchPhase phase, const platform::Touch& touch) {
    switch (phase) {
        case TouchPhase::Hover:
            if (_currentState != OVER_STATE)
                changeState(OVER_STATE);
            break;
        case TouchPhase::Began:
            if (_currentState != DOWN_STATE) {
                changeState(DOWN_STATE);
                playClickSound();
            }
            break;
        case TouchPhase::Moved:
            if (_currentState == DOWN_STATE && !_keepDownOnRollOut && isOutsideDragArea(touch))
                changeState(UP_STATE);
            break;
        case TouchPhase::Ended:
            if (_currentState == DOWN_STATE) {
                // Up comes before the action, so that a state set by the action, for instance by
                // disabling the button, is not overwritten.
                changeState(UP_STATE);
                complete();
            }
            break;
        default:
            break;
    }
}

void Button::handleToggle(TouchPhase phase, const platform::Touch& touch) {
    // Either down form counts as a press, since the selection decides which one Began shows.
    const bool pressed = _currentState == DOWN_STATE || _currentState == SELECTED_DOWN_STATE;
    switch (phase) {
        case TouchPhase::Hover: {
            const std::string& over = _isSelected ? SELECTED_OVER_STATE : OVER_STATE;
            if (_currentState != over)
                changeState(over);
            break;
        }
        case TouchPhase::Began: {
            const std::string& down = _isSelected ? SELECTED_DOWN_STATE : DOWN_STATE;
            if (_currentState != down)
                changeState(down);
            playClickSound();
            break;
        }
        case TouchPhase::Moved:
            if (pressed && !_keepDownOnRollOut && isOutsideDragArea(touch))
                changeState(_currentState == DOWN_STATE ? UP_STATE : SELECTED_UP_STATE);
            break;
        case TouchPhase::Ended:
            if (pressed) {
                // The flip itself shows the up form of the new selection.
                setIsSelected(!_isSelected);
                // "change" has been sent by now, so the order is change, action, triggered, and
                // the action sees the new selection.
                complete();
            }
            break;
        default:
            break;
    }
}

void Button::complete() {
    // The action may dispose the button: keep it alive for the event after.
    auto self = sharedFromThis();
    if (_action)
        _action(_actionParams);
    if (!disposed())
        dispatchEventWith(platform::Event::TRIGGERED);
}

// Silent without a player or a sound id. Both start as copies of the class defaults, so changing
// those defaults affects only buttons made later.
void Button::playClickSound() {
    if (_soundManager && !_sound.empty())
        _soundManager(_sound, _volume);
}

// The limits themselves count as inside. With MAX_DRAG_DIST at 50 and bounds from x 100 to 200, a
// touch at 250 keeps the press and one at 251 ends it.
bool Button::isOutsideDragArea(const platform::Touch& touch) const {
    const platform::Rectangle bounds = getBounds(nullptr);
    const double x = touch.globalX();
    const double y = touch.globalY();
    return x < bounds.left() - MAX_DRAG_DIST || x > bounds.right() + MAX_DRAG_DIST ||
           y < bounds.top() - MAX_DRAG_DIST || y > bounds.bottom() + MAX_DRAG_DIST;
}

// Drops the image instead of resizing it, since the slice rectangle may switch it between plain
// and nine-slice. _shownTexture is kept, so changeState can rebuild even in a state without its
// own texture. A size of 120.9 by 40.5 is stored as 120 by 40.
void Button::resize(double width, double height, std::optional<platform::Rectangle> sliceRect) {
    if (disposed())
        return;
    _sliceRect = sliceRect;
    _width = static_cast<int>(std::trunc(width));
    _height = static_cast<int>(std::trunc(height));
    if (_support) {
        _support->removeFromParent(true);
        _support = nullptr;
    }
    changeState();
    updateLabel(_currentState);
}

void Button::highlight(int times, double duration, bool size, bool brightness) {
    platform::Tweener* tweener = AlignUtil::TWEENER;
    if (!tweener) {
        LogUtil::log("Button", "highlight", "no tweener");
        return;
    }
    // With yoyo, one pulse is a pass out and a pass back. For times 3 this gives 5 repeats after
    // the first pass, six passes in all, ending at the starting value.
    const int repeats = times * 2 - 1;
    if (brightness && !running(_brightnessPulse)) {
        *_highlight = 0;
        platform::TweenVars vars;
        vars.repeat = repeats;
        vars.yoyo = true;
        vars.owner = lifetime();
        // The callback holds a bare this, so the pulse must not run on after the button is gone;
        // dispose kills it.
        vars.onUpdate = [this] { showHighlight(); };
        _brightnessPulse = tweener->to(_highlight.get(), duration,
                                       {platform::TweenProperty::of(*_highlight, 0.2)}, std::move(vars));
    }
    DisplayObject& self = *this;
    // The pulse scales the button, not the container, so effects that set the container's scale do
    // not disturb it. It is skipped while another tween moves the button.
    if (size && !tweener->isTweening(&self) && !running(_sizePulse)) {
        platform::TweenVars vars;
        vars.ease = platform::Easing::linear;
        vars.repeat = repeats;
        vars.yoyo = true;
        _sizePulse = tweener->to(self, duration,
                                 {platform::TweenProperty::of(self, "scaleX", &DisplayObject::scaleX,
                                                              &DisplayObject::setScaleX, 1.05),
                                  platform::TweenProperty::of(self, "scaleY", &DisplayObject::scaleY,
                                                              &DisplayObject::setScaleY, 1.05)},
                                 std::move(vars));
    }
}

// Called as the brightness pulse advances. Outside the up state the filter is left to that state's
// effect and the pulse runs on unseen.
void Button::showHighlight() {
    if (_currentState != UP_STATE)
        return;
    if (*_highlight != 0) {
        _filter->reset();
        _filter->adjustBrightness(static_cast<float>(*_highlight));
        _container->setFilter(_filter);
    } else {
        _container->setFilter(nullptr);
    }
}

void Button::dispose() {
    if (disposed())
        return;
    // The pulses stop before _filter is let go, because showHighlight uses it.
    for (auto* pulse : {&_brightnessPulse, &_sizePulse}) {
        if (*pulse)
            (*pulse)->kill();
        pulse->reset();
    }
    if (platform::Tweener* tweener = AlignUtil::TWEENER)
        tweener->killTweensOf(static_cast<DisplayObject*>(_container.get()));
    _container->setFilter(nullptr);
    _filter = nullptr;
    Sprite::dispose();
    _skins.clear();
    _effects.clear();
    _labelStyles.clear();
    _labelField = nullptr;
    _support = nullptr;
    _shownTexture = nullptr;
    // A callback may have captured a shared pointer to this button, which would keep it alive, so
    // the callbacks are released here.
    _action = nullptr;
    _actionParams.clear();
    _rawTouch = nullptr;
    _soundManager = nullptr;
    _data = nullptr;
}

}  // namespace dromly
