/*
 * Routes open requests through two fixed tables, one for alerts and one for panels. The
 * constructor copies both into maps of its own and listens on the bus for each key, so an arriving
 * event finds its row by its type. The handler then builds the options in layers: first what the
 * sender asked for, then what the row's rule dictates, and last a default transition where none
 * was chosen. The finished options go to the pop-up manager together with the row's class.
 * Replacing a class touches only this object's copy of the tables, while the static rows stay as
 * they were.
 */
#include "single/controller/EventsMap.h"

#include <cmath>
#include <stdexcept>
#include <utility>

#include "core/utils/LogUtil.h"
#include "core/vos/GenericVO.h"
#include "platform/display/EventDispatcher.h"
#include "single/Context.h"
#include "single/controller/AutoPopController.h"
#include "single/events/OpenAlertEvent.h"
#include "single/events/OpenPanelEvent.h"
#include "single/view/alerts/AwardCoinAlert.h"
#include "single/view/alerts/ExitGameAlert.h"
#include "single/view/alerts/LevelGoalAlert.h"
#include "single/view/alerts/LogoutAlert.h"
#include "single/view/alerts/MovesBlowAlert.h"
#include "single/view/alerts/NoCurrencyAlert.h"
#include "single/view/alerts/NoLivesAlert.h"
#include "single/view/alerts/NoPossibleMovesAlert.h"
#include "single/view/alerts/OfflineAlert.h"
#include "single/view/alerts/OfflineAlertEGL.h"
#include "single/view/alerts/OfflineAlertEndEGL.h"
#include "single/view/alerts/OutOfMovesAlert.h"
#include "single/view/alerts/OutOfTimeAlert.h"
#include "single/view/alerts/PausedGameAlert.h"
#include "single/view/alerts/ServerErrorAlert.h"
#include "single/view/alerts/UpdateAppAlert.h"
#include "single/view/panels/AddCurrencyPanel.h"
#include "single/view/panels/AddLivesPanel.h"
#include "single/view/panels/ConfirmBuyPanel.h"
#include "single/view/panels/CrossPromotionPanel.h"
#include "single/view/panels/DailyBonusPanel.h"
#include "single/view/panels/DealsPanel.h"
#include "single/view/panels/FBConnectingPanel.h"
#include "single/view/panels/GiftsPanel.h"
#include "single/view/panels/InviteFriendsPanel.h"
#include "single/view/panels/LevelEndPanel.h"
#include "single/view/panels/LevelEndPanelEgl.h"
#include "single/view/panels/LevelStartPanel.h"
#include "single/view/panels/LevelStartPanelEgl.h"
#include "single/view/panels/LikePanel.h"
#include "single/view/panels/LocalesPanel.h"
#include "single/view/panels/PassedFriendPanel.h"
#include "single/view/panels/PermanentHelperPanel.h"
#include "single/view/panels/PermissionsPanel.h"
#include "single/view/panels/PurchasePanel.h"
#include "single/view/panels/RatePanel.h"
#include "single/view/panels/RewardPanelEgl.h"
#include "single/view/panels/SalePanel.h"
#include "single/view/panels/SendLivesPanel.h"
#include "single/view/panels/SharePanel.h"
#include "single/view/panels/UnlockPanel.h"
#include "single/view/panels/WelcomePanel.h"

