/*
 * Builds the level map, lays bars, buttons and the settings panel over it, and keeps them in step
 * with the player's state, the stage size and the event bus. show() drives it: it builds the
 * children while _created is false, subscribes, refreshes map and buttons, and schedules a delayed
 * load of the map animations. Bus events lead back into updateButtons() or layoutChildren(), and a
 * locale change into a release followed by show(). The map sheet has to exist before listen(true)
 * and before the scroller is made, since both use it. releaseChildren() clears _created, which is
 * what makes the next show() build again.
 */
#include "single/view/screens/MapScreen.h"

#include <algorithm>
#include <utility>

#include "core/events/ScreenEvent.h"
#include "core/managers/AssetsManager.h"
#include "core/managers/LangManager.h"
#include "core/managers/LayoutManager.h"
#include "core/ui/Group.h"
#include "core/utils/AlignUtil.h"
#include "core/utils/LogUtil.h"
#include "core/vos/GenericVO.h"
#include "platform/display/EventDispatcher.h"
#include "platform/display/KeyboardEvent.h"
#include "platform/display/Stage.h"
#include "platform/tween/Tweener.h"
#include "single/Context.h"
#include "single/controller/AssetsMap.h"
#include "single/controller/AutoPopController.h"
#include "single/controller/CallsMap.h"
#include "single/controller/FunnelController.h"
#include "single/controller/SetupMap.h"
#include "single/events/CrossPromoEvent.h"
#include "single/events/GameEvent.h"
#include "single/events/MapEvent.h"
#include "single/events/OpenAlertEvent.h"
#include "single/events/ProductEvent.h"
#include "single/events/SlotsEvent.h"
#include "single/events/UserEvent.h"
#include "single/model/EndGameLoopModel.h"
#include "single/model/HelpersModel.h"
#include "single/model/LevelsModel.h"
#include "single/model/TutorialsModel.h"
#include "single/model/UserModel.h"
#include "single/view/GameApp.h"
#include "single/view/alerts/ServerErrorAlert.h"
#include "single/view/bars/AdCoinsBar.h"
#include "single/view/bars/AdLivesBar.h"
#include "single/view/bars/ButtonsBar.h"
#include "single/view/bars/CashBar.h"
#include "single/view/bars/CoinsBar.h"
#include "single/view/bars/EglButtonBar.h"
#include "single/view/bars/ExperienceBar.h"
#include "single/view/bars/LivesBar.h"
#include "single/view/bars/PermanentHelper.h"
#include "single/view/bars/SpecialSaleBar.h"
#include "single/view/bars/TotalScoreBar.h"
#include "single/view/components/map/LevelThumbnail.h"
#include "single/view/components/map/Map3.h"
#include "single/view/components/map/MapScroller.h"
#include "single/view/panels/PanelParts.h"
#include "single/view/panels/SettingsPanel2.h"

