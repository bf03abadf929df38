/*
 * Builds friend objects from plain data into two name-sorted lists, one of game friends and one of
 * invitable friends, and answers look-ups and rankings by scanning them. The player is a separate
 * cached object made from the user record, which id look-ups try first. Send-life waits live on
 * the friend objects: a confirmed gift sets them, the ticker lowers them, and `canSendLife` reads
 * them. Changes to the lists and waits that run out are announced as user events.
 */
#include "single/model/FriendsModel.h"

#include <algorithm>
#include <utility>

#include "core/utils/SecondTicker.h"
#include "core/utils/ValueConvert.h"
#include "platform/display/EventDispatcher.h"
#include "single/Context.h"
#include "single/controller/CallsMap.h"
#include "single/events/UserEvent.h"
#include "single/model/HelpersModel.h"
#include "single/model/UserModel.h"
#include "single/model/vos/FriendVO.h"
#include "single/model/vos/UserVO.h"

namespace dromly {

namespace {

// The id may be text or a number, since its text form is what gets tested; a missing, null or
// empty id makes the entry unusable.
bool hasUserId(const platform::Value& entry) {
    if (!entry.is_object())
        return false;
    auto id = entry.find("userId");
    return id != entry.end() && !id->is_null() && !ValueConvert::textForm(*id).empty();
}

}  // namespace

// The ticker's callback holds `this`, which stays valid because the model owns the ticker and can
// be neither copied nor assigned.
FriendsModel::FriendsModel(platform::Clock& clock)
    : _ticker(std::make_unique<SecondTicker>(clock, [this](int32_t elapsed) { sendLifeTick(elapsed); })) {}

// Defined here because the header only forward-declares SecondTicker, and the unique_ptr needs the
// full type to delete it.
FriendsModel::~FriendsModel() = default;

// --- Loading ---------------------------------------------------------------

std::vector<FriendsModel::FriendPtr> FriendsModel::friendsOf(const platform::Value& friends) {
    std::vector<FriendPtr> made;
    for (const auto& entry : friends) {
        if (hasUserId(entry))
            made.push_back(GenericVO::makeShared<FriendVO>(entry));
    }
    // A stable sort keeps friends of the same name in the order they arrived.
    sortByName(made);
    return made;
}

void FriendsModel::sortByName(std::vector<FriendPtr>& friends) {
    // Character codes decide, so upper case comes before lower case.
    std::stable_sort(friends.begin(), friends.end(),
                     [](const FriendPtr& a, const FriendPtr& b) { return a->username() < b->username(); });
}

void FriendsModel::loadGameFriends(const platform::Value& friends) {
    if (!friends.is_array() && !friends.is_object())
        return;
    // Without a user record the cached player object is left as it was.
    if (Context::userModel().user())
        rebuildMyself();
    // The list is replaced, not merged. Pointers handed out earlier keep the old objects alive,
    // but the ticker no longer counts those down.
    _gameFriends = friendsOf(friends);
    notify(UserEvent::FRIENDS_CHANGE);
}

void FriendsModel::loadInvitableFriends(const platform::Value& friends) {
    if (!friends.is_array() && !friends.is_object())
        return;
    _invitableFriends = friendsOf(friends);
    notify(UserEvent::FRIENDS_CHANGE);
}

void FriendsModel::clearAllFriends() {
    _gameFriends.clear();
    _invitableFriends.clear();
}

void FriendsModel::rebuildMyself() {
    const auto& user = Context::userModel().user();
    // This makes a new object each time, so a pointer obtained from `myself` before a rebuild
    // still shows the earlier state.
    _myself = GenericVO::makeShared<FriendVO>(user ? user->toObject() : platform::Value::object());
}

FriendsModel::FriendPtr FriendsModel::myself() {
    if (!_myself)
        rebuildMyself();
    return _myself;
}

// --- Lives for friends -----------------------------------------------------

void FriendsModel::sendLifeCooldown(const std::vector<std::string>& ids) {
    const double hours = ValueConvert::toNumber(Context::configValue("SEND_LIFE_COOLDOWN"));
    // The setting is in hours and may be a fraction: 0.5 becomes 1800 seconds.
    const int32_t seconds = ValueConvert::toInt32(hours * 3600);
    for (const auto& id : ids) {
        if (FriendPtr found = getFriendById(id))
            found->setSendLifeCooldown(seconds);
    }
}

void FriendsModel::sendLife(std::vector<std::string>& ids) {
    if (ids.empty())
        return;
    // An unknown id resolves to null, which `canSendLife` refuses, so it is dropped along with
    // friends still waiting.
    std::erase_if(ids, [this](const std::string& id) { return !canSendLife(getFriendById(id)); });
    // The waits start when the social network confirms the request, which
    // the gift request reports back through `sendLifeCooldown`.
    if (!ids.empty())
        Context::callsMap().sendGifts(HelpersModel::LIFE_GIFT, ids);
    // This goes out even when the filter left nobody; only a list that was empty from the start
    // returns silently.
    notify(UserEvent::FRIENDS_LIVES_SENT);
}

bool FriendsModel::canSendLife(const FriendPtr& friendVO) const {
    return friendVO && friendVO->sendLifeCooldown() <= 0 && HelpersModel::ENABLE_LIFE_GIFT;
}

bool FriendsModel::areFriendsForLives() const {
    return std::any_of(_gameFriends.begin(), _gameFriends.end(),
                       [this](const FriendPtr& friendVO) { return canSendLife(friendVO); });
}

void FriendsModel::sendLifeTick(int32_t elapsedSeconds) {
    bool ended = false;
    for (const auto& friendVO : _gameFriends) {
        // Skipping waits that are already over keeps them from raising the event again on later
        // ticks.
        if (friendVO->sendLifeCooldown() <= 0)
            continue;
        friendVO->setSendLifeCooldown(friendVO->sendLifeCooldown() - elapsedSeconds);
        // A tick may cover more than the rest of a wait: 2 seconds left and 5 elapsed gives -3,
        // which still counts as ended. However many waits end in one tick, a single event follows.
        ended = ended || friendVO->sendLifeCooldown() <= 0;
    }
    if (ended)
        notify(UserEvent::FRIENDS_LIVES_SENT);
}

// --- Queries ---------------------------------------------------------------

std::vector<FriendsModel::FriendPtr> FriendsModel::allFriends() const {
    // Invitable friends go in first, so after the stable sort they precede game friends of the
    // same name.
    std::vector<FriendPtr> all = _invitableFriends;
    all.insert(all.end(), _gameFriends.begin(), _gameFriends.end());
    sortByName(all);
    return all;
}

FriendsModel::FriendPtr FriendsModel::getFriendById(const std::string& id) {
    if (id.empty())
        return nullptr;
    // Not const, because `myself` may have to build the player's object first.
    if (FriendPtr me = myself(); me->userId() == id)
        return me;
    auto found = std::find_if(_gameFriends.begin(), _gameFriends.end(),
                              [&](const FriendPtr& friendVO) { return friendVO->userId() == id; });
    return found == _gameFriends.end() ? nullptr : *found;
}

FriendsModel::FriendPtr FriendsModel::getInvitableFriendById(const std::string& id) const {
    auto found = std::find_if(_invitableFriends.begin(), _invitableFriends.end(),
                              [&](const FriendPtr& friendVO) { return friendVO->userId() == id; });
    return found == _invitableFriends.end() ? nullptr : *found;
}

std::string FriendsModel::getFriendPhoto(const std::string& id) {
    FriendPtr found = getFriendById(id);
    return found ? found->photoPath() : std::string();
}

int32_t FriendsModel::getBestScore(const std::string& id, int32_t levelNo) {
    FriendPtr found = getFriendById(id);
    return found ? found->scoreOn(levelNo) : 0;
}

FriendsModel::FriendPtr FriendsModel::getLevelOpponent(int32_t levelNo) const {
    FriendPtr best;
    for (const auto& friendVO : _gameFriends) {
        const int32_t score = friendVO->scoreOn(levelNo);
        // The strict comparison leaves the earlier friend in place on a tie, and a score of 0 is
        // no opponent.
        if (score > 0 && (!best || score > best->scoreOn(levelNo)))
            best = friendVO;
    }
    return best;
}

void FriendsModel::insertByScore(std::vector<FriendPtr>& ranked, const FriendPtr& friendVO, int32_t levelNo) {
    const int32_t score = friendVO->scoreOn(levelNo);
    // The list must already run from best to worst. Adding 30 to 50, 30, 20 stops at the 20, so
    // the newcomer lands behind the equal 30.
    auto lower = std::find_if(ranked.begin(), ranked.end(),
                              [&](const FriendPtr& other) { return other->scoreOn(levelNo) < score; });
    ranked.insert(lower, friendVO);
}

std::vector<FriendsModel::FriendPtr> FriendsModel::getTopScoresProvider(int32_t levelNo, bool includeMyself) {
    std::vector<FriendPtr> ranked;
    for (const auto& friendVO : _gameFriends) {
        if (friendVO->scoreOn(levelNo) > 0)
            insertByScore(ranked, friendVO, levelNo);
    }
    if (includeMyself) {
        // The cached object may predate the latest results, so it is remade before its score is
        // ranked.
        rebuildMyself();
        if (_myself->scoreOn(levelNo) > 0)
            insertByScore(ranked, _myself, levelNo);
    }
    return ranked;
}

std::vector<FriendsModel::FriendPtr> FriendsModel::reachingLevel(int32_t levelNo) const {
    std::vector<FriendPtr> found;
    std::copy_if(_gameFriends.begin(), _gameFriends.end(), std::back_inserter(found),
                 [&](const FriendPtr& friendVO) { return friendVO->furthestLevel() == levelNo; });
    return found;
}

std::vector<FriendsModel::FriendPtr> FriendsModel::getLevelFriends(int32_t levelNo) const {
    std::vector<FriendPtr> ranked;
    // Friends with no score on the level are kept too and sink to the end, unlike in
    // `getTopScoresProvider`.
    for (const auto& friendVO : reachingLevel(levelNo))
        insertByScore(ranked, friendVO, levelNo);
    return ranked;
}

std::vector<FriendsModel::FriendPtr> FriendsModel::getPassedFriendsByLevel(int32_t levelNo) const {
    return reachingLevel(levelNo);
}

int32_t FriendsModel::getTotalFinishedLevels(const std::string& id) {
    FriendPtr found = getFriendById(id);
    return found ? found->finishedLevels() : 0;
}

std::vector<FriendsModel::FriendPtr> FriendsModel::getFriendsToInvite(bool) const {
    std::vector<FriendPtr> found;
    std::copy_if(_invitableFriends.begin(), _invitableFriends.end(), std::back_inserter(found),
                 [](const FriendPtr& friendVO) { return !friendVO->invitationSent(); });
    return found;
}

void FriendsModel::notify(const std::string& type) {
    if (auto* bus = Context::dispatcher()) {
        UserEvent event(type);
        bus->dispatchEvent(event);
    }
}

}  // namespace dromly
