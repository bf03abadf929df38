#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/service/ServiceCall.h"
#include "platform/signal/Lifetime.h"
#include "platform/signal/SignalConnection.h"
#include "platform/value/Value.h"
#include "single/PlatformServices.h"

namespace platform {
class HostingPage;
class SocialNetwork;
class StoreRating;
struct SocialProfile;
}  // namespace platform

namespace dromly {

class ProductVO;

// The one place that knows the game server's endpoints and the social
// network's requests. Every model and panel that needs the server asks here:
// each operation names its endpoint, builds its params and hands them to the
// service caller, as an immediate call answering the caller's handlers or as
// a queued fire-and-forget call. Also the game requests for gifts, the
// sharing posts, the bridge to the hosting page of the browser build and the
// outside links.
//
// Nothing here checks the network or the identity: immediate calls fail into
// their handlers and queued calls wait while sending is off.
//
// The social network's sign-in lives here too: the player's id becomes the
// network's user id, a registered guest's progress is merged into that
// account on the server, and the start-up reply is loaded again for the new
// identity. A logout keeps the id and drops the token and the social data.
class CallsMap {
public:
    static inline const std::string PUBLISH_PERMISSION = "publish_actions";
    static inline const std::vector<std::string> READ_PERMISSIONS = {"public_profile", "email",
                                                                     "user_friends"};
    // The users file's flag of an interactive login.
    static inline const std::string LOGIN_FLAG = "FBLL";
    // The current login or logout was asked for by the player.
    static inline bool explicitLogin = false;
    static inline int32_t MAX_FRIENDS = 50;
    // Aliases go out for immediate calls and the batch only; calls inside a
    // batch keep their names.
    static inline bool USE_ENDPOINT_ALIASES = false;
    static inline const std::map<std::string, std::string> ENDPOINTS_MAP = {
        {"single/initGame", "hv9y7wm5"}, {"single/awardDailyBonus", "5X4aMiRq"},
        {"single/getLives", "pV19LK6n"}, {"single/mergeGuestToFb", "9c45cNxW"},
        {"verifyPayment", "g4Oa8yWa"},   {"awardActiveTimeBonus", "kUZ0nfn1"},
        {"openGraphPost", "C9j7Wq2H"},   {"processCalls", "74NCfdRr"}};
    // Per sign-in kind and platform, whether the start screen offers it;
    // every start-up reply replaces it (none when the reply names none).
    static inline platform::Value THIRD_PARTY_LOGIN = {{"apple_login", {{"iOS", true}, {"Android", true}}},
                                                       {"facebook_login", {{"iOS", true}, {"Android", true}}},
                                                       {"guest_login", {{"iOS", true}, {"Android", true}}}};
    static inline bool hasLiked = false;
    static inline bool hasBoughtHelper = false;
    static inline int32_t movesLeftAtEnding = 0;

    static inline const std::string GIFT_REQUEST_TITLE = "Send Free Gifts to Your Friends";
    static inline const std::string GIFT_REQUEST_MESSAGE = "Enjoy a FREE Life. Play Zembly: Vantrel!";
    // A setting: the social network's page where a player of the browser
    // build rates the game.
    static inline std::string GAME_MANAGEMENT_URL;

    // The name an immediate call or the batch goes out under.
    static std::string endpointName(const std::string& endpoint);

    // Takes the social network, the store rating and the hosting page of the
    // runtime; none stands for a service the device does not offer.
    explicit CallsMap(const PlatformServices& services);
    ~CallsMap();
    CallsMap(const CallsMap&) = delete;
    CallsMap& operator=(const CallsMap&) = delete;

    // Sign-in. Once, from the loading chain: a session the network kept
    // signs the player in at once, silently.
    void startFacebookAPI();
    // The player's login: the connecting panel, then the network's dialog.
    void loginUser();
    // The player's logout; the network's notice completes it.
    void logoutUser();
    // Completes a login, with the profile the network announced, if any.
    void onFBLoggedIn(const platform::SocialProfile* profile = nullptr);
    // Switches to the network's identity; a registered guest is merged into it.
    void doLogin(const std::string& userId, const std::string& token);
    // The network holds an access token that has not expired.
    bool isFacebookAuthenticated() const;

    // Immediate calls.
    void initGame(ReplyHandlers responseCallback = {}, FailureHandlers errorCallback = {});
    void mergeGuestToFB(const std::string& guestId, ReplyHandlers responseCallback = {},
                        FailureHandlers errorCallback = {});
    void getLives(ReplyHandlers responseCallback = {}, FailureHandlers errorCallback = {});
    void awardActiveTimeBonus(ReplyHandlers responseCallback = {}, FailureHandlers errorCallback = {});
    void spinSlots(bool paid, ReplyHandlers responseCallback = {}, FailureHandlers errorCallback = {});
    // `paymentData`: {orderId, receipt, signature} and, when it has one, awsuid.
    void verifyPayment(const ProductVO& product, const platform::Value& paymentData,
                       const std::string& platform, ReplyHandlers responseCallback = {},
                       FailureHandlers errorCallback = {});
    void shareHighscore(const std::string& userId, double score);

