/*
 * Builds and drives the launch screen, which has two faces: a loading bar with a percentage, and
 * on mobile a column of sign-in buttons that replaces it. Progress reports move the bar until
 * showButtons() hides it, creates what is still missing and applies the server's switches. A
 * choice then leads through onGuest(), or through a sign-in whose answer returns as an event, to
 * moveToMap() or the locale panel. Both faces share _scale, which layout() derives from the
 * background, so the buttons and settings panel are placed only after it is known.
 */
#include "single/view/screens/StartScreen.h"

#include <algorithm>
#include <cmath>

#include "core/events/ScreenEvent.h"
#include "core/managers/AssetsManager.h"
#include "core/managers/LangManager.h"
#include "core/managers/LayoutManager.h"
#include "core/ui/Button.h"
#include "core/ui/LinearProgress.h"
#include "core/utils/AlignUtil.h"
#include "core/utils/LogUtil.h"
#include "core/utils/ObjectUtil.h"
#include "core/utils/ViewUtil.h"
#include "core/vos/TextStyle.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "platform/native/AppleSignIn.h"
#include "platform/render/TtfFont.h"
#include "single/Context.h"
#include "single/PlatformServices.h"
#include "single/controller/AssetsMap.h"
#include "single/controller/CallsMap.h"
#include "single/controller/FunnelController.h"
#include "single/controller/SetupMap.h"
#include "single/controller/StatsController.h"
#include "single/events/AppleSignInManagerEvent.h"
#include "single/events/OpenPanelEvent.h"
#include "single/events/UserEvent.h"
#include "single/managers/AppleSignInManager.h"
#include "single/model/AdMediationModel.h"
#include "single/model/AdsModel.h"
#include "single/model/UserModel.h"
#include "single/view/GameApp.h"
#include "single/view/panels/SettingsPanel2.h"
#include "single/view/screens/MapScreen.h"

