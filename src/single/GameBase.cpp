/*
 * Runs the application shell around the display framework: it sets up the native stage, sizes the
 * virtual stage, shows the splash and reacts to suspension, network changes and uncaught errors.
 * init() builds the renderer, hooks the listeners and then resizes once by hand; the first GPU
 * context starts rendering, and START_APP takes the splash down. Several handlers ask
 * Context::hasInstance() first, because native events can arrive while there is no locator. Timers
 * and the start-up reply hold a reference to _lifetime, which the destructor ends before anything
 * else.
 */
#include "single/GameBase.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "core/events/ScreenEvent.h"
#include "core/managers/PopUpManager.h"
#include "core/managers/ScreensManager.h"
#include "core/managers/SoundsManager.h"
#include "core/service/ServiceCaller.h"
#include "core/utils/AlignUtil.h"
#include "core/utils/LogUtil.h"
#include "core/utils/ObjectUtil.h"
#include "core/utils/ViewUtil.h"
#include "platform/clock/Clock.h"
#include "platform/display/DisplayFramework.h"
#include "platform/display/Event.h"
#include "platform/display/EventDispatcher.h"
#include "platform/display/NativeStage.h"
#include "platform/native/SocialNetwork.h"
#include "platform/tween/Tweener.h"
#include "single/Context.h"
#include "single/controller/CallsMap.h"
#include "single/controller/FunnelController.h"
#include "single/controller/SetupMap.h"
#include "single/managers/AppleSignInManager.h"
#include "single/managers/PushNotificationsManager.h"
#include "single/model/DailyBonusModel.h"
#include "single/model/ProductsModel.h"
#include "single/model/UserModel.h"
#include "single/view/GameApp.h"
#include "single/view/panels/GiftsPanel.h"
#include "single/view/screens/MapScreen.h"