    // Queued calls.
    void saveUserData(int32_t levelNo, double score, int32_t stars, int32_t fails, int32_t fuuu);
    void removeCoins(double coins);
    void removeCash(double cash);
    void setTutorialStep(const std::string& tutorialStep, bool postponeCall = false);
    void openChest(int32_t chestNo);
    void removeLife();
    void addLife();
    // "single/addLife" postponed: it leaves with the gift accept after it.
    void addGiftLife();
    void refillLives();
    void enableSpecialSale(int32_t saleId);
    void disableSpecialSale(int32_t saleId);
    void awardTrophy(const std::string& trophyId);
    void useGift(const std::string& helper);
    // One "addHelper" per unit, travelling in one batch with the deletion of
    // the request (none for an empty request id).
    void acceptGift(const std::string& helper, const std::string& requestId, int32_t quantity = 1);
    // A booster bought with coins (a package, or a permanent booster of one
    // unit) as one purchase the server prices itself: the booster, its
    // units, the price paid here, and an id that pays it once however often
    // its batch is sent.
    void buyHelpers(const std::string& helper, int32_t units, int32_t cost);
    void buyValue(double currencyAmount);
    void rateGame(const std::string& platform);
    void changeLocale(const std::string& locale);
    void sendOneSignalId(const std::string& uuid);
    void sendOneSignalPushNotification(const std::string& userId, const std::string& reason);
    void setPlacement(const std::string& name);
    void startEndGame(double seed, int32_t levelCount);
    void completeEndGame(int32_t endGameLevel, const platform::Value& awardsData, bool setComplete = true);
    void failEndGame(int32_t endGameLevel, bool isClose);
    // The reply handler gets the batch reply; a batch that could not be sent
    // or failed ends in the failure handlers.
    void setEndGameExpire(int32_t levelsRemaining, ReplyHandlers callBack = {},
                          FailureHandlers errorCallBack = {});
    void removeEndGameExpire();
    void setEndGameActive(bool active);

    // The game request for a gift; `friends` itself is cut to MAX_FRIENDS.
    void sendGifts(const std::string& gift, std::vector<std::string>& friends);

    // Sharing posts: at most one waits for the publish permission.
    void shareLevelComplete(int32_t level, double score, int32_t stars);
    void sharePassFriend(const std::string& friendId, int32_t level);
    void shareUnlockBooster(const std::string& helperId);
    void shareWinBonus(double bonusAmount, const std::string& category, const std::string& name);
    void shareUnlockZone(int32_t zone);
    void shareBeatABoss(int32_t level);
    void shareLevelUp(int32_t xpLevel);
    void executePendingOGCalls();
    const std::vector<platform::Value>& pendingPosts() const { return _pendingPosts; }
    platform::SocialNetwork* socialNetwork() const { return _socialNetwork.get(); }
    platform::StoreRating* storeRating() const { return _storeRating.get(); }
    bool hasPublishPermission() const { return _hasPublishPermission; }

    // The hosting page (browser build only).
    void registerCallbacks();
    void loadPolicyFiles(const std::vector<std::string>& urls);
    void isUserFan();
    void likeMe();
    void likeCallback(bool liked);
    void purchaseProduct(const std::string& productId);
    void paymentsCallback(const std::string& answer);
    // A line on the page's console, of one value or of a list of them.
    void logToPage(const platform::Value& parts);
    // `friendIds` itself is cut to MAX_FRIENDS.
    void inviteFriends(std::vector<std::string>& friendIds);
    void requestPublishPermissions(const std::string& permission);
    void getGrantedPermissions();
    void permissionsCallback(const std::string& answer);

    // Outside links.
    void gotoURL(const std::string& url, const platform::Value& variables = nullptr,
                 bool openNewWindow = true);
    void contactUs(const std::string& userName, const std::string& userId);

private:
    void immediate(const std::string& endpoint, const platform::Value& params, ReplyHandlers responseCallback,
                   FailureHandlers errorCallback);
    void queued(const std::string& endpoint, const platform::Value& params, bool postponeCall = false);
    void share(platform::Value record);
    void subscribeToSocialNetwork(platform::SocialNetwork& social);
    void onMergeFailed();
    void finalizeLogin();
    void onLoginFailed();
    void onLoggedOut();
    void onGiftRequestSent(const std::string& gift, const std::vector<std::string>& friends);
    static platform::Value tokenValue();
    static std::string newPurchaseId();
    // The page when it answers; none outside the browser build.
    platform::HostingPage* page() const;

    std::shared_ptr<platform::SocialNetwork> _socialNetwork;
    std::shared_ptr<platform::StoreRating> _storeRating;
    std::shared_ptr<platform::HostingPage> _hostingPage;
    std::vector<platform::Value> _pendingPosts;
    bool _hasPublishPermission = false;
    // The guest whose progress a running merge moves to the network's account.
    std::string _previousUserId;
    std::vector<platform::SignalConnection> _socialSubscriptions;
    platform::Lifetime _lifetime;
};

}  // namespace dromly