namespace dromly {

namespace {

using Rule = EventsMap::Rule;
using A = OpenAlertEvent;
using P = OpenPanelEvent;

// Copies the rows, so a later setPanelClass changes one EventsMap and not the shared static list.
// With two rows of the same id the first one wins, because emplace leaves an existing key alone.
std::map<std::string, EventsMap::Route> byId(const std::vector<EventsMap::Route>& routes) {
    std::map<std::string, EventsMap::Route> table;
    for (const auto& route : routes)
        table.emplace(route.id, route);
    return table;
}

// A number worth zooming from: present, a number, and neither 0 nor NaN.
std::optional<double> startCoordinate(const platform::Value& initObj, const char* key) {
    auto found = initObj.find(key);
    if (found == initObj.end() || !found->is_number())
        return std::nullopt;
    const double value = found->get<double>();
    // A 0 counts as missing, so a startX of 0 with a startY of 300 gives no zoom at all. Infinity
    // is refused along with NaN.
    if (value == 0 || !std::isfinite(value))
        return std::nullopt;
    return value;
}

}  // namespace

const std::vector<EventsMap::Route>& EventsMap::alertRoutes() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<Route> ROUTES = {
        {A::AWARD_COIN_ALERT, shown<AwardCoinAlert>()},
        {A::EXIT_GAME_ALERT, shown<ExitGameAlert>()},
        {A::LOGOUT_ALERT, shown<LogoutAlert>()},
        {A::LEVEL_GOAL_ALERT, shown<LevelGoalAlert>(), Rule::SLIDE_DOWN_THROUGH},
        {A::NO_CURRENCY_ALERT, shown<NoCurrencyAlert>()},
        {A::NO_LIVES_ALERT, shown<NoLivesAlert>()},
        {A::NO_POSSIBLE_MOVES_ALERT, shown<NoPossibleMovesAlert>()},
        {A::MOVES_BLOW_ALERT, shown<MovesBlowAlert>()},
        {A::OUT_OF_MOVES_ALERT, shown<OutOfMovesAlert>()},
        {A::OUT_OF_TIME_ALERT, shown<OutOfTimeAlert>()},
        {A::PAUSED_GAME_ALERT, shown<PausedGameAlert>()},
        {A::OFFLINE_ALERT, shown<OfflineAlert>()},
        {A::OFFLINE_ALERT_START_EGL, shown<OfflineAlertStartEGL>()},
        {A::OFFLINE_ALERT_END_EGL, shown<OfflineAlertEndEGL>()},
        {A::UPDATE_APP_ALERT, shown<UpdateAppAlert>()},
        // The connect alert has its class, but no row: nothing opens it.
        {A::SERVER_ERROR_ALERT, shown<ServerErrorAlert>()},
    };
    return ROUTES;
}

const std::vector<EventsMap::Route>& EventsMap::panelRoutes() {
    // A NOT_BUILT row still puts its id into the table. The bus is listened to for it, a request
    // for it gets logged, and setPanelClass can give it a class at run time.
    static const std::vector<Route> ROUTES = {
        {P::ADD_CURRENCY_PANEL, shown<AddCurrencyPanel>()},
        {P::ADD_LIVES_PANEL, shown<AddLivesPanel>(), Rule::NUDGED_RIGHT},
        {P::PURCHASE_PANEL, shown<PurchasePanel>()},
        {P::SALE_PANEL, shown<SalePanel>(), Rule::ZOOM_FROM_START},
        {P::DAILY_BONUS_PANEL, shown<DailyBonusPanel>()},
        {P::CROSS_PROMOTION_PANEL, shown<CrossPromotionPanel>()},
        {P::GIFTS_PANEL, shown<GiftsPanel>(), Rule::ZOOM_FROM_START},
        {P::LIKE_PANEL, shown<LikePanel>()},
        {P::SHARE_PANEL, shown<SharePanel>()},
        {P::RATE_PANEL, shown<RatePanel>()},
        {P::PERMANENT_HELPER_PANEL, shown<PermanentHelperPanel>()},
        {P::PASSED_FRIEND_PANEL, shown<PassedFriendPanel>()},
        {P::INVITE_FRIENDS_PANEL, shown<InviteFriendsPanel>()},
        {P::SEND_LIVES_PANEL, shown<SendLivesPanel>()},
        {P::LEVEL_START_PANEL, shown<LevelStartPanel>(), Rule::LEVEL_START},
        {P::LEVEL_START_PANEL_EGL, shown<LevelStartPanelEgl>(), Rule::LEVEL_START},
        {P::LEVEL_END_PANEL, shown<LevelEndPanel>(), Rule::CENTRED_AND_FITTED},
        {P::LEVEL_END_PANEL_EGL, shown<LevelEndPanelEgl>(), Rule::CENTRED_AND_FITTED},
        {P::LOCALES_PANEL, shown<LocalesPanel>()},
        {P::UNLOCK_PANEL, shown<UnlockPanel>()},
        {P::PROFILE_PANEL, NOT_BUILT},
        {P::TUTORIAL_PANEL, NOT_BUILT},
        {P::FB_CONNECTING_PANEL, shown<FBConnectingPanel>()},
        {P::CONFIRM_BUY_PANEL, shown<ConfirmBuyPanel>()},
        {P::WELCOME_PANEL, shown<WelcomePanel>()},
        {P::PERMISSIONS_PANEL, shown<PermissionsPanel>()},
        {P::DEALS_PANEL, shown<DealsPanel>()},
        {P::REWARD_PANEL_EGL, shown<RewardPanelEgl>(), Rule::FADE},
    };
    return ROUTES;
}