namespace dromly {

namespace {

const std::string LOG = "MapScreen";

// Takes the index of the last entry as the highest level number, so a list of 101 entries gives
// 100. The empty check comes first because size() is unsigned, and subtracting 1 from zero would
// wrap round.
int32_t highestLevelNumber() {
    const auto& levels = Context::levelsModel().levels();
    return levels.empty() ? 0 : static_cast<int32_t>(levels.size()) - 1;
}

// A value that is not an object gives a default-constructed point instead of being decoded, so the
// map event handlers can pass on whatever the event carries.
platform::Point pointOf(const platform::Value& point) {
    return point.is_object() ? FieldCodec<platform::Point>::store(point, {}) : platform::Point{};
}

// As far from the right edge as on the design's stage.
void keepFromTheRightEdge(platform::DisplayObject& part, const char* layoutKey) {
    // With a design 1000 wide, a layout x of 900 and a stage 1200 wide, the part lands at 1200 -
    // (1000 - 900) = 1100. The x is worked out from the layout, not from the part's present place,
    // so repeated layouts do not make it drift.
    const float designWidth = LayoutManager::getDefaultLayoutSize().x;
    part.setX(static_cast<float>(AlignUtil::STAGE_WIDTH) -
              (designWidth - LayoutManager::askPoint(layoutKey).x));
}

}  // namespace

MapScreen::~MapScreen() {
    // Unsubscribing goes through Context, which may already be gone when the screen is destroyed
    // at shutdown. After dispose() has unsubscribed, _listening is false and this does nothing.
    if (_listening && Context::hasInstance())
        listen(false);
}

// Showing -------------------------------------------------------------------------

void MapScreen::show(const platform::Value& initObj) {
    Screen::show(initObj);
    UserModel& user = Context::userModel();
    // 0 is taken as no level chosen yet. The level has to be set before the children are built,
    // because layoutChildren() positions the sheet by the map's current level.
    if (user.currentLevel() == 0)
        user.setCurrentLevel(launchLevel());
    // The flag is static and serves one rebuild, so it is cleared here. releaseChildren() resets
    // _created, which sends control into the build just below.
    if (forceCreateChildren) {
        forceCreateChildren = false;
        releaseChildren();
    }
    if (!_created) {
        createChildren();
        // Comes after the build because listen() also subscribes to the map sheet, which
        // createMap() has just made. A rebuild makes a new sheet, so this has to run after each
        // one.
        listen(true);
    }
    Context::endGameLoopModel().setIsMapActive(true);
    LevelThumbnail::registerContextLossHandler(true);
    _mapSheet->setScrollEnabled(true);
    _map->updateMap(false, true);
    // After updateMap(), so that the thumb is refreshed from the map as it now stands.
    if (_mapScroller)
        _mapScroller->updateThumb();
    updateButtons();
    AutoPopController::showAutoPopElements();
    SetupMap::FIRST_RUN = false;
    FunnelController::funnel("changedToMapScreen");
    // A second show within the delay cancels the first timer, so the loads do not pile up.
    if (_creaturesLoad)
        _creaturesLoad->kill();
    // The timer is tied to lifetime() because its callback captures this, and the screen may be
    // gone before the delay has run out.
    _creaturesLoad = Context::tweener().delayedCall(
        CREATURES_DELAY, [this] { loadCreatures(); }, nullptr, lifetime());
}

int32_t MapScreen::launchLevel() {
    // Capped for a player who has finished everything: with 100 as the highest number, a next
    // level of 101 gives 100. While no levels are loaded the cap is 0, the same value show() reads
    // as no level chosen.
    return std::min(Context::userModel().nextLevel(), highestLevelNumber());
}

void MapScreen::showLaunchLevel() {
    // The model is set even when no map is built; the marker then has nothing to move, and the
    // next show() picks the level up from the model.
    Context::userModel().setCurrentLevel(launchLevel());
    if (_map)
        _map->moveMarkerTo(Context::userModel().currentLevel());
}

void MapScreen::loadCreatures() {
    AssetList assets = AssetsMap::getMapAssets();
    const AssetList creatures = AssetsMap::getMapAnimations();
    assets.insert(assets.end(), creatures.begin(), creatures.end());
    // Loading may finish after the screen is destroyed or while its children are released. The
    // lifetime token is tested first, since reading _map on a destroyed screen would be undefined
    // behaviour. If the map was rebuilt meanwhile, the new one is updated.
    Context::assetsManager().loadAssets(assets, [this, alive = lifetime()] {
        if (alive.alive() && _map)
            _map->updateMapAnimations();
    });
}

void MapScreen::hide() {
    // The null checks let hide() run when nothing is built. The active flag, the context loss
    // handler and the sheet's scrolling are the counterparts of what show() turns on, so a change
    // to one side needs the same on the other.
    if (_map)
        _map->closeAllLevelTooltips();
    if (_mapSheet)
        _mapSheet->setScrollEnabled(false);
    Context::endGameLoopModel().setIsMapActive(false);
    LevelThumbnail::registerContextLossHandler(false);
    AutoPopController::clearJustLaunched();
}

Screen::AssetList MapScreen::getRequiredAssets(const platform::Value&) {
    AssetList assets = AssetsMap::getCommonAssets();
    // The atlases are picked for the launch level, not the current one, so the levels and the
    // player's records have to be in the models before this is asked. The animations are left out
    // here and loaded later by loadCreatures().
    const int32_t level = launchLevel();
    const AssetList map = AssetsMap::getMinimalMapAtlases(level);
    assets.insert(assets.end(), map.begin(), map.end());
    if (Context::endGameLoopModel().isAvailable()) {
        const AssetList loop = AssetsMap::getEGLAssets();
        assets.insert(assets.end(), loop.begin(), loop.end());
    }
    return assets;
}

// Building ------------------------------------------------------------------------

void MapScreen::createChildren() {
    // First, so that the map lies at the bottom of the display list and the bars added after it
    // are drawn on top.
    createMap();
    if (ENABLE_COINS) {
        _coinsBar = placeBar(std::make_shared<CoinsBar>(), "MapScreen.coinsBar");
        _adCoinsBar = placeBar(std::make_shared<AdCoinsBar>(), "MapScreen.adCoinsBar");
    }
    if (ENABLE_DEAL)
        _specialSaleBar = placeBar(std::make_shared<SpecialSaleBar>(), "MapScreen.specialSaleBar");
    _adLivesBar = placeBar(std::make_shared<AdLivesBar>(), "MapScreen.adLivesBar");
    _buttonsBar = placeBar(std::make_shared<ButtonsBar>(), "MapScreen.buttonsBar");
    _livesBar = placeBar(std::make_shared<LivesBar>(), "MapScreen.livesBar");
    createSwitchedBars();
    createMapAdButton();
    if (Context::isMobile())
        createMobileButtons();
    // Before layoutChildren(), because fitButtonsColumn() measures the settings button to find how
    // far down the buttons column may reach.
    createSettingsPanel();
    layoutChildren();
    _mapScrollingDirection = 0;
    // Set last: updateButtons() and the event handlers that test it do nothing until the build is
    // complete.
    _created = true;
}

void MapScreen::createMap() {
    if (_map)
        _map->dispose();
    // The two refer to each other, so the map is made first, handed to the sheet, and then told
    // which sheet holds it.
    _map = std::make_shared<Map3>();
    _mapSheet = std::make_shared<TouchSheet>(_map, AlignUtil::stageRect(), 0);
    _mapSheet->setLockZoom(true);
    _map->setMapSheet(_mapSheet);
    addChild(_mapSheet);
}

std::shared_ptr<Button> MapScreen::makeButton(const std::string& texture, Button::Action action,
                                              const std::string& label, const std::string& labelStyle) {
    platform::TexturePtr skin = Context::assetsManager().getTexture(texture);
    // A missing texture is logged and the button is still made, with a null skin, so callers can
    // use the returned button without a null check.
    if (!skin)
        LogUtil::log(LOG, "missing texture", texture);
    // Without a label both the text and the style stay unset, and labelStyle is ignored.
    std::optional<std::string> text;
    Button::StyleSource style;
    if (!label.empty()) {
        text = label;
        style = std::make_shared<TextStyle>(LayoutManager::askStyle(labelStyle));
    }
    auto button = Button::createButton(std::move(skin), std::move(action), text, style);
    addChild(button);
    return button;
}

template <class Bar>
std::shared_ptr<Bar> MapScreen::placeBar(std::shared_ptr<Bar> bar, const std::string& layoutKey) {
    // The template's body is in this source file, so a call from another one would not link
    // without an explicit instantiation.
    LayoutManager::apply(bar.get(), layoutKey);
    addChild(bar);
    return bar;
}

void MapScreen::createSwitchedBars() {
    if (ENABLE_CASH)
        _cashBar = placeBar(std::make_shared<CashBar>(), "MapScreen.cashBar");
    if (ENABLE_EXPERIENCE)
        _experienceBar = placeBar(std::make_shared<ExperienceBar>(), "MapScreen.experienceBar");
    if (ENABLE_TOTAL_SCORE)
        _totalScoreBar = placeBar(std::make_shared<TotalScoreBar>(), "MapScreen.totalScoreBar");
    if (ENABLE_MAP_SCROLLER) {
        // Needs the sheet and map from createMap(), so it cannot be moved ahead of that call.
        _mapScroller = placeBar(std::make_shared<MapScroller>(_mapSheet, _map), "MapScreen.mapScroller");
        _mapScroller->setEnabled(true);
    }
    if (ENABLE_PERMANENT_HELPERS)
        createPermanentHelpers();
}

void MapScreen::createPermanentHelpers() {
    _permanentHelpersGroup = std::make_shared<Group>(
        Group::HORIZONTAL_LAYOUT, PanelParts::number("MapScreen.permanentHelpersGroup.gap", 0));
    for (const HelpersModel::HelperPtr& helper : Context::helpersModel().permanentHelpers())
        _permanentHelpersGroup->addChild(std::make_shared<PermanentHelper>(helper));
    addChild(_permanentHelpersGroup);
}

// The cash bar, when switched on, joins the left column under the coins bar.
void MapScreen::makeRoomForCashBar() {
    // Runs before fitButtonsColumn(), which hangs the buttons under the cash bar and so needs its
    // final place.
    if (_cashBar && _coinsBar)
        pushBelow(*_cashBar, *_coinsBar);
}

// The buttons column stands under the balance bars and above the settings
// cog. Where the stage is too short for all of it (a tablet with every button
// shown, the browser's 700 high stage), it shrinks about its top rather than
// cover either.
void MapScreen::fitButtonsColumn() {
    if (!_buttonsBar)
        return;
    // Scale and y go back to their starting values first. Otherwise each call would measure a
    // column already shrunk by the last one, and it could never grow back on a taller stage.
    _buttonsBar->setScale(1);
    _buttonsBar->setY(static_cast<float>(PanelParts::number("MapScreen.buttonsBar.y", _buttonsBar->y())));
    // The last bar that exists wins: the cash bar, else the coins bar, else the lives bar.
    const platform::DisplayObject* above = _livesBar.get();
    for (const platform::DisplayObject* balance : {static_cast<platform::DisplayObject*>(_coinsBar.get()),
                                                   static_cast<platform::DisplayObject*>(_cashBar.get())})
        if (balance)
            above = balance;
    if (above)
        pushBelow(*_buttonsBar, *above);
    if (!_settingsPanel2 || !_settingsPanel2->settingsButton())
        return;
    const platform::Rectangle column = _buttonsBar->getBounds(this);
    const float floor = _settingsPanel2->settingsButton()->getBounds(this).y - COLUMN_GAP;
    if (column.bottom() <= floor || column.height <= 0)
        return;
    // For a column from y 200, 500 high, with the floor at 600, the scale is 400 / 500 = 0.8. With
    // the floor at 400 it would be 0.4 and is raised to MIN_COLUMN_SCALE, 0.5, which also keeps it
    // positive when the floor lies above the column's top. The height check above rules out a
    // division by zero.
    const float scale = std::max(MIN_COLUMN_SCALE, (floor - column.y) / column.height);
    // Scaling works about the bar's origin, which need not be its visible top. With the top at 200
    // and y at 210 the offset is -10; at scale 0.8 it shrinks to -8, so y becomes 208 and the top
    // stays at 200.
    const float topFromOrigin = column.y - _buttonsBar->y();
    _buttonsBar->setScale(scale);
    _buttonsBar->setY(column.y - topFromOrigin * scale);
}

// By what each draws, which may reach beyond its origin.
void MapScreen::pushBelow(platform::DisplayObject& part, const platform::DisplayObject& above) {
    // With the upper part ending at 100 the limit is 104; a part drawn from 90 with its y at 95
    // moves to 95 + 104 - 90 = 109. A part already clear of the limit stays put, so this moves
    // parts down but never up.
    const float limit = above.getBounds(this).bottom() + COLUMN_GAP;
    const float top = part.getBounds(this).y;
    if (top < limit)
        part.setY(part.y() + limit - top);
}

// In the bottom-right corner on a phone or tablet, from the left on the web.
void MapScreen::placePermanentHelpers() {
    if (!_permanentHelpersGroup)
        return;
    // Laid out before its width and height are read below, since both decide where the group goes.
    _permanentHelpersGroup->updateLayout();
    const float x = static_cast<float>(PanelParts::number("MapScreen.permanentHelpersGroup.x", 0));
    const float y = static_cast<float>(PanelParts::number("MapScreen.permanentHelpersGroup.y", 0));
    // On mobile the layout's x is the gap to the right edge: stage 1000, group 200 and x 10 give
    // 790. The layout's y is the gap to the bottom edge on either platform.
    _permanentHelpersGroup->setX(Context::isMobile() ? static_cast<float>(AlignUtil::STAGE_WIDTH) -
                                                           _permanentHelpersGroup->width() - x
                                                     : x);
    _permanentHelpersGroup->setY(static_cast<float>(AlignUtil::STAGE_HEIGHT) -
                                 _permanentHelpersGroup->height() - y);
}

// A rewarded video for coins would play from it; nothing in the game shows it.
void MapScreen::createMapAdButton() {
    _mapAdButton = makeButton("mapAdButton", {}, Context::langManager().getLang("button_mapAd"),
                              "MapScreen.mapAdButton.label");
    LayoutManager::apply(_mapAdButton.get(), "MapScreen.mapAdButton");
    _mapAdButton->setVisible(false);
}

void MapScreen::createMobileButtons() {
    _offlineButton = makeButton("offlineIcon", [this](const Button::Arguments&) { onOfflineButton(); });
    LayoutManager::apply(_offlineButton.get(), "MapScreen.offlineIcon");
    _offlineButton->setVisible(!Context::isOnline());

    Button::Action facebook = [this](const Button::Arguments&) { onFacebookButton(); };
    _fbButton = makeButton("fbButton", facebook);
    LayoutManager::apply(_fbButton.get(), "MapScreen.fbButton");
    // This button and the earn button share one corner. Their conditions differ in
    // isRegisteredGuest(), so the two are not made visible together.
    _fbButton->setVisible(Context::isOnline() && !Context::isFBConnected() && !Context::isRegisteredGuest());
    createFacebookEarnButton(facebook);
}

void MapScreen::createFacebookEarnButton(const Button::Action& action) {
    // The configured bonus is passed to the language lookup to go into the button's label.
    const platform::Value& bonus = Context::configValue("MERGE_GUEST_BONUS");
    _fbEarnButton = makeButton("fbEarnButton", action, Context::langManager().getLang("button_fb", bonus),
                               "MapScreen.fbEarnButton.label");
    LayoutManager::apply(_fbEarnButton.get(), "MapScreen.fbEarnButton");
    _fbEarnButton->setVisible(Context::isOnline() && !Context::isFBConnected() &&
                              Context::isRegisteredGuest());
    PanelParts::dressFacebookButton(*_fbEarnButton, "MapScreen.fbCurrencySymbol", LOG);
}

// A fixed part of the screen, not a pop-up; its cog a little larger than
// on the other screens.
void MapScreen::createSettingsPanel() {
    _settingsPanel2 = std::make_shared<SettingsPanel2>();
    _settingsPanel2->init();
    LayoutManager::position(_settingsPanel2.get(), "MapScreen.settingsPanel2");
    addChild(_settingsPanel2);
    _settingsPanel2->setSettingsButtonScaling(static_cast<float>(SETTINGS_BUTTON_SCALE));
}

void MapScreen::releaseChildren() {
    // Stops a pending timer from starting a load for a map that is about to go.
    if (_creaturesLoad)
        _creaturesLoad->kill();
    _creaturesLoad.reset();
    if (_map)
        _map->dispose();
    // A child leaves the list as it is disposed.
    const std::vector<platform::DisplayObjectPtr> built = children();
    // Works on the copied list, whose shared pointers keep each child alive until it has been
    // disposed. The version text is taken off the screen too but not disposed, so showVersion()
    // can add it again after a rebuild.
    removeChildren();
    for (const auto& child : built)
        if (child != _txtVersion)
            child->dispose();
    _map.reset();
    _mapSheet.reset();
    _mapAdButton.reset();
    _buttonsBar.reset();
    _eglButtonBar.reset();
    _livesBar.reset();
    _specialSaleBar.reset();
    _coinsBar.reset();
    _adCoinsBar.reset();
    _adLivesBar.reset();
    _offlineButton.reset();
    _fbButton.reset();
    _fbEarnButton.reset();
    _settingsPanel2.reset();
    _created = false;
}

// Laying out ----------------------------------------------------------------------

void MapScreen::layoutChildren() {
    const float stageWidth = static_cast<float>(AlignUtil::STAGE_WIDTH);
    const float stageHeight = static_cast<float>(AlignUtil::STAGE_HEIGHT);
    const std::pair<platform::DisplayObject*, const char*> byTheRightEdge[] = {
        {_mapAdButton.get(), "MapScreen.mapAdButton"},   {_specialSaleBar.get(), "MapScreen.specialSaleBar"},
        {_adCoinsBar.get(), "MapScreen.adCoinsBar"},     {_adLivesBar.get(), "MapScreen.adLivesBar"},
        {_eglButtonBar.get(), "MapScreen.eglButtonBar"},
    };
    // Null entries are parts that are switched off or not built yet; the end game loop's bar is
    // often missing on the first layout.
    for (const auto& [part, key] : byTheRightEdge)
        if (part)
            keepFromTheRightEdge(*part, key);
    if (_offlineButton) {
        _offlineButton->setX(stageWidth - OFFLINE_RIGHT - _offlineButton->width());
        _offlineButton->setY(stageHeight - OFFLINE_BOTTOM - _offlineButton->height());
    }
    for (Button* corner : {_fbButton.get(), _fbEarnButton.get()}) {
        if (!corner)
            continue;
        corner->setX(stageWidth - CORNER_MARGIN - corner->width());
        corner->setY(stageHeight - CORNER_MARGIN - corner->height());
    }
    if (_mapSheet && _map) {
        // The viewport is set to the new stage before the sheet is zoomed to the current level's
        // position.
        _mapSheet->setViewport(AlignUtil::stageRect());
        _mapSheet->autoZoom(_map->currentLevelPos());
    }
    if (_mapScroller)
        _mapScroller->setY(
            static_cast<float>(PanelParts::number("MapScreen.mapScroller.y", _mapScroller->y())));
    placePermanentHelpers();
    // Anchored at the bottom-left corner; the tutorials point from there.
    if (_settingsPanel2) {
        _settingsPanel2->setX(0);
        _settingsPanel2->setY(stageHeight);
        Context::tutorialsModel().registerOrigin("settingsPanel2", _settingsPanel2);
    }
    // The order matters: the settings panel is already in place above, the cash bar moves next,
    // and the buttons column is then fitted between the two.
    makeRoomForCashBar();
    fitButtonsColumn();
}

// Buttons -------------------------------------------------------------------------

void MapScreen::updateButtons() {
    if (!_created)
        return;
    if (_buttonsBar) {
        _buttonsBar->updateButtons();
        // Refitted because the refresh can change which buttons show, and with them the column's
        // height.
        fitButtonsColumn();
    }
    updateEglButtonBar();
    if (Context::isMobile()) {
        if (_offlineButton)
            _offlineButton->setVisible(!Context::isOnline());
        // Hidden right after every build, so they never show in this game.
        for (Button* facebook : {_fbButton.get(), _fbEarnButton.get()})
            if (facebook)
                facebook->setVisible(false);
    }
}

// Shown while the loop is open to the player; built the first time it is.
void MapScreen::updateEglButtonBar() {
    const bool available = Context::endGameLoopModel().isAvailable();
    if (available && !_eglButtonBar) {
        _eglButtonBar = placeBar(std::make_shared<EglButtonBar>(), "MapScreen.eglButtonBar");
        // The bar can appear long after layoutChildren() last ran, so it is aligned here; later
        // resizes pick it up from the list there.
        keepFromTheRightEdge(*_eglButtonBar, "MapScreen.eglButtonBar");
    }
    if (!_eglButtonBar)
        return;
    _eglButtonBar->setVisible(available);
    if (!available)
        return;
    _eglButtonBar->updateButton();
    // Registered as a weak pointer, so the tutorials do not keep the bar alive after
    // releaseChildren().
    Context::tutorialsModel().registerOrigin(EglButtonBar::TUTORIAL_ORIGIN,
                                             std::weak_ptr<platform::DisplayObject>(_eglButtonBar));
}

void MapScreen::onOfflineButton() {
    OpenAlertEvent alert(OpenAlertEvent::OFFLINE_ALERT);
    Context::dispatcher()->dispatchEvent(alert);
}

void MapScreen::onFacebookButton() {
    if (!Context::isOnline())
        return ServerErrorAlert::openOffline();
    // Set after the offline check, so that an attempt made offline does not force a rebuild, and
    // before the login call, so that it already holds if that call leads to a show.
    forceCreateChildren = true;
    Context::callsMap().loginUser();
}

// Subscriptions -------------------------------------------------------------------

void MapScreen::listen(bool add) {
    platform::EventDispatcher* bus = Context::dispatcher();
    if (!bus)
        return;
    // Adding again replaces the pair, so a rebuild keeps one subscription.
    auto on = [bus, add, this](const std::string& type, auto method) {
        // The method is a generic parameter because the handlers take different event types.
        // Removing has to name the same type, object and method as adding did.
        bus->removeEventListener(type, this, method);
        if (add)
            bus->addEventListener(type, this, method);
    };
    for (const std::string& type : {UserEvent::USER_LOADED, UserEvent::USER_LOCK_REMOVED,
                                    ProductEvent::PAYMENT_SUCCESS, SlotsEvent::DAILY_BONUS_CLOSED})
        on(type, &MapScreen::onStateChange);
    for (const std::string& type : {ProductEvent::PRODUCTS_LOADED, CrossPromoEvent::CROSS_PROMO_DATA_LOADED})
        on(type, &MapScreen::onButtonsChange);
    on(GameEvent::END_GAME_LOOP_LEVEL_UPDATE, &MapScreen::onLoopLevelUpdate);
    on(UserEvent::LOCALE_CHANGE, &MapScreen::onLocaleChange);
    on(ScreenEvent::RESIZE, &MapScreen::onResize);
    on(MapEvent::MAP_LATEST_VISIBLE_LEVEL, &MapScreen::onLatestVisibleLevel);
    on(MapEvent::MAP_TOP_BOUNDARY, &MapScreen::onTopBoundary);
    on(platform::KeyboardEvent::KEY_DOWN, &MapScreen::onKeyDown);
    // These two belong to the sheet, not the bus, so they have to be removed while _mapSheet still
    // points to the sheet they were added to.
    if (_mapSheet) {
        _mapSheet->removeEventListener(platform::Event::SCROLL, this, &MapScreen::onSheetScroll);
        _mapSheet->removeEventListener(platform::Event::COMPLETE, this, &MapScreen::onSheetComplete);
        if (add) {
            _mapSheet->addEventListener(platform::Event::SCROLL, this, &MapScreen::onSheetScroll);
            _mapSheet->addEventListener(platform::Event::COMPLETE, this, &MapScreen::onSheetComplete);
        }
    }
    _listening = add;
}

void MapScreen::onStateChange(platform::Event&) {
    if (_created)
        updateButtons();
}

void MapScreen::onButtonsChange(platform::Event&) {
    // No check of _created is needed here, as updateButtons() makes it itself.
    updateButtons();
}

// The loop's button comes with the loop's views; until then it has nothing
// to refresh.
void MapScreen::onLoopLevelUpdate(platform::Event&) {
    if (_created)
        updateEglButtonBar();
}

void MapScreen::onLocaleChange(platform::Event&) {
    if (!_created)
        return;
    // Labels are fetched while the buttons are built, so a new language needs new children. The
    // release clears _created, and show() then builds and subscribes again.
    releaseChildren();
    show(_initObj);
}

void MapScreen::onResize(platform::Event&) {
    if (_created)
        layoutChildren();
}

void MapScreen::onLatestVisibleLevel(MapEvent& event) {
    if (_mapSheet)
        _mapSheet->setBoundingPoint(pointOf(event.levelPoint()));
}

void MapScreen::onTopBoundary(MapEvent& event) {
    if (_mapSheet)
        _mapSheet->setTopBoundaryPoint(pointOf(event.levelPoint()));
}

void MapScreen::onSheetScroll(platform::Event&) {
    // While the sheet moves, the map's animations are just culled; the fuller update waits for the
    // sheet's COMPLETE event.
    if (_map)
        _map->cullingOfMapAnimations();
}

void MapScreen::onSheetComplete(platform::Event&) {
    if (_map)
        _map->updateMapAnimations();
}

// Keyboard ------------------------------------------------------------------------

void MapScreen::onKeyDown(platform::KeyboardEvent& event) {
    // Both modifiers are required, so ordinary typing does not reach the shortcuts.
    if (!event.ctrlKey() || !event.shiftKey())
        return;
    switch (event.charCode()) {
        case KEY_STATS:
            Context::root().toggleStats();
            break;
        case KEY_DROP_CONTEXT:
            // Dropping the context works in debug mode alone; the other two shortcuts have no such
            // check.
            if (SetupMap::DEBUG)
                Context::root().dropContext();
            break;
        case KEY_VERSION:
            showVersion();
            break;
        default:
            break;
    }
}

// Made once; every press puts it on top again.
void MapScreen::showVersion() {
    if (!_txtVersion) {
        _txtVersion = std::make_shared<platform::TextField>(VERSION_WIDTH, VERSION_HEIGHT, SetupMap::VERSION);
        platform::TextFormat format = _txtVersion->format();
        format.font = VERSION_FONT;
        format.size = VERSION_SIZE;
        format.color = 0xffffff;
        _txtVersion->setFormat(format);
    }
    // Placed on each press, since the stage may have been resized since the text was made.
    _txtVersion->setX(static_cast<float>(AlignUtil::STAGE_WIDTH) - VERSION_WIDTH);
    _txtVersion->setY(static_cast<float>(AlignUtil::STAGE_HEIGHT) - VERSION_HEIGHT);
    addChild(_txtVersion);
}

// Lifetime ------------------------------------------------------------------------

void MapScreen::dispose() {
    if (disposed())
        return;
    // Before the children are released, because listen(false) needs _mapSheet to take its two
    // handlers off.
    if (_listening && Context::hasInstance())
        listen(false);
    releaseChildren();
    _txtVersion.reset();
    Screen::dispose();
}

}  // namespace dromly
