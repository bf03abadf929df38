#include "single/view/panels/SettingsPanel2.h"

#include <optional>
#include <utility>

#include "core/events/ScreenEvent.h"
#include "core/events/SoundEvent.h"
#include "core/managers/LangManager.h"
#include "core/managers/LayoutManager.h"
#include "core/managers/PopUpManager.h"
#include "core/managers/ScreensManager.h"
#include "core/utils/AlignUtil.h"
#include "core/utils/LogUtil.h"
#include "core/utils/ViewUtil.h"
#include "core/vos/TextStyle.h"
#include "platform/display/EventDispatcher.h"
#include "platform/display/Image.h"
#include "platform/display/NativeStage.h"
#include "platform/display/Quad.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/display/TouchEvent.h"
#include "platform/tween/Tweener.h"
#include "single/Context.h"
#include "single/controller/AssetsMap.h"
#include "single/controller/CallsMap.h"
#include "single/controller/SetupMap.h"
#include "single/controller/SoundsMap.h"
#include "single/events/OpenAlertEvent.h"
#include "single/events/OpenPanelEvent.h"
#include "single/events/UserEvent.h"
#include "single/model/GameModel.h"
#include "single/model/UserModel.h"
#include "single/view/GameApp.h"
#include "single/view/panels/PanelParts.h"