namespace dromly {

namespace {

// How long the display root stays hidden after a resize on Android.
constexpr double ANDROID_RESIZE_HIDE_MS = 2000;

std::string demangled(const std::type_info& type) {
    int status = 0;
    // The demangler returns a buffer from malloc, hence std::free as the deleter. When it fails,
    // the raw type name is used instead, so a report still carries some name.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? name.get() : type.name();
}

bool onAndroid() {
    return ViewUtil::getPlatform() == ViewUtil::ANDROID_SYSTEM;
}

}  // namespace

GameBase::GameBase(platform::Clock& clock, platform::Device& device, platform::NativeStage& nativeStage,
                   PlatformServices services)
    : _clock(clock),
      _device(device),
      _nativeStage(nativeStage),
      _services(std::move(services)),
      // Made before the framework joins the clock, so tweens move before the
      // display tree advances on each frame.
      _tweener(std::make_unique<platform::Tweener>(clock)) {
    // The source holds the device by reference, so the device must outlive this object; the
    // destructor takes the source away again.
    ViewUtil::setDeviceFactsSource([&device] { return device.facts(); });
}

GameBase::~GameBase() {
    // Ended first, so that a timer or server reply still under way finds the reference dead and
    // does not call into a half-destroyed object.
    _lifetime.end();
    _exitTimeout.cancel();
    // This handler and the next capture this, so they must be gone before the members are.
    _device.setLifecycleHandler(nullptr);
    _device.setNetworkHandler(nullptr);
    if (SetupMap::LOG_ERRORS_REMOTELY)
        platform::EventDispatcher::setUncaughtErrorHandler(nullptr);
    // START_APP may have been unhooked by onStart already. The resize listener has to go before
    // the renderer does, because resizing uses the renderer.
    _nativeStage.removeEventListener(START_APP, this, &GameBase::onStart);
    _nativeStage.removeEventListener(EXIT_APP, this, &GameBase::onExitApp);
    _nativeStage.removeEventListener(platform::Event::RESIZE, this, &GameBase::onNativeResize);
    _renderer.reset();
    // The locator went with the framework; nothing asks these any more.
    LogUtil::setRemotePost(nullptr);
    // What the player was asked holds until the application ends.
    PushNotificationsManager::resetForNextRun();
    AppleSignInManager::resetForNextRun();
    ViewUtil::setDeviceFactsSource(nullptr);
}

void GameBase::init() {
    bool mobile = Context::isMobile();
    _nativeStage.setScaleMode(platform::NativeStage::NO_SCALE);
    _nativeStage.setAlign(platform::NativeStage::TOP_LEFT);
    _nativeStage.setColor(mobile ? 0x000000 : 0xFFFFFF);
    _nativeStage.setFrameRate(platform::Clock::FRAMES_PER_SECOND);

    SetupMap::basicSetup();
    // Error reports reach the logging endpoint through the server caller.
    LogUtil::setRemotePost([](const std::string& url, const platform::Value& form) {
        ServiceCaller::call(url, nullptr, nullptr, form);
    });

    if (SetupMap::LOG_ERRORS_REMOTELY)
        platform::EventDispatcher::setUncaughtErrorHandler(
            [this](const std::string& what) { errorsHandler(what); });

    // Comes before the first resize because it sets SetupMap::PLATFORM, which resizeMobile() reads
    // to choose its way of sizing.
    if (mobile)
        subscribeMobile();

    // From here until hidePreloading() the splash may be shown. The web shows it at once; on
    // mobile the first successful resize below does it.
    _preloadingNeeded = true;
    if (!mobile)
        showPreloading();

    // A provisional viewport, because the framework wants one when it is made; onResize() replaces
    // it before init() ends.
    _viewPort = platform::Rectangle(0, 0, static_cast<float>(_nativeStage.stageWidth()),
                                    static_cast<float>(_nativeStage.stageHeight()));
    // The root is made by this factory when the framework calls it, not here. That is why the code
    // below tests root() for null.
    _renderer = std::make_unique<platform::DisplayFramework>(
        _clock, [this] { return std::make_shared<GameApp>(*this); }, _viewPort);
    // Lost contexts are survived on the web and on Android only.
    _renderer->setHandleLostContext(!mobile || onAndroid());
    _renderer->setMultitouchEnabled(mobile);
    _renderer->stage().setColor(_nativeStage.color());
    if (SetupMap::LOG_ERRORS_REMOTELY)
        _renderer->setErrorHandler([this](std::exception_ptr error) { errorsHandler(error); });
    // Rendering does not start in init(): it waits for the first GPU context, which
    // onRendererReady() handles.
    _renderer->stage().addEventListener(platform::Event::CONTEXT3D_CREATE, this, &GameBase::onRendererReady);

    _nativeStage.addEventListener(START_APP, this, &GameBase::onStart);
    _nativeStage.addEventListener(EXIT_APP, this, &GameBase::onExitApp);
    _nativeStage.addEventListener(platform::Event::RESIZE, this, &GameBase::onNativeResize);

    // The listener reports only later changes, so the first layout is made by hand. It needs the
    // renderer, which therefore has to exist by now.
    onResize();
    FunnelController::funnel(FunnelController::FUNNEL_INIT_RENDERER);
}

void GameBase::subscribeMobile() {
    if (_device.displayControlSupported())
        _device.setImmersive(true);
    // A manufacturer that matches neither system leaves SetupMap::PLATFORM as it was.
    DeviceInfoVO info = ViewUtil::getMobileDeviceInfo();
    if (info.manufacturer() == ViewUtil::APPLE_SYSTEM)
        SetupMap::PLATFORM = ViewUtil::IOS_SYSTEM;
    else if (info.manufacturer() == ViewUtil::ANDROID_SYSTEM)
        SetupMap::PLATFORM = ViewUtil::ANDROID_SYSTEM;
    if (_device.networkInfoSupported())
        _device.setNetworkHandler([this](bool reachable) { onNetworkChanged(reachable); });
    _device.setLifecycleHandler([this](platform::LifecycleEvent event) { onLifecycle(event); });
    _device.setKeepAwake(true);
}

// Resize ---------------------------------------------------------------------

void GameBase::onNativeResize(platform::Event&) {
    onResize();
}

// The mobile build derives its stage from the shape of the screen, the web build from the
// configured sizes and the full-screen state.
void GameBase::onResize() {
    if (Context::isMobile())
        resizeMobile();
    else
        resizeWeb();
}

void GameBase::resizeMobile() {
    int viewWidth, viewHeight, stageWidth, stageHeight;
    if (SetupMap::PLATFORM == ViewUtil::IOS_SYSTEM) {
        // The smaller side is taken as the width, so the layout is portrait however the device is
        // held when the event comes.
        viewWidth = std::min(_nativeStage.fullScreenWidth(), _nativeStage.fullScreenHeight());
        viewHeight = std::max(_nativeStage.fullScreenWidth(), _nativeStage.fullScreenHeight());
        // No usable size yet: leaving here avoids a division by zero and keeps the previous
        // layout.
        if (viewWidth <= 0)
            return;
        stageWidth = SetupMap::STAGE_WIDTH_MOBILE_PORTRAIT;
        // The stage width is fixed and the height follows the screen. With a stage width of 640, a
        // 750 by 1334 screen gives 640 * 1334 / 750, cut to 1138.
        stageHeight = static_cast<int>(static_cast<double>(stageWidth) * viewHeight / viewWidth);
    } else {
        viewWidth = std::min(_nativeStage.stageWidth(), _nativeStage.stageHeight());
        viewHeight = std::max(_nativeStage.stageWidth(), _nativeStage.stageHeight());
        if (viewWidth <= 0)
            return;
        double ratio = static_cast<double>(viewHeight) / viewWidth;
        // Here the height leads, and it grows for screens slimmer than the configured shape so
        // that the width does not shrink below STAGE_WIDTH_WEB. With a width of 600 and a height
        // of 900, a 1080 by 2160 screen has a ratio of 2, above 1.5, so the height becomes 1200
        // and the width 600. A 1000 by 1250 screen keeps 900 and gets a width of 720. The raised
        // height is static and stays for later resizes.
        if (ratio > static_cast<double>(SetupMap::STAGE_HEIGHT_MOBILE_LANDSCAPE) / SetupMap::STAGE_WIDTH_WEB)
            SetupMap::STAGE_HEIGHT_MOBILE_LANDSCAPE = static_cast<int>(SetupMap::STAGE_WIDTH_WEB * ratio);
        stageHeight = SetupMap::STAGE_HEIGHT_MOBILE_LANDSCAPE;
        stageWidth = static_cast<int>(static_cast<double>(stageHeight) * viewWidth / viewHeight);
    }
    applyStage(stageWidth, stageHeight,
               platform::Rectangle(0, 0, static_cast<float>(viewWidth), static_cast<float>(viewHeight)));
    // On Android the root is hidden for a while in place of the resize event; elsewhere listeners
    // are told at once.
    if (onAndroid())
        hideRootFor(ANDROID_RESIZE_HIDE_MS);
    else
        dispatchResize();
    // Does nothing once the splash has been taken down, so later resizes do not bring it back.
    showPreloading();
}

void GameBase::resizeWeb() {
    platform::Rectangle view;
    int stageWidth, stageHeight;
    bool full = _nativeStage.fullScreen();
    if (full) {
        int fullWidth = _nativeStage.fullScreenWidth();
        int viewHeight = _nativeStage.fullScreenHeight();
        const platform::Stage& current = _renderer->stage();
        if (viewHeight <= 0 || current.stageHeight() <= 0)
            return;
        // In full screen the view takes the whole height and keeps the current stage's
        // proportions. A stage of 800 by 600 on a 1920 by 1080 screen gives a view 1440 wide,
        // placed at x 240. With STAGE_WIDTH_WEB at 0 the view spans the full width and no room is
        // left for side bars.
        int viewWidth = SetupMap::STAGE_WIDTH_WEB == 0
                            ? fullWidth
                            : static_cast<int>(static_cast<double>(viewHeight) * current.stageWidth() /
                                               current.stageHeight());
        stageHeight = SetupMap::STAGE_HEIGHT_WEB;
        stageWidth = static_cast<int>(static_cast<double>(stageHeight) * viewWidth / viewHeight);
        int viewX = (fullWidth - viewWidth) / 2;
        view = platform::Rectangle(static_cast<float>(viewX), 0, static_cast<float>(viewWidth),
                                   static_cast<float>(viewHeight));
    } else {
        view = platform::Rectangle(0, 0, static_cast<float>(_nativeStage.stageWidth()),
                                   static_cast<float>(_nativeStage.stageHeight()));
        // A configured width of 0 means "follow the window"; the height comes from the settings
        // either way.
        stageWidth = SetupMap::STAGE_WIDTH_WEB == 0 ? _nativeStage.stageWidth() : SetupMap::STAGE_WIDTH_WEB;
        stageHeight = SetupMap::STAGE_HEIGHT_WEB;
    }
    applyStage(stageWidth, stageHeight, view);
    if (full)
        showSideBars(static_cast<int>(view.x), static_cast<int>(view.height));
    else
        hideSideBars();
    // Sent last, so that listeners laying themselves out already see the new stage size and
    // viewport.
    dispatchResize();
}

// Keeps three holders of the size in step: the renderer's stage, AlignUtil and the viewport.
// Changing one of them alone would make alignment and drawing disagree.
void GameBase::applyStage(int stageWidth, int stageHeight, const platform::Rectangle& viewPort) {
    _renderer->stage().setStageSize(static_cast<float>(stageWidth), static_cast<float>(stageHeight));
    AlignUtil::setStageSize(stageWidth, stageHeight);
    _viewPort = viewPort;
    _renderer->setViewPort(viewPort);
}

void GameBase::hideRootFor(double ms) {
    platform::DisplayObject* root = _renderer->root();
    if (!root)
        return;
    root->setVisible(false);
    // Each resize shows the root again on its own schedule.
    _clock.callLater(
        ms,
        [this] {
            // The root is fetched again when the timer fires, because the one hidden earlier may
            // be gone by then.
            if (platform::DisplayObject* shown = _renderer->root())
                shown->setVisible(true);
        },
        _lifetime.ref());
}

void GameBase::dispatchResize() {
    // Without a locator dispatcher() is null, and the call below would go through it.
    if (!Context::hasInstance())
        return;
    ScreenEvent event(ScreenEvent::RESIZE);
    Context::dispatcher()->dispatchEvent(event);
}

void GameBase::showSideBars(int width, int height) {
    if (width == 0 || height == 0)
        return;
    // Takes the previous pair off first, so repeated full-screen resizes do not stack bars.
    hideSideBars();
    _leftBar = std::make_shared<platform::NativeOverlay>("LeftSideBar", 1.0f, 1.0f);
    _leftBar->setWidth(static_cast<float>(width));
    _leftBar->setHeight(static_cast<float>(height));
    _rightBar = std::make_shared<platform::NativeOverlay>("RightSideBar", 1.0f, 1.0f);
    // The right bar starts one pixel earlier and is one wider than the left, to cover the pixel
    // lost when the margin is halved. On a screen 1921 wide with a view of 1440 the margin is 481
    // / 2 = 240, the view ends at 1680, and the bar covers 1680 to 1921.
    _rightBar->setX(static_cast<float>(_nativeStage.fullScreenWidth() - width - 1));
    _rightBar->setWidth(static_cast<float>(width + 1));
    _rightBar->setHeight(static_cast<float>(height));
    _nativeStage.addChild(_leftBar);
    _nativeStage.addChild(_rightBar);
}

void GameBase::hideSideBars() {
    _nativeStage.removeChild(_leftBar);
    _nativeStage.removeChild(_rightBar);
    _leftBar.reset();
    _rightBar.reset();
}

// Splash -----------------------------------------------------------------------

void GameBase::showPreloading() {
    if (!_preloadingNeeded)
        return;
    // Made once and centred on the stage size of that moment; later calls reuse the overlay
    // without moving it.
    if (!_preloading) {
        _preloading = std::make_shared<platform::NativeOverlay>("Preloading", 1.0f, 1.0f);
        _preloading->setX(_nativeStage.stageWidth() / 2.0f);
        _preloading->setY(_nativeStage.stageHeight() / 2.0f);
    }
    _nativeStage.addChild(_preloading);
}

void GameBase::hidePreloading() {
    if (_preloading)
        _nativeStage.removeChild(_preloading);
    _preloading.reset();
    // Clearing the flag makes this final, since showPreloading() returns early from now on.
    _preloadingNeeded = false;
}

// False as well before init() has made the renderer.
bool GameBase::renderingRuns() const {
    return _renderer && _renderer->isStarted();
}

void GameBase::onStart(platform::Event&) {
    // The splash goes once per run, so the listener is dropped on its first event.
    _nativeStage.removeEventListener(START_APP, this, &GameBase::onStart);
    hidePreloading();
}

// GPU context ------------------------------------------------------------------

void GameBase::onRendererReady(platform::Event&) {
    _renderer->start();
    platform::Stage& stage = _renderer->stage();
    // The same event means two things: the first context is the start, and a later one means the
    // old context was lost and made anew. Swapping the listeners here sends those later ones to
    // onContextLoss().
    stage.removeEventListener(platform::Event::CONTEXT3D_CREATE, this, &GameBase::onRendererReady);
    stage.addEventListener(platform::Event::CONTEXT3D_CREATE, this, &GameBase::onContextLoss);
}

void GameBase::onContextLoss(platform::Event&) {
    if (platform::DisplayObject* root = _renderer->root())
        root->setVisible(false);
}

// Suspension and exit -----------------------------------------------------------

void GameBase::onLifecycle(platform::LifecycleEvent event) {
    switch (event) {
        case platform::LifecycleEvent::Activate:
            onActivate();
            break;
        case platform::LifecycleEvent::Deactivate:
            onDeactivate();
            break;
        case platform::LifecycleEvent::Exiting:
            onExit();
            break;
    }
}

void GameBase::onDeactivate() {
    // Once the player has been asked about notifications, the answer (and
    // the registration after it) must reach a game that is away.
    if (PushNotificationsManager::isAskedForPermissions)
        _device.setBackgroundExecution(true);
    _renderer->stop();
    // The application can be sent away before the locator exists; then there is no sound or player
    // timer to stop.
    if (Context::hasInstance()) {
        Context::soundsManager().muteSound(true);
        Context::userModel().stopActiveTimer();
    }
    // A second deactivation without an activation between restarts the countdown instead of
    // leaving two timers running.
    _exitTimeout.cancel();
    // The setting is in seconds and the clock takes milliseconds: 300 becomes 300000. Unless
    // onActivate() cancels it in time, the application quits.
    _exitTimeout = _clock.callLater(
        static_cast<double>(SetupMap::MAX_APP_SUSPENDED_TIME) * 1000.0, [this] { exit(); }, _lifetime.ref());
}

void GameBase::onActivate() {
    _device.setBackgroundExecution(false);
    _renderer->start();
    if (Context::hasInstance())
        Context::soundsManager().muteSound(false);
    _exitTimeout.cancel();
}

void GameBase::onExit() {
    _renderer->stop();
    // On iOS rendering is only stopped; elsewhere the renderer's resources are given up too.
    if (ViewUtil::getPlatform() != ViewUtil::IOS_SYSTEM)
        _renderer->dispose();
}

void GameBase::onExitApp(platform::Event&) {
    exit();
}

// Reached from the EXIT_APP event and from the suspension timeout. Both ways in are closed before
// the device is told to quit, so the request is made once.
void GameBase::exit() {
    _nativeStage.removeEventListener(EXIT_APP, this, &GameBase::onExitApp);
    _exitTimeout.cancel();
    _device.exit();
}

// Network ------------------------------------------------------------------------

void GameBase::onNetworkChanged(bool reachable) {
    if (!Context::hasInstance())
        return;
    // The map's offline icon follows the network both ways; the gifts panel
    // has nothing to show without it.
    if (Context::screensManager().currentScreenName() == GameApp::MAP_SCREEN) {
        // The screen's name may match while the screen object is not there, so the pointer is
        // tested too.
        if (MapScreen* map = Context::root().mapScreen())
            map->updateButtons();
        if (!reachable)
            if (auto gifts = Context::popUpManager().getPanel<GiftsPanel>())
                gifts->close();
    }
    // What follows needs a network, a known player and a game whose configuration has arrived;
    // before that there is nothing to catch up on.
    if (!reachable || Context::isUnidentified() || Context::config().is_null())
        return;
    // A game started offline has no daily bonus and no store yet: the
    // start-up reply brings them.
    if (!Context::dailyBonusModel().loaded() || Context::productsModel().products().empty()) {
        // The callback takes its own reference to the lifetime and asks it before using this,
        // because the reply may come after the shell is gone.
        platform::LifetimeRef alive = _lifetime.ref();
        Context::callsMap().initGame({[this, alive](const platform::Value& reply) {
                                         if (alive.alive())
                                             onInitEndpoint(reply);
                                     }},
                                     {[] {}});
    } else {
        // With bonus and products present only the social part is left to do. In the other branch
        // onInitEndpoint() does it once the reply is in.
        loadSocialData();
    }
    // Calls made while offline go out as soon as the network is back.
    ServiceCaller& caller = Context::serviceCaller();
    // Runs without waiting for the start-up reply requested above.
    if (caller.hasCallsInQueue())
        caller.executePostCalls();
}

void GameBase::onInitEndpoint(const platform::Value& reply) {
    // The shell can be alive while the locator has already gone, so the lifetime check in the
    // callback is not enough.
    if (!Context::hasInstance())
        return;
    SetupMap::loadSocialRecords(reply);
    SetupMap::applySocialSwitches(ObjectUtil::member(reply, "config"));
    SetupMap::loadCrossPromotion(reply);
    // The products are loaded before loadSocialData() runs, as that asks the same model whether
    // prices are still needed.
    Context::productsModel().loadProducts(ObjectUtil::member(reply, "products"));
    Context::dailyBonusModel().loadDailyBonus(ObjectUtil::member(reply, "dailyBonus"));
    loadSocialData();
}

// A social-network session the game does not hold yet (it came back with
// the network) signs the player in; a store that has no prices yet is asked
// for them.
void GameBase::loadSocialData() {
    CallsMap& calls = Context::callsMap();
    platform::SocialNetwork* social = calls.socialNetwork();
    // The pointer is tested first, as there may be no social network at all. isFBConnected() keeps
    // a player who already holds a token from being signed in again.
    if (social && calls.isFacebookAuthenticated() && !Context::isFBConnected()) {
        auto token = social->currentToken();
        calls.doLogin(token->userId, token->token);
    }
    ProductsModel& store = Context::productsModel();
    // The pending check matters when the network flickers: a second return of the connection must
    // not ask for the prices twice.
    if (!store.productsLoaded() && !store.productsPending())
        store.loadMobileProducts();
}

// Uncaught errors -----------------------------------------------------------------

void GameBase::errorsHandler(std::exception_ptr error) {
    try {
        // An exception_ptr cannot be inspected directly; rethrowing it lets the catch clauses sort
        // it by type.
        std::rethrow_exception(error);
    } catch (const platform::Event& event) {
        report({{"type", "Uncaught ErrorEvent"}, {"event", event.type()}});
    } catch (const std::exception& e) {
        // typeid on the reference gives the real type of the thrown object, so a std::out_of_range
        // is reported under its own name and not as std::exception.
        report(
            {{"type", "Uncaught Error"}, {"name", demangled(typeid(e))}, {"error", e.what()}, {"stack", ""}});
    } catch (...) {
        // Not an error object: nothing to report.
    }
}

// Only the message text reaches this overload, so the report carries the general name "Error" in
// place of a type.
void GameBase::errorsHandler(const std::string& what) {
    report({{"type", "Uncaught Error"}, {"name", "Error"}, {"error", what}, {"stack", ""}});
}

void GameBase::report(const platform::Value& report) {
    // Keeps the latest report only; each new error replaces the one before.
    _lastErrorReport = report;
    // With DEBUG on, the error is also shown as the runtime would show it.
    if (SetupMap::DEBUG)
        LogUtil::log("Uncaught error", report);
    // Sends nothing until the start-up reply has named the logging endpoint.
    LogUtil::logRemotely(report);
}

}  // namespace dromly