// The null check sits in the initializer of the first member, so a missing dispatcher throws
// before a table is copied or a listener added. Only a reference is kept: the dispatcher has to
// outlive this object, whose destructor still calls it.
EventsMap::EventsMap(platform::EventDispatcher* dispatcher)
    : _dispatcher(dispatcher ? *dispatcher
                             : throw std::invalid_argument("EventsManager: Invalid dispatcher")),
      _alerts(byId(alertRoutes())),
      _panels(byId(panelRoutes())) {
    listen(true);
}

// The bus holds a pointer to this object for each id, so the listeners must be gone before the
// object is.
EventsMap::~EventsMap() {
    listen(false);
}

// Adding and removing walk the same keys. That holds because setPanelClass changes a row's class
// but neither adds nor erases an id, so the destructor takes away exactly what the constructor put
// in.
void EventsMap::listen(bool add) {
    for (const auto& [id, route] : _alerts) {
        if (add)
            _dispatcher.addEventListener(id, this, &EventsMap::onAlert);
        else
            _dispatcher.removeEventListener(id, this, &EventsMap::onAlert);
    }
    for (const auto& [id, route] : _panels) {
        if (add)
            _dispatcher.addEventListener(id, this, &EventsMap::onPanel);
        else
            _dispatcher.removeEventListener(id, this, &EventsMap::onPanel);
    }
}

// Replaces the class in the first table that knows the id, alerts before panels. An empty factory
// is accepted too and makes the id unavailable again.
bool EventsMap::setPanelClass(const std::string& id, PanelClass panelClass) {
    for (auto* table : {&_alerts, &_panels}) {
        if (auto found = table->find(id); found != table->end()) {
            found->second.panelClass = std::move(panelClass);
            // Forgetting the earlier report lets the id be logged once more if it is later left
            // without a class again.
            _reportedMissing.erase(id);
            return true;
        }
    }
    return false;
}

// Looks through the alerts before the panels and returns null for an unknown id. The pointer leads
// into the map itself, so it stays valid as long as this object lives, and a later setPanelClass
// shows through it.
const EventsMap::Route* EventsMap::route(const std::string& id) const {
    for (const auto* table : {&_alerts, &_panels})
        if (auto found = table->find(id); found != table->end())
            return &found->second;
    return nullptr;
}

bool EventsMap::available(const Route& route) {
    if (route.panelClass)
        return true;
    // insert reports true only when the id was not in the set yet. Two requests for a row without
    // a class therefore give one line: the first inserts and logs, the second finds the id and
    // stays quiet.
    if (_reportedMissing.insert(route.id).second)
        LogUtil::log("EventsMap", "panel not available: " + route.id);
    return false;
}

// Builds an alert from the sender's wishes, then sets the transition and the background lock
// itself, so a sender has no say in those two. Of the rules only SLIDE_DOWN_THROUGH makes a
// difference here.
void EventsMap::onAlert(OpenAlertEvent& event) {
    const Route* row = route(event.type());
    if (!row || !available(*row))
        return;
    PanelOptions options = asked(event);
    // A pair gives the way in and the way out separately, while a single value serves for both.
    options.transition = row->rule == Rule::SLIDE_DOWN_THROUGH
                             ? platform::Value::array({PopUpManager::PANEL_SLIDE_TOP_NO_ALPHA,
                                                       PopUpManager::PANEL_SLIDE_BOTTOM_NO_ALPHA})
                             : PopUpManager::PANEL_SLIDE_BOTTOM;
    // An alert always dims and blocks what lies behind it.
    options.lockBackground = true;
    Context::popUpManager().createPanel(row->panelClass, std::move(options));
}