namespace dromly {

namespace {

using DO = platform::DisplayObject;
using platform::TweenProperty;

const std::string WHO = "SettingsPanel2";
// The menu's animations count frames of the display clock.
constexpr double FRAME = 1.0 / 60;
constexpr float FAN_GROWTH = 1.15f;
constexpr float BUTTON_GROWTH = 1.05f;
constexpr float FOLDED_SCALE = 0.5f;
constexpr float DIM_ALPHA = 0.5f;
// A small fan (a level's) opens lower.
constexpr std::size_t SMALL_FAN = 5;
constexpr float SMALL_FAN_SHIFT = 80;
constexpr float VERSION_RIGHT = 280;
constexpr float VERSION_DOWN = 30;
constexpr float VERSION_SIZE = 24;
constexpr float VERSION_WIDTH = 120;
constexpr float VERSION_HEIGHT = 50;
constexpr float DEFAULT_FLAG_SIZE = 48;
// The exit button's tooltip stands to the right of the touch and above it:
// the button sits in the bottom corner of the stage.
const ToolTipPlacement EXIT_TOOLTIP_PLACEMENT{AlignUtil::ALIGN_RIGHT_TOP, platform::Point{0, -100}};

// The page the configuration names, in a new window; none without one.
void openConfiguredPage(const std::string& configKey) {
    const platform::Value& address = Context::configValue(configKey);
    if (address.is_string())
        Context::callsMap().gotoURL(address.get<std::string>(), nullptr, true);
}

// A phone writes to the support address; the browser opens the help pages.
void askForHelp() {
    if (!Context::isMobile())
        return openConfiguredPage("HELP_URL");
    const UserModel& user = Context::userModel();
    Context::callsMap().contactUs(user.username(), user.userId());
}

bool onGameScreen() {
    return Context::screensManager().currentScreenName() == GameApp::GAME_SCREEN;
}

std::string key(const std::string& part) {
    return SettingsPanel2::LAYOUT_KEY + "." + part;
}

platform::TexturePtr textureOf(const std::string& name) {
    return PanelParts::texture(name, WHO);
}

void send(platform::Event& event) {
    Context::dispatcher()->dispatchEvent(event);
}

TweenProperty scaleTo(DO& object, double value) {
    return TweenProperty::of(object, "scale", &DO::scaleX, &DO::setScale, value);
}

TweenProperty moveX(DO& object, double value) {
    return TweenProperty::of(object, "x", &DO::x, &DO::setX, value);
}

TweenProperty moveY(DO& object, double value) {
    return TweenProperty::of(object, "y", &DO::y, &DO::setY, value);
}

void tween(DO& object, double frames, std::vector<TweenProperty> properties, platform::TweenVars vars = {}) {
    Context::tweener().to(object, frames * FRAME, std::move(properties), std::move(vars));
}

}  // namespace

SettingsPanel2::~SettingsPanel2() {
    listen(false);
}

void SettingsPanel2::init() {
    if (_initialized)
        return;
    _initialized = true;
    _inGame = onGameScreen();
    createExitButton();
    createSettingsButton();
    createFan();
    createPrivacyButton();
    createVersionText();
    // The settings button above every other button; only the version above it.
    addChild(_settingsButton);
    addChild(_versionText);
    for (const auto& button : _fan)
        fold(*button);
    listen(true);
    updateButtons();
}

void SettingsPanel2::dispose() {
    listen(false);
    if (Context::hasInstance()) {
        for (const auto& button : _fan)
            Context::tweener().killTweensOf(button.get());
        if (_settingsButton)
            Context::tweener().killTweensOf(_settingsButton.get());
        if (_dim)
            Context::tweener().killTweensOf(_dim.get());
    }
    if (Context::hasInstance())
        for (const ButtonPtr& button : withToolTips())
            Context::popUpManager().clearToolTip(button.get());
    _settingsButton.reset();
    _localeButton.reset();
    _fullScreenButton.reset();
    _flag.reset();
    _soundButton.reset();
    _musicButton.reset();
    _helpButton.reset();
    _logOutButton.reset();
    _privacyButton.reset();
    _exitButton.reset();
    _closeButton.reset();
    _versionText.reset();
    _dim.reset();
    _fan.clear();
    _openPositions.clear();
    platform::Sprite::dispose();
}

void SettingsPanel2::listen(bool add) {
    if (!Context::hasInstance() || add == _listening)
        return;
    _listening = add;
    platform::EventDispatcher& bus = *Context::dispatcher();
    for (const std::string& type :
         {ScreenEvent::CHANGE_SCREEN, UserEvent::USER_LOGIN, UserEvent::USER_LOGOUT}) {
        if (add)
            bus.addEventListener(type, this, &SettingsPanel2::onButtonsChange);
        else
            bus.removeEventListener(type, this, &SettingsPanel2::onButtonsChange);
    }
    if (add)
        bus.addEventListener(UserEvent::LOCALE_CHANGE, this, &SettingsPanel2::onLocaleChange);
    else
        bus.removeEventListener(UserEvent::LOCALE_CHANGE, this, &SettingsPanel2::onLocaleChange);
    if (!_fullScreenButton)
        return;
    platform::NativeStage& stage = Context::nativeStage();
    if (add) {
        stage.addEventListener(platform::NativeStage::FULL_SCREEN, this, &SettingsPanel2::onFullScreenChange);
        stage.addEventListener(platform::NativeStage::MOUSE_DOWN, this, &SettingsPanel2::onNativeMouseDown);
    } else {
        stage.removeEventListener(platform::NativeStage::FULL_SCREEN, this,
                                  &SettingsPanel2::onFullScreenChange);
        stage.removeEventListener(platform::NativeStage::MOUSE_DOWN, this,
                                  &SettingsPanel2::onNativeMouseDown);
    }
}

void SettingsPanel2::onButtonsChange(platform::Event&) {
    updateButtons();
}

// A new flag, and the fan folds.
void SettingsPanel2::onLocaleChange(platform::Event&) {
    if (_localeButton)
        createLocaleFlag();
    close();
}

void SettingsPanel2::createSettingsButton() {
    platform::TexturePtr skin = textureOf("panels/settingsPanel");
    _settingsButton = Button::createToggleButton(skin, skin, [this](const Button::Arguments&) {
        if (_settingsButton->isSelected())
            open();
        else
            close();
    });
    LayoutManager::apply(_settingsButton.get(), key("support"));
    giveToolTip(_settingsButton, "tooltip_settings");
    setSettingsButtonScaling(_scaling);
}

void SettingsPanel2::setSettingsButtonScaling(float scaling) {
    _scaling = scaling;
    if (!_settingsButton)
        return;
    _settingsButton->setScale(scaling);
    _settingsButton->setY(-_settingsButton->height());
}

void SettingsPanel2::createFan() {
    if (ENABLE_LOCALES && !_inGame) {
        _localeButton = fanButton("panels/localeButton", "localeButton", "tooltip_locale", [] {
            OpenPanelEvent languages(OpenPanelEvent::LOCALES_PANEL);
            send(languages);
        });
        createLocaleFlag();
    }
    if (_inGame)
        createCloseButton();
    if (ENABLE_FULL_SCREEN && !Context::isMobile())
        createFullScreenButton();
    _soundButton =
        fanToggle("panels/soundOffButton", "panels/soundOnButton", "soundButton", "tooltip_sound", [] {
            SoundEvent toggle(SoundEvent::TOGGLE_SOUNDS);
            send(toggle);
        });
    _musicButton =
        fanToggle("panels/musicOffButton", "panels/musicOnButton", "musicButton", "tooltip_music", [] {
            SoundEvent toggle(SoundEvent::TOGGLE_MUSIC);
            send(toggle);
        });
    if (ENABLE_HELP)
        _helpButton = fanButton("panels/helpButton", "helpButton", "tooltip_help", [] { askForHelp(); });
    if (Context::isMobile() && !_inGame)
        _logOutButton = fanButton("panels/logOutButton", "logOutButton", "tooltip_logOut", [] {
            OpenAlertEvent logOut(OpenAlertEvent::LOGOUT_ALERT);
            send(logOut);
        });
}

// Pivoted at its centre, where its layout place has its centre: that is
// where it stands while the fan is open.
ButtonPtr SettingsPanel2::addToFan(ButtonPtr button, const std::string& layout, const std::string& toolTip) {
    LayoutManager::apply(button.get(), key(layout));
    giveToolTip(button, toolTip);
    const float width = button->width(), height = button->height();
    button->setPivotX(width / 2);
    button->setPivotY(height / 2);
    button->setX(button->x() + width / 2);
    button->setY(button->y() + height / 2);
    _openPositions.push_back({button->x(), button->y()});
    _fan.push_back(button);
    addChild(button);
    return button;
}

// Its action folds the fan first.
ButtonPtr SettingsPanel2::fanButton(const std::string& texture, const std::string& layout,
                                    const std::string& toolTip, std::function<void()> action) {
    return addToFan(Button::createButton(textureOf(texture),
                                         [this, action = std::move(action)](const Button::Arguments&) {
                                             close();
                                             action();
                                         }),
                    layout, toolTip);
}

// Leaves the level from the fan. The finger meant for it often lands beside
// it, so it answers on a wider invisible area: twice its size, reaching half
// its width to the left and a quarter of its height above.
void SettingsPanel2::createCloseButton() {
    platform::TexturePtr skin = textureOf("panels/closeButton2");
    _closeButton =
        addToFan(Button::createToggleButton(skin, skin, [this](const Button::Arguments&) { exitLevel(); }),
                 "closeButton", "tooltip_exitGame");
    const float width = _closeButton->width(), height = _closeButton->height();
    Button::addTouchArea(*_closeButton, {-width / 2, -height / 4, 2 * width, 2 * height});
}

// The page's state decides its look: the fan folds when the state changes,
// whether this button or the browser changed it. A browser grants full
// screen only while it handles the press itself, and the button's tap comes
// later, from the framework's touches: the switch is made on the runtime's
// mouse-down (onNativeMouseDown), and the tap only puts back the look its
// own flip changed.
void SettingsPanel2::createFullScreenButton() {
    _fullScreenButton =
        fanToggle("panels/maximizeButton", "panels/minimizeButton", "fullScreenButton", "tooltip_fullscreen",
                  [this] { _fullScreenButton->setIsSelected(Context::fullscreen()); });
    _fullScreenButton->setIsSelected(Context::fullscreen());
}

void SettingsPanel2::onFullScreenChange(platform::Event&) {
    if (_fullScreenButton)
        _fullScreenButton->setIsSelected(Context::fullscreen());
    // The menu in view tells the console what the page and its button now
    // show: "SettingsPanel2,fullScreen,true,buttonSelected,true".
    if (_fullScreenButton && stage())
        LogUtil::log("SettingsPanel2", "fullScreen", Context::fullscreen(), "buttonSelected",
                     _fullScreenButton->isSelected());
    close();
}

// A press on the full-screen button, or on anything inside it, while the
// menu shows and the button is on the stage.
void SettingsPanel2::onNativeMouseDown(platform::Event& event) {
    if (!_fullScreenButton || !_fullScreenButton->stage() || !visible() || alpha() <= 0)
        return;
    platform::Stage& stage = Context::stage();
    platform::DisplayObject* hit = stage.hitTest(displayPoint(stage, event.data()), true);
    if (hit && (hit == _fullScreenButton.get() || _fullScreenButton->contains(hit)))
        Context::setFullscreen(!Context::fullscreen());
}

// The runtime's pixels in the stage's units: from the viewport's origin, by
// the stage's width over the viewport's.
platform::Point SettingsPanel2::displayPoint(const platform::Stage& stage, const platform::Value& native) {
    const platform::Rectangle& view = stage.viewPort();
    const float scale = view.width > 0 ? static_cast<float>(stage.stageWidth()) / view.width : 1;
    const auto coordinate = [&native](const char* name) {
        const auto found = native.find(name);
        return found != native.end() && found->is_number() ? found->get<float>() : 0.0f;
    };
    return {(coordinate("x") - view.x) * scale, (coordinate("y") - view.y) * scale};
}

// Its action leaves the fan open.
ButtonPtr SettingsPanel2::fanToggle(const std::string& off, const std::string& on, const std::string& layout,
                                    const std::string& toolTip, std::function<void()> action) {
    return addToFan(
        Button::createToggleButton(textureOf(off), textureOf(on),
                                   [action = std::move(action)](const Button::Arguments&) { action(); }),
        layout, toolTip);
}

void SettingsPanel2::createLocaleFlag() {
    if (_flag)
        _flag->removeFromParent();
    const std::string code = Context::langManager().locale().value_or("en");
    platform::TexturePtr picture = textureOf("flags/" + code);
    if (!picture)
        return;
    _flag = std::make_shared<platform::Image>(picture);
    const platform::Value* size = LayoutManager::ask(key("localeButton.flagSize"));
    const float side = size ? LayoutManager::number(*size) : DEFAULT_FLAG_SIZE;
    _flag->setWidth(side);
    _flag->setHeight(side);
    const float inside = _localeButton->width() / _localeButton->scaleX();
    const float tall = _localeButton->height() / _localeButton->scaleY();
    _flag->setX((inside - side) / 2);
    _flag->setY((tall - side) / 2 - 1);
    _flag->setTouchable(false);
    _localeButton->container()->addChild(_flag);
}

void SettingsPanel2::createPrivacyButton() {
    if (!Context::isMobile())
        return;
    auto style = std::make_shared<TextStyle>(LayoutManager::askStyle(key("privatePolicyButton.label")));
    _privacyButton = Button::createButton(
        textureOf("panels/resumeButton"), [](const Button::Arguments&) { openConfiguredPage("PRIVACY_URL"); },
        PRIVACY_LABEL, style);
    LayoutManager::apply(_privacyButton.get(), key("privatePolicyButton"));
    _privacyButton->setVisible(false);
    addChild(_privacyButton);
}

// Only a phone leaves a level by this button; the browser's menu leaves it
// from its fan.
void SettingsPanel2::createExitButton() {
    if (!Context::isMobile())
        return;
    platform::TexturePtr skin = textureOf(EXIT_BUTTON_TEXTURE);
    if (!skin)
        return;
    _exitButton = Button::createButton(skin, [this](const Button::Arguments&) { exitLevel(); });
    LayoutManager::apply(_exitButton.get(), key("exitButton"));
    addChild(_exitButton);
    giveToolTip(_exitButton, "tooltip_exitGame", EXIT_TOOLTIP_PLACEMENT);
}

// Read when it shows, so it is in the language of that moment.
void SettingsPanel2::giveToolTip(const ButtonPtr& button, const std::string& textKey,
                                 const ToolTipPlacement& placement) {
    Context::popUpManager().assignToolTip(
        ToolTip::TextFunction([textKey] { return Context::langManager().getLang(textKey); }), button,
        placement);
}

void SettingsPanel2::exitLevel() {
    close();
    Context::gameModel().pauseGame(true);
    OpenAlertEvent ask(OpenAlertEvent::EXIT_GAME_ALERT);
    send(ask);
}

void SettingsPanel2::createVersionText() {
    // The game's bold TrueType face: the bitmap faces of that family all
    // carry a colour of their own.
    _versionText = ViewUtil::createTextField(AssetsMap::MERGE_PRO_BOLD, VERSION_SIZE, 0xffffff, VERSION_WIDTH,
                                             VERSION_HEIGHT);
    _versionText->setText(SetupMap::VERSION);
    _versionText->setTouchable(false);
    _versionText->setX(_settingsButton->x() + VERSION_RIGHT);
    _versionText->setY(_settingsButton->y() + VERSION_DOWN);
    _versionText->setVisible(false);
}

// The privacy button keeps to the stage's right edge, whatever the menu's scale.
void SettingsPanel2::placeAtRightEdge() {
    if (!_privacyButton)
        return;
    const float scale = scaleX() != 0 ? scaleX() : 1;
    _privacyButton->setX((static_cast<float>(AlignUtil::STAGE_WIDTH) - x()) / scale -
                         _privacyButton->width());
}

// What the current screen allows: the menu's own screen may be hidden.
void SettingsPanel2::updateButtons() {
    const bool game = onGameScreen();
    if (_exitButton)
        _exitButton->setVisible(game);
    if (_fullScreenButton)
        _fullScreenButton->setIsSelected(Context::fullscreen());
    // Over a level the menu of the screen below shows no way to sign out.
    if (_logOutButton) {
        _logOutButton->setVisible(!game);
        const platform::Value& limit = Context::configValue("DISABLE_FB_LOGOUT_LEVEL");
        _logOutButton->setIsEnabled(Context::isFBConnected() && limit.is_number() &&
                                    Context::userModel().maxCompletedLevel() < limit.get<double>());
    }
    if (_localeButton)
        _localeButton->setIsEnabled(!game);
    const SoundsMap& sounds = Context::soundsMap();
    if (_soundButton)
        _soundButton->setIsSelected(sounds.soundsActive());
    if (_musicButton)
        _musicButton->setIsSelected(sounds.musicActive());
}

std::vector<ButtonPtr> SettingsPanel2::withToolTips() const {
    std::vector<ButtonPtr> buttons = _fan;
    for (const ButtonPtr& button : {_settingsButton, _exitButton})
        if (button)
            buttons.push_back(button);
    return buttons;
}

bool SettingsPanel2::isOpen() const {
    return _settingsButton && _settingsButton->isSelected();
}

platform::Point SettingsPanel2::settingsCentre() const {
    return {_settingsButton->x() + _settingsButton->width() / 2,
            _settingsButton->y() + _settingsButton->height() / 2};
}

// Folded under the settings button, a fan button takes no touch: the exit
// level's wide area would otherwise reach out below it.
void SettingsPanel2::fold(Button& button) {
    const platform::Point centre = settingsCentre();
    button.setX(centre.x);
    button.setY(centre.y);
    button.setScale(FOLDED_SCALE);
    button.setTouchable(false);
}

platform::Rectangle SettingsPanel2::restingBounds(const platform::DisplayObject* space) const {
    std::optional<platform::Rectangle> bounds;
    for (const ButtonPtr& button : {_settingsButton, _exitButton}) {
        if (!button || !button->visible())
            continue;
        const platform::Rectangle box = button->getBounds(space);
        bounds = bounds ? bounds->unionWith(box) : box;
    }
    if (bounds)
        return *bounds;
    const platform::Point origin = getTransformationMatrix(space).transformPoint({0, 0});
    return {origin.x, origin.y, 0, 0};
}

void SettingsPanel2::open() {
    if (!_settingsButton->isSelected())
        _settingsButton->setIsSelected(true);
    _versionText->setVisible(true);
    if (_privacyButton) {
        placeAtRightEdge();
        _privacyButton->setVisible(true);
    }
    Context::tweener().killTweensOf(_settingsButton.get());
    tween(*_settingsButton, 5, {scaleTo(*_settingsButton, _scaling * BUTTON_GROWTH)});
    showDim();
    const float shift = _fan.size() < SMALL_FAN ? SMALL_FAN_SHIFT : 0;
    for (std::size_t i = 0; i < _fan.size(); ++i) {
        Button& button = *_fan[i];
        const platform::Point place = _openPositions[i];
        Context::tweener().killTweensOf(&button);
        button.setTouchable(true);
        platform::TweenVars vars;
        vars.delay = (5 + static_cast<double>(i)) * FRAME;
        vars.onComplete = [&button] { tween(button, 4, {scaleTo(button, 1)}); };
        tween(button, 8,
              {moveX(button, place.x), moveY(button, place.y + shift), scaleTo(button, FAN_GROWTH)},
              std::move(vars));
    }
}

void SettingsPanel2::close() {
    if (_settingsButton->isSelected())
        _settingsButton->setIsSelected(false);
    _versionText->setVisible(false);
    if (_privacyButton)
        _privacyButton->setVisible(false);
    Context::tweener().killTweensOf(_settingsButton.get());
    tween(*_settingsButton, 5, {scaleTo(*_settingsButton, _scaling)});
    for (std::size_t i = 0; i < _fan.size(); ++i) {
        Button& button = *_fan[i];
        Context::tweener().killTweensOf(&button);
        button.setTouchable(false);
        platform::TweenVars vars;
        vars.delay = static_cast<double>(i) * FRAME;
        vars.onComplete = [this, &button] {
            const platform::Point centre = settingsCentre();
            tween(button, 8,
                  {moveX(button, centre.x), moveY(button, centre.y), scaleTo(button, FOLDED_SCALE)});
        };
        tween(button, 4, {scaleTo(button, FAN_GROWTH)}, std::move(vars));
    }
    hideDim();
}

// Black over the whole stage, below every element of the menu; a press on it
// folds the fan.
void SettingsPanel2::showDim() {
    if (_dim) {
        Context::tweener().killTweensOf(_dim.get());
        _dim->removeFromParent();
    }
    const float scale = scaleX() != 0 ? scaleX() : 1;
    const float width = static_cast<float>(AlignUtil::STAGE_WIDTH) / scale;
    const float height = static_cast<float>(AlignUtil::STAGE_HEIGHT) / scale;
    _dim = std::make_shared<platform::Quad>(width, height, 0x000000);
    _dim->setX(-x() / scale);
    _dim->setY(-height);
    _dim->setAlpha(0);
    _dim->addEventListener(platform::TouchEvent::TOUCH, this, &SettingsPanel2::onDimTouch);
    addChildAt(_dim, 0);
    platform::TweenVars vars;
    vars.delay = 5 * FRAME;
    tween(*_dim, 5, {TweenProperty::of(*_dim, "alpha", &DO::alpha, &DO::setAlpha, DIM_ALPHA)},
          std::move(vars));
}

void SettingsPanel2::hideDim() {
    if (!_dim)
        return;
    std::shared_ptr<platform::Quad> dim = std::exchange(_dim, nullptr);
    dim->removeEventListener(platform::TouchEvent::TOUCH, this, &SettingsPanel2::onDimTouch);
    Context::tweener().killTweensOf(dim.get());
    platform::TweenVars vars;
    vars.onComplete = [dim] { dim->removeFromParent(); };
    tween(*dim, 5, {TweenProperty::of(*dim, "alpha", &DO::alpha, &DO::setAlpha, 0)}, std::move(vars));
}

void SettingsPanel2::onDimTouch(platform::Event& event) {
    auto& touch = static_cast<platform::TouchEvent&>(event);
    if (_dim && touch.getTouch(*_dim, platform::TouchPhase::Began))
        close();
}

}  // namespace dromly
