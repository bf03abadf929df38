/*
 * Sends the game's requests to the server, the social network, the store's rating prompt and the
 * hosting page. Server calls take one of two paths: immediate() sends at once and passes the reply
 * to handlers, while queued() hands the call to the service caller's batch. Signing in runs from a
 * token or a login notice through onFBLoggedIn and doLogin, with a guest merge where needed, to
 * finalizeLogin; failures go through onLoginFailed to onLoggedOut. startFacebookAPI has to run
 * before login notices are heard, because it makes the subscriptions. A post made by share() is
 * held in _pendingPosts until the publish permission is there.
 */
#include "single/controller/CallsMap.h"

#include <algorithm>
#include <cstdio>
#include <random>

#include "core/managers/MobileStorageManager.h"
#include "core/managers/StorageManager.h"
#include "core/service/ScriptCaller.h"
#include "core/service/ServiceCaller.h"
#include "core/utils/LogUtil.h"
#include "core/utils/StringUtil.h"
#include "core/utils/ViewUtil.h"
#include "platform/clock/Clock.h"
#include "platform/codec/JsonText.h"
#include "platform/device/Device.h"
#include "platform/display/EventDispatcher.h"
#include "platform/native/SocialNetwork.h"
#include "platform/native/StoreRating.h"
#include "platform/net/HttpRequest.h"
#include "platform/page/HostingPage.h"
#include "single/Context.h"
#include "single/GameBase.h"
#include "single/controller/FunnelController.h"
#include "single/controller/LoadController.h"
#include "single/controller/SetupMap.h"
#include "single/controller/SoundsMap.h"
#include "single/controller/StatsController.h"
#include "single/events/OpenAlertEvent.h"
#include "single/events/OpenPanelEvent.h"
#include "single/events/ProductEvent.h"
#include "single/events/UserEvent.h"
#include "single/model/FriendsModel.h"
#include "single/model/HelpersModel.h"
#include "single/model/UserModel.h"
#include "single/model/vos/ProductVO.h"