namespace dromly {

namespace {

const char* const LOG = "StartScreen";
constexpr float LOADING_FONT_SIZE = 40;
constexpr unsigned LOADING_TEXT_COLOUR = 0xffffff;
constexpr unsigned LOADING_GLOW_COLOUR = 0x0d2a5a;
// Where the meter sits inside the bar's picture.
constexpr float METER_X = 12;
// Also used by layout() to line the meter, rather than the top of the bar's picture, up with the
// bar's place on the stage.
constexpr float METER_Y = 55;
// Distances from the bottom of the stage, in units of the background.
constexpr float BAR_FROM_BOTTOM = 150;
constexpr float LOWEST_BUTTON_FROM_BOTTOM = 70;
constexpr float BUTTONS_GAP = 22;
// The social network's logo on its button.
constexpr float LOGO_INSET = 30;
constexpr float LOGO_SCALE = 0.6f;

// Logs a missing texture but still returns the null pointer, so a caller that can do without the
// picture has to test the result, as build() does.
platform::TexturePtr textureOf(const std::string& name) {
    platform::TexturePtr texture = Context::assetsManager().getTexture(name);
    if (!texture)
        LogUtil::log(LOG, "missing texture", name);
    return texture;
}

std::string lang(const std::string& key) {
    return Context::langManager().getLang(key);
}

}  // namespace

// Subscribing here rather than in build() means events can arrive before there are any children,
// so the handlers must cope with an unbuilt screen.
StartScreen::StartScreen() {
    addListeners();
}

// Runs from the constructor and again from build(), because unbuild() drops the subscriptions. The
// flag keeps the first build from registering each handler twice.
void StartScreen::addListeners() {
    if (_listening)
        return;
    platform::EventDispatcher* bus = Context::dispatcher();
    bus->addEventListener(ScreenEvent::RESIZE, this, &StartScreen::onResize);
    bus->addEventListener(UserEvent::LOCALE_CHANGE, this, &StartScreen::onLocaleChange);
    bus->addEventListener(UserEvent::USER_LOGOUT, this, &StartScreen::onUserLogout);
    bus->addEventListener(AppleSignInManagerEvent::ON_APPLE_SIGN_IN_SUCCESS, this,
                          &StartScreen::onAppleSignInSuccess);
    bus->addEventListener(AppleSignInManagerEvent::ON_APPLE_SIGN_IN_FAIL, this,
                          &StartScreen::onAppleSignInFail);
    _listening = true;
}

StartScreen::~StartScreen() {
    removeListeners();
}

// Reached from dispose(), unbuild() and the destructor, in whatever order they come; the flag
// turns repeats into no-ops. The context test covers a screen that outlives the context, when
// there is no dispatcher left to ask.
void StartScreen::removeListeners() {
    if (!_listening || !Context::hasInstance())
        return;
    _listening = false;
    platform::EventDispatcher* bus = Context::dispatcher();
    bus->removeEventListener(ScreenEvent::RESIZE, this, &StartScreen::onResize);
    bus->removeEventListener(UserEvent::LOCALE_CHANGE, this, &StartScreen::onLocaleChange);
    bus->removeEventListener(UserEvent::USER_LOGOUT, this, &StartScreen::onUserLogout);
    bus->removeEventListener(AppleSignInManagerEvent::ON_APPLE_SIGN_IN_SUCCESS, this,
                             &StartScreen::onAppleSignInSuccess);
    bus->removeEventListener(AppleSignInManagerEvent::ON_APPLE_SIGN_IN_FAIL, this,
                             &StartScreen::onAppleSignInFail);
}

void StartScreen::dispose() {
    removeListeners();
    Screen::dispose();
}

Screen::AssetList StartScreen::getRequiredAssets(const platform::Value&) {
    return AssetsMap::getStartAssets();
}

// The same list as getRequiredAssets(), so everything this screen asks for is also offered for
// unloading.
Screen::AssetList StartScreen::getAssetsToUnload() {
    return AssetsMap::getStartAssets();
}

// On mobile the first show leaves the loading progress in view, and the buttons wait for an
// explicit showButtons(). Each later show is a return to a loaded game, so it goes straight to the
// buttons.
void StartScreen::show(const platform::Value& initObj) {
    Screen::show(initObj);
    if (!_created)
        build();
    if (!Context::isMobile())
        return;
    if (_justLaunched)
        _justLaunched = false;
    else
        showButtons();
}

// Has to run before loadingText() names the font in a style. A face that is already registered is
// left alone, so rebuilding the screen does not read the file again.
void StartScreen::registerLoadingFont() {
    if (platform::TextField::hasFont(LOADING_FONT))
        return;
    if (!platform::TtfFont::registerFile(LOADING_FONT, AssetsManager::PACKAGE_PATH + LOADING_FONT_FILE))
        LogUtil::log(LOG, "missing font", LOADING_FONT_FILE);
}

// Both loading texts share this style and its 400 by 56 box; with centred text in a box of fixed
// width, layout() can centre the field whatever the wording.
std::shared_ptr<platform::TextField> StartScreen::loadingText(const std::string& text) {
    TextStyle style =
        TextStyle::createStyle(LOADING_FONT, LOADING_FONT_SIZE, LOADING_TEXT_COLOUR,
                               {{"glowColor", LOADING_GLOW_COLOUR}, {"glowBlur", 6}, {"glowStrength", 4}},
                               "center", false, platform::Rectangle{0, 0, 400, 56});
    auto field = ViewUtil::createTextFieldFromStyle(style);
    field->setText(text);
    field->setTouchable(false);
    return field;
}

// Drops every child so that build() and showButtons() create them afresh, since both decide by
// null pointers. The login switches, _progress and _justLaunched are not reset and carry over to
// the next build.
void StartScreen::unbuild() {
    removeListeners();
    Screen::unbuild();
    _background.reset();
    _loadingBar.reset();
    _loadingLabel.reset();
    _percentage.reset();
    _startGameButton.reset();
    _facebookButton.reset();
    _appleButton.reset();
    _settingsPanel2.reset();
    _buttonsShown = false;
}

// Children are added from back to front: background, bar, then texts. Missing pictures only leave
// out their own part, while the two texts are always created, which lets showButtons() use them
// without a null test.
void StartScreen::build() {
    _created = true;
    addListeners();
    registerLoadingFont();
    if (platform::TexturePtr picture = textureOf("startBackground")) {
        _background = std::make_shared<platform::Image>(picture);
        addChild(_background);
    }
    platform::TexturePtr bar = textureOf("loadingBar");
    platform::TexturePtr meter = textureOf("loadingMeter");
    if (bar && meter) {
        // The meter shows each report at once, as the percentage beside it
        // does: the start-up load ends within a few frames, and a meter
        // easing after it would still stand near empty beside "100%".
        _loadingBar = std::make_shared<LinearProgress>(bar, meter, platform::Point{METER_X, METER_Y}, false);
        // Limits of 0 to 1 match the ratio that updateProgress() passes on, and maxValue() there
        // relies on them.
        _loadingBar->setLimits(0, 1);
        addChild(_loadingBar);
    }
    _loadingLabel = loadingText(LOADING_TEXT);
    addChild(_loadingLabel);
    _percentage = loadingText("0%");
    addChild(_percentage);
    layout();
}

// The clamped ratio is stored even when there is no bar, so progress() stays current; only the
// display is skipped. A bar implies a percentage field, because build() creates both in one pass.
void StartScreen::updateProgress(double ratio) {
    _progress = std::clamp(ratio, 0.0, 1.0);
    if (!_loadingBar)
        return;
    _loadingBar->setValue(_progress);
    // Adding 0.5 before the floor rounds to the nearest whole number: a ratio of 0.126 gives 12.6,
    // then 13.1, and shows "13%".
    const double percent = std::floor(100 * _progress / _loadingBar->maxValue() + 0.5);
    _percentage->setText(std::to_string(static_cast<int>(percent)) + "%");
}

// A player with no completed level leaves before the ad calls, so this path starts neither
// mediation nor the launch ad for a newcomer. For the others, mediation is initialised before the
// map is requested, and the launch trigger is tried after it.
void StartScreen::moveToMap() {
    if (Context::userModel().maxCompletedLevel() == 0) {
        startFirstLevel();
        return;
    }
    Context::adMediationModel().init();
    ScreenEvent change(ScreenEvent::CHANGE_SCREEN, {{"screenName", GameApp::MAP_SCREEN}});
    Context::dispatcher()->dispatchEvent(change);
    if (!SetupMap::DESKTOP_SIMULATOR)
        Context::adsModel().tryAppLaunchTrigger();
}

// The screen change is dispatched before the statistics are recorded. The amounts are the balances
// the user model holds at that moment, so anything that alters coins or cash during the dispatch
// would show up in the records.
void StartScreen::startFirstLevel() {
    ScreenEvent change(ScreenEvent::CHANGE_SCREEN,
                       {{"screenName", GameApp::GAME_SCREEN},
                        {"initObj", {{"level", 1}, {"boosters", platform::Value::array()}}}});
    Context::dispatcher()->dispatchEvent(change);
    StatsController& stats = Context::statsController();
    const UserModel& user = Context::userModel();
    stats.awardStat(UserModel::COINS_CURRENCY, user.coins(), NEW_USER_AWARD,
                    StatsController::STATS_CURRENCY_TYPE_SOFT, false);
    stats.awardStat(UserModel::CASH_CURRENCY, user.cash(), NEW_USER_AWARD,
                    StatsController::STATS_CURRENCY_TYPE_HARD, false);
    stats.sendStatsEvents();
}

// May be called repeatedly, as show() and a logout both do: missing parts are created, existing
// ones only refreshed. The closing layout() must follow the visibility changes, because
// layoutButtons() gives hidden buttons no room.
void StartScreen::showButtons() {
    if (!Context::isMobile())
        return;
    if (!_created)
        build();
    _buttonsShown = true;
    LogUtil::log(LOG, "showButtons");
    _loadingLabel->setVisible(false);
    if (!_startGameButton)
        createButtons();
    // The pointer stays null when Apple sign-in is not available, so the conditions are tested
    // again on each call.
    if (!_appleButton)
        createAppleButton();
    // Asked anew each time, so the button returns after a logout that ends the connection. Below,
    // the button needs both this and the server's switch to be visible.
    const bool facebookOffered = !Context::isFBConnected();
    if (_facebookButton) {
        _facebookButton->setVisible(facebookOffered);
        if (facebookOffered)
            _facebookButton->setLabel(lang("button_facebook"));
    }
    if (_loadingBar)
        _loadingBar->setVisible(false);
    _percentage->setVisible(false);
    if (!_settingsPanel2)
        createSettingsPanel();
    // Read after the buttons exist and before visibility is settled, so the values in the latest
    // reply decide what this call shows.
    readLoginSwitches();
    if (_startGameButton)
        _startGameButton->setVisible(showStartButton);
    if (_facebookButton)
        _facebookButton->setVisible(facebookOffered && showFacebookButton);
    if (_appleButton)
        _appleButton->setVisible(showAppleButton);
    layout();
}

void StartScreen::createButtons() {
    _startGameButton = Button::createButton(
        textureOf("startGameButton"), [this](const Button::Arguments&) { onGuest(); }, std::nullopt,
        std::make_shared<TextStyle>(LayoutManager::askStyle("StartScreen.startGameButton.label")));
    _startGameButton->setLabel(lang("button_missOut"));
    addChild(_startGameButton);
    _facebookButton = Button::createButton(
        textureOf("facebookButton"), [this](const Button::Arguments&) { onFacebook(); }, std::nullopt,
        std::make_shared<TextStyle>(LayoutManager::askStyle("StartScreen.facebookButton.label")));
    // Hidden until showButtons() has weighed the connection and the server's switch.
    _facebookButton->setVisible(false);
    addChild(_facebookButton);
    AssetsManager& assets = Context::assetsManager();
    // The logo and the currency symbol are optional: hasTexture() is asked first, so their absence
    // is neither logged nor an obstacle to the button.
    if (assets.hasTexture("f_logo"))
        Button::addIcon(*_facebookButton, assets.getTexture("f_logo"), "alignLeft-alignMiddle",
                        platform::Point{LOGO_INSET, 0})
            ->setScale(LOGO_SCALE);
    if (assets.hasTexture("fbCurrencySymbol") && LayoutManager::has("StartScreen.fbCurrencySymbol")) {
        auto symbol = std::make_shared<platform::Image>(assets.getTexture("fbCurrencySymbol"));
        LayoutManager::apply(symbol.get(), "StartScreen.fbCurrencySymbol");
        _facebookButton->container()->addChild(symbol);
    }
}

// Creates the button only on iOS, with a service that reports support and with the texture loaded.
// Otherwise _appleButton stays null, which the layout and enabling loops allow for.
void StartScreen::createAppleButton() {
    const PlatformServices& services = Context::platformServices();
    const bool supported = services.appleSignIn && services.appleSignIn->supported();
    AssetsManager& assets = Context::assetsManager();
    if (ViewUtil::getPlatform() != "iOS" || !supported || !assets.hasTexture("apple_btn"))
        return;
    _appleButton =
        Button::createButton(assets.getTexture("apple_btn"), [this](const Button::Arguments&) { onApple(); });
    addChild(_appleButton);
}

// Each sign-in kind the reply names for this platform sets its switch; a kind
// it does not name keeps the last value.
void StartScreen::readLoginSwitches() {
    // Without an object here, all three switches keep their present values; at first that means
    // guest and Facebook on, Apple off.
    const platform::Value& logins = CallsMap::THIRD_PARTY_LOGIN;
    if (!logins.is_object())
        return;
    // A kind counts as named once its group is an object; the entry under the platform's name is
    // then converted to a boolean. With {"guest_login": {"<platform>": false}} only
    // showStartButton changes, to false.
    auto read = [&](const char* kind, bool& target) {
        const platform::Value& group = ObjectUtil::member(logins, kind);
        if (group.is_object())
            target = ObjectUtil::toBoolean(ObjectUtil::member(group, SetupMap::PLATFORM.c_str()));
    };
    read("apple_login", showAppleButton);
    read("facebook_login", showFacebookButton);
    read("guest_login", showStartButton);
}

// Scales the background to cover the stage: first to its height, then up to its width if that
// leaves gaps at the sides. A 1000 by 2000 picture on a 750 by 1600 stage gets 0.8 and x = -25. On
// a 1200 by 1600 stage 0.8 gives only 800 across, so the scale becomes 1.2 and the bottom is
// cropped, as y stays 0.
void StartScreen::layout() {
    const float stageWidth = static_cast<float>(AlignUtil::STAGE_WIDTH);
    const float stageHeight = static_cast<float>(AlignUtil::STAGE_HEIGHT);
    if (_background) {
        // The scale goes back to 1 first because the width and height read below must be the
        // picture's own, not those left by the previous layout.
        _background->setScale(1);
        _background->readjustSize();
        const float width = _background->width(), height = _background->height();
        _scale = height > 0 ? stageHeight / height : 1;
        if (width * _scale < stageWidth)
            _scale = stageWidth / width;
        _background->setScale(static_cast<float>(_scale));
        _background->setX((stageWidth - width * static_cast<float>(_scale)) / 2);
        _background->setY(0);
    }
    // Without a background this is the last scale worked out, or the initial 1.
    const float scale = static_cast<float>(_scale);
    const float barCentre = stageHeight - BAR_FROM_BOTTOM * scale;
    if (_loadingBar) {
        _loadingBar->setScale(scale);
        _loadingBar->setX((stageWidth - _loadingBar->width()) / 2);
        // Puts the point 70 units below the bar's top on barCentre. On a stage 1600 high at scale
        // 0.8, barCentre is 1480 and the bar's y is 1424; the loading label's bottom edge is set
        // to that same 1424.
        _loadingBar->setY(barCentre - (METER_Y + 15) * scale);
    }
    for (platform::TextField* field : {_loadingLabel.get(), _percentage.get()}) {
        if (!field)
            continue;
        // Scale before position, since the width used for centring has to be the scaled one.
        field->setScale(scale);
        field->setX((stageWidth - field->width()) / 2);
    }
    if (_percentage)
        _percentage->setY(barCentre - _percentage->height() / 2);
    if (_loadingLabel)
        _loadingLabel->setY(barCentre - (METER_Y + 15) * scale - _loadingLabel->height());
    layoutButtons();
    layoutSettingsPanel();
}

void StartScreen::createSettingsPanel() {
    _settingsPanel2 = std::make_shared<SettingsPanel2>();
    _settingsPanel2->init();
    addChild(_settingsPanel2);
}

// At the stage's bottom-left corner, at the screen's scale.
void StartScreen::layoutSettingsPanel() {
    if (!_settingsPanel2)
        return;
    const float scale = static_cast<float>(_scale);
    // Must be applied anew on every pass: the lines below multiply x and y in place, so without
    // fresh design values each resize would scale them once more. The design y counts from the
    // stage's bottom, so -100 at scale 0.8 lands 80 above it.
    LayoutManager::apply(_settingsPanel2.get(), "StartScreen.settingsPanel2");
    _settingsPanel2->setScale(scale);
    _settingsPanel2->setX(_settingsPanel2->x() * scale);
    _settingsPanel2->setY(static_cast<float>(AlignUtil::STAGE_HEIGHT) + _settingsPanel2->y() * scale);
}

// Centred near the bottom: the social network's button highest, the guest's
// below it, Apple's lowest.
void StartScreen::layoutButtons() {
    const float stageWidth = static_cast<float>(AlignUtil::STAGE_WIDTH);
    const float scale = static_cast<float>(_scale);
    // Tracks the lower edge for the next button and moves up only past visible ones, so a hidden
    // button leaves no gap. With a height of 1600 and scale 0.8 it starts at 1544; a button 100
    // high gets y = 1444, and the next one's lower edge is 1426.4.
    float bottom = static_cast<float>(AlignUtil::STAGE_HEIGHT) - LOWEST_BUTTON_FROM_BOTTOM * scale;
    for (Button* button : {_appleButton.get(), _startGameButton.get(), _facebookButton.get()}) {
        if (!button || !button->visible())
            continue;
        button->setScale(scale);
        button->setX((stageWidth - button->width()) / 2);
        button->setY(bottom - button->height());
        bottom -= button->height() + BUTTONS_GAP * scale;
    }
}

// The common way on for guests and for a successful Apple sign-in, so both are counted under the
// same funnel step. On a first run the locale panel opens instead of the map, and only there does
// isAppleSignIn matter. START_AS_GUEST is set before the dispatch so that listeners already see
// it.
void StartScreen::onGuest(bool isAppleSignIn) {
    FunnelController::funnel("continuedAsGuest");
    if (!SetupMap::FIRST_RUN) {
        moveToMap();
        return;
    }
    SetupMap::START_AS_GUEST = true;
    OpenPanelEvent panel(OpenPanelEvent::LOCALES_PANEL,
                         {{"initObj", {{"fromStartScreen", true}, {"isAppleSignIn", isAppleSignIn}}}});
    Context::dispatcher()->dispatchEvent(panel);
}

// Only starts the login; nothing here waits for its outcome or moves to another screen.
void StartScreen::onFacebook() {
    // The map is rebuilt for whoever signs in.
    MapScreen::forceCreateChildren = true;
    Context::callsMap().loginUser();
}

// The buttons are disabled first so that a second tap cannot start another sign-in while the
// answer is pending. onAppleSignInFail() enables them again.
void StartScreen::onApple() {
    setButtonsEnabled(false);
    MapScreen::forceCreateChildren = true;
    AppleSignInManager& apple = AppleSignInManager::instance();
    // An identity already held gets no answer from the service: go on as a
    // sign-in that succeeded.
    if (apple.isAppleAuthenticated()) {
        onGuest(true);
        return;
    }
    apple.loginUserApple();
}

void StartScreen::setButtonsEnabled(bool enabled) {
    for (Button* button : {_startGameButton.get(), _facebookButton.get(), _appleButton.get()})
        if (button)
            button->setIsEnabled(enabled);
}

// A resize can arrive between construction and the first build, when there is nothing to place.
void StartScreen::onResize(platform::Event&) {
    if (_created)
        layout();
}

void StartScreen::onLocaleChange(platform::Event&) {
    if (_startGameButton)
        _startGameButton->setLabel(lang("button_play"));
    if (_facebookButton)
        _facebookButton->setLabel(lang("button_facebook"));
    if (_appleButton)
        _appleButton->setLabel(APPLE_LABEL);
}

// Outside mobile showButtons() returns at once, so a logout changes nothing here. On mobile it
// also builds the screen if that has not happened yet.
void StartScreen::onUserLogout(platform::Event&) {
    showButtons();
}

void StartScreen::onAppleSignInSuccess(platform::Event&) {
    // The platform's sign-in sheet has closed by the time its answer comes.
    onGuest(true);
}

void StartScreen::onAppleSignInFail(platform::Event&) {
    setButtonsEnabled(true);
}

}  // namespace dromly