// Applies the row's rule after the sender's wishes, so where both speak about the same option the
// rule wins. A transition still null at the end gets the build's default.
void EventsMap::onPanel(OpenPanelEvent& event) {
    const Route* row = route(event.type());
    if (!row || !available(*row))
        return;
    PanelOptions options = asked(event);
    // Unlike an alert, a panel leaves the choice of locking the background to its sender.
    options.lockBackground = event.lockBackground();
    switch (row->rule) {
        case Rule::NUDGED_RIGHT:
            options.offsets = NUDGED_RIGHT_OFFSET;
            break;
        case Rule::ZOOM_FROM_START:
            // This stays null when the sender gave no usable start point, and the panel then
            // slides in like one without a rule.
            options.transition = zoomFrom(options.initObj);
            break;
        case Rule::LEVEL_START:
            // The pending pop-ups go before the open panels are closed, and both steps come before
            // createPanel below. Closing any later would take the new level panel away with the
            // old ones.
            AutoPopController::clearPendingEvents();
            Context::popUpManager().closeAllPanels();
            options.centerOnScreen = true;
            options.fitToScreen = true;
            break;
        case Rule::CENTRED_AND_FITTED:
            options.centerOnScreen = true;
            options.fitToScreen = true;
            break;
        case Rule::FADE:
            options.transition = PopUpManager::PANEL_FADE;
            break;
        case Rule::DEFAULT:
        // The alerts' rule has no meaning for a panel, so a panel row that carried it would behave
        // like a default one.
        case Rule::SLIDE_DOWN_THROUGH:
            break;
    }
    // Only the zoom and fade rules set a transition above. The rows of the other rules, and a zoom
    // without a start point, arrive here with null.
    if (options.transition.is_null())
        options.transition = defaultPanelTransition();
    Context::popUpManager().createPanel(row->panelClass, std::move(options));
}

// What the sender asked for, an alert's as a panel's.
PanelOptions EventsMap::asked(const OpenPopUpEvent& event) {
    // The transition and the background lock are left unset on purpose for the two handlers, which
    // fill them in differently.
    PanelOptions options;
    options.initObj = event.initObj();
    options.initCallback = event.callback();
    options.offsets = offsetOf(event.offset());
    options.centerOnScreen = event.centerOnScreen();
    options.fitToScreen = event.fitToScreen();
    return options;
}

// The pair (zoom, zoom) out of the sender's button, or none.
platform::Value EventsMap::zoomFrom(const platform::Value& initObj) {
    // Checked first because the coordinates are looked up by key, which needs an object.
    if (!initObj.is_object())
        return nullptr;
    const auto x = startCoordinate(initObj, "startX");
    const auto y = startCoordinate(initObj, "startY");
    // One coordinate alone is not enough, since the panel needs a full point to grow from.
    if (!x || !y)
        return nullptr;
    // A startX of 120 and a startY of 300 give {x: 120, y: 300, scaleX: 0, scaleY: 0}. The same
    // value is used twice, so the panel grows out of that point when it opens and shrinks back
    // into it when it closes.
    const platform::Value zoom = {{"x", *x}, {"y", *y}, {"scaleX", 0}, {"scaleY", 0}};
    return platform::Value::array({zoom, zoom});
}

// Up from below on a phone; across the page, left to right, in the browser.
platform::Value EventsMap::defaultPanelTransition() {
    if (Context::isMobile())
        return PopUpManager::PANEL_SLIDE_BOTTOM;
    return platform::Value::array({PopUpManager::PANEL_SLIDE_LEFT, PopUpManager::PANEL_SLIDE_RIGHT});
}

std::optional<platform::Point> EventsMap::offsetOf(const platform::Value& offset) {
    // No offset is kept apart from an offset of (0, 0): the first gives an empty optional, the
    // second a point.
    if (offset.is_null())
        return std::nullopt;
    return FieldCodec<platform::Point>::store(offset, {});
}

}  // namespace dromly