namespace dromly {

namespace {

using platform::Value;

// Used both to protect the token parameter and to queue the call. The two must name the same
// endpoint, or the token would not be filled in when the batch leaves.
const std::string SEND_LIVES = "single/sendLives";
const char* const SIGN_IN_LOG = "CallsMap";

// Without a dispatcher the event is dropped silently.
void dispatch(platform::Event& event) {
    if (auto* bus = Context::dispatcher())
        bus->dispatchEvent(event);
}

// Gives null when the user model holds no token, so a request still carries the token key.
Value userToken() {
    const auto& token = Context::userModel().token();
    return token ? Value(*token) : Value();
}

Value idList(const std::vector<std::string>& ids) {
    Value list = Value::array();
    for (const auto& id : ids)
        list.push_back(id);
    return list;
}

// Shortens the caller's own list. A negative MAX_FRIENDS counts as 0, which keeps the conversion
// to an unsigned size from turning it into a huge limit.
void cutToMaxFriends(std::vector<std::string>& ids) {
    if (ids.size() > static_cast<std::size_t>(std::max(CallsMap::MAX_FRIENDS, 0)))
        ids.resize(static_cast<std::size_t>(std::max(CallsMap::MAX_FRIENDS, 0)));
}

// "https://apps.example.com:8443/path" -> "apps.example.com".
std::string domainOf(const std::string& address) {
    std::string rest = address;
    if (auto scheme = rest.find("://"); scheme != std::string::npos)
        rest = rest.substr(scheme + 3);
    // When none of these characters occurs, the search gives npos and substr keeps the whole rest,
    // so a bare host name comes back unchanged.
    return rest.substr(0, rest.find_first_of(":/?#"));
}

std::string queryOf(const Value& variables) {
    std::string query;
    for (const auto& [name, value] : variables.items()) {
        if (!query.empty())
            query += '&';
        // A string goes in as it is, since its JSON text would add quotes; other values go in as
        // JSON text. {"id": 5, "on": true} becomes "id=5&on=true".
        std::string text = value.is_string() ? value.get<std::string>() : platform::JsonText::write(value);
        query += platform::HttpRequest::urlEncode(name) + '=' + platform::HttpRequest::urlEncode(text);
    }
    return query;
}

}  // namespace

std::string CallsMap::endpointName(const std::string& endpoint) {
    if (!USE_ENDPOINT_ALIASES)
        return endpoint;
    // A name without an entry in the map is sent as it stands, so an endpoint needs no alias to
    // work.
    auto it = ENDPOINTS_MAP.find(endpoint);
    return it == ENDPOINTS_MAP.end() ? endpoint : it->second;
}

CallsMap::CallsMap(const PlatformServices& services)
    : _socialNetwork(services.socialNetwork),
      _storeRating(services.storeRating),
      _hostingPage(services.hostingPage) {
    // The lives gift carries the player's token. The stored queue goes
    // without it; it is filled in when the batch leaves.
    ServiceCaller::protectParam(SEND_LIVES, "token", &CallsMap::tokenValue);
}

CallsMap::~CallsMap() {
    // The service caller would otherwise go on protecting the parameter after this object is gone.
    ServiceCaller::unprotectParam(SEND_LIVES, "token");
    for (auto& subscription : _socialSubscriptions)
        subscription.disconnect();
    // The handlers of a guest merge still under way hold a reference to this lifetime. Once it has
    // ended they return without touching the object.
    _lifetime.end();
}

platform::HostingPage* CallsMap::page() const {
    // A page that is present but not available counts as none, so callers need only the one null
    // check.
    return _hostingPage && _hostingPage->available() ? _hostingPage.get() : nullptr;
}

// The token as it stands when a batch leaves: the one the player holds now,
// else the one the protected store keeps for the active user (a batch left
// from an earlier run goes before the social network has started).
Value CallsMap::tokenValue() {
    if (!Context::hasInstance())
        return Value();
    Value held = userToken();
    // An empty token counts as none held, which is what onLoggedOut leaves behind; the stored
    // record is asked next.
    if (held.is_string() && !held.get<std::string>().empty())
        return held;
    const Value& record = Context::storageManager().getUserData();
    auto stored = record.find("token");
    return stored != record.end() && stored->is_string() ? *stored : Value();
}

void CallsMap::immediate(const std::string& endpoint, const Value& params, ReplyHandlers responseCallback,
                         FailureHandlers errorCallback) {
    // The alias is applied here, so callers pass the plain endpoint name.
    Context::serviceCaller().callAPI(endpointName(endpoint), params, std::move(responseCallback),
                                     std::move(errorCallback));
}

void CallsMap::queued(const std::string& endpoint, const Value& params, bool postponeCall) {
    // The name goes in plain, without its alias, and matches the one given to protectParam for
    // SEND_LIVES. No handlers are passed, so callers of queued() do not learn how the call ended.
    Context::serviceCaller().postAPI(endpoint, params, postponeCall);
}

// --- Sign-in ---------------------------------------------------------------

bool CallsMap::isFacebookAuthenticated() const {
    platform::SocialNetwork* social = socialNetwork();
    if (!social || !social->supported())
        return false;
    // Holding a token is not enough: one that is no longer valid at the present time counts as not
    // signed in.
    auto token = social->currentToken();
    return token && token->validAt(Context::clock().milliseconds());
}

void CallsMap::startFacebookAPI() {
    platform::SocialNetwork* social = socialNetwork();
    if (!social || !social->supported())
        return;
    social->init();
    // A token the network already holds signs the player in directly, without a login notice. The
    // notices are subscribed to only after that.
    if (auto token = social->currentToken()) {
        Context::userModel().setToken(token->token);
        onFBLoggedIn();
    }
    subscribeToSocialNetwork(*social);
}

void CallsMap::subscribeToSocialNetwork(platform::SocialNetwork& social) {
    // A second start must not subscribe again, or each notice would run its handler twice.
    if (!_socialSubscriptions.empty())
        return;
    platform::LifetimeRef owner = _lifetime.ref();
    _socialSubscriptions.push_back(social.loginSucceeded().add(
        [this](const platform::AccessToken&, const platform::SocialProfile& profile) {
            onFBLoggedIn(&profile);
        },
        owner));
    _socialSubscriptions.push_back(social.loginCancelled().add([this] { onLoginFailed(); }, owner));
    _socialSubscriptions.push_back(social.loginFailed().add(
        [this](const platform::NativeResult& error) {
            LogUtil::log(SIGN_IN_LOG, "login error", error.errorCode, error.message);
            onLoginFailed();
        },
        owner));
    // Never the token itself: it is a credential.
    _socialSubscriptions.push_back(social.tokenChanged().add(
        [](const std::optional<platform::AccessToken>& token) {
            LogUtil::log(SIGN_IN_LOG, token ? "access token changed" : "access token gone");
        },
        owner));
    _socialSubscriptions.push_back(social.profileChanged().add(
        [this](const std::optional<platform::SocialProfile>& before,
               const std::optional<platform::SocialProfile>& after) {
            // Only the step from a known user to none is a logout. A profile that appears, or
            // changes from one id to another, does nothing here.
            bool hadId = before && !before->id.empty();
            bool hasId = after && !after->id.empty();
            if (hadId && !hasId)
                onLoggedOut();
        },
        owner));
}

void CallsMap::loginUser() {
    OpenPanelEvent panel(OpenPanelEvent::FB_CONNECTING_PANEL);
    dispatch(panel);
    // Marks the attempt as the player's own wish. If it fails, onLoggedOut announces a logout
    // instead of loading the start-up data again; finalizeLogin takes the mark off when it
    // succeeds.
    explicitLogin = true;
    platform::SocialNetwork* social = socialNetwork();
    if (!social || !social->supported())
        return;
    // A token that is still valid goes straight on to the login, without the network's dialog.
    if (isFacebookAuthenticated()) {
        onFBLoggedIn();
        return;
    }
    // Only the mobile storage has this flag; with another storage manager the cast gives null and
    // the step is skipped.
    if (auto* storage = dynamic_cast<MobileStorageManager*>(&Context::storageManager()))
        storage->unsetBoolProperty(LOGIN_FLAG);
    social->logIn(READ_PERMISSIONS);
}

void CallsMap::logoutUser() {
    // Tells onLoggedOut that the player asked for this, so it sends USER_LOGOUT. Both ways below
    // rely on it.
    explicitLogin = true;
    platform::SocialNetwork* social = socialNetwork();
    // Without a session there is no notice to wait for: the logout is done.
    if (!social || !social->supported() || (!social->currentToken() && !social->currentProfile())) {
        onLoggedOut();
        return;
    }
    // The clean-up is not done here: onLoggedOut runs when the profile notice reports that the
    // user's id is gone.
    social->logOut();
}

// The profile of the announcement is not needed: the access token names
// the user it was issued to.
void CallsMap::onFBLoggedIn(const platform::SocialProfile* /*profile*/) {
    Context::userModel().setCurrentLevel(0);
    platform::SocialNetwork* social = socialNetwork();
    auto token = social ? social->currentToken() : std::nullopt;
    // Without a token there is nobody to sign in as.
    if (!token || token->token.empty() || token->userId.empty()) {
        LogUtil::log(SIGN_IN_LOG, "login without an access token");
        onLoginFailed();
        return;
    }
    // User id and token come from the same access token, so they cannot belong to different users.
    doLogin(token->userId, token->token);
}

void CallsMap::doLogin(const std::string& userId, const std::string& token) {
    // The old id, the guest state and the sound switches are all read before setUserId, because
    // afterwards the model and the storage speak for the network account. The old id serves twice:
    // as the guest to merge, and as the one to return to if the merge is refused.
    _previousUserId = Context::userModel().userId();
    const bool wasGuest = Context::isRegisteredGuest();
    SoundsMap& sounds = Context::soundsMap();
    const bool soundsOn = sounds.soundsActive();
    const bool musicOn = sounds.musicActive();
    Context::userModel().setUserId(userId);
    Context::userModel().setToken(token);
    // The player's switches follow into the network account's record.
    StorageManager& storage = Context::storageManager();
    storage.getUserData()[SoundsMap::SOUNDS_KEY] = soundsOn;
    storage.getUserData()[SoundsMap::MUSIC_KEY] = musicOn;
    storage.flushData();
    if (SetupMap::FIRST_RUN)
        FunnelController::funnel("loggedWithFB");
    // A player who was not a guest has nothing to merge, so the login is finished at once. For a
    // guest it waits for the merge reply.
    if (!wasGuest) {
        finalizeLogin();
        return;
    }
    platform::LifetimeRef alive = _lifetime.ref();
    // The token sent along is the network account's, set above. Each handler checks the lifetime
    // first, because the reply may come after this object has gone. The statistic that follows is
    // sent without waiting for the reply.
    mergeGuestToFB(_previousUserId, {[this, alive](const Value&) {
                       if (!alive.alive())
                           return;
                       if (SetupMap::START_AS_GUEST)
                           FunnelController::funnel("mergedGuestToFB");
                       finalizeLogin();
                   }},
                   {[this, alive] {
                       if (alive.alive())
                           onMergeFailed();
                   }});
    Context::statsController().mobileMergeStat(_previousUserId);
}

void CallsMap::onMergeFailed() {
    LogUtil::logRemotely({{"type", "Merge Error"}});
    LogUtil::log(SIGN_IN_LOG, "merge refused", "back to", _previousUserId);
    // The guest's id is put back before the failure is announced, so listeners already see the
    // earlier user. The network token is emptied afterwards by onLoggedOut.
    Context::userModel().setUserId(_previousUserId);
    onLoginFailed();
}

void CallsMap::finalizeLogin() {
    // With the mark off, a session that ends later by itself is treated as the network's doing and
    // not as the player's logout.
    explicitLogin = false;
    LogUtil::log(SIGN_IN_LOG, "userLogin", Context::userModel().userId());
    UserEvent login(UserEvent::USER_LOGIN);
    dispatch(login);
    // The start-up data is asked for last, once the user id and token are the new ones and the
    // listeners know of the login.
    Context::loadController().loadInitEndpoint();
}

void CallsMap::onLoginFailed() {
    LogUtil::log(SIGN_IN_LOG, "userLoginFailed");
    UserEvent failed(UserEvent::USER_LOGIN_FAILED);
    dispatch(failed);
    // A failure ends in the same clean-up as a logout. After a login the player asked for,
    // listeners therefore get USER_LOGIN_FAILED and then USER_LOGOUT.
    onLoggedOut();
}

void CallsMap::onLoggedOut() {
    Context::userModel().setToken("");
    Context::friendsModel().clearAllFriends();
    Context::helpersModel().clearMessages();
    // There are three outcomes once the token, friends and messages are cleared. A logout or login
    // the player asked for sends USER_LOGOUT, a session lost by a network user loads the start-up
    // data again, and for a registered guest nothing more happens.
    if (explicitLogin) {
        LogUtil::log(SIGN_IN_LOG, "userLogout");
        UserEvent logout(UserEvent::USER_LOGOUT);
        dispatch(logout);
    } else if (!Context::isRegisteredGuest()) {
        // The network dropped the session by itself: the server is asked
        // again for what this player may see without it.
        Context::loadController().loadInitEndpoint();
    }
    explicitLogin = false;
}

// --- Immediate calls -------------------------------------------------------

void CallsMap::initGame(ReplyHandlers responseCallback, FailureHandlers errorCallback) {
    Value params = Value::object();
    params["token"] = userToken();
    params["ver"] = SetupMap::VERSION;
    // A mobile device describes itself with its system, manufacturer and model, and a simulator
    // reports itself as Android. Outside mobile the platform is sent as Facebook, without device
    // details.
    if (Context::isMobile()) {
        Value info = ViewUtil::getPlatformInfo();
        params["platform"] = SetupMap::IS_SIMULATOR ? ViewUtil::ANDROID_SYSTEM : ViewUtil::getPlatform();
        params["os"] = info["os"];
        params["manufacturer"] = info["manufacturer"];
        params["model"] = info["model"];
    } else {
        params["platform"] = ViewUtil::FACEBOOK_SYSTEM;
    }
    immediate("single/initGame", params, std::move(responseCallback), std::move(errorCallback));
}

void CallsMap::mergeGuestToFB(const std::string& guestId, ReplyHandlers responseCallback,
                              FailureHandlers errorCallback) {
    // The token must already be that of the account to merge into; doLogin sets it before it calls
    // here.
    Value params = {{"guestId", guestId}, {"token", userToken()}, {"platform", ViewUtil::getPlatform()}};
    immediate("single/mergeGuestToFb", params, std::move(responseCallback), std::move(errorCallback));
}

void CallsMap::getLives(ReplyHandlers responseCallback, FailureHandlers errorCallback) {
    immediate("single/getLives", nullptr, std::move(responseCallback), std::move(errorCallback));
}

void CallsMap::awardActiveTimeBonus(ReplyHandlers responseCallback, FailureHandlers errorCallback) {
    immediate("awardActiveTimeBonus", nullptr, std::move(responseCallback), std::move(errorCallback));
}

void CallsMap::spinSlots(bool paid, ReplyHandlers responseCallback, FailureHandlers errorCallback) {
    Value params = {{"paid", paid}, {"token", userToken()}};
    immediate("single/awardDailyBonus", params, std::move(responseCallback), std::move(errorCallback));
}

void CallsMap::verifyPayment(const ProductVO& product, const Value& paymentData, const std::string& platform,
                             ReplyHandlers responseCallback, FailureHandlers errorCallback) {
    // Gives null for a missing key, or when the payment data is not an object. The order id,
    // receipt and signature are therefore always present in the request, if need be as null.
    auto field = [&paymentData](const char* key) {
        if (!paymentData.is_object())
            return Value();
        auto it = paymentData.find(key);
        return it == paymentData.end() ? Value() : *it;
    };
    Value params = Value::object();
    params["packageId"] = product.id();
    params["orderId"] = field("orderId");
    params["receipt"] = field("receipt");
    params["signature"] = field("signature");
    params["currency"] = product.currency();
    params["platform"] = platform;
    params["isGuest"] = Context::isRegisteredGuest();
    params["sandbox"] = SetupMap::DEBUG;
    // Unlike the fields above, this key is left out altogether when the payment data does not have
    // it.
    if (Value awsuid = field("awsuid"); !awsuid.is_null())
        params["awsuid"] = awsuid;
    // The store of iOS has its own check, and no alias.
    std::string endpoint =
        ViewUtil::getPlatform() == ViewUtil::IOS_SYSTEM ? "verifyInAppPayment" : "verifyPayment";
    immediate(endpoint, params, std::move(responseCallback), std::move(errorCallback));
}

void CallsMap::shareHighscore(const std::string& userId, double score) {
    (void)userId;
    // Without a connection or the publish permission the score is simply not posted. It is not
    // kept for later, as share() keeps its posts, and no panel asks for the permission.
    if (!Context::isFBConnected() || !_hasPublishPermission)
        return;
    Value params = {{"action", "postHighscore"}, {"score", score}, {"token", userToken()}};
    immediate("openGraphPost", params, {}, {});
}

// --- Queued calls ----------------------------------------------------------

void CallsMap::saveUserData(int32_t levelNo, double score, int32_t stars, int32_t fails, int32_t fuuu) {
    queued("single/saveUserData",
           {{"levelNo", levelNo}, {"score", score}, {"stars", stars}, {"fails", fails}, {"fuuu", fuuu}});
}

void CallsMap::removeCoins(double coins) {
    queued("removeCoins", {{"amount", coins}});
}

void CallsMap::removeCash(double cash) {
    queued("removeCash", {{"amount", cash}});
}

void CallsMap::setTutorialStep(const std::string& tutorialStep, bool postponeCall) {
    // The flag is passed on, so the caller decides whether this step may wait in the queue for a
    // later call.
    queued("setTutorialStep", {{"tutorialStep", tutorialStep}}, postponeCall);
}

void CallsMap::openChest(int32_t chestNo) {
    queued("single/openChest", {{"chestNo", chestNo}});
}

void CallsMap::removeLife() {
    queued("single/removeLife", nullptr);
}

void CallsMap::addLife() {
    queued("single/addLife", nullptr);
}

void CallsMap::addGiftLife() {
    // The same endpoint as addLife, but postponed: the call stays in the queue until a later one
    // takes it along.
    queued("single/addLife", nullptr, true);
}

void CallsMap::refillLives() {
    queued("single/buyLives", nullptr);
}

void CallsMap::enableSpecialSale(int32_t saleId) {
    queued("enableSpecialSale", {{"saleId", saleId}});
}

void CallsMap::disableSpecialSale(int32_t saleId) {
    queued("disableSpecialSale", {{"saleId", saleId}});
}

void CallsMap::awardTrophy(const std::string& trophyId) {
    queued("awardTrophy", {{"trophyId", trophyId}});
}

void CallsMap::useGift(const std::string& helper) {
    queued("removeHelper", {{"helper", helper}});
}

void CallsMap::acceptGift(const std::string& helper, const std::string& requestId, int32_t quantity) {
    // With quantity 3 and no request id, units 1 and 2 are postponed and unit 3 is not. With a
    // request id all three are postponed and the deletion of the message follows them. A quantity
    // of 0 adds nothing but still deletes the message.
    bool deletes = !requestId.empty();
    for (int32_t unit = 1; unit <= quantity; ++unit) {
        // Every unit but the very last call waits, so all leave in one batch.
        bool last = unit == quantity && !deletes;
        queued("addHelper", {{"helper", helper}}, !last);
    }
    if (deletes) {
        Value requests = Value::array();
        requests.push_back(requestId);
        queued("deleteMessages", {{"requests", requests}});
    }
}

void CallsMap::buyHelpers(const std::string& helper, int32_t units, int32_t cost) {
    // Each call makes a fresh purchase id, so two purchases of the same helper at the same cost
    // remain distinguishable.
    queued("single/buyHelpers",
           {{"helper", helper}, {"inPackage", units}, {"cost", cost}, {"purchaseId", newPurchaseId()}});
}

// Unique across devices and runs without taking a draw of the game's
// seeded sources, so a scripted run still replays exactly.
std::string CallsMap::newPurchaseId() {
    static std::random_device system;
    // Shared by the whole process and raised with every id, so ids of one run differ even if the
    // random part should repeat.
    static std::uint64_t count = 0;
    // Two 32-bit draws take 16 hexadecimal digits; with the dash, at most 20 digits of the counter
    // and the closing zero that makes 38 characters, which fits.
    char id[48];
    std::snprintf(id, sizeof id, "%08x%08x-%llu", system(), system(),
                  static_cast<unsigned long long>(++count));
    return id;
}

void CallsMap::buyValue(double currencyAmount) {
    queued("single/buyValue", {{"currencyAmount", currencyAmount}});
}

void CallsMap::rateGame(const std::string& platform) {
    // The rating is reported to the server in either case, even when the device offers no review
    // prompt and nothing was shown.
    if (Context::isMobile()) {
        if (_storeRating && _storeRating->supported())
            _storeRating->requestReview();
    } else {
        gotoURL(GAME_MANAGEMENT_URL);
    }
    queued("rateGame", {{"platform", platform}});
}

void CallsMap::changeLocale(const std::string& locale) {
    queued("changeLocale", {{"locale", locale}});
}

void CallsMap::sendOneSignalId(const std::string& uuid) {
    queued("oneSignalId", {{"oneSignalId", uuid}});
}

void CallsMap::sendOneSignalPushNotification(const std::string& userId, const std::string& reason) {
    queued("sendPushNotification", {{"userId", userId}, {"reason", reason}});
}

void CallsMap::setPlacement(const std::string& name) {
    queued("setPlacement",
           {{"platform", ViewUtil::getPlatform()}, {"ver", SetupMap::VERSION}, {"name", name}});
}

void CallsMap::startEndGame(double seed, int32_t levelCount) {
    queued("single/startEndGame", {{"seed", seed}, {"level_count", levelCount}});
}

void CallsMap::completeEndGame(int32_t endGameLevel, const Value& awardsData, bool setComplete) {
    queued("single/completeEndGame",
           {{"end_game_level", endGameLevel}, {"awards_data", awardsData}, {"set_complete", setComplete}});
}

void CallsMap::failEndGame(int32_t endGameLevel, bool isClose) {
    queued("single/failEndGame", {{"end_game_level", endGameLevel}, {"is_close", isClose}});
}

void CallsMap::setEndGameExpire(int32_t levelsRemaining, ReplyHandlers callBack,
                                FailureHandlers errorCallBack) {
    // The caller reads its reply as the expiry time, and an empty one as "no
    // expiry". A batch that could not go out now answers without a reply:
    // that is a failure, not an answer, so it goes to the failure handlers.
    auto failure = std::make_shared<FailureHandlers>(std::move(errorCallBack));
    // Both handlers share one list of failure handlers through the shared pointer, so a null reply
    // and a failed call reach the same receivers. The success handlers see only replies that are
    // not null.
    ReplyHandler onReply = [callBack = std::move(callBack), failure](const Value& reply) {
        if (reply.is_null())
            return ServiceCall::callAll(*failure);
        ServiceCall::callAll(callBack, reply);
    };
    FailureHandler onFailure = [failure] { ServiceCall::callAll(*failure); };
    Context::serviceCaller().postAPI("single/setEndGameExpire", {{"levels_remaining", levelsRemaining}},
                                     false, {onReply}, {onFailure});
}

void CallsMap::removeEndGameExpire() {
    queued("single/removeEndGameExpire", Value::object());
}

void CallsMap::setEndGameActive(bool active) {
    queued("single/setEndGameActive", {{"active", active}});
}

// --- Game requests ---------------------------------------------------------

void CallsMap::sendGifts(const std::string& gift, std::vector<std::string>& friends) {
    // Shortens the caller's list even when the next check stops the request.
    cutToMaxFriends(friends);
    if (!isFacebookAuthenticated())
        return;
    platform::GameRequest request;
    request.title = GIFT_REQUEST_TITLE;
    request.message = GIFT_REQUEST_MESSAGE;
    // For a life this writes {"data": {"gift": "life", "qty": "1"}}; the quantity is text here,
    // while the payload sent to the server later has it as a number.
    request.data = platform::JsonText::write({{"data", {{"gift", gift}, {"qty", "1"}}}});
    request.recipients = friends;
    // Each dialog answers its own callback once, for its own gift and friends.
    std::vector<std::string> recipients = friends;
    // The network is not checked for null again, because isFacebookAuthenticated has just found it
    // present and supported.
    socialNetwork()->showGameRequest(request,
                                     [this, gift, recipients](const platform::NativeResult& result,
                                                              const platform::GameRequestSent& sent) {
                                         if (result.status == platform::NativeResult::Status::Cancelled)
                                             return LogUtil::log("Game request cancelled");
                                         if (!result.ok())
                                             return LogUtil::log("Game request failed", result.errorCode);
                                         // An answer without a request id is taken as not sent:
                                         // the server hears nothing and no waiting time starts.
                                         if (sent.requestId.empty())
                                             return;
                                         onGiftRequestSent(gift, recipients);
                                     });
}

void CallsMap::onGiftRequestSent(const std::string& gift, const std::vector<std::string>& friends) {
    Value form = Value::object();
    form["src_user_id"] = Context::userModel().userId();
    // The server takes the sender from the session, not from the id.
    form["token"] = userToken();
    // The form carries the friends as one field of JSON text, not as a nested list.
    form["dst_users"] = platform::JsonText::write(idList(friends));
    // The gift's name is written as JSON text so that it is quoted and escaped: "life" gives
    // {"gift": "life", "qty": 1}.
    form["payload"] = "{\"gift\": " + platform::JsonText::write(Value(gift)) + ", \"qty\": 1}";
    ScriptCaller::call(StringUtil::joinPath(ServiceCaller::API_PATH, "sendGift"), nullptr, nullptr, form);
    // Lives are reported a second time through the queue. The token is not put in here, because
    // protectParam supplies it when the batch leaves.
    if (gift == "life")
        queued(SEND_LIVES, {{"sendFriends", idList(friends)}});
    // The wait before these friends may be sent the next gift starts now
    // that the request went out.
    Context::friendsModel().sendLifeCooldown(friends);
}

// --- Sharing ---------------------------------------------------------------

void CallsMap::share(Value record) {
    // Without a connection the player gets the alert and the post is dropped, not kept for after
    // the login.
    if (!Context::isFBConnected()) {
        OpenAlertEvent alert(OpenAlertEvent::CONNECT_ALERT);
        dispatch(alert);
        return;
    }
    record["token"] = userToken();
    // Only one post waits at a time: a new one replaces a post still held for the permission. Its
    // token is the one of this moment, not of the moment it leaves.
    _pendingPosts.assign(1, std::move(record));
    if (_hasPublishPermission) {
        executePendingOGCalls();
        return;
    }
    // The post stays in _pendingPosts while the panel asks; it leaves when permissionsCallback
    // finds the permission granted.
    OpenPanelEvent panel(OpenPanelEvent::PERMISSIONS_PANEL, {{"initObj", PUBLISH_PERMISSION}});
    dispatch(panel);
}

void CallsMap::shareLevelComplete(int32_t level, double score, int32_t stars) {
    // This and the share methods after it differ only in their record, in which "action" names the
    // kind of post. The connection, the token and the permission are left to share().
    share({{"action", "completeLevel"}, {"level", level}, {"score", score}, {"stars", stars}});
}

void CallsMap::sharePassFriend(const std::string& friendId, int32_t level) {
    share({{"action", "passFriend"}, {"friendId", friendId}, {"level", level}});
}

void CallsMap::shareUnlockBooster(const std::string& helperId) {
    share({{"action", "unlockBooster"}, {"booster", helperId}});
}

void CallsMap::shareWinBonus(double bonusAmount, const std::string& category, const std::string& name) {
    share({{"action", "winBonus"}, {"amount", bonusAmount}, {"category", category}, {"name", name}});
}

void CallsMap::shareUnlockZone(int32_t zone) {
    share({{"action", "unlockZone"}, {"zone", zone}});
}

void CallsMap::shareBeatABoss(int32_t level) {
    share({{"action", "defeatBoss"}, {"level", level}});
}

void CallsMap::shareLevelUp(int32_t xpLevel) {
    share({{"action", "levelUp"}, {"xpLevel", xpLevel}});
}

void CallsMap::executePendingOGCalls() {
    if (!_hasPublishPermission)
        return;
    // The posts are taken out of the member before the first one is sent, so running this again
    // cannot send them twice. The clear that follows gives the moved-from vector a defined, empty
    // state.
    std::vector<Value> posts = std::move(_pendingPosts);
    _pendingPosts.clear();
    for (const Value& post : posts) {
        immediate("openGraphPost", post, {[](const Value&) { LogUtil::log("POST SUCCESSFUL"); }},
                  {[] { LogUtil::log("POST ERROR"); }});
    }
}

// --- Hosting page ----------------------------------------------------------

void CallsMap::registerCallbacks() {
    platform::HostingPage* host = page();
    if (!host)
        return;
    // Only the host name is passed on, without scheme, port or path.
    if (host->remoteSandbox())
        host->allowDomain(domainOf(SetupMap::INTEGRATION_SERVER));
    // An answer that is not a string is turned into its JSON text, so the number 0 arrives as "0",
    // which paymentsCallback reads as a failure.
    host->addCallback("paymentsCallback", [this](const Value& answer) {
        paymentsCallback(answer.is_string() ? answer.get<std::string>() : platform::JsonText::write(answer));
    });
    // Only a boolean true counts as liked; any other kind of value is read as false.
    host->addCallback("likeCallback",
                      [this](const Value& liked) { likeCallback(liked.is_boolean() && liked.get<bool>()); });
    // An answer that is not a string becomes an empty one, which permissionsCallback takes as "not
    // granted".
    host->addCallback("permissionsCallback", [this](const Value& answer) {
        permissionsCallback(answer.is_string() ? answer.get<std::string>() : std::string());
    });
}

void CallsMap::loadPolicyFiles(const std::vector<std::string>& urls) {
    platform::HostingPage* host = page();
    if (!host || Context::isMobile())
        return;
    for (const auto& url : urls)
        host->loadPolicyFile(url);
}

void CallsMap::isUserFan() {
    if (platform::HostingPage* host = page())
        host->call("isUserFan");
}

void CallsMap::likeMe() {
    // While this is true, AutoPopController::addRateOrLike does not offer the like panel.
    // likeCallback can set it either way later.
    hasLiked = true;
}

void CallsMap::likeCallback(bool liked) {
    hasLiked = liked;
}

void CallsMap::purchaseProduct(const std::string& productId) {
    platform::HostingPage* host = page();
    if (!host)
        return;
    Context::setFullscreen(false);
    Value id;
    // The page is given the id as a number. std::stoll throws for text that does not start with
    // one, or for a value out of range; the purchase then ends here with a log line.
    try {
        id = std::stoll(productId);
    } catch (const std::exception&) {
        LogUtil::log("purchaseProduct", "not a product id", productId);
        return;
    }
    host->call("purchaseProduct", Value::array({id}));
}

void CallsMap::logToPage(const Value& parts) {
    // An array is passed on as the list of arguments; a single value is wrapped so that it becomes
    // the only one.
    if (platform::HostingPage* host = page())
        host->call("console.log", parts.is_array() ? parts : Value::array({parts}));
}

void CallsMap::paymentsCallback(const std::string& answer) {
    // An empty answer or "0" means that nothing was bought; any other answer is taken as the
    // product id. The failure event carries the same answer in its productId.
    bool bought = !answer.empty() && answer != "0";
    logToPage(bought ? "payments success dispatch" : "payments failed dispatch");
    if (!bought) {
        ProductEvent failed(ProductEvent::PAYMENT_FAILED, {{"productId", answer}, {"failureCode", "0"}});
        dispatch(failed);
        return;
    }
    ProductEvent success(ProductEvent::PAYMENT_SUCCESS, {{"productId", answer}});
    dispatch(success);
    // The buyer's moves of the levels belong to the levels model, which has
    // no levels yet.
    SetupMap::IS_BUYER = true;
}

void CallsMap::inviteFriends(std::vector<std::string>& friendIds) {
    platform::HostingPage* host = page();
    if (!host || Context::isMobile())
        return;
    Context::setFullscreen(false);
    // The caller's list is shortened in place, but only once a page is known to be there.
    cutToMaxFriends(friendIds);
    host->call("inviteFriends", Value::array({idList(friendIds)}));
}

void CallsMap::requestPublishPermissions(const std::string& permission) {
    if (platform::HostingPage* host = page())
        host->call("requestMissingPermissions", Value::array({permission}));
}

void CallsMap::getGrantedPermissions() {
    if (platform::HostingPage* host = page())
        host->call("getGrantedPermissions");
}

void CallsMap::permissionsCallback(const std::string& answer) {
    // The answer is searched as plain text for the permission's name. Each answer sets the flag
    // anew, so one that lacks the name takes the permission away again.
    _hasPublishPermission = answer.find(PUBLISH_PERMISSION) != std::string::npos;
    // This is where a post held back by share() goes out; with nothing waiting the call does no
    // harm.
    if (_hasPublishPermission)
        executePendingOGCalls();
}

// --- Links -----------------------------------------------------------------

void CallsMap::gotoURL(const std::string& url, const Value& variables, bool openNewWindow) {
    // The device's handler decides the window; the browser build's page
    // would honour `openNewWindow`.
    (void)openNewWindow;
    if (url.empty())
        return;
    std::string address = url;
    // The separator depends on the address: adding y=2 to "page" gives "page?y=2", and to
    // "page?x=1" gives "page?x=1&y=2". Without variables the address is left as it is.
    if (variables.is_object() && !variables.empty())
        address += (url.find('?') == std::string::npos ? "?" : "&") + queryOf(variables);
    if (!Context::nativeRoot().device().openUrl(address))
        LogUtil::log("gotoURL", "Unable to open URL");
}

void CallsMap::contactUs(const std::string& userName, const std::string& userId) {
    const Value& config = Context::config();
    std::string address;
    // The address is used only when the configuration holds it as a string, so a missing or
    // wrongly typed entry ends in the log line below and no mail is opened.
    if (config.is_object() && config.contains("CONTACT_US_MAIL") && config["CONTACT_US_MAIL"].is_string())
        address = config["CONTACT_US_MAIL"].get<std::string>();
    if (address.empty())
        return LogUtil::log("contactUs", "no support address");
    Value info = ViewUtil::getPlatformInfo();
    // A detail the device does not report as a string becomes empty text, so the subject keeps its
    // shape: "name (id) [os, manufacturer model]".
    auto text = [&info](const char* key) {
        return info[key].is_string() ? info[key].get<std::string>() : "";
    };
    std::string subject = "Mobile App feedback from " + userName + " (" + userId + ") [" + text("os") + ", " +
                          text("manufacturer") + " " + text("model") + "]";
    Context::nativeRoot().device().openUrl(platform::Device::mailtoUrl(address, subject));
}

}  // namespace dromly
